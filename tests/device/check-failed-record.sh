#!/bin/sh
# zemlometer-check --record FILE where no instrument is found: the check fails with
# exit code 1 and an earlier FILE stays as it was. Where a user namespace can be made,
# the check sees an empty USB bus (the path of a machine without the instrument);
# elsewhere it may find no bus at all.
# Usage: check-failed-record.sh ZEMLOMETER-CHECK FILE
set -u
check=$1 file=$2
echo "earlier recording" > "$file"
cp "$file" "$file.before"
run='"$0" --record "$1" --seconds 1 2> "$1.err"'
if unshare -rm true 2> /dev/null; then
    unshare -rm sh -c "mount -t tmpfs none /dev && mkdir -p /dev/bus/usb && $run" "$check" "$file"
else
    sh -c "$run" "$check" "$file"
fi
code=$?
cat "$file.err"
[ $code -eq 1 ] && cmp "$file" "$file.before" && grep -q 'nothing was recorded' "$file.err"
