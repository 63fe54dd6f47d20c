#!/usr/bin/env python3
"""The content checker finds each kind of hole in a content folder, and only that hole.

The fixture is a complete content folder of tiny files, laid from this file's own list of
the folders the loaders read, then broken one way per case.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
# The tools run from the source tree; keep it free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))

from booklib import checker, png  # noqa: E402

# Theme folder of the classic loader, theme folder of the panel menu's loader, chapters with
# their shortcut-table member.
THEMES = {
    "Pirate": ("Pirate", {"Family": "Family", "Crew": "Crew", "Jobs": "Jobs", "Environment": "Environment"}),
    "Kingdom": ("Kingdom", {"Family": "Family", "Staff": "Staff", "Jobs": "Jobs", "Music": "Music"}),
    "Animal": ("Animals", {"Emotions": "Emotions", "Actions": "Actions", "Pirate Animals": "PirateAnimals"}),
}
SHORTCUTS = [{"Lesson": "1", "Page": "03"}, {"Lesson": "3", "Page": "12"}]
IDS = ["Login", "lesson"]


def write_wav(path, frames=8):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(b"\x01\x00" * frames)


def write_png(path):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png.encode(1, 1, b"\x80", png.GREY))


def lay_content(root):
    resources = root / "resources"
    wav = resources / "tiny.wav"
    picture = resources / "tiny.png"
    write_wav(wav)
    write_png(picture)

    def link(source, path):
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.is_symlink():
            path.symlink_to(source)

    for classic, (record, chapters) in THEMES.items():
        readers = [("English", classic), ("Espanol", classic), ("English", record), ("French", record), ("Spanish", record)]
        for language, theme in readers:
            for chapter in chapters:
                for exercise in range(5):
                    for page in range(1, 13):
                        base = resources / "Learning" / language / theme / chapter / str(exercise)
                        link(wav, base / "Audio" / f"{page:02d}.wav")
                        link(picture, base / "Image" / f"{page:02d}.png")
                        link(picture, resources / "Book" / classic / chapter / str(exercise) / f"{page - 1}.png")
    for language in ("English", "Espanol", "French"):
        for sound in ("success", "fail"):
            link(wav, resources / "Learning" / language / "Commons" / f"{sound}.wav")
    table = {record: {member: list(SHORTCUTS) for member in chapters.values()} for record, chapters in THEMES.values()}
    (resources / "Learning" / "lessonsShortcutPath.json").write_text(json.dumps(table))
    link(picture, resources / "Book" / "Sheets" / "one.png")
    # The authored lesson descriptions, with a picture for every subject they name.
    shutil.copytree(TOOLS.parent / "content" / "lessons", resources / "Lessons")
    for name in json.loads((TOOLS.parent / "content" / "book" / "subjects.json").read_text(encoding="utf-8")):
        link(picture, resources / "Book" / "Subjects" / f"{name}.png")
    (resources / "Book" / "pages.json").write_text(json.dumps({"pages": [{"sheet": "Book/Sheets/one.png"}]}))
    languages = resources / "Languages"
    languages.mkdir(parents=True)
    for name in ("English", "Espanol", "French"):
        (languages / f"{name}.json").write_text(json.dumps({key: f"{key} ({name})" for key in IDS}))
    (root / "shipped").mkdir()
    (root / "shipped" / "languageFile.csv").write_text("Key;English;French;Spanish\nLogin;Login;Connexion;Entrar\nBack;Back;Retour;Volver\n")
    (root / "ids.txt").write_text("\n".join(IDS) + "\n")


def replace(path, data):
    """Writes a file of its own where the fixture has a link to a shared one."""
    path.unlink()
    path.write_bytes(data)


def edit_json(path, change):
    data = json.loads(path.read_text())
    change(data)
    replace(path, json.dumps(data).encode())


def edit_csv(path, old, new):
    replace(path, path.read_text().replace(old, new).encode())


L = "resources/Learning/"
TABLE = L + "lessonsShortcutPath.json"
CSV = "shipped/languageFile.csv"


def remove(path):
    path.unlink()


LESSONS = "resources/Lessons/"


def edit_page(target, change):
    """Changes the page entry of `target` in a lesson description."""
    def edit(data):
        change(next(page for page in data["pages"] if page["target"] == target))
    return lambda path: edit_json(path, edit)


def add_shortcut(record, member, entry, at=None):
    return lambda path: edit_json(path, lambda t: t[record][member].insert(len(t[record][member]) if at is None else at, entry))


# Each case: what it is, the one file it damages, how, and the start of each line expected.
CASES = [
    ("missing page audio of the classic Spanish tree",
     L + "Espanol/Kingdom/Music/4/Audio/12.wav", remove,
     ["missing page audio: Learning/Espanol/Kingdom/Music/4/Audio/12"]),
    ("missing page picture of the English tree under the progress-record theme name",
     L + "English/Animals/Pirate Animals/0/Image/01.png", remove,
     ["missing page picture: Learning/English/Animals/Pirate Animals/0/Image/01"]),
    ("missing page audio of the classic English tree",
     L + "English/Animal/Emotions/2/Audio/05.wav", remove,
     ["missing page audio: Learning/English/Animal/Emotions/2/Audio/05"]),
    ("truncated page audio",
     L + "French/Pirate/Crew/2/Audio/07.wav", lambda p: replace(p, b"RIFF"),
     ["unreadable page audio: Learning/French/Pirate/Crew/2/Audio/07 (07.wav: "]),
    ("page picture that is not a PNG",
     L + "Spanish/Kingdom/Jobs/1/Image/02.png", lambda p: replace(p, b"GIF89a"),
     ["unreadable page picture: Learning/Spanish/Kingdom/Jobs/1/Image/02 (02.png: not a PNG file)"]),
    ("missing answer sound",
     L + "French/Commons/fail.wav", remove,
     ["missing answer sound: Learning/French/Commons/fail"]),
    ("shortcut entry to a page that does not exist",
     TABLE, add_shortcut("Kingdom", "Staff", {"Lesson": "2", "Page": "13"}),
     [f"shortcut entry Kingdom.Staff[2] (Lesson '2', Page '13') points nowhere: Learning/{language}/Kingdom/Staff/2/{kind}/13"
      for language in ("English", "French", "Spanish") for kind in ("Audio", "Image")]),
    ("shortcut entry whose page lost its picture",
     L + "Spanish/Animals/Actions/3/Image/12.png", remove,
     ["missing page picture: Learning/Spanish/Animals/Actions/3/Image/12",
      "shortcut entry Animals.Actions[1] (Lesson '3', Page '12') points nowhere: Learning/Spanish/Animals/Actions/3/Image/12"]),
    ("shortcut entry into the final exercise's own folder",
     TABLE, add_shortcut("Pirate", "Jobs", {"Lesson": "4", "Page": "01"}),
     ["shortcut entry Pirate.Jobs[2] names exercise folder '4'; only 0 to 3 hold pages of their own"]),
    ("shortcut list missing",
     TABLE, lambda p: edit_json(p, lambda t: t["Animals"].pop("PirateAnimals")),
     ["shortcut table has no list Animals.PirateAnimals"]),
    ("shortcut entry of the wrong shape",
     TABLE, add_shortcut("Pirate", "Crew", {"Lesson": 1, "Page": "01"}, at=0),
     ["shortcut entry Pirate.Crew[0] is not a record of two strings \"Lesson\" and \"Page\": {'Lesson': 1, 'Page': '01'}"]),
    ("shortcut table that does not parse",
     TABLE, lambda p: replace(p, b'{"Pirate": '),
     ["shortcut table does not parse: lessonsShortcutPath.json: "]),
    ("missing printable page",
     "resources/Book/Pirate/Jobs/3/11.png", remove,
     ["missing printable page: Book/Pirate/Jobs/3/11"]),
    ("picture of the lesson scenes missing",
     "resources/Book/Subjects/yes.png", remove,
     ["Lessons/: the lesson scenes' picture 'yes' has no picture Book/Subjects/yes.png"]),
    ("quiz without its right answer",
     LESSONS + "112.json", edit_page("11", lambda p: p["quiz"].__setitem__("right", "cat")),
     ["Lessons/112.json: page 11: the quiz's right answer 'cat' is not among its answers ['baby', 'daughter']"]),
    ("description that points at a missing picture",
     LESSONS + "110.json", edit_page("11", lambda p: p.__setitem__("subject", "dauhgter")),
     ["Lessons/110.json: page 11: the subject 'dauhgter' has no picture Book/Subjects/dauhgter.png"]),
    ("wrong answer whose name holds the right one",
     LESSONS + "110.json", edit_page("3", lambda p: p["quiz"].update(answers=["grandmother", "mother"], right="mother")),
     ["Lessons/110.json: page 3: the wrong answer 'grandmother' contains the right answer's name 'mother'"]),
    ("answer without its picture",
     LESSONS + "110.json", edit_page("3", lambda p: p["quiz"]["answers"].__setitem__(0, "mermaid")),
     ["Lessons/110.json: page 3: the answer 'mermaid' has no picture Book/Subjects/mermaid.png"]),
    ("description without its last page",
     LESSONS + "120.json", lambda p: edit_json(p, lambda d: d["pages"].pop()),
     ["Lessons/120.json: no page 11: the lesson would never end"]),
    ("page audio index off by one",
     LESSONS + "231.json", edit_page("3", lambda p: p.__setitem__("audio", 4)),
     ["Lessons/231.json: page 3: audio index 4; page 3 plays entry 5"]),
    ("detector that ends the lesson on an early page",
     LESSONS + "140.json", edit_page("5", lambda p: p.__setitem__("detector", "ModelDetector")),
     ["Lessons/140.json: page 5: ModelDetector ends the lesson whenever it is found"]),
    ("yes/no detector given a choice",
     LESSONS + "112.json", edit_page("1", lambda p: p.__setitem__("quiz", {"kind": "choice", "answers": ["father", "mother"], "right": "mother"})),
     ['Lessons/112.json: page 1: EYN_QuestionDetector needs a "yes_no" quiz',
      "Lessons/VR112.json: step 1: page 1 makes a SelectCtrl step, not 'WrongRight'"]),
    ("VR description missing",
     LESSONS + "VR231.json", remove,
     ["Lessons/VR231.json: missing: lesson 231 has no VR description"]),
    ("VR step standing another subject than its page",
     LESSONS + "VR110.json", lambda p: edit_json(p, lambda d: d["steps"][2].__setitem__("subject", "baby")),
     ["Lessons/VR110.json: step 2: stands 'baby' where page 2 shows 'brother'"]),
    ("VR select step without the page's right answer",
     LESSONS + "VR110.json", lambda p: edit_json(p, lambda d: d["steps"][3].__setitem__("right", "mermaid")),
     ["Lessons/VR110.json: step 3: the right answer 'mermaid' is not among its answers"]),
    ("VR lesson short of a step",
     LESSONS + "VR120.json", lambda p: edit_json(p, lambda d: d["steps"].pop()),
     ["Lessons/VR120.json: \"steps\" must list 12 steps, one per page"]),
    ("description missing",
     LESSONS + "334.json", remove,
     ["Lessons/334.json: missing: lesson 334 has no description"]),
    ("description under the wrong chapter",
     LESSONS + "321.json", lambda p: edit_json(p, lambda d: d.__setitem__("chapter", "Emotions")),
     ["Lessons/321.json: \"chapter\" must be 'Actions' for lesson 321, not 'Emotions'"]),
    ("page audio a lesson plays is missing",
     L + "French/Animals/Actions/1/Audio/04.wav", remove,
     ["missing page audio: Learning/French/Animals/Actions/1/Audio/04",
      "Lessons/321.json: page 3: its page audio is missing: Learning/French/Animals/Actions/1/Audio/04"]),
    ("content standing on a page that shows something else",
     "resources/Book/pages.json", lambda p: edit_json(p, lambda d: d["pages"].append(
         {"theme": "Pirate", "chapter": "Family", "exercise": "0", "target": "0", "subject": "mother"})),
     ["Lessons/110.json: page 0: stands 'father' on a page that shows 'mother'"]),
    ("text id missing from one language file",
     "resources/Languages/French.json", lambda p: edit_json(p, lambda d: d.pop("lesson")),
     ['Languages/French.json: text id "lesson" is missing']),
    ("empty cell in a table column",
     CSV, lambda p: edit_csv(p, "Back;Back;Retour;Volver", "Back;Back;Retour;"),
     ['shipped/languageFile.csv:3: id "Back" has no Spanish text']),
    ("row short of a column",
     CSV, lambda p: edit_csv(p, "Login;Login;Connexion;Entrar", "Login;Login;Connexion"),
     ['shipped/languageFile.csv:2: id "Login" has no Spanish text']),
    ("table without a language column",
     CSV, lambda p: edit_csv(p, "Key;English;French;Spanish", "Key;English;Francais;Spanish"),
     ['shipped/languageFile.csv: no "French" column']),
]


class Damage:
    """Damages one file of the fixture and puts it back as it was on leaving."""

    def __init__(self, path, damage):
        self.path, self.damage = path, damage

    def __enter__(self):
        self.link = os.readlink(self.path) if self.path.is_symlink() else None
        self.data = None if self.link else self.path.read_bytes()
        self.damage(self.path)

    def __exit__(self, *_):
        if self.path.is_symlink() or self.path.exists():
            self.path.unlink()
        if self.link:
            self.path.symlink_to(self.link)
        else:
            self.path.write_bytes(self.data)


class CheckContentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.root = Path(cls.folder.name)
        lay_content(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self):
        return checker.check(self.root, self.root / "ids.txt")

    def test_complete_content_passes(self):
        result = self.check()
        self.assertEqual(result.problems, [])
        counts = result.counts
        # 11 chapters, 5 exercises, 12 pages; Pirate and Kingdom are read under one English
        # theme folder by both loaders, Animal under two.
        self.assertEqual((counts.audio, counts.pictures), (2820, 2820))
        self.assertEqual((counts.sounds, counts.shortcuts, counts.prints, counts.rows), (6, 22, 660, 2))
        self.assertEqual(counts.lessons, 55)

    def test_each_hole_is_reported_alone(self):
        for name, path, damage, expected in CASES:
            with self.subTest(name), Damage(self.root / path, damage):
                problems = self.check().problems
                self.assertEqual(len(problems), len(expected), problems)
                for line, start in zip(problems, expected):
                    self.assertTrue(line.startswith(start), f"{line!r} should start with {start!r}")
        self.assertEqual(self.check().problems, [], "every case puts its file back")

    def test_folder_without_a_book(self):
        learning = self.root / "resources/Learning"
        learning.rename(self.root / "away")
        try:
            problems = self.check().problems
        finally:
            (self.root / "away").rename(learning)
        self.assertEqual(len(problems), 1)
        self.assertIn("no generated book", problems[0])

    def test_command_exit_status_and_report(self):
        tool = [sys.executable, str(TOOLS / "check_content"), str(self.root), "--ids", str(self.root / "ids.txt")]
        ok = subprocess.run(tool, capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stdout)
        self.assertTrue(ok.stdout.startswith("content OK: 2820 page audio files"), ok.stdout)
        with Damage(self.root / L / "English/Pirate/Family/0/Audio/01.wav", remove), \
                Damage(self.root / TABLE, add_shortcut("Pirate", "Family", {"Lesson": "9", "Page": "01"})), \
                Damage(self.root / "resources/Languages/Espanol.json", lambda p: edit_json(p, lambda d: d.pop("Login"))):
            bad = subprocess.run(tool, capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        lines = bad.stdout.splitlines()
        self.assertIn("error: missing page audio: Learning/English/Pirate/Family/0/Audio/01", lines)
        self.assertIn("error: shortcut entry Pirate.Family[2] (Lesson '9', Page '01') points nowhere: "
                      "Learning/French/Pirate/Family/9/Audio/01", lines)
        self.assertIn('error: Languages/Espanol.json: text id "Login" is missing', lines)
        self.assertEqual(lines[-1], f"{len(lines) - 1} problem(s) in the content")


if __name__ == "__main__":
    unittest.main()
