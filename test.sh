#!/bin/sh
# Builds VEK and runs every test: once with the editor's invariants checked after every
# key, once more under AddressSanitizer and UndefinedBehaviorSanitizer. The benchmarks are
# built too, so that they keep compiling; bench/README.md says how to run them.
set -e
cd "$(dirname "$0")"
. scripts/need.sh
need cmake ninja-build g++ python3 console-setup-linux libgtest-dev libgmock-dev libbenchmark-dev tmux ncurses-bin ncurses-term
want kitty xvfb xdotool libsdl2-dev imagemagick
want cups-daemon cups-bsd
want lintian man-db dpkg-dev
# The terminal matrix: each terminal on its own, so that one missing leaves the others.
for terminal in xterm rxvt-unicode stterm alacritty; do want "$terminal"; done

run() {  # build directory, then CMake options
    dir=$1
    shift
    echo "== $dir" >&2
    cmake -S . -B "$dir" -G Ninja -DVEK_WERROR=ON -DVEK_INVARIANTS=ON "$@" >/dev/null
    cmake --build "$dir" -- -j2
    ctest --test-dir "$dir" -j2 --output-on-failure --timeout 600
}

run build/test -DCMAKE_BUILD_TYPE=Debug
run build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON
echo "== build/bench" >&2
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEK_WERROR=ON -DVEK_BENCH=ON >/dev/null
cmake --build build/bench --target vek_bench vek -- -j2
echo "All tests passed." >&2
