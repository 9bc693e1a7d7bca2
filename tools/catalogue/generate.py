#!/usr/bin/python3
"""Generates the symbol catalogue: the variable symbol font with its
enciphered tables, the font pack manifest, the Metadata side files and the
framework resources.

  generate.py --profile fixture --out DIR   a dozen hand-drawn symbols, offline
  generate.py --profile small   --out DIR   a few hundred symbols from the
                                            npm sources (developer builds)
  generate.py --profile full    --out DIR   every symbol of the npm sources

DIR receives the contents of the application's Resources folder. The fixture
profile also writes the static master fonts and the failure fixtures.
With --cache FOLDER, a catalogue made before from the same sources is copied
from that folder instead of made again (catalogue_cache.py).
Run with Debian's /usr/bin/python3 (it has fontTools).
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bundle  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--profile", choices=["fixture", "small", "full"],
                    required=True)
    ap.add_argument("--out", required=True, help="output folder")
    ap.add_argument("--sources", default=os.path.join(HERE, "node_modules"),
                    help="node_modules folder of the npm sources")
    ap.add_argument("--stamp", help="file to touch when done")
    ap.add_argument("--cache", help="folder of catalogues kept across builds")
    args = ap.parse_args(argv)

    start = time.monotonic()
    files = None
    if args.cache:
        import catalogue_cache
        key_hex = catalogue_cache.source_key(
            args.profile, os.environ.get("TESSARY_TABLE_KEY_SEED", ""))
        files = catalogue_cache.load(args.cache, key_hex)
        if files is not None:
            print(f"catalogue: {args.profile}: made before from the same "
                  f"sources, copied from {args.cache}")
    if files is None:
        if args.profile == "fixture":
            import fixture
            files = fixture.generate()
        else:
            import material
            files = material.generate(args.sources, args.profile)
        if args.cache:
            catalogue_cache.store(args.cache, key_hex, files)
    bundle.write_tree(args.out, files)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write(f"{args.profile}\n")
    print(f"catalogue: {args.profile}: {len(files)} files in "
          f"{time.monotonic() - start:.1f} s -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
