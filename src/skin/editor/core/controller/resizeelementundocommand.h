#pragma once
// Changes one sized element's width and height by pixel amounts (converted
// into the element's units when built). Redo keeps at least 10 in the
// element's unit; undo puts back the sizes (and a node image's preview) as
// they were when the command was built. Never merged.

#include "fhskinimage.h"
#include "skinundocommand.h"

class SkinElementResizable;

class ResizeElementUndoCommand : public SkinUndoCommand
{
public:
    // The element must stay alive while the command can run (the tree or
    // an earlier command keeps it).
    ResizeElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementResizable *element, float dw,
                             float dh, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    SkinElementResizable *element;
    float dWidth;
    float dHeight;
    float oldWidth;
    float oldHeight;
    FhSkinImageSPtr oldPreview;
};
