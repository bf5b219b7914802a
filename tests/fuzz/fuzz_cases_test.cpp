// Every input that ever made a fuzz target find a fault, kept in fuzz/cases/<target>/,
// replayed through the same check in every build of the tests. A check that fails stops
// the program; the case it was on is named first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace {

std::string currentCase;
void nameTheCase(int) {
    const std::string line = "while replaying " + currentCase + "\n";
    [[maybe_unused]] const auto written = write(2, line.data(), line.size());
    std::signal(SIGABRT, SIG_DFL);
}

template <typename Check>
std::size_t replay(const std::string& target, Check check) {
    const std::filesystem::path dir = std::filesystem::path(VEK_FUZZ_CASES) / target;
    std::size_t n = 0;
    std::signal(SIGABRT, nameTheCase);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        currentCase = entry.path().string();
        check(bytes.data(), bytes.size());
        ++n;
    }
    std::signal(SIGABRT, SIG_DFL);
    return n;
}

TEST(FuzzCases, KeyDecoder) { replay("key_decoder", fuzz::checkKeyDecoder); }
TEST(FuzzCases, LineRules) { replay("line_rules", fuzz::checkLineRules); }
TEST(FuzzCases, Editor) { replay("editor", fuzz::checkEditor); }

}  // namespace
