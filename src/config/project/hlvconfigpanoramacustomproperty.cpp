/*
 * Turns the two stored keywords of a custom property into numbers through the skin keyword tables.
 */
#include "hlvconfigpanoramacustomproperty.h"

#include "fhenumtables.h"

HlvConfigPanoramaCustomProperty::HlvConfigPanoramaCustomProperty(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaCustomProperty::~HlvConfigPanoramaCustomProperty() = default;

int HlvConfigPanoramaCustomProperty::propertyType() const
{
    // Two fallbacks lead to 0: the keyword "userdata" for a missing key, the last argument for an
    // unknown one.
    return skinKeywordValue(SkinKeywordTable::SkinVariablePropertyType,
                            getString(QByteArrayLiteral("propertytype"), QStringLiteral("userdata")), 0);
}

int HlvConfigPanoramaCustomProperty::valueType() const
{
    return skinKeywordValue(SkinKeywordTable::SkinVariableType,
                            getString(QByteArrayLiteral("type"), QStringLiteral("number")), 1);
}
