#!/bin/bash
# Peak memory of the program while its web server window logs many requests:
# runs "halvora -s FOLDER" on a virtual display with a private home, sends
# REQUESTS requests for missing files with a long path (each one log line)
# and prints the program's peak resident memory before and after.
# Usage: bench/server/run_log_flood.sh <build folder> [requests] [path bytes]
set -euo pipefail
build=${1:?build folder}
requests=${2:-20000}
bytes=${3:-2000}
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/site"
echo "<html><head></head><body></body></html>" > "$work/site/index.html"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work \
  xvfb-run -a "$build/src/app/halvora" -s "$work/site" > /dev/null 2> "$work/err.txt" &
for _ in $(seq 300); do grep -q "Listening on" "$work/err.txt" 2>/dev/null && break; sleep 0.1; done
sleep 2
pid=$(pgrep -n -f "src/app/halvora -s $work/site")
http=$(grep -o "Listening on [0-9.]* port [0-9]*" "$work/err.txt" | head -1 | awk '{print $NF}')
before=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
python3 - "$http" "$requests" "$bytes" <<'PY'
import socket, sys
port, count, size = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
for i in range(count):
    s = socket.create_connection(("127.0.0.1", port))
    path = "/x/%d-%s" % (i, "a" * size)
    s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % path).encode())
    while s.recv(65536):
        pass
    s.close()
PY
sleep 3
after=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
echo "requests $requests  path bytes $bytes  peak KiB before $before  after $after"
