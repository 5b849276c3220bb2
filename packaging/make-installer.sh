#!/bin/sh
# Makes the setup-disk installer "csins.dat": the programmer's Debian package, built by
# CPack from a build tree, behind the installer script setup.sh.in.
#
#     sh packaging/make-installer.sh BUILD_DIR OUTPUT [WORK_DIR]
#     sh packaging/make-installer.sh --wrap PACKAGE.deb OUTPUT
#
# WORK_DIR (default BUILD_DIR/package) receives the .deb and CPack's staging tree.
# --wrap puts an existing package behind the installer script.
set -eu

die() { echo "make-installer: $*" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

wrap() {
    deb=$1
    output=$2
    sum=$(sha256sum "$deb" | cut -d ' ' -f 1) || die "cannot read $deb"
    name=$(basename "$deb")
    tmp="$output.tmp.$$"
    # The version the installer compares with an installed programmer: the package's own,
    # else the one its name carries (rt593_VERSION_ARCH.deb).
    version=$(dpkg-deb --field "$deb" Version 2>/dev/null) || version=$(echo "$name" | cut -d _ -f 2)
    [ -n "$version" ] || die "cannot tell the version of $deb"
    sed -e "s/@PACKAGE_FILE@/$name/" -e "s/@PACKAGE_SHA256@/$sum/" -e "s/@PACKAGE_VERSION@/$version/" "$here/setup.sh.in" > "$tmp" \
        && cat "$deb" >> "$tmp" && chmod 0755 "$tmp" && mv -f "$tmp" "$output" \
        || { rm -f "$tmp"; die "cannot write $output"; }
    echo "make-installer: $output ($name behind the installer script)"
}

if [ "${1:-}" = "--wrap" ]; then
    [ $# -eq 3 ] || die "usage: make-installer.sh --wrap PACKAGE.deb OUTPUT"
    wrap "$2" "$3"
    exit 0
fi

[ $# -ge 2 ] || die "usage: make-installer.sh BUILD_DIR OUTPUT [WORK_DIR]"
build=$1
output=$2
work=${3:-$build/package}

[ -f "$build/CPackConfig.cmake" ] || die "$build is not a configured build tree (no CPackConfig.cmake)"
mkdir -p "$work" || die "cannot make $work"
rm -f "$work"/rt593_*.deb
# The package inside the installer cannot hold the installer (Packaging.cmake).
RT593_WITHOUT_INSTALLER=1 cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; die "CPack could not make the package (log above)"; }
deb=$(ls "$work"/rt593_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || die "CPack made no rt593 package in $work"
wrap "$deb" "$output"
