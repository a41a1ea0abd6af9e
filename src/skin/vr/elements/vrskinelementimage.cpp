/*
 * Turns a picture element into a textured plane: the picture is encoded, put inline or registered
 * as a file, and loaded into a script variable. The emitted lines build on each other through the
 * script variables geometry, loader, texture, material and el, so their order is fixed. The
 * pointer handlers only exchange materials, which they expect in the object's userData.
 */
#include "vrskinelementimage.h"

#include "fhenumtables.h"
#include "fhimage.h"
#include "fhimageencoding.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "fhskinimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"
#include "javascriptskin.h"
#include "jsskinelementnodeimage.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "vrskinbase.h"

#include <QRegularExpression>
#include <cmath>

// Plain names as they are, anything else escaped.
QString VrSkinElementImage::pathLiteral(const QString &name)
{
    // Compiled once and shared by all calls. A name like 'images/a b.png' passes unchanged, while
    // one with a quote or a backslash goes through vrQuoted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./ -]*$"));
    return plain.match(name).hasMatch() ? name : vrQuoted(name);
}

QString VrSkinElementImage::fileStem() const
{
    // An empty folder adds no slash, so the stem of an element 'logo' is then 'logo' and not
    // '/logo'.
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId();
}

bool VrSkinElementImage::hasImage(int index) const
{
    // An index without an entry yields a null slot, so it can be asked for without a range check.
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    const FhSkinImageSPtr slot = e ? e->images.value(index) : FhSkinImageSPtr();
    return slot && !slot->isNull();
}

QByteArray VrSkinElementImage::encodedImage(int index, QString *extension, QString *mimeType) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    const FhSkinImageSPtr slot = e ? e->images.value(index) : FhSkinImageSPtr();
    const QImage image = slot ? slot->image() : QImage();
    // Format 1 is JPEG, anything else PNG. Both out parameters are written before the empty return
    // below, so a caller can still form a file name; neither may be null.
    const bool jpeg = e && e->imageFormat == 1;
    *extension = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    *mimeType = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    // An element without a picture still gets its lines; there is nothing to encode.
    if (image.isNull())
        return {};
    return jpeg ? qimageToJpegData(image, e->quality) : qimageToPngData(image);
}

QString VrSkinElementImage::textureLine(const QString &variable, const QByteArray &bytes, const QString &mimeType, const QString &file) const
{
    // The limit applies to the encoded picture, not to the longer data URL, and is exclusive: at
    // 10000, a picture of 9999 bytes goes inline and one of 10000 becomes a file.
    const int limit = scope && scope->owner ? scope->owner->maxInlineSize : 10000;
    if (bytes.size() < limit)
        return variable + QStringLiteral(" = loader.load(") + inlineDataUrl(QString(), bytes, mimeType).join(QLatin1Char('\n'))
            + QStringLiteral(");");
    if (scope)
        scope->addFile(file, bytes);
    // The folder comes from the output settings: a quote in it must not end the string.
    return variable + QStringLiteral(" = loader.load(basePath + '") + pathLiteral(file) + QStringLiteral("');");
}

QString VrSkinElementImage::materialOf(const QString &texture)
{
    return QStringLiteral("new THREE.MeshBasicMaterial( {map: %1, side: THREE.DoubleSide, transparent: true} );").arg(texture);
}

QStringList VrSkinElementImage::objectCode() const
{
    QString ext;
    QString mime;
    const QByteArray bytes = encodedImage(0, &ext, &mime);
    QStringList lines = imagePlaneCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();") << textureLine(QStringLiteral("texture"), bytes, mime, fileStem() + ext)
          << QStringLiteral("material = ") + materialOf(QStringLiteral("texture"))
          << QStringLiteral("material.name = '") + vrQuoted(element->id) + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );");
    return lines;
}

void VrSkinElementImage::stateHandlerCode(bool hasOver, bool hasActive)
{
    const QString me = QStringLiteral("me._") + elementId();
    // For an element 'logo', swap("materialOver") gives "me._logo.material =
    // me._logo.userData.materialOver;".
    const auto swap = [&](const char *material) { return QStringLiteral("%1.material = %1.userData.%2;").arg(me, QLatin1StringView(material)); };
    if (hasOver) {
        addMouseOverCode(swap("materialOver"));
        addMouseOutCode(swap("materialNormal"));
    }
    // On release the pointer is still over the element, so the over picture returns if there is
    // one, else the normal one.
    if (hasActive) {
        addMouseDownCode(swap("materialActive"));
        addMouseUpCode(swap(hasOver ? "materialOver" : "materialNormal"));
    }
}
