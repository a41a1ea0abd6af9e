/*
 * Builds a button from an image element for the base class to swap in, or returns null if the
 * source is of another type.
 */
#include "converttobuttonundocommand.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"

#include <cstring>

ConvertToButtonUndoCommand::ConvertToButtonUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       SkinElementImage *image, QUndoCommand *parent)
    : ConvertElementToButtonUndoCommand(model, sharedOf(model, image), parent, "ConvertToButtonUndoCommand")
{
}

SkinElementSPtr ConvertToButtonUndoCommand::buildButton() const
{
    const auto *image = dynamic_cast<const SkinElementImage *>(source.data());
    if (!image)
        return {};
    SkinElementSPtr button(new SkinElementButton(*image));
    // Lets sharedOf find this pointer without searching the model.
    button->setSelfPointer(button);
    return button;
}
