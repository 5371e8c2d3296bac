#!/usr/bin/env bash
# The APT source that Pelvato writes from the shipped example must post
# through Halvetor without an error.
#   post_example.sh <Pelvato> <Halvetor> <built cfg folder> <example folder>
set -euo pipefail
pelvato=$1 halvetor=$2 cfg=$3 example=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/Zemlot/bin" "$tmp/Zemlot/cfg" "$tmp/job"
cp "$pelvato" "$halvetor" "$tmp/Zemlot/bin/"
cp "$cfg"/* "$tmp/Zemlot/cfg/"
cp "$example/example.nci" "$tmp/job/"
cd "$tmp/job"
"$tmp/Zemlot/bin/$(basename "$pelvato")" example.nci </dev/null
"$tmp/Zemlot/bin/$(basename "$halvetor")" example.apt </dev/null
