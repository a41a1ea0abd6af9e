#pragma once
// What the node tags and the project's tag lists share: how a tag text splits
// into tags, and which floor plans give tags.

#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"

#include <QStringList>

namespace FhPanoramaTagRules {

inline void appendParts(QStringList &out, const QString &text)
{
    for (const QString &part : text.split(HlvConfigPanoramaUserdata::TagSeparator)) {
        if (!part.isEmpty())
            out.append(part);
    }
}

// Floor plan images (not web maps) give tags; an item without "type" is one.
inline bool isFloorplanImage(const HlvConfigPanoramaFloorplanItem *item)
{
    return item->getString(QByteArrayLiteral("type"), QStringLiteral("file")) == QLatin1String("file");
}

} // namespace FhPanoramaTagRules
