#!/usr/bin/env python3
"""The app run from a script, as authors and end-to-end tests run it: the exit code says whether
every step passed, and a failed step is named on one line."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

APP = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_STORYGLASS_EXE", "")
CONTENT = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_CONTENT_DIR", "")


class ScriptedPlay(unittest.TestCase):
    def play(self, steps, raw=None, extra=()):
        with tempfile.TemporaryDirectory(prefix="sg-play-") as folder:
            script = os.path.join(folder, "script.json")
            shot = os.path.join(folder, "shot.png")
            text = json.dumps({"steps": steps}).replace("SHOT", shot) if raw is None else raw
            with open(script, "w", encoding="utf-8") as out:
                out.write(text)
            # No sound card or webcam is needed, and the device libraries' own probing is not what
            # is tested (it leaks a little under the leak checker on machines without them): the
            # silent sound driver and the virtual camera.
            env = dict(os.environ, SDL_AUDIODRIVER="dummy")
            run = subprocess.run(
                [APP, "--headless", "--data", os.path.join(folder, "data"), "--content", CONTENT,
                 "--camera", "virtual", *extra, "--play", script],
                capture_output=True, text=True, timeout=120, env=env)
            return run.returncode, run.stderr.splitlines(), os.path.exists(shot)

    def failures(self, lines):
        return [line for line in lines if "Script failed" in line]

    def test_every_step_passing_exits_0(self):
        code, lines, shot = self.play([{"wait_frames": 3}, {"screenshot": "SHOT"}, {"wait_s": 0.05}])
        self.assertEqual(code, 0, "\n".join(lines))
        self.assertTrue(any("Script passed: 3 steps" in line for line in lines), lines)
        self.assertEqual(self.failures(lines), [])
        self.assertTrue(shot, "the screenshot step wrote its picture")

    def test_a_failing_step_exits_1_with_one_line_naming_it(self):
        code, lines, _ = self.play([{"wait_frames": 2}, {"click": "NoSuchButton"}, {"wait_frames": 1}])
        self.assertEqual(code, 1)
        self.assertEqual(len(self.failures(lines)), 1, lines)
        self.assertIn('Script failed at step 2 (click "NoSuchButton"): no object of that name is shown',
                      self.failures(lines)[0])
        self.assertFalse(any("Script passed" in line for line in lines))

    def test_a_step_that_times_out_exits_1_with_one_line_naming_it(self):
        code, lines, _ = self.play([{"wait_scene": "Nowhere", "timeout_s": 0.2}])
        self.assertEqual(code, 1)
        self.assertEqual(len(self.failures(lines)), 1, lines)
        self.assertIn('Script failed at step 1 (wait_scene "Nowhere"): timed out after 0.2 s', self.failures(lines)[0])

    def test_the_readmes_play_passes_with_a_persons_input_only(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
        with open(readme, encoding="utf-8") as text:
            page = text.read()
        start = page.index("```json", page.index("## Scripted play")) + len("```json")
        raw = page[start:page.index("```", start)]
        for step in json.loads(raw)["steps"]:
            self.assertFalse({"camera", "gaze", "gaze_at"} & set(step), step)
        code, lines, _ = self.play(None, raw=raw, extra=("--frame-seconds", "0.1", "--scene", "03-Main"))
        self.assertEqual(code, 0, "\n".join(lines[-20:]))

    def test_a_script_that_cannot_be_read_exits_1_before_anything_runs(self):
        code, lines, _ = self.play(None, raw='{"steps": [{"jump": 1}]}')
        self.assertEqual(code, 1)
        self.assertTrue(any('step 1: unknown step kind "jump"' in line for line in lines), lines)


if __name__ == "__main__":
    if not APP or not CONTENT:
        sys.exit("usage: test_scripted_play.py STORYGLASS_EXE CONTENT_DIR")
    unittest.main()
