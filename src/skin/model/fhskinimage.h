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

// One picture of an image, button or node image element. A picture read
// from bytes is held encoded and decoded only when it is asked for: a skin of
// two hundred screen-sized pictures held each decoded whole (33 MB apiece)
// from the moment it was opened. The editor asks for the size it shows.
class FhSkinImage
{
public:
    FhSkinImage() = default;
    FhSkinImage(const FhSkinImage &other) = default;
    FhSkinImage &operator=(const FhSkinImage &other) = default;

    // Copies picture, source file name, format and bytes of `other`.
    void assign(const FhSkinImage &other);
    // The stored bytes, or a PNG encoding of the picture.
    QByteArray encodedData() const;
    // False (record unchanged) when the file cannot be read.
    bool loadFile(const QString &fileName);
    // Takes `bytes` as the picture; the format follows the suffix of
    // `name`, or is sniffed from the bytes when `name` is empty. Formats that
    // are not kept as they are drop `data`, so the picture is written as PNG.
    void loadFromData(const QByteArray &bytes, const QString &name);
    // A new picture, to be written as PNG.
    void setImage(const QImage &newImage);
    // The picture shown for the bytes, which stay as they are (an SVG's
    // rendering, a node's preview, a placeholder).
    void setPicture(const QImage &picture);
    QString mimeType() const;

    // The picture, decoded whole each time it is asked for and not kept:
    // for whoever writes or reads its pixels once.
    QImage image() const;
    // The picture decoded for `size` (scaled to it where it is smaller), for
    // the window that shows it there; the last one is kept, so showing it
    // again at that size decodes nothing. The window's thread only.
    QImage shownImage(const QSize &size) const;
    // The size it was last shown for; invalid before.
    QSize shownSize() const { return m_shownFor; }
    // Decoded for `size` as shownImage, and not kept (a panel's icon).
    QImage decodedAt(const QSize &size) const;
    // Its size and whether there is one, from the header without decoding.
    QSize size() const;
    bool isNull() const { return size().isEmpty(); }
    // The same picture: the same bytes or the same picture set, else, where
    // the sizes agree, the same pixels decoded.
    bool samePicture(const FhSkinImage &other) const;

    QByteArray data;                      // encoded file bytes as loaded, when kept as they are
    QString format = QStringLiteral("png");
    QString sourceFile;

private:
    QByteArray m_encoded; // what the picture is decoded from
    QImage m_picture;     // a picture set, which the bytes are not decoded for
    mutable QImage m_shown;
    mutable QSize m_shownFor;
    mutable QSize m_size; // of the encoded picture, once read
};
