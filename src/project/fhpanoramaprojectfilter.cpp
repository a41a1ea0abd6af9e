/*
 * Decides which panorama nodes pass the criteria held here. The setters store a criterion and emit
 * filterChanged, and acceptsNode reads the stored state afresh on each call, so no result is
 * cached. A node has to pass the tag, text, live text and distance checks in turn, and
 * visibleNodes runs that test over the project's node list. Distances are measured from the
 * project's current node, so the outcome also depends on which node that is.
 */
#include "fhpanoramaprojectfilter.h"

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

namespace {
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

// An empty list matches nothing, so a node without user data fails a plain search text and passes
// an inverted one.
bool anyContains(const QStringList &texts, const QString &text)
{
    for (const QString &t : texts) {
        if (t.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

FhPanoramaProjectFilter::FhPanoramaProjectFilter(HlvPanoramaProject *project)
    : m_project(project)
{
}

FhPanoramaProjectFilter::~FhPanoramaProjectFilter() = default;

void FhPanoramaProjectFilter::setTags(const QStringList &tags)
{
    m_tags = tags;
    // Inversions of tags that left the filter are dropped, so such a tag starts out plain when it
    // is set again. Counting down keeps the indexes still to be visited valid after removeAt.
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
    // Scope and inversion go with the text: added again, it searches the user data and is not
    // inverted.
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

// Scopes and inversions do not count, since they filter nothing by themselves. The live texts do
// count, so the filter can still be non-empty after clear().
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
            // Every tag of the filter has to hold: a plain one must be among the node's tags, an
            // inverted one must not. With "a" plain and "b" inverted, a node tagged both fails on
            // "b".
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
        // A text without a stored scope searches the user data. In the file name scope, a node
        // without a configuration counts as not found.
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
        // The current node passes whatever distance is set, and so does every node while there is
        // no current one.
        if (!reference || reference == node)
            return true;
        double d = node->geoLocation().distanceTo(reference->geoLocation());
        const FhApplicationServices *app = FhApplicationServices::instance();
        if (app && app->units() != 0)
            d *= MilesPerKilometre;
        // With "5" entered and d = 3 the comparison is true, so the node stays, or goes when the
        // distance is inverted. Text that is not a number reads as 0.
        if (!m_distance.isEmpty() && (d <= m_distance.toDouble()) == m_inverted)
            return false;
        // The inversion does not reach the live distance. The negated comparison also rejects a d
        // that is not a number.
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

QStringList skinTagSuggestions(HlvPanoramaProject *project)
{
    if (!project)
        return {};
    QStringList out = project->allTags();
    // The titles follow in the order of the map's keys; a title equal to a user tag is listed a
    // second time.
    const QVariantMap titles = project->exportAutoTags();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        out.append(it.value().toString());
    return out;
}
