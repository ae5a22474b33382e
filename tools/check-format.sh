#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source and header is formatted as the root .clang-format says, and fails
# naming each line that is not. Mend with: clang-format -i FILE
#   tools/check-format.sh
# Needs clang-format 14 (the Debian 12 package clang-format); other versions format a little
# differently.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

version=$(clang-format --version)
[[ $version == *" 14."* ]] || echo "check-format: expected clang-format 14, found: $version" >&2

mapfile -t sources < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${sources[@]}"
echo "check-format: ${#sources[@]} files formatted"
