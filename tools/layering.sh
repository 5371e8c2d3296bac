#!/usr/bin/env bash
# The layering of the sources, checked over their #include lines and names:
#   - nothing under core/ includes anything under machines/;
#   - a machine module (machines/<module>/) includes no other module;
#   - outside machines/, only programs/program_table.cpp names a module's
#     routines (headhead::, threeaxis::, turning::);
#   - product code (core/, machines/, programs/, converter/, calculators/,
#     but not a *_test.cpp beside it nor a tests/, fuzz/ or bench/ folder in
#     it) includes no test helper (tests/...) and no test framework
#     (gtest, gmock): the product libraries hold product code only, and
#     test helpers live in tests/support;
#   - in product code, the motion code, the feed words and the feed mode
#     (registers G1, F1, the lathe's F2 and G5, the feed-mode codes in G3),
#     the repeat switch of the motion code and of F2 (whether the block
#     writer leaves the word out where the control holds it) and the pending
#     rapid and restart of the next move (assigned, switched by a compound
#     assignment, swapped, exchanged, or handed out by reference or address)
#     are set by their owner alone (core/motion/movewords.cpp), the spindle
#     state the control holds by the record and the block writer alone
#     (core/output/control.cpp, core/output/ncout.cpp): every other routine
#     asks them, so nothing else can leave the control in a mode, at a feed
#     or with a spindle its writer did not mean.
# Usage: tools/layering.sh [source root]   (default: this repository)
# Exit status 0 when the rules hold; 1, with the offending lines, when not.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
modules=(headhead threeaxis turning)
fail=0
hits=$(mktemp)
trap 'rm -f "$hits"' EXIT

sources() { [ -d "$1" ] && find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) -print0; }
report() { echo "layering: $1"; fail=1; }

# The core includes no machine module.
while IFS= read -r -d '' f; do
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?machines/' "$f" >"$hits" 2>/dev/null; then
    while IFS= read -r l; do report "core includes a machine module: $f:$l"; done <"$hits"
  fi
done < <(sources core)

# No module includes another.
for m in "${modules[@]}"; do
  for other in "${modules[@]}"; do
    [ "$m" = "$other" ] && continue
    while IFS= read -r -d '' f; do
      if grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^\">]*/)?(machines/)?$other/" "$f" >"$hits" 2>/dev/null; then
        while IFS= read -r l; do report "module $m includes module $other: $f:$l"; done <"$hits"
      fi
    done < <(sources "machines/$m")
  done
done

# Only the program table names module routines.
names=$(IFS='|'; echo "${modules[*]}")
for dir in core programs; do
  while IFS= read -r -d '' f; do
    [ "$f" = programs/program_table.cpp ] && continue
    if grep -nE "\\b($names)::" "$f" >"$hits" 2>/dev/null; then
      while IFS= read -r l; do report "names a module routine outside the program table: $f:$l"; done <"$hits"
    fi
  done < <(sources "$dir")
done

# Product code includes no test helper and no test framework.
for dir in core machines programs converter calculators; do
  while IFS= read -r -d '' f; do
    case "$f" in
      *_test.cpp | */tests/* | */fuzz/* | */bench/*) continue ;;
    esac
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((tests|gtest|gmock)/|[^">]*/tests/)' "$f" >"$hits" 2>/dev/null; then
      while IFS= read -r l; do report "product code includes a test helper or framework: $f:$l"; done <"$hits"
    fi
  done < <(sources "$dir")
done

# The owners of the move's words and of the control's spindle state.
product() {
  local dir
  for dir in core machines programs converter calculators; do
    while IFS= read -r -d '' f; do
      case "$f" in
        *_test.cpp | */tests/* | */fuzz/* | */bench/*) continue ;;
      esac
      printf '%s\0' "$f"
    done < <(sources "$dir")
  done
}
# owner files, what they own, where the pattern looks, the pattern of a
# write of it. Where: `line`, each line; `pair`, each line joined to the one
# before it (a register named on the line above its write: a loop over a
# list of names, a slot taken and then written); `switching`, the lines of
# the files that write some register's repeat switch (a named list of
# registers such a file switches in a loop further on, or the slot of a
# register with an owned switch fetched there: a reference or pointer taken
# any number of lines before the write).
flags='(LRAPID|LRESTR|restartAfterRetract)'
# The registers whose repeat switch has one owner, and a brace list of
# register names that holds one (up to its closing brace or the line's end).
switched='RN_(G1|F2)'
namelist="\\{[[:space:]]*(RN_[A-Z0-9]+[[:space:]]*,[[:space:]]*)*$switched[[:space:]]*(,[[:space:]]*RN_[A-Z0-9]+[[:space:]]*)*,?[[:space:]]*"
owned=(
  "core/motion/movewords.cpp|the motion code, the feed word or the feed mode|line|(\.|->)(set|preset|mark|unmark|withdraw|forgetLast|asWritten)\([[:space:]]*RN_(G1|F1|G5)\b"
  "core/motion/movewords.cpp|the motion code, the feed word or the feed mode|line|\b(setCode|change|code)\([[:space:]]*[A-Za-z_]+,[[:space:]]*RN_(G1|F1|G5)\b"
  "core/motion/movewords.cpp|the motion code, the feed word or the feed mode|line|(\.|->|\b(setCode|change|code)\([[:space:]]*[A-Za-z_]+,[[:space:]]*)(set\()?[[:space:]]*RN_G3,[[:space:]]*(kPerMinute|kInverseTime|r\.gm\.(GINVTM|GFPMIN|GFPREV))\b"
  "core/motion/movewords.cpp|the lathe's second feed word|line|(\.|->)(set|preset|mark|unmark|withdraw|forgetLast|asWritten)\([[:space:]]*RN_F2\b|\b(setCode|change|code)\([[:space:]]*[A-Za-z_]+,[[:space:]]*RN_F2\b"
  "core/motion/movewords.cpp|the repeat switch of the motion code or the second feed word|pair|(\b(idx|slot)\([[:space:]]*$switched[[:space:]]*\)|$namelist\}).*REGMOD[[:space:]]*([-+*/%&|^]|<<|>>)?=([^=]|$)"
  "core/motion/movewords.cpp|the repeat switch of the motion code or the second feed word|switching|$namelist(\}|$)"
  "core/motion/movewords.cpp|the repeat switch of the motion code or the second feed word|switching|\b(idx|slot)\([[:space:]]*$switched\b"
  "core/motion/movewords.cpp|the pending rapid or restart|line|(\.|->)$flags[[:space:]]*=[^=]"
  "core/motion/movewords.cpp|the pending rapid or restart|line|(\.|->)$flags[[:space:]]*([-+*/%&|^]|<<|>>)=|\b(swap|exchange)\([^)]*\b$flags\b|(^|[^&])&[[:space:]]*([A-Za-z_][A-Za-z_0-9]*(\.|->|::))+$flags\b|&[[:space:]]*[A-Za-z_][A-Za-z_0-9]*[[:space:]]*=[[:space:]]*([A-Za-z_][A-Za-z_0-9]*(\.|->))+$flags\b"
  "core/output/control.cpp core/output/ncout.cpp|the spindle state the control holds|line|(\.|->)(spindleStopped|spindleOffByProgram)[[:space:]]*=[^=]"
)
files=$(mktemp)
switching=$(mktemp)
trap 'rm -f "$hits" "$files" "$switching"' EXIT
product >"$files"
# The files that write a register's repeat switch.
[ -s "$files" ] && xargs -0 grep -lZE 'REGMOD[[:space:]]*([-+*/%&|^]|<<|>>)?=([^=]|$)' <"$files" >"$switching" 2>/dev/null
for row in "${owned[@]}"; do
  IFS='|' read -r owners what reach pattern <<<"$row"
  [ -s "$files" ] || continue
  case $reach in
    line) xargs -0 grep -HnE "$pattern" <"$files" >"$hits" 2>/dev/null ;;
    pair)
      xargs -0 awk 'FNR == 1 { prev = "" } { print FILENAME ":" FNR ":" prev " " $0; prev = $0 }' <"$files" |
        grep -E "^[^:]*:[0-9]+:.*($pattern)" >"$hits"
      ;;
    switching)
      : >"$hits"
      [ -s "$switching" ] && xargs -0 grep -HnE "$pattern" <"$switching" >"$hits" 2>/dev/null
      ;;
  esac
  while IFS= read -r l; do
    case " $owners " in *" ${l%%:*} "*) continue ;; esac
    report "sets $what outside its owner ($owners): $l"
  done <"$hits"
done

exit $fail
