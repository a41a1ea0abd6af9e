#pragma once
// The modifiers of the element being edited: target, source, factor and
// offset. Double-click or the add row opens the modifier editor; every
// change leaves as a request signal.

#include "edittable.h"
#include "skinelementmodifier.h"

// Translated names of modifier targets and sources; empty for other ids.
QString modifierTargetName(int id);
QString modifierSourceName(int id);

class ModifierEditor;

class ModifiersTable : public EditTable
{
    Q_OBJECT
public:
    ModifiersTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent = nullptr);

    void setElement(SkinElementSPtr element);
    QList<SkinElementModifierSPtr> getSelectedModifiers() const;
    ModifierEditor *runningEditor() const { return m_editor; }

    QString cellText(int row, int column) override;

signals:
    void signalCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void signalModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, SkinElementModifierSPtr original);
    void signalRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int newIndex);
    void signalDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);

public slots:
    void slotUpdateEditTable() override;
    void editRow(int row);

private slots:
    void slotSendCommitModifier(SkinElementModifierSPtr modifier);

protected:
    bool isModifiersTable() const override { return true; }
    void activateRow(int row) override { editRow(row); }
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;

private:
    SkinElementModifierSPtr modifierAt(int row) const;

    ModifierEditor *m_editor = nullptr;
};
