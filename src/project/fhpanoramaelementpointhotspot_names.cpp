// URL-safe names of a point hotspot's custom image, and its texture.

#include "fhpanoramaelementpointhotspot.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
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

// Without a project only the name and texture change and the URL-safe name keeps its old value, so
// the caller then has to set it.
void FhPanoramaElementPointHotspot::setCustomImage(const QString &name, HlvPanoramaProject *project)
{
    m_customImage = name;
    releaseCustomImageTexture();
    if (!project)
        return;
    // Cleared first so that an empty name ends with an empty URL-safe name.
    m_urlSafeCustomImage.clear();
    if (!name.isEmpty())
        m_urlSafeCustomImage = deriveUrlSafeName(project, name, imageFallback());
}

void FhPanoramaElementPointHotspot::setCustomImage(const QString &name, const FhUrlSafeNames &names)
{
    // The null project selects the other overload and stops it before any deriving, so the
    // URL-safe name comes from names alone.
    setCustomImage(name, nullptr);
    m_urlSafeCustomImage = names.derive(name, imageFallback());
}

// ---- texture of a custom hotspot image --------------------------------------

namespace {
// Function-local so that the factory exists at its first use, whatever the order of static
// initialisation; all point hotspots share this one object.
FhPanoramaElementPointHotspot::TextureFactory &textureFactory()
{
    static FhPanoramaElementPointHotspot::TextureFactory factory;
    return factory;
}
} // namespace

void FhPanoramaElementPointHotspot::setTextureFactory(TextureFactory factory)
{
    textureFactory() = std::move(factory);
}

void FhPanoramaElementPointHotspot::loadCustomImageTexture(FhPanoramaNodeSPtr node)
{
    if (!node)
        return;
    const QString file = node->expandFilename(m_customImage, true);
    // Without the file or a factory, the texture held so far stays.
    if (!QFile::exists(file) || !textureFactory())
        return;
    // Flipped top to bottom, as OpenGL counts texture rows from the bottom. Assigning gives up
    // this element's hold on an earlier texture.
    m_texture = textureFactory()(QImage(file).mirrored(false, true));
}
