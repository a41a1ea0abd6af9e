#!/bin/bash
# Peak memory of the program's preview server while one live-reload client
# sends a single large binary WebSocket message (with the served page's
# Origin). Runs "halvora -s FOLDER" on a virtual display with a private home,
# reads the ports from its start-up lines and prints the program's peak
# resident memory before and after the message, and how many bytes of it
# reached the standard error.
# Usage: bench/server/run_websocket_flood.sh <build folder> [megabytes]
set -euo pipefail
build=${1:?build folder}
mb=${2:-100}
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/halvora_preview.sh"
start_preview "$build" "$work"
before=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
errBefore=$(stat -c %s "$work/err.txt")
python3 - "$ws" "$http" "$mb" <<'PY'
import base64, os, socket, struct, sys, time
ws, http, mb = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
s = socket.create_connection(("127.0.0.1", ws))
key = base64.b64encode(os.urandom(16)).decode()
s.sendall(("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nOrigin: http://localhost:%d\r\n\r\n"
           % (ws, key, http)).encode())
print(s.recv(4096).split(b"\r\n")[0].decode())
size = mb * 1024 * 1024
mask = os.urandom(4)
s.sendall(b"\x82\xff" + struct.pack(">Q", size) + mask)
chunk = bytes(1 << 20)  # zeros masked are the mask itself
masked = (mask * (len(chunk) // 4))
sent = 0
try:
    while sent < size:
        s.sendall(masked)
        sent += len(masked)
except OSError as e:
    print("server closed after %d MB: %s" % (sent >> 20, e))
time.sleep(3)
print("sent %d MB" % (sent >> 20))
PY
after=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
errAfter=$(stat -c %s "$work/err.txt")
echo "message $mb MB  peak KiB before $before  after $after  stderr grew by $((errAfter - errBefore)) bytes"
