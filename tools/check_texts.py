#!/usr/bin/env python3
"""Checks the interface texts before they ship.

Classic menu: content/resources/Languages/{English,Espanol,French}.json must be JSON
objects of non-empty strings with one and the same set of ids, covering every id of
tools/text_ids.txt. Panel menu: content/shipped/languageFile.csv must be LF-only,
four cells on every row, a Key;English;French;Spanish style header, unique ids and
no empty cell.

Usage: tools/check_texts.py [REPO_ROOT]   (default: the folder above this script)
Exits 0 when everything holds, 1 after listing every problem found.
"""

import json
import sys
from pathlib import Path

LANGUAGE_FILES = ("English", "Espanol", "French")
CSV_LANGUAGES = ("English", "French", "Spanish")
CSV_CELLS = 4

# The menu glues a number straight after these texts ("Lesson " + "2"), so without a
# trailing space the screen would read "Lesson2".
FOLLOWED_BY_NUMBER = ("lesson",)


class DuplicateId(ValueError):
    pass


def _reject_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise DuplicateId(f'id "{key}" appears twice')
        seen[key] = value
    return seen


def read_utf8(path, problems):
    try:
        return path.read_bytes().decode("utf-8")
    except FileNotFoundError:
        problems.append(f"{path}: file is missing")
    except UnicodeDecodeError as error:
        problems.append(f"{path}: not valid UTF-8 ({error})")
    return None


def load_required_ids(path, problems):
    text = read_utf8(path, problems)
    if text is None:
        return []
    ids = []
    for number, line in enumerate(text.split("\n"), start=1):
        if line == "":
            continue
        if line != line.strip():
            problems.append(f"{path}:{number}: id has leading or trailing spaces")
        if line in ids:
            problems.append(f'{path}:{number}: id "{line}" listed twice')
        ids.append(line)
    if not ids:
        problems.append(f"{path}: no ids listed")
    return ids


def load_language(path, problems):
    text = read_utf8(path, problems)
    if text is None:
        return None
    try:
        data = json.loads(text, object_pairs_hook=_reject_duplicates)
    except DuplicateId as error:
        problems.append(f"{path}: {error}")
        return None
    except json.JSONDecodeError as error:
        problems.append(f"{path}: JSON does not parse ({error})")
        return None
    if not isinstance(data, dict):
        problems.append(f"{path}: top level must be a JSON object")
        return None
    for key, value in data.items():
        if not isinstance(value, str):
            problems.append(f'{path}: id "{key}" must hold a string, holds {type(value).__name__}')
        elif value.strip() == "":
            problems.append(f'{path}: id "{key}" has an empty text')
    return data


def check_languages(root, required, problems):
    folder = root / "content" / "resources" / "Languages"
    loaded = {}
    for name in LANGUAGE_FILES:
        data = load_language(folder / f"{name}.json", problems)
        if data is not None:
            loaded[name] = data
    for name, data in loaded.items():
        path = folder / f"{name}.json"
        for key in required:
            if key not in data:
                problems.append(f'{path}: required id "{key}" is missing')
        for key in FOLLOWED_BY_NUMBER:
            value = data.get(key)
            if isinstance(value, str) and value.strip() and not value[-1].isspace():
                problems.append(f'{path}: id "{key}" must end with a space (a number follows it)')
    if len(loaded) > 1:
        union = set().union(*(set(d) for d in loaded.values()))
        for name, data in loaded.items():
            for key in sorted(union - set(data)):
                problems.append(f'{folder / (name + ".json")}: id "{key}" is in another language file but not here')
    return loaded


def check_csv(root, problems):
    path = root / "content" / "shipped" / "languageFile.csv"
    text = read_utf8(path, problems)
    if text is None:
        return 0
    if "\r" in text:
        line = text[: text.index("\r")].count("\n") + 1
        problems.append(f"{path}:{line}: carriage return found; rows must end with LF only")
    if text.startswith("\ufeff"):
        problems.append(f"{path}: starts with a byte-order mark")
    if not text.endswith("\n"):
        problems.append(f"{path}: last row must end with a newline")
    rows = text.split("\n")
    if rows and rows[-1] == "":
        rows.pop()
    if not rows:
        problems.append(f"{path}: file is empty")
        return 0
    header = rows[0].split(";")
    if len(header) != CSV_CELLS:
        problems.append(f"{path}:1: header has {len(header)} cells, expected {CSV_CELLS}")
    elif header[0] == "":
        problems.append(f"{path}:1: header cell 0 (the id column) is empty")
    elif sorted(header[1:]) != sorted(CSV_LANGUAGES):
        problems.append(f"{path}:1: header languages are {header[1:]}, expected each of {list(CSV_LANGUAGES)} once")
    seen = {}
    for number, row in enumerate(rows[1:], start=2):
        if row == "":
            problems.append(f"{path}:{number}: empty row")
            continue
        cells = row.split(";")
        if len(cells) != CSV_CELLS:
            problems.append(f"{path}:{number}: {len(cells)} cell(s), expected {CSV_CELLS} (is there a ';' inside a text?)")
            continue
        for column, cell in enumerate(cells):
            if cell.strip() == "":
                what = "id" if column == 0 else f'"{header[column]}" text' if len(header) == CSV_CELLS else "text"
                problems.append(f"{path}:{number}: empty {what}")
        key = cells[0]
        if key in seen:
            problems.append(f'{path}:{number}: id "{key}" already used on row {seen[key]}')
        else:
            seen[key] = number
    return len(seen)


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    problems = []
    required = load_required_ids(root / "tools" / "text_ids.txt", problems)
    loaded = check_languages(root, required, problems)
    csv_ids = check_csv(root, problems)
    if problems:
        for problem in problems:
            print(f"error: {problem}", file=sys.stderr)
        print(f"{len(problems)} problem(s) in the interface texts", file=sys.stderr)
        return 1
    ids = len(next(iter(loaded.values())))
    print(f"texts OK: {len(LANGUAGE_FILES)} language files with {ids} ids each "
          f"({len(required)} required), {csv_ids} table rows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
