#!/usr/bin/python3
"""Regenerates the fixture profile into a temporary folder and compares it,
file by file and byte by byte, with the committed tools/catalogue/fixtures.

  check_fixtures.py            compare; exit 1 on any difference
  check_fixtures.py --update   rewrite the committed fixtures
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
sys.path.insert(0, HERE)

# Fixtures are always sealed with the default key.
os.environ.pop("TESSARY_TABLE_KEY_SEED", None)

import bundle  # noqa: E402
import fixture  # noqa: E402


def tree(root):
    found = {}
    for base, _, names in os.walk(root):
        for n in names:
            if n == "README.md" and base == root:
                continue  # hand-written
            path = os.path.join(base, n)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def main():
    files = fixture.generate()
    if "--update" in sys.argv[1:]:
        for rel in tree(FIXTURES):
            os.remove(os.path.join(FIXTURES, rel))
        bundle.write_tree(FIXTURES, files)
        print(f"rewrote {len(files)} fixture files in {FIXTURES}")
        return 0
    tmp = tempfile.mkdtemp(prefix="catalogue-fixtures-")
    try:
        bundle.write_tree(tmp, files)
        fresh, committed = tree(tmp), tree(FIXTURES)
    finally:
        shutil.rmtree(tmp)
    problems = []
    for rel in sorted(set(fresh) | set(committed)):
        if rel not in committed:
            problems.append(f"not committed: {rel}")
        elif rel not in fresh:
            problems.append(f"no longer generated: {rel}")
        elif fresh[rel] != committed[rel]:
            problems.append(f"differs: {rel}")
    if problems:
        print("\n".join(problems))
        print("fixtures are out of date: run tools/catalogue/check_fixtures.py "
              "--update and commit the result")
        return 1
    print(f"{len(fresh)} fixture files regenerate byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
