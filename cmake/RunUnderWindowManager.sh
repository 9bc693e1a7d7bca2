#!/usr/bin/env bash
# Runs a program on the X display named by $DISPLAY with openbox managing it,
# as a designer's desktop would: windows get frames, focus and placement from
# a real window manager rather than none.
#
#   cmake/RunUnderWindowManager.sh <program> [argument...]
#
# openbox reports that it has taken the display through its start-up command,
# which writes a line into a pipe this script reads; if openbox ends before
# that, the script says so and fails. The program's exit status is the
# script's. openbox is stopped afterwards by its process id.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 <program> [argument...]" >&2
  exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "$0: no X display (DISPLAY is not set)" >&2
  exit 2
fi
openbox=$(command -v openbox) || {
  echo "$0: openbox is not installed (scripts/install-deps installs it)" >&2
  exit 2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-wm.XXXXXX") || exit 2
pipe="$work/events"
mkfifo "$pipe" || exit 2
# Held open for reading and writing, so that neither side blocks on opening it
# and the lines written by whichever side comes first wait in the pipe.
exec 3<>"$pipe"

# The start-up command, a script of its own so that no shell quoting of the
# folder's name is needed.
printf '#!/bin/sh\necho ready > "%s"\n' "$pipe" > "$work/ready"
chmod +x "$work/ready"

# openbox reads its settings from its defaults and keeps its caches in a
# folder of this run, whatever the user's own folders hold.
(
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    "$openbox" --sm-disable --startup "$work/ready" 3>&- &
  echo "pid $!" >&3
  wait $!
  echo "exited $?" >&3
) &

wm_pid=""
ready=false
while read -r word value <&3; do
  case "$word" in
    pid) wm_pid=$value ;;
    ready) ready=true ;;
    exited)
      echo "$0: openbox ended (status $value) before it took the display" >&2
      exec 3>&-
      rm -rf "$work"
      exit 2
      ;;
  esac
  if $ready && [ -n "$wm_pid" ]; then
    break
  fi
done

"$@" 3>&-
status=$?

kill "$wm_pid" 2>/dev/null
wait
exec 3>&-
rm -rf "$work"
exit $status
