#include "vrskinelementbutton.h"

#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"
#include "jsskinelementnodeimage.h"
#include "vrskinbase.h"
#include "vrskinelementimage.h"

#include <cmath>

QStringList VrSkinElementButton::creationCode() const
{
    QStringList lines = VrSkinElementImage::creationCode();
    const QString me = QStringLiteral("me._") + elementId();
    const auto state = [&](int index, const char *texture, const char *material, const char *suffix) {
        if (!hasImage(index))
            return;
        QString ext;
        QString mime;
        const QByteArray bytes = encodedImage(index, &ext, &mime);
        const QString t = QLatin1StringView(texture);
        const QString m = QLatin1StringView(material);
        lines << textureLine(t, bytes, mime, fileStem() + QLatin1StringView(suffix) + ext)
              << QStringLiteral("%1.userData.%2 = ").arg(me, m) + materialOf(t)
              << QStringLiteral("%1.userData.%2.name = '").arg(me, m) + vrQuoted(element->id) + QStringLiteral("_%1';").arg(m);
    };
    state(1, "textureOver", "materialOver", "__o");
    state(2, "textureActive", "materialActive", "__a");
    lines << QStringLiteral("%1.userData.materialNormal = %1.material;").arg(me);
    return lines;
}

void VrSkinElementButton::eventHandlerCode()
{
    VrSkinElementImage::eventHandlerCode();
    stateHandlerCode(hasImage(1), hasImage(2));
}
