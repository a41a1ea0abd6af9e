#pragma once
// The kinds of link a hotspot has and the sources of a video link, as the
// document stores them (the values are the configuration's), with their
// names in the panel. The skin template each falls back to is
// hotspotDefaultSkinId()'s.

#include "fhenumtables.h"

#include <QString>
#include <QtGlobal>

namespace HotspotLinkTypes {

enum LinkType {
    LinkUnknown = HotspotLinkUnknown, LinkUrl = HotspotLinkUrl, LinkNode = HotspotLinkNode,
    LinkImage = HotspotLinkImage, LinkInfo = HotspotLinkInfo, LinkVideo = HotspotLinkVideo, LinkPdf = HotspotLinkPdf
};
enum VideoSource {
    SourceNone = HotspotLinkSubtypeUnknown, SourceFile = HotspotLinkSubtypeVideoFile,
    SourceUrl = HotspotLinkSubtypeVideoUrl, SourceVimeo = HotspotLinkSubtypeVideoVimeo,
    SourceYouTube = HotspotLinkSubtypeVideoYoutube
};

// Untranslated; the translation context is "HotspotLinkType".
const char *linkTypeName(int type);

inline const char *const ImageFilter =
    QT_TRANSLATE_NOOP("HotspotPropertiesWidget", "Image Files (*.jpg *.jpeg *.png)");

} // namespace HotspotLinkTypes
