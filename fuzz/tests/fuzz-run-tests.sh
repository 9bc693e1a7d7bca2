#!/usr/bin/env bash
# Cases for scripts/fuzz-run: stand-in fuzz programs in a scratch build folder
# that crash as they start, run no input, run cleanly or save a finding. Only
# a clean run may pass; every other one fails the script and says why.
#
#   fuzz-run-tests.sh <scripts/fuzz-run>
set -uo pipefail
runner="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fuzz"

program() { # name, body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/fuzz/fuzz_$1"
  chmod +x "$work/fuzz/fuzz_$1"
}
program crashes_at_start 'kill -SEGV $$'
program runs_no_input 'exit 0'
program runs_cleanly 'echo "stat::number_of_executed_units: 42" >&2'
program finds_a_crash 'for a; do case "$a" in -artifact_prefix=*) touch "${a#-artifact_prefix=}crash-1";; esac; done
echo "stat::number_of_executed_units: 7" >&2; exit 1'

failures=0
# target | exit status expected | summary line expected
while IFS='|' read -r target status line; do
  output="$(TESSARY_FUZZ_BUILD_DIR="$work" "$runner" 1 $target 2>&1)"
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$line" <<<"$output"; then
    echo "FAIL: $target: exit $got (expected $status), summary expected to match '$line':"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
done <<'CASES'
runs_cleanly|0|runs_cleanly +42 executions  no finding
crashes_at_start|1|crashes_at_start +FAILED: stopped with exit status 139 before saving any input
runs_no_input|1|runs_no_input +FAILED: ran no input
finds_a_crash|1|finds_a_crash +7 executions  FINDINGS: 1 \(exit 1
never_built|1|never_built +FAILED: not built
runs_cleanly crashes_at_start|1|crashes_at_start +FAILED
CASES
exit $((failures > 0))
