#!/usr/bin/env bash
# Throughput and memory of Tovrick, the 3-axis vertical mill, on a long
# milling part program, in one run: a release build with its shipped
# configuration Tovrick.CFG posts a generated program (twenty tool changes
# with their texts, speeds and coolant; contours of straight moves with a
# round corner in each quadrant and a roll-off arc in the ZX plane; drilled,
# peck-drilled and tapped holes; helical bores of the circular milling
# cycle), listing on and off, and the same program a tenth as long, for the
# growth of the time and the memory.
#
# Each timing is the best of REPEAT runs (the machine may be busy with
# other work); peak memory is the largest resident set of any run.
#
#   bench/mill_bench.sh [statements]     default 1000000
#
# Environment: BUILD (build folder, default build-bench), REPEAT (default 3),
# WORK (scratch folder, default a new temporary one, removed at the end),
# KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
# benchStart, benchInstall; measure: best time, peak memory and exit status of a run.
. bench/measure.sh
benchStart

n=${1:-1000000}
small=$((n / 10))
benchInstall mill_bench Tovrick
cp "$src/examples/tovrick/Tovrick.CFG" "$work/Zemlot/cfg/"

# About n statements in units of work, each a little further along X and Y
# than the last (so that every point is new), inside the machine's travel:
# two of every three units a boss contour (plunge, compensated straight
# moves, four clockwise corners as circle records, roll-off in the ZX
# plane), the third a drilled pair, a peck-drilled pair, a tapped pair and
# a helically milled bore. A tool change every n/20 statements.
generate() {
  awk -v n="$2" 'BEGIN {
    print "PARTNO 2002 MILL BENCHMARK"
    print "MACHIN/Tovrick"
    print "FROM/0,0,4"
    every = int(n / 20); if (every < 1) every = 1
    s = 3; next_tool = 0; t = 0
    for (u = 0; s < n; u++) {
      if (s >= next_tool) {
        t = t % 20 + 1
        printf "TPRINT/T%d END MILL D0.5\n", t
        print "CUTTER/0.5"
        printf "LOADTL/%d,LENGTH,%.2f\n", t, 3 + t * 0.125
        printf "SPINDL/RPM,%d,CLW\n", 5000 + t * 100
        print "COOLNT/FLOOD"
        s += 5; next_tool += every
      }
      dx = (u % 400) * 0.02 - 4; dy = (int(u / 400) % 200) * 0.02 - 3
      if (u % 3 != 2) {
        print "RAPID"; printf "GOTO/%.4f,%.4f,0.1\n", 1.25 + dx, 0.25 + dy
        print "FEDRAT/10,IPM"; printf "GOTO/%.4f,%.4f,-0.1\n", 1.25 + dx, 0.25 + dy
        print "FEDRAT/25,IPM"; print "CUTCOM/LEFT,2"
        printf "GOTO/%.4f,%.4f,-0.1\n", 1.25 + dx, 0.75 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 0.75 + dx, 0.75 + dy
        printf "CIRCLE/%.4f,%.4f,-0.1,0,0,1,0.25,0.0005,0.5,0.25,0\n", 0.75 + dx, 1 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 0.5 + dx, 1 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 0.5 + dx, 2 + dy
        printf "CIRCLE/%.4f,%.4f,-0.1,0,0,1,0.25,0.0005,0.5,0.25,0\n", 0.75 + dx, 2 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 0.75 + dx, 2.25 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 1.75 + dx, 2.25 + dy
        printf "CIRCLE/%.4f,%.4f,-0.1,0,0,1,0.25,0.0005,0.5,0.25,0\n", 1.75 + dx, 2 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 2 + dx, 2 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 2 + dx, 1 + dy
        printf "CIRCLE/%.4f,%.4f,-0.1,0,0,1,0.25,0.0005,0.5,0.25,0\n", 1.75 + dx, 1 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 1.75 + dx, 0.75 + dy
        printf "GOTO/%.4f,%.4f,-0.1\n", 1.25 + dx, 0.75 + dy
        print "CUTCOM/OFF"; printf "GOTO/%.4f,%.4f,-0.1\n", 1.25 + dx, 0.25 + dy
        printf "CIRCLE/%.4f,%.4f,-0.1,0,-1,0\n", 1.5 + dx, 0.25 + dy
        printf "GOTO/%.4f,%.4f,0.15\n", 1.5 + dx, 0.25 + dy
        print "RAPID"; printf "GOTO/%.4f,%.4f,1\n", 1.5 + dx, 0.25 + dy
        s += 26
      } else {
        print "RAPID"; printf "GOTO/%.4f,%.4f,0.5\n", 3.25 + dx, 0.5 + dy
        print "CYCLE/DRILL,DEPTH,.5,CLEAR,.1,IPM,8"
        printf "GOTO/%.4f,%.4f,0\n", 3.25 + dx, 0.5 + dy
        printf "GOTO/%.4f,%.4f,0\n", 3.75 + dx, 0.5 + dy
        print "CYCLE/DEEP,STEP,.15,DEPTH,.75,CLEAR,.1,IPM,6"
        printf "GOTO/%.4f,%.4f,0\n", 3.75 + dx, 2.5 + dy
        printf "GOTO/%.4f,%.4f,0\n", 3.25 + dx, 2.5 + dy
        print "CYCLE/TAP,DEPTH,.4,CLEAR,.2,TPI,20"
        printf "GOTO/%.4f,%.4f,0\n", 3.25 + dx, 0.5 + dy
        printf "GOTO/%.4f,%.4f,0\n", 3.75 + dx, 0.5 + dy
        print "CYCLE/OFF"
        print "RAPID"; printf "GOTO/%.4f,%.4f,0.1\n", 1.25 + dx, 1.5 + dy
        print "CYCLE/MILL,DIAMTR,.75,DEPTH,.35,PITCH,.1,IPM,15,CLEAR,.1"
        printf "GOTO/%.4f,%.4f,0\n", 1.25 + dx, 1.5 + dy
        print "CYCLE/OFF"
        print "RAPID"; printf "GOTO/%.4f,%.4f,1\n", 1.25 + dx, 1.5 + dy
        s += 19
      }
    }
    print "SPINDL/OFF"
    print "COOLNT/OFF"
    print "END"
    print "FINI"
  }' >"$work/job/$1"
  wc -l <"$work/job/$1"
}

big=$(generate long.apt "$n")
little=$(generate short.apt "$small")
lengthRuns Tovrick "$big" "$little"
