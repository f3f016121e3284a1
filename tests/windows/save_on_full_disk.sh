#!/bin/sh
# Saves as an unprivileged user onto a file system too small for the new text, over every kind
# of file that has to be rewritten in place (a hard link, a symbolic link, a file in a folder the
# user cannot write, a file of a group the user is not in, another user's writable file), over
# a plain file and as a new file. Every save must fail with the system's reason, say that the
# file on disk is unchanged, and leave it and its folder exactly as they were.
#
#   save_on_full_disk.sh SAVE_PROBE
#
# Needs root for a private mount namespace with a 64 KiB file system and to switch to "nobody";
# exits 77 (skipped) where that cannot be had.
set -u
probe=$1

if [ "${SAVE_ON_FULL_DISK_INSIDE:-}" != 1 ]; then
    if [ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
        echo "skipped: needs root, the user nobody and setpriv"
        exit 77
    fi
    SAVE_ON_FULL_DISK_INSIDE=1 exec unshare -m sh "$0" "$@"
    echo "skipped: no private mount namespace here"
    exit 77
fi

mount --make-rprivate / 2>/dev/null || { echo "skipped: cannot make mounts private"; exit 77; }
disk=$(mktemp -d /tmp/save-on-full-disk.XXXXXX)
if ! mount -t tmpfs -o size=64k,mode=0755 tmpfs "$disk"; then
    echo "skipped: cannot mount a small file system"
    exit 77
fi
# The probe where nobody may run it, outside the small file system.
tools=$(mktemp -d /tmp/save-probe.XXXXXX)
cp "$probe" "$tools/save_probe"
chmod 755 "$tools" "$tools/save_probe"
trap 'umount "$disk"; rm -rf "$disk" "$tools"' EXIT

old='<p>old text</p>'
user=$(id -u nobody)
group=$(id -g nobody)
failures=0

fail() {
    echo "FAIL $case: $*"
    failures=$((failures + 1))
}

# Runs the probe as nobody: saves TEXT repeated TIMES times to TARGET; sets $first and $content.
save_as_nobody() {
    output=$(setpriv --reuid="$user" --regid="$group" --clear-groups \
        "$tools/save_probe" "$1" "$2" "$3")
    first=$(printf '%s\n' "$output" | sed -n 1p)
}

# A fresh folder of nobody's on the small file system.
fresh() {
    rm -rf "$disk/f"
    mkdir "$disk/f"
    chown "$user:$group" "$disk/f"
    folder=$disk/f
}

old_file() {
    printf '%s' "$old" >"$1"
    chown "$user:$group" "$1"
}

listing() {
    ls -la --time-style=+ "$folder" | sed 1d | awk '{print $1, $2, $3, $4, $5, $NF}'
}

expect_refused() {
    target=$1
    before=$(listing)
    save_as_nobody "$folder/$target" "$(head -c 1024 /dev/zero | tr '\0' n)" 128
    case "$first" in
    "failed The file “$target” could not be saved. "*"No space left on device. The file on disk is unchanged.") ;;
    *) fail "message: $first" ;;
    esac
    [ "$before" = "$(listing)" ] || fail "the folder changed: $(listing)"
}

case=hardLink
fresh
old_file "$folder/a.html"
ln "$folder/a.html" "$folder/b.html"
expect_refused a.html
[ "$(cat "$folder/a.html")" = "$old" ] || fail "a.html holds: $(head -c 80 "$folder/a.html")"
[ "$(cat "$folder/b.html")" = "$old" ] || fail "b.html holds: $(head -c 80 "$folder/b.html")"

case=symbolicLink
fresh
old_file "$folder/real.html"
ln -s real.html "$folder/link.html"
expect_refused link.html
[ "$(cat "$folder/real.html")" = "$old" ] || fail "real.html holds: $(head -c 80 "$folder/real.html")"

case=folderTheUserCannotWrite
fresh
old_file "$folder/w.html"
chmod 555 "$folder"
expect_refused w.html
[ "$(cat "$folder/w.html")" = "$old" ] || fail "w.html holds: $(head -c 80 "$folder/w.html")"

case=groupTheUserIsNotIn
fresh
old_file "$folder/g.html"
chgrp root "$folder/g.html"
chmod 664 "$folder/g.html"
expect_refused g.html
[ "$(cat "$folder/g.html")" = "$old" ] || fail "g.html holds: $(head -c 80 "$folder/g.html")"

case=anotherUsersWritableFile
fresh
old_file "$folder/r.html"
chown root:root "$folder/r.html"
chmod 666 "$folder/r.html"
expect_refused r.html
[ "$(cat "$folder/r.html")" = "$old" ] || fail "r.html holds: $(head -c 80 "$folder/r.html")"

case=plainFile
fresh
old_file "$folder/p.html"
expect_refused p.html
[ "$(cat "$folder/p.html")" = "$old" ] || fail "p.html holds: $(head -c 80 "$folder/p.html")"

case=newFile
fresh
save_as_nobody "$folder/new.html" "$(head -c 1024 /dev/zero | tr '\0' n)" 128
case "$first" in
"failed The file “new.html” could not be saved. "*"No space left on device.") ;;
*) fail "message: $first" ;;
esac
[ -z "$(ls -A "$folder")" ] || fail "left behind: $(ls -A "$folder")"

# With room enough, the in-place save writes through the link and the reservation is not left
# behind as extra length.
case=hardLinkWithRoom
fresh
printf '%2000s' x >"$folder/a.html"
chown "$user:$group" "$folder/a.html"
ln "$folder/a.html" "$folder/b.html"
save_as_nobody "$folder/a.html" "<p>new</p>" 1
[ "$first" = saved ] || fail "message: $first"
[ "$(cat "$folder/b.html")" = "<p>new</p>" ] || fail "b.html holds: $(head -c 80 "$folder/b.html")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all saves on a full disk kept the old file"
