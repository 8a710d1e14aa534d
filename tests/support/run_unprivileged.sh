#!/usr/bin/env bash
# run_unprivileged.sh PROGRAM [ARG...]: runs a test program as a user whom permission bits stop.
# Run by root (as in CI) it runs a copy of the program as the user nobody, from a folder that
# user can read, with a temporary folder of its own; run by anyone else it runs the program as
# it is.
set -euo pipefail
program="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi

nobody=65534
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/tmp"
cp "$program" "$dir/"
chmod 755 "$dir" "$dir/$(basename "$program")"
chown "$nobody:$nobody" "$dir/tmp"
cd "$dir"
setpriv --reuid="$nobody" --regid="$nobody" --clear-groups -- \
  env HOME="$dir/tmp" TMPDIR="$dir/tmp" "$dir/$(basename "$program")" "$@"
