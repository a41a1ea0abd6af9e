#pragma once
// Replace an image element by a button built from its pictures.

#include "convertelementtobuttonundocommand.h"
#include "skinundocommand.h"

class SkinElementImage;

class ConvertToButtonUndoCommand : public ConvertElementToButtonUndoCommand
{
public:
    ConvertToButtonUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementImage *image,
                               QUndoCommand *parent = nullptr);

protected:
    SkinElementSPtr buildButton() const override;
};
