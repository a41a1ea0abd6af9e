#pragma once
// Encodings shared by the readers and writers of skin XML: keywords of the
// skin vocabulary, four-value lists, assets as archive entries or as base64
// text. Internal to the skin model.

#include "skinvocabulary.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSharedPointer>
#include <QString>

class FhConfigNode;
class FhSkinImage;
class HlvConfigSkinElement;
class SkinElement;
class SkinZipArchive;

namespace SkinXmlIo {

// The value of the key's keyword (`defaultKeyword` when the key is missing);
// `unknown` when the text is no keyword of the table.
int readKeyword(const FhConfigNode *node, const char *key, SkinEnum table, const char *defaultKeyword,
                int unknown);
// Writes the value's keyword; a value without one writes empty text.
void writeKeyword(FhConfigNode *node, const char *key, SkinEnum table, int value);

// Four decimal integers; `values` changes only when exactly four are stored.
void readFour(const FhConfigNode *node, const char *key, QList<int> &values);
void writeFour(FhConfigNode *node, const char *key, const QList<int> &values);
// Four colours, written as #aarrggbb.
void readFourColors(const FhConfigNode *node, const char *key, QList<QColor> &values);
void writeFourColors(FhConfigNode *node, const char *key, const QList<QColor> &values);

// An asset key: with an archive it names the entry, without one it holds
// the bytes as base64. Returns false when the key is empty (the asset is
// left as it is); `entryName` is empty in the base64 mode.
bool readAsset(const FhConfigNode *node, const char *key, const SkinZipArchive *archive, QByteArray &bytes,
               QString &entryName);
// Stores the entry name and adds the entry, or stores the base64 text.
void writeAsset(FhConfigNode *node, const char *key, SkinZipArchive *archive, const QString &entryName,
                const QByteArray &bytes);

// An entry name from a pattern of the skin file texts ("%1" the element's
// base name, "%2" the format).
QString entryName(const char *pattern, const QString &baseName);
QString entryName(const char *pattern, const QString &baseName, const QString &format);
// A picture asset of an element: written under the entry name of its format,
// read (when the key is set) into the image record.
void writeImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, const char *pattern,
                const QString &baseName, const FhSkinImage &image);
void readImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, FhSkinImage &image);
// The bytes of an asset (a drawing, an animation), left as they are when the key is empty.
void readBytes(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, QByteArray &target);
// The picture records of a button, made complete if a copy lacks one.
FhSkinImage &imageAt(QList<QSharedPointer<FhSkinImage>> &images, int index);

// The skin's document version, or the current one for an element without skin.
int versionOf(const SkinElement *element);

// A number as the shortest text that reads back as the same double.
QString shortestNumber(double value);

} // namespace SkinXmlIo
