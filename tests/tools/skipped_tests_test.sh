#!/usr/bin/env bash
# The last lines of make test: tools/skipped-tests over the JUnit file that
# CTest itself writes for a run of a few tests, two of them skipped with
# their reasons (one by exit status 77, one by what it printed), names each
# skipped test with its reason and the one command that runs them all, and
# says nothing after a run with none skipped or one that never ran.
#   bash skipped_tests_test.sh CTEST
set -u
ctest=$1
summary="$(dirname "$0")/../../tools/skipped-tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run_tests NAME SKIPPED: a folder of CTest tests, SKIPPED of them skipped;
# the JUnit file in $work/NAME.xml.
run_tests() {
    mkdir -p "$work/$1"
    printf '%s\n' "echo first look" "echo 'skipped: no frob (tools/install-deps test)'" \
        "exit 77" >"$work/needs_frob.sh"
    printf '%s\n' "echo '[  SKIPPED ]'" "echo wide instructions lacking" >"$work/needs_wide.sh"
    {
        echo 'add_test(draws true)'
        echo 'add_test(counts true)'
        if [ "$2" -gt 0 ]; then
            echo "add_test(needs_frob bash $work/needs_frob.sh)"
            echo 'set_tests_properties(needs_frob PROPERTIES SKIP_RETURN_CODE 77)'
            echo "add_test(needs_wide bash $work/needs_wide.sh)"
            echo 'set_tests_properties(needs_wide PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")'
        fi
    } >"$work/$1/CTestTestfile.cmake"
    "$ctest" --test-dir "$work/$1" --output-junit "$work/$1.xml" >/dev/null 2>&1
}

run_tests skips 2
"$summary" "$work/skips.xml" >"$work/out" 2>&1 || fail "exited $?: $(cat "$work/out")"
expected=$(printf '%s\n' "" "2 of 4 tests were skipped:" \
    "  needs_frob: no frob (tools/install-deps test)" \
    "  needs_wide: wide instructions lacking")
[ "$(head -n 4 "$work/out")" = "$expected" ] || fail "the summary reads: $(cat "$work/out")"
tail -n 1 "$work/out" | grep -q "tools/install-deps test web && make test$" ||
    fail "no command that runs them all: $(tail -n 1 "$work/out")"

run_tests none 0
"$summary" "$work/none.xml" >"$work/out" 2>&1 || fail "exited $? with none skipped"
[ -s "$work/out" ] && fail "with none skipped it says: $(cat "$work/out")"
"$summary" "$work/never.xml" >"$work/out" 2>&1 || fail "exited $? with no results"
[ -s "$work/out" ] && fail "with no results it says: $(cat "$work/out")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "PASS: the skipped tests are named with their reasons and the command that runs them"
