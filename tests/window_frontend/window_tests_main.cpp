// The window suites' program: SDL's offscreen driver unless a test names a display of its
// own, and the suite's time printed at its end (the suite is heavy and runs once, in the
// plain build).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class Timed : public testing::Environment {
public:
    void SetUp() override { started_ = std::chrono::steady_clock::now(); }
    void TearDown() override {
        std::printf("window suite: %.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    }

private:
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new Timed);
    return RUN_ALL_TESTS();
}
