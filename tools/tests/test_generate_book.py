#!/usr/bin/env python3
"""The book generator lays what the loaders read, makes only what changed, and refuses a
faulty book; the authored book is complete."""

import copy
import json
import multiprocessing
import os
import subprocess
import sys
import tempfile
import unittest
import unittest.mock
import wave
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
# The tools run from the source tree; keep it free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))

from booklib import book, fonts, generator, pictures, subjects  # noqa: E402
from PIL import Image  # noqa: E402

LANGUAGES = ["English", "Spanish", "French"]
PIRATE = {
    "languages": LANGUAGES, "theme": "Pirate", "record": "Pirate",
    "chapters": [{"folder": "Family", "shortcut": "Family", "exercises": [
        {"pages": [["the father", "el padre", "le père"], ["Hello, Mum!", "¡Hola, mamá!", "Bonjour, maman\u00a0!"]],
         "subjects": ["father", "son"]},
        {"pages": [["the hat", "el sombrero", "le chapeau"]], "subjects": ["hat"]},
        {"review": [["0", "02"], ["1", "01"]]},
    ]}],
}
ANIMAL = {
    "languages": LANGUAGES, "theme": "Animal", "record": "Animals",
    "chapters": [{"folder": "Pirate Animals", "shortcut": "PirateAnimals", "exercises": [
        {"pages": [["the parrot", "el loro", "le perroquet"]]},
        {"review": [["0", "01"]]},
    ]}],
}


# The Animal fixture names no subjects: its pages keep the pattern all over.
SUBJECTS = {"father": ["\U0001F468"], "son": ["\U0001F466", "\U0001F468"], "hat": ["\U0001F3A9"]}


def write_book(folder, *themes, catalogue=SUBJECTS):
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.json"):
        old.unlink()
    (folder / subjects.CATALOGUE_FILE).write_text(json.dumps(catalogue, ensure_ascii=False), encoding="utf-8")
    for theme in themes:
        (folder / f"{theme['theme']}.json").write_text(json.dumps(theme, ensure_ascii=False), encoding="utf-8")


def quiet(*_):
    pass


def read_png(path):
    """(width, height, colour type, palette, pixel rows) of a PNG this generator wrote."""
    assert Path(path).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    with Image.open(path, formats=["PNG"]) as image:
        colour_type, channels = {"L": (0, 1), "RGB": (2, 3), "P": (3, 1), "RGBA": (6, 4)}[image.mode]
        width, height = image.size
        pixels = image.tobytes()
        palette = image.getpalette() if image.mode == "P" else []
    stride = width * channels
    rows = [pixels[y * stride : (y + 1) * stride] for y in range(height)]
    return width, height, colour_type, [tuple(palette[i : i + 3]) for i in range(0, len(palette), 3)], rows


def wav_info(path):
    with wave.open(str(path), "rb") as sound:
        return sound.getframerate(), sound.getnchannels(), sound.getsampwidth(), sound.getnframes()


class GeneratedTreeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.temp = Path(cls.folder.name)
        cls.book = cls.temp / "book"
        write_book(cls.book, PIRATE, ANIMAL)
        cls.out = cls.temp / "out"
        cls.report = generator.generate(cls.book, cls.out, workers=2, log=quiet)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_page_audio_and_pictures_in_every_learning_language(self):
        for language in ("English", "French", "Spanish"):
            base = self.out / "Learning" / language / "Pirate" / "Family" / "0"
            for name in ("01", "02"):
                rate, channels, width, frames = wav_info(base / "Audio" / f"{name}.wav")
                self.assertEqual((rate, channels, width), (22050, 1, 2))
                self.assertGreater(frames, 22050 // 4, "a spoken word lasts a while")
                self.assertEqual(read_png(base / "Image" / f"{name}.png")[:3], (1024, 256, 6))
            self.assertEqual(sorted(p.name for p in (base / "Audio").iterdir()), ["01.wav", "02.wav"])
        english = self.out / "Learning/English/Pirate/Family/0"
        french = self.out / "Learning/French/Pirate/Family/0"
        self.assertNotEqual((english / "Audio/02.wav").read_bytes(), (french / "Audio/02.wav").read_bytes())
        self.assertNotEqual((english / "Image/02.png").read_bytes(), (french / "Image/02.png").read_bytes())

    def test_page_picture_shows_ink_on_an_opaque_card(self):
        width, height, _type, _palette, rows = read_png(self.out / "Learning/English/Pirate/Family/0/Image/01.png")
        middle = rows[height // 2]
        alphas = middle[3::4]
        self.assertTrue(all(a == 255 for a in alphas[20:-20]), "the card is opaque inside its corners")
        self.assertEqual(rows[0][3], 0, "the rounded corner is transparent")
        ink = sum(1 for row in rows for r in row[0::4] if r < 80)
        self.assertGreater(ink, width * height // 50, "the words cover part of the card")

    def test_review_exercise_repeats_the_listed_pages(self):
        for language in ("English", "French", "Spanish"):
            family = self.out / "Learning" / language / "Pirate" / "Family"
            for kind, extension in (("Audio", "wav"), ("Image", "png")):
                review = sorted(p.name for p in (family / "2" / kind).iterdir())
                self.assertEqual(review, [f"01.{extension}", f"02.{extension}"])
                self.assertEqual((family / f"2/{kind}/01.{extension}").read_bytes(), (family / f"0/{kind}/02.{extension}").read_bytes())
                self.assertEqual((family / f"2/{kind}/02.{extension}").read_bytes(), (family / f"1/{kind}/01.{extension}").read_bytes())

    def test_shortcut_table_lists_the_reviews(self):
        table = json.loads((self.out / "Learning/lessonsShortcutPath.json").read_text())
        self.assertEqual(table, {
            "Pirate": {"Family": [{"Lesson": "0", "Page": "02"}, {"Lesson": "1", "Page": "01"}]},
            "Animals": {"PirateAnimals": [{"Lesson": "0", "Page": "01"}]},
        })

    def test_folders_under_every_name_a_loader_uses(self):
        learning = self.out / "Learning"
        self.assertTrue((learning / "Espanol/Pirate/Family/0/Audio/01.wav").samefile(learning / "Spanish/Pirate/Family/0/Audio/01.wav"))
        for language in ("English", "French", "Spanish"):
            classic = learning / language / "Animal/Pirate Animals/1/Image/01.png"
            self.assertTrue(classic.samefile(learning / language / "Animals/Pirate Animals/1/Image/01.png"))
        # The links stay inside the content folder, as the resource store requires.
        for link in ("Espanol", "English/Animal"):
            self.assertTrue(str((learning / link).resolve()).startswith(str(self.out.resolve())))
            self.assertFalse(os.path.isabs(os.readlink(learning / link)))

    def test_answer_sounds(self):
        for language in ("English", "Espanol", "French", "Spanish"):
            commons = self.out / "Learning" / language / "Commons"
            for sound in ("success", "fail"):
                rate, channels, width, frames = wav_info(commons / f"{sound}.wav")
                self.assertEqual((rate, channels, width), (22050, 1, 2))
                self.assertTrue(0.3 < frames / rate < 1.5, f"{sound}: {frames / rate} s")
            self.assertNotEqual((commons / "success.wav").read_bytes(), (commons / "fail.wav").read_bytes())

    def test_the_written_well_done_says_the_interface_text_in_each_language(self):
        written = generator.interface_texts()
        pictures_made = {}
        for language, resource in (("English", "English"), ("Spanish", "Espanol"), ("French", "French")):
            path = self.out / "Learning" / language / "Commons" / "well_done_written.png"
            self.assertEqual(read_png(path)[:3], (1024, 256, 6))
            text = written[language]["lesson_well_done"]
            self.assertEqual(path.read_bytes(), pictures.text_picture(text, pictures.CHEER), resource)
            pictures_made[language] = path.read_bytes()
        self.assertEqual(len(set(pictures_made.values())), 3, "each language writes its own words")
        # The classic loader's Spanish folder name finds the same picture.
        self.assertTrue((self.out / "Learning/Espanol/Commons/well_done_written.png").samefile(
            self.out / "Learning/Spanish/Commons/well_done_written.png"))

    def test_printable_pages_are_busy_and_all_different(self):
        listing = json.loads((self.out / "Book/pages.json").read_text())["pages"]
        self.assertEqual([(p["theme"], p["chapter"], p["exercise"], p["target"]) for p in listing], [
            ("Pirate", "Family", "0", "0"), ("Pirate", "Family", "0", "1"), ("Pirate", "Family", "1", "0"),
            ("Pirate", "Family", "2", "0"), ("Pirate", "Family", "2", "1"),
            ("Animal", "Pirate Animals", "0", "0"), ("Animal", "Pirate Animals", "1", "0")])
        self.assertEqual(listing[3]["texts"]["French"], "Bonjour, maman\u00a0!")
        pages = []
        for entry in listing:
            width, height, colour_type, palette, rows = read_png(self.out / entry["file"])
            self.assertEqual((width, height, colour_type), (480, 640, 3))
            self.assertTrue((self.out / entry["sheet"]).is_file())
            picture = rows[30:450]
            colours = {palette[i] for row in picture for i in set(row)}
            edges = sum(1 for row in picture for a, b in zip(row, row[1:]) if a != b)
            self.assertGreaterEqual(len(colours), 12, entry["file"])
            self.assertGreater(edges, 20000, f"{entry['file']}: the picture needs fine detail")
            pages.append(b"".join(rows))
        for i in range(len(pages)):
            for j in range(i + 1, len(pages)):
                same = sum(1 for a, b in zip(pages[i], pages[j]) if a == b)
                self.assertLess(same, len(pages[i]) * 0.7, f"pages {listing[i]['file']} and {listing[j]['file']} look alike")
        sheet = read_png(self.out / listing[0]["sheet"])
        self.assertEqual(sheet[2], 3)
        self.assertAlmostEqual(sheet[1] / sheet[0], 2 ** 0.5, places=2)

    def test_each_page_shows_its_subject_in_the_middle(self):
        listing = json.loads((self.out / "Book/pages.json").read_text())["pages"]
        self.assertEqual([p.get("subject") for p in listing], ["father", "son", "hat", "son", "hat", None, None])
        for name in ("father", "son", "hat"):
            width, height, colour_type, _palette, rows = read_png(self.out / f"Book/Subjects/{name}.png")
            self.assertEqual((width, height, colour_type), (256, 256, 6))
            self.assertEqual(rows[0][3], 0, f"{name}: clear around the figures")
            self.assertEqual(rows[128][128 * 4 + 3], 255, f"{name}: a figure stands in the middle")

        def cube_share(entry, box):
            _w, _h, _t, _palette, rows = read_png(self.out / entry["file"])
            x0, y0, x1, y1 = box
            cells = [i for row in rows[y0:y1] for i in row[x0:x1]]
            return sum(1 for i in cells if i >= pictures.CUBE) / len(cells)

        middle = (190, 190, 290, 290)
        corner = (30, 380, 90, 440)
        father, son, hat, _son, _hat, parrot, _ = listing
        for entry in (father, son, hat):
            self.assertGreater(cube_share(entry, middle), 0.5, f"{entry['file']}: the subject fills the middle")
            self.assertEqual(cube_share(entry, corner), 0, f"{entry['file']}: the patterned ground stays around it")
        self.assertEqual(cube_share(parrot, middle), 0, "a page without a subject keeps its pattern")
        # The same subject on two pages is the same figure on two different grounds.
        _w, _h, _t, _p, first = read_png(self.out / listing[1]["file"])
        _w, _h, _t, _p, again = read_png(self.out / listing[3]["file"])
        self.assertEqual(first[242][200:280], again[242][200:280])
        self.assertNotEqual(first[40], again[40])

    def test_same_seed_same_pictures_other_seed_other_pages(self):
        again = self.temp / "again"
        other = self.temp / "other"
        generator.generate(self.book, again, workers=1, log=quiet)
        generator.generate(self.book, other, workers=2, seed="another", log=quiet)
        files = [p.relative_to(self.out) for p in self.out.rglob("*") if p.is_file() and p.name != generator.STATE_FILE]
        for path in files:
            self.assertEqual((again / path).read_bytes(), (self.out / path).read_bytes(), str(path))
        printable = self.out / "Book/Pirate/Family/0/0.png"
        self.assertNotEqual((other / "Book/Pirate/Family/0/0.png").read_bytes(), printable.read_bytes())
        text = "Learning/English/Pirate/Family/0/Image/01.png"
        self.assertEqual((other / text).read_bytes(), (self.out / text).read_bytes())


class IncrementalTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.temp = Path(self.folder.name)
        self.book = self.temp / "book"
        self.out = self.temp / "out"
        write_book(self.book, PIRATE, ANIMAL)
        self.first = generator.generate(self.book, self.out, workers=2, log=quiet)

    def tearDown(self):
        self.folder.cleanup()

    def snapshot(self):
        return {p: (p.stat().st_ino, p.stat().st_mtime_ns) for p in self.out.rglob("*") if p.is_file() and not p.is_symlink()
                and p.name != generator.STATE_FILE}

    def test_unchanged_book_makes_nothing(self):
        before = self.snapshot()
        report = generator.generate(self.book, self.out, workers=2, log=quiet)
        self.assertTrue(report.up_to_date)
        self.assertEqual(self.snapshot(), before)

    def test_one_changed_text_remakes_only_what_shows_it(self):
        before = self.snapshot()
        changed = copy.deepcopy(PIRATE)
        changed["chapters"][0]["exercises"][0]["pages"][1][2] = "Salut, maman\u00a0!"
        write_book(self.book, changed, ANIMAL)
        report = generator.generate(self.book, self.out, workers=2, log=quiet)
        # French speech and picture of the page; the sheets of exercise 0 and of the review
        # that shows it (two pages and the sheet each); the review's two French copies.
        self.assertEqual((report.made, report.linked, report.removed), (2 + 3 + 3, 2, 0))
        after = self.snapshot()
        remade = {p.relative_to(self.out).as_posix() for p in after if before.get(p) != after[p]}
        self.assertEqual(remade, {
            "Learning/French/Pirate/Family/0/Audio/02.wav", "Learning/French/Pirate/Family/0/Image/02.png",
            "Learning/French/Pirate/Family/2/Audio/01.wav", "Learning/French/Pirate/Family/2/Image/01.png",
            "Book/Pirate/Family/0/0.png", "Book/Pirate/Family/0/1.png", "Book/Sheets/Pirate-Family-0-1.png",
            "Book/Pirate/Family/2/0.png", "Book/Pirate/Family/2/1.png", "Book/Sheets/Pirate-Family-2-1.png",
            "Book/pages.json"})
        self.assertTrue(generator.generate(self.book, self.out, workers=2, log=quiet).up_to_date)

    def test_a_missing_file_is_made_again(self):
        lost = self.out / "Learning/Spanish/Animals/Pirate Animals/0/Audio/01.wav"
        kept = lost.read_bytes()
        lost.unlink()
        report = generator.generate(self.book, self.out, workers=2, log=quiet)
        self.assertFalse(report.up_to_date)
        # Its review copy still holds the same sound: the page is linked back, not spoken again.
        self.assertEqual((report.made, report.linked), (0, 1))
        self.assertEqual(lost.read_bytes(), kept)

    def test_a_run_cut_short_resumes_where_it_stopped(self):
        cut = self.temp / "cut"
        real_speak = generator.sounds.speak

        def speak(text, voice, path):
            if text == "the hat":
                raise RuntimeError("speech engine gone")
            real_speak(text, voice, path)

        with unittest.mock.patch.object(generator.sounds, "speak", side_effect=speak):
            with self.assertRaises(RuntimeError):
                generator.generate(self.book, cut, workers=1, log=quiet)
        leftover = cut / "Learning/English/Pirate/Family/0/Audio/01.wav.tmp4242.wav"
        leftover.write_bytes(b"half a file")
        report = generator.generate(self.book, cut, workers=2, log=quiet)
        self.assertGreater(report.fresh, 0, "what the first run made is kept")
        self.assertLess(report.made, self.first.made)
        self.assertFalse(leftover.exists())
        made = sorted(p.relative_to(cut) for p in cut.rglob("*") if p.is_file() and p.name != generator.STATE_FILE)
        self.assertEqual(made, sorted(p.relative_to(self.out) for p in self.out.rglob("*") if p.is_file() and p.name != generator.STATE_FILE))
        for path in made:
            self.assertEqual((cut / path).read_bytes(), (self.out / path).read_bytes(), str(path))

    def test_a_theme_taken_out_of_the_book_leaves_the_tree(self):
        write_book(self.book, PIRATE)
        report = generator.generate(self.book, self.out, workers=2, log=quiet)
        self.assertGreater(report.removed, 0)
        for language in ("English", "French", "Spanish"):
            self.assertFalse((self.out / "Learning" / language / "Animals").exists())
            self.assertFalse(os.path.lexists(self.out / "Learning" / language / "Animal"))
        self.assertFalse((self.out / "Book/Animal").exists())
        self.assertTrue((self.out / "Learning/Spanish/Pirate/Family/0/Audio/01.wav").is_file())
        table = json.loads((self.out / "Learning/lessonsShortcutPath.json").read_text())
        self.assertEqual(list(table), ["Pirate"])


def broken(change):
    theme = copy.deepcopy(PIRATE)
    change(theme)
    return theme


def exercises(theme):
    return theme["chapters"][0]["exercises"]


BAD_BOOKS = [
    ("subject missing from the catalogue", lambda t: exercises(t)[1].__setitem__("subjects", ["cap"]),
     "Pirate/Family/1/01: subject 'cap' is not in subjects.json"),
    ("fewer subjects than pages", lambda t: exercises(t)[0].__setitem__("subjects", ["father"]),
     "Pirate/Family/0: \"subjects\" must name one subject per page"),
    ("French '!' after a plain space", lambda t: exercises(t)[0]["pages"][1].__setitem__(2, "Bonjour, maman !"),
     "Pirate/Family/0/02 (French): French needs a no-break space before '!'"),
    ("Spanish '?' without '¿'", lambda t: exercises(t)[1]["pages"][0].__setitem__(1, "el sombrero?"),
     "Pirate/Family/1/01 (Spanish): Spanish '¿' and '?' do not pair up"),
    ("empty text", lambda t: exercises(t)[1]["pages"][0].__setitem__(0, " "),
     "Pirate/Family/1/01 (English): empty text"),
    ("page without its French", lambda t: exercises(t)[1]["pages"][0].pop(),
     "Pirate/Family/1/01: expected one text per language"),
    ("thirteen pages", lambda t: exercises(t)[1].__setitem__("pages", [["a", "b", "c"]] * 13),
     "Pirate/Family/1: 13 pages, expected 1 to 12"),
    ("review of a page that does not exist", lambda t: exercises(t)[2]["review"].append(["1", "02"]),
     "Pirate/Family/2: review entry ['1', '02'] names no page of exercise 1"),
    ("review of a review", lambda t: exercises(t)[2]["review"].append(["2", "01"]),
     "Pirate/Family/2: review entry ['2', '01'] names no exercise with pages"),
    ("chapter the app does not have", lambda t: t["chapters"][0].__setitem__("folder", "Pets"),
     "unknown chapter 'Pets' of theme Pirate"),
    ("wrong shortcut member", lambda t: t["chapters"][0].__setitem__("shortcut", "family"),
     "chapter Family has the shortcut member 'Family'"),
    ("languages in another order", lambda t: t.__setitem__("languages", ["English", "French", "Spanish"]),
     "languages must be ['English', 'Spanish', 'French']"),
]


class BookProblemsTest(unittest.TestCase):
    def test_each_problem_is_named_and_nothing_is_made(self):
        with tempfile.TemporaryDirectory() as folder:
            temp = Path(folder)
            for name, change, expected in BAD_BOOKS:
                with self.subTest(name):
                    write_book(temp / "book", broken(change))
                    with self.assertRaises(book.BookError) as caught:
                        generator.generate(temp / "book", temp / "out", workers=1, log=quiet)
                    self.assertIn(expected, str(caught.exception))
                    self.assertFalse((temp / "out").exists())

    def test_command_lists_problems_and_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            temp = Path(folder)
            write_book(temp / "book", broken(lambda t: exercises(t)[0]["pages"][0].__setitem__(1, "¡el padre")))
            ran = subprocess.run([sys.executable, str(TOOLS / "generate_book"), str(temp / "out"), "--book", str(temp / "book")],
                                 capture_output=True, text=True)
            self.assertEqual(ran.returncode, 1)
            self.assertIn("error: Pirate.json: Pirate/Family/0/01 (Spanish): Spanish '¡' and '!' do not pair up", ran.stderr)
            self.assertFalse((temp / "out").exists())


class AuthoredBookTest(unittest.TestCase):
    def test_every_chapter_has_four_exercises_of_twelve_pages_and_a_review(self):
        authored = book.load(TOOLS.parent / "content" / "book")
        chapters = {(c.chapter.theme, c.chapter.folder) for c in authored.chapters}
        self.assertEqual(len(chapters), 11)
        for chapter in authored.chapters:
            where = f"{chapter.chapter.theme}/{chapter.chapter.folder}"
            self.assertEqual([len(e.pages) for e in chapter.exercises[:4]], [12] * 4, where)
            review = chapter.exercises[4]
            self.assertEqual(len(review.review), 12, where)
            self.assertEqual(len(set(review.review)), 12, f"{where}: a review shows each page once")
            for language in LANGUAGES:
                texts = [p.texts[language] for e in chapter.exercises[:4] for p in e.pages]
                self.assertEqual(len(texts), len(set(texts)), f"{where}: a page repeats another in {language}")
            # Quiz answers are pictures of an exercise's subjects: a child must tell them apart.
            for exercise in chapter.exercises[:4]:
                shown = [p.subject for p in exercise.pages]
                self.assertTrue(all(shown), f"{where}/{exercise.folder}: every page shows a subject")
                self.assertEqual(len(set(shown)), 12, f"{where}/{exercise.folder}: two pages show the same subject")
                figures = [subjects.recipe(authored.subjects[name]) for name in shown]
                self.assertEqual(len(set(figures)), 12, f"{where}/{exercise.folder}: two subjects look the same")

    def test_every_subject_is_drawn_by_the_emoji_font(self):
        authored = book.load(TOOLS.parent / "content" / "book")
        missing = {name: subjects.missing_glyphs(figures) for name, figures in authored.subjects.items()}
        self.assertEqual({name: m for name, m in missing.items() if m}, {})

    def test_workers_forked_after_the_parent_used_the_font_draw_every_figure(self):
        # The generator checks the glyphs in the parent before it forks its workers.
        authored = book.load(TOOLS.parent / "content" / "book")
        figures = list(authored.subjects.values())
        subjects.missing_glyphs(figures[0])
        with multiprocessing.get_context("fork").Pool(4) as pool:
            drawn = pool.map(_draw_all, [figures] * 8)
        self.assertEqual(drawn, [len(figures)] * 8)

    def test_a_figure_the_font_lacks_is_named_and_nothing_is_made(self):
        with tempfile.TemporaryDirectory() as folder:
            temp = Path(folder)
            write_book(temp / "book", PIRATE, catalogue=dict(SUBJECTS, hat=["\U000F0001"]))
            with self.assertRaises(book.BookError) as caught:
                generator.generate(temp / "book", temp / "out", workers=1, log=quiet)
            self.assertIn("subject hat: the emoji font lacks U+F0001", str(caught.exception))
            self.assertFalse((temp / "out" / "Book").exists())


def _draw_all(figures):
    """How many subjects drew; a figure that fails to render raises, failing the test."""
    library = fonts.library()
    font = library.font(subjects.EMOJI_FONT, subjects.EMOJI_STRIKE)
    for _ in range(3):
        for entry in figures:
            for glyph in subjects.figures(entry):
                library.render_colour(glyph, font)
    return len(figures)


if __name__ == "__main__":
    unittest.main()
