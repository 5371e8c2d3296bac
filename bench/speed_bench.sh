#!/usr/bin/env bash
# Throughput and memory of the postprocessor on long simultaneous 5-axis and
# 3-axis part programs, side by side with two yardsticks, in one run:
#
#   - Halvetor (release build, its shipped configuration Halvetor.CFG, the
#     part program in inches, the NC program in millimetres) on a
#     generated 5-axis helix whose tool axis tilts and turns at every point
#     (20 tool changes, spindle, coolant, feed and dwell statements along
#     the way), listing on and off; on the same helix without tool axes
#     (3-axis), listing on and off; and on the 5-axis helix a tenth as long,
#     for the growth of the time and the memory;
#   - LinuxCNC's rs274 interpreter reading the NC program Halvetor wrote for
#     the 5-axis helix (fetched by tools/rs274.sh, nothing installed;
#     skipped where it cannot be downloaded);
#   - the floor: awk splitting the 5-axis part program into its words and
#     summing the numbers, nothing else.
#
# Each timing is the best of REPEAT runs (the machine may be busy with
# other work); peak memory is the largest resident set of any run.
#
#   bench/speed_bench.sh [statements]      default 1000000
#   bench/speed_bench.sh --diff [values]   the differential test of the number
#                                          layouts and the F10.5 reader on a
#                                          release build (default 20000000 values
#                                          per table)
#
# Drunmere (the head-head machine) posts the same 5-axis stream too.
#
# Environment: BUILD (build folder, default build-bench), REPEAT (default 3),
# CFG=BENCH5 posts for the benchmark machine bench/BENCH5.CFG (inch output)
# instead of the shipped configuration,
# WORK (scratch folder, default a new temporary one, removed at the end),
# KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
# benchStart, benchInstall; measure: best time, peak memory and exit status of a run.
. bench/measure.sh
benchStart

if [ "${1:-}" = --diff ]; then
  values=${2:-20000000}
  bash tools/deps.sh libgtest-dev libgmock-dev >/dev/null
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=ON -DZEM_CALCULATORS=OFF >/dev/null
  cmake --build "$build" --target core_tests >/dev/null
  ZEM_FMT_DIFF_VALUES=$values "$build/core/core_tests" --gtest_filter='FmtDifferential.*'
  exit $?
fi

n=${1:-1000000}
small=$((n / 10))
benchInstall speed_bench Halvetor Drunmere
cp "$src/examples/drunmere/Drunmere.CFG" "$work/Zemlot/cfg/"
if [ "${CFG:-Halvetor}" = BENCH5 ]; then
  cp "$src/bench/BENCH5.CFG" "$work/Zemlot/cfg/"
  machin="MACHIN/BENCH5,UNITS,INCHES,OUT,INCHES"
else
  cp "$src/examples/halvetor/Halvetor.CFG" "$work/Zemlot/cfg/"
  machin="MACHIN/Halvetor,UNITS,INCHES,OUT,MM"
fi
export ZEMLOT_CLOCK='2026-01-02 03:04:05'

# n GOTO statements (name, n, axes 5 or 3): the point runs round a helix of
# radius 4; with axes 5 the tool axis tilts between 20 and 40 degrees and
# swings between -69 and 69 degrees about Z, so B and C move at every
# statement (angles written to 0.001 degree). Every n/20 statements a tool
# change (CUTTER, TPRINT, LOADTL with its length, SPINDL, COOLNT), every
# 5000 a new feed, every 10000 a new speed and a dwell.
generate() {
  awk -v n="$2" -v axes="$3" -v machin="$machin" 'BEGIN {
    print "PARTNO/SPEED BENCHMARK"
    print machin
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
      x = 4 * cos(a); y = 4 * sin(a); z = 1 + (i % 20000) * 0.0001
      if (axes == 5) {
        b = (30 + 10 * sin(i * 0.0007)) * 3.14159265358979 / 180
        c = 1.2 * sin(i * 0.0005)
        printf "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", x, y, z, sin(b) * cos(c), sin(b) * sin(c), cos(b)
      } else {
        printf "GOTO/%.4f,%.4f,%.4f\n", x, y, z
      }
    }
    print "SPINDL/OFF"
    print "COOLNT/OFF"
    print "END"
    print "FINI"
  }' >"$work/job/$1"
}

printf '%-44s %10s %14s %12s\n' run seconds statements/s "peak RSS kB"
row() {  # label statements
  local rate
  rate=$(awk -v n="$2" -v s="$best" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
  printf '%-44s %10s %14s %12s\n' "$1" "$best" "$rate" "$rss"
}

prog=Halvetor
post() {  # label statements part [off]   (the program: $prog)
  local label=$1 count=$2 part=$3
  shift 3
  measure "$work/Zemlot/bin/$prog" "$part" "$@"
  if [ "$code" -ne 0 ]; then
    echo "$prog ended with status $code on $part $*:" >&2
    tail -20 "$work/out.txt" >&2
    exit 1
  fi
  row "$label" "$count"
}

generate five.apt "$n" 5
generate three.apt "$n" 3
generate small.apt "$small" 5

post "Halvetor 5-axis, listing off" "$n" five.apt off
post "Halvetor 5-axis, listing on" "$n" five.apt
t5=$best
rss5=$rss
post "Halvetor 3-axis, listing off" "$n" three.apt off
post "Halvetor 3-axis, listing on" "$n" three.apt
post "Halvetor 5-axis /10, listing on" "$small" small.apt
tsmall=$best
rssSmall=$rss
lines=$(wc -l <"$work/job/five.VRX")

# The head-head machine on the same 5-axis stream (its shipped configuration:
# B and C heads, the pivot and tool lengths along the tool axis).
machin_h=$machin
machin="MACHIN/Drunmere,UNITS,INCHES,OUT,MM"
generate five-head.apt "$n" 5
generate small-head.apt "$small" 5
machin=$machin_h
prog=Drunmere
post "Drunmere 5-axis, listing off" "$n" five-head.apt off
post "Drunmere 5-axis, listing on" "$n" five-head.apt
th5=$best
rssH5=$rss
post "Drunmere 5-axis /10, listing on" "$small" small-head.apt
thsmall=$best
rssHsmall=$rss
prog=Halvetor

# The floor: split every line into its words, add up the numbers.
measure awk -F'[/,]' '{ for (i = 2; i <= NF; i++) s += $i } END { print s }' five.apt
row "awk floor ($(readlink -f "$(command -v awk)" | xargs basename))" "$n"
tawk=$best

# rs274 reads the NC program of the 5-axis helix (a tool table with every
# tool, lengths 0) and writes its canonical machine calls.
trs=""
set +e
bash tools/rs274.sh "$build/rs274" >"$work/rs274.log" 2>&1
prep=$?
set -e
if [ "$prep" -eq 0 ]; then
  for t in $(seq 1 20); do echo "T$t P$t Z0 D0 ;"; done >"$work/job/tools.tbl"
  measure "$build/rs274/rs274" -g -t tools.tbl five.VRX canon.txt
  if [ "$code" -ne 0 ]; then
    echo "rs274 ended with status $code:" >&2
    tail -5 "$work/out.txt" >&2
  else
    row "rs274 reads the NC program ($lines blocks)" "$n"
    trs=$best
  fi
else
  echo "rs274 skipped: $(tail -1 "$work/rs274.log")"
fi

echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim) ? "ok" : "MISSED" }'; }
r=$(ratio "$t5" "$tawk")
echo "5-axis, listing on / awk floor:          $r   (goal at most 1.8: $(verdict "$r" 1.8))"
if [ -n "$trs" ]; then
  r=$(ratio "$t5" "$trs")
  echo "5-axis, listing on / rs274 reading it:   $r   (goal at most 0.2: $(verdict "$r" 0.2))"
fi
r=$(ratio "$t5" "$tsmall")
echo "time of $n / time of $small statements: $r   (goal at most 11: $(verdict "$r" 11))"
r=$(ratio "$th5" "$t5")
echo "Drunmere / Halvetor, 5-axis listing on:  $r   (goal at most 1: $(verdict "$r" 1))"
r=$(ratio "$th5" "$thsmall")
echo "Drunmere, time of $n / of $small:       $r   (goal at most 11: $(verdict "$r" 11))"
echo "Drunmere peak memory: $rssHsmall kB at $small statements, $rssH5 kB at $n"
echo "peak memory: $rssSmall kB at $small statements, $rss5 kB at $n (goal under 20000 kB and flat)"
