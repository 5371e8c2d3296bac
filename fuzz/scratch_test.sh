#!/usr/bin/env bash
# Each fuzz target, run a short while, leaves nothing in the temporary
# folder: neither in TMPDIR nor under /tmp with its process number.
#   fuzz/scratch_test.sh <target> <seed corpus> [<target> <seed corpus> ...]
set -uo pipefail
fail=0
while [ $# -ge 2 ]; do
  target=$1 seeds=$2
  shift 2
  tmp=$(mktemp -d)
  corpus=$(mktemp -d)
  cp "$seeds"/* "$corpus"/ 2>/dev/null
  TMPDIR=$tmp "$target" -runs=200 -rss_limit_mb=2048 "$corpus" >/dev/null 2>&1 &
  pid=$!
  wait $pid
  rc=$?
  name=$(basename "$target")
  if [ $rc -ne 0 ]; then
    echo "$name: exit status $rc"
    fail=1
  fi
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "$name left in TMPDIR:"
    ls -A "$tmp"
    fail=1
  fi
  left=$(ls -d /tmp/*_"$pid" /tmp/*_"$pid".* 2>/dev/null)
  if [ -n "$left" ]; then
    echo "$name left in /tmp: $left"
    rm -rf $left
    fail=1
  fi
  rm -rf "$tmp" "$corpus"
done
[ $fail -eq 0 ] && echo "every target cleaned up after itself"
exit $fail
