#!/bin/bash
# Peak memory of the program's preview server while one local live-reload
# client (with the served page's Origin) sends pings and never reads the
# pongs. Runs "halvora -s FOLDER" on a virtual display with a private home
# and prints the program's peak resident memory before and after, how many
# pings went out before the server closed, and its resident memory after.
# Usage: bench/server/run_websocket_pings.sh <build folder> [million pings] [payload bytes]
set -euo pipefail
build=${1:?build folder}
millions=${2:-4}
payload=${3:-125}
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/halvora_preview.sh"
start_preview "$build" "$work"
before=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
python3 - "$ws" "$http" "$millions" "$payload" <<'PY'
import base64, os, socket, sys, time
ws, http, millions, payload = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
s.connect(("127.0.0.1", ws))
key = base64.b64encode(os.urandom(16)).decode()
s.sendall(("GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nOrigin: http://localhost:%d\r\n\r\n"
           % (ws, key, http)).encode())
head = b""
while b"\r\n\r\n" not in head:
    head += s.recv(1)
print(head.split(b"\r\n")[0].decode())
s.settimeout(10)
# masked pings of the payload size (at most 125 bytes, as control frames are)
batch = (bytes([0x89, 0x80 | payload]) + b"\x01\x02\x03\x04" + b"\x00" * payload) * 10000
sent = 0
try:
    while sent < millions * 1000000:
        s.sendall(batch)
        sent += 10000
except OSError as e:
    print("server closed after %d pings: %s" % (sent, e))
time.sleep(3)
print("pings sent %d" % sent)
PY
after=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
echo "pings up to $millions million of $payload bytes  peak KiB before $before  after $after  resident after KiB $rss"
