#!/usr/bin/env bash
# Runs every benchmark executable of a build folder.
set -euo pipefail
dir="${1:-build-bench}"
status=0
for bench in "$dir"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench" --benchmark_counters_tabular=true || status=1
done
exit $status
