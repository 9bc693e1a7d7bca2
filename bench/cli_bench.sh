#!/usr/bin/env bash
# End-to-end cost of `tessary search` on the sample catalogue, beside
# `fzf --filter` over the same symbol names (a floor: fzf only matches text,
# the tool also opens the font, deciphers and reads the catalogue).
#
#   bench/cli_bench.sh [build-dir] [query] [runs]
#
# Uses hyperfine when installed, else times the runs itself. fzf and
# hyperfine are Debian packages (apt-get install fzf hyperfine); neither is
# needed by the build or the tests.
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

search_cmd="$tool search --limit 0 $query"
fzf_cmd="fzf --filter $query <$work/names.txt"

have_fzf=1
command -v fzf >/dev/null 2>&1 || { have_fzf=0; echo "fzf not found: timing the tool alone" >&2; }

if command -v hyperfine >/dev/null 2>&1; then
  commands=("$search_cmd")
  [ "$have_fzf" = 1 ] && commands+=("$fzf_cmd")
  hyperfine --warmup 3 --runs "$runs" --export-json "$work/result.json" "${commands[@]}"
  python3 - "$work/result.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print(f"{r['command'].split()[0].rsplit('/', 1)[-1]:>8}: {r['mean'] * 1000:8.2f} ms mean")
if len(results) == 2:
    print(f"   ratio: {results[0]['mean'] / results[1]['mean']:.1f}x (tessary search / fzf --filter)")
PY
  exit 0
fi

# Without hyperfine: mean wall time over the runs.
mean_ms() {
  local start end
  bash -c "$1" >/dev/null
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do bash -c "$1" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}
search_us=$(mean_ms "$search_cmd")
printf "tessary search: %8.2f ms mean\n" "$(awk "BEGIN{print $search_us/1000}")"
if [ "$have_fzf" = 1 ]; then
  fzf_us=$(mean_ms "$fzf_cmd")
  printf "fzf --filter:   %8.2f ms mean\n" "$(awk "BEGIN{print $fzf_us/1000}")"
  printf "ratio:          %8.1fx (tessary search / fzf --filter)\n" "$(awk "BEGIN{print $search_us/$fzf_us}")"
fi
