#pragma once
// The kinds of link a hotspot has and the sources of a video link, as the
// document stores them, with their names in the panel and the skin template
// each kind falls back to.

#include <QString>
#include <QtGlobal>

namespace HotspotLinkTypes {

enum LinkType { LinkUnknown = 0, LinkUrl = 1, LinkNode = 2, LinkImage = 3, LinkInfo = 4, LinkVideo = 5, LinkPdf = 6 };
enum VideoSource { SourceNone = 0, SourceFile = 1, SourceUrl = 2, SourceVimeo = 3, SourceYouTube = 4 };

// Untranslated; the translation context is "HotspotLinkType".
const char *linkTypeName(int type);
QString defaultSkinId(int type);

inline const char *const ImageFilter =
    QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Image Files (*.jpg *.jpeg *.png)");

} // namespace HotspotLinkTypes
