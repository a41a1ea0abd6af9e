/*
 * Stores the source of a button's second and third pictures on its image node at creation, then
 * swaps the node's src between them in the mouse handlers. Both steps ask hasPicture, so a handler
 * reads fhOverSrc or fhDownSrc only when creationCode has set it.
 */
#include "jsskinelementbutton.h"

#include "fhskinimage.h"
#include "skinelementimage.h"

bool JsSkinElementButton::hasPicture(int index) const
{
    const auto *e = static_cast<const SkinElementImage *>(element.data());
    // The cast above is unchecked, so the element must be an image element; an index without an
    // entry counts as no picture.
    const FhSkinImageSPtr slot = e->images.value(index);
    return slot && !slot->isNull();
}

QStringList JsSkinElementButton::creationCode() const
{
    const QString id = elementId();
    QStringList lines = JsSkinElementImage::creationCode();
    if (hasPicture(1)) {
        imageSourceCode(imageBaseName() + QStringLiteral("__o"), lines, 1);
        // Reads the script variable hs, so it must directly follow this picture's source lines,
        // before the next picture's.
        lines << QStringLiteral("me._%1__img.fhOverSrc=hs;").arg(id);
    }
    if (hasPicture(2)) {
        imageSourceCode(imageBaseName() + QStringLiteral("__a"), lines, 2);
        lines << QStringLiteral("me._%1__img.fhDownSrc=hs;").arg(id);
    }
    return lines;
}

void JsSkinElementButton::eventHandlerCode()
{
    const QString id = elementId();
    const bool over = hasPicture(1);
    if (over) {
        addMouseOverCode(QStringLiteral("me._%1__img.src=me._%1__img.fhOverSrc;").arg(id));
        addMouseOutCode(QStringLiteral("me._%1__img.src=me._%1__img.fhNormalSrc;").arg(id));
    }
    if (!hasPicture(2))
        return;
    addMouseDownCode(QStringLiteral("me._%1__img.src=me._%1__img.fhDownSrc;").arg(id));
    // Without a hover picture fhOverSrc is never set, so release goes straight back to the normal
    // one.
    if (!over) {
        addMouseUpCode(QStringLiteral("me._%1__img.src=me._%1__img.fhNormalSrc;").arg(id));
        return;
    }
    // A finger has left the button when it is released, and a key was never over it; a mouse
    // that pressed it still hovers.
    addMouseUpCode(QStringLiteral("if (skin.player.getHasTouch() || !me.elementMouseOver['%1']) {").arg(id));
    addMouseUpCode(QStringLiteral("\tme._%1__img.src = me._%1__img.fhNormalSrc;").arg(id));
    addMouseUpCode(QStringLiteral("} else {"));
    addMouseUpCode(QStringLiteral("\tme._%1__img.src = me._%1__img.fhOverSrc;").arg(id));
    addMouseUpCode(QStringLiteral("}"));
}
