#!/usr/bin/env python3
"""The subject pictures say what their words mean: a group marks the person its word means, the
family words mark the right kind of person, no two words share a picture, and the picture audit
in content/ follows the book."""

import json
import re
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
# The tools run from the source tree; keep it free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))

from booklib import book, catalogue, subjects  # noqa: E402

CONTENT = TOOLS.parent / "content"
AUDIT = CONTENT / "subject-audit.md"
SIZE = subjects.SUBJECT_SIZE

MEN = {"👨", "🧔‍♂️", "🧔", "👨‍🦰", "👨‍🦱", "👨‍🦳", "👨‍🦲", "👱‍♂️"}
WOMEN = {"👩", "👩‍🦰", "👩‍🦱", "👩‍🦳", "👩‍🦲", "👱‍♀️"}
BOYS = {"👦"}
GIRLS = {"👧"}
CHILDREN = BOYS | GIRLS | {"🧒"}
# The words that name a person by their place in a family: who the mark must fall on.
KIN = [("father", MEN), ("mother", WOMEN), ("brother", BOYS), ("sister", GIRLS), ("son", BOYS),
       ("daughter", GIRLS), ("cousin", CHILDREN)]


def pixel(picture, x, y):
    at = (int(y) * SIZE + int(x)) * 4
    return tuple(picture[at : at + 4])


def is_arrow(rgba):
    r, g, b, a = rgba
    return a > 200 and r > 180 and g < 90 and b < 90


def is_halo(rgba):
    return rgba[3] > 200 and max(abs(c - h) for c, h in zip(rgba, subjects.HALO)) < 40


def saturation(picture, box):
    """Mean (max - min) channel spread of the opaque pixels in box: faded figures have little."""
    x0, y0, x1, y1 = (int(v) for v in box)
    spreads = [max(p[:3]) - min(p[:3]) for y in range(y0, y1) for x in range(x0, x1)
               for p in [pixel(picture, x, y)] if p[3] > 200 and not is_halo(p)]
    return sum(spreads) / max(1, len(spreads))


class CatalogueTest(unittest.TestCase):
    BAD = [
        ("a group of one", {"group": ["👦"]}, "must be {\"group\": [2 to 5 emoji]"),
        ("a group of six", {"group": ["👦"] * 6}, "must be {\"group\": [2 to 5 emoji]"),
        ("a mark past the group", {"group": ["👨", "👩"], "mark": 2}, "marks person 2, not one of its 2"),
        ("a mark that is no number", {"group": ["👨", "👩"], "mark": True}, "marks person True"),
        ("a misspelt key", {"group": ["👨", "👩"], "marked": 0}, "must be {\"group\""),
        ("no emoji", [], "needs one to 3 emoji"),
        ("four emoji", ["👨", "👩", "👦", "👧"], "needs one to 3 emoji"),
        ("a drawing without shapes", {"figures": ["🙂"]}, "must be a group or {\"figures\""),
        ("a shape without a colour", {"shapes": [{"disc": [0.5, 0.5, 0.1]}]}, "shape disc needs a \"colour\" as #rrggbb"),
        ("a colour by name", {"shapes": [{"disc": [0.5, 0.5, 0.1], "colour": "black"}]}, "shape disc needs a \"colour\""),
        ("a disc of two numbers", {"shapes": [{"disc": [0.5, 0.5], "colour": "#000000"}]}, "shape disc has the wrong numbers"),
        ("a polygon of two points", {"shapes": [{"polygon": [[0, 0], [1, 1]], "colour": "#000000"}]},
         "shape polygon has the wrong numbers"),
        ("a shape of no known kind", {"shapes": [{"square": [0, 0, 1], "colour": "#000000"}]},
         "shape {'square': [0, 0, 1], 'colour': '#000000'} must be one of"),
    ]

    def test_each_faulty_entry_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, entry, expected in self.BAD:
                with self.subTest(name):
                    Path(folder, subjects.CATALOGUE_FILE).write_text(json.dumps({"kid": entry}), encoding="utf-8")
                    with self.assertRaises(subjects.SubjectError) as caught:
                        subjects.load_catalogue(folder)
                    self.assertIn("subject 'kid' " + expected, str(caught.exception))

    def test_a_group_loads_and_lists_its_people(self):
        entry = {"group": ["🧔‍♂️", "👦", "👩"], "mark": 1}
        with tempfile.TemporaryDirectory() as folder:
            Path(folder, subjects.CATALOGUE_FILE).write_text(json.dumps({"son": entry}), encoding="utf-8")
            self.assertEqual(subjects.load_catalogue(folder), {"son": entry})
        self.assertEqual(subjects.figures(entry), ["🧔‍♂️", "👦", "👩"])
        self.assertEqual(subjects.missing_glyphs(entry), [])
        # Two marks on one family are two pictures, and so two recipes.
        self.assertNotEqual(subjects.recipe(entry), subjects.recipe(dict(entry, mark=0)))


class DrawnPictureTest(unittest.TestCase):
    def test_shapes_are_drawn_over_the_figures_where_they_are_placed(self):
        face = subjects.subject_rgba(["🙂"])
        patched = subjects.subject_rgba({"figures": ["🙂"], "shapes": [
            {"disc": [0.63, 0.42, 0.12], "colour": "#102030"},
            {"polygon": [[0.1, 0.8], [0.3, 0.8], [0.3, 0.9], [0.1, 0.9]], "colour": "#e0e000", "outline": True}]})
        self.assertEqual(pixel(patched, 0.63 * SIZE, 0.42 * SIZE), (16, 32, 48, 255), "the disc covers the eye")
        self.assertEqual(pixel(patched, 0.2 * SIZE, 0.85 * SIZE), (224, 224, 0, 255), "the polygon is filled")
        rim = pixel(patched, 0.2 * SIZE, 0.8 * SIZE - 2)
        self.assertLess(max(rim[:3]), 90, "an outlined shape has a dark rim")
        # Away from the shapes the face is drawn as without them.
        self.assertEqual(pixel(patched, 0.37 * SIZE, 0.7 * SIZE), pixel(face, 0.37 * SIZE, 0.7 * SIZE))
        self.assertNotEqual(pixel(face, 0.63 * SIZE, 0.42 * SIZE), (16, 32, 48, 255))

    def test_a_drawing_alone_is_clear_around_its_shapes(self):
        drawn = subjects.subject_rgba({"shapes": [{"star": [0.5, 0.5, 0.3, 0.15, 5], "colour": "#ff0000"}]})
        self.assertEqual(pixel(drawn, 0.5 * SIZE, 0.5 * SIZE), (255, 0, 0, 255))
        self.assertEqual(pixel(drawn, 5, 5)[3], 0)
        self.assertEqual(subjects.figures({"shapes": []}), [])


class GroupPictureTest(unittest.TestCase):
    FAMILY = ["🧔‍♂️", "👩", "👦"]

    @classmethod
    def setUpClass(cls):
        cls.marked = {mark: subjects.subject_rgba({"group": cls.FAMILY, "mark": mark}) for mark in range(3)}
        cls.plain = subjects.subject_rgba({"group": cls.FAMILY})

    def arrow_columns(self, picture):
        return {x for y in range(SIZE) for x in range(SIZE) if is_arrow(pixel(picture, x, y))}

    def test_the_arrow_and_halo_fall_on_the_marked_person_only(self):
        for mark, picture in self.marked.items():
            with self.subTest(mark=mark):
                places = subjects.group_places(self.FAMILY, mark)
                cx, cy, pixels = places[mark]
                columns = self.arrow_columns(picture)
                self.assertTrue(columns, "an arrow is drawn")
                self.assertLess(abs(sum(columns) / len(columns) - cx), 4, "the arrow points at the meant person")
                self.assertGreater(pixels, max(p[2] for i, p in enumerate(places) if i != mark),
                                   "the meant person is the largest")
                # The halo shows around the meant person's head, beside the face.
                ring = [pixel(picture, cx + dx, cy - pixels * 0.5) for dx in range(-int(pixels * 0.5), int(pixels * 0.5))]
                self.assertTrue(any(is_halo(p) for p in ring), "a halo stands behind the meant person")
                for other, (ox, _oy, opixels) in enumerate(places):
                    if other != mark:
                        self.assertFalse(any(abs(x - ox) < opixels * 0.25 for x in columns if abs(x - cx) > pixels * 0.3),
                                         f"no arrow over person {other}")

    def test_the_others_fade_and_the_meant_person_keeps_their_colours(self):
        for mark, picture in self.marked.items():
            places = subjects.group_places(self.FAMILY, mark)

            def face(place):
                cx, cy, pixels = place
                return (cx - pixels * 0.2, cy - pixels * 0.1, cx + pixels * 0.2, cy + pixels * 0.25)

            meant = saturation(picture, face(places[mark]))
            for other, place in enumerate(places):
                if other != mark:
                    with self.subTest(mark=mark, other=other):
                        self.assertLess(saturation(picture, face(place)), meant * 0.6)

    def test_a_group_without_a_mark_shows_everyone_alike(self):
        self.assertEqual(self.arrow_columns(self.plain), set())
        self.assertFalse(any(is_halo(pixel(self.plain, x, y)) for y in range(0, SIZE, 2) for x in range(0, SIZE, 2)))
        places = subjects.group_places(self.FAMILY)
        faces = [saturation(self.plain, (cx - p * 0.2, cy - p * 0.1, cx + p * 0.2, cy + p * 0.25)) for cx, cy, p in places]
        self.assertGreater(min(faces), max(faces) * 0.6, "nobody is faded")
        # Children stand shorter than the grown-ups, on the same floor.
        (_x0, y0, father), (_x1, y1, mother), (_x2, y2, boy) = places
        self.assertEqual(father, mother)
        self.assertLess(boy, father * 0.8)
        self.assertAlmostEqual(y0 + father / 2, y2 + boy / 2, delta=1)

    def test_every_person_stays_inside_the_picture(self):
        for group in (["👨", "👩"], self.FAMILY, ["🧔‍♂️", "👦", "👧", "👩"], ["👴", "👵", "👨", "👩", "👶"]):
            for mark in [None] + list(range(len(group))):
                for cx, cy, pixels in subjects.group_places(group, mark):
                    with self.subTest(group=group, mark=mark):
                        self.assertGreaterEqual(cx - pixels / 2, 0)
                        self.assertLessEqual(cx + pixels / 2, SIZE)
                        self.assertGreaterEqual(cy - pixels / 2, 0)
                        self.assertLessEqual(cy + pixels / 2, SIZE)


def _strip_article(word):
    return re.sub(r"^(the|a|an|to) ", "", word)


# Sentence pages that name their word in another form (or say it through what they show).
OTHER_FORMS = {"son": "Mum", "daughter": "Dad", "rowing_boat": "boat", "applause": "claps", "to_cry": "cries",
               "to_fly": "flies"}


class AuthoredPicturesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.book = book.load(CONTENT / "book")
        cls.catalogue = cls.book.subjects

    def test_family_words_mark_the_right_person_in_a_group(self):
        for word, kind in KIN:
            with self.subTest(word):
                entry = self.catalogue[word]
                self.assertIsInstance(entry, dict, "drawn as a group")
                self.assertIn("mark", entry, "the meant person is marked")
                group, mark = entry["group"], entry["mark"]
                self.assertIn(group[mark], kind)
                self.assertGreaterEqual(len(group), 2, "shown with the family it belongs to")

    def test_father_and_mother_are_a_man_and_a_woman_with_different_faces(self):
        father, mother = self.catalogue["father"], self.catalogue["mother"]
        dad, mum = father["group"][father["mark"]], mother["group"][mother["mark"]]
        self.assertIn(dad, MEN)
        self.assertIn(mum, WOMEN)
        self.assertNotEqual(dad, mum)
        # Where each stands marked, the two pictures differ in most of the face.
        dad_picture, mum_picture = subjects.subject_rgba(father), subjects.subject_rgba(mother)
        cx, cy, pixels = subjects.group_places(father["group"], father["mark"])[father["mark"]]
        differing = sum(1 for y in range(int(cy - pixels / 3), int(cy + pixels / 3))
                        for x in range(int(cx - pixels / 3), int(cx + pixels / 3))
                        if max(abs(a - b) for a, b in zip(pixel(dad_picture, x, y), pixel(mum_picture, x, y))) > 40)
        self.assertGreater(differing, (pixels * 2 / 3) ** 2 * 0.25)

    def test_no_two_words_share_a_picture(self):
        seen = {}
        for name, entry in self.catalogue.items():
            key = subjects.recipe(entry)
            self.assertNotIn(key, seen, f"{name} is drawn exactly as {seen.get(key)}")
            seen[key] = name

    def test_no_two_subjects_of_a_lesson_share_their_main_figure(self):
        def main(entry):
            # A group is told apart by whom it marks and by who stands in it; a drawing by its shapes.
            if isinstance(entry, dict) and "shapes" in entry:
                return subjects.recipe(entry)
            if isinstance(entry, dict):
                return (entry["group"][entry["mark"]] if "mark" in entry else None, tuple(sorted(entry["group"])))
            return entry[0]

        for chapter in self.book.chapters:
            for exercise in chapter.exercises:
                shown = chapter.resolved(exercise) if not exercise.is_review else []
                seen = {}
                for page in shown:
                    key = main(self.catalogue[page.subject])
                    with self.subTest(f"{chapter.chapter.theme}/{chapter.chapter.folder}/{exercise.folder}"):
                        self.assertNotIn(key, seen, f"{page.subject} looks like {seen.get(key)}")
                    seen[key] = page.subject

    def test_each_sentence_names_what_its_picture_shows(self):
        for chapter in self.book.chapters:
            exercises = chapter.exercises
            for sentences, words in ((exercises[2], exercises[0]), (exercises[3], exercises[1])):
                for number, (sentence, word) in enumerate(zip(sentences.pages, words.pages), 1):
                    where = f"{chapter.chapter.theme}/{chapter.chapter.folder}/{sentences.folder}/{number:02d}"
                    with self.subTest(where):
                        self.assertEqual(sentence.subject, word.subject, "page n uses the word of page n")
                        said = OTHER_FORMS.get(word.subject, _strip_article(word.texts["English"])[:4])
                        self.assertIn(said.lower(), sentence.texts["English"].lower(),
                                      f"shows {word.subject} but says {sentence.texts['English']!r}")

    def test_the_audit_lists_every_subject_a_page_shows_with_its_words(self):
        rows = {}
        for line in AUDIT.read_text(encoding="utf-8").splitlines():
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if line.startswith("|") and len(cells) == 5 and cells[0].startswith("`"):
                rows[cells[0].strip("`")] = cells[1:]
        languages = catalogue.BOOK_LANGUAGES
        for chapter in self.book.chapters:
            for exercise in chapter.exercises[:2]:
                for page in exercise.pages:
                    with self.subTest(page.subject):
                        self.assertIn(page.subject, rows, "the audit has a row for every word")
                        *words, shows = rows[page.subject]
                        self.assertEqual(words, [page.texts[language] for language in languages])
                        self.assertGreaterEqual(len(shows), 3, "and says what its picture shows")


if __name__ == "__main__":
    unittest.main()
