#pragma once
// The image element of a VR skin (a textured plane), and the picture loading
// its subclasses share (button, SVG element, node image).
//
// Small pictures are written into the script as data URLs, larger ones are
// registered with the generator as files below the skin image folder.

#include "vrskinelementresizable.h"

#include <QByteArray>

class FhPanoramaNode;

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
    // A file name for a single-quoted script string: plain names as they are,
    // anything else (the folder comes from the output settings) escaped.
    static QString pathLiteral(const QString &name);

    // Handler lines that swap the object's material with the pointer.
    void stateHandlerCode(bool hasOver, bool hasActive);
};
