/*
 * Treats the lowest unit of the range as "no value": textFromValue blanks it, valueFromText turns
 * blank text back into the minimum, and validate lets blank text stand.
 */
#include "defaultvaluespinbox.h"

#include <QLineEdit>

DefaultValueSpinBox::DefaultValueSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setEmptyAllowed(true);
}

void DefaultValueSpinBox::setEmptyAllowed(bool allowed)
{
    m_emptyAllowed = allowed;
    setToolTip(allowed ? tr("You can leave this field empty.\nWhen left empty, the default value will be used.")
                       : QString());
    // The shown text depends on the flag.
    setValue(value());
    // The text is written directly as well, because the value itself has not changed; prefix and
    // suffix are added by hand since textFromValue leaves them out.
    lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
}

QString DefaultValueSpinBox::textFromValue(double value) const
{
    // With a minimum of -1, the value -1 shows as blank while 0 shows as "0".
    if (m_emptyAllowed && value < minimum() + 1)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

namespace {

// Lets a field that holds just its suffix, such as "%", count as blank.
QString strippedText(const QString &text, const QString &prefix, const QString &suffix)
{
    QString t = text;
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix))
        t.chop(suffix.size());
    return t.trimmed();
}

} // namespace

double DefaultValueSpinBox::valueFromText(const QString &text) const
{
    if (strippedText(text, prefix(), suffix()).isEmpty())
        return minimum();
    return QDoubleSpinBox::valueFromText(text);
}

QValidator::State DefaultValueSpinBox::validate(QString &text, int &pos) const
{
    if (m_emptyAllowed && strippedText(text, prefix(), suffix()).isEmpty())
        return QValidator::Acceptable;
    return QDoubleSpinBox::validate(text, pos);
}
