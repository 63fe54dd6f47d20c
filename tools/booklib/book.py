"""The authored book: one JSON file per theme in content/book.

    {"languages": ["English", "Spanish", "French"], "theme": "Pirate", "record": "Pirate",
     "chapters": [{"folder": "Family", "shortcut": "Family",
                   "exercises": [{"pages": [["the father", "el padre", "le père"], ...]},
                                 ...,
                                 {"review": [["0", "01"], ["2", "01"], ...]}]}]}

An exercise either has its own pages (one to twelve, each its texts in the book's languages,
with "subjects" naming, page by page, what its picture shows from subjects.json) or is a review made of pages of the chapter's other exercises, named by exercise folder and
page file name: the chapter's final exercise, whose list is also the shortcut table's.
"""

import hashlib
import json
from dataclasses import dataclass, field
from pathlib import Path

from . import catalogue, subjects


class BookError(ValueError):
    """The book does not load; the message lists every problem found."""


@dataclass
class Page:
    texts: dict  # book language -> text
    subject: str = ""  # name in the subject catalogue: what the page's picture shows


@dataclass
class Exercise:
    folder: str  # "0", "1", ...
    pages: list = field(default_factory=list)  # Page, own pages only
    review: list = field(default_factory=list)  # (exercise folder, page name), reviews only

    @property
    def is_review(self):
        return bool(self.review)


@dataclass
class ChapterBook:
    chapter: catalogue.Chapter
    exercises: list

    def exercise(self, folder):
        return next((e for e in self.exercises if e.folder == folder), None)

    def resolved(self, exercise):
        """The pages an exercise shows, in order: its own, or for a review the pages it lists."""
        if not exercise.is_review:
            return list(exercise.pages)
        return [self.exercise(folder).pages[int(name) - 1] for folder, name in exercise.review]


@dataclass
class Book:
    chapters: list
    digest: str  # hash of the book's files
    subjects: dict = field(default_factory=dict)  # subject name -> its emoji figures


def _text_problems(language, text):
    problems = []
    if not isinstance(text, str) or not text.strip():
        return ["empty text"]
    if text != text.strip() or "  " in text or "\n" in text or "\t" in text:
        problems.append("stray spaces or line breaks")
    if language == "French":
        for mark in "!?:":
            at = text.find(mark)
            while at >= 0:
                if at == 0 or text[at - 1] != "\u00a0":
                    problems.append(f"French needs a no-break space before '{mark}'")
                    break
                at = text.find(mark, at + 1)
    if language == "Spanish":
        for opening, closing in (("¡", "!"), ("¿", "?")):
            if text.count(opening) != text.count(closing):
                problems.append(f"Spanish '{opening}' and '{closing}' do not pair up")
    if language != "French" and "\u00a0" in text:
        problems.append("no-break space outside French")
    return problems


def _read_theme(path, problems, known_subjects):
    where = path.name
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        problems.append(f"{where}: does not load ({error})")
        return []
    if not isinstance(data, dict):
        problems.append(f"{where}: top level must be an object")
        return []
    if data.get("languages") != list(catalogue.BOOK_LANGUAGES):
        problems.append(f"{where}: languages must be {list(catalogue.BOOK_LANGUAGES)}")
        return []
    theme = data.get("theme")
    known = {c.folder: c for c in catalogue.CHAPTERS if c.theme == theme}
    if not known:
        problems.append(f"{where}: unknown theme {theme!r}")
        return []
    if data.get("record") != catalogue.THEME_RECORDS[theme]:
        problems.append(f"{where}: theme {theme} has the record name {catalogue.THEME_RECORDS[theme]!r}")
    chapters = []
    for chapter_data in data.get("chapters", []):
        folder = chapter_data.get("folder") if isinstance(chapter_data, dict) else None
        chapter = known.get(folder)
        if chapter is None:
            problems.append(f"{where}: unknown chapter {folder!r} of theme {theme}")
            continue
        if chapter_data.get("shortcut") != chapter.shortcut:
            problems.append(f"{where}: chapter {folder} has the shortcut member {chapter.shortcut!r}")
        if any(c.chapter == chapter for c in chapters):
            problems.append(f"{where}: chapter {folder} appears twice")
            continue
        chapters.append(_read_chapter(f"{where}: {theme}/{folder}", chapter, chapter_data.get("exercises"), problems, known_subjects))
    return chapters


def _read_chapter(where, chapter, exercises_data, problems, known_subjects):
    exercises = []
    if not isinstance(exercises_data, list) or not exercises_data:
        problems.append(f"{where}: no exercises")
        return ChapterBook(chapter, exercises)
    for number, item in enumerate(exercises_data):
        exercise = Exercise(str(number))
        here = f"{where}/{number}"
        if isinstance(item, dict) and isinstance(item.get("pages"), list) and "review" not in item:
            if not 1 <= len(item["pages"]) <= catalogue.PAGES_PER_EXERCISE:
                problems.append(f"{here}: {len(item['pages'])} pages, expected 1 to {catalogue.PAGES_PER_EXERCISE}")
            names = item.get("subjects", [""] * len(item["pages"]))
            if not isinstance(names, list) or len(names) != len(item["pages"]):
                problems.append(f"{here}: \"subjects\" must name one subject per page")
                names = [""] * len(item["pages"])
            for index, (texts, subject) in enumerate(zip(item["pages"], names)):
                page_where = f"{here}/{catalogue.page_name(index)}"
                if subject and subject not in known_subjects:
                    problems.append(f"{page_where}: subject {subject!r} is not in {subjects.CATALOGUE_FILE}")
                if not isinstance(texts, list) or len(texts) != len(catalogue.BOOK_LANGUAGES):
                    problems.append(f"{page_where}: expected one text per language {list(catalogue.BOOK_LANGUAGES)}")
                    continue
                for language, text in zip(catalogue.BOOK_LANGUAGES, texts):
                    for problem in _text_problems(language, text):
                        problems.append(f"{page_where} ({language}): {problem}: {text!r}")
                exercise.pages.append(Page(dict(zip(catalogue.BOOK_LANGUAGES, texts)), subject))
        elif isinstance(item, dict) and isinstance(item.get("review"), list) and "pages" not in item:
            exercise.review = [tuple(ref) if isinstance(ref, list) else ref for ref in item["review"]]
        else:
            problems.append(f"{here}: an exercise holds either \"pages\" or \"review\"")
        exercises.append(exercise)
    book = ChapterBook(chapter, exercises)
    for exercise in exercises:
        if not exercise.is_review:
            continue
        here = f"{where}/{exercise.folder}"
        if not 1 <= len(exercise.review) <= catalogue.PAGES_PER_EXERCISE:
            problems.append(f"{here}: review of {len(exercise.review)} pages, expected 1 to {catalogue.PAGES_PER_EXERCISE}")
        for ref in exercise.review:
            if not (isinstance(ref, tuple) and len(ref) == 2 and all(isinstance(part, str) for part in ref)):
                problems.append(f"{here}: review entry {ref!r} must be [exercise, page]")
                continue
            source = book.exercise(ref[0])
            if source is None or source.is_review:
                problems.append(f"{here}: review entry {list(ref)} names no exercise with pages")
            elif ref[1] not in [catalogue.page_name(i) for i in range(len(source.pages))]:
                problems.append(f"{here}: review entry {list(ref)} names no page of exercise {ref[0]}")
    return book


def load(folder):
    """Reads and checks every theme file of `folder`; raises BookError listing all problems."""
    folder = Path(folder)
    files = sorted(path for path in folder.glob("*.json") if path.name != subjects.CATALOGUE_FILE)
    problems = []
    if not files:
        problems.append(f"{folder}: no theme files (*.json)")
    digest = hashlib.sha256()
    known_subjects = {}
    # A book without pictures of its subjects is still a book (its pages are all pattern).
    if (folder / subjects.CATALOGUE_FILE).exists():
        try:
            known_subjects = subjects.load_catalogue(folder)
            digest.update((folder / subjects.CATALOGUE_FILE).read_bytes() + b"\0")
        except subjects.SubjectError as error:
            problems.extend(str(error).splitlines())
    chapters = []
    for path in files:
        digest.update(path.name.encode() + b"\0" + path.read_bytes() + b"\0")
        for chapter in _read_theme(path, problems, known_subjects):
            if any(c.chapter == chapter.chapter for c in chapters):
                problems.append(f"{path.name}: chapter {chapter.chapter.theme}/{chapter.chapter.folder} is also in another file")
            else:
                chapters.append(chapter)
    if problems:
        raise BookError("\n".join(problems))
    order = {chapter: index for index, chapter in enumerate(catalogue.CHAPTERS)}
    chapters.sort(key=lambda c: order[c.chapter])
    return Book(chapters, digest.hexdigest(), known_subjects)
