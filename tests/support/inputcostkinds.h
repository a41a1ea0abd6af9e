#pragma once
// The inputs whose cost the console's cost table (tests/app/tst_inputcost)
// and its benchmark (bench_console_inputcost) hold to their bounds, made at
// any size: the bundled template as a project of one photo with text put
// into it, a skin archive whose entries declare more than a skin holds, a
// skin of many large pictures, and a folder of hard links to one catalogue.

#include "skin.h"
#include "skinelementimage.h"
#include "skinfiletexts.h"
#include "skinziparchive.h"
#include "skinvocabulary.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <unistd.h>
#include <zlib.h>

namespace InputCostKinds {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bundled template as a project of one photo ("photo.jpg" beside it),
// with text put into its node's user data and project settings, and
// another skin for its output.
inline QByteArray project(const QString &sourceDir, const QByteArray &userdata = QByteArray(),
                          const QByteArray &settings = QByteArray(), const QString &skin = QString())
{
    QFile bundled(sourceDir + QStringLiteral("/samples/template.hlvr"));
    if (!bundled.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray xml = bundled.readAll();
    xml.replace("<type>auto</type>", "<type>auto</type><filename>photo.jpg</filename>");
    xml.replace("<author>Halvora</author>", "<author>Halvora</author>" + userdata);
    if (!settings.isEmpty())
        xml.replace("  </panorama>", "<projectsettings>" + settings + "</projectsettings>\n  </panorama>");
    if (!skin.isEmpty())
        xml.replace("<skinfile>venis</skinfile>", "<skinfile>" + skin.toUtf8() + "</skinfile>");
    return xml;
}

// The template's project whose title holds its own placeholder twice and
// `filler` characters more: each round of expansion doubles it.
inline QByteArray growingTitleProject(const QString &sourceDir, int filler)
{
    return project(sourceDir).replace("<title>Sample Tour</title>",
                                      "<title>$(ut)$(ut)" + QByteArray(filler, 'x') + "</title>");
}

// A 2:1 photo of a smooth pattern.
inline bool writePhoto(const QString &path, int width = 512)
{
    QImage image(width, width / 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x / 2) & 255, y & 255, (x * y) & 255));
    return image.save(path, "JPEG", 85);
}

// Raw DEFLATE of `bytes` zeros, a block at a time, and the CRC-32 of them.
inline QByteArray deflatedZeros(qint64 bytes)
{
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const QByteArray block(1 << 20, '\0');
    QByteArray out;
    QByteArray chunk(1 << 16, '\0');
    for (qint64 fed = 0;;) {
        const qint64 n = qMin<qint64>(block.size(), bytes - fed);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        zs.avail_in = uInt(n);
        fed += n;
        const int flush = fed >= bytes ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
            zs.avail_out = uInt(chunk.size());
            deflate(&zs, flush);
            out.append(chunk.constData(), chunk.size() - qsizetype(zs.avail_out));
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&zs);
    return out;
}

inline uint32_t crcOfZeros(qint64 bytes)
{
    const QByteArray block(1 << 20, '\0');
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 done = 0; done < bytes; done += block.size())
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()),
                    uInt(qMin<qint64>(block.size(), bytes - done)));
    return uint32_t(crc);
}

inline QByteArray zipLocalEntry(const QByteArray &name, const QByteArray &stored, uint16_t method, uint32_t crc,
                                uint32_t size)
{
    const auto le16 = [](uint16_t v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
    return QByteArray("PK\x03\x04", 4) + le16(20) + le16(0) + le16(method) + le16(0) + le16(0) + zipUInt32Le(crc)
        + zipUInt32Le(uint32_t(stored.size())) + zipUInt32Le(size) + le16(uint16_t(name.size())) + le16(0) + name
        + stored;
}

// A skin archive of an empty document and `entries` entries of zeros that
// each inflate to `entryBytes`, each within what its data may claim.
inline QByteArray declaringSkin(int entries, qint64 entryBytes)
{
    const QByteArray stored = deflatedZeros(entryBytes);
    const uint32_t crc = crcOfZeros(entryBytes);
    const SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    const QByteArray xml = skin->toXml(nullptr);
    QByteArray bytes = zipLocalEntry(SkinFileTexts::documentEntry, xml, 0, zipCrc32(xml), uint32_t(xml.size()));
    for (int i = 0; i < entries; ++i)
        bytes += zipLocalEntry("media/blank" + QByteArray::number(i) + ".bin", stored, 8, crc, uint32_t(entryBytes));
    return bytes;
}

// A skin of `pictures` image elements shown at 96 x 54, each a picture of
// one colour of `size`, written as the skin editor writes it.
inline bool writePictureSkin(const QString &path, int pictures, const QSize &size)
{
    skinVocabularyTables();
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(QColor(20, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    const SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    for (int i = 0; i < pictures; ++i) {
        const SkinElementSPtr e = SkinElement::create(SkinKind::Image, skin);
        auto *image = static_cast<SkinElementImage *>(e.data());
        image->id = QStringLiteral("pic%1").arg(i);
        image->width = 96;
        image->height = 54;
        image->images.first()->loadFromData(png, QStringLiteral("pic%1.png").arg(i));
        skin->root->appendChild(e);
    }
    return skin->save(path, false) == 0;
}

// A translations folder of a template and a catalogue of about
// `catalogueBytes` named `names` times (the file and hard links to it); the
// bytes of all the names together, or -1.
inline qint64 writeCatalogueFolder(const QString &folder, qint64 catalogueBytes, int names)
{
    if (!QDir().mkpath(folder))
        return -1;
    QByteArray pot = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    QByteArray po = "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\n";
    for (int i = 0; po.size() < catalogueBytes; ++i) {
        const QByteArray id = "Text " + QByteArray::number(i) + " of the tour";
        pot += "msgid \"" + id + "\"\nmsgstr \"\"\n\n";
        po += "msgid \"" + id + "\"\nmsgstr \"" + QByteArray("\xc3\x9c" "bersetzung ").repeated(6) + "\"\n\n";
    }
    const QString catalogue = folder + QStringLiteral("/de.po");
    if (!writeBytes(folder + QStringLiteral("/tour.pot"), pot) || !writeBytes(catalogue, po))
        return -1;
    for (int i = 1; i < names; ++i) {
        if (::link(QFile::encodeName(catalogue).constData(),
                   QFile::encodeName(folder + QStringLiteral("/de%1.po").arg(i)).constData())
            != 0)
            return -1;
    }
    return pot.size() + qint64(names) * po.size();
}

} // namespace InputCostKinds
