#include "core/spread_move.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/threads_beside.h"

namespace core {
namespace {

// Below this one core moves the bytes as fast as several.
constexpr std::size_t SPREAD_FROM = std::size_t{4} << 20;
constexpr unsigned MOST_MOVERS = 4;
// Each piece keeps the bytes at its edge aside while the pieces move: at most this many.
constexpr std::size_t MOST_DISTANCE = std::size_t{64} << 10;

// Threads that wait between moves, so that a move pays no thread start: started with the
// first long move, ended with the program. As many as the host gives, up to `wanted`; the
// caller moves the parts no thread takes.
class Movers {
public:
    explicit Movers(unsigned wanted) {
        threads_.reserve(wanted);
        for (unsigned i = 1; i < wanted; ++i) {
            threads_.emplace_back();
            if (!platform::startBeside(threads_.back(), [this, i] { serve(i); })) {
                threads_.pop_back();
                break;
            }
        }
    }
    ~Movers() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        threads_.clear();  // joins them
    }
    Movers(const Movers&) = delete;
    Movers& operator=(const Movers&) = delete;

    // part(i) for every i in [0, parts), once each; returns when all are done.
    void run(unsigned parts, const std::function<void(unsigned)>& part) {
        const unsigned helped = std::min<unsigned>(parts - 1, static_cast<unsigned>(threads_.size()));
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            part_ = &part;
            parts_ = parts;
            busy_ = helped;
            ++round_;
        }
        wake_.notify_all();
        part(0);
        for (unsigned i = helped + 1; i < parts; ++i) part(i);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
        part_ = nullptr;
    }

private:
    void serve(unsigned i) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(unsigned)>* part = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return ending_ || round_ != seen; });
                if (ending_) return;
                seen = round_;
                if (i >= parts_) continue;  // a move of fewer parts than there are threads
                part = part_;
            }
            (*part)(i);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(unsigned)>* part_ = nullptr;
    unsigned parts_ = 0;
    unsigned busy_ = 0;  // threads still on a part of this round
    std::uint64_t round_ = 0;
    bool ending_ = false;
    std::vector<std::jthread> threads_;  // last: they end before what they use goes
};

unsigned moverCount() {
    static const unsigned count = std::min(MOST_MOVERS, std::thread::hardware_concurrency());
    return count;
}

Movers& movers() {
    static Movers threads(moverCount());
    return threads;
}

}  // namespace

void moveBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
    const bool right = to > from;
    const std::size_t distance = right ? static_cast<std::size_t>(to - from) : static_cast<std::size_t>(from - to);
    if (n < SPREAD_FROM || distance == 0 || distance > MOST_DISTANCE || moverCount() < 2) {
        std::memmove(to, from, n);
        return;
    }
    const unsigned count = moverCount();
    std::unique_ptr<std::uint8_t[]> aside(new (std::nothrow) std::uint8_t[count * distance]);
    if (!aside) {
        std::memmove(to, from, n);
        return;
    }
    // The source is cut into pieces, each far longer than the distance. Every piece moves
    // the part of it that lands inside the piece itself; the `distance` bytes at its edge (its
    // end in a move to the right, its start in a move to the left) land in the next piece
    // over, which still reads them. Those edges are put aside first and put in place last.
    const std::size_t piece = n / count;
    const auto start = [&](unsigned i) { return i == count ? n : i * piece; };
    const auto edge = [&](unsigned i) { return right ? start(i + 1) - distance : start(i); };
    for (unsigned i = 0; i < count; ++i) std::memcpy(aside.get() + i * distance, from + edge(i), distance);
    movers().run(count, [&](unsigned i) {
        const std::size_t length = start(i + 1) - start(i) - distance;
        if (right)
            std::memmove(to + start(i), from + start(i), length);
        else
            std::memmove(to + start(i) + distance, from + start(i) + distance, length);
    });
    for (unsigned i = 0; i < count; ++i) std::memcpy(to + edge(i), aside.get() + i * distance, distance);
}

}  // namespace core
