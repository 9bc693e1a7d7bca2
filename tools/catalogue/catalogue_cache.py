"""Keeps generated catalogues across builds and clones, keyed by what they are
made from: every file of the generator's folder (its code, tables and the
npm lock file that pins the sources), the profile, the table key seed and the
versions of Python and fontTools. A build whose key is in the cache copies the
catalogue from there instead of making it again.

The cache is a folder of entries <key>/ holding the generated files as they
lie in the Resources folder, each written under a temporary name and renamed
into place once complete. A cache that cannot be read or written is only a
slower build: the catalogue is generated and the reason given once.
"""

import hashlib
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The newest entries kept; a full catalogue takes tens of MB.
KEEP = 6
# Folders of the generator's folder that are not its inputs.
SKIPPED = {"node_modules", "__pycache__"}


def source_key(profile, seed, root=HERE):
    """The hex key of a catalogue made from the files under root."""
    import fontTools

    h = hashlib.sha256()
    h.update(f"profile={profile}\nseed={seed}\n".encode())
    h.update(f"python={sys.version}\nfonttools={fontTools.version}\n".encode())
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("."))
        for name in sorted(names):
            if name.startswith(".") or name.endswith(".pyc"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, "rb") as f:
                data = f.read()
            h.update(f"{rel}\0{len(data)}\0".encode())
            h.update(data)
    return h.hexdigest()


def load(cache, key_hex):
    """{relative path: bytes} of the entry, or None when there is none."""
    entry = os.path.join(cache, key_hex)
    if not os.path.isdir(entry):
        return None
    files = {}
    try:
        for folder, _dirs, names in os.walk(entry):
            for name in names:
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, entry).replace(os.sep, "/")
                with open(path, "rb") as f:
                    files[rel] = f.read()
        # Touched, so that the newest entries are the ones in use.
        os.utime(entry)
    except OSError as e:
        print(f"catalogue: the cache entry {entry} cannot be read ({e}): "
              "generating the catalogue", file=sys.stderr)
        return None
    return files or None


def store(cache, key_hex, files):
    """Adds the entry; True when it is in the cache afterwards."""
    try:
        os.makedirs(cache, exist_ok=True)
        staging = tempfile.mkdtemp(prefix=".incoming-", dir=cache)
    except OSError as e:
        print(f"catalogue: the cache {cache} cannot be written ({e}): "
              "the next build generates the catalogue again", file=sys.stderr)
        return False
    try:
        for rel, data in files.items():
            path = os.path.join(staging, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        try:
            os.rename(staging, os.path.join(cache, key_hex))
        except OSError:
            # Another build stored the same entry first.
            shutil.rmtree(staging, ignore_errors=True)
    except OSError as e:
        shutil.rmtree(staging, ignore_errors=True)
        print(f"catalogue: the cache {cache} cannot be written ({e}): "
              "the next build generates the catalogue again", file=sys.stderr)
        return False
    prune(cache)
    return os.path.isdir(os.path.join(cache, key_hex))


def prune(cache, keep=KEEP):
    """Removes all but the keep most recently used entries, and what an
    interrupted store left behind."""
    try:
        names = os.listdir(cache)
        now = time.time()
        for n in names:
            path = os.path.join(cache, n)
            if n.startswith(".incoming-") and now - os.stat(path).st_mtime > 3600:
                shutil.rmtree(path, ignore_errors=True)
        entries = [os.path.join(cache, n) for n in names if not n.startswith(".")]
        entries = [e for e in entries if os.path.isdir(e)]
        entries.sort(key=lambda e: os.stat(e).st_mtime, reverse=True)
    except OSError:
        return
    for old in entries[keep:]:
        shutil.rmtree(old, ignore_errors=True)
