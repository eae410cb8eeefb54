#!/usr/bin/env bash
# Runs every libFuzzer target of fuzz/ from its seed inputs for SECONDS each (default 45), two at
# a time, in the tree of scripts/sanitized-tests.sh; fails when any finds a crash, a leak or a
# timeout. New inputs go to a temporary folder; what a target found is kept in fuzz-findings/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${SANITIZE_BUILD:-$root/build-sanitize}
seconds=${1:-45}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
if [[ ! -f $dir/build.ninja ]]; then
    echo "fuzz.sh: build the tree first with scripts/sanitized-tests.sh" >&2
    exit 2
fi
cmake --build "$dir" -j "${JOBS:-2}" --target fuzz-targets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/fuzz-findings"

run_target() {
    local target=$1
    mkdir -p "$work/$target"
    if "$dir/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$root/fuzz-findings/$target-" "$work/$target" "$root/fuzz/corpus/$target" \
        >"$work/$target.log" 2>&1; then
        echo "$target: nothing found ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$') runs)"
    else
        echo "$target: FOUND something; its log ends:"
        tail -n 40 "$work/$target.log"
        return 1
    fi
}
export -f run_target
export dir seconds work root
failed=0
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_target {}' || failed=1
if [[ $failed -ne 0 ]]; then
    echo "fuzz: some target found something; inputs are in fuzz-findings/"
    exit 1
fi
echo "fuzz: ${#targets[@]} passed, 0 failed"
