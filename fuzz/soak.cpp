// The soak run: sessions of random keys on random texts, both views, small screens and
// short memory among them, until the number of keys asked for has been struck, with the
// invariants checked after every key. Built under AddressSanitizer and
// UndefinedBehaviorSanitizer by fuzz/soak; a fault stops the run with its report.
//
//     vek_soak [KEYS [SEED]]     (10 000 000 keys and seed 1 when not given)
//
// The session a fault stopped is written to soak-failure in the current directory
// (build/soak/ under fuzz/soak), an input for fuzz_editor as it stands:
// `VEK_FUZZ_TRACE=1 fuzz_editor soak-failure` shows what it did.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "fuzz/checks.h"

namespace {

const std::vector<std::uint8_t>* session = nullptr;

// Only what a signal handler may call.
void keepTheSession(int signo) {
    if (session) {
        const int fd = ::open("soak-failure", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const auto written = ::write(fd, session->data(), session->size());
            ::close(fd);
        }
        static const char said[] = "the session is in soak-failure\n";
        [[maybe_unused]] const auto told = ::write(2, said, sizeof said - 1);
    }
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long long wanted = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000ULL;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::mt19937_64 rng(seed);
    const auto start = std::chrono::steady_clock::now();
    unsigned long long keys = 0, sessions = 0, reported = 0;
    std::vector<std::uint8_t> input;
    session = &input;
    std::signal(SIGABRT, keepTheSession);
    std::signal(SIGSEGV, keepTheSession);
    while (keys < wanted) {
        // A session as the editor's fuzz target reads one: screen, flags, text, cursor,
        // then a few hundred keys.
        const std::size_t textLength = rng() % 200;
        const std::size_t keyCount = 50 + rng() % 400;
        input.assign(3 + textLength + 1 + keyCount, 0);
        for (auto& b : input) b = static_cast<std::uint8_t>(rng());
        input[1] &= rng() % 4 == 0 ? 0x0F : 0x07;  // short memory in a quarter of them
        input[2] = static_cast<std::uint8_t>(textLength);
        keys += fuzz::checkEditor(input.data(), input.size());
        ++sessions;
        if (keys - reported >= 1000000) {
            reported = keys;
            std::fprintf(stderr, "%llu keys in %llu sessions\n", keys, sessions);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %llu keys in %llu sessions, seed %lu, %.0f s, 0 failures\n", keys,
                sessions, seed, seconds);
    return 0;
}
