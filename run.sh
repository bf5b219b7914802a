#!/bin/sh
# Builds VEK and starts it in this terminal: ./run.sh [FILE]
set -e
top=$(cd "$(dirname "$0")" && pwd)
(
    cd "$top"
    . scripts/need.sh
    need cmake ninja-build g++ python3 console-setup-linux
    want libsdl2-dev  # --window
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEK_TESTS=OFF >/dev/null
    cmake --build build/release --target vek -- -j2 >/dev/null
)
exec "$top/build/release/vek" "$@"
