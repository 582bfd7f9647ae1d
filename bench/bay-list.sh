#!/usr/bin/env bash
# Times `tavik-bay list` on a bay of 26 drives (goal: well under 50 ms).
# Usage: bench/bay-list.sh [build/bin]
set -euo pipefail
bin=${1:-build/bin}
bay=$(mktemp -d)
trap 'rm -rf "$bay"' EXIT
for _ in $(seq 26); do "$bin/tavik-bay" --bay "$bay" new >/dev/null; done

runs=50
"$bin/tavik-bay" --bay "$bay" list >/dev/null  # warm the page cache
start=$(date +%s%N)
for _ in $(seq $runs); do "$bin/tavik-bay" --bay "$bay" list >/dev/null; done
end=$(date +%s%N)
echo "tavik-bay list, 26 drives: $(( (end - start) / runs / 1000 )) us per run (mean of $runs)"
