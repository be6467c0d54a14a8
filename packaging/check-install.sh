#!/usr/bin/env bash
# Installs the build into a throwaway root and checks what a user's machine gets; then, where
# the Debian tools are, builds the .deb and checks its contents and dependencies.
# Usage: check-install.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/stage" >/dev/null
for f in bin/quillmoor bin/quillmoor-sim share/applications/quillmoor.desktop \
         share/icons/hicolor/scalable/apps/quillmoor.svg lib/systemd/user/quillmoor.service; do
  [ -e "$work/stage/$f" ] || fail "missing $f"
done
grep -qx "ExecStart=$work/stage/bin/quillmoor play" "$work/stage/lib/systemd/user/quillmoor.service" \
  || fail "the unit does not start the installed program"
grep -qx "Exec=quillmoor gui" "$work/stage/share/applications/quillmoor.desktop" || fail "desktop entry"
grep -qx "Icon=quillmoor" "$work/stage/share/applications/quillmoor.desktop" || fail "desktop icon"
"$work/stage/bin/quillmoor" --version | grep -q '^quillmoor ' || fail "installed program does not run"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/stage/share/applications/quillmoor.desktop"
fi

if command -v dpkg-shlibdeps >/dev/null && command -v dpkg-deb >/dev/null; then
  cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >/dev/null
  deb=$(ls "$work"/deb/quillmoor_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for pkg in libqt6core6 libqt6widgets6 libcurl4 libsodium23 zlib1g qt6-qpa-plugins ca-certificates; do
    echo "$depends" | grep -q "\b$pkg\b" || fail "Depends lacks $pkg: $depends"
  done
  dpkg-deb -x "$deb" "$work/root"
  grep -qx "ExecStart=/usr/bin/quillmoor play" "$work/root/usr/lib/systemd/user/quillmoor.service" \
    || fail "the packaged unit does not start /usr/bin/quillmoor"
  "$work/root/usr/bin/quillmoor" --version >/dev/null || fail "packaged program does not run"
fi
rm -rf "$work"

