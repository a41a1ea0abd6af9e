#pragma once
// Gives an image or SVG element the size of its picture in pixels (or half
// of it); undo puts back the old numbers and units. The element is named,
// not owned: it is in the tree whenever the command runs.

#include "skinundocommand.h"

class SkinElementResizable;

class ResetImageSizeUndoCommand : public SkinUndoCommand
{
public:
    ResetImageSizeUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementResizable *element, bool halfSize,
                              QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    QString elementId() const;

    SkinElementResizable *element;
    bool halfSize;
    float oldWidth = 0;
    float oldHeight = 0;
    int oldWidthUnit = 0;
    int oldHeightUnit = 0;
};
