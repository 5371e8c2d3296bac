# Timing of a whole program run, for the benchmark scripts (sourced, not
# run). The caller sets `work` (its scratch folder, with the part programs
# in $work/job) and `repeat`.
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
