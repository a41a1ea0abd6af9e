/*
 * Fills editors without needless updates and tells later which of them differ from what they
 * showed. The setter helpers leave a box alone when its decimals or digits already match.
 * FhShownValues reads an editor through valueOf both when taking and when comparing, so the two
 * values have the same type; take belongs after the editors have been filled.
 */
#include "fhvalueeditors.h"

#include "fhenumtables.h"
#include "fhroundhalfaway.h"
#include "fhsettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCoreApplication>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

QWidget *indentedLabel(const QString &text)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(text, widget));
    return widget;
}

QString placeholderTooltip(int index)
{
    return QCoreApplication::translate("Placeholder Tooltip", "Placeholder: $(%1)").arg(placeholderToken(index));
}

void removeInvalidIdChars(QString &text)
{
    // With Unicode properties on, \w also matches letters beyond ASCII: "é b.c" becomes "ébc".
    static const QRegularExpression invalid(QStringLiteral("[^\\w\\-=]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    text.remove(invalid);
    text.remove(QLatin1Char(' '));
}

void setDecimalsIfChanged(QDoubleSpinBox *box, int decimals)
{
    if (box && box->decimals() != decimals)
        box->setDecimals(decimals);
}

void setSpinValueRounded(QDoubleSpinBox *box, double value)
{
    if (!box)
        return;
    // With 2 decimals f is 100: 1.239 becomes 124 / 100 = 1.24, and a box already holding 1.24 is
    // left alone.
    const double f = std::pow(10.0, box->decimals());
    const double rounded = fhRoundHalfAway(f * value) / f;
    if (std::trunc(box->value() * f) != std::trunc(rounded * f))
        box->setValue(rounded);
}

QVariant FhShownValues::valueOf(const QWidget *editor)
{
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(editor))
        return d->value();
    if (const auto *i = qobject_cast<const QSpinBox *>(editor))
        return i->value();
    if (const auto *b = qobject_cast<const QAbstractButton *>(editor))
        return b->isChecked();
    if (const auto *c = qobject_cast<const QComboBox *>(editor))
        return c->currentIndex();
    if (const auto *l = qobject_cast<const QLineEdit *>(editor))
        return l->text();
    if (const auto *s = qobject_cast<const QAbstractSlider *>(editor))
        return s->value();
    // Two invalid variants compare equal, so an editor of another kind, once taken, does not count
    // as changed.
    return QVariant();
}

void FhShownValues::take(std::initializer_list<const QWidget *> editors)
{
    // insert replaces an earlier entry, so taking an editor again moves its baseline.
    for (const QWidget *editor : editors)
        m_values.insert(editor, valueOf(editor));
}

bool FhShownValues::changed(const QWidget *editor) const
{
    const auto found = m_values.constFind(editor);
    return found == m_values.constEnd() || *found != valueOf(editor);
}
