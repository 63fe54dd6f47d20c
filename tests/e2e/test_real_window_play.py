#!/usr/bin/env python3
"""Lesson 110 of the classic road played in a real window on an X server without a screen (Xvfb):
the app opens its window with SDL's X11 driver, and the script's taps and keys reach it as a
person's would. The lesson's steps are those of the in-process play (scripts/ar110-on-screen-book.json),
from the theme screen on, after a skipped sign-in."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

APP = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_STORYGLASS_EXE", "")
CONTENT = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("SG_CONTENT_DIR", "")
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts")
SKIPPED = 77

# The steps a person has; the privileged ones (camera, head, gaze) have no place here.
PERSONS_STEPS = {"click", "click_at", "drag", "wheel", "key", "key_hold", "type", "wait_scene", "wait_shown",
                 "wait_hidden", "wait_log", "wait_text", "wait_s", "wait_frames", "screenshot", "timeout_s"}


def lesson_road(shots):
    """The in-process play's steps from the theme screen on, with its pictures written to `shots`."""
    with open(os.path.join(SCRIPTS, "ar110-on-screen-book.json"), encoding="utf-8") as text:
        steps = json.load(text)["steps"]
    start = next(k for k, step in enumerate(steps) if step.get("click") == "PirateTheme")
    # The sister app's panel answers once it has faded in.
    road = [{"wait_scene": "03-Main", "timeout_s": 20}, {"wait_shown": "ContinueButton", "timeout_s": 5},
            {"wait_s": 1}, {"click": "ContinueButton"},
            {"wait_hidden": "TalvoraWin", "timeout_s": 5}]
    for step in steps[start:]:
        if "screenshot" in step:
            step = {"screenshot": os.path.join(shots, "window-" + step["screenshot"])}
        road.append(step)
    return road


class RealWindowPlay(unittest.TestCase):
    def test_lesson_110_with_the_book_on_screen_in_a_real_window(self):
        shots = os.environ.get("SG_SCREENSHOTS", tempfile.gettempdir())
        os.makedirs(shots, exist_ok=True)
        road = lesson_road(shots)
        for step in road:
            self.assertTrue(set(step) <= PERSONS_STEPS, step)
        with tempfile.TemporaryDirectory(prefix="sg-window-") as folder:
            script = os.path.join(folder, "script.json")
            with open(script, "w", encoding="utf-8") as out:
                json.dump({"steps": road}, out)
            env = {k: v for k, v in os.environ.items() if k not in ("SG_HEADLESS", "DISPLAY", "WAYLAND_DISPLAY")}
            env.update(SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                       # The display and sound libraries keep a little until exit; the app's own
                       # code is checked for leaks in process.
                       ASAN_OPTIONS="detect_leaks=0")
            run = subprocess.run(
                ["xvfb-run", "--auto-servernum", "--server-args=-screen 0 1280x720x24",
                 APP, "--data", os.path.join(folder, "data"), "--content", CONTENT, "--camera", "virtual",
                 "--scene", "03-Main", "--play", script],
                capture_output=True, text=True, timeout=240, env=env)
        lines = run.stderr.splitlines()
        tail = "\n".join(lines[-30:])
        self.assertTrue(any("Window open on the x11 video driver" in line for line in lines), tail)
        self.assertFalse(any("Running without a window" in line for line in lines), tail)
        self.assertEqual(run.returncode, 0, tail)
        self.assertTrue(any("Script passed" in line for line in lines), tail)
        for page in range(12):
            self.assertTrue(any("name = %d}" % page in line for line in lines) or page in (3, 7), page)


if __name__ == "__main__":
    if not APP or not CONTENT:
        sys.exit("usage: test_real_window_play.py STORYGLASS_EXE CONTENT_DIR")
    if shutil.which("xvfb-run") is None or shutil.which("Xvfb") is None:
        print("no xvfb-run here (scripts/setup.sh installs it): skipped")
        sys.exit(SKIPPED)
    unittest.main()
