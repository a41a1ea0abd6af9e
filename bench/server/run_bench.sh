#!/bin/bash
# Loads the built-in server, python3 -m http.server and nginx-light with wrk on
# the same folder in the same run: 64 connections, "Connection: close", tiles of
# 20 to 150 KB and one 200 MB file. Prints requests/s, MB/s and peak memory.
# All three serve the folder b under "/b/".
# Usage: bench/server/run_bench.sh <build folder> [seconds]
set -euo pipefail
build=${1:?build folder}
secs=${2:-10}
serve=$build/bench/server/server_bench_serve
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/b/tiles"
python3 - "$work/b/tiles" <<'PY'
import os, random, sys
random.seed(7)
for i in range(200):
    size = random.randint(20000, 150000)
    with open(os.path.join(sys.argv[1], "t%03d.jpg" % i), "wb") as f:
        f.write(os.urandom(size))
PY
head -c 200000000 /dev/urandom > "$work/b/large.bin"
chmod -R a+rX "$work/b"

cat > "$work/tiles.lua" <<'LUA'
local i = 0
request = function()
  i = (i + 1) % 200
  return wrk.format("GET", string.format("/b/tiles/t%03d.jpg", i), {["Connection"] = "close"})
end
LUA
cat > "$work/large.lua" <<'LUA'
request = function()
  return wrk.format("GET", "/b/large.bin", {["Connection"] = "close"})
end
LUA

port_ours=18431; port_py=18432; port_nginx=18433
"$serve" "$work/b" $port_ours > "$work/ours.out" &
pid_ours=$!
(cd "$work" && exec python3 -m http.server $port_py --bind 127.0.0.1 > /dev/null 2>&1) &
pid_py=$!
mkdir -p "$work/nginx"
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  keepalive_timeout 0;
  client_body_temp_path $work/nginx; proxy_temp_path $work/nginx; fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx; scgi_temp_path $work/nginx;
  server { listen 127.0.0.1:$port_nginx; root $work; }
}
CONF
nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
pid_nginx=$!
sleep 2

peak_of() { # peak resident memory of a process and its children, KiB
  local total=0
  for p in $1 $(pgrep -P $1 || true); do
    total=$((total + $(awk '/VmHWM/ {print $2}' /proc/$p/status 2>/dev/null || echo 0)))
  done
  echo $total
}

printf "%-8s %-6s %12s %10s\n" server load "requests/s" "MB/s"
for load in tiles large; do
  for name in ours python nginx; do
    case $name in
      ours) port=$port_ours ;;
      python) port=$port_py ;;
      nginx) port=$port_nginx ;;
    esac
    result=$(wrk -t4 -c64 -d${secs}s -s "$work/$load.lua" "http://127.0.0.1:$port" 2>&1)
    rps=$(echo "$result" | awk '/Requests\/sec/ {print $2}')
    mbs=$(echo "$result" | awk '/Transfer\/sec/ {v=$2; if (v ~ /GB/) {sub("GB","",v); v*=1024} else if (v ~ /KB/) {sub("KB","",v); v/=1024} else {sub("MB","",v)}; printf "%.1f", v}')
    printf "%-8s %-6s %12s %10s\n" $name $load "$rps" "$mbs"
  done
done
echo "peak memory KiB: ours $(peak_of $pid_ours)  python $(peak_of $pid_py)  nginx $(peak_of $pid_nginx)"
