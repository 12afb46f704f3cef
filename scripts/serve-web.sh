#!/usr/bin/env bash
# Serves build-web/site/ on 127.0.0.1 with the headers that make the page cross-origin isolated
# (Cross-Origin-Opener-Policy: same-origin, Cross-Origin-Embedder-Policy: require-corp), so that
# it loads the program with threads.
#   scripts/serve-web.sh [--port N] [--no-isolation] [--root DIR]
#   --no-isolation  leave the headers out: the page then loads its single-threaded program
set -euo pipefail
cd "$(dirname "$0")/.."
port=8036
isolation=1
root=build-web/site
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --no-isolation) isolation=0; shift ;;
    --root) root=$2; shift 2 ;;
    --root=*) root=${1#--root=}; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "serve-web: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$root/index.html" ] || { echo "serve-web: no site in $root (run scripts/build-web.sh)" >&2; exit 1; }
echo "serve-web: http://127.0.0.1:$port/ ($([ $isolation = 1 ] && echo cross-origin isolated || echo not isolated))"
exec python3 - "$root" "$port" "$isolation" <<'PY'
import functools, http.server, sys

root, port, isolation = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".mp3": "audio/mpeg"}

    def end_headers(self):
        if isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
server.serve_forever()
PY
