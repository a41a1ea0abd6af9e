/*
 * Converts between the values of skin elements and the texts of their config nodes. Assets go
 * through readAsset and writeAsset, where the archive pointer picks the encoding: with an archive
 * the node holds an entry name and the archive the bytes, without one the node holds base64. A
 * skin must therefore be read in the mode it was written in.
 */
#include "skinxmlio.h"

#include "fhconfignode.h"
#include "fhskinimage.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinfiletexts.h"
#include "skinziparchive.h"

#include <charconv>

namespace {

// A list of exactly four texts, each converted; any other count leaves values alone.
template<class T, class Convert>
void readFourWith(const FhConfigNode *node, const char *key, QList<T> &values, Convert convert)
{
    const QStringList texts = node->getStringList(key);
    if (texts.size() != 4)
        return;
    // Cleared only after the count check, so a missing or incomplete list keeps the caller's
    // defaults.
    values.clear();
    for (const QString &t : texts)
        values.append(convert(t));
}

} // namespace

namespace SkinXmlIo {

int readKeyword(const FhConfigNode *node, const char *key, SkinEnum table, const char *defaultKeyword, int unknown)
{
    const QString text = node->getString(key, QString::fromLatin1(defaultKeyword));
    // A missing key passes through the table too, so a default that is no keyword there also gives
    // `unknown`.
    return SkinVocabulary::value(table, text, unknown);
}

void writeKeyword(FhConfigNode *node, const char *key, SkinEnum table, int value)
{
    node->setString(key, SkinVocabulary::keyword(table, value));
}

void readFour(const FhConfigNode *node, const char *key, QList<int> &values)
{
    // Text that is no number becomes 0 and still counts as one of the four; base 10 reads "010" as
    // 10.
    readFourWith(node, key, values, [](const QString &t) { return t.trimmed().toInt(nullptr, 10); });
}

void writeFour(FhConfigNode *node, const char *key, const QList<int> &values)
{
    QStringList texts;
    // Pads with -1 and cuts after four, so readFour accepts the result: {5, 6} is written as 5, 6,
    // -1, -1.
    for (int i = 0; i < 4; ++i)
        texts << QString::number(values.value(i, -1));
    node->setStringList(key, texts);
}

void readFourColors(const FhConfigNode *node, const char *key, QList<QColor> &values)
{
    readFourWith(node, key, values, [](const QString &t) { return QColor(t); });
}

void writeFourColors(FhConfigNode *node, const char *key, const QList<QColor> &values)
{
    QStringList texts;
    // HexArgb keeps the alpha, which plain name() drops; a missing colour is written as opaque
    // black, "#ff000000".
    for (int i = 0; i < 4; ++i)
        texts << values.value(i).name(QColor::HexArgb);
    node->setStringList(key, texts);
}

bool readAsset(const FhConfigNode *node, const char *key, const SkinZipArchive *archive, QByteArray &bytes,
               QString &entryName)
{
    const QString text = node->getString(key);
    if (text.isEmpty())
        return false;
    if (archive) {
        entryName = text;
        // A name the archive does not hold gives empty bytes, and the result is still true.
        bytes = archive->data(text);
    } else {
        // The empty name makes loadFromData sniff the format from the bytes.
        entryName.clear();
        bytes = QByteArray::fromBase64(text.toLatin1());
    }
    return true;
}

void writeAsset(FhConfigNode *node, const char *key, SkinZipArchive *archive, const QString &entryName,
                const QByteArray &bytes)
{
    if (archive) {
        node->setString(key, entryName);
        // addFile does not replace an entry of the same name and data() finds the first, so names
        // must be unique within an archive.
        archive->addFile(bytes, entryName);
    } else {
        node->setString(key, QString::fromLatin1(bytes.toBase64()));
    }
}

QString shortestNumber(double value)
{
    char buffer[40];
    // Without a precision, to_chars gives the shortest text that reads back exactly, whatever the
    // locale: 0.1 becomes "0.1". At most 24 characters are needed, so the buffer cannot overflow.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString entryName(const char *pattern, const QString &baseName)
{
    return QString::fromLatin1(pattern).arg(baseName);
}

QString entryName(const char *pattern, const QString &baseName, const QString &format)
{
    // "%1__o.%2" with "btn" and "png" gives "btn__o.png".
    return QString::fromLatin1(pattern).arg(baseName, format);
}

void writeImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, const char *pattern,
                const QString &baseName, const FhSkinImage &image)
{
    // The format becomes the entry's suffix, from which loadFromData recovers it.
    writeAsset(node, key, archive, entryName(pattern, baseName, image.format), image.encodedData());
}

void readImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, FhSkinImage &image)
{
    QByteArray bytes;
    QString name;
    if (readAsset(node, key, archive, bytes, name))
        image.loadFromData(bytes, name);
}

void readBytes(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, QByteArray &target)
{
    QByteArray bytes;
    QString name;
    if (readAsset(node, key, archive, bytes, name))
        target = bytes;
}

// The picture records of a button, made complete if a copy lacks one.
FhSkinImage &imageAt(QList<FhSkinImageSPtr> &images, int index)
{
    // Index 2 on an empty list appends three separate records. The returned reference stays valid
    // when the list grows, as the list holds only pointers.
    while (images.size() <= index)
        images.append(FhSkinImageSPtr::create());
    return *images[index];
}

int versionOf(const SkinElement *element)
{
    const SkinSPtr s = element->skinPointer();
    return s ? s->version : SkinFileTexts::documentVersion;
}

} // namespace SkinXmlIo
