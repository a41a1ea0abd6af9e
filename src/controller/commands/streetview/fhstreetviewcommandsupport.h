/*
 * Finds the Street View data of a node or of the whole tour and edits the lists in it. The resolve
 * overloads lock the weak project and look up the node's view in one step. The entry helpers
 * report whether they changed a list, so a command can keep the answer and have its undo reverse
 * only its own edit.
 */
#pragma once
// Small helpers shared by the files of the Street View commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"

namespace FhStreetviewCommandSupport {

using namespace FhCommandLookup;

inline const QByteArray ExternalLinksKey = QByteArrayLiteral("externallinks");
inline const QByteArray PlaceIdsKey = QByteArrayLiteral("placeids");

inline HlvConfigPanoramaStreetview *streetviewOf(const FhPanoramaNodeSPtr &node)
{
    HlvConfigPanorama *view = nodeView(node);
    return view ? view->streetview() : nullptr;
}

// The whole list is read, changed and written back. Each returns whether
// the list changed; nothing is written when it did not.
inline bool addEntry(HlvConfigPanoramaStreetview *view, const QByteArray &key, const QString &entry)
{
    QStringList list = view->getStringList(key);
    // Adding "a" to [a, b] returns false and writes nothing, so no second "a" appears.
    if (list.contains(entry))
        return false;
    list.append(entry);
    view->setStringList(key, list);
    return true;
}

inline bool removeEntry(HlvConfigPanoramaStreetview *view, const QByteArray &key, const QString &entry)
{
    QStringList list = view->getStringList(key);
    // removeOne takes out the first match only: [a, b, a] without "a" becomes [b, a].
    if (!list.removeOne(entry))
        return false;
    view->setStringList(key, list);
    return true;
}

inline bool replaceEntry(HlvConfigPanoramaStreetview *view, const QByteArray &key, const QString &from, const QString &to)
{
    QStringList list = view->getStringList(key);
    const qsizetype index = list.indexOf(from);
    if (index < 0)
        return false;
    // The entry keeps its place: replacing b by d in [a, b, c] gives [a, d, c].
    list[index] = to;
    view->setStringList(key, list);
    return true;
}

inline HlvConfigPanoramaStreetviewProject *levelsOf(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = masterView(project);
    return master ? master->streetviewProject() : nullptr;
}

// The level goes to the end of both the list and the element's children, not to its former index.
// One that is already listed is left alone, since a second append would list it twice.
inline void putBackLevel(HlvConfigPanoramaStreetviewProject *levels, HlvConfigPanoramaStreetviewLevel *level)
{
    if (!levels || !level || levels->levels().contains(level))
        return;
    levels->levels().append(level);
    levels->node().appendChild(level->node());
}

// The node a command names by id, with its view; both null when either is gone.
struct NodeStreetview
{
    // A strong reference, so the project stays alive while the caller works on the view.
    HlvPanoramaProjectSPtr project;
    // The pointer to test before use: when the project lives but the node has no view, project is
    // set and this is null.
    HlvConfigPanoramaStreetview *view = nullptr;
};

inline NodeStreetview resolve(const QWeakPointer<HlvPanoramaProject> &weak, const QString &nodeId)
{
    NodeStreetview result;
    result.project = weak.toStrongRef();
    if (result.project)
        result.view = streetviewOf(result.project->nodeById(nodeId));
    return result;
}

// Takes the node as the caller holds it, without a lookup by id.
inline NodeStreetview resolve(const QWeakPointer<HlvPanoramaProject> &weak, const FhPanoramaNodeSPtr &node)
{
    NodeStreetview result;
    result.project = weak.toStrongRef();
    if (result.project)
        result.view = streetviewOf(node);
    return result;
}

} // namespace FhStreetviewCommandSupport
