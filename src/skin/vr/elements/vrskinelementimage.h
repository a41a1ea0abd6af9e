#pragma once
// Bitmap pictures of a VR skin: the image element (a textured plane), the
// button (one material per pointer state, swapped by its handlers), the SVG
// element (its drawings rendered at twice the element's size) and the node
// image (a preview of a tour node, always loaded from a file of the output).
//
// Small pictures are written into the script as data URLs, larger ones are
// registered with the generator as files below the skin image folder.

#include "vrskinelementresizable.h"

#include <QByteArray>
#include <QSharedPointer>

class FhPanoramaNode;
class SkinElementImage;
class SkinElementNodeImage;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class VrSkinElementImage : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;

    // The plane, the texture of the normal picture, its material and mesh.
    QStringList objectCode() const override;

    // The line that loads `bytes` into the script variable `variable`:
    // inline below the generator's size limit, else from the file `file`
    // (registered with the generator).
    QString textureLine(const QString &variable, const QByteArray &bytes, const QString &mimeType, const QString &file) const;
    // "<image folder>/<code name>", the stem of the element's files.
    QString fileStem() const;
    // Picture `index` (0 normal, 1 over, 2 pressed) encoded by the element's
    // format; `extension` and `mimeType` receive what it was encoded as.
    QByteArray encodedImage(int index, QString *extension, QString *mimeType) const;
    // Whether picture `index` exists (not a null image).
    bool hasImage(int index) const;
    // The material line of a texture variable, as all picture kinds write it.
    static QString materialOf(const QString &texture);

    // Handler lines that swap the object's material with the pointer.
    void stateHandlerCode(bool hasOver, bool hasActive);
};

class VrSkinElementButton : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList creationCode() const override;
    void eventHandlerCode() override;
};

class VrSkinElementSvg : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList objectCode() const override;
    QStringList creationCode() const override;
    void eventHandlerCode() override;
    // Twice the element's size, rounded half away from zero.
    QSize renderSize() const;
    // The PNG of one of the element's drawings at the render size.
    QByteArray renderedPng(const QByteArray &svg) const;
};

class VrSkinElementNodeImage : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList objectCode() const override;
    QStringList isActiveCode() const override;
    QStringList elementNodeIdCode() const override;
    bool generateNodeImages(FhProgressSPtr progress) override;

    // One picture per node when the element runs once per clone, hotspot
    // or marker look; else the one of its fixed node.
    bool perInstance() const;
    // Twice the element's width, and twice the height its thumbnail type
    // gives for that width (the element's own height where it gives none).
    QSize imageSize() const;
    QString extension() const;
    void writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress);
    // The key of a cached picture: the node with every stamp and setting
    // the picture depends on, so a changed node is rendered anew.
    QString cacheKey(const FhPanoramaNodeSPtr &node) const;
    SkinElementNodeImage *nodeImage() const;
};
