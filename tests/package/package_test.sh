#!/usr/bin/env bash
# The Debian package as users get it: built with CPack from the build directory given, checked
# by lintian, unpacked into a scratch root (dpkg-deb -x, no root privileges needed) and run from
# there as an unprivileged user, whose data must land in their own $XDG_DATA_HOME/tessaro while
# nothing changes under the installed tree. Run as root, the programs run as the user nobody
# (setpriv); otherwise the unpacked /opt/tessaro is made read-only.
set -euo pipefail

build=$1
scratch=$(mktemp -d /tmp/tessaro-package-XXXXXX)
root=$scratch/root
home=$scratch/home
program=$root/opt/tessaro

cleanup() {
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/pkg/tessaro_*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || fail "cpack made no package"

# The dependencies come from dpkg-shlibdeps: the libraries the executables link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsqlite3-0 libcurl4 libjsoncpp25 liblog4cplus; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian found errors"

dpkg-deb -x "$deb" "$root"
if find "$root" -name '*registrar*' | grep -q .; then
  fail "the reference registrar or its seed is in the package"
fi
for launcher in tessaro tessaro-cli; do
  [[ "$(readlink "$root/usr/bin/$launcher")" == "/opt/tessaro/$launcher" ]] ||
    fail "/usr/bin/$launcher does not lead to /opt/tessaro/$launcher"
done
for file in tessaro tessaro-cli sqlite.dll help.html res/strres.str res/version.str skin/logo.png; do
  [[ -e "$program/$file" ]] || fail "/opt/tessaro/$file is missing"
done

desktop=$root/usr/share/applications/com.tessaro.Tessaro.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "the desktop entry has no Name[zh_CN]"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.tessaro.Tessaro.metainfo.xml" \
  >"$scratch/appstream.log" || { cat "$scratch/appstream.log" >&2; fail "appstreamcli refused the metainfo"; }
python3 - "$root/usr/share/icons/hicolor" <<'PY' || fail "the hicolor icons are incomplete"
import struct, sys
base = sys.argv[1]
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    with open(f"{base}/{size}x{size}/apps/com.tessaro.Tessaro.png", "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", size
    assert struct.unpack(">II", header[16:24]) == (size, size), size
with open(f"{base}/scalable/apps/com.tessaro.Tessaro.svg", encoding="utf-8") as svg:
    assert "<svg" in svg.read()
PY

# The unprivileged user and their empty home.
chmod 755 "$scratch"
mkdir -p "$home"
run=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" LANG=C.UTF-8)
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null || fail "setpriv is needed to drop root privileges"
  chown nobody: "$home"
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run[@]}")
  owner=nobody
else
  chmod -R a-w "$root"
  owner=$(id -un)
fi
snapshot() { find "$root" -printf '%p %s %T@ %m\n' | sort; }
before=$(snapshot)

version=$("${run[@]}" "$program/tessaro-cli" --version) || fail "tessaro-cli --version failed"
[[ "$version" == *"data directory: $home/.local/share/tessaro"* ]] ||
  fail "the data directory is not the user's: $version"
"${run[@]}" "$program/tessaro-cli" followed add example.com >/dev/null ||
  fail "followed add failed"
listed=$("${run[@]}" "$program/tessaro-cli" followed list 2>/dev/null)
[[ "$listed" == *'"domain":"example.com"'* ]] || fail "the followed domain is not listed: $listed"

data=$home/.local/share/tessaro
[[ -f "$data/sqlite.dll" ]] || fail "no database in $data"
[[ "$(stat -c %U "$data/sqlite.dll")" == "$owner" ]] || fail "the database is not $owner's"
[[ "$(snapshot)" == "$before" ]] || fail "something was written under the installed tree"
echo "package test: $(basename "$deb") installs, validates and keeps $owner's data in $data"
