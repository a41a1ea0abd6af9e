#!/bin/bash
# Peak memory of the built-in server while TLS clients stop reading a large
# file: each client sends its request for a 200 MB (sparse) file, then reads
# nothing for a while. Prints the server's peak resident memory before any
# client and with them, and its resident memory once they have gone.
# Usage: bench/server/run_stalled_tls.sh <build folder> [clients] [seconds]
set -euo pipefail
build=${1:?build folder}
clients=${2:-50}
secs=${3:-20}
serve=$build/bench/server/server_bench_serve
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/b" "$work/data/HalvoraBench/server_bench_serve/sslserver"
truncate -s 200M "$work/b/large.bin"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
  -keyout "$work/data/HalvoraBench/server_bench_serve/sslserver/key.pem" \
  -out "$work/data/HalvoraBench/server_bench_serve/sslserver/cert.pem" 2> /dev/null
chmod 600 "$work/data/HalvoraBench/server_bench_serve/sslserver/key.pem"

port=18441
XDG_DATA_HOME=$work/data "$serve" "$work/b" $port --tls > "$work/serve.out" &
pid=$!
for _ in $(seq 50); do grep -q ready "$work/serve.out" 2>/dev/null && break; sleep 0.1; done
idle=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)

python3 - "$port" "$clients" "$secs" <<'PY'
import socket, ssl, sys, time
port, count, secs = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
held = []
for _ in range(count):
    raw = socket.socket()
    raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
    raw.connect(("127.0.0.1", port))
    tls = context.wrap_socket(raw)
    tls.sendall(b"GET /b/large.bin HTTP/1.1\r\nHost: localhost\r\n\r\n")
    tls.recv(1)  # the answer has begun; from here on nothing is read
    held.append(tls)
time.sleep(secs)
PY
# The clients have gone; the server's idle threads end after a while.
sleep 5
left=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)

kill -TERM $pid
wait $pid 2>/dev/null || true
peak=$(awk '/peak-rss-kib/ {print $2}' "$work/serve.out")
echo "clients $clients  file 200 MB  idle peak KiB $idle  peak with clients KiB $peak  resident after they went KiB $left"
