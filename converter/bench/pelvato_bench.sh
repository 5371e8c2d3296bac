#!/usr/bin/env bash
# Throughput and memory of Pelvato on generated NCI files: a contour of
# lines, arcs, five-axis moves and rapids, repeated for the number of
# motion records asked (1,000,000 by default), converted once at a tenth of
# that length and once at full length, so that the peak memory of the two
# can be compared (it must not grow with the file).
#   converter/bench/pelvato_bench.sh [motion records] [build folder]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-1000000}
build=${2:-$src/build-bench}
if [ ! -x "$build/Zemlot/bin/Pelvato" ]; then
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_CALCULATORS=OFF >/dev/null
  cmake --build "$build" --target Pelvato -j "$(nproc)" >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Zemlot/bin" "$tmp/Zemlot/cfg" "$tmp/job"
cp "$build/Zemlot/bin/Pelvato" "$tmp/Zemlot/bin/"
cp "$src/examples/pelvato/Pelvato.CFG" "$tmp/Zemlot/cfg/"

# An NCI file of n motion records: laps of a line, four quarter arcs, a
# step down, a five-axis move and a rapid, each lap 0.01 deeper.
generate() {
  awk -v n="$1" 'BEGIN {
    print "1001"; print "1 10 10 1 0 1 0 4000 0 1 0 0 50 0 0 100"
    for (i = 0; i < n; i++) {
      k = i % 8; z = -0.01 * int(i / 8); z2 = z - 0.01
      if (k == 0) { print "1"; printf "41 10 0 %.4f 200\n", z }
      else if (k == 1) { print "3"; printf "0 41 0 10 0 0 %.4f 200\n", z }
      else if (k == 2) { print "3"; printf "0 41 -10 0 0 0 %.4f 200\n", z }
      else if (k == 3) { print "3"; printf "0 41 0 -10 0 0 %.4f 200\n", z }
      else if (k == 4) { print "3"; printf "0 41 10 0 0 0 %.4f 200\n", z }
      else if (k == 5) { print "1"; printf "41 10 0 %.4f 150\n", z2 }
      else if (k == 6) { print "11"; printf "10 0 %.4f 10.1 0 %.4f 150\n", z2, z2 + 1 }
      else { print "0"; printf "40 10 0 %.4f\n", z2 }
    }
    print "1003"; print "0 0 100"
  }' > "$2"
}

run() {
  local n=$1
  generate "$n" "$tmp/job/bench.nci"
  local size
  size=$(du -m "$tmp/job/bench.nci" | cut -f1)
  local t0 t1
  t0=$(date +%s.%N)
  (cd "$tmp/job" && /usr/bin/time -v "$tmp/Zemlot/bin/Pelvato" bench.nci </dev/null >console.txt 2>time.txt) || {
    cat "$tmp/job/console.txt" "$tmp/job/time.txt"
    exit 1
  }
  t1=$(date +%s.%N)
  local rss
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/job/time.txt")
  awk -v n="$n" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v mb="$size" -v apt="$(du -m "$tmp/job/bench.apt" | cut -f1)" 'BEGIN {
    s = t1 - t0
    printf "%9d motion records  NCI %4d MB  APT %4d MB  %6.2f s  %10.0f records/s  peak memory %6d kB\n", n, mb, apt, s, n / s, rss
  }'
  tail -n 1 "$tmp/job/bench.apt" | grep -qx FINI || { echo "bench.apt does not end with FINI"; exit 1; }
}

echo "Pelvato $(date -u +%Y-%m-%d) on $(nproc) cores"
run $((count / 10))
run "$count"
