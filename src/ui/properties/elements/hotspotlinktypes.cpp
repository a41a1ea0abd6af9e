/*
 * Turns a link type number into a string literal that QT_TRANSLATE_NOOP only marks for
 * translation, so the caller translates it at run time; LinkUnknown and any unlisted number both
 * give "Unknown".
 */
#include "hotspotlinktypes.h"

#include <QCoreApplication>

namespace HotspotLinkTypes {

const char *linkTypeName(int type)
{
    switch (type) {
    case LinkUrl: return QT_TRANSLATE_NOOP("HotspotLinkType", "URL");
    case LinkNode: return QT_TRANSLATE_NOOP("HotspotLinkType", "Tour Node");
    case LinkImage: return QT_TRANSLATE_NOOP("HotspotLinkType", "Image");
    case LinkInfo: return QT_TRANSLATE_NOOP("HotspotLinkType", "Info");
    case LinkVideo: return QT_TRANSLATE_NOOP("HotspotLinkType", "Video");
    case LinkPdf: return QT_TRANSLATE_NOOP("HotspotLinkType", "PDF");
    default: return QT_TRANSLATE_NOOP("HotspotLinkType", "Unknown");
    }
}


} // namespace HotspotLinkTypes
