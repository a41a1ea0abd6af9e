/*
 * Resizes an element by an amount given in pixels but applied in the element's own units. The
 * constructor converts the amounts once and saves the old sizes, plus a copy of a node image's
 * preview. redo adds the amounts to the current size, while undo writes the saved values, so a
 * redo after an undo starts from the same size.
 */
#include "resizeelementundocommand.h"

#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinvocabulary.h"

#include <QDateTime>

namespace {

// A pixel change in the element's unit: percent of the parent's size.
float inUnit(float pixels, int unit, float parentPixels)
{
    // A parent size of zero would divide by zero, so the pixel amount is then used unchanged.
    if (unit != SkinUnit::Percent || parentPixels == 0)
        return pixels;
    // 30 pixels in a parent 200 wide become 15 percent.
    return float(double(pixels) / parentPixels * 100);
}

} // namespace

// The element must not be null: the initializers already read its units and sizes.
ResizeElementUndoCommand::ResizeElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                   SkinElementResizable *element, float dw, float dh,
                                                   QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , dWidth(inUnit(dw, element->widthUnit, element->parentPixelWidth()))
    , dHeight(inUnit(dh, element->heightUnit, element->parentPixelHeight()))
    , oldWidth(element->width)
    , oldHeight(element->height)
{
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(element)) {
        // Copied, not shared: a second pointer to the same image would show later changes to it as
        // well.
        if (!nodeImage->images.isEmpty() && nodeImage->images.first())
            oldPreview.reset(new FhSkinImage(*nodeImage->images.first()));
    }
    log("ResizeElementUndoCommand::ResizeElementUndoCommand") << " | Element Id: " << element->id;
}

void ResizeElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // A width of 50 with a change of -45 becomes 10, not 5.
    element->setWidth(qMax(element->width + dWidth, 10.0f));
    element->setHeight(qMax(element->height + dHeight, 10.0f));
    const float h = element->pixelHeight();
    // A height of zero keeps the previous ratio, avoiding a division by zero.
    if (h != 0)
        element->aspectRatio = element->pixelWidth() / h;
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(element)) {
        nodeImage->updatePreview();
        nodeImage->timestamp = QDateTime::currentDateTime();
    }
    document->refresh();
    log("ResizeElementUndoCommand::redo") << " | Element Id: " << element->id;
}

void ResizeElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Forced, so that an old size too small for setWidth to accept normally comes back too.
    element->setWidth(oldWidth, true);
    element->setHeight(oldHeight, true);
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(element); nodeImage && oldPreview) {
        // The saved preview is written into an existing image object, so an empty list gets one
        // first.
        if (nodeImage->images.isEmpty())
            nodeImage->images.append(FhSkinImageSPtr(new FhSkinImage));
        nodeImage->images.first()->assign(*oldPreview);
    }
    document->refresh();
    log("ResizeElementUndoCommand::undo") << " | Element Id: " << element->id;
}
