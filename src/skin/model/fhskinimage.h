#pragma once
// A picture of a skin element: the decoded image, the bytes it was read from
// and their format, and the file it came from.

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class FhSkinImage;
using FhSkinImageSPtr = QSharedPointer<FhSkinImage>;

// One picture of an image, button or node image element.
class FhSkinImage
{
public:
    FhSkinImage() = default;
    FhSkinImage(const FhSkinImage &other) = default;
    FhSkinImage &operator=(const FhSkinImage &other) = default;

    // Copies decoded image, source file name, format and bytes of `other`.
    void assign(const FhSkinImage &other);
    // The stored bytes, or a PNG encoding of the decoded image.
    QByteArray encodedData() const;
    // False (record unchanged) when the file cannot be read.
    bool loadFile(const QString &fileName);
    // Decodes `bytes`; the format follows the suffix of `name`, or is
    // sniffed from the bytes when `name` is empty. Formats that are not kept
    // as they are drop the bytes, so the image is written as PNG.
    void loadFromData(const QByteArray &bytes, const QString &name);
    // A new picture, to be written as PNG.
    void setImage(const QImage &newImage);
    QString mimeType() const;

    QByteArray data;                      // encoded file bytes as loaded
    QString format = QStringLiteral("png");
    QImage image;                         // decoded picture
    QString sourceFile;
};
