// Node tags: user, floor plan and automatic.

#include "fhpanoramanode.h"

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramaprojectfilter.h"
#include "fhpanoramatagrules.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

namespace {
// These two tags are named because the title check tests them against the muted list itself
// instead of going through add.
const QString NoTitle = QStringLiteral("#noTitle");
const QString DuplTitle = QStringLiteral("#duplTitle");

using FhPanoramaTagRules::appendParts;
using FhPanoramaTagRules::isFloorplanImage;
} // namespace

QStringList FhPanoramaNode::tags() const
{
    HlvConfigPanorama *cfg = config();
    return cfg && cfg->userdata() ? cfg->userdata()->tagList() : QStringList();
}

void FhPanoramaNode::addFolderTag(const QString &fileName)
{
    HlvConfigPanorama *cfg = config();
    if (!cfg || !cfg->userdata() || fileName.isEmpty())
        return;
    // For /tour/harbour/pano.jpg the tag is "harbour". A file directly in the root has no folder
    // name and adds nothing.
    const QString folder = QFileInfo(fileName).absoluteDir().dirName();
    if (!folder.isEmpty())
        cfg->userdata()->addTag(folder);
}

QStringList FhPanoramaNode::autoTags() const
{
    HlvConfigPanorama *cfg = config();
    if (!cfg)
        return {};
    // In a tour the master node is no node of the tour.
    if (m_project && m_project->isTour() && isMaster())
        return {};
    // Without a project nothing is muted.
    const QStringList muted = m_project ? m_project->mutedTags() : QStringList();
    QStringList out;
    // This may append a tag more than once; the duplicates are removed at the end.
    auto add = [&](const QString &tag) {
        if (!muted.contains(tag))
            out.append(tag);
    };

    if (hasGeoLocation())
        add(QStringLiteral("#hasGps"));

    const QString title = cfg->userdata() ? cfg->userdata()->title() : QString();
    // At most one of the two title tags is given. The title is the node's own as stored, neither
    // expanded nor replaced by the master's default.
    if (title.isEmpty() && !muted.contains(NoTitle)) {
        out.append(NoTitle);
    } else if (!muted.contains(DuplTitle) && m_project) {
        for (const FhPanoramaNodeSPtr &other : m_project->nodeList()) {
            // The node must skip itself, or every titled node would count as its own duplicate.
            // Nodes without a view or user data have no title to compare.
            if (other.data() == this || !other->config() || !other->config()->userdata())
                continue;
            if (other->config()->userdata()->title() == title) {
                out.append(DuplTitle);
                break;
            }
        }
    }

    HlvConfigPanoramaInput *input = cfg->input();
    if (input && input->filename().isEmpty())
        add(QStringLiteral("#noInputImage"));
    // The link tags mean something only with more than one node. The counts are not worked out
    // here, so they must have been set before this call, or a linked node appears as unlinked.
    const bool linkedTour = m_project && m_project->nodeCount() > 1;
    if (linkedTour && m_inLinkCount == 0)
        add(QStringLiteral("#noInLinks"));
    if (linkedTour && m_outLinkCount == 0)
        add(QStringLiteral("#noOutLinks"));
    if (input && !input->videoFile().isEmpty())
        add(QStringLiteral("#hasInputVideo"));

    // A node with three sounds appends "#hasSounds" three times here, and removeDuplicates leaves
    // the first.
    for (FhPanoramaElement *e : m_elements) {
        if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
            if (media->mediaKind() == SoundItemAudio)
                add(QStringLiteral("#hasSounds"));
            if (media->mediaKind() == SoundItemImage)
                add(QStringLiteral("#hasImages"));
            if (media->mediaKind() == SoundItemVideo)
                add(QStringLiteral("#hasVideos"));
        }
        if (qobject_cast<FhPanoramaElementPatch *>(e))
            add(QStringLiteral("#hasPatches"));
        if (qobject_cast<FhPanoramaElementPointHotspot *>(e))
            add(QStringLiteral("#hasPointHS"));
        if (qobject_cast<FhPanoramaElementPolyHotspot *>(e))
            add(QStringLiteral("#hasPolyHS"));
    }

    const FhPanoramaImageBackend *backend = FhPanoramaImageBackend::instance();
    // Without an image backend the type is 0, which like any unlisted type gives no panorama tag.
    switch (backend ? backend->panoramaType(*this) : 0) {
    case 1: add(QStringLiteral("#panoEqui")); break;
    case 2: add(QStringLiteral("#panoCubic")); break;
    case 3: add(QStringLiteral("#panoCyl")); break;
    case 4: add(QStringLiteral("#panoFlat")); break;
    default: break;
    }

    // Publishing state is always shown, muted or not.
    if (HlvConfigPanoramaStreetview *sv = cfg->streetview()) {
        if (!sv->shareLink().isEmpty())
            out.append(QStringLiteral("#streetviewLink"));
        if (!sv->photoId().isEmpty())
            out.append(QStringLiteral("#streetviewUploaded"));
    }

    out.removeDuplicates();
    return out;
}

QStringList FhPanoramaNode::floorplanTags() const
{
    HlvConfigPanorama *cfg = config();
    if (!cfg || !cfg->userdata())
        return {};
    // The plans and their tags live in the master's view, while the node holds only its
    // coordinates with the plan's id. Without a project or a master view the result is therefore
    // empty.
    HlvConfigPanoramaFloorplans *plans = nullptr;
    if (m_project) {
        if (FhPanoramaNodeSPtr master = m_project->masterNode(); master && master->config())
            plans = master->config()->floorplans();
    }
    QStringList out;
    if (plans) {
        for (HlvConfigPanoramaFloorplanCoordinates *c : cfg->userdata()->floorplanCoordinatesList()) {
            // A coordinate whose id matches no plan gives null here and is skipped. A node placed
            // twice on one plan collects its tags twice, until the duplicates are removed.
            HlvConfigPanoramaFloorplanItem *item = plans->floorplanWithId(c->floorplanId());
            if (item && isFloorplanImage(item))
                appendParts(out, item->floorplanTags());
        }
    }
    out.removeDuplicates();
    return out;
}

QStringList FhPanoramaNode::allTags() const
{
    // User tags come first and keep their place when duplicates go. Muting affects only the
    // automatic tags, so a "#hasGps" entered by the user stays in the list even when that tag is
    // muted.
    QStringList out = tags();
    out += autoTags();
    out += floorplanTags();
    out.removeDuplicates();
    return out;
}
