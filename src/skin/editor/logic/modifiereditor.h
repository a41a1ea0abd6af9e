#pragma once
// The modal "Modifier Settings" dialog for one modifier of an element: its
// target, source, factor and offset. Ok emits one new modifier; a field the
// user left alone keeps the stored value even where the field cannot show
// it exactly.

#include "skinelementmodifier.h"

#include <QDialog>

class ModifiersTable;
class QComboBox;
class QDoubleSpinBox;

class ModifierEditor : public QDialog
{
    Q_OBJECT
public:
    ModifierEditor(int row, ModifiersTable *table);

    QComboBox *targetList() const { return m_target; }
    QComboBox *sourceList() const { return m_source; }
    QDoubleSpinBox *factorField() const { return m_factor; }
    QDoubleSpinBox *offsetField() const { return m_offset; }

signals:
    void signalCommitModifier(SkinElementModifierSPtr modifier);

public slots:
    void accept() override;

private:
    SkinElementSPtr m_element;
    SkinElementModifierSPtr m_stored;
    QComboBox *m_target;
    QComboBox *m_source;
    QDoubleSpinBox *m_factor;
    QDoubleSpinBox *m_offset;
    bool m_targetTouched = false;
    bool m_sourceTouched = false;
    bool m_factorTouched = false;
    bool m_offsetTouched = false;
};
