#pragma once
// Value editors with the few extra rules the property panels rely on:
// spin boxes that a click enables while disabled, a text edit that reports a
// changed text when it loses focus, a press filter, a combo box that stores
// its choice as the default for new items (each in its own header, gathered
// here), and small helpers.

#include "fhsettingkeys.h"

#include <QComboBox>
#include <QHash>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"
#include "fhenabledoublespinbox.h"
#include "fhenablespinbox.h"
#include "fhtextedit.h"
#include "focuseventfilter.h"
#include "fhdefaultvaluecombobox.h"

// A parentless widget: 20 pixels of indent, then a label with the text.
QWidget *indentedLabel(const QString &text);
// "Placeholder: $(<keyword>)" for a placeholder index of the project vocabulary.
QString placeholderTooltip(int index);
// Keeps word characters, "-" and "=" only.
void removeInvalidIdChars(QString &text);
void setDecimalsIfChanged(QDoubleSpinBox *box, int decimals);
// Rounds half away from zero to the box's decimals and sets the value only
// when the shown digits change.
void setSpinValueRounded(QDoubleSpinBox *box, double value);

// What a panel's editors showed when it last read the model. A panel that
// sends one record for all its fields writes a field only where its editor
// now differs from that: a stored value the editor cannot show as it is (past
// its range, finer than its decimals) is never written back as shown, and an
// edit writes the field edited and nothing else. Spin boxes, check boxes,
// lists, line edits and sliders; an editor not taken counts as changed.
class FhShownValues
{
public:
    void take(std::initializer_list<const QWidget *> editors);
    bool changed(const QWidget *editor) const;

private:
    static QVariant valueOf(const QWidget *editor);
    QHash<const QWidget *, QVariant> m_values;
};
