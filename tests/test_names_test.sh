#!/usr/bin/env bash
# Every test's name reads as its case and is the same in every build: of
# letters, digits, '_', '.' and '/' only, so that a parameterised case is
# named by its name generator and never by its parameter's printed bytes
# (which may hold a pointer's), and each can be run by name.
#   bash test_names_test.sh CTEST BUILD_DIR
set -u
names=$("$1" --test-dir "$2" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL: ctest lists no tests in $2"; exit 1; }
unreadable=$(grep -vE '^[A-Za-z0-9_./]+$' <<<"$names")
if [ -n "$unreadable" ]; then
    echo "FAIL: $(wc -l <<<"$unreadable") test names are not a case's name, such as"
    head -n 5 <<<"$unreadable"
    exit 1
fi
echo "PASS: the $(wc -l <<<"$names") test names read as their cases"
