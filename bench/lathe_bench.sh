#!/usr/bin/env bash
# Throughput and memory of Salquin, the turning centre, on a long turning
# part program, in one run: a release build with its shipped configuration
# Salqui.CFG posts a generated program of one long shaft (four turret
# changes with their texts, constant surface speed under its clamp, facing
# passes, a drilled centre under the tail stock, turning passes with tapers
# and radii, threading passes), listing on and off, and the same program a
# tenth as long, for the growth of the time and the memory.
#
# Each timing is the best of REPEAT runs (the machine may be busy with
# other work); peak memory is the largest resident set of any run.
#
#   bench/lathe_bench.sh [statements]     default 1000000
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
benchInstall lathe_bench Salquin
cp "$src/examples/salquin/Salqui.CFG" "$work/Zemlot/cfg/"

# About n statements with the four tool changes of one long shaft (a part
# program holds at most 50): facing passes, a drilled centre under the tail
# stock, turning passes (each with a radius and a taper, a little further
# along Z every time, so that every point is new) and threading passes.
generate() {
  awk -v n="$2" 'BEGIN {
    print "PARTNO 2001 LATHE BENCHMARK"
    print "MACHIN/Salquin,UNITS,INCHES,OUT,INCHES"
    print "FROM/5,0,5"
    faces = int(n * 0.1 / 4); turns = int(n * 0.7 / 10); threads = int(n * 0.2 / 7)
    print "TPRINT/FACE 80 DEG"; print "TURRET/FACE,1,ADJUST,1,QUADRT,3"; print "CUTTER/0.0625"
    print "SPINDL/MAXRPM,2500"; print "SPINDL/SFM,450,CLW"; print "COOLNT/FLOOD"; print "FEDRAT/0.008,IPR"
    for (p = 0; p < faces; p++) {
      z = 0.2 - (p % 1000) * 0.0002
      print "RAPID"; printf "GOTO/1.3,0,%.4f\n", z + 0.05
      printf "GOTO/1.3,0,%.4f\n", z
      printf "GOTO/-0.03,0,%.4f\n", z
    }
    print "TPRINT/CENTER DRILL"; print "TURRET/FACE,5,ADJUST,5,QUADRT,0"; print "SPINDL/RPM,1200,CLW"
    print "GOTO/0,0,0.3"; print "CYCLE/DRILL,DEPTH,0.25,CLEAR,0.1,IPM,3"; print "GOTO/0,0,0"
    print "CYCLE/OFF"; print "TLSTCK/IN,12.5"
    print "TPRINT/OD TURN 55 DEG"; print "TURRET/FACE,2,ADJUST,2,QUADRT,3"
    print "SPINDL/MAXRPM,2500"; print "SPINDL/SFM,550,CLW"; print "FEDRAT/0.006,IPR"
    for (p = 0; p < turns; p++) {
      r = 1.2 - (p % 20) * 0.02
      z = -(p % 500) * 0.001
      print "RAPID"; printf "GOTO/%.4f,0,%.4f\n", r, z + 0.1
      printf "GOTO/%.4f,0,%.4f\n", r, z - 1
      printf "GOTO/%.4f,0,%.4f\n", r + 0.1, z - 1
      print "INDIRV/1,0,0"
      printf "TLON,GOFWD/(CYLNDR/%.4f,0,%.4f,0,1,0,0.1),TANTO,(PLANE/(POINT/%.4f,0,%.4f),PERPTO,(VECTOR/0,1,0))\n", r + 0.1, z - 1.1, r + 0.2, z - 1.1
      printf "GOTO/%.4f,0,%.4f\n", r + 0.2, z - 1.75
      print "TAPER/NEXT"
      printf "GOTO/%.4f,0,%.4f\n", r + 0.35, z - 2.5
      printf "GOTO/1.3,0,%.4f\n", z - 2.5
    }
    print "TPRINT/THREAD 12 TPI"; print "TURRET/FACE,3,ADJUST,3,QUADRT,0"; print "SPINDL/RPM,600,CLW"
    for (p = 0; p < threads; p++) {
      d = 0.745 - (p % 10) * 0.004
      print "RAPID"; print "GOTO/0.8,0,0.25"
      printf "GOTO/%.4f,0,0.25\n", d
      print "THREAD/TURN,12"
      printf "GOTO/%.4f,0,-0.85\n", d
      print "RAPID"; print "GOTO/0.8,0,-0.85"
    }
    print "TLSTCK/OUT"
    print "FINI"
  }' >"$work/job/$1"
  wc -l <"$work/job/$1"
}

big=$(generate long.apt "$n")
little=$(generate short.apt "$small")
lengthRuns Salquin "$big" "$little"
