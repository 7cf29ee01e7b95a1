#!/usr/bin/env bash
# Runs the example commands the README shows against one build, so that each does what the
# page says: a gtest filter runs at least one test, a ctest pattern selects at least one, every
# other command exits 0. A wexo2d of its own, on a free port and a fresh database, stands in
# for the service the examples name (127.0.0.1:8930, and DIR's settings.json).
#
#   tools/check_readme.sh BUILD_DIR [README]
#
# Taken from the page: indented code blocks and inline `build/...` spans whose commands start
# with build/ or ctest. A command with a placeholder (a bare N, K, FILE ... or [options]) is
# a synopsis and is skipped; ./play and ./test are the page's own commands and run elsewhere.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check_readme.sh BUILD_DIR [README]}" && pwd)
readme=${2:-$here/README.md}
work=$(mktemp -d)
service_pid=
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The service, and one team in its list besides the ones the examples register.
"$build/service/wexo2d" --port 0 --db "$work/wexo2d.sqlite" >"$work/wexo2d.out" 2>"$work/wexo2d.log" &
service_pid=$!
port=
for _ in $(seq 100); do
  port=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$work/wexo2d.out" 2>/dev/null | grep -o '[0-9]*$' || true)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "check_readme: wexo2d did not start"; exit 1; }
server=127.0.0.1:$port
"$build/tools/wexo_remote" --server "$server" creatphp '对手战队123456' 21 22 23 24 25 >/dev/null

# Every command, continuation lines joined, in page order, each NUL-ended: a block's lines
# one by one, each after the block's variable settings above it; then the inline spans.
commands() {
  awk '
    function flush() { if (line != "") emit(line); line = ""; vars = "" }
    function emit(cmd) {
      if (cmd ~ /^[A-Z_]+=/) vars = vars cmd "\n"
      else printf "%s%s%c", vars, cmd, 0
    }
    /^```/ { flush(); fenced = !fenced; next }
    /^    / && !fenced {
      text = substr($0, 5)
      if (line ~ /\\$/) { line = substr(line, 1, length(line) - 1) " " text; next }
      if (line != "") emit(line)
      line = text
      next
    }
    { flush() }
    END { flush() }
  ' "$readme"
  grep -o '`build/[^`]*`' "$readme" | tr -d '`' | tr '\n' '\0'
}

ran=0 skipped=0 failed=0
while IFS= read -r -d '' snippet; do
  # Only commands of this build; a lone path names a program without running it.
  first=$(printf '%s\n' "$snippet" | grep -v '^[A-Z_]*=' | head -1)
  case "$first" in build/*\ * | ctest\ *) ;; *) continue ;; esac
  case "$first" in
    build/*/service/wexo2d\ *)
      echo "skip (serves until stopped; the check runs its own): $first"
      skipped=$((skipped + 1))
      continue
      ;;
  esac
  if printf '%s\n' "$snippet" | grep -Eq '\[|(^|[[:space:]])(N|K|B|M|FILE|HOST|PORT|P|H)([[:space:]]|$)'; then
    echo "skip (synopsis): $first"
    skipped=$((skipped + 1))
    continue
  fi
  store="$work/store$ran"
  mkdir -p "$store"
  printf '{"server": "%s"}\n' "$server" >"$store/settings.json"
  cmd=$(printf '%s\n' "$snippet" |
    sed -E "s#(^|[[:space:]])build/[a-z]+/#\1$build/#g;
            s#ctest --preset [a-z]+#ctest --test-dir $build -N#g;
            s#(^|[[:space:]])DIR([[:space:]]|$)#\1$store\2#g;
            s#127\.0\.0\.1:8930#$server#g")
  ran=$((ran + 1))
  if ! out=$(cd "$work" && bash -euo pipefail -c "$cmd" 2>&1); then
    echo "FAIL (exit status): $first"
    printf '%s\n' "$out" | tail -20 | sed 's/^/    /'
    failed=$((failed + 1))
    continue
  fi
  if [[ "$cmd" == *--gtest_filter* ]] && ! grep -Eq '\[  PASSED  \] [1-9][0-9]* test' <<<"$out"; then
    echo "FAIL (runs no test): $first"
    failed=$((failed + 1))
    continue
  fi
  if [[ "$cmd" == *"ctest --test-dir"* ]] && ! grep -Eq 'Total Tests: [1-9]' <<<"$out"; then
    echo "FAIL (selects no test): $first"
    failed=$((failed + 1))
    continue
  fi
  echo "ok: $first"
done < <(commands)

echo "check_readme: $ran run, $failed failed, $skipped skipped"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
