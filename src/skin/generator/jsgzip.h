#pragma once
// Single gzip members for SVG files: written with no optional header fields,
// read back as the generator writes them.

#include <QByteArray>

// A gzip member of the bytes at maximum compression; bytes that already
// start with the gzip magic come back unchanged.
QByteArray gzipCompress(const QByteArray &bytes);
// The inflated bytes of a member; anything without the gzip magic comes back
// unchanged. A damaged stream gives the declared length with what was decoded
// before the damage; a member too short to hold header and trailer, or one
// declaring more than its DEFLATE data could ever inflate to, gives empty bytes.
QByteArray gzipDecompress(const QByteArray &bytes);
