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
        entries_.push_back({key, 0, 0});
        ++size_;
    }
    // A key of paste `paste` for each byte, the key plainKeystrokes gives for it.
    void pushRun(std::string_view bytes, std::uint16_t paste) {
        if (bytes.empty()) return;
        if (bytes_.size() + bytes.size() > bytes_.capacity() || entries_.size() == entries_.capacity()) makeRoom();
        // The same paste's run goes on where the last one ends.
        Entry* last = entries_.size() > head_ ? &entries_.back() : nullptr;
        if (last && last->runLength && last->key.paste == paste && last->runAt + last->runLength == bytes_.size())
            last->runLength += static_cast<std::uint32_t>(bytes.size());
        else
            entries_.push_back({{0, false, 0, paste}, static_cast<std::uint32_t>(bytes_.size()),
                                static_cast<std::uint32_t>(bytes.size())});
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
        for (; i < entries_.size() && n < max; ++i, offset = 0)
            for (std::size_t k = offset; k < entries_[i].keys() && n < max; ++k, ++n) f(keyOf(entries_[i], k));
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
        for (; i < entries_.size() && n < max; ++i, offset = 0) {
            const Entry& e = entries_[i];
            if (e.key.paste != paste) break;
            if (e.runLength) {
                const std::size_t k = std::min<std::size_t>(e.runLength - offset, max - n);
                std::memcpy(out + n, bytes_.data() + e.runAt + offset, k);
                n += k;
                continue;
            }
            const auto byte = static_cast<std::uint8_t>(e.key.word);
            if (e.key.character != 0 || byte >= 0x80 || words[byte] != e.key.word) break;
            out[n++] = static_cast<char>(byte);
        }
        return n;
    }

private:
    struct Entry {
        Key key;                      // a run's: only its paste
        std::uint32_t runAt = 0;      // a run: where its next byte lies in bytes_
        std::uint32_t runLength = 0;  // a run: the bytes left in it; 0 for a single key
        std::size_t keys() const { return runLength ? runLength : 1; }
    };

    Key keyOf(const Entry& e, std::size_t k) const {
        if (!e.runLength) return e.key;
        const auto byte = static_cast<std::uint8_t>(bytes_[e.runAt + k]);
        return {plainKeystrokes()[byte & 0x7F], false, 0, e.key.paste};
    }
    // The entry that holds the skip-th key waiting, and the key's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t skip) const {
        std::size_t i = head_;
        while (i < entries_.size() && skip >= entries_[i].keys()) skip -= entries_[i++].keys();
        return {i, skip};
    }
    // Before the memory would grow: the entries and the bytes taken are given back once
    // they are at least as many as those that wait.
    void makeRoom() {
        if (head_ > 0 && head_ >= entries_.size() - head_) {
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        std::size_t first = head_;  // the first run waiting holds the first byte waiting
        while (first < entries_.size() && !entries_[first].runLength) ++first;
        const std::uint32_t taken = first < entries_.size() ? entries_[first].runAt : static_cast<std::uint32_t>(bytes_.size());
        if (taken == 0 || taken < bytes_.size() - taken) return;
        bytes_.erase(0, taken);
        for (std::size_t i = head_; i < entries_.size(); ++i)
            if (entries_[i].runLength) entries_[i].runAt -= taken;
    }

    std::vector<Entry> entries_;
    std::size_t head_ = 0;  // the first entry not yet taken
    std::string bytes_;     // the runs' bytes
    std::size_t size_ = 0;
};

}  // namespace platform::pc
