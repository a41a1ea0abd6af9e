#pragma once
// Shared pieces of the codec tests: settings kept apart from the user's, a
// progress sink that cancels at a value, file bytes in and out, a codec run on bytes in memory, and pixels read back
// as plain numbers.

#include "fhimage.h"
#include "fhprogress.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>
#include <QtTest>
#include <initializer_list>

namespace CodecTestSupport {

// Test-mode paths and empty settings of their own for the test program.
inline void useTestSettings(const QString &applicationName)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(applicationName);
    QSettings().clear();
}

// Cancels once a value at or past the given one is set.
class CancelAt : public FhProgress
{
public:
    explicit CancelAt(int value) : m_at(value) {}
    void setValue(int value) override
    {
        FhProgress::setValue(value);
        if (value >= m_at)
            setCanceled(true);
    }

private:
    int m_at;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A codec made with (image, codecArguments...) reads bytes from memory.
template<typename Codec, typename... Arguments>
bool readWith(FhImage *image, const QByteArray &bytes, FhProgressSPtr progress = {}, Arguments... codecArguments)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Codec codec(image, codecArguments...);
    return codec.read(&buffer, progress);
}

template<typename Codec, typename... Arguments>
bool canReadWith(FhImage *image, const QByteArray &bytes, Arguments... codecArguments)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Codec codec(image, codecArguments...);
    return codec.canRead(&buffer);
}

// What the codec writes into memory; ok (when given) tells whether it succeeded.
template<typename Codec, typename... Arguments>
QByteArray writeWith(FhImage *image, bool *ok = nullptr, FhProgressSPtr progress = {},
                     Arguments... codecArguments)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly); // as save() hands it over
    Codec codec(image, codecArguments...);
    const bool result = codec.write(&buffer, progress);
    if (ok)
        *ok = result;
    return bytes;
}

// Pixel (x, y) as four doubles on the image's own scale.
inline QList<double> pixelOf(FhImage *image, int x, int y)
{
    image->lockTile(x, y);
    const uchar *p = image->pixelPointer(x, y, false);
    QList<double> out;
    for (int c = 0; c < 4; ++c) {
        if (image->bytesPerChannel() == 1)
            out << p[c];
        else if (image->bytesPerChannel() == 2)
            out << reinterpret_cast<const quint16 *>(p)[c];
        else
            out << double(reinterpret_cast<const float *>(p)[c]);
    }
    image->releaseTile(x, y);
    return out;
}

// Pixel (x, y) of an 8-bit or 16-bit image as four integers.
inline QList<int> samples(FhImage *image, int x, int y)
{
    QList<int> out;
    const uchar *p = image->pixelPointer(x, y);
    for (int c = 0; c < 4; ++c) {
        if (image->bytesPerChannel() == 2)
            out << reinterpret_cast<const quint16 *>(p)[c];
        else
            out << p[c];
    }
    return out;
}

// Big-endian 16-bit values, two bytes each.
inline QByteArray be16(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        char b[2];
        qToBigEndian<quint16>(quint16(v), b);
        out.append(b, 2);
    }
    return out;
}

} // namespace CodecTestSupport
