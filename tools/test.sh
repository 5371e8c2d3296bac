#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, so the fuzz targets build too) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh g++ clang libclang-rt-14-dev cmake ninja-build libgtest-dev libgmock-dev \
  libbenchmark-dev qt6-base-dev
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZEM_SANITIZE=ON -DZEM_FUZZ=ON -DZEM_BENCH=ON >/dev/null
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
