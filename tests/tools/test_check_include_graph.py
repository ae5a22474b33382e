#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The include-graph check on small source trees: it follows includes that name their folder,
fails on two folders that include each other, directly or around a circle, and fails on an
include of a header of src/ that names no folder.

Usage: test_check_include_graph.py CHECK_INCLUDE_GRAPH_PY
"""
import subprocess
import sys
import tempfile
from pathlib import Path

# Each case: files of a src/ tree as {path: text}, and whether the check passes.
CASES = {
    "a chain": ({"text/T.h": "", "model/M.h": '#include "text/T.h"\n',
                 "cli/C.cpp": '#include "model/M.h"\n#include "text/T.h"\n'}, True),
    "a header of the same folder": ({"model/A.h": "", "model/B.cpp": '#include "model/A.h"\n'},
                                    True),
    "two folders in a circle": ({"model/M.h": '#include "text/T.h"\n',
                                 "text/T.h": '#include "model/M.h"\n'}, False),
    "three folders in a circle": ({"a/A.h": '#include "b/B.h"\n', "b/B.h": '#include "c/C.h"\n',
                                   "c/C.cpp": '#include "a/A.h"\n'}, False),
    "a header named without its folder": ({"model/M.h": "", "cli/C.cpp": '#include "M.h"\n'},
                                          False),
    "generated and library headers": ({"cli/C.cpp": '#include "OstrelVersion.h"\n#include <QString>\n'},
                                      True),
}


def main() -> int:
    check = sys.argv[1]
    failures = 0
    for name, (files, passes) in CASES.items():
        with tempfile.TemporaryDirectory() as root:
            src = Path(root)
            for path, text in files.items():
                (src / path).parent.mkdir(parents=True, exist_ok=True)
                (src / path).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, check, str(src)], capture_output=True, text=True)
            if (run.returncode == 0) != passes:
                print(f"{name}: exit {run.returncode}, expected {'0' if passes else '1'}\n{run.stdout}")
                failures += 1
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
