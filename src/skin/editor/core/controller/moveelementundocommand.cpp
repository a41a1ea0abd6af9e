#include "moveelementundocommand.h"

MoveElementUndoCommand::MoveElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                                               float dx, float dy, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , dx(dx)
    , dy(dy)
{
    log("MoveElementUndoCommand::MoveElementUndoCommand") << " | Element Id: " << (element ? element->id : QString());
}

void MoveElementUndoCommand::moveBy(float x, float y)
{
    element->setCanvasX(element->pixelX() + x);
    element->setCanvasY(element->pixelY() + y);
}

void MoveElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    moveBy(dx, dy);
    document->refresh();
    log("MoveElementUndoCommand::redo") << " | Element Id: " << element->id;
}

void MoveElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    moveBy(-dx, -dy);
    document->refresh();
    log("MoveElementUndoCommand::undo") << " | Element Id: " << element->id;
}
