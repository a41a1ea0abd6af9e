/*
 * Gathers tag lists from the nodes and the master's configuration afresh on each call, since
 * nothing is cached here. Muted tags are kept as one joined string: reading takes it apart, and a
 * change writes the whole string again from the edited list. The unmuted automatic tags are worked
 * out from that same reading.
 */
#include "hlvprojecttags.h"

#include "fhenumtables.h"
#include "fhpanoramanode.h"
#include "fhpanoramatagrules.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"

namespace {
using FhPanoramaTagRules::appendParts;
using FhPanoramaTagRules::isFloorplanImage;

// Null when the master, its configuration or its user data is absent, so callers test the result
// before use.
HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProject &project)
{
    FhPanoramaNodeSPtr master = project.masterNode();
    return master && master->config() ? master->config()->userdata() : nullptr;
}
} // namespace

HlvProjectTags::HlvProjectTags(const HlvPanoramaProject &project)
    : m_project(project)
{
}

QStringList HlvProjectTags::all() const
{
    QStringList out;
    for (const FhPanoramaNodeSPtr &node : m_project.nodeList()) {
        for (const QString &tag : node->tags()) {
            if (!tag.isEmpty())
                out.append(tag);
        }
    }
    // Keeps the first occurrence of each tag: b, a, b becomes b, a.
    out.removeDuplicates();
    return out;
}

QStringList HlvProjectTags::floorplan() const
{
    QStringList out;
    const FhPanoramaNodeSPtr master = m_project.masterNode();
    if (master && master->config() && master->config()->floorplans()) {
        for (HlvConfigPanoramaFloorplanItem *item : master->config()->floorplans()->floorplans()) {
            if (isFloorplanImage(item))
                appendParts(out, item->floorplanTags());
        }
    }
    out.removeDuplicates();
    return out;
}

QStringList HlvProjectTags::muted() const
{
    QStringList out;
    if (HlvConfigPanoramaUserdata *u = masterUserdata(m_project))
        appendParts(out, u->mutedTags());
    return out;
}

bool HlvProjectTags::setMuted(const QString &tag, bool mute) const
{
    HlvConfigPanoramaUserdata *u = masterUserdata(m_project);
    if (!u)
        return false;
    QStringList list = muted();
    // With a and b muted, unmuting a stores b alone; muting a again matches neither branch and
    // returns false.
    if (list.contains(tag) && !mute)
        list.removeAll(tag);
    else if (!list.contains(tag) && mute)
        list.append(tag);
    else
        return false;
    u->setMutedTags(list.join(HlvConfigPanoramaUserdata::TagSeparator));
    return true;
}

QStringList HlvProjectTags::unmutedAuto() const
{
    const QStringList muted = this->muted();
    QStringList out;
    // Compares the table's keys, not its values; without user data nothing counts as muted, so
    // every key is returned.
    for (auto it = autoTagNames().cbegin(); it != autoTagNames().cend(); ++it) {
        if (!muted.contains(it.key()))
            out.append(it.key());
    }
    return out;
}

QVariantMap HlvProjectTags::exportAuto() const
{
    HlvConfigPanoramaUserdata *u = masterUserdata(m_project);
    return u ? u->exportAutoTags() : QVariantMap();
}
