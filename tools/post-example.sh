#!/usr/bin/env bash
# Builds a postprocessor and posts its shipped example part program in
# out/example/, then shows the files the run wrote.
#
#   tools/post-example.sh            Halvetor, examples/halvetor/bracket.apt
#   tools/post-example.sh salquin    Salquin, examples/salquin/shaft.apt
#   tools/post-example.sh drunmere   Drunmere, examples/drunmere/housing.apt
#   tools/post-example.sh tovrick    Tovrick, examples/tovrick/plate.apt
set -uo pipefail
cd "$(dirname "$0")/.."
which=${1:-halvetor}
case "${which,,}" in
  halvetor) prog=Halvetor; apt=examples/halvetor/bracket.apt ;;
  salquin) prog=Salquin; apt=examples/salquin/shaft.apt ;;
  drunmere) prog=Drunmere; apt=examples/drunmere/housing.apt ;;
  tovrick) prog=Tovrick; apt=examples/tovrick/plate.apt ;;
  *) echo "usage: tools/post-example.sh [halvetor|salquin|drunmere|tovrick]" >&2; exit 2 ;;
esac
stem=$(basename "$apt" .apt)
bash tools/deps.sh g++ cmake ninja-build || exit 1
cmake -S . -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_CALCULATORS=OFF >/dev/null || exit 1
cmake --build build-example --target "$prog" -j "$(nproc)" >/dev/null || exit 1
mkdir -p out/example
cp "$apt" out/example/
cd out/example
"../../build-example/Zemlot/bin/$prog" "$stem.apt" </dev/null
status=$?
echo
for f in "$stem.VRX" "$stem.NCList" "$stem.NCStat"; do
  [ -f "$f" ] || continue
  echo "==================== $f"
  cat "$f"
done
echo "==================== exit status $status"
