#!/usr/bin/env bash
# Fails when an #include "..." of our C++ code points up the layers, or sideways where the table
# below does not allow it, naming each file:line and the two layers. Usage: check_layers.sh [ROOT]
# (default: this checkout). Needs bash, coreutils, find, grep and sed only.
set -euo pipefail
ROOT=${1:-"$(dirname "$0")/.."}
cd "$ROOT"

# The layers, ground up, one floor a line. A unit is a folder (or, at the root, a file name
# without its extension). A unit includes its own files and those of any lower floor; units on
# one floor include each other only along the edges below.
FLOORS=(
  "platform"
  "data"
  "career"
  "ui"
  "screens/newcareer screens/squad screens/match screens/modes screens/online"
  "hub"
  "game_init"
  "headless"
  "app tools bench"
  "tests"
)
# Beside the stack: the SDL front end and the service stand on platform alone, and are included
# only along the edges below.
BESIDE="platform/sdl service"
# Allowed edges besides those down the floors: "from to".
EDGES=(
  "screens/modes screens/match"  # the watched match is a variant of the one engine
  "screens/online screens/match" # and so is the online match
  "platform/sdl platform"
  "service platform"
  "app platform/sdl"
  "tools platform/sdl"
  "bench platform/sdl"
  "tests platform/sdl"
  "tests service"
)

declare -A RANK=() EDGE=()
UNITS=()
for i in "${!FLOORS[@]}"; do
  for u in ${FLOORS[$i]}; do
    RANK[$u]=$i
    UNITS+=("$u")
  done
done
for u in $BESIDE; do
  RANK[$u]=beside
  UNITS+=("$u")
done
for e in "${EDGES[@]}"; do
  EDGE["${e% *}>${e#* }"]=1
done

# UNIT becomes the unit of a path relative to ROOT: the longest unit that holds it; empty for
# none. (No subshells: the check reads every include of the tree.)
unit_of() {
  local path=$1 u
  UNIT=""
  for u in "${UNITS[@]}"; do
    if [[ $path == "$u"/* || $path == "$u".* ]] && ((${#u} > ${#UNIT})); then UNIT=$u; fi
  done
}

# TARGET becomes where an include resolves, as the compiler finds it: beside the including
# file, then from the root, then from tests/ (the tests' own include folder); the written path
# when none holds it.
resolve() {
  local dir=$1 inc=$2 c
  TARGET=$inc
  for c in "$dir/$inc" "$inc" "tests/$inc"; do
    if [[ -f $c ]]; then
      TARGET=${c#./}
      [[ $c != *..* ]] || TARGET=$(realpath -m --relative-to=. "$c")
      return
    fi
  done
}

mapfile -t files < <(find . \( -path ./build -o -path './build-*' -o -path './.*' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)

failures=0
declare -A FILE_UNIT=()
for f in "${files[@]}"; do
  unit_of "$f"
  u=$UNIT
  if [[ -z $u ]]; then
    echo "$f: in no layer (add its folder to tools/check_layers.sh)"
    failures=$((failures + 1))
  fi
  FILE_UNIT[$f]=$u
done

while IFS= read -r hit; do
  f=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  inc=${rest#*:}
  inc=${inc#*\"}
  inc=${inc%%\"*}
  from=${FILE_UNIT[$f]}
  [[ -n $from ]] || continue
  dir=.
  [[ $f != */* ]] || dir=${f%/*}
  resolve "$dir" "$inc"
  unit_of "$TARGET"
  to=$UNIT
  [[ -n $to && $to != "$from" ]] || continue
  [[ -z ${EDGE["$from>$to"]:-} ]] || continue
  rf=${RANK[$from]} rt=${RANK[$to]}
  if [[ $rf != beside && $rt != beside ]] && ((rt < rf)); then continue; fi
  if [[ $rf == beside || $rt == beside ]]; then
    why="no edge between them"
  elif ((rt > rf)); then
    why="points up"
  else
    why="sideways"
  fi
  echo "$f:$line: $from includes $to ($inc): $why"
  failures=$((failures + 1))
done < <(((${#files[@]})) && grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
  "${files[@]}" || true)

if ((failures)); then
  echo "$failures include(s) against the layers (the table is at the top of tools/check_layers.sh)"
  exit 1
fi
