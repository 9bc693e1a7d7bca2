#!/usr/bin/env python3
"""Checks that clang accepts the sources the fuzz targets compile.

The fuzz programs are built with clang (scripts/fuzz), the rest of the
project with g++, which accepts some C++ that clang 14 refuses. This runs
clang's front end alone (-fsyntax-only: no code generation, no objects) over
those sources, with each source's own flags from the build's
compile_commands.json, several at a time.

    ClangCheck.py COMPILE_COMMANDS SOURCE_LIST [--jobs N] [--compiler clang++-14] [--launcher WORDS]
                  [--no-pch]

SOURCE_LIST names one source a line (written by fuzz/CMakeLists.txt). A
source the build compiles in a unity batch (cmake/TessaryCompiling.cmake) is
checked as the fuzz build compiles it too: in its batch, once for all the
batch's files. The
launcher (the build's compiler-cache command, words parted by "|") keeps
each source's verdict: a source, its headers and its flags checked once are
not parsed again until one of them changes (a refused source is never kept).

Most of clang's time on a source goes to the standard library, json and Qt
headers it includes. Those (cmake/Precompiled.h, with the Qt modules each
source's target links) are parsed once into a clang precompiled header for
all the sources that share their flags, made in the folder given by --pch-dir
the first time a source needs it (cmake/clang-check-compiler); --no-pch checks
every source without one.
Exits 0 when clang accepts every source, 1 when it refuses one (its messages
are printed), and 77 (a skipped test) when the compiler is not installed.
"""

import argparse
import hashlib
import json
import os
import re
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


HERE = os.path.dirname(os.path.abspath(__file__))
PCH_HEADER = os.path.join(HERE, "Precompiled.h")
PCH_COMPILER = os.path.join(HERE, "clang-check-compiler")
# Options naming a folder of headers or a header forced on the source: the
# precompiled header reads system headers only and needs the folders of the
# first source that uses it.
PATH_OPTIONS = {"-I", "-isystem", "-iquote", "-idirafter", "-include"}


# The first line of a unity batch of the build folder; each member is an
# include of its path under the source tree.
BATCH_MARK = re.compile(r"// Unity batch \d+ of \S+: ")
BATCH_MEMBER = re.compile(r'#include "([^"]+)"')


def include_folders(words, directory):
    folders = []
    for i, word in enumerate(words):
        if word == "-I" and i + 1 < len(words):
            folders.append(words[i + 1])
        elif word.startswith("-I") and len(word) > 2:
            folders.append(word[2:])
    return [os.path.join(directory, f) for f in folders]


def batch_members(entry):
    """The members of a unity batch's compile command (their paths), or none
    for a command of a file of its own."""
    batch = os.path.join(entry["directory"], entry["file"])
    members = []
    if batch.endswith(".cpp"):
        try:
            with open(batch, encoding="utf-8") as f:
                first = f.readline()
                if BATCH_MARK.match(first):
                    members = [m.group(1) for m in map(BATCH_MEMBER.match, f) if m]
        except OSError:
            pass
    if not members:
        return []
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    folders = [os.path.dirname(batch)] + include_folders(words, entry["directory"])
    found = []
    for member in members:
        path = next((os.path.join(d, member) for d in folders if os.path.isfile(os.path.join(d, member))), None)
        if path is None:
            raise ValueError(f"{batch} includes {member}, which is in none of its include folders")
        found.append(os.path.realpath(path))
    return found


def commands_for(entries, wanted):
    """The compile commands that compile the wanted sources: each source's own,
    or the command of the unity batch it is compiled in, once for the batch.
    Returns ({checked file: entry}, {checked file: [wanted sources in it]})."""
    chosen, holds = {}, {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        members = batch_members(entry) or [path]
        inside = [m for m in members if m in wanted]
        if inside and path not in chosen:
            chosen[path] = entry
            holds[path] = inside
    return chosen, holds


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


def pch_groups(commands):
    """Parts the sources into those that can share one precompiled header:
    the same options apart from folders, forced headers and the project's own
    macros, and the same Qt modules (their QT_<MODULE>_LIB macros choose what
    Precompiled.h reads). commands: {path: (words after the compiler, source
    word)}. Returns {key: [paths]} with the paths in order."""
    groups = {}
    for path, (words, source) in sorted(commands.items()):
        rest, qt = [], []
        skip = False
        for word in words:
            if skip:
                skip = False
            elif word in PATH_OPTIONS:
                skip = True
            elif word == source or word.startswith(("-I", "-D")) and not word.startswith("-DQT_"):
                pass
            elif word.startswith("-DQT_"):
                qt.append(word)
            else:
                rest.append(word)
        groups.setdefault((tuple(rest), tuple(sorted(qt))), []).append(path)
    return groups


def pch_arguments(member_words, source_words):
    """The arguments that make a group's precompiled header: the first
    member's options without its source and forced headers, with the macros
    every member defines (a macro on a source's command that the header was
    made without is allowed, one it was made with and the command lacks is
    not)."""
    macros = None
    for words in member_words:
        defined = [w for w in words if w.startswith("-D")]
        macros = defined if macros is None else [m for m in macros if m in defined]
    first, source = member_words[0], source_words
    out = []
    skip = False
    for word in first:
        if skip:
            skip = False
            continue
        if word == "-include":
            skip = True
            continue
        if word == source or word == "-fsyntax-only" or (word.startswith("-D") and word not in macros):
            continue
        out.append(word)
    return out + ["-fpch-instantiate-templates", "-x", "c++-header", PCH_HEADER]


def compiler_identity(compiler):
    result = subprocess.run([compiler, "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True, errors="replace")
    return result.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("compile_commands")
    parser.add_argument("source_list")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--compiler", default="clang++-14")
    parser.add_argument("--launcher", default="")
    parser.add_argument("--pch-dir", help="folder of the precompiled headers (default: clang-check-pch beside SOURCE_LIST)")
    parser.add_argument("--no-pch", action="store_true", help="check each source without a precompiled header")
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
        chosen, holds = commands_for(json.load(f), wanted)
    missing = sorted(wanted - {m for inside in holds.values() for m in inside})
    if missing:
        print("FAILED: no compile command for " + ", ".join(missing))
        return 1

    plain = {path: clang_command(entry, compiler, launcher) for path, entry in chosen.items()}
    commands = dict(plain)
    environments = {path: None for path in chosen}
    if not args.no_pch:
        pch_dir = args.pch_dir or os.path.join(os.path.dirname(os.path.abspath(args.source_list)), "clang-check-pch")
        os.makedirs(pch_dir, exist_ok=True)
        identity = compiler_identity(compiler)
        with open(PCH_HEADER, "rb") as f:
            header_text = f.read()
        base = dict(os.environ)
        # The compiler cache knows the wrapper by the real compiler's version,
        # not by the wrapper's file, whose time differs in every clone.
        base.update({"TESSARY_CLANG_CHECK_COMPILER": compiler, "CCACHE_COMPILERTYPE": "clang",
                     "CCACHE_COMPILERCHECK": "string:" + identity.splitlines()[0] if identity else "mtime"})
        own = {path: (plain[path][len(launcher) + 1:], entry["file"]) for path, entry in chosen.items()}
        for members in pch_groups(own).values():
            pch_args = pch_arguments([own[p][0] for p in members], own[members[0]][1])
            digest = hashlib.sha256("\0".join([compiler, identity] + pch_args).encode() + header_text).hexdigest()
            pch = os.path.join(pch_dir, digest[:20] + ".pch")
            if not os.path.exists(pch + ".args"):
                with open(pch + ".args.part", "w", encoding="utf-8") as f:
                    f.write("\0".join(pch_args))
                os.replace(pch + ".args.part", pch + ".args")
            # A header that could not be made last time (a full disk) is tried again.
            if os.path.exists(pch + ".failed"):
                os.remove(pch + ".failed")
            env = dict(base, TESSARY_CLANG_CHECK_PCH=pch)
            for path in members:
                environments[path] = env
                commands[path] = launcher + [PCH_COMPILER] + own[path][0]

    def check(item):
        path, entry = item
        result = subprocess.run(commands[path], cwd=entry["directory"], env=environments[path],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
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
    print(f"{len(wanted)} sources checked in {len(chosen)} files with {args.compiler} in {time.monotonic() - began:.0f} s "
          f"({cpu:.0f} CPU seconds, {args.jobs} at a time, "
          f"{'without' if args.no_pch else 'with'} precompiled headers)")
    if failures:
        print(f"FAILED: {args.compiler} refuses {len(failures)} of them:")
        for path in failures:
            print("  " + path)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
