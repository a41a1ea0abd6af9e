/*
 * Reads and writes the image layout as a keyword, so callers work with numbers while the project
 * stores text.
 */
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigkeys.h"

namespace {
using HlvConfigKeys::TypeKey;
}

HlvConfigPanoramaOutputThumb::HlvConfigPanoramaOutputThumb(QDomNode node)
    : HlvConfigPanoramaOutputItem(node)
{
}

HlvConfigPanoramaOutputThumb::~HlvConfigPanoramaOutputThumb() = default;

int HlvConfigPanoramaOutputThumb::type() const
{
    // A missing key comes back as an empty string, so one test covers both cases.
    const QString text = getString(TypeKey, QString());
    return thumbnailTypeByKeyword(text, text.isEmpty() ? ThumbnailRectilinear : ThumbnailUnknown);
}

void HlvConfigPanoramaOutputThumb::setType(int type)
{
    const QString keyword = thumbnailTypeKeyword(type);
    if (!keyword.isEmpty())
        setString(TypeKey, keyword);
}
