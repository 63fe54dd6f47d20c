"""Lays the sample book's content tree from the authored book.

Every file is made by a recipe (speech of a text with a voice, a page-text picture, a tone, a
sheet of printable pages) and carries a key: a hash of its recipe and of the generator
itself. The state file remembers the key of every file made; a run makes only the files whose
key changed or that are missing, in parallel worker processes, and hard-links files that
share a recipe (the same words in two places, the review exercises, the answer sounds of each
language) instead of making them twice. A stamp of the whole book lets an unchanged book
finish after a stat of each file.
"""

import hashlib
import json
import multiprocessing
import os
import re
import shutil
import time
from dataclasses import dataclass, field
from pathlib import Path

import PIL

from . import book as book_module
from . import catalogue, fonts, pictures, png, sounds, subjects

STATE_FILE = ".book-state.json"
DEFAULT_SEED = "storyglass"
# The modules that only read content; changing them must not remake the book.
NOT_GENERATOR = ("checker.py",)
# Names of unfinished writes (see _write_atomic), left behind when a run is cut short.
UNFINISHED = re.compile(r"\.tmp\d+(\.wav)?$")


@dataclass
class Job:
    """Files made by one recipe. `paths` share one content (the first is made, the rest linked),
    except for sheets, whose paths are the sheet's pages and then the sheet itself."""

    kind: str
    recipe: tuple
    paths: list
    keys: list = field(default_factory=list)


@dataclass
class Report:
    made: int = 0
    linked: int = 0
    fresh: int = 0
    removed: int = 0
    seconds: float = 0.0
    workers: int = 1
    up_to_date: bool = False

    def summary(self):
        if self.up_to_date:
            return f"book up to date ({self.fresh} files) in {self.seconds:.2f} s"
        return (f"book: {self.made} files made, {self.linked} linked, {self.fresh} up to date, "
                f"{self.removed} removed in {self.seconds:.1f} s on {self.workers} worker(s)")


def _hash(*parts):
    digest = hashlib.sha256()
    for part in parts:
        digest.update(str(part).encode("utf-8"))
        digest.update(b"\0")
    return digest.hexdigest()


def generator_digest():
    """Hash of what shapes the output besides the book: this code, the voices and the fonts."""
    digest = hashlib.sha256()
    for module in sorted(Path(__file__).resolve().parent.glob("*.py")):
        if module.name not in NOT_GENERATOR:
            digest.update(module.name.encode() + b"\0" + module.read_bytes())
    digest.update(sounds.speech_engine_version().encode())
    # The pictures are resampled and written by Pillow: another version may draw them otherwise.
    digest.update(PIL.__version__.encode())
    for font in (fonts.BOLD, fonts.REGULAR):
        digest.update(Path(font).read_bytes())
    return digest.hexdigest()


def interface_texts(source_root=None):
    """The interface's texts by learning-language folder, read from the app's own text resources,
    so that a word picture says exactly what the screen writes."""
    root = Path(source_root) if source_root else Path(__file__).resolve().parents[2]
    texts = {}
    for language, resource in catalogue.TEXT_RESOURCES.items():
        path = root / catalogue.TEXT_RESOURCE_FOLDER / f"{resource}.json"
        texts[language] = json.loads(path.read_text(encoding="utf-8"))
    return texts


def _learning_theme_path(language, chapter, exercise):
    return catalogue.exercise_path(language, chapter.record, chapter.folder, exercise)


def plan(the_book, seed):
    """The jobs that make the book's files, plus the shortcut table and the printed-page index."""
    by_recipe = {}
    jobs = []

    def shared(kind, recipe, path):
        job = by_recipe.get((kind, recipe))
        if job is None:
            job = by_recipe[(kind, recipe)] = Job(kind, recipe, [])
            jobs.append(job)
        if path not in job.paths:
            job.paths.append(path)

    written = interface_texts()
    for language in catalogue.LEARNING_FOLDERS:
        for name, text_id in catalogue.COMMON_WRITING.items():
            text = written[language].get(text_id)
            if not isinstance(text, str) or not text.strip():
                raise RuntimeError(f"the interface text {text_id} of {catalogue.TEXT_RESOURCES[language]} is missing")
            shared("text", (pictures.CHEER, text), catalogue.commons_path(language, name) + ".png")
        for sound in catalogue.COMMON_SOUNDS:
            shared("tone", (sound,), catalogue.commons_path(language, sound) + ".wav")
        for sound, said in catalogue.COMMON_SPEECH.items():
            shared("speech", (catalogue.VOICES[language], said[language]), catalogue.commons_path(language, sound) + ".wav")

    # Every subject of the catalogue, those of no page too: the lesson scenes draw their marks
    # (yes, no, well done) from it. Named in the recipe: the pages read each subject's own file
    # while links wait.
    for name, entry in the_book.subjects.items():
        shared("subject", (name, subjects.recipe(entry)), subjects.picture_path(name) + ".png")

    # The patch the AR lessons lay under a standing picture.
    shared("shadow", (), pictures.SHADOW_PATH + ".png")

    table = {}
    index = []
    for chapter_book in the_book.chapters:
        chapter = chapter_book.chapter
        for exercise in chapter_book.exercises:
            shown = chapter_book.resolved(exercise)
            for position, page in enumerate(shown):
                name = catalogue.page_name(position)
                for language in catalogue.LEARNING_FOLDERS:
                    text = page.texts[language]
                    base = _learning_theme_path(language, chapter, exercise.folder)
                    shared("speech", (catalogue.VOICES[language], text), f"{base}/Audio/{name}.wav")
                    shared("text", (chapter.theme, text), f"{base}/Image/{name}.png")
            prints = []
            for position, page in enumerate(shown):
                page_id = catalogue.print_path(chapter, exercise.folder, position)
                label = f"{chapter.theme} - {chapter.folder} - Lesson {int(exercise.folder) + 1} - Page {position + 1}"
                texts = tuple(page.texts[language] for language in catalogue.BOOK_LANGUAGES)
                figures = subjects.recipe(the_book.subjects[page.subject]) if page.subject else ""
                prints.append((page_id, label, position + 1, texts, page.subject, figures))
            for start in range(0, len(prints), pictures.PAGES_PER_SHEET):
                group = prints[start : start + pictures.PAGES_PER_SHEET]
                number = start // pictures.PAGES_PER_SHEET + 1
                sheet = f"Book/Sheets/{chapter.theme}-{chapter.folder.replace(' ', '')}-{exercise.folder}-{number}.png"
                caption = (f"{chapter.theme} - {chapter.folder} - Lesson {int(exercise.folder) + 1} - "
                           f"pages {start + 1} to {start + len(group)}")
                job = Job("sheet", (seed, chapter.theme, caption, tuple(group)), [p[0] + ".png" for p in group] + [sheet])
                jobs.append(job)
                for page_id, label, number_on_page, texts, subject, _figures in group:
                    entry = {"theme": chapter.theme, "chapter": chapter.folder, "exercise": exercise.folder,
                             "target": str(number_on_page - 1), "file": page_id + ".png", "sheet": sheet,
                             "texts": dict(zip(catalogue.BOOK_LANGUAGES, texts))}
                    if subject:
                        entry["subject"] = subject
                        entry["picture"] = subjects.picture_path(subject) + ".png"
                    index.append(entry)
            if exercise.is_review:
                table.setdefault(chapter.record, {})[chapter.shortcut] = [
                    {"Lesson": folder, "Page": name} for folder, name in exercise.review]
    return jobs, table, index


def aliases(the_book):
    """Folder links that let both loaders find the one copy: (link path, link target)."""
    links = [(f"Learning/{interface}", learning) for interface, learning in catalogue.CLASSIC_FOLDERS.items()
             if interface != learning]
    themes = {chapter_book.chapter.theme: chapter_book.chapter.record for chapter_book in the_book.chapters}
    for language in catalogue.LEARNING_FOLDERS:
        for theme, record in sorted(themes.items()):
            if theme != record:
                links.append((f"Learning/{language}/{theme}", record))
    return links


# Workers


def _write_atomic(path, data):
    temporary = f"{path}.tmp{os.getpid()}"
    with open(temporary, "wb") as stream:
        stream.write(data)
    os.replace(temporary, path)


_plates = {}


def _subject_runs(root, subject):
    """A subject's picture (made in the first pass) as palette runs, once per worker process."""
    runs = _plates.get(subject)
    if runs is None:
        data = Path(root, subjects.picture_path(subject) + ".png").read_bytes()
        width, height, colour_type, rgba = png.decode(data)
        if (width, height, colour_type) != (subjects.SUBJECT_SIZE, subjects.SUBJECT_SIZE, png.RGBA):
            raise ValueError(f"subject picture {subject} is not a {subjects.SUBJECT_SIZE} px RGBA square")
        runs = _plates[subject] = subjects.palette_runs(rgba, pictures.CUBE)
    return runs


def _make(work):
    """Runs one job in a worker process; returns the job's number."""
    number, kind, recipe, target_paths, root = work
    if kind == "subject":
        _name, entry = recipe
        _write_atomic(target_paths[0], subjects.encode(subjects.subject_rgba(json.loads(entry))))
    elif kind == "speech":
        voice, text = recipe
        temporary = f"{target_paths[0]}.tmp{os.getpid()}.wav"
        sounds.speak(text, voice, temporary)
        os.replace(temporary, target_paths[0])
    elif kind == "text":
        theme, text = recipe
        _write_atomic(target_paths[0], pictures.text_picture(text, theme))
    elif kind == "shadow":
        _write_atomic(target_paths[0], pictures.shadow_picture())
    elif kind == "tone":
        samples = sounds.success_samples() if recipe[0] == "success" else sounds.fail_samples()
        temporary = f"{target_paths[0]}.tmp{os.getpid()}.wav"
        sounds.write_wav(samples, temporary)
        os.replace(temporary, target_paths[0])
    elif kind == "sheet":
        seed, theme, caption, group = recipe
        canvases = []
        for (page_id, label, number_on_page, texts, subject, _figures), path in zip(group, target_paths):
            runs = _subject_runs(root, subject) if subject else None
            canvas = pictures.printable_page(seed, page_id, theme, label, number_on_page, list(texts), runs)
            _write_atomic(path, pictures.encode_page(canvas))
            canvases.append(canvas)
        _write_atomic(target_paths[-1], pictures.sheet(canvases, caption))
    else:
        raise ValueError(f"unknown job kind {kind}")
    return number


def _link(source, destination):
    temporary = f"{destination}.tmp{os.getpid()}"
    try:
        os.link(source, temporary)
    except OSError:
        shutil.copyfile(source, temporary)
    os.replace(temporary, destination)


def _write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return False
    path.parent.mkdir(parents=True, exist_ok=True)
    _write_atomic(str(path), text.encode("utf-8"))
    return True


def _ensure_alias(root, link, target):
    path = root / link
    if path.is_symlink() and os.readlink(path) == target:
        return
    if path.is_symlink() or path.is_file():
        path.unlink()
    elif path.is_dir():
        shutil.rmtree(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    os.symlink(target, path)


def _tidy(root, folder):
    """Removes unfinished writes and the folders left empty under root/folder."""
    top = root / folder
    if not top.is_dir():
        return
    for current, _dirs, files in sorted(os.walk(top), key=lambda entry: -len(entry[0])):
        for name in files:
            if UNFINISHED.search(name):
                os.unlink(os.path.join(current, name))
        if current != str(top) and not os.listdir(current):
            os.rmdir(current)


def _load_state(path):
    try:
        state = json.loads(path.read_text(encoding="utf-8"))
        if isinstance(state, dict) and isinstance(state.get("files"), dict):
            return state
    except (OSError, ValueError):
        pass
    return {"stamp": "", "files": {}}


def default_workers():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def generate(book_folder, out_folder, workers=None, seed=DEFAULT_SEED, log=print):
    """Brings out_folder (the content resource folder) up to date with the book; returns a Report.

    Raises book.BookError when the book has problems (nothing is written then), and the
    error of the first failed file otherwise (the files made before it are kept and known).
    """
    started = time.monotonic()
    workers = workers or default_workers()
    root = Path(out_folder)
    the_book = book_module.load(book_folder)
    state_path = root / STATE_FILE
    state = _load_state(state_path)
    known = state["files"]
    generator = generator_digest()
    stamp = _hash(generator, the_book.digest, seed)
    links = aliases(the_book)

    def alias_ok(link, target):
        path = root / link
        return path.is_symlink() and os.readlink(path) == target

    report = Report(workers=workers)
    if state.get("stamp") == stamp and all((root / p).is_file() for p in known) and all(alias_ok(*a) for a in links):
        report.up_to_date = True
        report.fresh = len(known)
        report.seconds = time.monotonic() - started
        return report

    jobs, table, index = plan(the_book, seed)
    unprintable = [f"subject {name}: the emoji font lacks {', '.join(missing)}"
                   for name, entry in sorted(the_book.subjects.items())
                   for missing in [subjects.missing_glyphs(entry)] if missing]
    if unprintable:
        raise book_module.BookError("\n".join(unprintable))
    for job in jobs:
        key = _hash(generator, job.kind, job.recipe)
        job.keys = [key] * len(job.paths)

    # Links first: a real folder left where a link belongs would take the files below it.
    for link in set(state.get("aliases", [])) - {link for link, _target in links}:
        if (root / link).is_symlink():
            (root / link).unlink()
    for link, target in links:
        _ensure_alias(root, link, target)

    wanted = {}
    to_make = []
    to_link = []
    for job in jobs:
        wanted.update(zip(job.paths, job.keys))
        fresh = [p for p, k in zip(job.paths, job.keys) if known.get(p) == k and (root / p).is_file()]
        report.fresh += len(fresh)
        if len(fresh) == len(job.paths):
            continue
        if job.kind == "sheet" or not fresh:
            to_make.append(job)
        else:
            to_link.extend((p, fresh[0], k) for p, k in zip(job.paths, job.keys) if p not in fresh)
        for path in job.paths:
            (root / path).parent.mkdir(parents=True, exist_ok=True)

    # Subject pictures first: the printable pages are drawn from them. Then heaviest first,
    # so that no worker is left with a long job at the end.
    weight = {"subject": 0, "sheet": 1, "speech": 2, "text": 3, "tone": 4, "shadow": 4}
    to_make.sort(key=lambda job: weight[job.kind])
    work = []
    for number, job in enumerate(to_make):
        targets = [str(root / p) for p in job.paths] if job.kind == "sheet" else [str(root / job.paths[0])]
        work.append((number, job.kind, job.recipe, targets, str(root)))
    if work:
        log(f"book: making {len(work)} file group(s) on {workers} worker(s)")
    passes = [[item for item in work if item[1] == "subject"], [item for item in work if item[1] != "subject"]]

    def run_passes(pool):
        for items in passes:
            if pool is not None:
                yield from pool.imap_unordered(_make, items, chunksize=1)
            else:
                yield from (_make(item) for item in items)

    complete = False
    try:
        pool = multiprocessing.get_context("fork").Pool(min(workers, len(work))) if workers > 1 and len(work) > 1 else None
        finished = run_passes(pool)
        try:
            for number in finished:
                job = to_make[number]
                if job.kind == "sheet":
                    report.made += len(job.paths)
                    known.update(zip(job.paths, job.keys))
                else:
                    report.made += 1
                    known[job.paths[0]] = job.keys[0]
                    to_link.extend((p, job.paths[0], k) for p, k in zip(job.paths[1:], job.keys[1:]))
        finally:
            if pool is not None:
                pool.terminate()
                pool.join()
        for destination, source, key in to_link:
            _link(root / source, root / destination)
            known[destination] = key
            report.linked += 1

        # Files of an earlier book that this one no longer has.
        for path in [p for p in known if p not in wanted]:
            if (root / path).is_file() and not (root / path).is_symlink():
                (root / path).unlink()
                report.removed += 1
            del known[path]
        _tidy(root, "Learning")
        _tidy(root, "Book")

        _write_if_changed(root / (catalogue.SHORTCUT_TABLE + ".json"), _table_text(table))
        _write_if_changed(root / "Book" / "pages.json", json.dumps({"seed": seed, "pages": index}, indent=1, ensure_ascii=False) + "\n")
        complete = True
    finally:
        # Whatever was made stays known, so that a run cut short resumes where it stopped.
        state_path.parent.mkdir(parents=True, exist_ok=True)
        saved = {"stamp": stamp if complete else "", "files": known, "aliases": [link for link, _target in links]}
        _write_atomic(str(state_path), json.dumps(saved, sort_keys=True).encode("utf-8"))
    report.seconds = time.monotonic() - started
    return report


def _table_text(table):
    """The shortcut table as JSON, one page entry per line."""
    lines = ["{"]
    records = list(table.items())
    for r, (record, members) in enumerate(records):
        lines.append(f"  {json.dumps(record)}: {{")
        items = list(members.items())
        for m, (member, entries) in enumerate(items):
            lines.append(f"    {json.dumps(member)}: [")
            for e, entry in enumerate(entries):
                lines.append("      " + json.dumps(entry, ensure_ascii=False) + ("," if e < len(entries) - 1 else ""))
            lines.append("    ]" + ("," if m < len(items) - 1 else ""))
        lines.append("  }" + ("," if r < len(records) - 1 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"
