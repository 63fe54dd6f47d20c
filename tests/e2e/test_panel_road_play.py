#!/usr/bin/env python3
"""The panel road played through the real program from scripts, as a parent and a child play it:
the reference account server started beside it on loopback, a new account, a child's profile, the
Pirate map, exercise 110 as the AR lesson with its pages shown to the virtual camera; then the
program starts again on the same data folder and the star and the profile are still there.
The runs step the clock by a fixed 0.1 s a frame, so they take the frames the lesson needs and
no more, on any machine."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

APP, SERVER, BUILD, SOURCE = (sys.argv.pop(1) for _ in range(4)) if len(sys.argv) > 4 else ("",) * 4
SCRIPTS = os.path.join(SOURCE, "tests", "e2e", "scripts")
SHOTS = os.path.join(BUILD, "screenshots")


def steps_of(name):
    with open(os.path.join(SCRIPTS, name), encoding="utf-8") as text:
        return json.load(text)["steps"]


class PanelRoadPlay(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="sg-panel-play-")
        self.addCleanup(self.folder.cleanup)
        root = self.folder.name
        self.data = os.path.join(root, "data")
        server_data = os.path.join(root, "server")
        os.makedirs(server_data)
        subprocess.run([os.path.join(SOURCE, "tools", "account_server", "make-dev-cert.sh"), server_data],
                       check=True, capture_output=True, timeout=60)
        self.certificate = os.path.join(server_data, "dev-cert.pem")
        self.server = subprocess.Popen(
            [SERVER, "--data", server_data, "--cert", self.certificate,
             "--key", os.path.join(server_data, "dev-key.pem"), "--port", "0",
             "--argon2-ops", "min", "--argon2-mem", "min"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(self.stop_server)
        line = self.server.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on "), "the account server did not start: " + line)
        self.url = "https://" + line[len("listening on "):] + "/Api/"

    def stop_server(self):
        self.server.terminate()
        self.server.wait(timeout=30)
        self.server.stdout.close()

    def play(self, name, scripts):
        """Runs the program on the scripts' steps, one run; its screenshots go to the build's
        screenshots folder with "play-" in front."""
        steps = [step for script in scripts for step in steps_of(script)]
        for step in steps:
            if "screenshot" in step:
                step["screenshot"] = os.path.join(SHOTS, "play-" + step["screenshot"])
        path = os.path.join(self.folder.name, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"steps": steps}, out)
        os.makedirs(SHOTS, exist_ok=True)
        # The silent sound driver: no sound card is needed (see test_scripted_play.py).
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        run = subprocess.run(
            [APP, "--headless", "--data", self.data, "--content", os.path.join(BUILD, "content"),
             "--camera", "virtual", "--menu", "panel", "--server-url", self.url, "--ca", self.certificate,
             "--frame-seconds", "0.1", "--play", path],
            capture_output=True, text=True, timeout=240, env=env)
        lines = run.stderr.splitlines()
        failed = [line for line in lines if "Script failed" in line]
        self.assertEqual(run.returncode, 0, "\n".join(failed or lines[-30:]))
        self.assertTrue(any("Script passed: %d steps" % len(steps) in line for line in lines), lines[-5:])
        return lines

    def test_a_star_earned_in_the_ar_lesson_outlives_a_restart(self):
        lines = self.play("first-run", ["panel110-first-run.json", "panel-map-to-themes.json"])
        # The real recogniser found the pages on the virtual camera's pictures.
        for page in (0, 5, 11):
            self.assertTrue(any("name = %d}" % page in line for line in lines), page)
        self.assertFalse(any("PanelLessonCompletion" in line for line in lines), "the run was kept")
        # The program again, on the same data folder: sign in, the profile with its star.
        self.play("after-restart", ["panel-sign-in-again.json"])


if __name__ == "__main__":
    if not APP:
        sys.exit("usage: test_panel_road_play.py STORYGLASS_EXE ACCOUNT_SERVER_EXE BUILD_DIR SOURCE_DIR")
    unittest.main()
