#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, so the fuzz targets build too) and runs every test.
#
#   tools/test.sh [jobs]    jobs: parallel compile and test jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
if [[ $# -gt 1 || ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/test.sh [jobs]   (jobs: a whole number above 0; default $(nproc))" >&2
  exit 2
fi
bash tools/deps.sh g++ clang libclang-rt-14-dev cmake ninja-build libgtest-dev libgmock-dev \
  libbenchmark-dev qt6-base-dev
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
CC=clang CXX=clang++ cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZEM_SANITIZE=ON -DZEM_FUZZ=ON -DZEM_BENCH=ON >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
