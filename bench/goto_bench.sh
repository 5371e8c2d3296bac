#!/usr/bin/env bash
# Throughput and memory of the milling GOTO through the real Halvetor binary.
#
# Generates simultaneous 5-axis part programs (a helix whose tool axis tilts
# and turns at every point, with 20 tool changes, spindle, coolant, feed and
# dwell statements along the way) of two lengths, runs Halvetor on each with
# the listing on and with "off", and reports statements per second and the
# peak resident memory. The memory must be the same for both lengths.
#
#   bench/goto_bench.sh [statements]     (default 1000000; the second run doubles it)
#
# Environment: BUILD (build folder, default build-bench), WORK (scratch folder,
# default a new temporary folder, removed at the end), KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
n1=${1:-1000000}
n2=$((n1 * 2))
build=${BUILD:-$src/build-bench}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF \
  -DZEM_CALCULATORS=OFF >/dev/null
cmake --build "$build" --target Halvetor >/dev/null

work=${WORK:-$(mktemp -d /tmp/goto_bench.XXXXXX)}
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Zemlot/bin" "$work/Zemlot/cfg" "$work/job"
cp "$build/Zemlot/bin/Halvetor" "$work/Zemlot/bin/"
cp "$src/bench/BENCH5.CFG" "$work/Zemlot/cfg/"

# n GOTO statements: the point runs round a helix of radius 4, the tool axis
# tilts between 20 and 40 degrees and swings between -69 and 69 degrees about
# Z, so B and C move at every statement (angles written to 0.001 degree).
# Every n/20 statements a tool change (CUTTER, TPRINT, LOADTL with its length,
# SPINDL, COOLNT), every 5000 a new feed, every 10000 a new speed and a dwell.
generate() {
  awk -v n="$1" 'BEGIN {
    print "PARTNO/GOTO BENCHMARK"
    print "MACHIN/BENCH5,UNITS,INCHES,OUT,INCHES"
    every = int(n / 20); if (every < 1) every = 1
    for (i = 0; i < n; i++) {
      if (i % every == 0) {
        t = int(i / every) % 18 + 1
        print "CUTTER/0.5,0.0625,0.1875,0.0625,0,0,2"
        printf "TPRINT/T%d BALL MILL D0.5\n", t
        printf "LOADTL/%d,LENGTH,%.2f\n", t, 3 + t * 0.25
        printf "SPINDL/RPM,%d,CLW\n", 6000 + t * 100
        print "COOLNT/FLOOD"
      }
      if (i % 5000 == 0) printf "FEDRAT/IPM,%d\n", 20 + (i / 5000) % 3 * 5
      if (i % 10000 == 5000) {
        printf "SPINDL/RPM,%d\n", 7000 + (i / 10000) % 5 * 250
        print "DWELL/0.5"
      }
      a = i * 0.002
      b = (30 + 10 * sin(i * 0.0007)) * 3.14159265358979 / 180
      c = 1.2 * sin(i * 0.0005)
      printf "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", 4 * cos(a), 4 * sin(a), 1 + (i % 20000) * 0.0001,
             sin(b) * cos(c), sin(b) * sin(c), cos(b)
    }
    print "SPINDL/OFF"
    print "COOLNT/OFF"
    print "END"
    print "FINI"
  }' >"$work/job/part$1.apt"
}

printf '%-10s %-8s %12s %14s %12s %10s\n' statements listing seconds statements/s "peak RSS kB" "NC lines"
for n in $n1 $n2; do
  generate "$n"
  for mode in on off; do
    args=("part$n.apt")
    [ "$mode" = off ] && args+=(off)
    rm -f "$work/job/part$n.VRX" "$work/job/part$n.NCList" "$work/job/part$n.NCStat"
    set +e
    (cd "$work/job" && /usr/bin/time -v -o "$work/time.txt" "$work/Zemlot/bin/Halvetor" "${args[@]}" \
      </dev/null >"$work/console.txt" 2>&1)
    code=$?
    set -e
    if [ "$code" -ne 0 ]; then
      echo "Halvetor ended with status $code (n=$n, listing $mode); console:" >&2
      tail -20 "$work/console.txt" >&2
    fi
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
      m = split($2, t, ":"); s = 0; for (k = 1; k <= m; k++) s = s * 60 + t[k]; print s }' "$work/time.txt")
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    lines=$( [ -f "$work/job/part$n.VRX" ] && wc -l <"$work/job/part$n.VRX" || echo 0)
    rate=$(awk -v n="$n" -v s="$wall" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
    printf '%-10s %-8s %12s %14s %12s %10s\n' "$n" "$mode" "$wall" "$rate" "$rss" "$lines"
  done
  rm -f "$work/job/part$n.apt"
done
