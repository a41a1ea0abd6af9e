// Node tags (user, floor plan and automatic), muted tags, and the tour filter.

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "fhpanoramaprojectfilter.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

namespace {
const QString NoTitle = QStringLiteral("#noTitle");
const QString DuplTitle = QStringLiteral("#duplTitle");

void appendParts(QStringList &out, const QString &text)
{
    for (const QString &part : text.split(HlvConfigPanoramaUserdata::TagSeparator)) {
        if (!part.isEmpty())
            out.append(part);
    }
}

// Floor plan images (not web maps) give tags; an item without "type" is one.
bool isFloorplanImage(const HlvConfigPanoramaFloorplanItem *item)
{
    return item->getString(QByteArrayLiteral("type"), QStringLiteral("file")) == QLatin1String("file");
}

HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProject *project)
{
    FhPanoramaNodeSPtr master = project->masterNode();
    return master && master->config() ? master->config()->userdata() : nullptr;
}

// The eight user texts that the search texts look into, title first.
QStringList searchableTexts(const FhPanoramaNode &node)
{
    HlvConfigPanorama *cfg = node.config();
    if (!cfg || !cfg->userdata())
        return {};
    const HlvConfigPanoramaUserdata *u = cfg->userdata();
    return {u->title(), u->description(), u->author(), u->dateTime(),
            u->copyright(), u->source(), u->information(), u->comment()};
}

bool anyContains(const QStringList &texts, const QString &text)
{
    for (const QString &t : texts) {
        if (t.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

// ---- node tags ---------------------------------------------------------------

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
    const QStringList muted = m_project ? m_project->mutedTags() : QStringList();
    QStringList out;
    auto add = [&](const QString &tag) {
        if (!muted.contains(tag))
            out.append(tag);
    };

    if (hasGeoLocation())
        add(QStringLiteral("#hasGps"));

    const QString title = cfg->userdata() ? cfg->userdata()->title() : QString();
    if (title.isEmpty() && !muted.contains(NoTitle)) {
        out.append(NoTitle);
    } else if (!muted.contains(DuplTitle) && m_project) {
        for (const FhPanoramaNodeSPtr &other : m_project->nodeList()) {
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
    const bool linkedTour = m_project && m_project->nodeCount() > 1;
    if (linkedTour && m_inLinkCount == 0)
        add(QStringLiteral("#noInLinks"));
    if (linkedTour && m_outLinkCount == 0)
        add(QStringLiteral("#noOutLinks"));
    if (input && !input->videoFile().isEmpty())
        add(QStringLiteral("#hasInputVideo"));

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
    HlvConfigPanoramaFloorplans *plans = nullptr;
    if (m_project) {
        if (FhPanoramaNodeSPtr master = m_project->masterNode(); master && master->config())
            plans = master->config()->floorplans();
    }
    QStringList out;
    if (plans) {
        for (HlvConfigPanoramaFloorplanCoordinates *c : cfg->userdata()->floorplanCoordinatesList()) {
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
    QStringList out = tags();
    out += autoTags();
    out += floorplanTags();
    out.removeDuplicates();
    return out;
}

// ---- project tags ------------------------------------------------------------

QStringList HlvPanoramaProject::allTags() const
{
    QStringList out;
    for (const FhPanoramaNodeSPtr &node : m_nodes) {
        for (const QString &tag : node->tags()) {
            if (!tag.isEmpty())
                out.append(tag);
        }
    }
    out.removeDuplicates();
    return out;
}

QStringList HlvPanoramaProject::floorplanTags() const
{
    QStringList out;
    if (m_masterNode && m_masterNode->config() && m_masterNode->config()->floorplans()) {
        for (HlvConfigPanoramaFloorplanItem *item : m_masterNode->config()->floorplans()->floorplans()) {
            if (isFloorplanImage(item))
                appendParts(out, item->floorplanTags());
        }
    }
    out.removeDuplicates();
    return out;
}

QStringList HlvPanoramaProject::mutedTags() const
{
    QStringList out;
    if (HlvConfigPanoramaUserdata *u = masterUserdata(this))
        appendParts(out, u->mutedTags());
    return out;
}

void HlvPanoramaProject::setTagMuted(const QString &tag, bool mute)
{
    HlvConfigPanoramaUserdata *u = masterUserdata(this);
    if (!u)
        return;
    QStringList list = mutedTags();
    if (list.contains(tag) && !mute)
        list.removeAll(tag);
    else if (!list.contains(tag) && mute)
        list.append(tag);
    else
        return;
    u->setMutedTags(list.join(HlvConfigPanoramaUserdata::TagSeparator));
    emit mutedTagsChanged();
}

QStringList HlvPanoramaProject::unmutedAutoTags() const
{
    const QStringList muted = mutedTags();
    QStringList out;
    for (auto it = autoTagNames().cbegin(); it != autoTagNames().cend(); ++it) {
        if (!muted.contains(it.key()))
            out.append(it.key());
    }
    return out;
}

QVariantMap HlvPanoramaProject::exportAutoTags() const
{
    HlvConfigPanoramaUserdata *u = masterUserdata(this);
    return u ? u->exportAutoTags() : QVariantMap();
}

QStringList skinTagSuggestions(HlvPanoramaProject *project)
{
    if (!project)
        return {};
    QStringList out = project->allTags();
    const QVariantMap titles = project->exportAutoTags();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        out.append(it.value().toString());
    return out;
}

// ---- filter --------------------------------------------------------------------

FhPanoramaProjectFilter::FhPanoramaProjectFilter(HlvPanoramaProject *project)
    : m_project(project)
{
}

FhPanoramaProjectFilter::~FhPanoramaProjectFilter() = default;

void FhPanoramaProjectFilter::setTags(const QStringList &tags)
{
    m_tags = tags;
    for (int i = int(m_invertedTags.size()) - 1; i >= 0; --i) {
        if (!m_tags.contains(m_invertedTags.at(i)))
            m_invertedTags.removeAt(i);
    }
    emit filterChanged();
}

void FhPanoramaProjectFilter::removeTag(const QString &tag)
{
    if (!m_tags.contains(tag))
        return;
    m_tags.removeAll(tag);
    m_invertedTags.removeAll(tag);
    emit filterChanged();
}

void FhPanoramaProjectFilter::toggleInvertedTag(const QString &tag)
{
    if (m_invertedTags.contains(tag))
        m_invertedTags.removeAll(tag);
    else
        m_invertedTags.append(tag);
    emit filterChanged();
}

void FhPanoramaProjectFilter::addText(const QString &text)
{
    if (m_texts.contains(text))
        return;
    m_texts.append(text);
    emit filterChanged();
}

void FhPanoramaProjectFilter::removeText(const QString &text)
{
    if (!m_texts.contains(text))
        return;
    m_texts.removeAll(text);
    m_textScopes.remove(text);
    m_invertedTexts.removeAll(text);
    emit filterChanged();
}

void FhPanoramaProjectFilter::setTextScope(const QString &text, TextScope scope)
{
    m_textScopes[text] = scope;
    emit filterChanged();
}

void FhPanoramaProjectFilter::toggleInvertedText(const QString &text)
{
    if (m_invertedTexts.contains(text))
        m_invertedTexts.removeAll(text);
    else
        m_invertedTexts.append(text);
    emit filterChanged();
}

void FhPanoramaProjectFilter::setLiveText(const QString &text)
{
    m_liveText = text;
    emit filterChanged();
}

void FhPanoramaProjectFilter::setDistance(const QString &text)
{
    m_distance = text;
    emit filterChanged();
}

void FhPanoramaProjectFilter::setLiveDistance(const QString &text)
{
    m_liveDistance = text;
    emit filterChanged();
}

void FhPanoramaProjectFilter::toggleInverted()
{
    m_inverted = !m_inverted;
    emit filterChanged();
}

void FhPanoramaProjectFilter::clear()
{
    m_texts.clear();
    m_textScopes.clear();
    m_distance.clear();
    m_tags.clear();
    emit filterChanged();
    emit filterCleared();
}

bool FhPanoramaProjectFilter::isEmpty() const
{
    return m_texts.isEmpty() && m_tags.isEmpty() && m_distance.isEmpty() && m_liveText.isEmpty()
        && m_liveDistance.isEmpty();
}

bool FhPanoramaProjectFilter::acceptsNode(FhPanoramaNodeSPtr node) const
{
    if (!node)
        return false;

    if (!m_tags.isEmpty()) {
        const QStringList nodeTags = node->tags() + node->floorplanTags() + node->autoTags();
        bool pass = true;
        for (const QString &tag : m_tags) {
            const bool has = nodeTags.contains(tag);
            if (m_invertedTags.contains(tag) ? has : !has)
                pass = false;
        }
        if (!pass)
            return false;
    }

    const QStringList userTexts = searchableTexts(*node);
    bool textsPass = true;
    for (const QString &text : m_texts) {
        const bool inverted = m_invertedTexts.contains(text);
        bool found;
        if (m_textScopes.value(text, UserData) != UserData)
            found = node->config() && node->inputFilename(true).contains(text, Qt::CaseInsensitive);
        else
            found = anyContains(userTexts, text);
        if (found == inverted)
            textsPass = false;
    }
    if (!textsPass)
        return false;

    if (!m_liveText.isEmpty() && !anyContains(userTexts, m_liveText))
        return false;

    if (!m_distance.isEmpty() || !m_liveDistance.isEmpty()) {
        FhPanoramaNodeSPtr reference = m_project ? m_project->currentNode() : FhPanoramaNodeSPtr();
        if (!reference || reference == node)
            return true;
        double d = node->geoLocation().distanceTo(reference->geoLocation());
        const FhApplicationServices *app = FhApplicationServices::instance();
        if (app && app->units() != 0)
            d *= MilesPerKilometre;
        if (!m_distance.isEmpty() && (d <= m_distance.toDouble()) == m_inverted)
            return false;
        if (!m_liveDistance.isEmpty() && !(d <= m_liveDistance.toDouble()))
            return false;
    }
    return true;
}

QSet<FhPanoramaNodeSPtr> FhPanoramaProjectFilter::visibleNodes() const
{
    QSet<FhPanoramaNodeSPtr> out;
    if (!m_project)
        return out;
    for (const FhPanoramaNodeSPtr &node : m_project->nodeList()) {
        if (acceptsNode(node))
            out.insert(node);
    }
    return out;
}
