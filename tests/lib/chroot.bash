# SPDX-License-Identifier: MIT
# Minimal Debian systems for the package's scripts (part of test_lib.bash): a minimal root made once by
# debootstrap from the machine's own Debian package source into the build tree ($CHROOT_TOP, build/chroot
# of the folder the script runs in unless set), copies of it to install into, and their removal, which
# refuses while anything is mounted inside.

# The first Debian archive the machine's apt reads from (deb822 or one-line sources).
chroot_mirror() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && awk '/^URIs:/ {print $2; found = 1; exit} END {exit !found}' "$f" && return 0
    done
    awk '$1 == "deb" {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n1 | grep .
}

# chroot_base: $CHROOT_TOP/base, the minimal system (debootstrap --variant=minbase of this machine's
# release) with its package lists read, made once and kept; sets CHROOT_BASE.
chroot_base() {
    : "${CHROOT_TOP:=$PWD/build/chroot}"
    CHROOT_BASE=$CHROOT_TOP/base
    [ -f "$CHROOT_BASE/.complete" ] && return 0
    local suite mirror
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(chroot_mirror) || { echo "chroot: no Debian archive in the machine's apt sources"; return 1; }
    chroot_remove "$CHROOT_BASE" || return 1
    mkdir -p "$CHROOT_TOP"
    echo "chroot: debootstrap --variant=minbase $suite into $CHROOT_BASE (log in $CHROOT_TOP/debootstrap.log)"
    debootstrap --variant=minbase "$suite" "$CHROOT_BASE" "$mirror" >"$CHROOT_TOP/debootstrap.log" 2>&1 ||
        { tail -n 20 "$CHROOT_TOP/debootstrap.log"; echo "chroot: debootstrap failed"; return 1; }
    cp /etc/resolv.conf "$CHROOT_BASE/etc/resolv.conf"
    chroot "$CHROOT_BASE" apt-get -qq update || { echo "chroot: apt-get update failed in the chroot"; return 1; }
    touch "$CHROOT_BASE/.complete"
}

# chroot_copy NAME: a fresh copy of the base at $CHROOT_TOP/NAME; prints its path.
chroot_copy() {
    : "${CHROOT_TOP:=$PWD/build/chroot}"
    local dir=$CHROOT_TOP/$1
    chroot_remove "$dir" >&2 || return 1
    cp -a "$CHROOT_BASE" "$dir" && rm -f "$dir/.complete" && echo "$dir"
}

# chroot_remove DIR: removes a copy, never through a mount point left inside it.
chroot_remove() {
    [ -e "$1" ] || return 0
    if findmnt -rn -o TARGET | grep -q "^$(readlink -f "$1")/"; then
        echo "chroot: something is still mounted under $1; not removing it"
        return 1
    fi
    rm -rf --one-file-system "$1"
}

# chroot_packages DIR: "package installed-size-in-KiB" lines of what is installed in DIR, sorted.
chroot_packages() { chroot "$1" dpkg-query -W -f='${Package} ${Installed-Size}\n' | sort; }
