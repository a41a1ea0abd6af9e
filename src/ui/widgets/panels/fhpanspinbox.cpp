/*
 * Edits an angle in degrees and, in pan mode, folds it into the range above -180 up to 180.
 * setValue() folds numbers set by code; typed text passes validate(), which lets an angle outside
 * the range stand as unfinished, and fixup() folds it when editing ends. Without pan mode the
 * range is wide and text is neither checked nor folded.
 */
#include "fhpanspinbox.h"

#include <QLocale>

namespace {

// A third decimal typed after the separator is dropped at once.
void dropThirdDecimal(QString &text, QChar separator, const QString &suffix)
{
    // A separator typed next to the existing one is merged with it: "1..5" becomes "1.5".
    const QString doubled(2, separator);
    text.replace(doubled, QString(separator));
    const int index = int(text.indexOf(separator));
    if (index < 0)
        return;
    if (text.contains(suffix)) {
        // The 4 counts the separator, two decimals and a suffix of one character. "1.234°" has
        // size 6 and its separator at 1, less than 2, so it becomes "1.23°".
        if (index < text.size() - 4)
            text = text.left(text.size() - 2) + suffix;
    } else if (index < text.size() - 3) {
        text = text.left(text.size() - 2);
    }
}

} // namespace

FhPanSpinBox::FhPanSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    setRange(-179.99, 180.0);
    setSuffix(QStringLiteral("\u00B0"));
    setDecimals(2);
    // Stepping up from 180 continues at -179.99, and the reverse.
    setWrapping(true);
}

void FhPanSpinBox::setPanRange(bool wrap)
{
    m_panWrap = wrap;
    if (wrap)
        setRange(-179.99, 180.0);
    else
        setRange(-100000.0, 100000.0);
}

void FhPanSpinBox::setValue(double value)
{
    // Adds or takes one full turn: 190 becomes -170, and -180 becomes 180, the end that belongs to
    // the range.
    if (m_panWrap) {
        if (value <= -180.0)
            value += 360.0;
        if (value > 180.0)
            value -= 360.0;
    }
    QDoubleSpinBox::setValue(value);
}

double FhPanSpinBox::typedNumber(const QString &text) const
{
    QString number = text.left(text.size() - suffix().size());
    // Accepts comma and point alike whatever the locale, so "12,5°" reads as 12.5. Text that is no
    // number counts as 0.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number.trimmed(), &ok);
    return ok ? value : 0.0;
}

QValidator::State FhPanSpinBox::validate(QString &text, int &) const
{
    if (!m_panWrap)
        return QValidator::Acceptable;
    if (text.startsWith(QLatin1String("-180"))) {
        text.replace(QLatin1String("-180"), QLatin1String("-"));
        return QValidator::Acceptable;
    }
    // A sign followed by the suffix is the start of a number, not yet a value.
    if (text.size() == 2 && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')))
        return QValidator::Intermediate;
    dropThirdDecimal(text, QLatin1Char(','), suffix());
    dropThirdDecimal(text, QLatin1Char('.'), suffix());
    const double number = typedNumber(text);
    // Intermediate keeps the typing possible and leaves the folding to fixup(): 200 may be typed
    // and ends as -160.
    return number <= -180.0 || number > 180.0 ? QValidator::Intermediate : QValidator::Acceptable;
}

void FhPanSpinBox::fixup(QString &text) const
{
    if (!m_panWrap)
        return;
    double number = typedNumber(text);
    if (number <= -180.0)
        number += 360.0;
    if (number > 180.0)
        number -= 360.0;
    // Written with the default locale's separator and the suffix, so the text has the form the box
    // expects.
    text = QLocale().toString(number, 'f', decimals()) + suffix();
}
