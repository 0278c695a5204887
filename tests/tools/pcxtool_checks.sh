# Shared by the pcxtool scripts: sourced with BIN_DIR and DATA_DIR as $1 and
# $2. Sets $tool, $data and a work folder $work removed on exit, and counts
# failures for `finish`.

tool="$1/pcxtool"
data="$2/pcx"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS ARGS...: runs the tool, keeps stdout and stderr in $work/out, $work/err.
expect() {
    local want=$1; shift
    "$tool" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "pcxtool $* exited $got, wanted $want: $(cat "$work/err")"
}

# finish NAME: the script's status, 1 after any failure.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "$1: all checks passed"
}
