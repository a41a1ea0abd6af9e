/*
 * Converts image and SVG elements into buttons with undo. The base class records the parent, asks
 * the subclass for a button on the first redo, and exchanges source and button in the tree. Both
 * directions use one swap, so the place in the parent, the children, the selection and the active
 * state are carried over the same way each time.
 */
#include "converttobuttonundocommands.h"

#include "skinelementimage.h"
#include "skinelementresizable.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstring>

namespace {

// The tree's own shared pointer of an element handed in as a plain pointer.
SkinElementSPtr sharedOf(const QSharedPointer<SkinModel2> &model, SkinElement *element)
{
    if (!element)
        return {};
    // Falls back to a search of the model only when the element has no pointer to itself; without
    // a model the result is null and redo does nothing.
    if (SkinElementSPtr self = element->selfPointer())
        return self;
    return model ? model->findElement(element) : SkinElementSPtr();
}

} // namespace

ConvertElementToButtonUndoCommand::ConvertElementToButtonUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                     SkinElementSPtr source, QUndoCommand *parent,
                                                                     const char *className)
    : SkinUndoCommand(model, parent)
    , source(source)
    , parent(source ? source->parentElement() : SkinElementSPtr())
    , className(className)
{
    // The class name is kept as a plain pointer for later log lines, so it must outlive the
    // command; the subclasses pass string literals.
    const QByteArray name = QByteArray(className) + "::" + className;
    log(name.constData()) << " | Element Id: " << (source ? source->id : QString());
}

void ConvertElementToButtonUndoCommand::writeLog(const char *operation) const
{
    const QByteArray name = QByteArray(className) + "::" + operation;
    log(name.constData()) << " | Element Id: " << (m_button ? m_button->id : QString());
}

void ConvertElementToButtonUndoCommand::swap(SkinModel2 &document, const SkinElementSPtr &from,
                                             const SkinElementSPtr &to)
{
    // The position must be taken before the removal. If `from` is the second of three children,
    // index is 1 and `to` enters at 1; without a parent it is -1.
    const int index = parent ? int(parent->children.indexOf(from)) : -1;
    const bool wasActive = document.activeElement() == from;
    const qsizetype selected = document.selectedElements.indexOf(from);
    if (parent)
        parent->removeDescendant(from);
    to->setParent(parent, index);
    // Reparenting may touch the child lists, so the loop and the later assignment use this copy of
    // the original order.
    const QList<SkinElementSPtr> children = from->children;
    for (const SkinElementSPtr &child : children)
        child->setParent(to, -1);
    // A copy made the new element's list before the move; it must hold the
    // children exactly once, in order.
    to->children = children;
    // Each child now belongs to `to`; clearing the old list keeps the element that leaves the tree
    // from still naming them.
    from->children.clear();
    if (selected >= 0)
        document.selectedElements[selected] = to;
    // Done last, when `to` already has its parent and children.
    if (wasActive)
        document.setActiveElement(to);
}

void ConvertElementToButtonUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !source)
        return;
    if (!m_button) {
        m_button = buildButton();
        // With no button there is nothing to swap, so the tree is untouched and undo returns early
        // as well.
        if (!m_button)
            return;
    }
    swap(*document, source, m_button);
    document->refresh();
    writeLog("redo");
}

void ConvertElementToButtonUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !source || !m_button)
        return;
    // The button stays in the command after this, ready for the next redo.
    swap(*document, m_button, source);
    document->refresh();
    writeLog("undo");
}

// ---- from an image element ------------------------------------------------

ConvertToButtonUndoCommand::ConvertToButtonUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                       SkinElementImage *image, QUndoCommand *parent)
    : ConvertElementToButtonUndoCommand(model, sharedOf(model, image), parent, "ConvertToButtonUndoCommand")
{
}

SkinElementSPtr ConvertToButtonUndoCommand::buildButton() const
{
    // A source of another type gives null, which makes redo stop before the swap.
    const auto *image = dynamic_cast<const SkinElementImage *>(source.data());
    if (!image)
        return {};
    SkinElementSPtr button(new SkinElementButton(*image));
    // The self pointer must be set from the shared pointer that already owns the button; a second
    // one made from the raw pointer would delete it twice.
    button->setSelfPointer(button);
    return button;
}

// ---- from an SVG element --------------------------------------------------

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
    const int h = int(svg->pixelHeight() * 2);
    const QByteArray *states[] = {&svg->svgNormal, &svg->svgOver, &svg->svgActive};
    for (int i = 0; i < 3; ++i) {
        // The slot check keeps the index inside the button's image list; a skipped state keeps
        // what the constructor put there.
        if (states[i]->isEmpty() || i >= button->images.size())
            continue;
        QImage picture(qMax(w, 0), qMax(h, 0), QImage::Format_ARGB32);
        picture.fill(0);
        // An image with no area is null and is passed on undrawn. Otherwise the painter is
        // destroyed at the end of this block, so drawing has finished before setImage runs.
        if (!picture.isNull()) {
            QSvgRenderer renderer(*states[i]);
            QPainter painter(&picture);
            renderer.render(&painter, QRectF(0, 0, picture.width(), picture.height()));
        }
        button->images[i]->setImage(picture);
    }
    return shared;
}
