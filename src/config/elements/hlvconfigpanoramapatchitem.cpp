/*
 * Reads and writes a patch's type as a table text under the "type" key; the other properties come
 * from the header's macros.
 */
#include "hlvconfigpanoramapatchitem.h"

#include "fhenumtables.h"

HlvConfigPanoramaPatchItem::HlvConfigPanoramaPatchItem(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaPatchItem::~HlvConfigPanoramaPatchItem() = default;

int HlvConfigPanoramaPatchItem::itemType() const
{
    return getEnumProperty(*this, QByteArrayLiteral("type"), FhEnumTable::PatchItemType,
                           QStringLiteral("image"), PatchItemImage);
}

void HlvConfigPanoramaPatchItem::setItemType(int value)
{
    setEnumProperty(*this, QByteArrayLiteral("type"), FhEnumTable::PatchItemType, value);
}
