#!/usr/bin/env bash
# Fails when a tracked C++ file differs from .clang-format, naming the files to reformat.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -P8 -n16 sh -c 'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _)
if [ -n "$bad" ]; then
  echo "These files differ from .clang-format (clang-format -i FILE mends them):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
