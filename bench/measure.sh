# The start and the timing of a whole program run, for the benchmark scripts
# (sourced from the source root, not run).
#
#   benchStart
#
# The source folder into $src, the build folder into $build (BUILD, default
# build-bench), the number of runs of each timing into $repeat (REPEAT,
# default 3); the tools of a release build and of the timing.
benchStart() {
  src=$(pwd)
  build=${BUILD:-$src/build-bench}
  repeat=${REPEAT:-3}
  bash tools/deps.sh g++ cmake ninja-build time >/dev/null
}

#   benchInstall NAME PROGRAM...
#
# A release build of the programs, without tests and calculators, and the
# scratch folder `work` (WORK, default a new temporary /tmp/NAME.XXXXXX,
# removed at the end unless KEEP=1) laid out as an install: the programs in
# Zemlot/bin, an empty Zemlot/cfg for the configurations, job for the part
# programs. The listings carry a fixed clock.
benchInstall() {
  local name=$1 p
  shift
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEM_TESTS=OFF -DZEM_CALCULATORS=OFF >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
  work=${WORK:-$(mktemp -d "/tmp/$name.XXXXXX")}
  [ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/Zemlot/bin" "$work/Zemlot/cfg" "$work/job"
  for p in "$@"; do cp "$build/Zemlot/bin/$p" "$work/Zemlot/bin/"; done
  export ZEMLOT_CLOCK='2026-01-02 03:04:05'
}

# The timing. The caller has `work` (its scratch folder, with the part
# programs in $work/job) and `repeat`.
#
#   measure COMMAND [ARGS...]
#
# Runs the command in $work/job until it has succeeded $repeat times (at
# most 3 * $repeat tries: a run may trip over another program's files): the
# best wall-clock seconds into $best, the largest peak resident set (kB)
# into $rss, the exit status of the last try into $code. The command's
# output is in $work/out.txt.
measure() {
  best=""
  rss=0
  local ok=0 tries=0 secs kb
  while [ "$ok" -lt "$repeat" ] && [ "$tries" -lt $((3 * repeat)) ]; do
    tries=$((tries + 1))
    set +e
    (cd "$work/job" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" </dev/null >"$work/out.txt" 2>&1)
    code=$?
    set -e
    [ "$code" -eq 0 ] || continue
    ok=$((ok + 1))
    read -r secs kb < <(tail -n 1 "$work/time.txt")
    best=$(awk -v a="$best" -v b="$secs" 'BEGIN { print (a == "" || b < a) ? b : a }')
    if [ "$kb" -gt "$rss" ]; then rss=$kb; fi
  done
}

# The runs of a whole-program bench of one postprocessor on the generated
# $work/job/long.apt (`big` statements) and short.apt (`little`, a tenth as
# many): the long one with the listing off and on, the short one with it on;
# then the NC program's length and the growth of the time and the memory.
lengthRuns() {  # program big little
  local prog=$1 big=$2 little=$3 tbig rssBig tsmall rssSmall
  printf '%-40s %10s %14s %12s\n' run seconds statements/s "peak RSS kB"
  post() {  # label statements part [off]
    local label=$1 count=$2 part=$3 rate
    shift 3
    measure "$work/Zemlot/bin/$prog" "$part" "$@"
    if [ "$code" -ne 0 ]; then
      echo "$prog ended with status $code on $part $*:" >&2
      tail -20 "$work/out.txt" >&2
      exit 1
    fi
    rate=$(awk -v n="$count" -v s="$best" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
    printf '%-40s %10s %14s %12s\n' "$label" "$best" "$rate" "$rss"
  }
  post "$prog, listing off" "$big" long.apt off
  post "$prog, listing on" "$big" long.apt
  tbig=$best
  rssBig=$rss
  post "$prog /10, listing on" "$little" short.apt
  tsmall=$best
  rssSmall=$rss
  echo
  echo "NC program: $(wc -l <"$work/job/long.VRX") lines for $big statements"
  awk -v a="$tbig" -v b="$tsmall" 'BEGIN { printf "time of the long program / time of the short: %.2f (goal at most 11)\n", (b > 0 ? a / b : 0) }'
  echo "peak memory: $rssSmall kB at $little statements, $rssBig kB at $big (goal: flat)"
}
