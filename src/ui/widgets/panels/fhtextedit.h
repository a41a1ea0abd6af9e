#pragma once
// FhTextEdit: a text edit that reports a changed text when it loses focus
// (see fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"
#include "fhenabledoublespinbox.h"
#include "fhenablespinbox.h"

class FhTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;
signals:
    void editingFinished();
protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
private:
    QString textOnFocus;
};
