#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine for Ostrel, builds it, and either starts it or runs every test.
#   bash setup.sh run    install what is missing, build the two programs, start Ostrel
#   bash setup.sh test   install what is missing, build everything, run every test and check
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting the two programs needs.
PROGRAM_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev ccache
)
# What the tests add: GoogleTest, GoogleMock and Google Benchmark, git and Python for the
# checks, the formatter, the fuzzer and sanitizers, a virtual X server and its tools, the
# accessibility bus and its Python client, the locales the date line is checked in, the Windows
# cross build with Wine, the package checks, and pdflatex, pandoc (with the fonts and the PDF
# reader its PDFs are checked with) and rsvg-convert for ostrel-report's LaTeX and Markdown
# tables and chart.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev git python3
    clang-format clang libclang-rt-14-dev
    xvfb xauth xdotool xclip x11-utils imagemagick fonts-dejavu-core
    dbus at-spi2-core python3-pyatspi locales
    mingw-w64 wine wine64 googletest
    desktop-file-utils appstream dpkg-dev groff-base man-db lintian file time libxdamage1
    texlive-latex-base texlive-latex-recommended librsvg2-bin
    pandoc lmodern texlive-fonts-recommended poppler-utils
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

# The locales whose date lines the tests compare, besides C, which is always there.
TEST_LOCALES=(en_US.UTF-8 de_DE.UTF-8)

make_test_locales() {
    local missing=()
    for name in "${TEST_LOCALES[@]}"; do
        locale -a | grep -qix "${name/UTF-8/utf8}" || missing+=("$name")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Generating locales: ${missing[*]}"
        for name in "${missing[@]}"; do
            as_root sed -i -E "s/^# *(${name} UTF-8)\$/\\1/" /etc/locale.gen
        done
        as_root locale-gen
    fi
}

# ccache keeps what the compiler made (in ~/.cache/ccache), so a build after the first compiles
# only what changed. Paths below this folder count as relative ones.
use_compiler_cache() {
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    # The GUI tests share a precompiled header, which ccache caches only with these.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}

build() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$(nproc)"
}

# Runs one step of the tests under a heading and notes how long it took.
step_times=()
step() {
    local title=$1 started=$SECONDS
    shift
    echo "== $title"
    "$@"
    step_times+=("$(printf '%4d s  %s' $((SECONDS - started)) "$title")")
}

# Checks that run in the background, by name: their process and their log.
declare -A background_pid background_log
trap 'kill "${background_pid[@]}" 2>/dev/null || true' EXIT
in_background() {
    local name=$1 log=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 &
    background_pid[$name]=$!
    background_log[$name]=$log
}

# Waits for a check started in the background and shows its log: the end of it when the check
# passed, the whole of it when it failed.
background_result() {
    local status=0
    wait "${background_pid[$1]}" || status=$?
    if [ "$status" -ne 0 ]; then
        cat "${background_log[$1]}"
        return "$status"
    fi
    tail -n 3 "${background_log[$1]}"
}

# Builds the two programs alone (the preset program), without the tests and benchmarks.
run_program() {
    install_packages "${PROGRAM_PACKAGES[@]}"
    use_compiler_cache
    build program
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display is available here, so the Ostrel window cannot open."
        echo "This is the report of the bundled example, made by ostrel-report:"
        echo
        ./build/program/src/cli/ostrel-report examples/worked-example.txt
        return 0
    fi
    exec ./build/program/src/desktop/ostrel
}

# The fuzz check: its build needs nothing the other steps make, so it runs at the lowest
# priority, on what they leave idle; its 60 s of fuzzing then run at the usual priority, so the
# fuzzer gets as many runs as ever.
fuzz_check() {
    cmake --preset fuzz
    nice -n 19 cmake --build --preset fuzz -j "$(nproc)"
    bash tools/run-fuzz.sh 60
}

# Every test a change must pass. The test programs run side by side, one per core; the sanitizer
# builds leave out the desktop program, and every build fails on a compiler warning.
run_tests() {
    install_packages "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    use_compiler_cache
    local jobs
    jobs=$(nproc)
    make_test_locales
    step "Format of every C++ file (clang-format)" bash tools/check-format.sh
    # The fuzzer and the Windows step run in the background, their builds at the lowest
    # priority: they fill the time the steps below leave a core idle (the end of each build,
    # tests that wait on a window, the package check watching a screen) without slowing them.
    in_background fuzz build/run-fuzz.log fuzz_check
    step "Build: program, tests and benchmarks" build default
    in_background windows build/check-windows-build.log \
        nice -n 19 bash tools/check-windows-build.sh build/default/src/cli/ostrel-report
    step "Unit, GUI and end-to-end tests" ctest --preset default -j "$jobs" --timeout 300
    step "Debian package: contents, desktop entry, AppStream data, man page, installed program" \
        bash tools/check-deb.sh build/default
    step "Build: core and command under AddressSanitizer and UndefinedBehaviorSanitizer" \
        build sanitize
    step "Core and command tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
        ctest --preset sanitize -j "$jobs" --timeout 300
    step "Build: core and command under ThreadSanitizer" build tsan
    step "The tests of work on several threads under ThreadSanitizer" \
        ctest --preset tsan -j "$jobs" --timeout 300
    step "Windows cross build: resources, core tests and ostrel-report under Wine" \
        background_result windows
    step "libFuzzer: built, then 60 s of random files through the reader, statistics and writers" \
        background_result fuzz
    echo "== Every step passed. Time taken:"
    printf '%s\n' "${step_times[@]}"
    echo "$(printf '%4d s' "$SECONDS")  in all"
}

case "${1:-}" in
run) run_program ;;
test) run_tests ;;
*)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac
