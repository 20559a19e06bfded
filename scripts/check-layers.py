#!/usr/bin/env python3
"""Fails on an #include in src/ that goes up or sideways in the layer order.

The order is read from docs/architecture.md: the fenced block after the line
"<!-- layers -->" holds one layer per line, lowest first, as "N  folder/ [folder/ ...]  text".
A file in src/A/ may include "B/..." only when B is A or B's layer is lower than A's; folders
on one layer never include each other. Every folder of src/ must be in the list.

  scripts/check-layers.py              check the repository (exit 1 on a bad include)
  scripts/check-layers.py --graph      print the folder-to-folder include counts and cycles
  scripts/check-layers.py --self-test  check that the check catches bad includes
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]*"')
MARKER = "<!-- layers -->"


def read_layers(root):
    """{folder: level} from the architecture page."""
    path = os.path.join(root, "docs", "architecture.md")
    with open(path, encoding="utf-8") as page:
        lines = page.read().splitlines()
    try:
        start = lines.index(MARKER)
    except ValueError:
        sys.exit(f"{path}: no '{MARKER}' line before the layer list")
    layers = {}
    fenced = False
    for line in lines[start + 1:]:
        if line.startswith("```"):
            if fenced:
                break
            fenced = True
            continue
        words = line.split()
        if not fenced or not words or not words[0].isdigit():
            continue
        for word in words[1:]:
            if not word.endswith("/"):
                break
            layers[word.rstrip("/")] = int(words[0])
    if not layers:
        sys.exit(f"{path}: the block after '{MARKER}' lists no layers")
    return layers


def includes(root):
    """(file, line number, own folder, included folder) of every folder include in src/."""
    src = os.path.join(root, "src")
    for folder, _, files in sorted(os.walk(src)):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            own = os.path.relpath(path, src).split(os.sep)[0]
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield os.path.relpath(path, root), number, own, match.group(1)


def check(root):
    layers = read_layers(root)
    problems = []
    src = os.path.join(root, "src")
    for entry in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, entry)) and entry not in layers:
            problems.append(f"src/{entry}/ is not in the layer list of docs/architecture.md")
    for path, number, own, target in includes(root):
        if own == target or own not in layers:
            continue
        if target not in layers:
            problems.append(f"{path}:{number}: includes {target}/, which is no folder of src/")
        elif layers[target] > layers[own]:
            problems.append(f"{path}:{number}: {own}/ (layer {layers[own]}) includes "
                            f"{target}/ (layer {layers[target]}), a higher layer")
        elif layers[target] == layers[own]:
            problems.append(f"{path}:{number}: {own}/ includes {target}/, "
                            f"a sibling on layer {layers[own]}")
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("include order broken: see the layers in docs/architecture.md", file=sys.stderr)
    return 1 if problems else 0


def graph(root):
    edges = {}
    for _, _, own, target in includes(root):
        if own != target:
            edges[(own, target)] = edges.get((own, target), 0) + 1
    for (own, target), count in sorted(edges.items()):
        print(f"{own:>10} -> {target:<10} {count}")
    cycles = sorted({tuple(sorted(pair)) for pair in edges if pair[::-1] in edges})
    # Longer cycles: a folder that reaches itself through others.
    folders = {folder for pair in edges for folder in pair}
    reach = {f: {t for (o, t) in edges if o == f} for f in folders}
    changed = True
    while changed:
        changed = False
        for folder in folders:
            more = set().union(*(reach[t] for t in reach[folder])) - reach[folder]
            if more:
                reach[folder] |= more
                changed = True
    looping = sorted(f for f in folders if f in reach[f])
    print("two-folder cycles:", ", ".join(" <-> ".join(c) for c in cycles) or "none")
    print("folders on a cycle:", ", ".join(looping) or "none")
    return 0


def self_test(root):
    """A copy of the layer list with a good tree passes; an upward and a sideways include fail."""
    script = os.path.abspath(__file__)
    cases = [
        ("good", 'src/session/A.h', '#include "platform/B.h"\n', 0, None),
        ("upward", 'src/transfer/A.cpp', '#include <string>\n#include "session/B.h"\n', 1,
         "src/transfer/A.cpp:2: transfer/ (layer 1) includes session/ (layer 2), a higher layer"),
        ("sideways", 'src/download/A.cpp', '#include "desktop/B.h"\n', 1,
         "src/download/A.cpp:1: download/ includes desktop/, a sibling on layer 5"),
        ("unlisted", 'src/extra/A.cpp', '\n', 1,
         "src/extra/ is not in the layer list of docs/architecture.md"),
    ]
    failed = 0
    for name, path, text, status, message in cases:
        with tempfile.TemporaryDirectory() as tree:
            os.makedirs(os.path.join(tree, "docs"))
            shutil.copy(os.path.join(root, "docs", "architecture.md"), os.path.join(tree, "docs"))
            for folder in read_layers(root):
                os.makedirs(os.path.join(tree, "src", folder))
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), "w", encoding="utf-8") as out:
                out.write(text)
            run = subprocess.run([sys.executable, script, "--root", tree], capture_output=True,
                                 text=True, check=False)
            ok = run.returncode == status and (message is None or message in run.stderr)
            print(f"{'ok  ' if ok else 'FAIL'} {name}: exit {run.returncode}")
            if not ok:
                print(run.stderr, file=sys.stderr)
                failed = 1
    return failed


def main(args):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if "--root" in args:
        root = args[args.index("--root") + 1]
    if "--graph" in args:
        return graph(root)
    if "--self-test" in args:
        return self_test(root)
    return check(root)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
