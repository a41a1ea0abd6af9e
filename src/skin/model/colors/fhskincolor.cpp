/*
 * Normalizes a found colour, uses it as the first colour to write, and derives the key from it.
 */
#include "fhskincolor.h"

#include "fhskincolorkinds.h"

FhSkinColor::FhSkinColor(int kind, const QColor &color)
    : kind(kind)
    , foundColor(FhSkinColorKinds::normalized(color))
    , newColor(foundColor)
{
}

// The QObject base starts fresh, without parent or connections; a new field must be added to this
// list by hand.
FhSkinColor::FhSkinColor(const FhSkinColor &other)
    : QObject()
    , kind(other.kind)
    , foundColor(other.foundColor)
    , newColor(other.newColor)
    , exposed(other.exposed)
    , title(other.title)
    , withAlpha(other.withAlpha)
    , elementIds(other.elementIds)
    , partial(other.partial)
    , inScope(other.inScope)
{
}

// Later changes to newColor leave the key as it is.
QString FhSkinColor::key() const
{
    return foundColor.name(QColor::HexArgb);
}
