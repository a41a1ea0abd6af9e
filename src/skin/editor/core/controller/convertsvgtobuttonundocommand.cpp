/*
 * Builds a button from an SVG element by drawing each of its non-empty state drawings into a
 * bitmap; the base class then swaps the two elements.
 */
#include "convertsvgtobuttonundocommand.h"

#include "skinelementbutton.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

ConvertSVGToButtonUndoCommand::ConvertSVGToButtonUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                             SkinElementSvg *svg, QUndoCommand *parent)
    : ConvertElementToButtonUndoCommand(model, sharedOf(model, svg), parent, "ConvertSVGToButtonUndoCommand")
{
}

SkinElementSPtr ConvertSVGToButtonUndoCommand::buildButton() const
{
    const auto *svg = dynamic_cast<const SkinElementSvg *>(source.data());
    if (!svg)
        return {};
    auto *button = new SkinElementButton(*svg);
    SkinElementSPtr shared(button);
    shared->setSelfPointer(shared);
    // Each state drawn at twice the element's size, stretched over the picture.
    const int w = int(svg->pixelWidth() * 2);
    // The doubled size is cut to whole pixels: 40.5 by 20 gives a picture of 81 by 40.
    const int h = int(svg->pixelHeight() * 2);
    const QByteArray *states[] = {&svg->svgNormal, &svg->svgOver, &svg->svgActive};
    for (int i = 0; i < 3; ++i) {
        // An empty drawing, or one without a matching image slot, leaves the button's image as the
        // constructor made it.
        if (states[i]->isEmpty() || i >= button->images.size())
            continue;
        QImage picture(qMax(w, 0), qMax(h, 0), QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels; zero makes them transparent.
        picture.fill(0);
        // A zero width or height gives a null image, which cannot be painted on. The painter ends
        // with this block, before the picture is handed over.
        if (!picture.isNull()) {
            QSvgRenderer renderer(*states[i]);
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(0, 0, picture.width(), picture.height()));
        }
        button->images[i]->setImage(picture);
    }
    return shared;
}
