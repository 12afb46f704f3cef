#!/bin/sh
# Starts the demo where its assets are: it reads demos/velorin/assets relative to its working
# directory.
set -e
cd /usr/share/velorin
exec /usr/lib/games/velorin/velorin "$@"
