/*
 * Turns the editor's requests into undo commands on one skin model, which is held weakly. A
 * typical slot locks the model, returns when the model or the undo stack is gone, builds its
 * commands and pushes them; the push runs them at once. Steps made of several commands are bundled
 * in a macro or in one group command, so a single undo takes the whole step back. When the stack's
 * index changes, the warnings are checked again. Commands change the tree and the lists while a
 * slot is still looping, which is why many slots work from a copy.
 */
#include "fhskincontroller.h"

#include "actionundocommands.h"
#include "convertsvgtobuttonundocommand.h"
#include "converttobuttonundocommand.h"
#include "createelementundocommand.h"
#include "createmodifylogicblockundocommand.h"
#include "createmodifyvariablelogicblockundocommand.h"
#include "createsoundundocommand.h"
#include "createvariableundocommand.h"
#include "deleteelementundocommand.h"
#include "deletelogicblockundocommand.h"
#include "deletesoundundocommand.h"
#include "deletevariablelogicblockundocommand.h"
#include "deletevariableundocommand.h"
#include "fhproject.h"
#include "fhskinimage.h"
#include "modifyelementsundocommand.h"
#include "modifyskinsettingscommand.h"
#include "modifysoundundocommand.h"
#include "modifyvariableundocommand.h"
#include "moveelementundocommand.h"
#include "rearrangeelementundocommand.h"
#include "rearrangevariableundocommand.h"
#include "reparentelementundocommand.h"
#include "resetimagesizeundocommand.h"
#include "resizeelementundocommand.h"
#include "skineditorhost.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementresizable.h"
#include "skinfileundocommands.h"
#include "skinfunctions.h"
#include "skingroupcommand.h"
#include "skintreewalk.h"
#include "skinundomacro.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMultiMap>
#include <QQueue>
#include <QSet>
#include <QSvgRenderer>
#include <cmath>

// Slots that group their commands close the macro on every way out, so an
// early return can never leave the stack with an open macro.
class FhSkinController::MacroScope
{
public:
    // Commands pushed while the scope lives become children of one stack entry. QUndoStack refuses
    // undo and redo while a macro is open, so the scope should cover the pushes and little else.
    MacroScope(QUndoStack *stack, const QString &text)
        : m_stack(stack)
    {
        if (m_stack)
            m_stack->beginMacro(text);
    }
    ~MacroScope()
    {
        if (m_stack)
            m_stack->endMacro();
    }
    MacroScope(const MacroScope &) = delete;
    MacroScope &operator=(const MacroScope &) = delete;

private:
    // Goes null by itself if the stack is destroyed while the scope is open; the destructor then
    // has nothing to close.
    QPointer<QUndoStack> m_stack;
};

namespace {

// The selection as a set, asked once per element of a large step.
QSet<SkinElement *> selectedSet(const SkinModel2 &document)
{
    // Raw pointers serve as identity keys only. The set keeps no element alive, so it must not
    // outlast the step it was built for.
    QSet<SkinElement *> set;
    set.reserve(document.selectedElements.size());
    for (const SkinElementSPtr &e : document.selectedElements)
        set.insert(e.data());
    return set;
}

// Climbs from the parent to the root; the element itself does not count. Callers use it to shift
// only the topmost selected elements: a child moves along with its parent, so with both selected
// and a shift of 5 the child would otherwise end up 10 further.
bool hasSelectedAncestor(const SkinElementSPtr &element, const QSet<SkinElement *> &selected)
{
    for (SkinElementSPtr e = element->parentElement(); e; e = e->parentElement()) {
        if (selected.contains(e.data()))
            return true;
    }
    return false;
}

} // namespace

// Slots that change many elements in one step build one group command: its
// children run as they are added, with the views refreshed once, and the
// group goes on the stack when the slot leaves.
class FhSkinController::GroupScope
{
public:
    // The document is used without a check, so a caller must have tested it for null first. The
    // stack may be null or vanish later.
    GroupScope(QUndoStack *stack, const QSharedPointer<SkinModel2> &document, const QString &text)
        : m_stack(stack)
        , m_document(document)
        , m_group(new SkinGroupCommand(document, text))
    {
        m_document->holdRefresh();
    }
    ~GroupScope()
    {
        // The hold taken in the constructor has to be paired with this release on every way out,
        // which is why both sit in the scope object and not in the slots.
        m_document->releaseRefresh();
        // The push hands the group over to the stack, and QUndoStack::push calls redo on it
        // although its children have already run; SkinGroupCommand has to allow for that first
        // redo. Without a stack nobody would own the group, so it is deleted here together with
        // its children.
        if (m_stack)
            m_stack->push(m_group);
        else
            delete m_group;
    }
    GroupScope(const GroupScope &) = delete;
    GroupScope &operator=(const GroupScope &) = delete;

    template<class Command, class... Args>
    void add(Args &&...args)
    {
        // The group is passed as the last constructor argument, so a command used here must take
        // its parent command last. As the parent, the group owns the child. Since the child runs
        // at once, the next one can be measured against the changed tree.
        m_group->run(new Command(std::forward<Args>(args)..., m_group));
    }

private:
    QPointer<QUndoStack> m_stack;
    QSharedPointer<SkinModel2> m_document;
    // Owned by the scope until the destructor passes it to the stack or deletes it.
    SkinGroupCommand *m_group;
};

// The dialog pointer stays null when the parent is not a SkinEditorHost; slots that would ask for
// files then return without doing anything. The undo stack gets no parent, so the destructor has
// to delete it.
FhSkinController::FhSkinController(QSharedPointer<SkinModel2> model, QObject *parent)
    : QObject(parent)
    , m_dialog(dynamic_cast<SkinEditorHost *>(parent))
    , m_undoStack(new QUndoStack)
    , model(model)
    , m_clipboard(std::make_unique<SkinClipboard>(*this))
    , m_media(std::make_unique<SkinMediaInserter>(*this))
{
    // Kept as a function so that the source of the modifier keys can be exchanged through
    // setModifiersSource. The cast tells a GUI application from a plain QCoreApplication, and also
    // covers the case of no application at all.
    m_modifiers = [] {
        // A console run has no GUI application to ask.
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::keyboardModifiers()
                                                                              : Qt::NoModifier;
    };
    // The one place the warnings follow the skin: every step pushed, merged,
    // undone or redone (a macro once, when it closes) rechecks the skin, so
    // no command can leave an element it added or changed unchecked; unless
    // the step's own refresh did so after its last change, since the views
    // need the marks when they are told of the change.
    connect(m_undoStack.data(), &QUndoStack::indexChanged, this, &FhSkinController::refreshWarnings);
}

void FhSkinController::refreshWarnings()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || document->takeWarningsCurrent())
        return;
    // Taken by value, because the two updates below rewrite the members and the comparison
    // afterwards needs the former state.
    const auto elements = document->elementWarnings;
    const auto blocks = document->logicBlockWarnings;
    const auto variables = document->variableWarnings;
    document->updateElementWarnings();
    document->updateVariableWarnings();
    // The views were told of the change already; they repaint again only
    // when a mark appeared or went.
    if (elements != document->elementWarnings || blocks != document->logicBlockWarnings
        || variables != document->variableWarnings)
        emit document->changed();
}

// An empty function is ignored, so m_modifiers stays callable; slotRearrangeSelectedElements calls
// it without a check, and calling an empty std::function throws.
void FhSkinController::setModifiersSource(std::function<Qt::KeyboardModifiers()> source)
{
    if (source)
        m_modifiers = std::move(source);
}

FhSkinController::~FhSkinController()
{
    if (m_undoStack) {
        // Must come before clear(), which emits indexChanged: refreshWarnings would otherwise run
        // on a controller that is being destroyed. Clearing deletes the commands, and with them
        // what they own, such as a variable whose deletion was not undone.
        m_undoStack->disconnect();
        m_undoStack->clear();
        delete m_undoStack.data();
    }
    model.clear();
}

void FhSkinController::slotBeginUndoMacro(QString text)
{
    if (!m_undoStack)
        return;
    m_undoStack->beginMacro(text);
    // Counts only the macros opened through this slot, not those of MacroScope. Begins may nest:
    // two of them raise the count to 2 and need two ends before the outer entry is complete.
    ++m_openMacros;
}

void FhSkinController::slotEndUndoMacro()
{
    // An end without its begin would close somebody else's macro, or warn.
    if (!m_undoStack || m_openMacros == 0)
        return;
    // With one begin and two ends, the first end brings the count to 0 and closes the macro, and
    // the second returns above without touching the stack.
    --m_openMacros;
    m_undoStack->endMacro();
}

// Edits pushed until endColorEdits share one undo entry, so a run of colour changes is undone
// together. The two calls must be paired, or the stack keeps an open macro and refuses undo.
void FhSkinController::beginColorEdits(const QString &text)
{
    slotBeginUndoMacro(text);
}

void FhSkinController::endColorEdits()
{
    slotEndUndoMacro();
}

// The element is what gets changed; the carrier is a second element that brings the new value in
// the named property. The order matters, since both have the same type and a swap would still
// compile.
void FhSkinController::writeElementProperty(const SkinElementSPtr &element, const SkinElementSPtr &carrier,
                                            SkinPropertyIds::PropertiesElements property)
{
    slotModifyElement(element, carrier, property);
}

void FhSkinController::writeLogicBlock(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block)
{
    slotModifyLogicBlockOfElement(element, block);
}

void FhSkinController::slotModifySelectedElements(SkinElementSPtr modifiedElement,
                                                  SkinPropertyIds::PropertiesElements modifiedProperty)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    // A target is named in one case only: nothing is selected and a container is open, so the
    // container itself takes the change. In the other cases the pointer stays null.
    SkinElementSPtr target;
    if (document->selectedElements.isEmpty() && document->containerOpened)
        target = document->openedContainer();
    auto *command = new ModifyElementsUndoCommand(document, modifiedElement, modifiedProperty, target);
    // The plural text also serves the empty selection, where first() would have no element to
    // name.
    if (document->selectedElements.size() == 1)
        command->setText(tr("Modify Element \"%1\"").arg(document->selectedElements.first()->id));
    else
        command->setText(tr("Modify Elements"));
    m_undoStack->push(command);
}

void FhSkinController::slotModifyElement(SkinElementSPtr se, SkinElementSPtr modifiedElement,
                                         SkinPropertyIds::PropertiesElements modifiedProperty)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !se)
        return;
    // Aims at the element passed in, whatever is selected. The last argument names it as the
    // target, as slotModifySelectedElements does for an open container.
    auto *command = new ModifyElementsUndoCommand(document, modifiedElement, modifiedProperty, se);
    command->setText(tr("Modify Element"));
    m_undoStack->push(command);
}

void FhSkinController::slotMoveSelectedElements(int dx, int dy)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    if (selection.isEmpty())
        return;
    // One element needs no group: its command goes straight on the stack and can carry the
    // element's id in its text.
    if (selection.size() == 1) {
        auto *command = new MoveElementUndoCommand(document, selection.first(), float(dx), float(dy));
        command->setText(tr("Move Element \"%1\"").arg(selection.first()->id));
        m_undoStack->push(command);
        return;
    }
    const QSet<SkinElement *> selected = selectedSet(*document);
    GroupScope group(m_undoStack, document, tr("Move Elements"));
    // Only the topmost selected elements get a command of their own; the nested ones are carried
    // along by their parent. The group is pushed when the scope ends, after the last move has run.
    for (const SkinElementSPtr &e : selection) {
        if (!hasSelectedAncestor(e, selected))
            group.add<MoveElementUndoCommand>(document, e, float(dx), float(dy));
    }
}

void FhSkinController::slotResizeSelectedElements(int dx, int dy, int dw, int dh)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    // The canvas resizes only what is selected: nothing selected, no entry.
    if (selection.isEmpty())
        return;
    const QString text = selection.size() >= 2
        ? tr("Resize Elements")
        : tr("Resize Element \"%1\"").arg(selection.first()->id);
    const QSet<SkinElement *> selected = selectedSet(*document);
    GroupScope group(m_undoStack, document, text);
    for (const SkinElementSPtr &e : selection) {
        // Elements without a size of their own are passed over entirely, so they do not take part
        // in the move either.
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized)
            continue;
        // A position is inherited from the parent but a size is not. With a parent and its child
        // selected, both receive dw and dh, while only the parent is moved by dx and dy.
        if ((dx != 0 || dy != 0) && !hasSelectedAncestor(e, selected))
            group.add<MoveElementUndoCommand>(document, e, float(dx), float(dy));
        group.add<ResizeElementUndoCommand>(document, sized, float(dw), float(dh));
    }
}

// Gives the line of an element that aligning and distributing compare, as a whole number cut
// toward zero. With x 10.5 and width 5 the left edge is 10, the centre 13 and the right edge 15
// (from 15.5); a left edge at -3.7 gives -3. Borders are not counted, unlike in
// slotCenterElements. A position outside the six cases gives 0.
int FhSkinController::referenceCoordinate(const SkinElement &e, int pos)
{
    switch (pos) {
    case LeftEdges: return int(std::trunc(e.pixelX()));
    case HorizontalCenters: return int(std::trunc(e.pixelX() + e.pixelWidth() * 0.5f));
    case RightEdges: return int(std::trunc(e.pixelX() + e.pixelWidth()));
    case TopEdges: return int(std::trunc(e.pixelY()));
    case VerticalCenters: return int(std::trunc(e.pixelY() + e.pixelHeight() * 0.5f));
    case BottomEdges: return int(std::trunc(e.pixelY() + e.pixelHeight()));
    default: return 0;
    }
}

void FhSkinController::slotAlignElements(AlignDistributePosition pos)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.size() < 2)
        return;
    // The active element is the reference; without one there is nothing to align to.
    const SkinElementSPtr active = document->activeElement();
    if (!active)
        return;
    // Relies on the order of the enum: the three horizontal positions must come first, with
    // RightEdges as their last. slotDistributeElements makes the same test.
    const bool horizontal = pos <= RightEdges;
    // Read once, before anything moves. If the active element sits inside another selected
    // element, it shifts when that parent is aligned, and is then brought back to this line by its
    // own turn in the walk.
    const int target = referenceCoordinate(*active, pos);
    const QSet<SkinElement *> selected = selectedSet(*document);
    GroupScope group(m_undoStack, document, tr("Align Elements"));
    // Parents before children: a child is measured after its parent moved.
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        if (!selected.contains(e.data()))
            return;
        // Measured at the moment of the visit, with earlier moves already applied. For a target of
        // 100, an element at 130 gets -30. Nested selected elements are not skipped here, since
        // each one has to reach the line itself and not just follow its parent.
        const int offset = target - referenceCoordinate(*e, pos);
        if (offset != 0)
            group.add<MoveElementUndoCommand>(document, e, horizontal ? float(offset) : 0.0f,
                                              horizontal ? 0.0f : float(offset));
    });
}

void FhSkinController::slotCenterElements(bool hor, bool vert)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    // The bounding box starts at the first element, not at a fixed
    // +-10000 box, so elements far off the canvas are measured right.
    const auto offset = [&](bool horizontal) {
        bool first = true;
        int minimum = 0;
        int maximum = 0;
        for (const SkinElementSPtr &e : selection) {
            // The end includes both borders, so an element is centred by its outer extent and not
            // only by its content size.
            const float start = horizontal ? e->pixelX() : e->pixelY();
            const float end = horizontal ? start + e->pixelWidth() + float(e->borderLeftRight())
                                         : start + e->pixelHeight() + float(e->borderTopBottom());
            // The bounds are cut to whole pixels on each round and compared as such in the next;
            // the first round takes the element's own values instead of the zeros above.
            const int lo = int(std::trunc(first ? start : qMin(start, float(minimum))));
            const int hi = int(std::trunc(first ? end : qMax(end, float(maximum))));
            minimum = lo;
            maximum = hi;
            first = false;
        }
        const int canvas = horizontal ? document->width : document->height;
        // The free space is halved and the present start subtracted. On a canvas 800 wide, a box
        // from 100 to 300 gives (800 - 200) / 2 - 100 = 200 and ends up at 300 to 500. The integer
        // division drops an odd pixel.
        return (canvas - (maximum - minimum)) / 2 - minimum;
    };
    // An axis that is not asked for stays at 0. So does an empty selection, whose box of 0 to 0
    // would otherwise give half the canvas.
    const int dx = hor && !selection.isEmpty() ? offset(true) : 0;
    const int dy = vert && !selection.isEmpty() ? offset(false) : 0;
    const QSet<SkinElement *> selected = selectedSet(*document);
    GroupScope group(m_undoStack, document, tr("Align Elements"));
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        // The shift is the same for all, so a nested element must be left out: its parent already
        // carries it the full distance.
        if (selected.contains(e.data()) && !hasSelectedAncestor(e, selected))
            group.add<MoveElementUndoCommand>(document, e, float(dx), float(dy));
    });
}

void FhSkinController::slotDistributeElements(AlignDistributePosition pos)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    // The two outermost lines stay where they are and only what lies between is spread, so fewer
    // than three elements leave nothing to place.
    if (selection.size() < 3)
        return;
    const bool horizontal = pos <= RightEdges;
    // Rank by line; an equal line ranks before the earlier element, as a
    // multi-map inserts it.
    QMultiMap<int, SkinElementSPtr> byLine;
    int smallest = referenceCoordinate(*selection.first(), pos);
    int largest = smallest;
    for (const SkinElementSPtr &e : selection) {
        const int line = referenceCoordinate(*e, pos);
        byLine.insert(line, e);
        smallest = qMin(smallest, line);
        largest = qMax(largest, line);
    }
    // The span is divided into equal gaps, one fewer than there are elements. Lines at 10, 40 and
    // 100 give a step of 45 and targets of 10, 55 and 100, so the middle one moves by 15. The size
    // test above keeps the divisor at 2 or more.
    const float step = float(largest - smallest) / float(selection.size() - 1);
    const QList<SkinElementSPtr> ranked = byLine.values();
    // The ranks are fixed before the first move. Moving a parent shifts its selected children, and
    // ranking them during the walk would mix old lines with new ones.
    QHash<SkinElement *, qsizetype> rankOf;
    for (qsizetype i = 0; i < ranked.size(); ++i)
        rankOf.insert(ranked[i].data(), i);
    GroupScope group(m_undoStack, document, tr("Distribute Elements"));
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        // The walk covers the whole tree; an element that is not in the hash was not selected.
        const auto found = rankOf.constFind(e.data());
        if (found == rankOf.constEnd())
            return;
        const float target = float(found.value()) * step + float(smallest);
        // The line is measured anew because a parent may have moved by now. The step can be
        // fractional while moves are whole pixels: a target of 33.3 against a line at 20 gives 13,
        // and a difference below one pixel gives no command.
        const int offset = int(std::trunc(target - float(referenceCoordinate(*e, pos))));
        if (offset != 0)
            group.add<MoveElementUndoCommand>(document, e, horizontal ? float(offset) : 0.0f,
                                              horizontal ? 0.0f : float(offset));
    });
}

void FhSkinController::slotMatchSizes(bool hor, bool vert)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.size() < 2)
        return;
    const SkinElementSPtr active = document->activeElement();
    // The cast gives null both for a missing active element and for one that cannot be resized, so
    // this single test covers both cases.
    if (!dynamic_cast<const SkinElementResizable *>(active.data()))
        return;
    const float targetWidth = std::trunc(active->pixelWidth());
    const float targetHeight = std::trunc(active->pixelHeight());
    // The flags work as exclusions: a dimension is left alone only when the other one alone was
    // asked for. Both flags set and both flags clear therefore change width and height alike.
    const bool widthOnly = hor && !vert;
    const bool heightOnly = vert && !hor;
    GroupScope group(m_undoStack, document, tr("Resize Elements"));
    for (const SkinElementSPtr &e : document->selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized || e == active)
            continue;
        // The resize command takes a difference, not a final size. A target width of 120 and an
        // element of 100.5 give 19.5, which also removes the element's fraction.
        const float dw = heightOnly ? 0 : targetWidth - sized->pixelWidth();
        const float dh = widthOnly ? 0 : targetHeight - sized->pixelHeight();
        group.add<ResizeElementUndoCommand>(document, sized, dw, dh);
    }
}

// Moves the topmost selected elements under the new parent, one after the other in breadth-first
// order. An index of -1 means that no place among the siblings was asked for, so only the parent
// changes.
void FhSkinController::slotRearrangeSelectedElements(SkinElementSPtr newParentElement, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !newParentElement)
        return;
    // Asked once at the start, so releasing the key during the step cannot treat some elements
    // differently from others.
    const bool alt = m_modifiers().testFlag(Qt::AltModifier);
    const QList<SkinElementSPtr> &selection = document->selectedElements;
    const QString text = selection.size() == 1 ? tr("Rearrange Element \"%1\"").arg(selection.first()->id)
                                               : tr("Rearrange Elements");
    const MacroScope macro(m_undoStack, text);
    // Over the live tree: an element moved under a parent not visited yet
    // is met again there and only placed behind the one moved before it.
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(document->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr m = queue.dequeue();
        // A selected element below another selected one is left in place within its parent and
        // travels with it.
        if (document->isSelected(m) && !document->isAncestorSelected(m)) {
            // Within the same parent there is nothing to reparent, and only the index below
            // applies. This also holds for an element met a second time after it was moved.
            if (m->parentElement() != newParentElement) {
                m_undoStack->push(new ReparentElementUndoCommand(document, m, newParentElement));
                if (alt) {
                    // With Alt held, the position is not kept: X and Y are taken from a freshly
                    // built element, so the moved one starts at the default position in its new
                    // parent.
                    for (const auto id : {SkinPropertyIds::PositionX, SkinPropertyIds::PositionY})
                        m_undoStack->push(new ModifyElementsUndoCommand(
                            document, SkinElementSPtr(new SkinElement(document)), id, m));
                }
            }
            if (newIndex != -1) {
                m_undoStack->push(new RearrangeElementUndoCommand(document, m, newIndex));
                // Read back from the tree instead of counted up, because taking an element out of
                // the same parent can shift the others. An element found at index 2 makes the next
                // one go to 3, so the moved elements end up side by side.
                newIndex = int(m->parentElement()->children.indexOf(m)) + 1;
            }
        }
        // Queued only after the element itself was handled, so the walk sees the children as they
        // stand after the commands above.
        for (const SkinElementSPtr &child : std::as_const(m->children))
            queue.enqueue(child);
    }
}

namespace {

// Builds the command, names it and pushes it. The text has to be set first: after the push the
// stack owns the command and may already have deleted it by merging it into the one before.
template<class Command, class... Args>
void pushWithText(QUndoStack *stack, const QString &text, Args &&...args)
{
    auto *command = new Command(std::forward<Args>(args)...);
    command->setText(text);
    stack->push(command);
}

} // namespace

// Differs from slotModifyLogicBlock in the texts alone; both lead to the same command for the
// selected elements.
void FhSkinController::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    setLogicBlockOfSelection(lb, tr("Create Logic Block"), tr("Create Logic Blocks"));
}

// Aims at the element passed in, independent of the selection, and so needs neither a macro nor a
// plural text.
void FhSkinController::slotCreateLogicBlockForElement(SkinElementSPtr element, SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !lb)
        return;
    pushWithText<CreateModifyLogicBlockUndoCommand>(m_undoStack, tr("Create Logic Block"), document, element, lb);
}

void FhSkinController::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    setLogicBlockOfSelection(lb, tr("Modify Logic Block"), tr("Modify Logic Blocks"));
}

void FhSkinController::setLogicBlockOfSelection(const SkinElementLogicBlockSPtr &lb, const QString &one,
                                                const QString &many)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !lb)
        return;
    // A copy, so the loop does not depend on what the pushed commands do to the live selection.
    const QList<SkinElementSPtr> selection = document->selectedElements;
    {
        // The inner block closes the macro before the refresh below, so the stack has its finished
        // entry and the warnings were rechecked by the time the refresh runs. The same block
        // object is handed to each command.
        const MacroScope macro(m_undoStack, selection.size() < 2 ? one : many);
        for (const SkinElementSPtr &e : selection)
            m_undoStack->push(new CreateModifyLogicBlockUndoCommand(document, e, lb));
    }
    document->refresh();
}

void FhSkinController::slotModifyLogicBlockOfElement(SkinElementSPtr el, SkinElementLogicBlockSPtr modLB)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !el || !modLB)
        return;
    m_undoStack->push(new CreateModifyLogicBlockUndoCommand(document, el, modLB));
}

// The block passed in only tells which property is meant. Each selected element loses its own
// block for that property, which need not be the same object.
void FhSkinController::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !lb)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    {
        const MacroScope macro(m_undoStack,
                               selection.size() < 2 ? tr("Delete Logic Block") : tr("Delete Logic Blocks"));
        for (const SkinElementSPtr &e : selection) {
            // Elements without a block for this property get no command, so undo has nothing to
            // restore for them.
            if (e->logicBlock(lb->logicProperty))
                m_undoStack->push(new DeleteLogicBlockUndoCommand(document, e, lb->logicProperty));
        }
    }
    document->refresh();
}

void FhSkinController::slotCreateVariable(SkinVariable *var)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<CreateVariableUndoCommand>(m_undoStack, tr("Create Variable"), document, var);
}

void FhSkinController::slotModifyVariable(SkinVariable *var, SkinVariable *modVar)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var || !modVar)
        return;
    pushWithText<ModifyVariableUndoCommand>(m_undoStack, tr("Modify Variable"), document, var, modVar);
}

// The push takes the variable out of the list at once, and from then on the command owns it. The
// pointer stays valid only as long as that command exists or after an undo.
void FhSkinController::slotDeleteVariable(SkinVariable *var)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<DeleteVariableUndoCommand>(m_undoStack, tr("Delete Variable"), document, var);
}

void FhSkinController::slotDeleteAllVariables()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    // A copy is needed, since each push removes a variable from the live list. Undo runs the
    // commands backwards: a, b and c were each removed at index 0, so c, b and a are inserted
    // there in turn and the old order is back.
    const QList<SkinVariable *> variables = document->variables;
    const MacroScope macro(m_undoStack, tr("Delete Variables"));
    for (SkinVariable *v : variables)
        m_undoStack->push(new DeleteVariableUndoCommand(document, v));
}

void FhSkinController::slotRearrangeVariable(int oldIndex, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    pushWithText<RearrangeVariableUndoCommand>(m_undoStack, tr("Rearrange Variable"), document, oldIndex, newIndex);
}

// Create and modify run the same command for a variable; only the text of the undo entry differs.
void FhSkinController::slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<CreateModifyVariableLogicBlockUndoCommand>(m_undoStack, tr("Create Logic Block for Variable"),
                                                            document, var, lb);
}

void FhSkinController::slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<CreateModifyVariableLogicBlockUndoCommand>(m_undoStack, tr("Modify Logic Block for Variable"),
                                                            document, var, lb);
}

// The command keeps the removed block, so undo gives the variable back the same object.
void FhSkinController::slotRemoveVariableLogicBlock(SkinVariable *var)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<DeleteVariableLogicBlockUndoCommand>(m_undoStack, tr("Remove Logic Block for Variable"), document,
                                                      var);
}

namespace {

// The numbers have to match the values of SkinEditorTools::ElementTool, which callers pass as an
// int; a new tool needs a case here or its entry has no text. The plural matters only for kinds
// that can be imported from several files at once. The strings go through the class's tr, as a
// free function has none of its own.
QString creationText(int tool, bool several)
{
    switch (tool) {
    case 1: return FhSkinController::tr("Create Rectangle");
    case 2: return FhSkinController::tr("Create Text Element");
    case 3: return FhSkinController::tr("Create Container");
    case 4: return FhSkinController::tr("Create Scroll Area");
    case 5: return FhSkinController::tr("Create Timer");
    case 6:
        return several ? FhSkinController::tr("Create Image Elements") : FhSkinController::tr("Create Image Element");
    case 7: return several ? FhSkinController::tr("Create Buttons") : FhSkinController::tr("Create Button");
    case 8: return FhSkinController::tr("Create Node Image");
    case 9: return FhSkinController::tr("Create Cloner");
    case 10: return several ? FhSkinController::tr("Create SVG Elements") : FhSkinController::tr("Create SVG Element");
    case 11: return FhSkinController::tr("Create External Element");
    case 12: return FhSkinController::tr("Create Hotspot Template");
    case 13: return FhSkinController::tr("Create Marker Element");
    case 14: return FhSkinController::tr("Create Map Element");
    case 15: return FhSkinController::tr("Create Video Element");
    case 16: return FhSkinController::tr("Create Seekbar Element");
    case 17: return FhSkinController::tr("Create PDF Element");
    case 18: return several ? FhSkinController::tr("Create Lottie Animation Elements")
                            : FhSkinController::tr("Create Lottie Animation Element");
    case 19: return FhSkinController::tr("Create Code Element");
    default: return QString();
    }
}

} // namespace

// Chooses one of three ways: wrap the selection in the new element, create one element per chosen
// file, or create a single element in the drawn rectangle. The first way ignores the parent passed
// in and derives one from the selection.
void FhSkinController::slotCreateElement(SkinEditorTools::ElementTool tool, int x, int y, int w, int h,
                                         SkinElementSPtr parentElement)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    switch (tool) {
    case SkinEditorTools::ToolContainer:
    case SkinEditorTools::ToolScrollarea:
    case SkinEditorTools::ToolTimer:
    case SkinEditorTools::ToolCloner:
        createWrapping(document, tool, x, y, w, h);
        break;
    case SkinEditorTools::ToolImage:
    case SkinEditorTools::ToolButton:
    case SkinEditorTools::ToolSvg:
    case SkinEditorTools::ToolLottie:
        createFromFiles(document, tool, x, y, w, h, parentElement);
        return; // it emits the selection change itself when anything was chosen
    default: {
        // The remaining tools take the drawn rectangle and the given parent as they are.
        auto *command = new CreateElementUndoCommand(document, tool, float(x), float(y), float(w), float(h),
                                                     parentElement);
        command->setText(creationText(tool, false));
        m_undoStack->push(command);
        break;
    }
    }
    emit signalSelectionChanged();
}

// Creates an element around the selection and moves the selected elements into it, all as one undo
// entry. The new element must exist before anything can be reparented to it, so the order of the
// pushes is fixed.
void FhSkinController::createWrapping(const QSharedPointer<SkinModel2> &document, SkinEditorTools::ElementTool tool,
                                      int x, int y, int w, int h)
{
    // Containers and timers fit themselves to the box around the selection; scroll areas and
    // cloners keep the rectangle that was drawn.
    const bool byBox = tool == SkinEditorTools::ToolContainer || tool == SkinEditorTools::ToolTimer;
    QList<SkinElementSPtr> selection = document->selectedElements;
    // A drawn scroll area or cloner takes in only what its rectangle holds:
    // an element the band merely touched would vanish into its clip.
    if (!byBox) {
        const QRect drawn(x, y, w, h);
        // The whole bounding rectangle must lie inside. A drawn 0, 0, 100, 100 keeps an element at
        // 10, 10 of size 50 by 50, but drops one of that size at 80, 10.
        selection.removeIf([&drawn](const SkinElementSPtr &e) { return !drawn.contains(e->boundingRect()); });
    }
    // The box starts at the first selected element: a fixed starting box
    // would mismeasure elements beyond it.
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    SkinElementSPtr commonParent;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const SkinElementSPtr &e = selection[i];
        const float l = e->pixelX();
        const float t = e->pixelY();
        const float r = l + e->pixelWidth();
        const float b = t + e->pixelHeight();
        left = i == 0 ? l : qMin(left, l);
        top = i == 0 ? t : qMin(top, t);
        right = i == 0 ? r : qMax(right, r);
        bottom = i == 0 ? b : qMax(bottom, b);
        // The first selected element without a selected ancestor supplies the parent of the new
        // element. Elements from other parents are still taken in by the reparenting below.
        if (!commonParent && !document->isAncestorSelected(e))
            commonParent = e->parentElement();
    }
    document->setActiveElement(SkinElementSPtr());
    const MacroScope macro(m_undoStack, creationText(tool, false));
    // The box is turned from edges into a position and a size: elements spanning 10, 20 to 60, 50
    // and 100, 40 to 140, 90 give 10, 20 with 130 by 70. Without a selection there is no box and
    // the drawn rectangle is used.
    auto *command = byBox && !selection.isEmpty()
                        ? new CreateElementUndoCommand(document, tool, left, top, right - left, bottom - top,
                                                       commonParent)
                          : new CreateElementUndoCommand(document, tool, float(x), float(y), float(w), float(h),
                                                         commonParent);
    m_undoStack->push(command);
    // Asked for after the push, which has run the command by then.
    const SkinElementSPtr created = command->createdElement();
    for (const SkinElementSPtr &e : selection) {
        // Nested elements stay with their parent, which brings them along; reparenting them too
        // would flatten the tree.
        if (created && !document->isAncestorSelected(e))
            m_undoStack->push(new ReparentElementUndoCommand(document, e, created));
    }
    if (tool == SkinEditorTools::ToolTimer && created) {
        // A new timer is hidden while it is not active.
        const SkinElementLogicBlockSPtr lb(new SkinElementLogicBlock(created, SkinLogicProperty::Visible));
        // Built from the inside out: the condition goes into the expression and the expression
        // into the block, and only the finished block is pushed. It reads: when active equals
        // false, visible becomes false.
        SkinElementLogicExpressionSPtr expression(new SkinElementLogicExpression(lb.data(), lb->logicProperty));
        expression->newValue = QStringLiteral("false");
        SkinElementLogicConditionSPtr condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = 10; // active
        condition->logicComparison = 0; // equal
        condition->compareValue = QStringLiteral("false");
        expression->appendCondition(condition);
        lb->appendExpression(expression);
        // Still inside the macro, so one undo removes the timer together with its block.
        m_undoStack->push(new CreateModifyLogicBlockUndoCommand(document, created, lb));
    }
    // The window's deselection follows; the new element is selected again after it.
    emit signalDeselect();
    document->addToSelection(created);
    document->setActiveElement(created);
}

void FhSkinController::createFromFiles(const QSharedPointer<SkinModel2> &document, SkinEditorTools::ElementTool tool,
                                       int x, int y, int w, int h, const SkinElementSPtr &parentElement)
{
    // Without a window there is nobody to ask for files.
    if (!m_dialog)
        return;
    QString title;
    QString filter;
    switch (tool) {
    case SkinEditorTools::ToolImage:
    case SkinEditorTools::ToolButton:
        title = tool == SkinEditorTools::ToolImage ? tr("Import New Images") : tr("Import New Buttons");
        // The join puts the pattern between the formats and arg puts it before the first: png and
        // jpg become "*.png *.jpg".
        filter = tr("Images (%1)")
                     .arg(QStringLiteral("*.%1").arg(skinImageFormats().join(QStringLiteral(" *."))).trimmed());
        break;
    case SkinEditorTools::ToolSvg:
        title = tr("Import SVG");
        filter = tr("SVG Files (*.svg *.svgz)");
        break;
    default:
        title = tr("Import Lottie File");
        filter = tr("JSON Files (*.json)");
        break;
    }
    const QStringList files = m_dialog->chooseFiles(title, filter, m_dialog->lastFolder());
    // An empty list, as after a cancelled dialog, leaves no undo entry and sends no selection
    // signal.
    if (files.isEmpty())
        return;
    {
        const MacroScope macro(m_undoStack, creationText(tool, files.size() > 1));
        const SkinElementSPtr active = document->activeElement();
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString &file = files[i];
            // Each file is set 10 pixels further right and down, so the new elements do not cover
            // each other: the third lies at x + 20, y + 20. The offset follows the place in the
            // list, so a skipped file leaves a gap.
            const float px = float(x + 10 * i);
            const float py = float(y + 10 * i);
            if (tool == SkinEditorTools::ToolImage || tool == SkinEditorTools::ToolButton) {
                FhSkinImage picture;
                // A file that cannot be read as a picture is skipped, and the others are still
                // imported.
                if (!QFileInfo::exists(file) || !picture.loadFile(file) || picture.isNull())
                    continue;
                // Set back for each file, so every command is built with the same active element,
                // whatever the push before it did.
                document->setActiveElement(active);
                // Pictures come in at their own pixel size; the drawn width and height are not
                // used.
                auto *command = new CreateElementUndoCommand(document, tool, px, py, float(picture.size().width()),
                                                             float(picture.size().height()), parentElement);
                // The picture and the file name must be in the command before the push, because
                // the push runs it immediately.
                command->image = picture;
                command->sourceFile = file;
                m_undoStack->push(command);
                continue;
            }
            QFile source(file);
            if (!source.exists() || !source.open(QIODevice::ReadOnly))
                continue;
            auto *command = static_cast<CreateElementUndoCommand *>(nullptr);
            if (tool == SkinEditorTools::ToolSvg) {
                const QByteArray bytes = source.readAll();
                // The size comes from the viewBox, while the command below receives the file's
                // bytes unchanged.
                QSize size = QSvgRenderer(bytes).viewBox().size();
                // Large drawings are shrunk to fit 1024 by 1024 with their proportions kept: 2048
                // by 1024 becomes 1024 by 512. Smaller ones are not enlarged.
                if (size.width() > 1024 || size.height() > 1024)
                    size.scale(1024, 1024, Qt::KeepAspectRatio);
                document->setActiveElement(active);
                command = new CreateElementUndoCommand(document, tool, px, py, float(size.width()),
                                                       float(size.height()), parentElement);
                command->svgData = bytes;
            } else {
                QByteArray bytes;
                // Passes w and h by reference: the animation's own size replaces them when the
                // file names one.
                getLottieData(source, bytes, w, h);
                document->setActiveElement(active);
                command = new CreateElementUndoCommand(document, tool, px, py, float(w), float(h), parentElement);
                command->lottieData = bytes;
            }
            // Shared by the SVG and the Lottie branch, each of which has assigned the command by
            // now.
            command->sourceFile = file;
            m_undoStack->push(command);
        }
    }
    emit signalSelectionChanged();
}

// Fills bytes with the complete file and reads the animation's size from its JSON. If no JSON can
// be parsed, w and h keep what the caller put in.
void FhSkinController::getLottieData(QFile &f, QByteArray &bytes, int &w, int &h)
{
    bytes = f.readAll();
    // Anything around the JSON object is kept in the bytes but not parsed.
    QByteArray json = bytes;
    // Cuts from the first opening brace to the last closing one: xx{"w":200}yy is parsed as
    // {"w":200}. Without a closing brace the text becomes empty, and the parse below gives a null
    // document.
    const qsizetype open = json.indexOf('{');
    if (open > 0)
        json = json.mid(open);
    const qsizetype close = json.lastIndexOf('}');
    json = close < 0 ? QByteArray() : json.left(close + 1);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isNull())
        return;
    const QJsonObject object = document.object();
    // Only the top level is searched, so a w or h inside a nested object does not count. A value
    // that is not a whole number gives 0.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("w"))
            w = it.value().toInt(0);
        else if (it.key() == QLatin1String("h"))
            h = it.value().toInt(0);
    }
}

// FhSkinController: the action and modifier lists of elements.

void FhSkinController::slotCreateAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<CreateActionUndoCommand>(m_undoStack, tr("Create Action"), document, element, action);
}

void FhSkinController::slotModifyAction(SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                                        int originalActionIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // Here the action is addressed by its index, so the range is checked before a command is
    // built; modifiedAction only brings the new values.
    if (!document || !m_undoStack || !element || !modifiedAction || originalActionIndex < 0
        || originalActionIndex >= element->actions.size())
        return;
    pushNamed<ModifyActionUndoCommand>(m_undoStack, tr("Modify Action"), document, element, modifiedAction,
                                       originalActionIndex);
}

void FhSkinController::slotRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<RearrangeActionUndoCommand>(m_undoStack, tr("Rearrange Action"), document, element, action, newIndex);
}

void FhSkinController::slotDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !action)
        return;
    pushNamed<DeleteActionUndoCommand>(m_undoStack, tr("Delete Action"), document, element, action);
}

void FhSkinController::slotCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<CreateModifierUndoCommand>(m_undoStack, tr("Create Modifier"), document, element, modifier);
}

void FhSkinController::slotModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifiedModifier,
                                          SkinElementModifierSPtr originalModifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifiedModifier)
        return;
    // Unlike an action, the modifier to change is named by its pointer and not by an index, so
    // there is no range to check.
    pushNamed<ModifyModifierUndoCommand>(m_undoStack, tr("Modify Modifier"), document, element, modifiedModifier,
                                         originalModifier);
}

void FhSkinController::slotRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<RearrangeModifierUndoCommand>(m_undoStack, tr("Rearrange Modifier"), document, element, modifier,
                                            newIndex);
}

void FhSkinController::slotDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !modifier)
        return;
    pushNamed<DeleteModifierUndoCommand>(m_undoStack, tr("Delete Modifier"), document, element, modifier);
}

// The flag picks which of the two lists is emptied, for each selected element, in one undo entry.
void FhSkinController::slotDeleteActionsModifiers(bool modifiers)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const SkinUndoMacro macro(m_undoStack, modifiers ? tr("Delete All Modifiers") : tr("Delete All Actions"));
    const QList<SkinElementSPtr> selection = document->selectedElements;
    for (const SkinElementSPtr &e : selection) {
        if (modifiers) {
            // A copy again: each push takes an entry out of the element's live list, which would
            // upset a loop over it.
            const QList<SkinElementModifierSPtr> entries = e->modifiers;
            for (const SkinElementModifierSPtr &m : entries)
                m_undoStack->push(new DeleteModifierUndoCommand(document, e, m));
        } else {
            // Copied for the same reason as the modifiers above.
            const QList<SkinElementActionSPtr> entries = e->actions;
            for (const SkinElementActionSPtr &a : entries)
                m_undoStack->push(new DeleteActionUndoCommand(document, e, a));
        }
    }
}

// FhSkinController: deleting the selection, converting images and SVG
// elements to buttons, resetting image sizes.

void FhSkinController::slotDeleteSelectedElements()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    // The copy also holds strong references, so the elements stay alive while they are being
    // removed from the tree.
    const QList<SkinElementSPtr> selection = document->selectedElements;
    if (selection.size() == 1) {
        const SkinElementSPtr e = selection.first();
        auto *command = new DeleteElementUndoCommand(document, e);
        command->setText(tr("Delete Element \"%1\"").arg(e->id));
        m_undoStack->push(command);
    } else if (selection.size() > 1) {
        // Breadth first: a selected element takes its subtree along, so a
        // selected descendant is not taken on its own. One command for all.
        const QSet<SkinElement *> selected = selectedSet(*document);
        QList<SkinElementSPtr> taken;
        QQueue<SkinElementSPtr> queue;
        queue.enqueue(document->root);
        while (!queue.isEmpty()) {
            const SkinElementSPtr e = queue.dequeue();
            // The root itself is never taken, even when it is selected; its children are still
            // searched.
            if (e != document->root && selected.contains(e.data())) {
                taken.append(e);
                // Going on without queuing the children is what keeps selected descendants out of
                // the list.
                continue;
            }
            for (const SkinElementSPtr &child : std::as_const(e->children))
                queue.enqueue(child);
        }
        const SkinUndoMacro macro(m_undoStack, tr("Delete Elements"));
        m_undoStack->push(new DeleteElementUndoCommand(document, taken));
    }
    // Comes after the command was built from the selection, and keeps removed elements from
    // staying selected. It also runs when nothing was deleted.
    document->deselectAll();
    emit signalSelectionChanged();
}

void FhSkinController::slotConvertSelectedToButton()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.isEmpty())
        return;
    // Copied because a conversion puts another element in the image's place while the loop is
    // still running.
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(m_undoStack, selection.size() == 1
                                               ? tr("Convert Image \"%1\" to Button").arg(selection.first()->id)
                                               : tr("Convert Images to Buttons"));
    for (const SkinElementSPtr &e : selection) {
        auto *image = dynamic_cast<SkinElementImage *>(e.data());
        // The second cast keeps out images that are buttons already, so they are not converted
        // again.
        if (image && !dynamic_cast<SkinElementButton *>(image))
            m_undoStack->push(new ConvertToButtonUndoCommand(document, image));
    }
}

void FhSkinController::slotConvertSelectedSVGToButton()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.isEmpty())
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(m_undoStack, selection.size() == 1
                                               ? tr("Convert SVG \"%1\" to Button").arg(selection.first()->id)
                                               : tr("Convert SVGs to Buttons"));
    for (const SkinElementSPtr &e : selection) {
        // Other kinds of elements in a mixed selection are passed over without a command.
        if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data()))
            m_undoStack->push(new ConvertSVGToButtonUndoCommand(document, svg));
    }
}

void FhSkinController::slotResetImageSize(bool halfSize)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.isEmpty())
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(m_undoStack, tr("Reset Image Size"));
    for (const SkinElementSPtr &e : selection) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        // Casting a null pointer gives null again, so an element that is not resizable fails both
        // tests without a check of its own. Only images and SVG elements have a size to go back to
        // here.
        if (dynamic_cast<SkinElementImage *>(sized) || dynamic_cast<SkinElementSvg *>(sized))
            m_undoStack->push(new ResetImageSizeUndoCommand(document, sized, halfSize));
    }
}

// FhSkinController: the skin's sounds, its external and local files, and
// the canvas settings.

void FhSkinController::slotAddSound()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // Without a window there is nobody to ask for files.
    if (!document || !m_undoStack || !m_dialog)
        return;
    const QStringList files =
        m_dialog->chooseFiles(tr("Add mp3 Sound"), FhSoundFile::fileDialogFilter(), m_dialog->lastFolder());
    // A cancelled dialog passes an empty list on, for which no sound is added.
    slotAddMultipleSounds(files);
}

void FhSkinController::slotAddMultipleSounds(QStringList sounds)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    {
        // Only several files get a common text; a single sound is named by its own command. The
        // inner block ends the macro before the one refresh for all files.
        const SkinUndoMacro macro(m_undoStack, sounds.size() > 1 ? tr("Add Sounds") : QString());
        for (const QString &file : std::as_const(sounds))
            slotAddOneSound(file);
    }
    document->refresh();
}

void FhSkinController::slotAddOneSound(QString filename)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || filename.isEmpty() || !QFileInfo::exists(filename))
        return;
    // The id keeps what survives as plain ASCII; other letters are replaced.
    const QString id = QString::fromUtf8(QFileInfo(filename).baseName().toLatin1());
    // baseName stops at the first dot, so door.bell.mp3 gives the id door. Two files with the same
    // base name ask for the same id; nothing here tells them apart.
    auto *command = new CreateSoundUndoCommand(document, id);
    QFile file(filename);
    // The sound is still added when the file exists but cannot be opened; its data then stays
    // empty. The data must be set before the push runs the command.
    if (file.open(QIODevice::ReadOnly))
        command->data = file.readAll();
    command->setText(tr("Add Sound"));
    m_undoStack->push(command);
}

void FhSkinController::slotModifySound(SkinSound *sound, SkinSound *modifySound,
                                       SkinPropertyIds::PropertiesElements modifyProperty)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !sound || !modifySound) {
        // The slot takes over modifySound from its caller, so a way out without a command has to
        // delete it. Deleting null does nothing, which covers the case where it was the missing
        // argument.
        delete modifySound;
        return;
    }
    pushNamed<ModifySoundUndoCommand>(m_undoStack, tr("Modify Sound"), document, sound, modifySound, modifyProperty);
    document->refresh();
}

void FhSkinController::slotDeleteSound(SkinSound *sound)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !sound)
        return;
    pushNamed<DeleteSoundUndoCommand>(m_undoStack, tr("Delete Sound"), document, sound);
    document->refresh();
}

void FhSkinController::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !extFile || !externalFiles)
        return;
    // The command receives the address of the caller's list, not its contents, so the list has to
    // live as long as the step can be undone or redone.
    pushNamed<AddExternalFileUndoCommand>(m_undoStack, tr("Add External File"), document, externalFiles, extFile);
}

void FhSkinController::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !extFile || !externalFiles)
        return;
    pushNamed<RemoveExternalFileUndoCommand>(m_undoStack, tr("Remove External File"), document, externalFiles,
                                             extFile);
}

void FhSkinController::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                              QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !modifiedExtFile || !externalFiles) {
        // Taken over from the caller just as modifySound is, hence the delete when no command is
        // built to receive it.
        delete modifiedExtFile;
        return;
    }
    pushNamed<ModifyExternalFileUndoCommand>(m_undoStack, tr("Modify External File"), document, externalFiles, index,
                                             modifiedExtFile);
}

void FhSkinController::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !externalFiles)
        return;
    pushNamed<RearrangeExternalFileUndoCommand>(m_undoStack, tr("Rearrange External File"), document, externalFiles,
                                                oldIndex, newIndex);
}

void FhSkinController::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !localFile || !localFiles)
        return;
    pushNamed<AddLocalFileUndoCommand>(m_undoStack, tr("Add Local File"), document, localFiles, localFile);
}

void FhSkinController::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile,
                                           QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !modifiedLocalFile || !localFiles) {
        // The same rule holds for local files: the modified entry belongs to this slot from the
        // call on.
        delete modifiedLocalFile;
        return;
    }
    pushNamed<ModifyLocalFileUndoCommand>(m_undoStack, tr("Modify Local File"), document, localFiles, index,
                                          modifiedLocalFile);
}

void FhSkinController::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !localFile || !localFiles)
        return;
    pushNamed<RemoveLocalFileUndoCommand>(m_undoStack, tr("Remove Local File"), document, localFiles, localFile);
}

void FhSkinController::slotModifySkinSettings(int value, SkinPropertyIds::CanvasProperties prop)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    pushNamed<ModifySkinSettingsCommand>(m_undoStack, tr("Modify Skin Settings"), document, value, prop);
    // Sent after the push, so listeners find the new value in place. The overload for text values
    // pushes the same command but sends no such signal.
    emit signalUpdateEditor();
}

void FhSkinController::slotModifySkinSettings(QString value, SkinPropertyIds::CanvasProperties prop)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    pushNamed<ModifySkinSettingsCommand>(m_undoStack, tr("Modify Skin Settings"), document, value, prop);
}

// For an image that is already in memory; the file name is only passed along. The overload below
// loads the picture from the file first, and both then leave the insertion to m_media.
void FhSkinController::slotAddDragDropImage(SkinElementSPtr parent, QImage img, int x, int y, QString sourceFilename)
{
    FhSkinImage picture;
    picture.setImage(img);
    m_media->addImage(parent, picture, x, y, sourceFilename);
}

void FhSkinController::slotAddDragDropImage(SkinElementSPtr parent, QString sourceFilename, int x, int y)
{
    FhSkinImage picture;
    // An unreadable file still makes an element, of the kind's default size.
    picture.loadFile(sourceFilename);
    m_media->addImage(parent, picture, x, y, sourceFilename);
}
