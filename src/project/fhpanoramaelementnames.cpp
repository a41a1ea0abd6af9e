// Element ids, clip titles, map ids and the URL-safe names of the files that
// elements refer to; also the node's small element look-ups.

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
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
// Pads to at least two digits without cutting longer numbers: 7 gives "07", 12 gives "12" and 100
// gives "100".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The first of prefix01, prefix02, ... that taken refuses.
template<class Taken>
QString firstFreeNumbered(const QString &prefix, Taken taken)
{
    // Counts from 1 each time, so gaps are filled: with Point01 and Point03 in use the result is
    // Point02. There is no upper limit, so taken must accept some candidate sooner or later.
    for (int n = 1;; ++n) {
        const QString candidate = prefix + twoDigits(n);
        if (!taken(candidate))
            return candidate;
    }
}

// Whether no view of the list bears the title.
template<class Views>
bool noneTitled(const Views &views, const QString &title)
{
    // Titles are compared case-sensitively, and an empty list leaves every title free.
    for (const auto *view : views) {
        if (view->title() == title)
            return false;
    }
    return true;
}

// The path a stored file name stands for, as the collision test compares it.
QString expandedPath(HlvPanoramaProject *project, const QString &name)
{
    // Two stored names can be compared only after the same expansion; updateUrlSafeVideoFileName
    // treats its source path alike. The result is the path as text, with symbolic links left
    // unresolved.
    return QFileInfo(project->expandFilename(name, true)).filePath();
}

// Steps 1 to 4 of deriving a URL-safe name, with the fallback base for a
// name whose every character is reserved.
QString deriveUrlSafeName(HlvPanoramaProject *project, const QString &name, const QString &fallback)
{
    // Without a project there are no names to compare with, and an empty name stands for no file.
    // Both yield an empty result, not the fallback.
    if (!project || name.isEmpty())
        return QString();
    return FhUrlSafeNames(project).derive(name, fallback);
}

// The fallback of custom images and previews.
QString imageFallback()
{
    return QStringLiteral("image");
}
} // namespace

// ---- URL-safe names ---------------------------------------------------------

QString FhPanoramaElement::uniqueUrlSafeFileName(HlvPanoramaProject *project, const QString &base,
                                                 const QString &suffix, const QString &sourcePath)
{
    return FhUrlSafeNames(project).unique(base, suffix, sourcePath);
}

// Read at the moment a name is derived; changing the link type later doesn't rename a file that
// already has its URL-safe name.
QString FhPanoramaElementHotspot::urlSafeFallbackBase() const
{
    switch (m_linkType) {
    case HotspotLinkImage: return QStringLiteral("image");
    case HotspotLinkVideo: return QStringLiteral("video");
    case HotspotLinkPdf: return QStringLiteral("document");
    default: return QString();
    }
}

QString FhPanoramaElementHotspot::makeUrlSafeFileName(HlvPanoramaProject *project, const QString &name) const
{
    return deriveUrlSafeName(project, name, urlSafeFallbackBase());
}

QString FhPanoramaElementHotspot::makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const
{
    return names.derive(name, urlSafeFallbackBase());
}
void FhPanoramaElementHotspot::setUrl(const QString &url, HlvPanoramaProject *project)
{
    // With a null project this is a plain setter and the URL-safe name stays as it was.
    m_url = url;
    // Web addresses and node links ("{node3}") have no file to copy.
    if (!project || url.contains(QLatin1String("://")) || !url.contains(QLatin1Char('.')))
        return;
    m_urlSafeUrl.clear();
    if (!url.isEmpty())
        m_urlSafeUrl = makeUrlSafeFileName(project, url);
}

void FhPanoramaElementPointHotspot::setCustomImage(const QString &name, HlvPanoramaProject *project)
{
    m_customImage = name;
    // The texture shows the previous image, so it is released even without a project. The new one
    // is not loaded here; that takes a call of loadCustomImageTexture.
    releaseCustomImageTexture();
    if (!project)
        return;
    m_urlSafeCustomImage.clear();
    if (!name.isEmpty())
        m_urlSafeCustomImage = deriveUrlSafeName(project, name, imageFallback());
}

void FhPanoramaElementPointHotspot::setCustomImage(const QString &name, const FhUrlSafeNames &names)
{
    // The null project makes the other overload store the name and release the texture but skip
    // the naming, which the caller's names object then does.
    setCustomImage(name, nullptr);
    m_urlSafeCustomImage = names.derive(name, imageFallback());
}

// Depends on m_mediaKind, so the kind must be set before a file name is given with a project.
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

QString FhPanoramaElementPinnedMedia::makeUrlSafeFileName(const FhUrlSafeNames &names, const QString &name) const
{
    return names.derive(name, fallbackBase());
}

void FhPanoramaElementPinnedMedia::setFilename(const QString &name, HlvPanoramaProject *project)
{
    m_filename = name;
    if (!project)
        return;
    // Clearing first also covers an empty name: removing the file removes its URL-safe name.
    m_urlSafeFilename.clear();
    if (!name.isEmpty())
        m_urlSafeFilename = makeUrlSafeFileName(project, name);
}

void FhPanoramaElementPinnedMedia::setFilenameAt(int i, const QString &name, HlvPanoramaProject *project)
{
    // Valid indexes run from 0 to AltFileCount - 1; any other changes nothing and reports nothing.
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
    // A preview is a picture whatever the medium is, so the fallback is "image" here and not
    // fallbackBase(), which would say "video" for a video.
    if (!name.isEmpty())
        m_urlSafePreviewFile = deriveUrlSafeName(project, name, imageFallback());
}

void FhPanoramaElementPinnedMedia::setPreviewFilename(const QString &name, const FhUrlSafeNames &names)
{
    m_previewFile = name;
    m_urlSafePreviewFile = names.derive(name, imageFallback());
}

// Picks the published name of a panorama video by trying the plain name first and then numbered
// ones. If another node uses "tour.mp4" for a different file, the result is "tour-1.mp4", then
// "tour-2.mp4" and so on. The name is only returned; storing it in the node's input is left to the
// caller.
QString updateUrlSafeVideoFileName(HlvPanoramaProject *project, const QString &videoFileName)
{
    if (!project)
        return QString();
    // The base runs up to the last dot and the suffix follows it: "tour.v2.mp4" splits into
    // "tour.v2" and "mp4".
    const QFileInfo info(project->expandFilename(videoFileName, true));
    QString base = removeUrlReservedChars(info.completeBaseName());
    if (base.isEmpty())
        base = QStringLiteral("videopanorama");
    const QString sourcePath = info.filePath();
    const FhPanoramaNodeList nodes = project->nodeList();
    auto taken = [&](const QString &candidate) {
        for (const FhPanoramaNodeSPtr &node : nodes) {
            HlvConfigPanorama *cfg = node->config();
            if (!cfg || !cfg->input())
                continue;
            // A name is taken only if it stands for another file. Nodes showing the same video can
            // share one name, and a node's own entry doesn't block it.
            if (cfg->input()->urlSafeVideoFile() == candidate
                && expandedPath(project, cfg->input()->videoFile()) != sourcePath)
                return true;
        }
        return false;
    };
    QString candidate = QStringLiteral("%1.%2").arg(base, info.suffix());
    for (int n = 1; taken(candidate); ++n)
        candidate = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(info.suffix());
    return candidate;
}

// ---- texture of a custom hotspot image --------------------------------------

namespace {
FhPanoramaElementPointHotspot::TextureFactory &textureFactory()
{
    // One factory serves all point hotspots and is empty until setTextureFactory is called.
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
    // Without the file or a factory the method leaves m_texture untouched.
    if (!QFile::exists(file) || !textureFactory())
        return;
    // Flipped top to bottom but not left to right, so the factory receives the bottom row first
    // and must not flip again.
    m_texture = textureFactory()(QImage(file).mirrored(false, true));
}

// ---- ids and titles -----------------------------------------------------------

QString FhPanoramaNode::uniqueElementName(int kind) const
{
    // Ids are kept apart by family, hotspots on one side and pinned elements on the other, and
    // only within this node. Two nodes can both have a Point01.
    QString prefix;
    bool hotspotFamily = false;
    if (kind == PanoramaElementPointHotspot) {
        prefix = QStringLiteral("Point");
        hotspotFamily = true;
    } else if (kind == PanoramaElementPolyHotspot) {
        prefix = QStringLiteral("Poly");
        hotspotFamily = true;
    } else if (kind == PanoramaElementLensflare) {
        // hotspotFamily stays false, so lens flares are checked against the pinned elements.
        prefix = QStringLiteral("Lensflare");
    } else if (kind >= PanoramaElementSound && kind <= PanoramaElementWebElement) {
        // Sound, image, video and web elements share one numbering: after a sound Element01 the
        // next image becomes Element02.
        prefix = QStringLiteral("Element");
    } else {
        // Patches, maps and clips get no name here; callers receive an empty string.
        return QString();
    }
    auto used = [&](const QString &candidate) {
        for (FhPanoramaElement *e : m_elements) {
            // The cast gives null for an element outside the family, whose equal id then doesn't
            // count as a clash.
            const bool sameFamily = hotspotFamily ? qobject_cast<FhPanoramaElementHotspot *>(e) != nullptr
                                                  : qobject_cast<FhPanoramaElementPinned *>(e) != nullptr;
            if (sameFamily && e->id() == candidate)
                return true;
        }
        return false;
    };
    return firstFreeNumbered(prefix, used);
}

bool FhPanoramaNode::isClipTitleFree(const QString &title) const
{
    // Asks the stored clip views and not m_elements, so a clip element that has not been saved yet
    // doesn't reserve its title. Without a configuration every title is free.
    HlvConfigPanorama *cfg = config();
    return !cfg || noneTitled(cfg->clips(), title);
}

QString FhPanoramaNode::uniqueClipTitle() const
{
    return firstFreeNumbered(QStringLiteral("Clip"),
                             [this](const QString &candidate) { return !isClipTitleFree(candidate); });
}

// Animations have a list of their own; an animation and a clip may bear the same title.
bool FhPanoramaNode::isAnimationTitleFree(const QString &title) const
{
    HlvConfigPanorama *cfg = config();
    return !cfg || noneTitled(cfg->animations(), title);
}

QString HlvPanoramaProject::uniqueMapId(bool floorPlan) const
{
    const QString prefix = floorPlan ? QStringLiteral("FloorPlan") : QStringLiteral("Map");
    HlvConfigPanoramaFloorplans *plans = nullptr;
    // Map ids are looked up in the master node's floor plan list, whichever prefix is used. If the
    // master, its configuration or the list is missing, nothing is taken and the result is
    // FloorPlan01 or Map01.
    if (FhPanoramaNodeSPtr master = masterNode(); master && master->config())
        plans = master->config()->floorplans();
    return firstFreeNumbered(prefix, [plans](const QString &candidate) {
        if (!plans)
            return false;
        for (HlvConfigPanoramaFloorplanItem *item : plans->floorplans()) {
            if (item->id() == candidate)
                return true;
        }
        return false;
    });
}

// ---- element look-ups of the node and the project ---------------------------

FhPanoramaElementMap *FhPanoramaNode::mapElementById(const QString &id) const
{
    for (FhPanoramaElement *e : m_elements) {
        auto *map = qobject_cast<FhPanoramaElementMap *>(e);
        if (map && map->id() == id)
            return map;
    }
    return nullptr;
}

FhPanoramaElementPinnedMedia *FhPanoramaNode::backgroundSoundElement() const
{
    for (FhPanoramaElement *e : m_elements) {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e);
        // The id alone is not enough: pan and tilt must both be exactly -1, a value a double holds
        // without rounding.
        if (media && media->id() == HlvConfigPanoramaSoundItem::BackgroundSoundId && media->pan() == -1.0
            && media->tilt() == -1.0)
            return media;
    }
    return nullptr;
}

// Counts the patches that apply to this node, the master's included. With 2 of its own and 3 on
// the master a node gives 5, while the master itself gives 3.
int FhPanoramaNode::patchCount() const
{
    auto count = [](const QList<FhPanoramaElement *> &elements) {
        int n = 0;
        for (FhPanoramaElement *e : elements) {
            if (qobject_cast<FhPanoramaElementPatch *>(e))
                ++n;
        }
        return n;
    };
    int n = count(m_elements);
    // The master is left out here, and compared by address once more below, so that its patches
    // are not counted twice.
    if (m_project && !isMaster()) {
        if (FhPanoramaNodeSPtr master = m_project->masterNode(); master && master.data() != this)
            n += count(master->elements());
    }
    return n;
}

void FhPanoramaNode::touchElements()
{
    m_elementChangeTime = QDateTime::currentDateTime();
}

// Keeps one element in step with the stored background sound, making it on first need and deleting
// it when the view is gone. The project owns it: callers must not delete it, and a pointer kept
// from an earlier call may dangle after a later one.
FhPanoramaElementPinnedMedia *HlvPanoramaProject::backgroundSoundElement()
{
    HlvConfigPanoramaSoundItem *view = nullptr;
    if (m_masterNode && m_masterNode->config() && m_masterNode->config()->projectSettings())
        view = m_masterNode->config()->projectSettings()->existingBackgroundSound();
    if (!view) {
        delete m_backgroundSoundElement;
        m_backgroundSoundElement = nullptr;
        return nullptr;
    }
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(m_backgroundSoundElement);
    if (!media) {
        // Reached with a null pointer, where delete does nothing, or with an element of another
        // class, which is replaced.
        delete m_backgroundSoundElement;
        media = new FhPanoramaElementPinnedMedia;
        m_backgroundSoundElement = media;
    }
    // Loaded on every call, also into a reused element, so that changes to the stored view show
    // up.
    media->loadFromConfig(view);
    return media;
}
