/*
 * Switches an element to pixel units and gives it its picture's natural size, whole or halved. The
 * constructor saves the numbers and units that undo restores. redo measures the picture anew on
 * each run instead of storing the result, so it follows the picture the element has at that
 * moment.
 */
#include "resetimagesizeundocommand.h"

#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

#include <QSvgRenderer>

ResetImageSizeUndoCommand::ResetImageSizeUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                     SkinElementResizable *element, bool halfSize,
                                                     QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , element(element)
    , halfSize(halfSize)
{
    // Without an element the saved values stay zero; redo and undo return before using them.
    if (element) {
        oldWidth = element->width;
        oldHeight = element->height;
        oldWidthUnit = element->widthUnit;
        oldHeightUnit = element->heightUnit;
    }
    log("ResetImageSizeUndoCommand::ResetImageSizeUndoCommand") << " | Element Id: " << elementId();
}

QString ResetImageSizeUndoCommand::elementId() const
{
    return element ? element->id : QString();
}

void ResetImageSizeUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    element->widthUnit = SkinUnit::Pixels;
    element->heightUnit = SkinUnit::Pixels;
    QSize natural;
    // An image element is measured by its first image, an SVG by the view box of a renderer made
    // just for this.
    if (const auto *image = dynamic_cast<const SkinElementImage *>(element)) {
        if (!image->images.isEmpty() && image->images.first())
            natural = image->images.first()->size();
    } else if (const auto *svg = dynamic_cast<const SkinElementSvg *>(element)) {
        natural = QSvgRenderer(svg->svgNormal).viewBox().size();
    }
    // A default QSize is -1 by -1 and stays so when no picture was found; the clamp turns that
    // into 0.
    int w = qMax(natural.width(), 0);
    int h = qMax(natural.height(), 0);
    if (halfSize) {
        // Integer division drops the odd pixel: 101 becomes 50.
        w /= 2;
        h /= 2;
    }
    // Sizes of 5 and less are ignored, as everywhere a size is typed.
    element->setWidth(float(w));
    element->setHeight(float(h));
    document->refresh();
    log("ResetImageSizeUndoCommand::redo") << " | Element Id: " << elementId();
}

void ResetImageSizeUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // The units go back together with the numbers, so that 50 percent does not return as 50
    // pixels.
    element->widthUnit = oldWidthUnit;
    element->heightUnit = oldHeightUnit;
    // Forced: an old size of 5 or less (say 4 percent) must come back too,
    // or undo would leave the new pixel number in the old unit.
    element->setWidth(oldWidth, true);
    element->setHeight(oldHeight, true);
    document->refresh();
    log("ResetImageSizeUndoCommand::undo") << " | Element Id: " << elementId();
}
