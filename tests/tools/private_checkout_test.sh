#!/usr/bin/env bash
# pcxtool_archive_test from a checkout that other users cannot read: the
# tool and the test data copied into a folder of mode 700, the test run on
# those copies. As root its read-only case opens the archive as another
# user, who must need nothing from the checkout.
#   bash private_checkout_test.sh BIN_DIR DATA_DIR
set -u
private=$(mktemp -d)  # mode 700
trap 'rm -rf "$private"' EXIT
mkdir "$private/bin"
cp "$1/pcxtool" "$private/bin/" && cp -r "$2" "$private/data" ||
    { echo "FAIL: cannot copy the tool and the data"; exit 1; }
[ "$(stat -c %a "$private")" = 700 ] || { echo "FAIL: $private is open to others"; exit 1; }
bash "$(dirname "$0")/pcxtool_archive_test.sh" "$private/bin" "$private/data"
