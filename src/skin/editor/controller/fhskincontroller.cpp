#include "fhskincontroller.h"

#include "modifyelementsundocommand.h"
#include "moveelementundocommand.h"
#include "resizeelementundocommand.h"
#include "skineditorhost.h"
#include "skinelementresizable.h"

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
    const QString text = selection.size() >= 2 || selection.isEmpty()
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
