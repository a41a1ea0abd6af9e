/*
 * Reads clipboard text into track descriptors and keyframe views in one pass over the root's
 * children, skipping elements with other tags.
 */
#include "fhkeyframeclipboard.h"

#include "fhanimationclip.h"
#include "fhanimationeditsink.h"
#include "fhconfignode.h"
#include "fhxmlreading.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustomproperty.h"
#include <algorithm>
#include <cmath>

bool FhKeyframeClipboard::parse(const QString &text)
{
    // Emptied before parsing, so a failed parse leaves no results of an earlier one. This forgets
    // the keyframe pointers without deleting them, as they belong to the caller.
    tracks.clear();
    keyframes.clear();
    document = QDomDocument();
    if (!FhXmlReading::parse(document, text))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String(rootTag()))
        return false;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String(trackTag())) {
            Track t{e.attribute(QStringLiteral("id")), e.attribute(QStringLiteral("title")),
                    e.attribute(QStringLiteral("type"))};
            // A copy names a track once per copied keyframe: paste asks about
            // each track once and adds it once.
            const bool known = std::any_of(tracks.cbegin(), tracks.cend(), [&](const Track &k) { return k.id == t.id; });
            // The first descriptor of an id wins: three copied keyframes of one track bring three
            // descriptors with the same id, and one Track is kept.
            if (!t.id.isEmpty() && !t.title.isEmpty() && !t.type.isEmpty() && !known)
                tracks.append(t);
        } else if (e.tagName() == QLatin1String(keyframeTag())) {
            keyframes.append(new HlvConfigPanoramaAnimationKeyframe(e));
        }
    }
    return true;
}
