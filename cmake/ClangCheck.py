#!/usr/bin/env python3
"""Checks that clang accepts the sources the fuzz targets compile.

The fuzz programs are built with clang (scripts/fuzz), the rest of the
project with g++, which accepts some C++ that clang 14 refuses. This runs
clang's front end alone (-fsyntax-only: no code generation, no objects) over
those sources, with each source's own flags from the build's
compile_commands.json, several at a time.

    ClangCheck.py COMPILE_COMMANDS SOURCE_LIST [--jobs N] [--compiler clang++-14] [--launcher WORDS]

SOURCE_LIST names one source a line (written by fuzz/CMakeLists.txt). The
launcher (the build's compiler-cache command, words parted by "|") keeps
each source's verdict: a source, its headers and its flags checked once are
not parsed again until one of them changes (a refused source is never kept).
Exits 0 when clang accepts every source, 1 when it refuses one (its messages
are printed), and 77 (a skipped test) when the compiler is not installed.
"""

import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

SKIPPED = 77

# Options of the g++ command that clang does not take or that only matter for
# writing objects and dependency files.
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD", "-fdiagnostics-color=always", "-Winvalid-pch"}
# g++'s own tuning, set on a few sources only when the compiler is g++.
DROPPED_PREFIXES = ("-fvect-cost-model",)


def forced_header(header):
    """The -include options for a header forced on the command: none for the
    build's precompiled header, which only gathers headers the sources include
    themselves and whose g++ form clang cannot read, so each source is checked
    as it stands on its own."""
    if header.endswith("cmake_pch.hxx"):
        return []
    return ["-include", header]


def clang_command(entry, compiler, launcher):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # The compiler cache's launcher stands before the compiler: the compiler is
    # the first word after it that names a C++ compiler.
    start = next((i for i, w in enumerate(words) if "++" in os.path.basename(w)), None)
    if start is None:
        raise ValueError("no C++ compiler in the command of " + entry["file"])
    command = launcher + [compiler]
    skip = False
    included = False
    for word in words[start + 1:]:
        if skip:
            skip = False
            continue
        if included:
            included = False
            command += forced_header(word)
            continue
        if word == "-include":
            included = True
            continue
        if word in DROPPED_WITH_VALUE:
            skip = True
            continue
        if word in DROPPED or word.startswith(DROPPED_PREFIXES):
            continue
        command.append(word)
    # Warnings are g++'s business: only errors fail the check.
    command += ["-fsyntax-only", "-w", "-Wno-unknown-warning-option", "-fno-color-diagnostics"]
    return command


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("compile_commands")
    parser.add_argument("source_list")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--compiler", default="clang++-14")
    parser.add_argument("--launcher", default="")
    args = parser.parse_args()

    compiler = shutil.which(args.compiler)
    if not compiler:
        print(f"SKIPPED: {args.compiler} is not installed (scripts/install-deps installs it); "
              "the sources the fuzz targets compile were not checked with clang.")
        return SKIPPED

    launcher = [w for w in args.launcher.split("|") if w]
    with open(args.source_list, encoding="utf-8") as f:
        wanted = {os.path.realpath(line.strip()) for line in f if line.strip()}
    with open(args.compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    chosen = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path in wanted and path not in chosen:
            chosen[path] = entry
    missing = sorted(wanted - chosen.keys())
    if missing:
        print("FAILED: no compile command for " + ", ".join(missing))
        return 1

    def check(item):
        path, entry = item
        result = subprocess.run(clang_command(entry, compiler, launcher), cwd=entry["directory"], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, errors="replace")
        return path, result.returncode, result.stdout

    began = time.monotonic()
    failures = []
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for path, status, output in pool.map(check, sorted(chosen.items())):
            if status != 0:
                failures.append(path)
                print(f"--- {path}\n{output}", end="" if output.endswith("\n") else "\n")
    children = os.times()
    cpu = children.children_user + children.children_system
    print(f"{len(chosen)} sources checked with {args.compiler} in {time.monotonic() - began:.0f} s "
          f"({cpu:.0f} CPU seconds, {args.jobs} at a time)")
    if failures:
        print(f"FAILED: {args.compiler} refuses {len(failures)} of them:")
        for path in failures:
            print("  " + path)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
