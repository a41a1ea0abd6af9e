// Element ids and clip titles of a node, and its small element look-ups.

#include "fhpanoramanode.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementnaming.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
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
using FhPanoramaElementNaming::firstFreeNumbered;

// Whether no view of the list bears the title.
template<class Views>
bool noneTitled(const Views &views, const QString &title)
{
    // Titles are compared exactly, upper and lower case included, so "Intro" and "intro" can stand
    // side by side. An empty list leaves the title free.
    for (const auto *view : views) {
        if (view->title() == title)
            return false;
    }
    return true;
}
} // namespace

// ---- ids and titles -----------------------------------------------------------

QString FhPanoramaNode::uniqueElementName(int kind) const
{
    // The kind decides two things: the prefix of the id and the family of elements it must be
    // unique in. A kind outside the branches below ends with an empty id before the elements are
    // looked at.
    QString prefix;
    bool hotspotFamily = false;
    if (kind == PanoramaElementPointHotspot) {
        prefix = QStringLiteral("Point");
        hotspotFamily = true;
    } else if (kind == PanoramaElementPolyHotspot) {
        prefix = QStringLiteral("Poly");
        hotspotFamily = true;
    } else if (kind == PanoramaElementLensflare) {
        // Lens flares have a prefix of their own but stay in the pinned family, because
        // hotspotFamily remains false.
        prefix = QStringLiteral("Lensflare");
    } else if (kind >= PanoramaElementSound && kind <= PanoramaElementWebElement) {
        prefix = QStringLiteral("Element");
    } else {
        return QString();
    }
    // Point and polygon hotspots share one family, so a polygon whose id was set to a "Point" name
    // blocks that name for a new point hotspot. A pinned element with the same id does not block
    // it.
    auto used = [&](const QString &candidate) {
        for (FhPanoramaElement *e : m_elements) {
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
    HlvConfigPanorama *cfg = config();
    return !cfg || noneTitled(cfg->clips(), title);
}

// The helper asks whether a candidate is used, hence the negation. The title found is not
// reserved: until a clip bearing it is in the view, the next call returns the same one.
QString FhPanoramaNode::uniqueClipTitle() const
{
    return firstFreeNumbered(QStringLiteral("Clip"),
                             [this](const QString &candidate) { return !isClipTitleFree(candidate); });
}

// Clips and animations are checked separately, so a clip and an animation may bear the same title.
// Without a view every title counts as free.
bool FhPanoramaNode::isAnimationTitleFree(const QString &title) const
{
    HlvConfigPanorama *cfg = config();
    return !cfg || noneTitled(cfg->animations(), title);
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
        // The id alone is not enough. The exact comparison works because -1 has an exact
        // floating-point form; a sound with this id at pan 0 is passed over.
        if (media && media->id() == HlvConfigPanoramaSoundItem::BackgroundSoundId && media->pan() == -1.0
            && media->tilt() == -1.0)
            return media;
    }
    return nullptr;
}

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
    // With 2 patches here and 3 on the master, a tour node reports 5 and the master itself 3. The
    // pointer comparison keeps a node from adding its own list twice.
    if (m_project && !isMaster()) {
        if (FhPanoramaNodeSPtr master = m_project->masterNode(); master && master.data() != this)
            n += count(master->elements());
    }
    return n;
}

void FhPanoramaNode::touchElements()
{
    // Only the time stamp moves; no signal is emitted here.
    m_elementChangeTime = QDateTime::currentDateTime();
}
