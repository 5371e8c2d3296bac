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
#     test helpers live in tests/support.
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

exit $fail
