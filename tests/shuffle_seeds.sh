#!/usr/bin/env bash
# Runs every test program of a build in many shuffled orders, to catch a test
# that leans on what another left behind. Each (program, seed) pair is one
# run; JOBS of them run at once. Not part of ctest: over seeds 1 to 30 it
# takes a quarter of an hour or so on eight cores.
#
# usage: tests/shuffle_seeds.sh BUILD_DIR [FIRST_SEED] [LAST_SEED] [JOBS]
#
# Prints "FAIL <program> seed <n>" for each failing run with the tests that
# failed, keeps every log in BUILD_DIR/shuffle-seeds/, and exits non-zero when
# any run failed. A failure replays with
#   QT_QPA_PLATFORM=offscreen BUILD_DIR/tests/<program> --gtest_shuffle --gtest_random_seed=<n>
set -uo pipefail

build=$(cd "${1:?build dir}" && pwd)
first=${2:-1}
last=${3:-30}
jobs=${4:-$(nproc)}
logs="$build/shuffle-seeds"
rm -rf "$logs"
mkdir -p "$logs"

programs=()
for p in "$build"/tests/test_*; do
  [ -f "$p" ] && [ -x "$p" ] && programs+=("$(basename "$p")")
done
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build/tests" >&2; exit 2; }

run_one() {
  local program=$1 seed=$2 log="$logs/$1-seed$2.log"
  if QT_QPA_PLATFORM=offscreen timeout 900 "$build/tests/$program" --gtest_shuffle --gtest_random_seed="$seed" \
       >"$log" 2>&1; then
    echo "ok $program seed $seed"
  else
    echo "FAIL $program seed $seed"
  fi
}
export -f run_one
export build logs

start=$(date +%s)
for seed in $(seq "$first" "$last"); do
  for program in "${programs[@]}"; do
    echo "$program $seed"
  done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' >"$logs/summary.txt"

failed=$(grep -c '^FAIL' "$logs/summary.txt")
runs=$(grep -cE '^(ok|FAIL)' "$logs/summary.txt")
while read -r _ program _ seed; do
  echo "FAIL $program seed $seed"
  grep -E '^\[  FAILED  \] [A-Za-z]' "$logs/$program-seed$seed.log" | sort -u | sed 's/^/    /'
done < <(grep '^FAIL' "$logs/summary.txt")
echo "$runs runs (${#programs[@]} programs, seeds $first-$last), $failed failed, $(( $(date +%s) - start )) s, load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$failed" -eq 0 ]
