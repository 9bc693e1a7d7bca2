#!/usr/bin/env bash
# End-to-end cost of the command-line tool on the sample catalogue, measured
# beside public tools in one run: each pair of commands alternated (A B, then
# B A, ...) so that the machine's load falls on both alike; the medians of
# both and the median of the ratios taken pair by pair, with their range:
# - `tessary search` for four queries beside `fzf --filter` over the symbol
#   names (goal: at most 0.7x);
# - `tessary export --format png` at point size 64 beside `rsvg-convert`
#   rendering the SVG template the tool itself exports at the PNG's pixel size
#   (goal: at most 0.25x), and beside `rsvg-convert` on a one-path SVG of the
#   same glyph (the harder anchor);
# - the first run of a user, whose cache folder is empty (cold), beside the
#   same anchors, alternated too; the anchor's side empties a folder of its
#   own, so both pay for it (goals: as warm);
# - peak memory of each command, from /usr/bin/time (goals: search 12.3 MB,
#   export 17.8 MB, the figures before the tool loaded no window toolkit).
#
#   bench/cli_bench.sh [build-dir] [runs]
#
# TESSARY_BENCH_CPUS=8-12 runs every command on those processors. fzf,
# rsvg-convert (librsvg2-bin) and /usr/bin/time (time) are Debian packages
# that scripts/bench installs; without an anchor its tool is timed alone. The
# user's home, cache and library stay out of the measurement: they point at a
# temporary folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${TESSARY_BUILD_DIR:-$root/build}}"
runs="${2:-31}"
tool="$build/Tessary.app/Contents/Executables/tessary"

if [ ! -x "$tool" ]; then
  echo "no tool at $tool: build first (scripts/build)" >&2
  exit 1
fi
if [ ! -f "$build/Tessary.app/Contents/Resources/Fonts/manifest.json" ]; then
  echo "no sample catalogue in $build/Tessary.app: build with TESSARY_BUILD_CATALOGUE=ON" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/cache"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"

python3 - "$tool" "$work" "$runs" "${TESSARY_BENCH_CPUS:-}" <<'PY'
import os, re, shutil, statistics, struct, subprocess, sys, time

tool, work, runs, cpus = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
queries = ["arrow", "circle fill", "person", "trash"]
point_size = 64
if cpus:
    chosen = set()
    for part in cpus.split(","):
        first, _, last = part.partition("-")
        chosen.update(range(int(first), int(last or first) + 1))
    os.sched_setaffinity(0, chosen)


def spawn(argv, stdin=None):
    """Runs argv (no shell); answers wall seconds and the status."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, stdin or os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, _ = os.wait4(pid, 0)
    return time.perf_counter() - start, os.waitstatus_to_exitcode(status)


def pair(ours, theirs, stdin=None, before=None, pairs=runs):
    """Both commands alternated, `before` run ahead of each (with the side:
    0 ours, 1 theirs); their wall times in ms, the ratio pair by pair."""
    for side, argv in enumerate((ours, theirs)):
        if argv:
            if before:
                before(side)
            if spawn(argv, stdin)[1] != 0:
                sys.exit("failed: " + " ".join(argv))
    times = ([], [])
    for r in range(pairs):
        for side in ((0, 1) if r % 2 == 0 else (1, 0)):
            argv = (ours, theirs)[side]
            if argv:
                if before:
                    before(side)
                times[side].append(spawn(argv, stdin)[0] * 1000)
    ratios = [a / b for a, b in zip(*times)] if theirs else []
    return times[0], times[1], ratios


def row(label, ours, theirs, ratios, goal):
    theirs_text = f"{statistics.median(theirs):8.2f} ms" if theirs else "         -"
    ratio = (f"{statistics.median(ratios):6.2f}x [{min(ratios):.2f}-{max(ratios):.2f}]" if ratios
             else "      -")
    print(f"  {label:<36}{statistics.median(ours):8.2f} ms  {theirs_text}  {ratio:<20}(goal <= {goal})")


def peak_mb(argv, stdin=None):
    """The largest resident size of five runs, as /usr/bin/time measures it
    (a child of this Python would start from Python's own size); none
    without it."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    peaks = []
    for _ in range(5):
        with open(stdin or os.devnull) as given:
            out = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdin=given, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
        peaks.append(int(out.stderr.strip().splitlines()[-1]) / 1024)
    return max(peaks)


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


fzf = shutil.which("fzf")
rsvg = shutil.which("rsvg-convert")
names = os.path.join(work, "names.txt")
with open(names, "w") as out:
    subprocess.run([tool, "search", "--limit", "0", "--match-style", "nameContains", ""], stdout=out, check=True)
count = sum(1 for _ in open(names))
print(f"machine: {len(os.sched_getaffinity(0))} processors for the commands, load average {load()} at the start; "
      f"catalogue: {count} symbols; {runs} pairs per figure, medians")
if not fzf:
    print("fzf not found: the search is timed alone", file=sys.stderr)
if not rsvg:
    print("rsvg-convert not found: the export is timed alone", file=sys.stderr)

print("search (tessary search <query> | fzf --filter <query> < names)")
ratios = []
for query in queries:
    ours, theirs, pairs_ratios = pair([tool, "search", *query.split()], [fzf, "--filter", query] if fzf else None,
                                      names)
    row(query, ours, theirs, pairs_ratios, "0.7x")
    ratios += pairs_ratios
if ratios:
    print(f"  {'all four, pair by pair':<36}{'':30}{statistics.median(ratios):6.2f}x")

# The symbol of the measurements before, else the first of the first query;
# its template and PNG, and one path of its glyph.
symbol = "arrow.forward"
if subprocess.run([tool, "search", "--match-style", "exactName", symbol], capture_output=True,
                  text=True).stdout.strip() != symbol:
    symbol = subprocess.run([tool, "search", "--limit", "1", queries[0]], capture_output=True, text=True,
                            check=True).stdout.strip()
exported = os.path.join(work, "export")
subprocess.run([tool, "export", symbol, "--format", "svg,png", "--point-size", str(point_size),
                "--output-dir", exported], capture_output=True, check=True)
template = os.path.join(exported, symbol + ".svg")
with open(os.path.join(exported, symbol + ".png"), "rb") as png:
    width, height = struct.unpack(">II", png.read(24)[16:24])
svg = open(template).read()
group = re.search(r'<g id="Regular-S" transform="translate\(([-\d.e]+) ([-\d.e]+)\)">(.*?)</g>', svg, re.S)
paths = re.findall(r'<path d="([^"]*)"', group.group(3))
numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", " ".join(paths))]
xs, ys = numbers[0::2], numbers[1::2]
one_path = os.path.join(work, "one-path.svg")
with open(one_path, "w") as out:
    out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{min(xs)} {min(ys)} {max(xs) - min(xs)} '
              f'{max(ys) - min(ys)}"><path d="{" ".join(paths)}"/></svg>\n')


def rsvg_command(source):
    return [rsvg, "-w", str(width), "-h", str(height), "-o", os.path.join(work, "rsvg.png"), source] if rsvg else None


print(f"export {symbol} as PNG at point size {point_size} ({width}x{height} px)")
ours_png = [tool, "export", symbol, "--format", "png", "--point-size", str(point_size),
            "--output", os.path.join(work, "timed.png")]
for label, source, goal in (("vs rsvg-convert, the tool's template", template, "0.25x"),
                            ("vs rsvg-convert, one path", one_path, "none")):
    row(label, *pair(ours_png, rsvg_command(source)), goal)

# Cold: each run of the tool with a cache folder of its own, new and empty;
# the anchor's side empties a folder as large (both pay for the removal).
cache, dummy = os.environ["XDG_CACHE_HOME"], os.path.join(work, "dummy")


def emptied(side):
    folder = cache if side == 0 else dummy
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


print("cold (the user's cache folder emptied before each run)")
row("tessary search " + queries[0], *pair([tool, "search", queries[0]],
                                          [fzf, "--filter", queries[0]] if fzf else None, names, emptied), "0.7x")
row("tessary export vs the template", *pair(ours_png, rsvg_command(template), None, emptied), "0.25x")

print("peak RSS, the largest of five runs")
goals = {"tessary search": "12.3 MB", "tessary export": "17.8 MB"}
for name, argv, stdin in (("tessary search", [tool, "search", queries[0]], None),
                          ("fzf --filter", [fzf, "--filter", queries[0]] if fzf else None, names),
                          ("tessary export", ours_png, None),
                          ("rsvg-convert (the tool's template)", rsvg_command(template), None)):
    peak = peak_mb(argv, stdin) if argv else None
    if peak is not None:
        print(f"  {name:<36}{peak:8.1f} MB" + (f"   (goal <= {goals[name]})" if name in goals else ""))
if not os.access("/usr/bin/time", os.X_OK):
    print("  /usr/bin/time not found: no peak memory", file=sys.stderr)
print(f"load average {load()} at the end")
PY
