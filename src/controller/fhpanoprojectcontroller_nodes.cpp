// The node list and tag slots of FhPanoProjectController.

#include "fhpanoprojectcontroller.h"

#include "assigntagcolorundocommand.h"
#include "converttotourcommand.h"
#include "fhmap.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyfloorplanundocommand.h"
#include "modifyprojectsettingsundocommand.h"
#include "modifyuserdataundocommand.h"
#include "addanimationundocommand.h"
#include "rearrangenodeundocommand.h"
#include "removenodeundocommand.h"
#include "setstartpanoundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "swapnodesundocommand.h"

#include <QDateTime>
#include <QUndoStack>

namespace {
// Null when there is no project, no master node or no config on it. Callers have to test the
// result before using it.
HlvConfigPanorama *masterView(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    return master ? master->config() : nullptr;
}

// An absent master or floorplan container gives an empty list, so callers can loop over the result
// without a test of their own.
QList<HlvConfigPanoramaFloorplanItem *> mapViews(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = masterView(project);
    if (!master || !master->floorplans())
        return {};
    return master->floorplans()->floorplans();
}
} // namespace

// ---- node list ----------------------------------------------------------------------

void FhPanoProjectController::removeOneNode(FhPanoramaNodeSPtr node)
{
    if (!node)
        return;
    // Animation sequence elements refer to the node by its id, so they are looked up and removed
    // before the node itself. Undo runs the commands backwards: the node returns first, then the
    // elements that name it. Callers open the macro that holds these commands together.
    const QString id = node->nodeId();
    if (HlvConfigPanorama *master = masterView(m_project)) {
        for (HlvConfigPanoramaAnimation *animation : master->animations()) {
            const auto &elements = animation->sequenceElements();
            // From the last to the first, so the positions still to come stay valid.
            for (int i = int(elements.size()) - 1; i >= 0; --i) {
                // With matches at positions 1 and 3, position 3 is removed first and 1 still names
                // the same element.
                if (elements.at(i)->nodeId() == id)
                    push(new RemoveAnimSequenceUndoCommand(m_project, animation->title(), i),
                         tr("Remove Animation Sequence Element"));
            }
        }
    }
    push(new RemoveNodeUndoCommand(m_project, node));
}

void FhPanoProjectController::slotRemoveNode(FhPanoramaNodeSPtr node)
{
    slotBeginUndoMacro(tr("Remove Node"));
    removeOneNode(node);
    slotEndUndoMacro();
}

void FhPanoProjectController::slotRemoveSelectedNodes()
{
    // The list is a local copy of shared pointers, so it stays complete while the nodes leave the
    // project. Returning early on an empty selection avoids an undo step that does nothing.
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    if (selection.isEmpty())
        return;
    slotBeginUndoMacro(selection.size() == 1 ? tr("Remove Node") : tr("Remove Nodes"));
    for (const FhPanoramaNodeSPtr &node : selection)
        removeOneNode(node);
    slotEndUndoMacro();
}

void FhPanoProjectController::slotRearrangeNodes(FhPanoramaNodeSPtr targetNode, bool after)
{
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    if (selection.isEmpty())
        return;
    slotBeginUndoMacro(selection.size() == 1 ? tr("Rearrange Node") : tr("Rearrange Nodes"));
    // The after flag applies to the first node only; the others are placed after their
    // predecessor. With B and D selected and dropped before A, B goes before A and D after B,
    // which gives B, D, A.
    push(new RearrangeNodeUndoCommand(m_project, selection.first(), targetNode, after));
    // Each further node follows the previous one: the selection arrives as one block.
    for (int i = 1; i < selection.size(); ++i)
        push(new RearrangeNodeUndoCommand(m_project, selection.at(i), selection.at(i - 1), true));
    slotEndUndoMacro();
}

// Gives the text by which a node is sorted. A missing value or an unhandled criterion gives an
// empty key, which as text sorts before any other. The result must be compared through
// sortKeyLess, because node id keys are numbers in text form.
QString FhPanoProjectController::sortKey(const FhPanoramaNodeSPtr &node, int criterion) const
{
    switch (criterion) {
    case UserdataTitle:
    case UserdataDescription:
    case UserdataSource:
    case UserdataSortCustomNodeId:
        return node->userdataValue(criterion, true);
    case UserdataCaptureDateTime: {
        HlvConfigPanorama *view = node->config();
        const QDateTime time = view ? view->userdata()->captureDateTime() : QDateTime();
        // Fixed-width fields from year down to second make text order equal time order within one
        // century: 9 March 2021, 14:05:00 becomes "210309140500". A missing or invalid time gives
        // the empty key.
        return time.isValid() ? time.toString(QStringLiteral("yyMMddhhmmss")) : QString();
    }
    case UserdataSortNodeId:
        // Drops the first four characters, so an id such as "node12" leaves "12" for the numeric
        // comparison.
        return node->nodeId().mid(4);
    default:
        return QString();
    }
}

// Node id keys are compared as numbers, so 9 comes before 10; as text "10" would come before "9".
// A key that is not a number counts as 0.
bool FhPanoProjectController::sortKeyLess(const QString &a, const QString &b, int criterion) const
{
    if (criterion == UserdataSortNodeId)
        return a.toInt() < b.toInt();
    return a < b;
}

// Swaps two nodes in the project and in the local list. Both have to change together, because the
// sort reads its next keys from the local list while the commands act on the project. Equal
// positions are skipped to keep empty swaps off the undo stack.
void FhPanoProjectController::exchangeSorted(FhPanoramaNodeList &nodes, int a, int b)
{
    if (a == b)
        return;
    push(new SwapNodesUndoCommand(m_project, nodes.at(a), nodes.at(b)));
    nodes.swapItemsAt(a, b);
}

// Puts the last node of the range in its final place and returns that position, with smaller keys
// before it. For keys 3, 1, 2 the pivot is 2: the 1 is exchanged with the 3, giving 1, 3, 2, then
// the pivot with the 3, giving 1, 2, 3, and the result is 1. Nodes with equal keys may change
// their relative order.
int FhPanoProjectController::partitionSorted(FhPanoramaNodeList &nodes, int lo, int hi, int criterion)
{
    const QString pivot = sortKey(nodes.at(hi), criterion);
    int i = lo - 1;
    for (int j = lo; j < hi; ++j) {
        if (sortKeyLess(sortKey(nodes.at(j), criterion), pivot, criterion)) {
            ++i;
            exchangeSorted(nodes, i, j);
        }
    }
    exchangeSorted(nodes, i + 1, hi);
    return i + 1;
}

void FhPanoProjectController::slotSortNodes(FhPanoramaNodeList nodes, UserdataProperty sortCriterion)
{
    slotBeginUndoMacro(tr("Sort Nodes"));
    // Quicksort whose every exchange is also an undoable swap in the project;
    // the recursion on the upper part is a loop.
    std::function<void(int, int)> sortRange = [&](int lo, int hi) {
        while (lo < hi) {
            const int p = partitionSorted(nodes, lo, hi, int(sortCriterion));
            // The node at p is already in its final place, so both remaining ranges leave it out.
            sortRange(lo, p - 1);
            lo = p + 1;
        }
    };
    // An empty list gives the range 0 to -1 and a single node 0 to 0; in both cases the loop does
    // not run.
    sortRange(0, int(nodes.size()) - 1);
    slotEndUndoMacro();
}

void FhPanoProjectController::slotSetStartPano(FhPanoramaNodeSPtr node)
{
    push(new SetStartPanoUndoCommand(m_project, node), tr("Set Start Panorama"));
}

void FhPanoProjectController::slotEditMasterNode()
{
    if (m_project->isTour())
        m_project->setCurrentNode(m_project->masterNode());
}

void FhPanoProjectController::slotConvertToTour(bool convertToMaster)
{
    push(new ConvertToTourCommand(m_project, convertToMaster), tr("Convert to Tour"));
}

void FhPanoProjectController::slotPanoSelectedId(QString id)
{
    // If the lookup yields no node, selectNode ignores the null pointer and the current selection
    // stays.
    selectNode(m_project->nodeById(id));
}

void FhPanoProjectController::selectNode(FhPanoramaNodeSPtr node)
{
    if (!node)
        return;
    // The active element and output are cleared along with the change of node, so they do not
    // carry over from the previous one. Nothing is pushed here, so selecting a node adds no undo
    // step.
    m_project->setCurrentNode(node);
    m_project->setActivePanoramaElement(nullptr, true);
    m_project->setActiveOutput(QPointer<HlvConfigPanoramaOutputItem>(), false);
}

void FhPanoProjectController::slotSetFhcloudId(QString newFhcloudId, QString newAccountId)
{
    push(new FhcloudSetIdUndoCommand(m_project, newFhcloudId, newAccountId),
         tr("Update Fernhollow Cloud Project ID"));
}

// ---- tags -------------------------------------------------------------------------------

void FhPanoProjectController::slotAssignTagColor(QString tag, QString color)
{
    HlvConfigPanorama *master = masterView(m_project);
    const QVariantMap colors = master ? master->userdata()->tagColors() : QVariantMap();
    const bool noColor = color == QLatin1String("nocolor");
    // Returns when nothing would change. A tag without an entry counts as having no color, so
    // "nocolor" is then a no-op; for a tag with an entry the stored color is compared. Passing
    // "nocolor" for a colored tag therefore gets through and is labelled as a removal.
    if (!colors.contains(tag) ? noColor : colors.value(tag).toString() == color)
        return;
    push(new AssignTagColorUndoCommand(m_project, tag, color),
         noColor ? tr("Remove Tag Color") : tr("Assign Tag Color"));
}

void FhPanoProjectController::slotAssignTagSymbol(QString tag, QString symbol, QString color)
{
    HlvConfigPanorama *master = masterView(m_project);
    const QVariantMap symbols = master ? master->userdata()->tagSymbols() : QVariantMap();
    if (!symbols.contains(tag)) {
        // An empty symbol stands for removal, and a tag without an entry has nothing to remove.
        if (symbol.isEmpty())
            return;
    } else {
        const QStringList current = symbols.value(tag).toStringList();
        // The stored value is a list of symbol and color. A change in either one needs a command,
        // and so does an entry of any other length.
        if (current.size() == 2 && current.at(0) == symbol && current.at(1) == color)
            return;
    }
    push(new AssignTagSymbolUndoCommand(m_project, tag, symbol, color),
         symbol.isEmpty() ? tr("Remove Tag Symbol") : tr("Assign Tag Symbol"));
}

void FhPanoProjectController::slotExportAutoTag(QString tag, QString exportTitle)
{
    HlvConfigPanorama *master = masterView(m_project);
    const QVariantMap titles = master ? master->userdata()->exportAutoTags() : QVariantMap();
    // An empty title means removal, so it is a no-op for a tag without an entry. Otherwise the
    // call is dropped only when the stored title is the same.
    if (!titles.contains(tag) ? exportTitle.isEmpty() : titles.value(tag).toString() == exportTitle)
        return;
    push(new ExportAutoTagUndoCommand(m_project, tag, exportTitle),
         exportTitle.isEmpty() ? tr("Remove Auto Tag from Output") : tr("Set Auto Tag Export Title"));
}

void FhPanoProjectController::slotMuteTag(QString tag, bool mute)
{
    push(new MuteTagUndoCommand(m_project, tag, mute), mute ? tr("Mute Tag") : tr("Unmute Tag"));
}

namespace {
// The first occurrence of tag removed, or replaced when a new name is given.
bool editTagList(QStringList &tags, const QString &tag, const QString *newName)
{
    // Only a whole entry matches, not part of one. The false result lets the map loops skip maps
    // that lack the tag without pushing a command.
    const qsizetype index = tags.indexOf(tag);
    if (index < 0)
        return false;
    // The pointer tells the two modes apart: null removes the entry, while a pointer to a string
    // replaces it in place and keeps its position.
    if (newName)
        tags[index] = *newName;
    else
        tags.removeAt(index);
    return true;
}
} // namespace

void FhPanoProjectController::slotRemoveTagFromProject(QString tag)
{
    slotBeginUndoMacro(tr("Remove Tag from Project"));
    const FhPanoramaNodeList nodes = m_project->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        HlvConfigPanorama *view = node->config();
        if (!view || !view->userdata()->hasTag(tag))
            continue;
        // The record starts as a copy of the node's user data, so the fields other than the tags
        // go into the command unchanged.
        auto *record = new FhUserdata(view->userdata());
        QStringList tags = view->userdata()->tagList();
        editTagList(tags, tag, nullptr);
        record->tags = tags.join(QLatin1Char('|'));
        push(new ModifyUserdataUndoCommand(m_project, node, record));
    }
    for (HlvConfigPanoramaFloorplanItem *map : mapViews(m_project)) {
        // An untagged map splits into one empty entry, which a non-empty tag does not match, so
        // the map is skipped.
        QStringList tags = map->floorplanTags().split(QLatin1Char('|'));
        if (!editTagList(tags, tag, nullptr))
            continue;
        auto *record = new FhMap;
        record->tags = tags;
        push(new ModifyFloorplanUndoCommand(m_project, map, record, 5));
    }
    slotEndUndoMacro();
}

void FhPanoProjectController::slotRenameTag(QString oldName, QString newName)
{
    slotBeginUndoMacro(tr("Rename Tag"));
    const FhPanoramaNodeList nodes = m_project->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        HlvConfigPanorama *view = node->config();
        if (!view || !view->userdata()->hasTag(oldName))
            continue;
        auto *record = new FhUserdata(view->userdata());
        QStringList tags = view->userdata()->tagList();
        // Passing the address of newName selects replacement; the removal slot passes null here.
        editTagList(tags, oldName, &newName);
        record->tags = tags.join(QLatin1Char('|'));
        push(new ModifyUserdataUndoCommand(m_project, node, record));
    }
    for (HlvConfigPanoramaFloorplanItem *map : mapViews(m_project)) {
        QStringList tags = map->floorplanTags().split(QLatin1Char('|'));
        if (!editTagList(tags, oldName, &newName))
            continue;
        auto *record = new FhMap;
        record->tags = tags;
        push(new ModifyFloorplanUndoCommand(m_project, map, record, 5));
    }
    if (HlvConfigPanorama *master = masterView(m_project); master && master->streetviewProject()) {
        // Copied first: the commands change the levels while the walk goes on.
        const QList<HlvConfigPanoramaStreetviewLevel *> levels = master->streetviewProject()->levels();
        // A level holds a single tag, so it is compared whole instead of being split. Its title
        // and index are passed along with the new name.
        for (HlvConfigPanoramaStreetviewLevel *level : levels) {
            if (level->tag() == oldName)
                push(new StreetviewModifyLevelUndoCommand(m_project, oldName, newName, level->title(),
                                                          level->levelIndex()));
        }
    }
    slotEndUndoMacro();
}
