/*
 * Adds to the base's limits a unit for the minimum, kept as an enum under "minunit", and a maximum
 * chosen by projection.
 */
#include "hlvconfigfovminmaxdefault.h"

#include "fhenumtables.h"

HlvConfigFovMinMaxDefault::HlvConfigFovMinMaxDefault(QDomNode node)
    : HlvConfigMinMaxDefault(node)
{
}

HlvConfigFovMinMaxDefault::~HlvConfigFovMinMaxDefault() = default;

int HlvConfigFovMinMaxDefault::fovMinUnit() const
{
    return getEnumProperty(*this, QByteArrayLiteral("minunit"), FhEnumTable::FovMinUnit,
                           QStringLiteral("pixels"), FovMinPixels);
}

void HlvConfigFovMinMaxDefault::setFovMinUnit(int value)
{
    setEnumProperty(*this, QByteArrayLiteral("minunit"), FhEnumTable::FovMinUnit, value);
}

double HlvConfigFovMinMaxDefault::maxForProjection(int projection) const
{
    // A value other than these two, even one outside the enum, gets the general maximum, so a
    // projection with its own limit needs a case here.
    switch (projection) {
    case ProjectionStereo:
        return maxFovStereographic();
    case ProjectionFisheye:
        return maxFovFisheye();
    default:
        return maximum();
    }
}
