#!/usr/bin/env python3
"""The format checker passes a laid-out tree and names each file clang-format would change.

The fixture is a tiny repo with the real .clang-format; each case writes one file.
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
CHECKER = REPO / "tools" / "check_format"

LAID_OUT = """#pragma once

namespace engine {

inline int Twice(int value)
{
    return value * 2;
}

} // namespace engine
"""

# (case, file, text, first line the checker names or None when the tree stays laid out)
CASES = [
    ("laid out header", "src/core/Twice.h", LAID_OUT, None),
    ("brace on the function's line", "src/core/Twice.h", LAID_OUT.replace("int value)\n{", "int value) {"), 5),
    ("two-space indent", "tests/core/TwiceTest.cpp", LAID_OUT.replace("    return", "  return"), 6),
    ("includes out of order", "app/main.cpp", '#include "b.h"\n#include "a.h"\n', 1),
    ("file outside the checked folders", "build/Gen.cpp", "int  x ;\n", None),
    ("not a C++ file", "src/core/notes.txt", "int  x ;\n", None),
]


def lay_repo(root, relative, text):
    shutil.copy(REPO / ".clang-format", root / ".clang-format")
    path = root / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def run_checker(root):
    return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)


class CheckFormatTest(unittest.TestCase):
    def test_each_case(self):
        for case, relative, text, line in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as temp:
                root = Path(temp)
                lay_repo(root, relative, text)
                result = run_checker(root)
                if line is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertEqual(result.stdout, "")
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertEqual(result.stdout.splitlines(),
                                     [f"{relative}:{line}: not laid out as .clang-format says; "
                                      f"mend with: clang-format -i {relative}"])

    def test_every_misformatted_file_is_listed_once(self):
        with tempfile.TemporaryDirectory() as temp:
            root = Path(temp)
            lay_repo(root, "src/a/One.h", "int  a ;\nint  b ;\n")
            lay_repo(root, "src/b/Two.cpp", LAID_OUT)
            lay_repo(root, "tools/x/Three.cpp", "int  c ;\n")
            result = run_checker(root)
            self.assertEqual(result.returncode, 1)
            self.assertEqual([line.split(":")[0] for line in result.stdout.splitlines()],
                             ["src/a/One.h", "tools/x/Three.cpp"])

    def test_without_clang_format(self):
        with tempfile.TemporaryDirectory() as temp:
            root = Path(temp)
            lay_repo(root, "src/core/Twice.h", LAID_OUT)
            result = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True,
                                    env={"PATH": "/usr/bin:/bin", "CLANG_FORMAT": "no-such-clang-format"})
            self.assertEqual(result.returncode, 2)
            self.assertIn("not found", result.stderr)


if __name__ == "__main__":
    unittest.main()
