#include "fhvalueeditors.h"

#include "fhenumtables.h"
#include "fhsettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

namespace {

template <typename Box>
void enableOnClick(Box *box, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && !box->isEnabled()) {
        box->setEnabled(true);
        box->setFocus(Qt::OtherFocusReason);
        emit box->signalEnable();
    }
}

} // namespace

bool FhDoubleSpinBox::event(QEvent *event)
{
    enableOnClick(this, event);
    return QDoubleSpinBox::event(event);
}

bool FhEnableDoubleSpinBox::event(QEvent *event)
{
    enableOnClick(this, event);
    return QDoubleSpinBox::event(event);
}

bool FhEnableSpinBox::event(QEvent *event)
{
    enableOnClick(this, event);
    return QSpinBox::event(event);
}

void FhTextEdit::focusInEvent(QFocusEvent *event)
{
    textOnFocus = toPlainText();
    QTextEdit::focusInEvent(event);
}

void FhTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (toPlainText() != textOnFocus)
        emit editingFinished();
    QTextEdit::focusOutEvent(event);
}

bool FocusEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        emit signalFocusIn();
    return QObject::eventFilter(watched, event);
}

FhDefaultValueCombobox::FhDefaultValueCombobox(const QString &name, QWidget *parent)
    : QComboBox(parent), m_settingsKey(FhSettingKeys::defaultcomboboxes::byName(name))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhDefaultValueCombobox::showContextMenu);
}

QVariant FhDefaultValueCombobox::defaultValue() const
{
    return FhSettings::value(m_settingsKey);
}

void FhDefaultValueCombobox::showContextMenu(const QPoint &pos)
{
    if (currentIndex() < 0)
        return;
    QMenu menu(this);
    QAction *setDefault = menu.addAction(tr("Set as Default"));
    if (menu.exec(mapToGlobal(pos)) == setDefault && currentIndex() >= 0)
        FhSettings::setValue(m_settingsKey, currentData());
}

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
    const double rounded = value > 0 ? std::trunc(f * value + 0.5) / f : std::trunc(f * value - 0.5) / f;
    if (std::trunc(box->value() * f) != std::trunc(rounded * f))
        box->setValue(rounded);
}
