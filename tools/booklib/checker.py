"""Checks a content folder against what the app reads from it.

The content folder is the build's `content/`: `resources/` is the resource store's folder
(Learning/..., Book/..., Languages/...), `shipped/languageFile.csv` the panel menu's table.
Every problem is collected; nothing stops at the first one.
"""

import csv
import io
import json
import os
import sys
import wave
from dataclasses import dataclass, field
from pathlib import Path

from . import catalogue, lessons, png

TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))
import check_texts  # noqa: E402  (the interface-text rules live there)


@dataclass
class Counts:
    audio: int = 0
    pictures: int = 0
    sounds: int = 0
    shortcuts: int = 0
    prints: int = 0
    sheets: int = 0
    subjects: int = 0
    lessons: int = 0
    ids: int = 0
    rows: int = 0


@dataclass
class Result:
    problems: list = field(default_factory=list)
    counts: Counts = field(default_factory=Counts)

    def summary(self):
        c = self.counts
        if self.problems:
            return f"{len(self.problems)} problem(s) in the content"
        return (f"content OK: {c.audio} page audio files, {c.pictures} page pictures, {c.sounds} answer sounds, "
                f"{c.shortcuts} shortcut entries, {c.prints} printable pages on {c.sheets} sheets, "
                f"{c.subjects} subject pictures, {c.lessons} lesson descriptions, "
                f"{c.ids} text ids in each of {len(check_texts.LANGUAGE_FILES)} language files, {c.rows} table rows")


def find(resources, path, extensions):
    """The file the resource store would load for `path`, or None."""
    base = os.path.join(resources, path)
    for extension in extensions:
        if os.path.isfile(base + extension):
            return Path(base + extension)
    return None


def _audio_problem(file):
    if file.suffix != ".wav":
        return None if file.stat().st_size > 0 else "empty file"
    try:
        with wave.open(str(file), "rb") as sound:
            if sound.getnframes() == 0:
                return "no samples"
    except (wave.Error, EOFError, OSError) as error:
        return f"not a readable WAV file ({error})"
    return None


def _picture_problem(file):
    try:
        png.read_header(file)
    except (ValueError, OSError) as error:
        return str(error)
    return None


# One verdict per file, however many names it has: the book links the files it repeats.
_verdicts = {}


def _verdict(file, test):
    info = file.stat()
    identity = (test, info.st_dev, info.st_ino, info.st_size, info.st_mtime_ns)
    if identity not in _verdicts:
        _verdicts[identity] = test(file)
    return _verdicts[identity]


def _check_file(resources, path, what, extensions, test, result):
    file = find(resources, path, extensions)
    if file is None:
        result.problems.append(f"missing {what}: {path}")
        return False
    problem = _verdict(file, test)
    if problem:
        result.problems.append(f"unreadable {what}: {path} ({file.name}: {problem})")
        return False
    return True


def _check_audio(resources, path, what, result):
    return _check_file(resources, path, what, catalogue.AUDIO_EXTENSIONS, _audio_problem, result)


def _check_picture(resources, path, what, result):
    return _check_file(resources, path, what, catalogue.TEXTURE_EXTENSIONS, _picture_problem, result)


def page_folders():
    """Every exercise folder a loader may read, without repeats, in a stable order."""
    seen = []
    for chapter in catalogue.CHAPTERS:
        readers = [(language, chapter.theme) for language in catalogue.CLASSIC_FOLDERS]
        readers += [(language, chapter.record) for language in catalogue.LEARNING_FOLDERS]
        for language, theme in readers:
            for exercise in range(catalogue.EXERCISES_PER_CHAPTER):
                folder = catalogue.exercise_path(language, theme, chapter.folder, exercise)
                # English is read by both loaders; under one theme name when both use it.
                if folder not in seen:
                    seen.append(folder)
    return seen


def check_pages(resources, result):
    for folder in page_folders():
        for index in range(catalogue.PAGES_PER_EXERCISE):
            name = catalogue.page_name(index)
            if _check_audio(resources, f"{folder}/Audio/{name}", "page audio", result):
                result.counts.audio += 1
            if _check_picture(resources, f"{folder}/Image/{name}", "page picture", result):
                result.counts.pictures += 1
    for language in catalogue.COMMONS_FOLDERS:
        for sound in catalogue.COMMON_SOUNDS:
            if _check_audio(resources, catalogue.commons_path(language, sound), "answer sound", result):
                result.counts.sounds += 1


def check_shortcuts(resources, result):
    file = find(resources, catalogue.SHORTCUT_TABLE, catalogue.TEXT_EXTENSIONS)
    if file is None:
        result.problems.append(f"missing shortcut table: {catalogue.SHORTCUT_TABLE}")
        return
    try:
        table = json.loads(file.read_text(encoding="utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        result.problems.append(f"shortcut table does not parse: {file.name}: {error}")
        return
    if not isinstance(table, dict):
        result.problems.append("shortcut table: top level must be an object")
        return
    for chapter in catalogue.CHAPTERS:
        name = f"{chapter.record}.{chapter.shortcut}"
        record = table.get(chapter.record)
        entries = record.get(chapter.shortcut) if isinstance(record, dict) else None
        if not isinstance(entries, list):
            result.problems.append(f"shortcut table has no list {name}")
            continue
        if not entries:
            result.problems.append(f"shortcut list {name} is empty: the final exercise would have no pages")
        own_folders = [str(e) for e in range(catalogue.REVIEW_EXERCISE)]
        for number, entry in enumerate(entries):
            where = f"shortcut entry {name}[{number}]"
            if not (isinstance(entry, dict) and isinstance(entry.get("Lesson"), str) and isinstance(entry.get("Page"), str)):
                result.problems.append(f"{where} is not a record of two strings \"Lesson\" and \"Page\": {entry!r}")
                continue
            lesson, page = entry["Lesson"], entry["Page"]
            if lesson not in own_folders:
                result.problems.append(f"{where} names exercise folder {lesson!r}; only {own_folders[0]} to {own_folders[-1]} hold pages of their own")
            ok = True
            for language in catalogue.LEARNING_FOLDERS:
                base = f"{catalogue.exercise_path(language, chapter.record, chapter.folder, lesson)}"
                for kind, extensions in (("Audio", catalogue.AUDIO_EXTENSIONS), ("Image", catalogue.TEXTURE_EXTENSIONS)):
                    target = f"{base}/{kind}/{page}"
                    if find(resources, target, extensions) is None:
                        result.problems.append(f"{where} (Lesson {lesson!r}, Page {page!r}) points nowhere: {target}")
                        ok = False
            if ok:
                result.counts.shortcuts += 1


def check_prints(resources, result):
    for chapter in catalogue.CHAPTERS:
        for exercise in range(catalogue.EXERCISES_PER_CHAPTER):
            for index in range(catalogue.PAGES_PER_EXERCISE):
                if _check_picture(resources, catalogue.print_path(chapter, exercise, index), "printable page", result):
                    result.counts.prints += 1
    listing = resources / "Book" / "pages.json"
    try:
        pages = json.loads(listing.read_text(encoding="utf-8"))["pages"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        result.problems.append(f"missing or unreadable printable-page list Book/pages.json ({error})")
        return
    sheets = sorted({page.get("sheet") for page in pages if isinstance(page, dict) and page.get("sheet")})
    for sheet in sheets:
        if _check_picture(resources, sheet.removesuffix(".png"), "printable sheet", result):
            result.counts.sheets += 1
    # The subject pictures stand on the pages in the lessons and answer their quizzes.
    for picture in sorted({page.get("picture") for page in pages if isinstance(page, dict) and page.get("picture")}):
        if _check_picture(resources, picture.removesuffix(".png"), "subject picture", result):
            result.counts.subjects += 1


def check_texts_ids(content, ids_file, result):
    problems = []
    required = check_texts.load_required_ids(Path(ids_file), problems)
    folder = content / "resources" / "Languages"
    for name in check_texts.LANGUAGE_FILES:
        data = check_texts.load_language(folder / f"{name}.json", problems)
        if data is None:
            continue
        for key in required:
            if key not in data:
                problems.append(f"Languages/{name}.json: text id \"{key}\" is missing")
    result.counts.ids = len(required)
    result.problems.extend(problems)


def check_table_columns(content, result):
    path = content / "shipped" / "languageFile.csv"
    text = check_texts.read_utf8(path, result.problems)
    if text is None:
        return
    rows = list(csv.reader(io.StringIO(text), delimiter=";", quoting=csv.QUOTE_NONE))
    if not rows:
        result.problems.append("shipped/languageFile.csv: file is empty")
        return
    header = rows[0]
    columns = {}
    for language in check_texts.CSV_LANGUAGES:
        if language in header:
            columns[language] = header.index(language)
        else:
            result.problems.append(f"shipped/languageFile.csv: no \"{language}\" column")
    for number, row in enumerate(rows[1:], start=2):
        if not row:
            continue
        key = row[0]
        for language, column in columns.items():
            if column >= len(row) or not row[column].strip():
                result.problems.append(f"shipped/languageFile.csv:{number}: id \"{key}\" has no {language} text")
        result.counts.rows += 1


def check(content, ids_file):
    """Checks the content folder `content`; returns a Result with every problem found."""
    content = Path(content)
    resources = content / "resources"
    result = Result()
    if not (resources / "Learning").is_dir():
        result.problems.append(f"no generated book in {resources}: run scripts/generate-content.sh with the build folder")
    else:
        check_pages(resources, result)
        check_shortcuts(resources, result)
        check_prints(resources, result)
        result.counts.lessons = lessons.check(resources, result.problems)
        lessons.check_vr(resources, result.problems)
    check_texts_ids(content, ids_file, result)
    check_table_columns(content, result)
    return result
