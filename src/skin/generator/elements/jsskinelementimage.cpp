/*
 * Writes the inner img of a picture element and decides in what form its picture reaches the
 * output. The stored picture is passed on as it is or encoded as JPEG or PNG; the size of the
 * result then decides between a data URL in the script and a file registered with the scope.
 * Either way the source ends up in the script variable `hs`, which the creation code reads next.
 */
#include "jsskinelementimage.h"

#include "fhimageencoding.h"
#include "fhskinimage.h"
#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "skinelementimage.h"

#include <QRegularExpression>

// The casts cut off fractions: 99.7 becomes 99.
QSize JsSkinElementImage::imageSize() const
{
    return QSize(int(element->pixelWidth()), int(element->pixelHeight()));
}

// An empty folder adds no slash, which keeps the name relative to the output. "images" stands in
// only when there is no scope.
QString JsSkinElementImage::imageBaseName() const
{
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId();
}

// The index does not become part of the file name, so a caller that writes several pictures needs
// a different baseName for each.
void JsSkinElementImage::imageSourceCode(const QString &baseName, QStringList &lines, int index) const
{
    const auto *e = static_cast<const SkinElementImage *>(element.data());
    // An index without a picture gives a null slot, which hasPicture covers before the slot is
    // used.
    const FhSkinImageSPtr slot = e->images.value(index);
    QByteArray bytes;
    QString suffix;
    QString mime;
    const bool hasPicture = slot && (!slot->data.isEmpty() || !slot->isNull());
    const QByteArray source = e->imageFormat == 2 && hasPicture ? slot->encodedData() : QByteArray();
    // Decoded here, for its encoding alone, and let go with it: the skin
    // holds its pictures encoded.
    const auto picture = [&] { return hasPicture ? slot->image() : QImage(); };
    // Format 2 passes the stored bytes on without encoding them again. If there are none, the code
    // falls through to PNG, not to JPEG.
    if (e->imageFormat == 2 && !source.isEmpty()) {
        bytes = source;
        suffix = QLatin1Char('.') + slot->format;
        mime = slot->mimeType();
    } else if (e->imageFormat == 1) {
        // An empty slot has nothing to encode (the codec would only complain).
        if (const QImage image = picture(); !image.isNull())
            bytes = qimageToJpegData(image, e->quality);
        suffix = QStringLiteral(".jpg");
        mime = QStringLiteral("image/jpeg");
    } else {
        if (const QImage image = picture(); !image.isNull())
            bytes = qimageToPngData(image);
        suffix = QStringLiteral(".png");
        mime = QStringLiteral("image/png");
    }
    // The limit itself already counts as too large: with 10000, a picture of 9999 bytes goes
    // inline and one of 10000 becomes a file.
    const int limit = scope && scope->owner ? scope->owner->maxInlineSize : 10000;
    if (bytes.size() < limit) {
        lines << inlineDataUrl(QStringLiteral("hs"), bytes, mime);
        return;
    }
    const QString name = baseName + suffix;
    if (scope)
        scope->addFile(name, bytes);
    // The folder comes from the output settings: a quote in it must not end the string.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./ -]*$"));
    lines << QStringLiteral("hs=basePath + '") + (plain.match(name).hasMatch() ? name : escapeJavaScript(name)) + QStringLiteral("';");
}

QStringList JsSkinElementImage::creationCode() const
{
    const auto *e = static_cast<const SkinElementImage *>(element.data());
    const QString id = elementId();
    const QString kind = kindKeyword();
    QStringList lines = JsSkinElementResizable::creationCode();
    lines << QStringLiteral("els=me._%1__img=document.createElement('img');").arg(id)
          << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kind);
    // A picture is decorative until its alternative text names it.
    lines << QStringLiteral("els.setAttribute('alt', '');");
    if (e->lazyLoading)
        lines << QStringLiteral("els.loading = 'lazy';");
    // Leaves the source in `hs`. The lines below must read it before they empty `hs` and reuse it
    // for the style text.
    imageSourceCode(imageBaseName(), lines, 0);
    lines << QStringLiteral("els.setAttribute('src',hs);") << QStringLiteral("els.fhNormalSrc=hs;") << QStringLiteral("hs ='';")
          << QStringLiteral("hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;%1;';")
                 .arg(innerCssStyles());
    lines << imageBorderRadiusCode();
    lines << QStringLiteral("els.setAttribute('style', hs);") << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kind)
          << QStringLiteral("els['ondragstart']=function() { return false; };") << QStringLiteral("player.checkLoaded.push(els);")
          << QStringLiteral("el.appendChild(els);") << QStringLiteral("el.fhSubElement = els;");
    // Without alternative text or a scope, the empty alt set above remains.
    if (!e->altText.isEmpty() && scope) {
        lines << scope->altTextCode(QStringLiteral("me._") + id, escapeJavaScript(e->altText));
        lines << QStringLiteral("me._%1.fhUpdateText();").arg(id);
    }
    return lines;
}
