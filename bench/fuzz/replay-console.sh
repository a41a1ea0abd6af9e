#!/usr/bin/env bash
# Replays fuzz-made image inputs through the console, as a batch caller
# runs it, and counts the runs whose standard error says more than one line,
# the runs refused with the generic "can't be opened!" and the runs that fail
# without naming the file. The inputs are the committed fuzz corpora of the
# image, ".kro" and movie readers and, for each of their files, deterministic
# mutations: cuts at several offsets, flipped bits, and 32-bit fields near
# the start set to huge values.
#
#   bench/fuzz/replay-console.sh [HALVORA] [JOBS] [CORPUS...]
#
# CORPUS folders are below tests/data (default: every image and movie
# corpus).
# HALVORA defaults to build/src/app/halvora. Each run gets its own home and
# working folder below a scratch folder; the runs whose output breaks a rule
# are listed at the end with their standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$root/build/src/app/halvora}")
jobs=${2:-4}
shift $(($# < 2 ? $# : 2))
corpora=("$@")
if [ ${#corpora[@]} -eq 0 ]; then
  corpora=(image/fuzz image/fuzz-jpeg image/fuzz-png image/fuzz-exr image/fuzz-raw remap/quicktime-corpus)
fi
data=$root/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/inputs" "$data" "${corpora[@]}" <<'PY'
import os, random, sys
out, data, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
os.makedirs(out)
def suffix(b, folder, f):
    if folder == "image/fuzz-raw":
        # Raw pixels without a layout are no console input; ".kro" files are.
        return "kro" if f.endswith(".kro") else None
    if folder.startswith("remap/"):
        return "mov"
    if b[:3] == b"\xff\xd8\xff": return "jpg"
    if b[:8] == b"\x89PNG\r\n\x1a\n": return "png"
    if b[:4] in (b"II*\0", b"MM\0*", b"II+\0", b"MM\0+"): return "tif"
    if b[:4] == b"8BPS": return "psb" if b[4:6] == b"\0\x02" else "psd"
    if b[:4] == b"v/1\x01": return "exr"
    return {"image/fuzz-jpeg": "jpg", "image/fuzz-png": "png", "image/fuzz-exr": "exr"}.get(folder, "tif")
n = 0
def put(name, b, kind):
    global n
    n += 1
    open(os.path.join(out, "%04d-%s.%s" % (n, name, kind)), "wb").write(bytes(b))
for folder in folders:
    for f in sorted(os.listdir(os.path.join(data, folder))):
        b = open(os.path.join(data, folder, f), "rb").read()
        if folder == "image/fuzz-raw":
            b = b[1:]  # the fuzz target's first byte picks the reader
        kind = suffix(b, folder, f)
        if kind is None:
            continue
        base = os.path.splitext(f)[0]
        put(base, b, kind)
        if len(b) < 16:
            continue
        r = random.Random(base)
        for i in range(2):
            put(base + "-cut", b[:r.randrange(8, len(b))], kind)
        for i in range(2):
            m = bytearray(b)
            for k in range(1 + 7 * i):
                at = r.randrange(len(m))
                m[at] ^= 1 << r.randrange(8)
            put(base + "-flip", m, kind)
        for value in (b"\xff\xff\xff\xff", b"\x7f\xff\xff\xf0"):
            m = bytearray(b)
            at = r.randrange(4, min(len(m), 96) - 4)
            m[at:at + 4] = value
            put(base + "-huge", m, kind)
PY

cat > "$work/template.hlvr" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<halvoraconfig version="7.0.7" rev="20014">
  <panorama><id>node1</id><input><type>auto</type></input>
    <userdata><title>Template</title></userdata>
    <output><htmlcss><filename>output/pano.xml</filename></htmlcss></output>
  </panorama>
</halvoraconfig>
XML

replay_one() {
  local input=$1 program=$2 work=$3
  local name run
  name=$(basename "$input")
  run=$work/runs/$name
  mkdir -p "$run/home" "$run/config" "$run/tmp" "$run/work"
  cp "$input" "$run/work/$name"
  cp "$work/template.hlvr" "$run/work/"
  local rc=0
  (cd "$run/work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_LOGGING_RULES \
    HOME="$run/home" XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" \
    timeout 120 "$program" --cli -t template.hlvr "$name" >/dev/null 2>"$run/stderr") || rc=$?
  local lines generic named
  lines=$(grep -c . "$run/stderr" || true)
  generic=$(grep -c "can't be opened!" "$run/stderr" || true)
  named=$(grep -cF "$name" "$run/stderr" || true)
  local verdict=ok
  if [ "$lines" -gt 1 ]; then verdict=lines; fi
  if [ "$rc" -ne 0 ] && { [ "$generic" -gt 0 ] || [ "$named" -eq 0 ]; }; then verdict="$verdict+unnamed"; fi
  printf '%s\t%s\t%s\t%s\n' "$name" "$rc" "$lines" "$verdict" >"$run/result"
  rm -rf "$run/work" "$run/home" "$run/config" "$run/tmp"
}
export -f replay_one

find "$work/inputs" -type f | sort | xargs -P "$jobs" -I{} bash -c 'replay_one "$@"' _ {} "$program" "$work"

cat "$work"/runs/*/result >"$work/results"
total=$(wc -l <"$work/results")
refused=$(awk -F'\t' '$2 != 0' "$work/results" | wc -l)
many=$(awk -F'\t' '$3 > 1' "$work/results" | wc -l)
most=$(awk -F'\t' 'BEGIN { m = 0 } $3 > m { m = $3 } END { print m }' "$work/results")
unnamed=$(grep -c unnamed "$work/results" || true)
echo "inputs $total, refused $refused, more than one line $many (most $most), refused without file and reason $unnamed"
awk -F'\t' '$4 != "ok"' "$work/results" | while IFS=$'\t' read -r name rc lines verdict; do
  echo "--- $name exit $rc, $lines lines ($verdict)"
  head -n 12 "$work/runs/$name/stderr"
done
