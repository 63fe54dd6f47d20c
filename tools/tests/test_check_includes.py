#!/usr/bin/env python3
"""The include-order checker refuses each kind of upward include, and only those.

The fixture is a tiny src tree whose includes all point downward; each case adds one include
and expects the checker's verdict and the line it names.
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parent.parent / "check_includes"

# Each file of the fixture with the includes it starts with: downward only.
TREE = {
    "platform/runtime/Log.h": ["<string>"],
    "platform/runtime/Object.h": ['"platform/runtime/Log.h"'],
    "platform/ui/Button.h": ['"platform/runtime/Object.h"', '"Local.h"'],
    "platform/ui/Local.h": [],
    "core/GB.h": ['"platform/runtime/Log.h"'],
    "localisation/LabelFill.h": ['"core/GB.h"', '"platform/ui/Button.h"'],
    "account/MenuCtrl.cpp": ['"localisation/LabelFill.h"', '"core/GB.h"'],
}

# The engine's folder list the checker reads, bottom to top, as the real README lays it out.
README = """# The engine

## The folders, bottom to top
| Folder | What it holds |
|---|---|
| `runtime/` | the tree |
| `storage/` | files |
| `ui/` | controls |

## runtime/
| File | What it holds |
|---|---|
| `media/` | a row of a later table, not of the order |
"""

# (case, file, include added to it, expected problem text or None when the tree stays in order)
CASES = [
    ("engine includes system", "platform/runtime/Object.h", "core/GB.h",
     "src/platform/runtime/Object.h:2: the engine (platform/runtime) includes the system folder core"),
    ("core includes a system folder", "core/GB.h", "localisation/LabelFill.h",
     "src/core/GB.h:2: core includes the system folder localisation"),
    ("cycle between engine folders", "platform/runtime/Log.h", "platform/ui/Button.h",
     "closes the cycle platform/runtime -> platform/ui -> platform/runtime"),
    ("cycle between system folders", "localisation/LabelFill.h", "account/MenuCtrl.h",
     "closes the cycle account -> localisation -> account"),
    ("file at the engine's root joins a cycle", "platform/runtime/Log.h", "platform/Facilities.h",
     "closes the cycle platform -> platform/runtime -> platform"),
    ("downward include between system folders", "account/MenuCtrl.cpp", "core/Types.h", None),
    ("engine folder includes a lower one", "platform/ui/Button.h", "platform/runtime/Log.h", None),
    ("engine folder includes one above it without a cycle", "platform/storage/Prefs.h", "platform/ui/Button.h",
     "src/platform/storage/Prefs.h:2: platform/storage includes platform/ui, which stands above it"),
    ("lowest folder includes the engine's root", "platform/runtime/Object.h", "platform/Facilities.h",
     "src/platform/runtime/Object.h:2: platform/runtime includes platform, which stands above it"),
    ("engine folder includes a lower listed one", "platform/ui/Button.h", "platform/storage/Prefs.h", None),
    ("header beside the file", "core/GB.h", "Local.h", None),
]


def lay_tree(root, extra_file=None, extra_include=None):
    src = root / "src"
    files = dict(TREE)
    # The root-level engine header of one case includes a folder below it.
    files["platform/Facilities.h"] = ['"platform/runtime/Object.h"']
    files["platform/storage/Prefs.h"] = ['"platform/runtime/Log.h"']
    for relative, includes in files.items():
        lines = ["#pragma once"] + [f"#include {target}" for target in includes]
        if relative == extra_file:
            lines.insert(1, f'#include "{extra_include}"')
        path = src / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    (src / "platform/README.md").write_text(README, encoding="utf-8")
    return src


def run_checker(src):
    return subprocess.run([sys.executable, str(CHECKER), str(src)], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_tree_in_order_passes(self):
        with tempfile.TemporaryDirectory() as temp:
            result = run_checker(lay_tree(Path(temp)))
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(result.stdout, "")

    def test_each_kind_of_include(self):
        for case, file, include, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as temp:
                result = run_checker(lay_tree(Path(temp), file, include))
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(expected, result.stdout)

    def test_every_problem_is_listed(self):
        with tempfile.TemporaryDirectory() as temp:
            src = lay_tree(Path(temp), "platform/ui/Button.h", "account/MenuCtrl.h")
            (src / "core/GB.h").write_text('#pragma once\n#include "localisation/LabelFill.h"\n', encoding="utf-8")
            result = run_checker(src)
            self.assertEqual(result.returncode, 1)
            lines = result.stdout.splitlines()
            self.assertIn("src/platform/ui/Button.h:2: the engine (platform/ui) includes the system folder account",
                          lines)
            self.assertIn("src/core/GB.h:2: core includes the system folder localisation", lines)
            self.assertTrue(any("closes the cycle core -> localisation -> core" in line for line in lines), lines)

    def test_engine_folder_missing_from_the_list(self):
        with tempfile.TemporaryDirectory() as temp:
            src = lay_tree(Path(temp))
            (src / "platform/media").mkdir()
            (src / "platform/media/Clip.h").write_text('#pragma once\n#include "platform/runtime/Log.h"\n')
            result = run_checker(src)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("src/platform/media: not in the folder list of src/platform/README.md", result.stdout)

    def test_engine_without_its_folder_list(self):
        with tempfile.TemporaryDirectory() as temp:
            src = lay_tree(Path(temp))
            (src / "platform/README.md").write_text("# The engine\n\nNo list here.\n")
            result = run_checker(src)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("no list under", result.stdout)


if __name__ == "__main__":
    unittest.main()
