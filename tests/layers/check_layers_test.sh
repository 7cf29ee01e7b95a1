#!/usr/bin/env bash
# The layer check passes on the tree, and fails on a copy of it with wrong-way includes planted,
# naming each one. Usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
check=$src/tools/check_layers.sh
fail() {
  echo "FAIL: $*"
  exit 1
}

out=$("$check" "$src") || fail "the tree itself: $out"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for d in platform service data career ui screens hub headless app tools bench tests; do
  cp -r "$src/$d" "$root/"
done
cp "$src"/game_init.* "$root/"
"$check" "$root" >/dev/null || fail "the copy before planting"

# Up: game data reaching for the hub. Sideways: one screen folder into another. Up from the
# benchmarks into the tests.
sed -i '3i #include "hub/hub.h"' "$root/data/roster.cpp"
sed -i '3i #include "screens/online/lobby.h"' "$root/screens/squad/market.cpp"
sed -i '3i #include "support/driver.h"' "$root/bench/season_bench.cpp"
mkdir "$root/extras" && echo '#include "data/roster.h"' >"$root/extras/extra.cpp"

if out=$("$check" "$root"); then fail "planted includes passed"; fi
echo "$out"
expect() {
  grep -qxF "$1" <<<"$out" || fail "no line: $1"
}
expect 'data/roster.cpp:3: data includes hub (hub/hub.h): points up'
expect 'screens/squad/market.cpp:3: screens/squad includes screens/online (screens/online/lobby.h): sideways'
expect 'bench/season_bench.cpp:3: bench includes tests (support/driver.h): points up'
expect 'extras/extra.cpp: in no layer (add its folder to tools/check_layers.sh)'
[[ $(grep -c ': points up$\|: sideways$\|in no layer' <<<"$out") == 4 ]] || fail "more than the planted"
echo "layer check: the planted includes fail, the tree passes"
