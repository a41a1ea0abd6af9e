#pragma once
// Replace an SVG element by a button built from its rendered drawings.

#include "convertelementtobuttonundocommand.h"
#include "skinundocommand.h"

class SkinElementSvg;

class ConvertSVGToButtonUndoCommand : public ConvertElementToButtonUndoCommand
{
public:
    ConvertSVGToButtonUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSvg *svg,
                                  QUndoCommand *parent = nullptr);

protected:
    SkinElementSPtr buildButton() const override;
};
