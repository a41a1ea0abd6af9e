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
source "$(dirname "$0")/halvora_preview.sh"
start_preview "$build" "$work"
before=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
python3 - "$http" "$requests" "$bytes" <<'PY'
import socket, sys
port, count, size = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
# The server closes every connection within its 30 s head timeout: a
# request it holds longer ends the run with a message instead of hanging it.
wait = 60
for i in range(count):
    s = socket.create_connection(("127.0.0.1", port), timeout=wait)
    path = "/x/%d-%s" % (i, "a" * size)
    got = 0
    try:
        s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" % path).encode())
        while True:
            data = s.recv(65536)
            if not data:
                break
            got += len(data)
    except socket.timeout:
        sys.exit("request %d: the server on port %d has not closed it within %d s (%d bytes answered)"
                 % (i + 1, port, wait, got))
    s.close()
PY
sleep 3
after=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
echo "requests $requests  path bytes $bytes  peak KiB before $before  after $after"
