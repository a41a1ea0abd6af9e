// URL-safe names of the files a pinned medium plays and previews.

#include "fhpanoramaelementpinnedmedia.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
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
using FhPanoramaElementNaming::imageFallback;
} // namespace

// Base for a name whose characters are all reserved, so that a video file still gets a name built
// on "video". Web elements and unlisted kinds have an empty fallback.
QString FhPanoramaElementPinnedMedia::fallbackBase() const
{
    switch (m_mediaKind) {
    case SoundItemAudio: return QStringLiteral("sound");
    case SoundItemImage: return QStringLiteral("image");
    case SoundItemVideo: return QStringLiteral("video");
    default: return QString();
    }
}

QString FhPanoramaElementPinnedMedia::makeUrlSafeFileName(HlvPanoramaProject *project, const QString &name) const
{
    return deriveUrlSafeName(project, name, fallbackBase());
}

// Passes the name on without the empty check of the project version. One collection can serve many
// calls, where the project version builds a new one for each name.
QString FhPanoramaElementPinnedMedia::makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const
{
    return names.derive(name, fallbackBase());
}

void FhPanoramaElementPinnedMedia::setFilename(const QString &name, HlvPanoramaProject *project)
{
    m_filename = name;
    // The URL-safe copy keeps its old value here, so the caller has to bring it into step
    // separately.
    if (!project)
        return;
    // Cleared before deriving, so that this element no longer holds its old name while the new one
    // is chosen, and an empty name ends up with an empty copy.
    m_urlSafeFilename.clear();
    if (!name.isEmpty())
        m_urlSafeFilename = makeUrlSafeFileName(project, name);
}

void FhPanoramaElementPinnedMedia::setFilenameAt(int i, const QString &name, HlvPanoramaProject *project)
{
    // Accepts 0 to 2 and ignores other indexes without telling the caller.
    if (i < 0 || i >= AltFileCount)
        return;
    m_altFiles[i] = name;
    if (!project)
        return;
    m_urlSafeAltFiles[i].clear();
    if (!name.isEmpty())
        m_urlSafeAltFiles[i] = makeUrlSafeFileName(project, name);
}

void FhPanoramaElementPinnedMedia::setPreviewFilename(const QString &name, HlvPanoramaProject *project)
{
    m_previewFile = name;
    if (!project)
        return;
    m_urlSafePreviewFile.clear();
    // Uses the image fallback whatever the medium's kind, as the preview of a video is a picture
    // too.
    if (!name.isEmpty())
        m_urlSafePreviewFile = deriveUrlSafeName(project, name, imageFallback());
}

void FhPanoramaElementPinnedMedia::setPreviewFilename(const QString &name, const FhUrlSafeNames &names)
{
    m_previewFile = name;
    // The old copy stays in place until derive returns, unlike in the project version, which
    // clears it first.
    m_urlSafePreviewFile = names.derive(name, imageFallback());
}
