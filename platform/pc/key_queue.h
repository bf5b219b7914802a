#pragma once
// The keyboard's queue of struck keys: one run of memory, taken from the front, so that a
// paste of thousands of keys is queued and looked at without an allocation per handful.
// The keys of a paste that each type one ASCII byte by themselves (most of a paste) are
// kept as those bytes, a run of them to an entry, and read back as the keys they are.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/keystrokes.h"

namespace platform::pc {

class KeyQueue {
public:
    struct Key {
        std::uint16_t word;
        bool withFlags;
        std::uint8_t heldFlags;
        std::uint16_t paste = 0;
        char32_t character = 0;
    };

    bool empty() const { return size_ == 0; }
    // Keys, a run counting a key for each of its bytes.
    std::size_t size() const { return size_; }
    Key front() const { return keyOf(entries_[head_], 0); }

    void push_back(const Key& key) {
        if (entries_.size() == entries_.capacity()) makeRoom();
        entries_.push_back(Entry::single(key));
        ++size_;
    }
    // A key of paste `paste` for each byte, the key plainKeystrokes gives for it.
    void pushRun(std::string_view bytes, std::uint16_t paste) {
        if (bytes.empty()) return;
        if (bytes_.size() + bytes.size() > RUN_BYTES) {  // past what a run's place can say: key by key
            for (const char c : bytes) push_back({plainKeystroke(c), false, 0, paste});
            return;
        }
        if (bytes_.size() + bytes.size() > bytes_.capacity() || entries_.size() == entries_.capacity()) makeRoom();
        // The same paste's run goes on where the last one ends.
        Entry* last = entries_.size() > head_ ? &entries_.back() : nullptr;
        if (last && last->runLength && last->paste == paste && last->runAt + last->runLength == bytes_.size())
            last->runLength += static_cast<std::uint32_t>(bytes.size());
        else
            entries_.push_back(Entry::run(paste, static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(bytes.size())));
        bytes_.append(bytes);
        size_ += bytes.size();
    }
    // The first n keys gone; n at most size().
    void drop(std::size_t n) {
        size_ -= n;
        while (n > 0) {
            Entry& e = entries_[head_];
            if (e.runLength > n) {
                e.runAt += static_cast<std::uint32_t>(n);
                e.runLength -= static_cast<std::uint32_t>(n);
                break;
            }
            n -= e.keys();
            ++head_;
        }
        found_ = {};
        if (size_ == 0) {  // all taken: the next key goes at the start again
            entries_.clear();
            bytes_.clear();
            head_ = 0;
        }
    }
    void pop_front() { drop(1); }

    // Up to max keys from the skip-th on, each handed to f in turn; the number handed.
    template <typename F>
    std::size_t visit(std::size_t skip, std::size_t max, F&& f) const {
        auto [i, offset] = locate(skip);
        std::size_t n = 0;
        while (i < entries_.size() && n < max) {
            const Entry& e = entries_[i];
            if (!e.runLength) {
                f(e.key());
                ++n;
                ++i;
                continue;
            }
            const std::size_t k = std::min<std::size_t>(e.runLength - offset, max - n);
            for (std::size_t j = 0; j < k; ++j) f(keyOf(e, offset + j));
            n += k;
            offset += k;
            if (offset == e.runLength) ++i, offset = 0;
        }
        found_ = {true, skip + n, i, offset};
        return n;
    }
    // Up to max keys from the skip-th on that came in paste `paste` and each type one ASCII
    // byte by themselves, up to the first key of any other kind, copied to out as those
    // bytes (a run's bytes, or a single key's that plainKeystrokes gives its word for).
    std::size_t pastedBytes(std::size_t skip, std::uint16_t paste, char* out, std::size_t max) const {
        if (paste == 0) return 0;
        auto [i, offset] = locate(skip);
        const auto& words = plainKeystrokes();
        std::size_t n = 0;
        while (i < entries_.size() && n < max) {
            const Entry& e = entries_[i];
            if (e.paste != paste) break;
            if (e.runLength) {
                const std::size_t k = std::min<std::size_t>(e.runLength - offset, max - n);
                std::memcpy(out + n, bytes_.data() + e.runAt + offset, k);
                n += k;
                offset += k;
                if (offset == e.runLength) ++i, offset = 0;
                continue;
            }
            const auto byte = static_cast<std::uint8_t>(e.word);
            if (e.character != 0 || byte >= 0x80 || words[byte] != e.word) break;
            out[n++] = static_cast<char>(byte);
            ++i;
        }
        found_ = {true, skip + n, i, offset};
        return n;
    }

private:
    // A single key, or a run of a paste's keys kept as their bytes: 16 bytes either way.
    struct Entry {
        std::uint16_t word;  // a single key's, as Key has it
        bool withFlags;
        std::uint8_t heldFlags;
        std::uint16_t paste;  // a run's too
        union {
            char32_t character;   // a single key's
            std::uint32_t runAt;  // a run's: where its next byte lies in bytes_
        };
        std::uint32_t runLength;  // a run's bytes left; 0 for a single key

        static Entry single(const Key& k) {
            Entry e{k.word, k.withFlags, k.heldFlags, k.paste, {}, 0};
            e.character = k.character;
            return e;
        }
        static Entry run(std::uint16_t paste, std::uint32_t at, std::uint32_t length) {
            Entry e{0, false, 0, paste, {}, length};
            e.runAt = at;
            return e;
        }
        Key key() const { return {word, withFlags, heldFlags, paste, character}; }
        std::size_t keys() const { return runLength ? runLength : 1; }
    };

    Key keyOf(const Entry& e, std::size_t k) const {
        if (!e.runLength) return e.key();
        return {plainKeystroke(bytes_[e.runAt + k]), false, 0, e.paste};
    }
    // The entry that holds the skip-th key waiting, and the key's place in it. A reader
    // looks further on each time: the walk starts where the last one found its key.
    std::pair<std::size_t, std::size_t> locate(std::size_t skip) const {
        std::size_t i = head_, passed = 0;
        if (found_.valid && found_.skip <= skip) {
            i = found_.entry;
            passed = found_.skip - found_.offset;  // the keys before that entry
        }
        while (i < entries_.size() && skip - passed >= entries_[i].keys()) passed += entries_[i++].keys();
        return {i, skip - passed};
    }
    // Before the memory would grow: the entries and the bytes taken are given back once
    // they are at least as many as those that wait.
    void makeRoom() {
        if (head_ > 0 && head_ >= entries_.size() - head_) {
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
            found_ = {};
        }
        std::size_t first = head_;  // the first run waiting holds the first byte waiting
        while (first < entries_.size() && !entries_[first].runLength) ++first;
        const std::uint32_t taken = first < entries_.size() ? entries_[first].runAt : static_cast<std::uint32_t>(bytes_.size());
        if (taken == 0 || taken < bytes_.size() - taken) return;
        bytes_.erase(0, taken);
        for (std::size_t i = head_; i < entries_.size(); ++i)
            if (entries_[i].runLength) entries_[i].runAt -= taken;
    }

    static constexpr std::size_t RUN_BYTES = 0xFFFFFFFFu;  // the most bytes_ may hold
    // Where the last reader stopped; entries only added since keep it right.
    struct Found {
        bool valid = false;
        std::size_t skip = 0, entry = 0, offset = 0;
    };
    mutable Found found_;
    std::vector<Entry> entries_;
    std::size_t head_ = 0;  // the first entry not yet taken
    std::string bytes_;     // the runs' bytes
    std::size_t size_ = 0;
};

}  // namespace platform::pc
