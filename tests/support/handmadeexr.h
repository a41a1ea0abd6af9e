#pragma once
// OpenEXR files put together byte by byte, for readers that must refuse
// what a header claims and its bytes cannot hold.

#include <QByteArray>
#include <QtEndian>

namespace HandMadeExr {

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// The header of a scan-line OpenEXR file of three half channels whose data
// window is width x height, up to and with its closing zero byte.
inline QByteArray header(int width, int height, int compression)
{
    auto attribute = [](const char *name, const char *type, const QByteArray &value) {
        return QByteArray(name) + '\0' + QByteArray(type) + '\0' + le32(quint32(value.size())) + value;
    };
    QByteArray channels;
    for (const char *name : {"B", "G", "R"})
        channels += QByteArray(name) + '\0' + le32(1) + QByteArray(4, '\0') + le32(1) + le32(1);
    channels += '\0';
    const QByteArray window = le32(0) + le32(0) + le32(quint32(width - 1)) + le32(quint32(height - 1));
    const float one = 1.0f;
    const QByteArray oneBytes(reinterpret_cast<const char *>(&one), 4);
    QByteArray bytes = QByteArray("v/1\x01\x02\0\0\0", 8);
    bytes += attribute("channels", "chlist", channels);
    bytes += attribute("compression", "compression", QByteArray(1, char(compression)));
    bytes += attribute("dataWindow", "box2i", window);
    bytes += attribute("displayWindow", "box2i", window);
    bytes += attribute("lineOrder", "lineOrder", QByteArray(1, '\0'));
    bytes += attribute("pixelAspectRatio", "float", oneBytes);
    bytes += attribute("screenWindowCenter", "v2f", QByteArray(8, '\0'));
    bytes += attribute("screenWindowWidth", "float", oneBytes);
    bytes += '\0';
    return bytes;
}

// A scan-line OpenEXR file put together byte by byte: three half channels,
// the data window width x height and one chunk of eight zero bytes per block
// of linesPerChunk lines, padded with zeros to padTo bytes. Its header may
// claim what its bytes cannot hold.
inline QByteArray bytes(int width, int height, int compression, int linesPerChunk, int padTo)
{
    QByteArray bytes = header(width, height, compression);
    const int chunks = (height + linesPerChunk - 1) / linesPerChunk;
    const qint64 firstChunk = bytes.size() + qint64(chunks) * 8;
    QByteArray table, data;
    for (int i = 0; i < chunks; ++i) {
        table += le32(quint32(firstChunk + data.size())) + le32(0);
        data += le32(quint32(i * linesPerChunk)) + le32(8) + QByteArray(8, '\0');
    }
    bytes += table + data;
    if (bytes.size() < padTo)
        bytes += QByteArray(padTo - bytes.size(), '\0');
    return bytes;
}

} // namespace HandMadeExr
