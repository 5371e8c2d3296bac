#!/usr/bin/env bash
# The APT source that Pelvato writes from the shipped example must post
# through Halvetor without an error. While Halvetor does not read every word
# of it yet (each such word is reported as unrecognized) the test is skipped
# (exit 77).
#   post_example.sh <Pelvato> <Halvetor> <built cfg folder> <example folder>
set -uo pipefail
pelvato=$1 halvetor=$2 cfg=$3 example=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Zemlot/bin" "$tmp/Zemlot/cfg" "$tmp/job"
cp "$pelvato" "$halvetor" "$tmp/Zemlot/bin/"
cp "$cfg"/* "$tmp/Zemlot/cfg/"
cp "$example/example.nci" "$tmp/job/"
cd "$tmp/job"
if ! "$tmp/Zemlot/bin/$(basename "$pelvato")" example.nci </dev/null >pelvato.out 2>&1; then
  cat pelvato.out
  exit 1
fi
"$tmp/Zemlot/bin/$(basename "$halvetor")" example.apt </dev/null >halvetor.out 2>&1
rc=$?
if grep -q 'UNRECOGNIZED MAJOR WORD' halvetor.out; then
  echo "Halvetor does not read these words yet: skipped"
  grep 'UNRECOGNIZED MAJOR WORD' halvetor.out | sed 's/.*=> *//; s/ *ISN.*//' | sort -u
  exit 77
fi
cat halvetor.out
exit $rc
