# shellcheck shell=bash
# Shared by the benchmarks that load the program's own preview server:
# start_preview <build folder> <work folder> runs "halvora -s FOLDER" on a
# virtual display with a private home below the work folder, waits for its
# servers and sets pid, http and ws (the web and WebSocket ports).
start_preview() {
  local build=$1 work=$2
  mkdir -p "$work/home" "$work/site"
  echo "<html><head></head><body></body></html>" > "$work/site/index.html"
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work \
    xvfb-run -a "$build/src/app/halvora" -s "$work/site" > /dev/null 2> "$work/err.txt" &
  for _ in $(seq 300); do grep -q "WebSocket listening on" "$work/err.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 2
  pid=$(pgrep -n -f "src/app/halvora -s $work/site")
  # Earlier versions named neither port in their start-up lines: the two
  # ports the program listens on are then taken from the system, the lower
  # file descriptor being the web server's.
  local ports
  ports=$(ss -ltnpH | grep "pid=$pid," | sed -E 's/.*:([0-9]+) .*fd=([0-9]+).*/\2 \1/' | sort -n | awk '{print $2}')
  http=$(grep -o "Listening on [0-9.]* port [0-9]*" "$work/err.txt" | head -1 | awk '{print $NF}' || true)
  ws=$(grep -o "WebSocket listening on [0-9.]* port [0-9]*" "$work/err.txt" | head -1 | awk '{print $NF}' || true)
  http=${http:-$(echo "$ports" | sed -n 1p)}
  ws=${ws:-$(echo "$ports" | sed -n 2p)}
}
