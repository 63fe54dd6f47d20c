#!/usr/bin/env bash
# Injects single faults of common kinds into the sources of one folder of src, one at a time,
# builds, runs that folder's test program and prints every fault that no test noticed (a
# survivor). Run by hand, not in CI: a whole folder takes an hour or more.
#
#   scripts/mutate.sh vr                 # every fault of src/vr against vr_tests
#   scripts/mutate.sh ar --sample 60     # 60 of them, spread over the folder (the same 60 each run)
#   scripts/mutate.sh vr --again         # only the survivors of the last run, against today's tests
#   scripts/mutate.sh vr --list          # the faults it would inject, without building
#   scripts/mutate.sh vr --at main       # the tree of a commit instead of the worktree
#
# The faults: a comparison turned (< and <=, > and >=, == and !=), && and || swapped, true and
# false swapped, a negation dropped, + and - swapped, an integer one higher, a decimal doubled,
# a statement left out. It works on a copy of the tree in build-mutate/ (SG_MUTATE_DIR), with a
# plain unoptimised build of its own there, so the worktree and its builds stay untouched.
# A fault that does not compile counts as neither killed nor survived. SG_JOBS caps the build
# (4 unless given); SG_MUTANT_TIMEOUT (seconds, 300) ends a test run that a fault made hang.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, random, re, shutil, subprocess, sys, time

args = sys.argv[1:]
if not args or args[0].startswith("-"):
    sys.exit("usage: scripts/mutate.sh FOLDER [--sample N] [--again] [--list]")
folder = args[0].strip("/").removeprefix("src/")
sample = None
again = "--again" in args
listing = "--list" in args
at = args[args.index("--at") + 1] if "--at" in args else None
if "--sample" in args:
    sample = int(args[args.index("--sample") + 1])
root = os.getcwd()
if not os.path.isdir(os.path.join("src", folder)):
    sys.exit(f"no folder src/{folder}")
work = os.path.abspath(os.environ.get("SG_MUTATE_DIR", "build-mutate"))
tree = os.path.join(work, "tree")
build = os.path.join(work, "build")  # set again below once the tree is known
jobs = os.environ.get("SG_JOBS", "4")
timeout = int(os.environ.get("SG_MUTANT_TIMEOUT", "300"))
survivors_file = os.path.join(work, f"{folder}-survivors.txt")
target = f"{folder}_tests"

RELATIONS = [(" <= ", " < "), (" < ", " <= "), (" >= ", " > "), (" > ", " >= "), (" == ", " != "), (" != ", " == ")]
SWAPS = RELATIONS + [(" && ", " || "), (" || ", " && "), (" + ", " - "), (" - ", " + "), (" += ", " -= "), (" -= ", " += ")]
WORDS = [("true", "false"), ("false", "true")]
STATEMENT = re.compile(r"^\s+(?!return\b|break\b|continue\b|co_return\b|co_await\b|case\b|default\b)"
                       r"[A-Za-z_][\w:]*(\.|->|\(|\s*=[^=]|\s*\+=|\s*-=|\+\+|--).*;\s*$")


def masked(line):
    """The line with string and character literals blanked out, and without its comment."""
    out, quote, escaped = [], None, False
    for i, c in enumerate(line):
        if quote:
            out.append(" " if c != quote or escaped else c)
            if c == quote and not escaped:
                quote = None
            escaped = c == "\\" and not escaped
            continue
        if c in "\"'":
            quote = c
        elif line.startswith("//", i):
            break
        out.append(c)
    return "".join(out)


def faults_of(path):
    faults = []
    with open(path) as f:
        lines = f.read().split("\n")
    in_block_comment = False
    for n, line in enumerate(lines):
        text = line.strip()
        if in_block_comment or text.startswith("/*"):
            in_block_comment = "*/" not in text
            continue
        if not text or text.startswith(("#", "//", "static_assert")):
            continue
        m = masked(line)
        for old, new in SWAPS:
            for hit in re.finditer(re.escape(old), m):
                faults.append((n, hit.start(), old, new))
        for old, new in WORDS:
            for hit in re.finditer(rf"\b{old}\b", m):
                faults.append((n, hit.start(), old, new))
        for hit in re.finditer(r"(?<=[(\s])!(?=[A-Za-z_(])", m):
            faults.append((n, hit.start(), "!", ""))
        for hit in re.finditer(r"(?<![\w.])(\d+)(?![\w.'])", m):
            faults.append((n, hit.start(), hit.group(1), str(int(hit.group(1)) + 1)))
        for hit in re.finditer(r"(?<![\w.])(\d+\.\d+)f?(?![\w.])", m):
            value = hit.group(1)
            if float(value) != 0:
                faults.append((n, hit.start(), value, repr(float(value) * 2)))
        if STATEMENT.match(m) and not m.rstrip().endswith(("{", ",")) and m.count("(") == m.count(")"):
            indent = len(line) - len(line.lstrip())
            faults.append((n, indent, line[indent:], ";"))
    return lines, faults


def describe(rel, n, col, old, new):
    return f"{rel}:{n + 1}:{col + 1}: {old.strip() or old!r} -> {new.strip() or '(nothing)'}"


def key_of(rel, line, col, old, new):
    """A fault by its file, its line's text and its place in it: it still names the same fault
    when lines above it were added or removed."""
    indent = len(line) - len(line.lstrip())
    return repr((rel, line.strip(), col - indent, old, new))


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


# A copy of the tree (the worktree's tracked and new files without builds, or a commit's), in
# which the faults are made and built.
if os.path.exists(tree):
    shutil.rmtree(tree)
os.makedirs(tree)
if at:
    archive = subprocess.run(["git", "archive", at], stdout=subprocess.PIPE, check=True).stdout
    subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
else:
    for rel in filter(None, run(["git", "ls-files", "-co", "--exclude-standard"]).stdout.split("\n")):
        if rel.startswith("build") or not os.path.isfile(rel):
            continue
        os.makedirs(os.path.join(tree, os.path.dirname(rel)), exist_ok=True)
        shutil.copy2(rel, os.path.join(tree, rel))

# A build of its own per commit, so that files of older dates from an archive never meet objects of
# a newer tree; and the folder's files all rebuilt once, in case a run ended on a fault's object.
build = os.path.join(work, "build-" + re.sub(r"[^\w.-]", "_", at) if at else "build")
now = time.time()
for name in os.listdir(os.path.join(tree, "src", folder)):
    os.utime(os.path.join(tree, "src", folder, name), (now, now))

sources = sorted(
    os.path.join("src", folder, name)
    for name in os.listdir(os.path.join(tree, "src", folder))
    if name.endswith(".cpp")
)
mutants = []
file_lines = {}
for rel in sources:
    lines, faults = faults_of(os.path.join(tree, rel))
    file_lines[rel] = lines
    for n, col, old, new in faults:
        mutants.append((rel, n, col, old, new))
if again:
    if not os.path.exists(survivors_file):
        sys.exit(f"no survivors recorded in {survivors_file}")
    wanted = {entry.split("\t", 1)[1] for entry in open(survivors_file).read().split("\n") if "\t" in entry}
    mutants = [(rel, n, col, old, new) for rel, n, col, old, new in mutants
               if key_of(rel, file_lines[rel][n], col, old, new) in wanted]
elif sample is not None and sample < len(mutants):
    picked = sorted(random.Random(folder).sample(range(len(mutants)), sample))
    mutants = [mutants[i] for i in picked]
if listing:
    for m in mutants:
        print(describe(*m))
    print(f"{len(mutants)} faults")
    sys.exit(0)

configure = run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
                 "-DSG_BUILD_BENCH=OFF"])
if configure.returncode != 0:
    sys.exit(configure.stdout)


def build_and_test():
    made = run(["cmake", "--build", build, "--target", target, "--parallel", jobs])
    if made.returncode != 0:
        return "unbuilt"
    try:
        tested = run([os.path.join(build, "tests", target), "--gtest_brief=1"], cwd=build, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "killed"
    return "survived" if tested.returncode == 0 else "killed"


run(["cmake", "--build", build, "--target", target, "--parallel", jobs])
content = run([os.path.join(tree, "scripts", "generate-content.sh"), build], cwd=tree)
if content.returncode != 0:
    sys.exit(content.stdout)
if build_and_test() != "survived":
    sys.exit(f"{target} does not pass on the unchanged tree; nothing to measure")

counts = {"killed": 0, "survived": 0, "unbuilt": 0}
survivors = []
started = time.time()
for i, (rel, n, col, old, new) in enumerate(mutants, 1):
    path = os.path.join(tree, rel)
    original = open(path).read()
    lines = original.split("\n")
    line = lines[n]
    lines[n] = line[:col] + new + line[col + len(old):]
    with open(path, "w") as f:
        f.write("\n".join(lines))
    try:
        outcome = build_and_test()
    finally:
        with open(path, "w") as f:
            f.write(original)
        # The restored file must look older than the mutant's object, or the next build skips it.
        os.utime(path, (time.time(), time.time()))
    counts[outcome] += 1
    name = describe(rel, n, col, old, new)
    if outcome == "survived":
        survivors.append((name, key_of(rel, line, col, old, new)))
    print(f"[{i}/{len(mutants)}] {outcome:8} {name}", flush=True)

with open(survivors_file, "w") as f:
    f.write("".join(f"{name}\t{key}\n" for name, key in survivors))
print(f"\n{folder}: {counts['killed']} killed, {counts['survived']} survived, {counts['unbuilt']} did not build "
      f"({len(mutants)} faults, {time.time() - started:.0f} s); survivors in {survivors_file}:")
for name, _ in survivors:
    print("  " + name)
PY
