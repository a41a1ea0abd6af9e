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
#include <QStringList>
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

// A 48 x 32 picture of six 16 x 16 blocks, A B C over D E F, for the
// readers that turn a file as its orientation says; their red levels differ
// too, for grey files.
namespace OrientationGrid {

inline constexpr int blockEdge = 16;
inline constexpr int storedWidth = 48;
inline constexpr int storedHeight = 32;

inline QList<QList<int>> colours()
{
    return {{250, 10, 10}, {10, 250, 50}, {50, 90, 250}, {210, 210, 10}, {90, 210, 210}, {170, 50, 170}};
}

// Block letter of stored pixel (x, y).
inline int blockAt(int x, int y)
{
    return (y / blockEdge) * 3 + x / blockEdge;
}

// The stored pixels: 3 samples a pixel, or the red level alone for grey.
inline QByteArray pixels(bool grey)
{
    QByteArray out;
    for (int y = 0; y < storedHeight; ++y)
        for (int x = 0; x < storedWidth; ++x) {
            const QList<int> c = colours().at(blockAt(x, y));
            for (int k = 0; k < (grey ? 1 : 3); ++k)
                out.append(char(c.at(k)));
        }
    return out;
}

// What the image shows, block by block from the top left ("DA/EB/FC"): the
// letter whose colour (or red level, for grey) lies within tolerance of the
// block's centre, "?" where none does.
inline QString shownGrid(FhImage *image, int tolerance, bool grey)
{
    QStringList rows;
    for (int by = 0; by * blockEdge < image->height(); ++by) {
        QString row;
        for (int bx = 0; bx * blockEdge < image->width(); ++bx) {
            const QList<double> p = pixelOf(image, bx * blockEdge + blockEdge / 2, by * blockEdge + blockEdge / 2);
            QChar letter(u'?');
            for (int i = 0; i < 6; ++i) {
                const QList<int> c = colours().at(i);
                bool near = true;
                for (int k = 0; k < 3; ++k)
                    near = near && qAbs(p.at(k) - (grey ? c.at(0) : c.at(k))) <= tolerance;
                if (near)
                    letter = QChar(u'A' + i);
            }
            row += letter;
        }
        rows << row;
    }
    return rows.join(u'/');
}

// The blocks as each EXIF and TIFF orientation shows them.
inline void addOrientationRows()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1-as-stored") << 1 << "ABC/DEF";
    QTest::newRow("2-mirrored") << 2 << "CBA/FED";
    QTest::newRow("3-half-turn") << 3 << "FED/CBA";
    QTest::newRow("4-flipped") << 4 << "DEF/ABC";
    QTest::newRow("5-transposed") << 5 << "AD/BE/CF";
    QTest::newRow("6-quarter-turn-clockwise") << 6 << "DA/EB/FC";
    QTest::newRow("7-transposed-across") << 7 << "FC/EB/DA";
    QTest::newRow("8-quarter-turn-anticlockwise") << 8 << "CF/BE/AD";
}

} // namespace OrientationGrid

} // namespace CodecTestSupport
