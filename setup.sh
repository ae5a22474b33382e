#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for Ostrel, builds it, and either starts it or runs every test.
#   bash setup.sh run    install what is missing, build, start Ostrel
#   bash setup.sh test   install what is missing, build, run every test and check
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting the program needs.
BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config git python3
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
)
# What the tests add: the fuzzer and sanitizers, a virtual X server and its tools, the
# Windows cross build with Wine, the package checks, and pdflatex and rsvg-convert for
# ostrel-report's LaTeX tables and chart.
TEST_PACKAGES=(
    clang libclang-rt-14-dev
    xvfb xauth xdotool xclip x11-utils imagemagick fonts-dejavu-core
    mingw-w64 wine wine64 googletest
    desktop-file-utils appstream dpkg-dev groff-base man-db lintian file time libxdamage1
    texlive-latex-base texlive-latex-recommended librsvg2-bin
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake --preset default
    cmake --build --preset default -j "$(nproc)"
}

run_program() {
    install_packages "${BUILD_PACKAGES[@]}"
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display is available here, so the Ostrel window cannot open."
        echo "This is the report of the bundled example, made by ostrel-report:"
        echo
        ./build/default/src/cli/ostrel-report examples/worked-example.txt
        return 0
    fi
    exec ./build/default/src/desktop/ostrel
}

run_tests() {
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    echo "== Unit, GUI and end-to-end tests"
    ctest --preset default --timeout 300
    echo "== Core and command tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake --preset sanitize
    cmake --build --preset sanitize -j "$(nproc)"
    ctest --preset sanitize --timeout 300
    echo "== libFuzzer: the reader, statistics, report and tables on random files for 60 seconds"
    bash tools/run-fuzz.sh 60
    echo "== Debian package: contents, desktop entry, AppStream data, man page, installed program"
    bash tools/check-deb.sh build/default
    echo "== Windows cross build: resources, core tests and ostrel-report under Wine"
    bash tools/check-windows-build.sh build/default/src/cli/ostrel-report
}

case "${1:-}" in
run) run_program ;;
test) run_tests ;;
*)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac
