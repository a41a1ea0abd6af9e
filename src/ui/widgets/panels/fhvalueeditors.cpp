#include "fhvalueeditors.h"

#include "fhenumtables.h"
#include "fhroundhalfaway.h"
#include "fhsettings.h"

#include <QCoreApplication>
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
    const double f = std::pow(10.0, box->decimals());
    const double rounded = fhRoundHalfAway(f * value) / f;
    if (std::trunc(box->value() * f) != std::trunc(rounded * f))
        box->setValue(rounded);
}
