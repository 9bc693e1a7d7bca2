#!/usr/bin/env bash
# End-to-end cost of the command-line tool on the sample catalogue, measured
# beside public tools in one run, the commands alternated (A B, then B A, ...)
# so that the machine's load falls on both alike; medians and their ratios:
# - `tessary search` for four queries beside `fzf --filter` over the symbol
#   names (goal: at most 1.2x);
# - `tessary export --format png` at point size 64 beside `rsvg-convert`
#   rendering the SVG template the tool itself exports at the PNG's pixel size
#   (goal: at most 0.6x), and beside `rsvg-convert` on a one-path SVG of the
#   same glyph (the harder anchor);
# - peak memory of each command (goals: search 25 MB, export 40 MB);
# - the first run of a user, whose cache folder is empty (cold), beside the
#   same anchors, alternated too (goals: search at most 2x, export at most 1x):
#   the tool reads the index the bundle carries.
#
#   bench/cli_bench.sh [build-dir] [runs]
#
# fzf and rsvg-convert (librsvg2-bin) are Debian packages that scripts/bench
# installs; without them the tool is timed alone. The user's cache and library
# stay out of the measurement: both point at a temporary folder.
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
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"

python3 - "$tool" "$work" "$runs" <<'PY'
import os, re, shutil, statistics, struct, subprocess, sys, time

tool, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
queries = ["arrow", "circle fill", "person", "trash"]
point_size = 64


def spawn(argv, stdin=None):
    """Runs argv (no shell); answers wall seconds, peak RSS in KB and the status."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, stdin or os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def compare(ours, theirs, stdin=None):
    """Medians of both commands, alternated; each must succeed."""
    for argv in filter(None, (ours, theirs)):
        if spawn(argv, stdin)[2] != 0:
            sys.exit("failed: " + " ".join(argv))
    times = {0: [], 1: []}
    peaks = {0: 0, 1: 0}
    for r in range(runs):
        order = (0, 1) if r % 2 == 0 else (1, 0)
        for which in order:
            argv = (ours, theirs)[which]
            if argv:
                seconds, peak, _ = spawn(argv, stdin)
                times[which].append(seconds)
                peaks[which] = max(peaks[which], peak)
    median = {k: statistics.median(v) * 1000 if v else None for k, v in times.items()}
    return median[0], median[1], peaks[0], peaks[1]


def row(label, ours, theirs, goal):
    ratio = f"{ours / theirs:6.2f}x" if theirs else "      -"
    theirs_text = f"{theirs:8.2f} ms" if theirs else "         -"
    print(f"  {label:<38}{ours:8.2f} ms  {theirs_text}  {ratio}   (goal <= {goal})")


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


fzf = shutil.which("fzf")
rsvg = shutil.which("rsvg-convert")
names = os.path.join(work, "names.txt")
with open(names, "w") as out:
    subprocess.run([tool, "search", "--limit", "0"], stdout=out, check=True)
count = sum(1 for _ in open(names))
print(f"machine: {os.cpu_count()} cores, load average {load()} at the start; "
      f"catalogue: {count} symbols; {runs} runs per command, medians")
if not fzf:
    print("fzf not found: the search is timed alone", file=sys.stderr)
if not rsvg:
    print("rsvg-convert not found: the export is timed alone", file=sys.stderr)

print("search (tessary search <query> | fzf --filter <query> < names)")
ratios, peaks = [], {}
for query in queries:
    ours, theirs, peak, theirs_peak = compare([tool, "search", *query.split()],
                                              [fzf, "--filter", query] if fzf else None, names)
    row(query, ours, theirs, "1.2x")
    if theirs:
        ratios.append(ours / theirs)
    peaks["tessary search"] = max(peaks.get("tessary search", 0), peak)
    peaks["fzf --filter"] = max(peaks.get("fzf --filter", 0), theirs_peak)
if ratios:
    print(f"  {'median ratio of the four':<38}{statistics.median(ratios):31.2f}x")

# The first symbol of the first query; its template and PNG, and one path of its glyph.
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

print(f"export {symbol} as PNG at point size {point_size} ({width}x{height} px)")
ours_png = [tool, "export", symbol, "--format", "png", "--point-size", str(point_size),
            "--output", os.path.join(work, "timed.png")]
anchors = [("vs rsvg-convert, the tool's template", template, "0.6x"),
           ("vs rsvg-convert, one path", one_path, "none")]
for label, source, goal in anchors:
    theirs = [rsvg, "-w", str(width), "-h", str(height), "-o", os.path.join(work, "rsvg.png"), source] if rsvg else None
    ours, theirs_time, peak, theirs_peak = compare(ours_png, theirs)
    row(label, ours, theirs_time, goal)
    peaks["tessary export"] = max(peaks.get("tessary export", 0), peak)
    if rsvg:
        peaks["rsvg-convert (" + label.split(", ")[1] + ")"] = theirs_peak

print("peak RSS")
goals = {"tessary search": "25 MB", "tessary export": "40 MB"}
for name, peak in peaks.items():
    if peak:
        print(f"  {name:<38}{peak / 1024:8.1f} MB" + (f"   (goal <= {goals[name]})" if name in goals else ""))

# Cold: each run of the tool with a cache folder of its own, new and empty,
# beside the same anchors, alternated.
cache = os.path.join(work, "cache")
cold_runs = max(5, runs // 3)


def cold(ours, theirs, stdin=None):
    times = {0: [], 1: []}
    for r in range(cold_runs):
        for which in ((0, 1) if r % 2 == 0 else (1, 0)):
            argv = (ours, theirs)[which]
            if argv:
                if which == 0:
                    shutil.rmtree(cache, ignore_errors=True)
                times[which].append(spawn(argv, stdin)[0])
    return tuple(statistics.median(v) * 1000 if v else None for v in (times[0], times[1]))


print(f"cold (the user's cache folder removed before each of {cold_runs} runs)")
search_ours, search_theirs = cold([tool, "search", queries[0]], [fzf, "--filter", queries[0]] if fzf else None, names)
row("tessary search " + queries[0], search_ours, search_theirs, "2x")
png_anchor = [rsvg, "-w", str(width), "-h", str(height), "-o", os.path.join(work, "rsvg.png"), template] if rsvg else None
export_ours, export_theirs = cold(ours_png, png_anchor)
row("tessary export vs the template", export_ours, export_theirs, "1x")
print(f"load average {load()} at the end")
PY
