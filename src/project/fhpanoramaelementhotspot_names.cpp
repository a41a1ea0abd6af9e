// URL-safe names of the files a hotspot links to.

#include "fhpanoramaelementhotspot.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaelementnaming.h"
#include "fhpanoramanode.h"
#include "fhtext.h"
#include "fhurlsafenames.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
using FhPanoramaElementNaming::deriveUrlSafeName;
} // namespace

// The word follows the current m_linkType, so the link type has to be set before setUrl or
// makeUrlSafeFileName is called. Link types other than image, video and PDF give an empty base.
QString FhPanoramaElementHotspot::urlSafeFallbackBase() const
{
    switch (m_linkType) {
    case HotspotLinkImage: return QStringLiteral("image");
    case HotspotLinkVideo: return QStringLiteral("video");
    case HotspotLinkPdf: return QStringLiteral("document");
    default: return QString();
    }
}

// Checks the name against the project as it is now.
QString FhPanoramaElementHotspot::makeUrlSafeFileName(HlvPanoramaProject *project, const QString &name) const
{
    return deriveUrlSafeName(project, name, urlSafeFallbackBase());
}

// Checks against the caller's names object instead, which lets one object serve a whole run of
// hotspots.
QString FhPanoramaElementHotspot::makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const
{
    return names.derive(name, urlSafeFallbackBase());
}
void FhPanoramaElementHotspot::setUrl(const QString &url, HlvPanoramaProject *project)
{
    // Stored in every case; only the URL-safe copy depends on the tests below.
    m_url = url;
    // Web addresses and node links ("{node3}") have no file to copy.
    if (!project || url.contains(QLatin1String("://")) || !url.contains(QLatin1Char('.')))
        return;
    // Reached by a url such as "plan.pdf", with a dot and no "://". The old name belonged to the
    // previous file, so it goes before a new one is derived.
    m_urlSafeUrl.clear();
    if (!url.isEmpty())
        m_urlSafeUrl = makeUrlSafeFileName(project, url);
}
