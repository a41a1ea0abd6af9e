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

QString defaultSkinId(int type)
{
    switch (type) {
    case LinkUrl: return QStringLiteral("ht_url");
    case LinkNode: return QStringLiteral("ht_node");
    case LinkImage: return QStringLiteral("ht_image");
    case LinkInfo: return QStringLiteral("ht_info");
    case LinkVideo: return QStringLiteral("ht_video");
    case LinkPdf: return QStringLiteral("ht_pdf");
    default: return QString();
    }
}

} // namespace HotspotLinkTypes
