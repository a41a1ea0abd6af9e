// Project tags: all, floor plan, muted and automatic.

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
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
using FhPanoramaTagRules::appendParts;
using FhPanoramaTagRules::isFloorplanImage;

// Gives the master's user data, where the muted tags and automatic tag titles are kept, or null
// when there is no master node or it has no configuration. The callers test for null, so such a
// project reads as having nothing muted and no titles to export.
HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProject *project)
{
    FhPanoramaNodeSPtr master = project->masterNode();
    return master && master->config() ? master->config()->userdata() : nullptr;
}
} // namespace

QStringList HlvPanoramaProject::allTags() const
{
    QStringList out;
    for (const FhPanoramaNodeSPtr &node : m_nodes) {
        for (const QString &tag : node->tags()) {
            if (!tag.isEmpty())
                out.append(tag);
        }
    }
    // The first occurrence stays, so tags keep node order: nodes tagged [b, a] and [a, c] give b,
    // a, c.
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

// Stores and signals only a real change: with [x, y] muted, muting y again returns before the
// setter, so neither the user data nor the listeners are touched.
void HlvPanoramaProject::setTagMuted(const QString &tag, bool mute)
{
    HlvConfigPanoramaUserdata *u = masterUserdata(this);
    if (!u)
        return;
    QStringList list = mutedTags();
    // removeAll, because mutedTags() does not strip repeats: a tag stored twice has to go
    // completely to be unmuted.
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
    // Muting works on the table's keys, so these are compared and returned, not the displayed
    // titles.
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
    // The titles users see are suggested here, that is the map's values, in the order of its keys.
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        out.append(it.value().toString());
    return out;
}
