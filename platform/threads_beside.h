#pragma once
// Work on threads beside the caller's. The host may give no more threads (the process is at
// its limits); then the caller does the work itself: the same work, only slower, never a
// failure.
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// f started on a thread of its own, held by `thread`; false, with nothing started, where the
// host gives no thread.
template <class F>
bool startBeside(std::jthread& thread, F&& f) {
    try {
        thread = std::jthread(std::forward<F>(f));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// work(i) for every i in [0, parts): part 0 on the calling thread, the others on threads of
// their own as long as the host gives them and the rest after part 0 on the calling thread.
// Returns once every part is done.
template <class Work>
void runSpread(unsigned parts, const Work& work) {
    std::vector<std::jthread> others;
    others.reserve(parts);  // the one allocation, made before any thread starts
    unsigned started = 1;
    for (; started < parts; ++started) {
        others.emplace_back();
        if (!startBeside(others.back(), [&work, i = started] { work(i); })) break;
    }
    work(0);
    for (unsigned i = started; i < parts; ++i) work(i);
}

}  // namespace platform
