#!/usr/bin/env bash
# CHANGELOG.md in the format of a Debian changelog, newest first, on stdout:
#   scripts/lib/debian-changelog.sh CHANGELOG.md "Name <address>"
# Each "## X.Y.Z (YYYY-MM-DD...)" heading becomes an entry dated at noon UTC of that day, and each
# "- " item (with its indented continuation lines) one "  * " line of it, wrapped at 79 columns.
set -euo pipefail
changelog=$1
maintainer=$2
entry_end() {
  [ -n "$version" ] || return 0
  printf '\n -- %s  %s\n\n' "$maintainer" "$(date -u -R -d "$day 12:00")"
}
flush_item() {
  [ -n "$item" ] || return 0
  fold -s -w 75 <<<"$item" | sed 's/ *$//; 1s/^/  * /; 2,$s/^/    /'
  item=""
}
version="" day="" item=""
while IFS= read -r line; do
  if [[ $line =~ ^##\ ([0-9][0-9.]*)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2}) ]]; then
    flush_item
    entry_end
    version=${BASH_REMATCH[1]}
    day=${BASH_REMATCH[2]}
    printf 'velorin (%s) bookworm; urgency=medium\n\n' "$version"
  elif [ -n "$version" ] && [[ $line =~ ^-\ (.*) ]]; then
    flush_item
    item=${BASH_REMATCH[1]}
  elif [ -n "$item" ] && [[ $line =~ ^\ +(.*) ]]; then
    item="$item ${BASH_REMATCH[1]}"
  fi
done <"$changelog"
flush_item
entry_end
