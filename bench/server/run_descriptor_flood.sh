#!/bin/bash
# Descriptors and memory of the built-in server under a burst of ordinary
# connections at the usual open-file limit: the server runs under
# `ulimit -n <limit>` (soft and hard, so it cannot raise it), and that many
# clients on 127.0.0.1 open their connections at once and fetch a small
# pano.xml (or, with "stall", ask for a large file and read nothing). Prints
# how the clients were answered, the server's peak descriptors, its peak
# resident memory, and whether it is still up and serving afterwards.
# Usage: bench/server/run_descriptor_flood.sh <build folder> [clients] [limit] [fetch|stall] [seconds]
set -euo pipefail
build=${1:?build folder}
clients=${2:-2000}
limit=${3:-1024}
mode=${4:-fetch}
secs=${5:-60}
serve=$build/bench/server/server_bench_serve
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/b"
head -c 12000 /dev/urandom | base64 > "$work/b/pano.xml"
truncate -s 200M "$work/b/large.bin"

port=18442
bash -c "ulimit -n $limit && exec \"$serve\" \"$work/b\" $port" > "$work/serve.out" 2> "$work/serve.err" &
pid=$!
for _ in $(seq 50); do grep -q ready "$work/serve.out" 2>/dev/null && break; sleep 0.1; done
grep -q ready "$work/serve.out" || { echo "the server did not start"; cat "$work/serve.err"; exit 1; }
idle_fds=$(ls /proc/$pid/fd | wc -l)
idle_rss=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)

# Descriptors and peak resident memory of the server, sampled every 20 ms
# while the clients run (a server that dies leaves its last sample).
(
  peak=0
  while [ ! -e "$work/stop" ] && kill -0 $pid 2>/dev/null; do
    n=$(ls /proc/$pid/fd 2>/dev/null | wc -l)
    [ "$n" -gt "$peak" ] && peak=$n && echo "$peak" > "$work/peak_fds"
    awk '/VmHWM/ {print $2}' /proc/$pid/status > "$work/hwm.new" 2>/dev/null && [ -s "$work/hwm.new" ] \
      && mv "$work/hwm.new" "$work/peak_rss"
    sleep 0.02
  done
) &
sampler=$!

python3 - "$port" "$clients" "$mode" "$secs" <<'PY'
import collections, resource, selectors, socket, sys, time
port, count, mode, secs = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, count + 64)), hard))
path = b"/b/pano.xml" if mode == "fetch" else b"/b/large.bin"
request = b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
sel = selectors.DefaultSelector()
state = {}
for i in range(count):
    s = socket.socket()
    s.setblocking(False)
    if mode == "stall":
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
    s.connect_ex(("127.0.0.1", port))
    state[s] = {"sent": False, "data": b"", "end": None}
    sel.register(s, selectors.EVENT_WRITE | selectors.EVENT_READ)
deadline = time.time() + secs
results = collections.Counter()
open_count = count
while open_count and time.time() < deadline:
    for key, events in sel.select(timeout=0.2):
        s = key.fileobj
        st = state[s]
        try:
            if events & selectors.EVENT_WRITE and not st["sent"]:
                s.send(request)
                st["sent"] = True
                sel.modify(s, selectors.EVENT_READ)
                continue
            if events & selectors.EVENT_READ:
                if mode == "stall" and st["data"].startswith(b"HTTP/1.1 200"):
                    continue
                chunk = s.recv(65536)
                if chunk:
                    st["data"] += chunk
                    if mode == "stall" and st["data"].startswith(b"HTTP/1.1 200"):
                        sel.unregister(s)  # from here on nothing is read
                        results["200 (stalled)"] += 1
                        open_count -= 1
                    continue
                status = st["data"][:12].decode(errors="replace") or "closed unanswered"
                results[status] += 1
        except (ConnectionResetError, BrokenPipeError, ConnectionRefusedError):
            results["reset or refused"] += 1
        sel.unregister(s)
        s.close()
        open_count -= 1
if open_count:
    results["no answer within %gs" % secs] += open_count
print("answers:", ", ".join("%s: %d" % item for item in sorted(results.items())))
PY
touch "$work/stop"
wait $sampler 2>/dev/null || true
alive=no
kill -0 $pid 2>/dev/null && alive=yes
after=$(python3 - "$port" <<'PY' || true
import socket, sys
try:
    s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
    s.sendall(b"GET /b/pano.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    print(s.recv(12).decode())
except OSError as e:
    print("failed: %s" % e)
PY
)
peak_fds=$(cat "$work/peak_fds" 2>/dev/null || echo "?")
peak_rss=$(cat "$work/peak_rss" 2>/dev/null || echo "?")
if [ $alive = yes ]; then
  kill -TERM $pid
  wait $pid 2>/dev/null || true
  peak_rss=$(awk '/peak-rss-kib/ {print $2}' "$work/serve.out")
fi
echo "clients $clients ($mode) at limit $limit: server alive $alive, next request '$after'"
echo "descriptors idle $idle_fds, peak $peak_fds; resident KiB idle peak $idle_rss, peak with clients $peak_rss"
grep -m3 -i "error\|too many" "$work/serve.err" || true
