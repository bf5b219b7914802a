#pragma once
// The keyboard's queue of struck keys: one run of memory, taken from the front, so that a
// paste of thousands of keys is queued and looked at without an allocation per handful.
#include <cstddef>
#include <vector>

namespace platform::pc {

template <typename Key>
class KeyQueue {
public:
    bool empty() const { return head_ == keys_.size(); }
    std::size_t size() const { return keys_.size() - head_; }
    const Key& front() const { return keys_[head_]; }
    const Key& operator[](std::size_t i) const { return keys_[head_ + i]; }

    void push_back(const Key& key) {
        if (keys_.size() == keys_.capacity()) makeRoom();
        keys_.push_back(key);
    }
    // The first n keys gone; n at most size().
    void drop(std::size_t n) {
        head_ += n;
        if (head_ == keys_.size()) {  // all taken: the next key goes at the start again
            keys_.clear();
            head_ = 0;
        }
    }
    void pop_front() { drop(1); }

private:
    // Before the memory would grow: what was taken is given back once it is at least as
    // long as what waits.
    void makeRoom() {
        if (head_ == 0 || head_ < size()) return;
        keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    std::vector<Key> keys_;
    std::size_t head_ = 0;
};

}  // namespace platform::pc
