#pragma once
// One property of one or more elements changed to the value a carrier
// element holds. Each redo keeps a copy of every target first; undo puts
// back what the property's change touched, and leaves everything else (the
// editor-only hidden and locked states among them) as it is now.

#include "skinpropertyids.h"
#include "skinundocommand.h"

#include <QList>

class ModifyElementsUndoCommand : public SkinUndoCommand
{
public:
    // A null `element` targets the document's selection as it is now.
    ModifyElementsUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr modifiedElement,
                              SkinPropertyIds::PropertiesElements modifiedProperty, SkinElementSPtr element,
                              QUndoCommand *parent = nullptr);
    ~ModifyElementsUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const QList<SkinElementSPtr> &targets() const { return elements; }

private:
    // Renames `from` to `to` in the element lists of the skin's shared colours.
    static void renameColorReferences(SkinModel2 &document, const QString &from, const QString &to);

    QList<SkinElementSPtr> snapshots;
    QList<SkinElementSPtr> elements;
    SkinElementSPtr modifiedElement;
    SkinPropertyIds::PropertiesElements modifiedProperty;
};
