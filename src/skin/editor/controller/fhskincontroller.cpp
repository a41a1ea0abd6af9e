#include "fhskincontroller.h"

#include "logicblockundocommands.h"
#include "modifyelementsundocommand.h"
#include "moveelementundocommand.h"
#include "rearrangeelementundocommand.h"
#include "reparentelementundocommand.h"
#include "resizeelementundocommand.h"
#include "variableundocommands.h"
#include "skineditorhost.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skintreewalk.h"

#include <QGuiApplication>
#include <QMultiMap>
#include <QQueue>

#include <cmath>

// Slots that group their commands close the macro on every way out, so an
// early return can never leave the stack with an open macro.
class FhSkinController::MacroScope
{
public:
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
    QPointer<QUndoStack> m_stack;
};

FhSkinController::FhSkinController(QSharedPointer<SkinModel2> model, QObject *parent)
    : QObject(parent)
    , m_dialog(dynamic_cast<SkinEditorHost *>(parent))
    , m_undoStack(new QUndoStack)
    , model(model)
{
    m_modifiers = [] {
        // A console run has no GUI application to ask.
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::keyboardModifiers()
                                                                              : Qt::NoModifier;
    };
}

void FhSkinController::setModifiersSource(std::function<Qt::KeyboardModifiers()> source)
{
    if (source)
        m_modifiers = std::move(source);
}

FhSkinController::~FhSkinController()
{
    if (m_undoStack) {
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
    ++m_openMacros;
}

void FhSkinController::slotEndUndoMacro()
{
    // An end without its begin would close somebody else's macro, or warn.
    if (!m_undoStack || m_openMacros == 0)
        return;
    --m_openMacros;
    m_undoStack->endMacro();
}

void FhSkinController::slotModifySelectedElements(SkinElementSPtr modifiedElement,
                                                  SkinPropertyIds::PropertiesElements modifiedProperty)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    SkinElementSPtr target;
    if (document->selectedElements.isEmpty() && document->containerOpened)
        target = document->openedContainer();
    auto *command = new ModifyElementsUndoCommand(document, modifiedElement, modifiedProperty, target);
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
    if (selection.size() == 1) {
        auto *command = new MoveElementUndoCommand(document, selection.first(), float(dx), float(dy));
        command->setText(tr("Move Element \"%1\"").arg(selection.first()->id));
        m_undoStack->push(command);
        return;
    }
    const MacroScope macro(m_undoStack, tr("Move Elements"));
    for (const SkinElementSPtr &e : selection) {
        if (!document->isAncestorSelected(e))
            m_undoStack->push(new MoveElementUndoCommand(document, e, float(dx), float(dy)));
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
    const MacroScope macro(m_undoStack, text);
    for (const SkinElementSPtr &e : selection) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized)
            continue;
        if ((dx != 0 || dy != 0) && !document->isAncestorSelected(e))
            m_undoStack->push(new MoveElementUndoCommand(document, e, float(dx), float(dy)));
        m_undoStack->push(new ResizeElementUndoCommand(document, sized, float(dw), float(dh)));
    }
}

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
    const bool horizontal = pos <= RightEdges;
    const int target = referenceCoordinate(*active, pos);
    const MacroScope macro(m_undoStack, tr("Align Elements"));
    // Parents before children: a child is measured after its parent moved.
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        if (!document->isSelected(e))
            return;
        const int offset = target - referenceCoordinate(*e, pos);
        if (offset != 0)
            m_undoStack->push(new MoveElementUndoCommand(document, e, horizontal ? float(offset) : 0.0f,
                                                         horizontal ? 0.0f : float(offset)));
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
            const float start = horizontal ? e->pixelX() : e->pixelY();
            const float end = horizontal ? start + e->pixelWidth() + float(e->borderLeftRight())
                                         : start + e->pixelHeight() + float(e->borderTopBottom());
            const int lo = int(std::trunc(first ? start : qMin(start, float(minimum))));
            const int hi = int(std::trunc(first ? end : qMax(end, float(maximum))));
            minimum = lo;
            maximum = hi;
            first = false;
        }
        const int canvas = horizontal ? document->width : document->height;
        return (canvas - (maximum - minimum)) / 2 - minimum;
    };
    const int dx = hor && !selection.isEmpty() ? offset(true) : 0;
    const int dy = vert && !selection.isEmpty() ? offset(false) : 0;
    const MacroScope macro(m_undoStack, tr("Align Elements"));
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        if (document->isSelected(e) && !document->isAncestorSelected(e))
            m_undoStack->push(new MoveElementUndoCommand(document, e, float(dx), float(dy)));
    });
}

void FhSkinController::slotDistributeElements(AlignDistributePosition pos)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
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
    const float step = float(largest - smallest) / float(selection.size() - 1);
    const QList<SkinElementSPtr> ranked = byLine.values();
    const MacroScope macro(m_undoStack, tr("Distribute Elements"));
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        const qsizetype rank = ranked.indexOf(e);
        if (rank < 0)
            return;
        const float target = float(rank) * step + float(smallest);
        const int offset = int(std::trunc(target - float(referenceCoordinate(*e, pos))));
        if (offset != 0)
            m_undoStack->push(new MoveElementUndoCommand(document, e, horizontal ? float(offset) : 0.0f,
                                                         horizontal ? 0.0f : float(offset)));
    });
}

void FhSkinController::slotMatchSizes(bool hor, bool vert)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.size() < 2)
        return;
    const SkinElementSPtr active = document->activeElement();
    if (!dynamic_cast<const SkinElementResizable *>(active.data()))
        return;
    const float targetWidth = std::trunc(active->pixelWidth());
    const float targetHeight = std::trunc(active->pixelHeight());
    const bool widthOnly = hor && !vert;
    const bool heightOnly = vert && !hor;
    const MacroScope macro(m_undoStack, tr("Resize Elements"));
    for (const SkinElementSPtr &e : document->selectedElements) {
        auto *sized = dynamic_cast<SkinElementResizable *>(e.data());
        if (!sized || e == active)
            continue;
        const float dw = heightOnly ? 0 : targetWidth - sized->pixelWidth();
        const float dh = widthOnly ? 0 : targetHeight - sized->pixelHeight();
        m_undoStack->push(new ResizeElementUndoCommand(document, sized, dw, dh));
    }
}

void FhSkinController::slotRearrangeSelectedElements(SkinElementSPtr newParentElement, int newIndex)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !newParentElement)
        return;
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
        if (document->isSelected(m) && !document->isAncestorSelected(m)) {
            if (m->parentElement() != newParentElement) {
                m_undoStack->push(new ReparentElementUndoCommand(document, m, newParentElement));
                if (alt) {
                    for (const auto id : {SkinPropertyIds::PositionX, SkinPropertyIds::PositionY})
                        m_undoStack->push(new ModifyElementsUndoCommand(
                            document, SkinElementSPtr(new SkinElement(document)), id, m));
                }
            }
            if (newIndex != -1) {
                m_undoStack->push(new RearrangeElementUndoCommand(document, m, newIndex));
                newIndex = int(m->parentElement()->children.indexOf(m)) + 1;
            }
        }
        for (const SkinElementSPtr &child : std::as_const(m->children))
            queue.enqueue(child);
    }
}

// ---- logic blocks -----------------------------------------------------------------

namespace {

template<class Command, class... Args>
void pushWithText(QUndoStack *stack, const QString &text, Args &&...args)
{
    auto *command = new Command(std::forward<Args>(args)...);
    command->setText(text);
    stack->push(command);
}

} // namespace

void FhSkinController::slotCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !lb)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    {
        const MacroScope macro(m_undoStack, selection.size() < 2 ? tr("Create Logic Block") : tr("Create Logic Blocks"));
        for (const SkinElementSPtr &e : selection)
            m_undoStack->push(new CreateModifyLogicBlockUndoCommand(document, e, lb));
    }
    document->refresh();
}

void FhSkinController::slotCreateLogicBlockForElement(SkinElementSPtr element, SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !element || !lb)
        return;
    pushWithText<CreateModifyLogicBlockUndoCommand>(m_undoStack, tr("Create Logic Block"), document, element, lb);
}

void FhSkinController::slotModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !lb)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    {
        const MacroScope macro(m_undoStack, selection.size() < 2 ? tr("Modify Logic Block") : tr("Modify Logic Blocks"));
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

void FhSkinController::slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !lb)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    {
        const MacroScope macro(m_undoStack, selection.size() < 2 ? tr("Delete Logic Block") : tr("Delete Logic Blocks"));
        for (const SkinElementSPtr &e : selection) {
            if (e->logicBlock(lb->logicProperty))
                m_undoStack->push(new DeleteLogicBlockUndoCommand(document, e, lb->logicProperty));
        }
    }
    document->refresh();
}

// ---- variables ---------------------------------------------------------------------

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

void FhSkinController::slotRemoveVariableLogicBlock(SkinVariable *var)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || !var)
        return;
    pushWithText<DeleteVariableLogicBlockUndoCommand>(m_undoStack, tr("Remove Logic Block for Variable"), document,
                                                      var);
}
