#pragma once
// Creates one element of a canvas tool's kind inside a parent: built on the
// first redo (with a unique id), put back as the same object by every later
// redo; it becomes the only selected and the active element. While undone
// the command alone keeps the element alive.

#include "fhskinimage.h"
#include "skineditortools.h"
#include "skinundocommand.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CreateElementUndoCommand : public QObject, public SkinUndoCommand
{
public:
    // x and y in canvas pixels. Without `parent` the element goes into the
    // active element, else into the root.
    CreateElementUndoCommand(const QSharedPointer<SkinModel2> &model, SkinEditorTools::ElementTool type, float x,
                             float y, float w, float h, SkinElementSPtr parent, QUndoCommand *parentCommand = nullptr);

    void undo() override;
    void redo() override;

    SkinElementSPtr createdElement() const { return element; }

    // Inputs for the kinds made from files, set before the command is pushed.
    FhSkinImage image;
    QByteArray svgData;
    QByteArray lottieData;
    QString sourceFile;

private:
    // The new element of the tool's kind; null for tools outside 1 to 19.
    SkinElementSPtr build(SkinModel2 &document) const;

    SkinElementSPtr parent;
    SkinElementSPtr element;
    SkinElementSPtr previousActive;
    SkinEditorTools::ElementTool tool;
    float x;
    float y;
    float width;
    float height;
};
