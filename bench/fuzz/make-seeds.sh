#!/usr/bin/env bash
# Writes the seed files of the fuzz corpora that carry metadata and
# structure the plain seeds lack: EXIF (with GPS), XMP and an ICC profile in
# JPEG (several APP segments, and a file tall enough for several band rows),
# PNG (eXIf, iTXt) and tiled TIFF (EXIF and GPS directories, XMP), and the
# seeds of the raw, ".kro", request, gettext, component information, JSON and
# WebSocket message corpora. Needs python3, cjpeg (libjpeg-turbo-progs),
# tiffcp (libtiff-tools) and exiftool (libimage-exiftool-perl).
#
#   bench/fuzz/make-seeds.sh          (writes below tests/data)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
data=$root/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
icc=$root/src/image/metadata/AdobeRGB1998.icc

tags=(-overwrite_original -q -n -Make=Fuzz -Model=Seed -Orientation=1 -ImageDescription=seed
  "-DateTimeOriginal=2024:01:02 03:04:05" -ExposureTime=0.01 -FNumber=4 -ISO=100 -FocalLength=8
  -GPSLatitude=47.1 -GPSLatitudeRef=N -GPSLongitude=8.2 -GPSLongitudeRef=E -GPSAltitude=420 -GPSAltitudeRef=0
  -XMP-GPano:ProjectionType=equirectangular -XMP-GPano:UsePanoramaViewer=True
  -XMP-GPano:PoseHeadingDegrees=90 -XMP-GPano:FullPanoWidthPixels=128 -XMP-GPano:FullPanoHeightPixels=64
  -XMP-GPano:CroppedAreaImageWidthPixels=64 -XMP-GPano:CroppedAreaImageHeightPixels=48
  -XMP-dc:Title=Seed -XMP-dc:Subject=fuzz)

python3 - "$work" <<'PY'
import sys, struct, zlib
w = sys.argv[1]
def ppm(name, width, height):
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows += bytes(((x * 4) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255))
    open(f"{w}/{name}", "wb").write(b"P6\n%d %d\n255\n" % (width, height) + rows)
ppm("small.ppm", 64, 48)
ppm("tall.ppm", 48, 1100)
# A plain RGB TIFF (strips) for tiffcp to tile.
width, height = 160, 140
pixels = bytearray()
for y in range(height):
    for x in range(width):
        pixels += bytes(((x // 3) & 255, (y // 2) & 255, ((x + y) // 5) & 255))
entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 2),
           (273, 4, 1, 0), (277, 3, 1, 3), (278, 3, 1, height), (279, 4, 1, len(pixels))]
ifd_at = 8
data_at = ifd_at + 2 + 12 * len(entries) + 4
out = bytearray(b"II*\0" + struct.pack("<I", ifd_at) + struct.pack("<H", len(entries)))
for tag, typ, count, value in entries:
    if tag == 273:
        value = data_at
    out += struct.pack("<HHI", tag, typ, count) + (struct.pack("<HH", value, 0) if typ == 3 else struct.pack("<I", value))
out += struct.pack("<I", 0) + pixels
open(f"{w}/plain.tif", "wb").write(out)
# A PNG with an eXIf chunk (a small big-endian TIFF block) and an iTXt XMP packet.
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
raw = b"".join(b"\0" + bytes(((x * 8) & 255, (y * 8) & 255, 128) * 1) for y in range(24) for x in range(1)) # placeholder
rows = b"".join(b"\0" + b"".join(bytes(((x * 8) & 255, (y * 8) & 255, 128)) for x in range(32)) for y in range(24))
exif = b"MM\0*\0\0\0\x08\0\x02" + struct.pack(">HHI", 0x0112, 3, 1) + b"\0\x01\0\0" \
    + struct.pack(">HHII", 0x8825, 4, 1, 38) + b"\0\0\0\0" \
    + b"\0\x02" + struct.pack(">HHI", 1, 2, 2) + b"N\0\0\0" + struct.pack(">HHII", 2, 5, 3, 68) + b"\0\0\0\0" \
    + struct.pack(">IIIIII", 47, 1, 6, 1, 0, 1)
xmp = (b'<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
       b'<rdf:Description xmlns:GPano="http://ns.google.com/photos/1.0/panorama/" GPano:ProjectionType="equirectangular"'
       b' GPano:PoseHeadingDegrees="90" GPano:FullPanoWidthPixels="64" GPano:FullPanoHeightPixels="32"/>'
       b'</rdf:RDF></x:xmpmeta>')
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 24, 8, 2, 0, 0, 0)) \
    + chunk(b"eXIf", exif) + chunk(b"iTXt", b"XML:com.adobe.xmp\0\0\0\0\0" + xmp) \
    + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
open(f"{w}/meta.png", "wb").write(png)
PY

# JPEG: EXIF, XMP, ICC (APP2), a comment; baseline 4:2:0, and a tall one
# (23 MCU rows of 48 pixels, no restart markers) for the band reader.
cjpeg -quality 80 -sample 2x2 -outfile "$work/small.jpg" "$work/small.ppm"
cjpeg -quality 60 -sample 2x2 -outfile "$work/tall.jpg" "$work/tall.ppm"
cjpeg -quality 70 -grayscale -optimize -outfile "$work/grey.jpg" "$work/small.ppm"
for f in small tall grey; do
  exiftool "${tags[@]}" "-ICC_Profile<=$icc" -Comment=seed "$work/$f.jpg"
done
cp "$work/small.jpg" "$data/image/fuzz-jpeg/seed-exif-xmp-icc.jpg"
cp "$work/tall.jpg" "$data/image/fuzz-jpeg/seed-bands-exif.jpg"
cp "$work/grey.jpg" "$data/image/fuzz-jpeg/seed-grey-optimized-exif.jpg"

# PNG with eXIf and iTXt, and the same after exiftool adds its own chunks.
cp "$work/meta.png" "$data/image/fuzz-png/seed-exif-xmp.png"
cp "$work/meta.png" "$work/meta2.png"
exiftool "${tags[@]}" "$work/meta2.png"
cp "$work/meta2.png" "$data/image/fuzz-png/seed-exiftool-chunks.png"

# Tiled TIFF: 64 x 64 tiles (3 x 3 of them), EXIF and GPS directories, XMP.
tiffcp -t -w 64 -l 64 -c lzw:2 "$work/plain.tif" "$work/tiles.tif"
exiftool "${tags[@]}" "$work/tiles.tif"
cp "$work/tiles.tif" "$data/image/fuzz/tiles-lzw-exif-gps-xmp.tif"
tiffcp -t -w 64 -l 64 -c zip:2 "$work/plain.tif" "$work/tiles-zip.tif"
exiftool "${tags[@]}" "-ICC_Profile<=$icc" "$work/tiles-zip.tif"
cp "$work/tiles-zip.tif" "$data/image/fuzz/tiles-deflate-exif-icc-xmp.tif"
tiffcp -s -r 16 -c zip "$work/plain.tif" "$work/strips.tif"
exiftool "${tags[@]}" "$work/strips.tif"
cp "$work/strips.tif" "$data/image/fuzz/strips-deflate-exif-gps-xmp.tif"

# The raw and ".kro" readers (fuzz_rawreaders): an even first byte and a
# ".kro" file, or an odd one, the raw width and height (16-bit little
# endian) and the file.
python3 - "$data" <<'PY'
import os, struct, sys
data = sys.argv[1]
def out(folder, name, body):
    os.makedirs(f"{data}/{folder}", exist_ok=True)
    open(f"{data}/{folder}/{name}", "wb").write(body)
def kro(w, h, bits, channels, rows=True):
    head = b"KRO\x01" + struct.pack(">II", w, h) + b"\0\0\0" + bytes([bits]) + b"\0\0\0" + bytes([channels])
    size = w * h * channels * (bits // 8)
    return b"\0" + head + (bytes((i * 7) & 255 for i in range(size)) if rows else b"")
out("image/fuzz-raw", "seed-kro-rgb8.kro", kro(6, 5, 8, 3))
out("image/fuzz-raw", "seed-kro-rgba16.kro", kro(4, 3, 16, 4))
out("image/fuzz-raw", "seed-kro-rgb32.kro", kro(3, 2, 32, 3))
out("image/fuzz-raw", "seed-kro-claims-7000x5000.kro", kro(7000, 5000, 16, 4, rows=False))
def raw(w, h, size):
    return b"\x01" + struct.pack("<HH", w, h) + bytes((i * 5) & 255 for i in range(size))
out("image/fuzz-raw", "seed-raw-rgb8.bin", raw(5, 4, 60))
out("image/fuzz-raw", "seed-raw-rgba16.bin", raw(5, 4, 160))
out("image/fuzz-raw", "seed-raw-rgb-float.bin", raw(3, 2, 72))
out("image/fuzz-raw", "seed-raw-no-layout.bin", raw(5, 4, 100))
out("image/fuzz-raw", "seed-raw-huge-claim.bin", b"\x01" + struct.pack("<HH", 0x8010, 0x8010) + bytes(64))

# OpenEXR headers that claim 48132 x 4 pixels in 409 bytes (uncompressed
# and run lengths), for fuzz_exr.
def exr(w, h, compression):
    def attr(name, typ, val):
        return name.encode() + b"\0" + typ.encode() + b"\0" + struct.pack("<i", len(val)) + val
    ch = b"".join(bytes([c]) + b"\0" + struct.pack("<iBBBBii", 1, 0, 0, 0, 0, 1, 1) for c in b"BGR") + b"\0"
    window = struct.pack("<iiii", 0, 0, w - 1, h - 1)
    head = b"\x76\x2f\x31\x01" + struct.pack("<I", 2) + attr("channels", "chlist", ch) \
        + attr("compression", "compression", bytes([compression])) + attr("dataWindow", "box2i", window) \
        + attr("displayWindow", "box2i", window) + attr("lineOrder", "lineOrder", b"\0") \
        + attr("pixelAspectRatio", "float", struct.pack("<f", 1)) \
        + attr("screenWindowCenter", "v2f", struct.pack("<ff", 0, 0)) \
        + attr("screenWindowWidth", "float", struct.pack("<f", 1)) + b"\0"
    start = len(head) + 8 * h
    table = b"".join(struct.pack("<Q", start + 16 * i) for i in range(h))
    return head + table + b"".join(struct.pack("<ii", i, 8) + bytes(8) for i in range(h))
out("image/fuzz-exr", "claims-48132x4-uncompressed.exr", exr(48132, 4, 0))
out("image/fuzz-exr", "claims-48132x4-run-lengths.exr", exr(48132, 4, 1))

# Requests as a client sends them (fuzz_httprequest).
req = {
    "seed-get-query.txt": b"GET /abcdefgh/index.html?lang=de&x=%20y+z HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
                          b"User-Agent: seed\r\nAccept: */*\r\n\r\n",
    "seed-head-range.txt": b"HEAD /abcdefgh/pano.jpg HTTP/1.1\r\nHost: [::1]:8443\r\nRange: bytes=100-199\r\n\r\n",
    "seed-range-suffix.txt": b"GET /a/b.bin HTTP/1.1\r\nHost: localhost\r\nRange: bytes=-500\r\n\r\n",
    "seed-range-multi.txt": b"GET /a/b.bin HTTP/1.1\r\nHost: LOCALHOST.\r\nRange: bytes=0-9,20-29\r\n\r\n",
    "seed-range-malformed.txt": b"GET /a/b.bin HTTP/1.1\r\nrange: bytes=abc-def\r\nRange: bytes=-0\r\n\r\n",
    "seed-post-form.txt": b"POST /fhcloud/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                          b"application/x-www-form-urlencoded\r\nContent-Length: 41\r\n\r\n"
                          b"code=a%2Bb+c&state=xyz&=empty&novalue&a=1=2",
    "seed-escapes.txt": b"GET /%2e%2e/%2E%2e%2fetc/passwd%00.html HTTP/1.0\r\nHost: evil.example:80\r\n\r\n",
    "seed-options.txt": b"OPTIONS * HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
    "seed-lf-only.txt": b"GET /x HTTP/1.1\nHost: 127.0.0.1\n\n",
}
for name, body in req.items():
    out("server/fuzz-request", name, body)

# Gettext catalogues (fuzz_pofile).
po = {
    "seed-catalogue.po": "msgid \"\"\nmsgstr \"\"\n\"Language: pt_BR\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "#: skin.js\nmsgid \"Hello $(name)\"\nmsgstr \"Olá $(name)\"\n\n"
                         "msgid \"Two\\nlines \\\"quoted\\\" \\\\ tab\\t\"\nmsgstr \"\"\n\"Duas\\n\"\n\"linhas\"\n",
    "seed-template.pot": "msgid \"\"\nmsgstr \"\"\n\n#, fuzzy\nmsgid \"$(a) and $(b) and $(a)\"\nmsgstr \"\"\n\r\n"
                         "msgid \"It's\"\nmsgstr \"C'est\"\nmsgid \"trailing\\\"\n",
    "seed-broken.po": "msgid \"open\nmsgstr\nmsgid \"\"\n\"continued\"\nmsgstr \"x\" \"y\"\n\"\"\nmsgid",
}
for name, body in po.items():
    out("output/fuzz-po", name, body.encode())

# Component information (fuzz_componentinfo).
info = {
    "seed-info.xml": "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<componentinfo>\n <title>Button</title>\n"
                     " <author>Seed</author>\n <copyright>(c) Seed</copyright>\n <description>A &amp; B</description>\n"
                     " <tags>nav|button|</tags>\n <version>2</version>\n <softwareversion>7.0 64bit</softwareversion>\n"
                     "</componentinfo>\n",
    "seed-info-repeated.xml": "<componentinfo><title>a</title><title>b</title><version>1</version><version/>"
                              "<x><title>inner</title></x></componentinfo>",
    "seed-info-not-xml.xml": "<componentinfo><title>unclosed",
    "seed-info-entities.xml": "<!DOCTYPE c [<!ENTITY e \"eee\">]><componentinfo><title>&e;&e;&#x41;</title>"
                              "<![CDATA[<version>9</version>]]></componentinfo>",
}
for name, body in info.items():
    out("skin/fuzz-componentinfo", name, body.encode())

# Cloud replies (fuzz_cloudjson): token answers, accounts, projects.
cloud = {
    "seed-token.json": '{"token_type":"Bearer","access_token":"a.b.c","refresh_token":"r+/=","expires_in":3600}',
    "seed-token-string-expiry.json": '{"token_type":"Bearer","access_token":"x","expires_in":"99999999999999999999"}',
    "seed-accounts.json": '[{"_id":"a1","accountName":"main","accountLabel":"Main","folder":"f","created":'
                          '"2024-01-02T03:04:05Z","storage":123,"limits":{"storage":1000,"totalPlans":2,"activePlans":1,'
                          '"projectLimit":10}},{"_id":"a2","limits":null,"storage":-1}]',
    "seed-projects.json": '[{"_id":"p1","name":"Tour","folder":"t","publicUrl":"https://example.invalid/t/",'
                          '"privateUrl":"","account":"a1","created":"2024-01-02T03:04:05.123Z","size":1e300,'
                          '"fileCount":2147483648,"stats":{"total":{"launchCnt":5,"requestCnt":9,"transferBytes":1e20},'
                          '"lastMonth":{"launchCnt":-1}},"custom":{"k":[1,2]}}]',
}
for name, body in cloud.items():
    out("publish/fuzz-cloud-json", name, body.encode())

# Street View replies (fuzz_streetviewjson): photos with poses, places.
sv = {
    "seed-photo.json": '{"photoId":{"id":"CAoS"},"uploadReference":{},"downloadUrl":"https://example.invalid/d",'
                       '"thumbnailUrl":"https://example.invalid/t","shareLink":"https://example.invalid/s",'
                       '"pose":{"latLngPair":{"latitude":47.1,"longitude":8.2},"altitude":420.5,"heading":90,'
                       '"pitch":0,"roll":0,"level":{"number":1.5,"name":"1"}},"connections":[{"target":{"id":"CAoT"}}],'
                       '"captureTime":"2024-01-02T03:04:05Z","uploadTime":"2024-01-03T00:00:00.5Z",'
                       '"places":[{"placeId":"ChIJ","name":"Hall"}],"viewCount":"12345678901234",'
                       '"mapsPublishStatus":"PUBLISHED"}',
    "seed-photo-list.json": '{"photos":[{"photoId":{"id":"a"},"pose":{"heading":"NaN"}},{"photoId":{"id":"b"},'
                            '"pose":{"latLngPair":{"latitude":91,"longitude":-181}}}],"nextPageToken":"n"}',
    "seed-places.json": '{"status":"OK","results":[{"place_id":"ChIJ1","name":"Cafe","vicinity":"Street 1",'
                        '"icon":"https://example.invalid/i.png","types":["cafe","establishment"],'
                        '"geometry":{"location":{"lat":47.1,"lng":8.2}}}]}',
    "seed-place-details.json": '{"status":"OK","result":{"place_id":"ChIJ2","name":"Museum","formatted_address":"A 1",'
                               '"url":"https://example.invalid/m","website":"https://example.invalid/",'
                               '"geometry":{"location":{"lat":"x","lng":null}}}}',
    "seed-predictions.json": '{"status":"OK","predictions":[{"place_id":"p","description":"d","distance_meters":12,'
                             '"structured_formatting":{"main_text":"m","secondary_text":"s"},"types":[]}]}',
}
for name, body in sv.items():
    out("publish/fuzz-streetview-json", name, body.encode())

# Sign-in replies (fuzz_streetviewjson): tokens of a grant and a refresh, a
# refused refresh, a profile.
signin = {
    "seed-token.json": '{"access_token":"ya29.a0AfB_byC-stand-in","expires_in":3599,'
                       '"refresh_token":"1//0g-stand-in-refresh","scope":"https://www.googleapis.com/auth/streetviewpublish",'
                       '"token_type":"Bearer"}',
    "seed-token-refresh.json": '{"access_token":"ya29.a0AfB_refreshed","expires_in":3599.5,'
                               '"scope":"https://www.googleapis.com/auth/streetviewpublish","token_type":"Bearer"}',
    "seed-token-error.json": '{"error":"invalid_grant","error_description":"Token has been expired or revoked."}',
    "seed-token-huge-lifetime.json": '{"access_token":"t","expires_in":9.3e18}',
    "seed-profile.json": '{"id":"104857600000000000001","email":"someone@example.com","verified_email":true,'
                         '"name":"Some One","given_name":"Some","picture":"http://127.0.0.1:1/photo.jpg"}',
}
for name, body in signin.items():
    out("publish/fuzz-streetview-json", name, body.encode())

# Live-reload page messages (fuzz_websocketmessage): register messages, the
# window's own reload and redirect messages, escapes, binary bytes.
ws = {
    "seed-register.json": b'{"action":"register","folder":"04zHnLxq"}',
    "seed-register-nofolder.json": b'{"action":"register"}',
    "seed-reload.json": b'{"action":"reload","prefix":"04zHnLxq"}',
    "seed-redirect.json": b'{"action":"redirect","prefix":"04zHnLxq","url":"http://127.0.0.1:8080/04zHnLxq/index.html"}',
    "seed-register-escapes.json": b'{"action":"register","folder":"a\\"b\\u2028\\n</script>"}\r\nsecond line',
    "seed-binary.bin": b'\x00\x01\xff\xfe binary \x89PNG\r\n',
    "seed-array.json": b'[{"action":"register","folder":"x"}]',
}
for name, body in ws.items():
    out("server/fuzz-websocket", name, body)
PY
echo "seeds written below $data"
