#!/usr/bin/env bash
# Builds the postprocessors and posts the shipped example part program with
# Halvetor in out/example/, then shows the files the run wrote.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh g++ cmake ninja-build || exit 1
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_CALCULATORS=OFF >/dev/null || exit 1
cmake --build build-example --target Halvetor -j "$(nproc)" >/dev/null || exit 1
mkdir -p out/example
cp examples/halvetor/bracket.apt out/example/
cd out/example
../../build-example/Zemlot/bin/Halvetor bracket.apt </dev/null
status=$?
echo
for f in bracket.VRX bracket.NCList bracket.NCStat; do
  [ -f "$f" ] || continue
  echo "==================== $f"
  cat "$f"
done
echo "==================== exit status $status"
