"""Where the app looks for lesson content, as its loaders build the paths.

Two loaders read the page files. The classic menu names the language folder after the
interface language, with French read from the English folders ("English", "Espanol"), and
the theme folder after the theme ("Pirate", "Kingdom", "Animal"). The panel menu names the
language folder after the learning language ("English", "French", "Spanish") and the theme
folder after the progress record's theme ("Pirate", "Kingdom", "Animals"). Both read
Learning/<language>/<theme>/<chapter>/<exercise>/{Audio,Image}/<NN>, exercises "0" to "4",
pages "01" to "12". The answer sounds are read from Learning/<interface language>/Commons.
"""

from dataclasses import dataclass

PAGES_PER_EXERCISE = 12
EXERCISES_PER_CHAPTER = 5
# The last exercise is the chapter's review: its pages are listed in the shortcut table.
REVIEW_EXERCISE = EXERCISES_PER_CHAPTER - 1

# Languages of the authored book, in the order of each page's texts, with their speech voice.
BOOK_LANGUAGES = ("English", "Spanish", "French")
VOICES = {"English": "en", "Spanish": "es", "French": "fr"}

# Folders that hold content, one per learning language.
LEARNING_FOLDERS = ("English", "French", "Spanish")
# Interface-language folders read by the classic loader, and the folder each one reads.
CLASSIC_FOLDERS = {"English": "English", "Espanol": "Spanish"}
# Interface-language folders whose Commons hold the answer sounds.
COMMONS_FOLDERS = ("English", "Espanol", "French")
COMMON_SOUNDS = ("success", "fail")
# Spoken by the lesson scenes in the child's language: at a lesson's end, and after a wrong answer.
COMMON_SPEECH = {
    "well_done": {"English": "Well done!", "Spanish": "¡Muy bien!", "French": "Bravo !"},
    "try_again": {"English": "Try again!", "Spanish": "¡Inténtalo otra vez!", "French": "Essaie encore !"},
}

# Written by the lesson scenes where nothing draws text (a VR scene's world canvas): a word picture
# per learning-language folder, of the interface text of that id, as the screen writes it.
COMMON_WRITING = {"well_done_written": "lesson_well_done"}
# The interface's text resource of each learning-language folder (the Commons' language).
TEXT_RESOURCES = {"English": "English", "Spanish": "Espanol", "French": "French"}
TEXT_RESOURCE_FOLDER = "content/resources/Languages"

SHORTCUT_TABLE = "Learning/lessonsShortcutPath"

# First match wins, as the resource store finds files.
AUDIO_EXTENSIONS = (".wav", ".flac", ".ogg")
TEXTURE_EXTENSIONS = (".png",)
TEXT_EXTENSIONS = (".json", ".txt", ".csv", ".bytes")


@dataclass(frozen=True)
class Chapter:
    theme: str  # classic theme folder
    record: str  # progress-record theme name: learning-language theme folder, shortcut key
    folder: str  # chapter folder under the theme
    shortcut: str  # member of the shortcut table's theme record


CHAPTERS = (
    Chapter("Pirate", "Pirate", "Family", "Family"),
    Chapter("Pirate", "Pirate", "Crew", "Crew"),
    Chapter("Pirate", "Pirate", "Jobs", "Jobs"),
    Chapter("Pirate", "Pirate", "Environment", "Environment"),
    Chapter("Kingdom", "Kingdom", "Family", "Family"),
    Chapter("Kingdom", "Kingdom", "Staff", "Staff"),
    Chapter("Kingdom", "Kingdom", "Jobs", "Jobs"),
    Chapter("Kingdom", "Kingdom", "Music", "Music"),
    Chapter("Animal", "Animals", "Emotions", "Emotions"),
    Chapter("Animal", "Animals", "Actions", "Actions"),
    Chapter("Animal", "Animals", "Pirate Animals", "PirateAnimals"),
)

THEME_RECORDS = {chapter.theme: chapter.record for chapter in CHAPTERS}


def page_name(index):
    """File name of the page at 0-based `index`: "01" to "12"."""
    return f"{index + 1:02d}"


def exercise_path(language, theme, chapter, exercise):
    return f"Learning/{language}/{theme}/{chapter}/{exercise}"


def commons_path(language, sound):
    return f"Learning/{language}/Commons/{sound}"


def print_path(chapter, exercise, index):
    """The printable picture of a book page; named like the page's AR target, "0" to "11"."""
    return f"Book/{chapter.theme}/{chapter.folder}/{exercise}/{index}"
