#!/usr/bin/env python3
"""Writes the plays of VR110 by a person's hand alone (scripts/vr110-mouse-drag.json and
scripts/vr110-keys.json) from where the lesson's buttons stand as seen from the head, in degrees
of yaw and pitch. Run it again when the VR lesson's layout moves a button.

A drag across the 1280 pixels of the window turns the head 180 degrees, one over its 720 pixels
90 degrees. An arrow key tapped turns it 5 degrees; held for K frames of the plays' 0.1 s it
turns 5 + 9 (K - 4) degrees (90 a second once past a tap's 0.3 s). Every turn out to a button is
undone by the same turn back, so that the head comes back exactly to where it rests."""

import json
import os

WIDTH, HEIGHT = 1280, 720
PIXELS_PER_YAW = WIDTH / 180.0
PIXELS_PER_PITCH = HEIGHT / 90.0

# Where the buttons stand (yaw, pitch), and where the head rests between steps, in the sky
# where nothing of the lesson stands.
START = (0, -8.3)
NEXT = (20.07, -14.19)
# The three places of a choice's answers; their order is drawn anew each time.
ANSWERS = [(-38, -2.86), (0, -2.86), (38, -2.86)]
REST = (0, 20)
STEPS = ["Step0_father", "Step1_mother", "Step2_brother", "Step3_select", "Step4_baby", "Step5_grandfather",
         "Step6_grandmother", "Step7_select", "Step8_aunt", "Step9_cousin", "Step10_son", "Step11_daughter"]
CHOICES = {3: "Step3_select/Answer_sister", 7: "Step7_select/Answer_uncle"}

MENU = [
    {"wait_scene": "03-Main", "timeout_s": 10},
    {"click": "ContinueButton"},
    {"wait_hidden": "TalvoraWin", "timeout_s": 2},
    {"wait_shown": "ProfileItem", "timeout_s": 5},
    {"click": "ProfileItem"},
    {"wait_shown": "ProfileSelectMsg", "timeout_s": 2},
    {"wait_s": 0.5},
    {"click": "PlayButton"},
    {"wait_hidden": "ProfileSelectMsg", "timeout_s": 2},
    {"click": "PirateTheme"},
    {"wait_shown": "Lesson110", "timeout_s": 5},
    {"click": "Lesson110"},
    {"wait_shown": "VRButton", "timeout_s": 5},
    {"wait_s": 0.5},
    {"click": "VRButton"},
    {"wait_s": 0.5},
    {"click": "Canvas/ReadyLessonDialog/Card/ContinueButton"},
    {"wait_shown": "TalvoraWin", "timeout_s": 5},
    {"wait_s": 0.5},
    {"click": "Canvas/TalvoraWin/Card/ContinueButton"},
    {"wait_shown": "Canvas/VRTutorial/Card/PlayButton", "timeout_s": 5},
    {"wait_s": 0.5},
    {"click": "Canvas/VRTutorial/Card/PlayButton"},
    {"wait_scene": "VR110", "timeout_s": 20},
    {"wait_shown": "Start", "timeout_s": 5},
    {"wait_s": 1},
]
TICK = "Canvas/LessonObj/PirateMap/ChapterView/Content/Chapter1/Lesson110/Tick"


def mouse_turn(yaw, pitch):
    dx, dy = round(yaw * PIXELS_PER_YAW), -round(pitch * PIXELS_PER_PITCH)
    return [drag(dx, dy)]


def drag(dx, dy):
    x, y = 640 - dx // 2, 360 - dy // 2
    return {"drag": {"from": [x, y], "to": [x + dx, y + dy], "seconds": 0.6}}


def key_turn(degrees, positive, negative):
    steps, left, name = [], abs(degrees), positive if degrees > 0 else negative
    if left >= 12:
        frames = max(5, 4 + int((left - 5) // 9))
        # Half a frame short of the frame count, so that the release is never a frame late.
        steps.append({"key_hold": {"key": name, "seconds": round(frames * 0.1 - 0.05, 2)}})
        left -= 5 + 9 * (frames - 4)
    return steps + [{"key": name}] * int(round(left / 5))


def keys_turn(yaw, pitch):
    return key_turn(yaw, "Right", "Left") + key_turn(pitch, "Up", "Down")


def undone(turn):
    other = {"Right": "Left", "Left": "Right", "Up": "Down", "Down": "Up"}
    back = []
    for step in turn:
        if "drag" in step:
            (fx, fy), (tx, ty) = step["drag"]["from"], step["drag"]["to"]
            back.append({"drag": {"from": [tx, ty], "to": [fx, fy], "seconds": step["drag"]["seconds"]}})
        elif "key" in step:
            back.append({"key": other[step["key"]]})
        else:
            back.append({"key_hold": {"key": other[step["key_hold"]["key"]], "seconds": step["key_hold"]["seconds"]}})
    return back


def play(kind):
    turn = mouse_turn if kind == "mouse" else keys_turn
    toward = lambda a, b: turn(b[0] - a[0], b[1] - a[1])
    steps = list(MENU)
    steps += toward((0, 0), START)
    steps += [{"screenshot": "vr110-%s-start.png" % kind}, {"wait_s": 2}]
    steps += toward(START, REST)
    for index, name in enumerate(STEPS):
        if index in CHOICES:
            # A child looks at each answer in turn, left to right, until the right one is taken
            # and the next step comes.
            steps += [{"wait_shown": CHOICES[index], "timeout_s": 15}, {"wait_s": 3}]
            for place in ANSWERS:
                out = toward(REST, place)
                steps += out
                if index == 3 and place == ANSWERS[0]:
                    steps.append({"screenshot": "vr110-%s-step3.png" % kind})
                steps += [{"wait_s": 2}] + undone(out)
            steps.append({"wait_shown": STEPS[index + 1] + "/Next", "timeout_s": 15})
            continue
        button = name + "/Next"
        steps += [{"wait_shown": button, "timeout_s": 15}, {"wait_s": 3}]
        out = toward(REST, NEXT)
        steps += out
        if index == 0:
            steps.append({"screenshot": "vr110-%s-step0.png" % kind})
        # Until the step answers, then away at once, as a child does.
        steps.append({"wait_hidden": button, "timeout_s": 5})
        if index + 1 < len(STEPS):
            steps += undone(out)
    steps += [{"wait_scene": "03-Main", "timeout_s": 15}, {"wait_shown": TICK, "timeout_s": 5}]
    return steps


def write(path, steps):
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"steps": [\n' + ",\n".join("  " + json.dumps(step) for step in steps) + "\n]}\n")


if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripts")
    write(os.path.join(here, "vr110-mouse-drag.json"), play("mouse"))
    write(os.path.join(here, "vr110-keys.json"), play("keys"))
