// The node list and tag edits of a project: removing, rearranging and
// sorting nodes, the start and master node, and tags.

#include "fhnodelistedits.h"

#include "fhcloudsetidundocommand.h"
#include "fhpanoprojectcontroller.h"

// Only the reference is kept, so the controller must outlive this object. The controller creates
// it inside its own constructor and owns it through a unique_ptr.
FhNodeListEdits::FhNodeListEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhNodeListEdits::project() const
{
    return m_controller.project();
}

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
#include "modifyuserdataundocommand.h"
#include "addanimationundocommand.h"
#include "rearrangenodeundocommand.h"
#include "removenodeundocommand.h"
#include "setstartpanoundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "swapnodesundocommand.h"

#include <QDateTime>

namespace {
// Animations, maps, tag colours, tag symbols, auto tags and Street View levels are all reached
// through this view. It is null without a project, without a master node, or when the master has
// no config, so each caller tests it before use.
HlvConfigPanorama *masterNodeView(const HlvPanoramaProjectSPtr &project)
{
    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    return master ? master->config() : nullptr;
}

// No master view or no floorplans part gives an empty list, so the tag edits can loop over the
// result without a test of their own.
QList<HlvConfigPanoramaFloorplanItem *> mapViews(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = masterNodeView(project);
    if (!master || !master->floorplans())
        return {};
    return master->floorplans()->floorplans();
}
} // namespace

// ---- node list ----------------------------------------------------------------------

void FhNodeListEdits::removeOneNode(FhPanoramaNodeSPtr node)
{
    // A null node pushes nothing, so callers may pass one without checking.
    if (!node)
        return;
    const QString id = node->nodeId();
    // The animation elements that name this node go first and the node last. Undo runs backwards,
    // so the node is back in the project before the elements that refer to it return. No macro is
    // opened here: the callers open one, otherwise each push would be an undo step of its own.
    if (HlvConfigPanorama *master = masterNodeView(project())) {
        for (HlvConfigPanoramaAnimation *animation : master->animations()) {
            const auto &elements = animation->sequenceElements();
            // From the last to the first, so the positions still to come stay valid.
            for (int i = int(elements.size()) - 1; i >= 0; --i) {
                // The command is given the animation's title and a position. With the node at
                // positions 1 and 3, position 3 is removed first and 1 still names the same
                // element; going upwards, removing 1 would have moved the other match to 2.
                if (elements.at(i)->nodeId() == id)
                    m_controller.push(new RemoveAnimSequenceUndoCommand(project(), animation->title(), i),
                         tr("Remove Animation Sequence Element"));
            }
        }
    }
    m_controller.push(new RemoveNodeUndoCommand(project(), node));
}

void FhNodeListEdits::slotRemoveNode(FhPanoramaNodeSPtr node)
{
    // The macro joins the element removals and the node removal into one step for the user, under
    // this one text.
    m_controller.slotBeginUndoMacro(tr("Remove Node"));
    removeOneNode(node);
    m_controller.slotEndUndoMacro();
}

void FhNodeListEdits::slotRemoveSelectedNodes()
{
    // The list is a copy of its own, so the loop does not depend on what removing a node does to
    // the project's selection. Leaving early on an empty one keeps an entry without commands off
    // the undo stack.
    const FhPanoramaNodeList selection = project()->selectedNodes();
    if (selection.isEmpty())
        return;
    m_controller.slotBeginUndoMacro(selection.size() == 1 ? tr("Remove Node") : tr("Remove Nodes"));
    for (const FhPanoramaNodeSPtr &node : selection)
        removeOneNode(node);
    m_controller.slotEndUndoMacro();
}

void FhNodeListEdits::slotRearrangeNodes(FhPanoramaNodeSPtr targetNode, bool after)
{
    const FhPanoramaNodeList selection = project()->selectedNodes();
    if (selection.isEmpty())
        return;
    m_controller.slotBeginUndoMacro(selection.size() == 1 ? tr("Rearrange Node") : tr("Rearrange Nodes"));
    // Only the first node is placed against the target, and only it uses the after flag. With A, B
    // and C selected and target T, after gives T A B C and before gives A B C T: in both cases B
    // goes behind A, and C behind B.
    m_controller.push(new RearrangeNodeUndoCommand(project(), selection.first(), targetNode, after));
    // Each further node follows the previous one: the selection arrives as one block.
    for (int i = 1; i < selection.size(); ++i)
        m_controller.push(new RearrangeNodeUndoCommand(project(), selection.at(i), selection.at(i - 1), true));
    m_controller.slotEndUndoMacro();
}

// Turns the value to sort by into text, so that one comparison function can serve each criterion.
// A missing value gives an empty text, which sorts before the filled ones.
QString FhNodeListEdits::sortKey(const FhPanoramaNodeSPtr &node, int criterion) const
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
        // Fixed width with the largest unit first makes text order match time order: 4 May 2023,
        // 09:05:07 becomes 230504090507. An invalid time must give an empty key, so undated nodes
        // gather at the front.
        return time.isValid() ? time.toString(QStringLiteral("yyMMddhhmmss")) : QString();
    }
    case UserdataSortNodeId:
        // The first four characters are dropped so that the rest can be read as a number: an id
        // such as node12 leaves 12.
        return node->nodeId().mid(4);
    default:
        return QString();
    }
}

bool FhNodeListEdits::sortKeyLess(const QString &a, const QString &b, int criterion) const
{
    // Ids compare as numbers because as text 10 would come before 9. A rest that is no number
    // counts as 0.
    if (criterion == UserdataSortNodeId)
        return a.toInt() < b.toInt();
    // This is a plain comparison by character code, not by language rules: Zoo comes before apple,
    // because capitals have the lower codes.
    return a < b;
}

void FhNodeListEdits::exchangeSorted(FhPanoramaNodeList &nodes, int a, int b)
{
    // An index swapped with itself would leave a step on the undo stack that changes nothing.
    if (a == b)
        return;
    // The same exchange is made twice, in the project by the command and in the local list by the
    // swap. Both are needed: the following comparisons read the local list, and the two orders
    // must stay in step.
    m_controller.push(new SwapNodesUndoCommand(project(), nodes.at(a), nodes.at(b)));
    nodes.swapItemsAt(a, b);
}

// Takes the last node's key as pivot, moves the smaller keys to the front and returns the pivot's
// final index. For ids 3, 1, 2 the pivot is 2: 1 is smaller and changes places with 3, giving 1,
// 3, 2; the last exchange puts the pivot at index 1, giving 1, 2, 3. Nodes with equal keys may
// change places.
int FhNodeListEdits::partitionSorted(FhPanoramaNodeList &nodes, int lo, int hi, int criterion)
{
    const QString pivot = sortKey(nodes.at(hi), criterion);
    // While the loop runs, lo to i hold keys below the pivot and i + 1 to j - 1 hold the others,
    // so i + 1 is where the pivot belongs at the end.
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

void FhNodeListEdits::slotSortNodes(FhPanoramaNodeList nodes, UserdataProperty sortCriterion)
{
    m_controller.slotBeginUndoMacro(tr("Sort Nodes"));
    // Quicksort whose every exchange is also an undoable swap in the project;
    // the recursion on the upper part is a loop.
    std::function<void(int, int)> sortRange = [&](int lo, int hi) {
        while (lo < hi) {
            const int p = partitionSorted(nodes, lo, hi, int(sortCriterion));
            // The node at p is already in its final place, so both remaining ranges leave it out.
            // This makes each range shorter than the last and ends the loop.
            sortRange(lo, p - 1);
            lo = p + 1;
        }
    };
    // An empty list starts with hi at -1 and a single node with lo equal to hi; in both cases the
    // loop is not entered and nothing is swapped.
    sortRange(0, int(nodes.size()) - 1);
    m_controller.slotEndUndoMacro();
}

void FhNodeListEdits::slotSetStartPano(FhPanoramaNodeSPtr node)
{
    m_controller.push(new SetStartPanoUndoCommand(project(), node), tr("Set Start Panorama"));
}

void FhNodeListEdits::slotEditMasterNode()
{
    // The current node is set directly on the project and not through a command, so this is no
    // undoable step. Outside a tour nothing happens.
    if (project()->isTour())
        project()->setCurrentNode(project()->masterNode());
}

void FhNodeListEdits::slotConvertToTour(bool convertToMaster)
{
    m_controller.push(new ConvertToTourCommand(project(), convertToMaster), tr("Convert to Tour"));
}

void FhNodeListEdits::slotPanoSelectedId(QString id)
{
    // A null result is ignored by selectNode, which leaves the current node as it was.
    selectNode(project()->nodeById(id));
}

void FhNodeListEdits::selectNode(FhPanoramaNodeSPtr node)
{
    if (!node)
        return;
    // The active element and the active output are cleared after the switch, so that none chosen
    // earlier stays active beside the new node.
    project()->setCurrentNode(node);
    project()->setActivePanoramaElement(nullptr, true);
    project()->setActiveOutput(QPointer<HlvConfigPanoramaOutputItem>(), false);
}

void FhNodeListEdits::slotSetFhcloudId(QString newFhcloudId, QString newAccountId)
{
    m_controller.push(new FhcloudSetIdUndoCommand(project(), newFhcloudId, newAccountId),
         tr("Update Fernhollow Cloud Project ID"));
}

// ---- tags -------------------------------------------------------------------------------

void FhNodeListEdits::slotAssignTagColor(QString tag, QString color)
{
    HlvConfigPanorama *master = masterNodeView(project());
    const QVariantMap colors = master ? master->userdata()->tagColors() : QVariantMap();
    const bool noColor = color == QLatin1String("nocolor");
    // Returns when nothing would change. A tag without a colour has nothing to remove, so nocolor
    // is ignored for it; a tag that has one is left alone only if the same colour comes again. For
    // a tag stored as red, red returns, while nocolor differs and is pushed as a removal.
    if (!colors.contains(tag) ? noColor : colors.value(tag).toString() == color)
        return;
    m_controller.push(new AssignTagColorUndoCommand(project(), tag, color),
         noColor ? tr("Remove Tag Color") : tr("Assign Tag Color"));
}

void FhNodeListEdits::slotAssignTagSymbol(QString tag, QString symbol, QString color)
{
    HlvConfigPanorama *master = masterNodeView(project());
    const QVariantMap symbols = master ? master->userdata()->tagSymbols() : QVariantMap();
    if (!symbols.contains(tag)) {
        if (symbol.isEmpty())
            return;
    } else {
        // An entry is a list of two texts, the symbol and then its colour. A stored list of
        // another length never counts as equal, so it is written anew.
        const QStringList current = symbols.value(tag).toStringList();
        if (current.size() == 2 && current.at(0) == symbol && current.at(1) == color)
            return;
    }
    m_controller.push(new AssignTagSymbolUndoCommand(project(), tag, symbol, color),
         symbol.isEmpty() ? tr("Remove Tag Symbol") : tr("Assign Tag Symbol"));
}

void FhNodeListEdits::slotExportAutoTag(QString tag, QString exportTitle)
{
    HlvConfigPanorama *master = masterNodeView(project());
    const QVariantMap titles = master ? master->userdata()->exportAutoTags() : QVariantMap();
    // An empty title means removal. It is ignored for a tag without an entry, and pushed for a tag
    // whose stored title is not empty.
    if (!titles.contains(tag) ? exportTitle.isEmpty() : titles.value(tag).toString() == exportTitle)
        return;
    m_controller.push(new ExportAutoTagUndoCommand(project(), tag, exportTitle),
         exportTitle.isEmpty() ? tr("Remove Auto Tag from Output") : tr("Set Auto Tag Export Title"));
}

void FhNodeListEdits::slotMuteTag(QString tag, bool mute)
{
    m_controller.push(new MuteTagUndoCommand(project(), tag, mute), mute ? tr("Mute Tag") : tr("Unmute Tag"));
}

namespace {
// The first occurrence of tag removed, or replaced when a new name is given.
bool editTagList(QStringList &tags, const QString &tag, const QString *newName)
{
    // The match is exact, including upper and lower case. A null newName means removal, which
    // keeps it distinct from a new name that is an empty text.
    const qsizetype index = tags.indexOf(tag);
    if (index < 0)
        return false;
    if (newName)
        tags[index] = *newName;
    else
        tags.removeAt(index);
    return true;
}
} // namespace

void FhNodeListEdits::slotRemoveTagFromProject(QString tag)
{
    m_controller.slotBeginUndoMacro(tr("Remove Tag from Project"));
    const FhPanoramaNodeList nodes = project()->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        HlvConfigPanorama *view = node->config();
        if (!view || !view->userdata()->hasTag(tag))
            continue;
        // The record starts as a copy of all the node's user data, so replacing its tags leaves
        // the other fields as they were. The edit itself happens in the command, not on the view.
        auto *record = new FhUserdata(view->userdata());
        QStringList tags = view->userdata()->tagList();
        editTagList(tags, tag, nullptr);
        record->tags = tags.join(QLatin1Char('|'));
        m_controller.push(new ModifyUserdataUndoCommand(project(), node, record));
    }
    for (HlvConfigPanoramaFloorplanItem *map : mapViews(project())) {
        QStringList tags = map->floorplanTags().split(QLatin1Char('|'));
        // The test comes before the record is allocated, so a map without the tag costs neither
        // memory nor an undo step.
        if (!editTagList(tags, tag, nullptr))
            continue;
        // Only the tags are set in this record, unlike the node record above, which begins as a
        // full copy.
        auto *record = new FhMap;
        record->tags = tags;
        m_controller.push(new ModifyFloorplanUndoCommand(project(), map, record, 5));
    }
    m_controller.slotEndUndoMacro();
}

void FhNodeListEdits::slotRenameTag(QString oldName, QString newName)
{
    m_controller.slotBeginUndoMacro(tr("Rename Tag"));
    const FhPanoramaNodeList nodes = project()->nodeList();
    for (const FhPanoramaNodeSPtr &node : nodes) {
        HlvConfigPanorama *view = node->config();
        if (!view || !view->userdata()->hasTag(oldName))
            continue;
        auto *record = new FhUserdata(view->userdata());
        QStringList tags = view->userdata()->tagList();
        // The new name takes the old one's position, so the order of tags is kept: renaming b to x
        // turns a|b|c into a|x|c.
        editTagList(tags, oldName, &newName);
        record->tags = tags.join(QLatin1Char('|'));
        m_controller.push(new ModifyUserdataUndoCommand(project(), node, record));
    }
    for (HlvConfigPanoramaFloorplanItem *map : mapViews(project())) {
        QStringList tags = map->floorplanTags().split(QLatin1Char('|'));
        if (!editTagList(tags, oldName, &newName))
            continue;
        auto *record = new FhMap;
        record->tags = tags;
        m_controller.push(new ModifyFloorplanUndoCommand(project(), map, record, 5));
    }
    if (HlvConfigPanorama *master = masterNodeView(project()); master && master->streetviewProject()) {
        // Copied first: the commands change the levels while the walk goes on.
        const QList<HlvConfigPanoramaStreetviewLevel *> levels = master->streetviewProject()->levels();
        for (HlvConfigPanoramaStreetviewLevel *level : levels) {
            // Levels refer to a tag by its name, so they must follow the rename. Title and level
            // index are passed on unchanged.
            if (level->tag() == oldName)
                m_controller.push(new StreetviewModifyLevelUndoCommand(project(), oldName, newName, level->title(),
                                                          level->levelIndex()));
        }
    }
    m_controller.slotEndUndoMacro();
}
