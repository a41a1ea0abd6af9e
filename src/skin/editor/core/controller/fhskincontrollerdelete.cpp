// FhSkinController: deleting the selection, converting images and SVG
// elements to buttons, resetting image sizes.

#include "fhskincontroller.h"

#include "converttobuttonundocommands.h"
#include "deleteelementundocommand.h"
#include "resetimagesizeundocommand.h"
#include "skinelementimage.h"
#include "skinundomacro.h"

#include <QQueue>

void FhSkinController::slotDeleteSelectedElements()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack)
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    if (selection.size() == 1) {
        const SkinElementSPtr e = selection.first();
        auto *command = new DeleteElementUndoCommand(document, e);
        command->setText(tr("Delete Element \"%1\"").arg(e->id));
        m_undoStack->push(command);
    } else if (selection.size() > 1) {
        const SkinUndoMacro macro(m_undoStack, tr("Delete Elements"));
        // Breadth first: a selected element takes its subtree along, so a
        // selected descendant gets no command of its own.
        QQueue<SkinElementSPtr> queue;
        queue.enqueue(document->root);
        while (!queue.isEmpty()) {
            const SkinElementSPtr e = queue.dequeue();
            if (document->isSelected(e)) {
                m_undoStack->push(new DeleteElementUndoCommand(document, e));
                continue;
            }
            for (const SkinElementSPtr &child : std::as_const(e->children))
                queue.enqueue(child);
        }
    }
    document->deselectAll();
    emit signalSelectionChanged();
}

void FhSkinController::slotConvertSelectedToButton()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !m_undoStack || document->selectedElements.isEmpty())
        return;
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(m_undoStack, selection.size() == 1
                                               ? tr("Convert Image \"%1\" to Button").arg(selection.first()->id)
                                               : tr("Convert Images to Buttons"));
    for (const SkinElementSPtr &e : selection) {
        auto *image = dynamic_cast<SkinElementImage *>(e.data());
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
        if (dynamic_cast<SkinElementImage *>(sized) || dynamic_cast<SkinElementSvg *>(sized))
            m_undoStack->push(new ResetImageSizeUndoCommand(document, sized, halfSize));
    }
}
