/*
 * Answers questions about media files, asking a registered hook first and otherwise using a
 * built-in fallback. The hooks live in one shared set that setHooks() replaces, so it has to run
 * before the queries that should use them. The video fallback walks the nested atoms of a movie
 * file, from moov through trak to tkhd, and takes the first track header with a non-zero picture
 * size.
 */
#include "fhcontrollermedia.h"

#include "fhinputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {
FhControllerMedia::Hooks &hooks()
{
    static FhControllerMedia::Hooks h;
    return h;
}

// The movie's "moov" atom is searched only this far into the file.
constexpr qint64 MoovSearchLimit = 5000000;

struct Atom {
    qint64 start = 0; // of its payload
    qint64 size = 0;  // of its payload
    QByteArray type;
};

// The atoms directly inside [begin, end) of the file; stops at the first
// malformed size, so nothing outside the parent is ever read.
QList<Atom> childAtoms(QFile &file, qint64 begin, qint64 end)
{
    QList<Atom> atoms;
    qint64 pos = begin;
    while (pos + 8 <= end) {
        if (!file.seek(pos))
            break;
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            break;
        // An atom starts with a 32-bit big-endian size, which includes the header, and a
        // four-character type.
        quint64 size = qFromBigEndian<quint32>(header.constData());
        qint64 headerSize = 8;
        // Size 1 means that the real size follows as a 64-bit number, which makes the header 16
        // bytes long.
        if (size == 1) {
            const QByteArray large = file.read(8);
            if (large.size() != 8)
                break;
            size = qFromBigEndian<quint64>(large.constData());
            headerSize = 16;
        } else if (size == 0) {
            // Size 0 means that the atom runs to the end of its parent.
            size = quint64(end - pos);
        }
        // The lower bound makes pos advance in each pass, so the loop ends. Comparing unsigned
        // also rejects huge 64-bit sizes before the casts to qint64 below.
        if (size < quint64(headerSize) || size > quint64(end - pos))
            break;
        atoms.append({pos + headerSize, qint64(size) - headerSize, header.mid(4, 4)});
        pos += qint64(size);
    }
    return atoms;
}

// Width and height (16.16 fixed point) of the first track header with a picture.
QSize trackHeaderFrameSize(const QString &fileName)
{
    if (!FhInputFile::mayOpen(fileName))
        return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 end = file.size();
    for (const Atom &moov : childAtoms(file, 0, end)) {
        if (moov.type != "moov")
            continue;
        if (moov.start > MoovSearchLimit)
            return {};
        for (const Atom &trak : childAtoms(file, moov.start, moov.start + moov.size)) {
            if (trak.type != "trak")
                continue;
            for (const Atom &tkhd : childAtoms(file, trak.start, trak.start + trak.size)) {
                if (tkhd.type != "tkhd" || !file.seek(tkhd.start))
                    continue;
                // 96 bytes are enough for both versions: the size fields end at 76 + 8 = 84 or 88
                // + 8 = 96.
                const QByteArray data = file.read(qMin<qint64>(tkhd.size, 96));
                if (data.isEmpty())
                    continue;
                // Version 1 headers carry 64-bit times: 12 bytes more before the size.
                const int offset = data.at(0) == 1 ? 88 : 76;
                if (data.size() < offset + 8)
                    continue;
                // The upper 16 bits are the whole pixels: 0x07800000 gives 1920. Tracks without a
                // picture, such as sound, have zero here and the search goes on.
                const int width = int(qFromBigEndian<quint32>(data.constData() + offset) >> 16);
                const int height = int(qFromBigEndian<quint32>(data.constData() + offset + 4) >> 16);
                if (width > 0 && height > 0)
                    return QSize(width, height);
            }
        }
    }
    return {};
}
} // namespace

QStringList FhControllerMedia::imageSuffixes()
{
    if (hooks().imageSuffixes)
        return hooks().imageSuffixes();
    QStringList suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    return suffixes;
}

QSize FhControllerMedia::imageSize(const QString &fileName)
{
    if (hooks().imageSize)
        return hooks().imageSize(fileName);
    return QImageReader(fileName).size();
}

QStringList FhControllerMedia::videoSuffixes()
{
    return {QStringLiteral("m4v"), QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm"),
            QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("avi")};
}

QSize FhControllerMedia::videoFrameSize(const QString &fileName)
{
    // The suffix is tested before the hook, so the hook is not asked about other formats.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("mov") && suffix != QLatin1String("mp4") && suffix != QLatin1String("m4v"))
        return {};
    if (hooks().videoFrameSize)
        return hooks().videoFrameSize(fileName);
    return trackHeaderFrameSize(fileName);
}

QList<FhControllerMedia::SkinVariable> FhControllerMedia::skinVariables(const QString &skinFileName)
{
    if (hooks().skinVariables)
        return hooks().skinVariables(skinFileName);
    return {};
}

void FhControllerMedia::setHooks(const Hooks &h)
{
    // The whole set is replaced, so a member left empty also removes a hook registered earlier.
    hooks() = h;
}
