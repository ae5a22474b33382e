#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from a finished build, unpacks it into a scratch root (never the real system)
# and checks it: lintian, control fields and file list, the copyright file, the desktop entry,
# the AppStream data, the man pages, ostrel-report, and the desktop program starting on a
# virtual X server and showing its logo, found from the installed picture folder.
#   tools/check-deb.sh [BUILD_DIR]      (default build/default, from cmake --preset default)
# Needs the Debian packages cmake, dpkg-dev, desktop-file-utils, appstream, man-db, groff-base,
# xvfb, xauth, imagemagick, lintian and python3; installs nothing itself.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build=${1:-build/default}
app_id=io.github.ostrel.Ostrel
icon_sizes=(16 32 48 64 128 256)

fail() {
  echo "check-deb: FAILED: $*" >&2
  exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man xvfb-run xauth \
  /usr/bin/import /usr/bin/convert python3 lintian; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done
[[ -f $build/CPackConfig.cmake ]] || fail "$build is not a configured build"
[[ -x $build/src/desktop/ostrel ]] || fail "$build has no desktop program; build it first"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
install_root=$scratch/root

echo "== Package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/package/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages, expected one"
deb=${debs[0]}
echo "${deb##*/}"

echo "== lintian"
# Any error or warning fails the check; the informational tags are shown too.
lintian --info --pedantic --fail-on error,warning "$deb" || fail "lintian"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
short_version=$(cut -d. -f1-2 <<<"$version")
[[ $(dpkg-deb --field "$deb" Package) == ostrel ]] || fail "package name"
[[ $(dpkg-deb --field "$deb" Version) == "$version" ]] || fail "package version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qw "$library" <<<"$depends" || fail "Depends lacks $library (dpkg-shlibdeps)"
done

dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
expected_files=(
  /usr/bin/ostrel
  /usr/bin/ostrel-report
  /usr/share/ostrel/Ostrel256.png
  /usr/share/ostrel/Ostrel256@2x.png
  /usr/share/ostrel/Ostreltitle.png
  /usr/share/ostrel/Ostreltitle@2x.png
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  /usr/share/man/man1/ostrel.1.gz
  /usr/share/man/man1/ostrel-report.1.gz
  /usr/share/doc/ostrel/copyright
  /usr/share/doc/ostrel/changelog.gz
)
for size in "${icon_sizes[@]}"; do
  expected_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for file in "${expected_files[@]}"; do
  grep -qxF "$file" "$scratch/contents" || fail "the package lacks $file"
done
outside=$(grep -v -e '^/usr/' -e '^/$' "$scratch/contents" || true)
[[ -z $outside ]] || fail "the package installs outside /usr: $outside"

dpkg-deb --extract "$deb" "$install_root"

echo "== Copyright file"
copyright=$install_root/usr/share/doc/ostrel/copyright
head -n 1 "$copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"
grep -qx "License: GPL-3+" "$copyright" || fail "the copyright file does not name GPL-3+"
grep -qF "/usr/share/common-licenses/GPL-3" "$copyright" ||
  fail "the copyright file does not point to the licence text"

echo "== Desktop entry and AppStream data"
desktop=$install_root/usr/share/applications/$app_id.desktop
metainfo=$install_root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $install_root/usr/bin/$exec_name ]] || fail "Exec=$exec_name is not an installed program"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $install_root/usr/share/icons/hicolor/48x48/apps/$icon_name.png ]] ||
  fail "Icon=$icon_name has no 48x48 hicolor icon"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$short_version\"" "$metainfo" ||
  fail "the metainfo has no release $short_version"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
  fail "the metainfo does not give the licence GPL-3.0-or-later"

echo "== Man pages"
check_man_page() {
  local name=$1
  shift
  local page=$install_root/usr/share/man/man1/$name.1.gz
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$scratch/man.txt" 2>"$scratch/man.err" ||
    fail "man could not format $page"
  [[ ! -s $scratch/man.err ]] || { cat "$scratch/man.err" >&2; fail "groff warnings in $page"; }
  for heading in NAME SYNOPSIS DESCRIPTION "$@" "SEE ALSO" COPYRIGHT; do
    grep -q "^$heading" "$scratch/man.txt" || fail "the $name man page has no $heading section"
  done
  grep -q "$name $short_version" "$scratch/man.txt" ||
    fail "the $name man page does not name version $short_version"
  grep -q "GNU General Public License" "$scratch/man.txt" ||
    fail "the $name man page does not name the licence"
}
check_man_page ostrel FILES
check_man_page ostrel-report OPTIONS OUTPUT "EXIT STATUS"

echo "== Installed ostrel-report"
[[ $("$install_root/usr/bin/ostrel-report" --version) == "ostrel-report $short_version" ]] ||
  fail "ostrel-report --version"
"$install_root/usr/bin/ostrel-report" --format tsv examples/worked-example.txt \
  >"$scratch/report.tsv" ||
  fail "ostrel-report on the worked example"
[[ $(wc -l <"$scratch/report.tsv") == 6 ]] || fail "ostrel-report wrote no header and five rows"

echo "== Installed desktop program shows its logo"
# The About window comes first and gives way four seconds after it opens. The screen is taken
# every fifth of a second for fifteen seconds, however slowly the program starts, and only then
# searched for the logo, which takes longer than a look at the screen.
cat >"$scratch/show.sh" <<'EOF'
program=$1 logo=$2 shot=$3
env -u QT_QPA_PLATFORM "$program" &
pid=$!
frames=()
deadline=$((SECONDS + 15))
while ((SECONDS < deadline)); do
  kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; wait "$pid"; exit 1; }
  frame=$shot.${#frames[@]}.png
  /usr/bin/import -window root "$frame" && frames+=("$frame")
  sleep 0.2
done
kill "$pid"
wait "$pid" 2>/dev/null || true
for frame in "${frames[@]}"; do
  cp "$frame" "$shot"
  python3 tests/packaging/find_logo.py "$frame" "$logo" 2>/dev/null && exit 0
done
exit 1
EOF
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  bash "$scratch/show.sh" "$install_root/usr/bin/ostrel" \
  "$install_root/usr/share/ostrel/Ostrel256.png" "$scratch/screen.png" || {
  [[ -f $scratch/screen.png ]] && cp "$scratch/screen.png" "$build/check-deb-screen.png" &&
    echo "screenshot kept as $build/check-deb-screen.png" >&2
  fail "the installed program did not show its logo"
}

echo "check-deb: all checks passed"
