/*
 * Turns a canvas tool and a rectangle into a new skin element. The constructor settles the parent,
 * makes the position relative to it and notes which element was active; the first redo calls
 * build(), and later redos attach the same object again. undo detaches it and gives the earlier
 * element its active state back. The image, SVG, Lottie and source file fields are read only in
 * build(), so setting them once the element exists has no effect.
 */
#include "createelementundocommand.h"

#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementsvg.h"
#include "skinvocabulary.h"

namespace {

// Pairs the kind passed to SkinElement::create with the text that the new element's id is built
// from.
struct ToolKind {
    int kind;
    const char *baseId;
};

// Element kind and id base of tools 1 to 19.
ToolKind toolKind(int tool)
{
    // Row order is the mapping: tool n reads row n - 1, so tool 1 gives Rectangle and tool 6 gives
    // Image. Inserting or moving a row shifts the tools after it.
    static const ToolKind kinds[] = {
        {SkinKind::Rectangle, "Rectangle"}, {SkinKind::Text, "Text"},       {SkinKind::Container, "Container"},
        {SkinKind::Scrollarea, "Scrollarea"}, {SkinKind::Timer, "Timer"},   {SkinKind::Image, "Image"},
        {SkinKind::Button, "Button"},       {SkinKind::NodeImage, "NodeImage"}, {SkinKind::Cloner, "Cloner"},
        {SkinKind::Svg, "Svg"},             {SkinKind::External, "External"}, {SkinKind::Hotspot, "Hotspot"},
        {SkinKind::Mark, "Marker"},         {SkinKind::Map, "Map"},         {SkinKind::Video, "Video"},
        {SkinKind::Seekbar, "Seekbar"},     {SkinKind::Pdf, "Pdf"},         {SkinKind::Lottie, "Lottie"},
        {SkinKind::Code, "Code Element"},
    };
    // Keeps the index within 0 to 18. A tool of 0 or 20 gets SkinKind::None and an empty id base;
    // another row needs a higher bound here.
    if (tool < 1 || tool > 19)
        return {SkinKind::None, ""};
    return kinds[tool - 1];
}

} // namespace

CreateElementUndoCommand::CreateElementUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                   SkinEditorTools::ElementTool type, float x, float y, float w,
                                                   float h, SkinElementSPtr parent, QUndoCommand *parentCommand)
    : QObject(nullptr)
    , SkinUndoCommand(model, parentCommand)
    , tool(type)
    , x(x)
    , y(y)
    , width(w)
    , height(h)
{
    // The parent is chosen once, here, so a later change of active element doesn't redirect a
    // redo.
    if (parent)
        this->parent = parent;
    else if (model && model->activeElement())
        this->parent = model->activeElement();
    else if (model)
        this->parent = model->root;
    // Positions are kept relative to the parent's box.
    if (this->parent && model && this->parent != model->root) {
        // A canvas x of 150 in a parent whose pixelX() is 100 is stored as 50. Children of the
        // root keep their canvas values.
        this->x -= this->parent->pixelX();
        this->y -= this->parent->pixelY();
    }
    // Read before redo makes the new element active, so that undo can return to it.
    if (model)
        previousActive = model->activeElement();
    log("CreateElementUndoCommand::CreateElementUndoCommand") << " | Element Type: " << int(tool);
}

// Only creates and fills the element; redo attaches it to the parent.
SkinElementSPtr CreateElementUndoCommand::build(SkinModel2 &document) const
{
    const ToolKind kind = toolKind(tool);
    const SkinSPtr skin = document.selfRef.toStrongRef();
    const SkinElementSPtr e = SkinElement::create(kind.kind, skin);
    if (!e)
        return {};
    e->setCanvasX(x);
    e->setCanvasY(y);
    // The player draws a hotspot template at each hotspot's point, offset by
    // its position: where it was clicked on the canvas means nothing there.
    if (kind.kind == SkinKind::Hotspot) {
        // Set after the canvas setters, so these zeros are the values that remain.
        e->x = 0;
        e->y = 0;
    }
    // A node image takes the size of its first image and ignores the width and height given to the
    // command; with no images, the null QImage makes it 0 by 0. This test comes first so that the
    // general resizing branch can't override it.
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(e.data())) {
        const QImage preview = nodeImage->images.isEmpty() ? QImage() : nodeImage->images.first()->image();
        nodeImage->setWidth(float(preview.width()));
        nodeImage->setHeight(float(preview.height()));
    } else if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->setWidth(width);
        sized->setHeight(height);
    }
    // A separate chain from the sizing above: a button or image can be sized there and still
    // receive its content here.
    if (auto *button = dynamic_cast<SkinElementButton *>(e.data())) {
        // first() needs a non-empty list, so an empty one gets a blank image to fill.
        if (button->images.isEmpty())
            button->images.append(FhSkinImageSPtr(new FhSkinImage));
        button->images.first()->assign(image);
        button->images.first()->sourceFile = sourceFile;
    } else if (auto *picture = dynamic_cast<SkinElementImage *>(e.data()); picture && kind.kind == SkinKind::Image) {
        if (picture->images.isEmpty())
            picture->images.append(FhSkinImageSPtr(new FhSkinImage));
        picture->images.first()->assign(image);
        picture->images.first()->sourceFile = sourceFile;
        // Without file bytes the element keeps the format it was created with.
        if (!image.data.isEmpty())
            picture->imageFormat = 2; // the file as it is
    } else if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data())) {
        svg->svgNormal = svgData;
        svg->imageNormalSourceFile = sourceFile;
        // Comes last, once the SVG data and its file name are in place.
        svg->updateImages();
    } else if (auto *lottie = dynamic_cast<SkinElementLottie *>(e.data())) {
        lottie->lottieData = lottieData;
        lottie->lottieSourceFile = sourceFile;
    } else if (auto *area = dynamic_cast<SkinElementScrollarea *>(e.data())) {
        area->innerWidth = 100;
        area->innerHeight = 100;
    }
    e->id = document.uniqueElementId(QString::fromLatin1(kind.baseId), QLatin1Char(' '));
    return e;
}

void CreateElementUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Built once: every later redo puts back the same element, id and all.
    if (!element)
        element = build(*document);
    if (element && parent)
        parent->appendChild(element);
    // Clearing comes before selecting, otherwise the earlier selection would remain beside the new
    // element.
    document->deselectAll();
    document->setActiveElement(element);
    document->addToSelection(element);
    document->refresh();
    log("CreateElementUndoCommand::redo") << " | Element Type: " << int(tool);
}

void CreateElementUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    if (element && parent)
        parent->removeDescendant(element);
    // The opened container must not stay an element that has just left the tree.
    if (element && document->openedContainer() == element)
        document->setOpenedContainer(SkinElementSPtr());
    document->setActiveElement(previousActive);
    document->removeFromSelection(element);
    // If nothing was active before but elements are still selected, the first of them becomes
    // active.
    if (!document->activeElement() && !document->selectedElements.isEmpty())
        document->setActiveElement(document->selectedElements.first());
    document->refresh();
    log("CreateElementUndoCommand::undo") << " | Element Type: " << int(tool);
}
