"""Checks the lesson descriptions: what each AR and VR lesson scene is built from.

One JSON file per lesson code (authored in content/lessons, read by the app from the resource
store's Lessons/ folder):

    {"code": "110", "theme": "Pirate", "chapter": "Family", "exercise": "0",
     "tutorial": {"page": "3"},
     "characters": [{"script": "PirateDadCtrl"}, {"script": "ParrotAnimationSelector", "flags": ["IsWaving"]}],
     "pages": [{"target": "0", "detector": "EModelDetector", "audio": 2, "subject": "father", "animation": "bob"},
               {"target": "3", "detector": "EQuestionDetector", "audio": 5, "subject": "sister", "animation": "spin",
                "quiz": {"kind": "choice", "answers": ["sister", "aunt"], "right": "sister"}},
               {"target": "5", "detector": "EYN_QuestionDetector", "audio": 7, "subject": "grandfather", "animation": "pulse",
                "quiz": {"kind": "yes_no", "picture": "grandmother", "right": "no"}}, ...]}

A page names the target it stands on ("0" to "11"), its detector, its play-list index (the
page index + 2), the subject standing on it and its small animation, and for quiz pages the
quiz: a choice between two subject pictures, or a yes/no question about one picture. Every
problem is named with its file and page.
"""

import json
from pathlib import Path

from . import catalogue, subjects

LESSONS_FOLDER = "Lessons"
THEME_DIGITS = {"Pirate": "1", "Kingdom": "2", "Animal": "3"}
PAGES = catalogue.PAGES_PER_EXERCISE
LAST_PAGE = str(PAGES - 1)

# Detector kind -> the quiz kind it needs (None: no quiz), and whether every find ends the lesson.
DETECTORS = {
    "EModelDetector": (None, False),
    "ModelDetector": (None, True),
    "EQuestionDetector": ("choice", False),
    "PageDetection": ("choice", True),
    "EYN_QuestionDetector": ("yes_no", False),
    "QuestionDetection": ("yes_no", True),
}
# The tutorial's hand and highlight point at a quiz's buttons.
TUTORIAL_DETECTORS = ("EQuestionDetector", "PageDetection")
ANIMATIONS = ("bob", "spin", "pulse")
# Pictures every lesson scene shows besides its pages' subjects: the yes and no buttons, the mark
# of a right answer and the tutorial's pointing hand.
SCENE_PICTURES = ("yes", "no", "well_done", "hand")
SCRIPTS = {"PirateDadCtrl": (), "ParrotAnimationSelector": ("IsFlying", "IsFlying2", "IsJumping", "IsSleeping", "IsTalking", "IsWaving")}


def codes():
    """The 55 lesson codes: theme digit, chapter digit from 1, lesson digit 0 to 4."""
    numbers = {}
    result = []
    for chapter in catalogue.CHAPTERS:
        numbers[chapter.theme] = numbers.get(chapter.theme, 0) + 1
        for lesson in range(catalogue.EXERCISES_PER_CHAPTER):
            result.append((f"{THEME_DIGITS[chapter.theme]}{numbers[chapter.theme]}{lesson}", chapter, str(lesson)))
    return result


def _book_subjects(resources):
    """(theme, chapter, exercise, target) -> subject, from the printed book's list."""
    try:
        pages = json.loads((resources / "Book" / "pages.json").read_text(encoding="utf-8"))["pages"]
    except (OSError, ValueError, KeyError, TypeError):
        return {}
    return {(p.get("theme"), p.get("chapter"), p.get("exercise"), p.get("target")): p["subject"]
            for p in pages if isinstance(p, dict) and p.get("subject")}


class _Checker:
    def __init__(self, resources, problems):
        self.resources = resources
        self.problems = problems
        self.book = _book_subjects(resources)
        self.pictures = {}

    def picture_exists(self, name):
        if name not in self.pictures:
            self.pictures[name] = isinstance(name, str) and (self.resources / (subjects.picture_path(name) + ".png")).is_file()
        return self.pictures[name]

    def subject(self, where, what, name):
        if not isinstance(name, str) or not name:
            self.problems.append(f"{where}: {what} names no subject")
        elif not self.picture_exists(name):
            self.problems.append(f"{where}: {what} {name!r} has no picture {subjects.picture_path(name)}.png")

    def lesson(self, path, code, chapter, exercise):
        where = f"{LESSONS_FOLDER}/{path.name}"
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
            self.problems.append(f"{where}: does not load ({error})")
            return
        if not isinstance(data, dict):
            self.problems.append(f"{where}: top level must be an object")
            return
        expected = {"code": code, "theme": chapter.theme, "chapter": chapter.folder, "exercise": exercise}
        for key, value in expected.items():
            if data.get(key) != value:
                self.problems.append(f"{where}: \"{key}\" must be {value!r} for lesson {code}, not {data.get(key)!r}")
        pages = data.get("pages")
        if not isinstance(pages, list):
            self.problems.append(f"{where}: no \"pages\" list")
            return
        by_target = {}
        for number, page in enumerate(pages):
            target = page.get("target") if isinstance(page, dict) else None
            if target not in [str(i) for i in range(PAGES)]:
                self.problems.append(f"{where}: page entry {number} names target {target!r}; targets are \"0\" to \"{LAST_PAGE}\"")
                continue
            if target in by_target:
                self.problems.append(f"{where}: target {target} has two page entries")
                continue
            by_target[target] = page
            self.page(f"{where}: page {target}", page, chapter, exercise)
        if LAST_PAGE not in by_target:
            self.problems.append(f"{where}: no page {LAST_PAGE}: the lesson would never end")
        missing = [str(i) for i in range(PAGES) if str(i) not in by_target]
        if missing and missing != [LAST_PAGE]:
            self.problems.append(f"{where}: pages {', '.join(missing)} carry no detector")
        tutorial = data.get("tutorial")
        if tutorial is not None:
            page = by_target.get(tutorial.get("page") if isinstance(tutorial, dict) else None)
            if page is None or page.get("detector") not in TUTORIAL_DETECTORS:
                self.problems.append(f"{where}: the tutorial needs a choice quiz page ({' or '.join(TUTORIAL_DETECTORS)}), not {tutorial!r}")
        for character in data.get("characters", []):
            script = character.get("script") if isinstance(character, dict) else None
            if script not in SCRIPTS:
                self.problems.append(f"{where}: unknown character script {script!r}")
                continue
            for flag in character.get("flags", []):
                if flag not in SCRIPTS[script]:
                    self.problems.append(f"{where}: {script} has no flag {flag!r}")

    def page(self, where, page, chapter, exercise):
        target = page["target"]
        detector = page.get("detector")
        if detector not in DETECTORS:
            self.problems.append(f"{where}: unknown detector {detector!r}")
            return
        needs, ends_on_find = DETECTORS[detector]
        if ends_on_find and target != LAST_PAGE:
            self.problems.append(f"{where}: {detector} ends the lesson whenever it is found; only page {LAST_PAGE} may carry it")
        audio = page.get("audio")
        if audio != int(target) + 2:
            self.problems.append(f"{where}: audio index {audio!r}; page {target} plays entry {int(target) + 2}")
        name = catalogue.page_name(int(target))
        for language in catalogue.LEARNING_FOLDERS:
            folder = catalogue.exercise_path(language, chapter.record, chapter.folder, exercise)
            if not any((self.resources / f"{folder}/Audio/{name}{ext}").is_file() for ext in catalogue.AUDIO_EXTENSIONS):
                self.problems.append(f"{where}: its page audio is missing: {folder}/Audio/{name}")
        self.subject(where, "the subject", page.get("subject"))
        printed = self.book.get((chapter.theme, chapter.folder, exercise, target))
        if printed and page.get("subject") != printed:
            self.problems.append(f"{where}: stands {page.get('subject')!r} on a page that shows {printed!r}")
        if page.get("animation") not in ANIMATIONS:
            self.problems.append(f"{where}: animation {page.get('animation')!r} is not one of {', '.join(ANIMATIONS)}")
        quiz = page.get("quiz")
        if needs is None:
            if quiz is not None:
                self.problems.append(f"{where}: {detector} asks nothing, but the page has a quiz")
            return
        if not isinstance(quiz, dict) or quiz.get("kind") != needs:
            self.problems.append(f"{where}: {detector} needs a \"{needs}\" quiz")
            return
        if needs == "choice":
            answers = quiz.get("answers")
            if not isinstance(answers, list) or len(answers) != 2 or len(set(map(str, answers))) != 2:
                self.problems.append(f"{where}: a choice quiz offers two different answers, one per button")
                return
            for answer in answers:
                self.subject(where, "the answer", answer)
            right = quiz.get("right")
            if right not in answers:
                self.problems.append(f"{where}: the quiz's right answer {right!r} is not among its answers {answers}")
            else:
                # A choice is judged right when the chosen name contains the right one.
                for answer in answers:
                    if answer != right and isinstance(answer, str) and right in answer:
                        self.problems.append(f"{where}: the wrong answer {answer!r} contains the right answer's name {right!r} and would count as right")
        else:
            self.subject(where, "the question's picture", quiz.get("picture"))
            if quiz.get("right") not in ("yes", "no"):
                self.problems.append(f"{where}: a yes/no question's right answer is \"yes\" or \"no\", not {quiz.get('right')!r}")


def check(resources, problems):
    """Checks resources/Lessons against the catalogue and the content; returns the lessons checked."""
    resources = Path(resources)
    folder = resources / LESSONS_FOLDER
    if not folder.is_dir():
        problems.append(f"no lesson descriptions in {LESSONS_FOLDER}/")
        return 0
    checker = _Checker(resources, problems)
    for name in SCENE_PICTURES:
        checker.subject(f"{LESSONS_FOLDER}/", "the lesson scenes' picture", name)
    known = set()
    for code, chapter, exercise in codes():
        known.add(f"{code}.json")
        path = folder / f"{code}.json"
        if not path.is_file():
            problems.append(f"{LESSONS_FOLDER}/{code}.json: missing: lesson {code} has no description")
            continue
        checker.lesson(path, code, chapter, exercise)
    vr_names = {f"VR{name}" for name in known}
    for stray in sorted(p.name for p in folder.iterdir() if p.name not in known and p.name not in vr_names):
        problems.append(f"{LESSONS_FOLDER}/{stray}: no lesson has this code")
    return len(known)


# --- VR lessons -----------------------------------------------------------------------------------
# One more JSON file per lesson code, "VR" + code, beside the AR one:
#
#     {"code": "110", "theme": "Pirate", "chapter": "Family", "exercise": "0", "setting": "deck",
#      "steps": [{"kind": "LearningChar", "subject": "father"},
#                {"kind": "SelectCtrl", "subject": "sister", "answers": ["aunt", "sister", "baby"], "right": "sister"},
#                {"kind": "WrongRight", "subject": "grandfather", "picture": "grandmother", "right": "no"}, ...]}
#
# Step i speaks page i + 1 of the exercise and shows its word picture, so there is one step per
# page, in page order, standing the same subject as the AR lesson's page, of the kind the page's
# quiz gives: a page without a quiz names its subject (LearningChar), a choice page asks to pick
# the right one among 2 to 4 answers (SelectCtrl), a yes/no page asks about a picture
# (WrongRight). The page's audio asks the question, so the step's answers are its own.

VR_PREFIX = "VR"
VR_SETTINGS = {"Pirate": "deck", "Kingdom": "hall", "Animal": "clearing"}
VR_KIND_OF_QUIZ = {None: "LearningChar", "choice": "SelectCtrl", "yes_no": "WrongRight"}
VR_MAX_ANSWERS = 4


def _check_vr_lesson(checker, path, code, chapter, exercise, ar_pages):
    where = f"{LESSONS_FOLDER}/{path.name}"
    problems = checker.problems
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        problems.append(f"{where}: does not load ({error})")
        return
    if not isinstance(data, dict):
        problems.append(f"{where}: top level must be an object")
        return
    expected = {"code": code, "theme": chapter.theme, "chapter": chapter.folder, "exercise": exercise,
                "setting": VR_SETTINGS.get(chapter.theme)}
    for key, value in expected.items():
        if data.get(key) != value:
            problems.append(f"{where}: \"{key}\" must be {value!r} for lesson {code}, not {data.get(key)!r}")
    steps = data.get("steps")
    if not isinstance(steps, list) or len(steps) != PAGES:
        problems.append(f"{where}: \"steps\" must list {PAGES} steps, one per page")
        return
    for index, step in enumerate(steps):
        at = f"{where}: step {index}"
        if not isinstance(step, dict):
            problems.append(f"{at}: must be an object")
            continue
        if not ar_pages:
            # Without the AR description (reported on its own) only the step's own fields count.
            checker.subject(at, "the subject", step.get("subject"))
            if step.get("kind") not in VR_KIND_OF_QUIZ.values():
                problems.append(f"{at}: unknown step kind {step.get('kind')!r}")
            continue
        page = ar_pages.get(str(index), {})
        quiz = page.get("quiz") if isinstance(page.get("quiz"), dict) else None
        kind = VR_KIND_OF_QUIZ.get(quiz.get("kind") if quiz else None)
        if step.get("kind") != kind:
            problems.append(f"{at}: page {index} makes a {kind} step, not {step.get('kind')!r}")
            continue
        checker.subject(at, "the subject", step.get("subject"))
        # A page whose own subject is broken is reported with the AR description alone.
        if checker.picture_exists(page.get("subject")) and step.get("subject") != page.get("subject"):
            problems.append(f"{at}: stands {step.get('subject')!r} where page {index} shows {page.get('subject')!r}")
        if kind == "SelectCtrl":
            answers = step.get("answers")
            if not isinstance(answers, list) or not 2 <= len(answers) <= VR_MAX_ANSWERS or len(set(map(str, answers))) != len(answers):
                problems.append(f"{at}: a select step offers 2 to {VR_MAX_ANSWERS} different answers")
                continue
            for answer in answers:
                checker.subject(at, "the answer", answer)
            if step.get("right") not in answers:
                problems.append(f"{at}: the right answer {step.get('right')!r} is not among its answers {answers}")
        elif kind == "WrongRight":
            checker.subject(at, "the question's picture", step.get("picture"))
            if step.get("right") not in ("yes", "no"):
                problems.append(f"{at}: a yes/no question's right answer is \"yes\" or \"no\", not {step.get('right')!r}")


def check_vr(resources, problems):
    """Checks the VR descriptions in resources/Lessons against the AR ones; returns the count checked."""
    resources = Path(resources)
    folder = resources / LESSONS_FOLDER
    checker = _Checker(resources, problems)
    count = 0
    for code, chapter, exercise in codes():
        path = folder / f"{VR_PREFIX}{code}.json"
        if not path.is_file():
            problems.append(f"{LESSONS_FOLDER}/{path.name}: missing: lesson {code} has no VR description")
            continue
        try:
            ar = json.loads((folder / f"{code}.json").read_text(encoding="utf-8"))
            ar_pages = {p.get("target"): p for p in ar.get("pages", []) if isinstance(p, dict)}
        except (OSError, UnicodeDecodeError, json.JSONDecodeError, AttributeError):
            ar_pages = {}
        _check_vr_lesson(checker, path, code, chapter, exercise, ar_pages)
        count += 1
    return count
