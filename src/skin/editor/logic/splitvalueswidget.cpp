/*
 * Shows one value either as a single field or as four fields, one per side or corner, built from
 * spin boxes or colour buttons as valueKind asks. Both sets are created up front, and switching
 * modes only changes which of them is visible. A user's edit of the single field goes straight out
 * as a signal, while an edit of a split field is first stored in m_splitValues. That list is also
 * filled by the split setters, and it is what split reads and comparisons use. Set the range
 * before loading integers, because the spin boxes clamp what they are given.
 */
#include "splitvalueswidget.h"

#include "fhcolorbutton.h"
#include "skinlogicresources.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

const char *const kSideIcons[4] = {":/images/valueT.png", ":/images/valueR.png", ":/images/valueB.png",
                                   ":/images/valueL.png"};

const char *const kCornerIcons[4] = {":/images/valueTL.png", ":/images/valueTR.png", ":/images/valueBR.png",
                                     ":/images/valueBL.png"};

} // namespace

// Only one family of fields is created, so m_singleColor is null in integer mode and m_singleSpin
// is null in colour mode. Other methods test m_singleColor to tell the modes apart. The split
// fields start hidden, matching m_split being false.
SplitValuesWidget::SplitValuesWidget(int valueKind, int layoutKind, QWidget *parent)
    : QWidget(parent)
    , m_valueKind(valueKind)
    , m_layoutKind(layoutKind)
{
    initSkinLogicResources();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the widget to its size hint, so it grows and shrinks as the split fields are shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (isColorMode()) {
        m_singleColor = new FhColorButton;
        m_singleColor->setParent(this);
        layout->addWidget(m_singleColor);
        connect(m_singleColor, &FhColorButton::signalColorChanged, this,
                [this](QColor c) { emit singleValueChanged(QVariant(c)); });
    } else {
        m_singleSpin = new QSpinBox(this);
        layout->addWidget(m_singleSpin);
        connect(m_singleSpin, &QSpinBox::valueChanged, this, [this](int v) { emit singleValueChanged(QVariant(v)); });
    }
    for (int i = 0; i < 4; ++i) {
        auto *icon = new QLabel(this);
        icon->setFixedSize(16, 16);
        icon->setPixmap(QPixmap(QString::fromLatin1(m_layoutKind == 0 ? kSideIcons[i] : kCornerIcons[i]))
                            .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        icon->hide();
        m_icons.append(icon);
        layout->addWidget(icon);
        if (isColorMode()) {
            auto *button = new FhColorButton;
            button->setParent(this);
            button->hide();
            m_splitColors.append(button);
            layout->addWidget(button);
            // The index is captured by value, so each field keeps reporting its own position after
            // the loop has ended.
            connect(button, &FhColorButton::signalColorChanged, this, [this, i](QColor c) { splitEdited(i, c); });
            m_splitValues.append(QVariant(QColor()));
        } else {
            auto *spin = new QSpinBox(this);
            spin->hide();
            m_splitSpins.append(spin);
            layout->addWidget(spin);
            connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) { splitEdited(i, v); });
            m_splitValues.append(QVariant(0));
        }
    }
    layout->addSpacing(5);
    m_toggle = new QPushButton(this);
    m_toggle->setIcon(QIcon(QStringLiteral(":/images/valuesSplit.png")));
    m_toggle->setToolTip(tr("Toggle Single Value / Separate Values"));
    // Push buttons in a dialog are auto-default, so without this the Enter key in a field could
    // flip the mode.
    m_toggle->setAutoDefault(false);
    m_toggle->setDefault(false);
    layout->addWidget(m_toggle);
    connect(m_toggle, &QPushButton::clicked, this, &SplitValuesWidget::slotValueModeToggled);
}

void SplitValuesWidget::setSingleValue(const QVariant &value)
{
    m_singleValue = value;
    if (m_singleColor) {
        m_singleColor->setColor(value.value<QColor>(), false);
    } else {
        // Blocked so that loading a value does not come back as singleValueChanged, as if the user
        // had typed it.
        const QSignalBlocker block(m_singleSpin);
        m_singleSpin->setValue(value.toInt());
    }
}

void SplitValuesWidget::clearSingleValue()
{
    if (m_singleColor) {
        m_singleColor->setColor(QColor(), true);
    } else {
        const QSignalBlocker block(m_singleSpin);
        m_singleSpin->clear();
    }
}

void SplitValuesWidget::setSplitValue(const QVariant &value, int index)
{
    if (index < 0 || index > 3)
        return;
    // Stored here by hand, since the blocked spin box does not reach splitEdited. The list keeps
    // the value as given even where the spin box clamps it: with the default range of 0 to 99, 150
    // is stored but 99 is shown.
    m_splitValues[index] = value;
    if (isColorMode()) {
        m_splitColors[index]->setColor(value.value<QColor>(), false);
    } else {
        const QSignalBlocker block(m_splitSpins[index]);
        m_splitSpins[index]->setValue(value.toInt());
    }
}

void SplitValuesWidget::setSplitValues(const QList<int> &values)
{
    if (values.size() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        setSplitValue(values.at(i), i);
}

// A short list sets only the leading fields: two colours change indexes 0 and 1 and leave 2 and 3
// alone. Entries past the fourth are ignored.
void SplitValuesWidget::setSplitColors(const QList<QColor> &colors)
{
    for (int i = 0; i < 4 && i < colors.size(); ++i)
        setSplitValue(QVariant(colors.at(i)), i);
}

void SplitValuesWidget::clearSplitValue(int index)
{
    if (index < 0 || index > 3)
        return;
    if (isColorMode()) {
        m_splitColors[index]->setColor(QColor(), true);
    } else {
        // The signal is blocked and only the shown text is cleared, so the entry in m_splitValues
        // stays as it was.
        const QSignalBlocker block(m_splitSpins[index]);
        m_splitSpins[index]->clear();
    }
}

void SplitValuesWidget::setRange(int min, int max)
{
    if (isColorMode())
        return;
    // Signals are not blocked here: a current value outside the new range is clamped and reported
    // as a change.
    m_singleSpin->setRange(min, max);
    for (QSpinBox *spin : std::as_const(m_splitSpins))
        spin->setRange(min, max);
}

// Switches the visible fields without emitting valueModeChanged, so a form can call it while
// loading. Values are not carried over between the single and the split fields.
void SplitValuesWidget::setValueMode(bool split)
{
    m_split = split;
    // The icon shows the mode that a click leads to, not the current one.
    m_toggle->setIcon(QIcon(split ? QStringLiteral(":/images/valuesSingle.png")
                                  : QStringLiteral(":/images/valuesSplit.png")));
    if (m_singleColor)
        m_singleColor->setVisible(!split);
    else
        m_singleSpin->setVisible(!split);
    for (int i = 0; i < 4; ++i) {
        m_icons[i]->setVisible(split);
        if (isColorMode())
            m_splitColors[i]->setVisible(split);
        else
            m_splitSpins[i]->setVisible(split);
    }
}

QVariant SplitValuesWidget::singleValue() const
{
    if (m_singleColor)
        return QVariant(m_singleColor->color());
    return QVariant(m_singleSpin->value());
}

void SplitValuesWidget::setEditable(bool editable)
{
    m_editable = editable;
    if (m_singleColor) {
        m_singleColor->setDialogEnabled(editable);
        for (FhColorButton *b : std::as_const(m_splitColors))
            b->setDialogEnabled(editable);
    } else {
        m_singleSpin->setEnabled(editable);
        for (QSpinBox *s : std::as_const(m_splitSpins))
            s->setEnabled(editable);
    }
    // The flag keeps a later setEditable(true) from bringing back a toggle that
    // hideValueModeToggle has removed for good.
    m_toggle->setVisible(editable && !m_toggleHidden);
}

void SplitValuesWidget::hideValueModeToggle()
{
    m_toggleHidden = true;
    m_toggle->hide();
}

// In colour mode `value` is ignored and any valid colour counts as a difference. In integer mode a
// null `value` gives false, and in split mode one deviating entry is enough: 0, 0, 3, 0 against 0
// gives true at the third.
bool SplitValuesWidget::differsFrom(const QVariant &value) const
{
    if (isColorMode()) {
        if (!m_split)
            return m_singleColor->color().isValid();
        for (const QVariant &v : m_splitValues)
            if (v.value<QColor>().isValid())
                return true;
        return false;
    }
    if (value.isNull())
        return false;
    const int n = value.toInt();
    if (!m_split)
        return m_singleValue.toInt() != n;
    for (const QVariant &v : m_splitValues)
        if (v.toInt() != n)
            return true;
    return false;
}

void SplitValuesWidget::slotValueModeToggled()
{
    setValueMode(!m_split);
    emit valueModeChanged(m_split);
}

// Stores the value before emitting, so a receiver that calls splitValue(index) already gets the
// new one.
void SplitValuesWidget::splitEdited(int index, const QVariant &value)
{
    m_splitValues[index] = value;
    emit splitValueChanged(value, index);
}
