#!/usr/bin/env bash
# Runs every benchmark in BENCH_DIR for a moment, as CI does so that none of
# them rots: a tiny minimum time per benchmark, the archive benchmarks on a
# small archive, the window's benchmarks in an Xvfb of their own where Xvfb
# is installed, the inspector's cost while closed, pcxtool against cat and
# on hostile inputs, and the web page's against the build's programs and its
# inspector panel's cost where the web build (make web) is there. Fails when
# a benchmark fails or reports an error.
#   bench/run_briefly.sh BENCH_DIR
set -u
dir=$1
if command -v Xvfb >/dev/null; then
    source "$(dirname "$0")/../tests/support/xvfb.sh"
    start_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
else
    unset DISPLAY
fi
failures=0
for bench in "$dir"/bench_*; do
    [ -x "$bench" ] || continue
    args=(--benchmark_min_time=0.01)
    [ "$(basename "$bench")" = bench_archive ] && args+=(--archive-mb=8)
    out=$("$bench" "${args[@]}" 2>&1)
    status=$?
    echo "$out"
    # Without a display the window's benchmarks say so; any other error fails.
    if [ $status -ne 0 ] || grep "ERROR OCCURRED" <<<"$out" | grep -qv "no X display"; then
        echo "FAIL: $(basename "$bench") (status $status)"
        failures=$((failures + 1))
    fi
done
root=$(dirname "$0")/..
# The inspector's cost while closed, this build against itself.
bash "$root/bench/inspector_closed.sh" "$dir/../bin" "$dir/../bin" --briefly ||
    { echo "FAIL: inspector_closed.sh"; failures=$((failures + 1)); }
# pcxtool's archive commands against cat, and hostile inputs' memory, small.
for script in archive_vs_cat.py input_memory.py; do
    python3 "$root/bench/$script" "$dir/../bin" --briefly ||
        { echo "FAIL: $script"; failures=$((failures + 1)); }
done
if [ -f "$root/build-web/site/index.html" ] && [ -d "$root/node_modules/playwright-core" ]; then
    node "$root/bench/web_vs_native.mjs" "$dir/../bin" "$root/build-web" --briefly ||
        { echo "FAIL: web_vs_native.mjs"; failures=$((failures + 1)); }
    node "$root/bench/inspector_page.mjs" "$root/build-web" --briefly ||
        { echo "FAIL: inspector_page.mjs"; failures=$((failures + 1)); }
fi
exit $((failures > 0))
