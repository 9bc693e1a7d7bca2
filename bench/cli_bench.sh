#!/usr/bin/env bash
# End-to-end cost of the command-line tool on the sample catalogue:
# - `tessary search` beside `fzf --filter` over the same symbol names (a floor:
#   fzf only matches text, the tool also opens the font, deciphers and reads
#   the catalogue);
# - `tessary export --format png` beside `rsvg-convert` rendering the exported
#   SVG template at the PNG's pixel size (the tool also loads the catalogue,
#   interpolates the glyph and renders its layers).
#
#   bench/cli_bench.sh [build-dir] [query] [runs]
#
# Uses hyperfine when installed, else times the runs itself. hyperfine, fzf and
# rsvg-convert (librsvg2-bin) are Debian packages that scripts/bench installs;
# none is needed by the build or the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${TESSARY_BUILD_DIR:-$root/build}}"
query="${2:-arrow}"
runs="${3:-20}"
tool="$build/tessary/tessary"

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
# An empty library: the user's own custom symbols stay out of the measurement.
export XDG_DATA_HOME="$work/data"
"$tool" search --limit 0 >"$work/names.txt"
echo "catalogue: $(wc -l <"$work/names.txt") symbols; query: $query; runs: $runs"

# compare <label> <ours> <theirs-or-empty> <their-name>: mean wall times and the ratio.
compare() {
  local label="$1" ours="$2" theirs="$3" name="$4"
  echo "-- $label"
  if [ -z "$theirs" ]; then
    echo "$name not found: timing the tool alone" >&2
  fi
  if command -v hyperfine >/dev/null 2>&1; then
    local commands=("$ours")
    [ -n "$theirs" ] && commands+=("$theirs")
    hyperfine --warmup 3 --runs "$runs" --export-json "$work/result.json" "${commands[@]}" >/dev/null
    python3 - "$work/result.json" "$label" "$name" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
names = [sys.argv[2], sys.argv[3]]
for n, r in zip(names, results):
    print(f"{n:>24}: {r['mean'] * 1000:8.2f} ms mean")
if len(results) == 2:
    print(f"{'ratio':>24}: {results[0]['mean'] / results[1]['mean']:8.1f}x")
PY
    return
  fi
  local ours_us theirs_us
  ours_us=$(mean_us "$ours")
  printf "%24s: %8.2f ms mean\n" "$label" "$(awk "BEGIN{print $ours_us/1000}")"
  if [ -n "$theirs" ]; then
    theirs_us=$(mean_us "$theirs")
    printf "%24s: %8.2f ms mean\n" "$name" "$(awk "BEGIN{print $theirs_us/1000}")"
    printf "%24s: %8.1fx\n" "ratio" "$(awk "BEGIN{print $ours_us/$theirs_us}")"
  fi
}
mean_us() {
  local start end
  bash -c "$1" >/dev/null
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do bash -c "$1" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}

fzf_cmd=""
command -v fzf >/dev/null 2>&1 && fzf_cmd="fzf --filter $query <$work/names.txt"
compare "tessary search" "$tool search --limit 0 $query" "$fzf_cmd" "fzf --filter"

# The first symbol the query finds, exported once as SVG to give rsvg-convert
# its input, and timed as PNG.
symbol="$("$tool" search --limit 1 --json "$query" | python3 -c 'import json,sys; r=json.load(sys.stdin); print(r[0]["name"] if r else "")')"
if [ -z "$symbol" ]; then
  echo "no symbol matches $query: export not timed" >&2
  exit 0
fi
"$tool" export "$symbol" --format svg,png --output-dir "$work/export" >/dev/null
read -r width height < <(python3 - "$work/export/$symbol.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(24)
print(*struct.unpack(">II", data[16:24]))
PY
)
echo "export: $symbol, PNG ${width}x${height}"
rsvg_cmd=""
command -v rsvg-convert >/dev/null 2>&1 &&
  rsvg_cmd="rsvg-convert -w $width -h $height -o $work/rsvg.png $work/export/$symbol.svg"
compare "tessary export png" "$tool export $symbol --format png --output $work/timed.png" "$rsvg_cmd" "rsvg-convert"
