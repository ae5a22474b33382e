#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds ostrel-report and the core unit tests for 64-bit Windows with mingw-w64, checks
# the executable's header and resources (manifest, version block, icon group), and runs the
# Windows programs under Wine: the core tests, and ostrel-report against the native build.
#   tools/check-windows-build.sh [NATIVE_OSTREL_REPORT]
# NATIVE_OSTREL_REPORT defaults to build/default/src/cli/ostrel-report (cmake --preset default).
# Needs the Debian packages mingw-w64, googletest, wine and python3; installs nothing itself.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build=build/windows
gtest_build=build/windows-gtest
toolchain=$root/cmake/mingw-w64-x86_64.cmake
native_report=${1:-build/default/src/cli/ostrel-report}
example=examples/worked-example.txt

fail() {
  echo "check-windows-build: FAILED: $*" >&2
  exit 1
}

for tool in cmake ninja python3 x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine \
  wineserver; do
  command -v "$tool" >/dev/null || fail "missing $tool"
done
[[ -f /usr/src/googletest/CMakeLists.txt ]] ||
  fail "missing /usr/src/googletest (package googletest)"
[[ -x $native_report ]] || fail "no native ostrel-report at $native_report; build it first"

# A Wine prefix of our own, so the user's ~/.wine is never touched; no Mono or Gecko prompts.
export WINEPREFIX=$root/build/windows-wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's server outlives its programs by a few seconds; wait for it so nothing is left running.
trap 'wineserver -w 2>/dev/null || true' EXIT

echo "== GoogleTest for Windows, from /usr/src/googletest"
if [[ ! -f $gtest_build/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
  # GoogleMock is left out: no test uses it.
  cmake -S /usr/src/googletest -B "$gtest_build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$root/$gtest_build/install" \
    -DBUILD_GMOCK=OFF
  cmake --build "$gtest_build" -j 2
  cmake --install "$gtest_build"
fi

echo "== Cross build"
# Optimised as the native build is; a warning fails the build, as natively. The tests are listed
# when ctest runs, not after each build, where listing them would start Wine.
cmake -S . -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DOSTREL_BUILD_GUI=OFF -DOSTREL_BUILD_TESTS=ON \
  -DGTest_DIR="$root/$gtest_build/install/lib/cmake/GTest"
# The command-line end-to-end tests drive the program through POSIX process calls, so only the
# core tests are built for Windows.
cmake --build "$build" -j 2 --target ostrel-report ostrel_core_tests

exe=$build/src/cli/ostrel-report.exe
header=$build/generated/OstrelVersion.h
ico=resources/icons/ostrel.ico

echo "== Header and resources of $exe"
python3 tests/packaging/check_pe_resources.py "$exe" --version-header "$header" --ico "$ico" \
  --subsystem console || fail "the executable's header or resources are wrong"

echo "== The resource checker catches damaged resources"
python3 tests/packaging/test_check_pe_resources.py "$exe" "$header" "$ico" ||
  fail "the resource checker missed a fault"

echo "== Core unit tests under Wine"
wine "$build/tests/ostrel_core_tests.exe" --gtest_brief=1 || fail "core unit tests under Wine"

echo "== ostrel-report.exe under Wine gives what the native program gives"
for format in tsv json; do
  diff <(wine "$exe" --format "$format" "$example") \
    <("$native_report" --format "$format" "$example") ||
    fail "$format output differs from the native program's"
done
# The date line follows each system's locale; the model rows and everything else must match.
diff <(wine "$exe" "$example" | sed 1d) <("$native_report" "$example" | sed 1d) ||
  fail "the text report differs from the native program's"
for args in "--count 1 $example" "no-such-file.txt" "--version"; do
  windows_status=0 native_status=0
  # shellcheck disable=SC2086 # the arguments are split on purpose
  wine "$exe" $args >/dev/null 2>&1 || windows_status=$?
  # shellcheck disable=SC2086
  "$native_report" $args >/dev/null 2>&1 || native_status=$?
  [[ $windows_status == "$native_status" ]] ||
    fail "ostrel-report $args: exit status $windows_status under Wine, $native_status natively"
done

echo "check-windows-build: all checks passed"
