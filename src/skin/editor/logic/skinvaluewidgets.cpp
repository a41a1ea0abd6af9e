/*
 * Small widgets for skin property values that take values through setters and report changes by
 * signal. The split widget holds one single editor and four separate ones, built either as colour
 * buttons or as spin boxes, and shows one set at a time. Its number setters block the spin box
 * signals, so loading a value does not come back as an edit. The line edits replace the default
 * handling of keys and dropped links, and the double spin box treats an empty field as its
 * minimum.
 */
#include "skinvaluewidgets.h"

#include "fhcolorbutton.h"
#include "skinlogicresources.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// Both arrays run clockwise, and their order fixes what a split index means: index 2 is the bottom
// side or the bottom right corner.
const char *const kSideIcons[4] = {":/images/valueT.png", ":/images/valueR.png", ":/images/valueB.png",
                                   ":/images/valueL.png"};
const char *const kCornerIcons[4] = {":/images/valueTL.png", ":/images/valueTR.png", ":/images/valueBR.png",
                                     ":/images/valueBL.png"};
} // namespace

SplitValuesWidget::SplitValuesWidget(int valueKind, int layoutKind, QWidget *parent)
    : QWidget(parent)
    , m_valueKind(valueKind)
    , m_layoutKind(layoutKind)
{
    // Has to come before the icons below are loaded from the resources.
    initSkinLogicResources();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
            connect(button, &FhColorButton::signalColorChanged, this, [this, i](QColor c) { splitEdited(i, c); });
            // Gives each index a stored value from the start, so that later writes by index stay
            // within the list. An invalid colour stands for "not set".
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
    // Inside a dialog a push button may become the default one, and Enter in a spin box would then
    // switch the mode.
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
        // Keeps singleValueChanged() for changes made in the spin box; without the blocker each
        // load would look like an edit.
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
        // Empties the shown text only; m_singleValue keeps the last value it was given.
        m_singleSpin->clear();
    }
}

void SplitValuesWidget::setSplitValue(const QVariant &value, int index)
{
    if (index < 0 || index > 3)
        return;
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
    // A list with fewer than four numbers is ignored as a whole, whereas setSplitColors() takes
    // what it gets: two colours set indexes 0 and 1 and leave 2 and 3.
    if (values.size() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        setSplitValue(values.at(i), i);
}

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
        const QSignalBlocker block(m_splitSpins[index]);
        m_splitSpins[index]->clear();
    }
}

void SplitValuesWidget::setRange(int min, int max)
{
    if (isColorMode())
        return;
    // Set the range before the values: a spin box starts with 0 to 99 and would cut 150 down to
    // 99. Signals are not blocked here, so a value moved by the new limits is reported as a
    // change.
    m_singleSpin->setRange(min, max);
    for (QSpinBox *spin : std::as_const(m_splitSpins))
        spin->setRange(min, max);
}

void SplitValuesWidget::setValueMode(bool split)
{
    // Emits nothing, so code can set the mode without an echo; valueModeChanged() comes from the
    // toggle button alone. The icon shows the mode that a click would lead to.
    m_split = split;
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
        // Colour buttons only lose their dialog and are not disabled, unlike the spin boxes below.
        m_singleColor->setDialogEnabled(editable);
        for (FhColorButton *b : std::as_const(m_splitColors))
            b->setDialogEnabled(editable);
    } else {
        m_singleSpin->setEnabled(editable);
        for (QSpinBox *s : std::as_const(m_splitSpins))
            s->setEnabled(editable);
    }
    // m_toggleHidden outlasts this call: after hideValueModeToggle(), making the widget editable
    // again does not bring the button back.
    m_toggle->setVisible(editable && !m_toggleHidden);
}

void SplitValuesWidget::hideValueModeToggle()
{
    m_toggleHidden = true;
    m_toggle->hide();
}

bool SplitValuesWidget::differsFrom(const QVariant &value) const
{
    // For colours the argument is not used: a valid colour in the current mode counts as a
    // difference, an invalid one does not.
    if (isColorMode()) {
        if (!m_split)
            return m_singleColor->color().isValid();
        for (const QVariant &v : m_splitValues)
            if (v.value<QColor>().isValid())
                return true;
        return false;
    }
    // A null value means there is nothing to compare with, which counts as no difference.
    if (value.isNull())
        return false;
    const int n = value.toInt();
    if (!m_split)
        return m_singleValue.toInt() != n;
    // One deviating part is enough: 0, 0, 5, 0 against 0 gives true at the third value.
    for (const QVariant &v : m_splitValues)
        if (v.toInt() != n)
            return true;
    return false;
}

void SplitValuesWidget::slotValueModeToggled()
{
    // The mode changes first, so listeners get the new state and find the matching editors shown.
    setValueMode(!m_split);
    emit valueModeChanged(m_split);
}

void SplitValuesWidget::splitEdited(int index, const QVariant &value)
{
    // Stored before the signal, so a listener that calls differsFrom() sees the new value.
    m_splitValues[index] = value;
    emit splitValueChanged(value, index);
}

// ---------------------------------------------------------------------------

KeycodeLineEdit::KeycodeLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_selectTimer(new QTimer(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_selectTimer->setSingleShot(true);
    m_selectTimer->setInterval(200);
    connect(m_selectTimer, &QTimer::timeout, this, &QLineEdit::selectAll);
}

void KeycodeLineEdit::setKeyCode(int code, bool emitSignal)
{
    // The Meta key is ignored completely: code and text stay, and no signal is sent.
    if (code == Qt::Key_Meta)
        return;
    m_keyCode = code;
    switch (code) {
    // -1 stands for no key and empties the field. The modifier keys below get fixed names instead
    // of going through QKeySequence, which is meant for key combinations.
    case -1:
        setText(QString());
        break;
    case Qt::Key_Shift:
        setText(QStringLiteral("Shift"));
        break;
    case Qt::Key_Control:
        setText(QStringLiteral("Ctrl"));
        break;
    case Qt::Key_Alt:
        setText(QStringLiteral("Alt"));
        break;
    case Qt::Key_AltGr:
        setText(QStringLiteral("AltGr"));
        break;
    default:
        setText(QKeySequence(code).toString(QKeySequence::NativeText));
        break;
    }
    if (emitSignal)
        emit keyCodeEdited();
}

void KeycodeLineEdit::keyPressEvent(QKeyEvent *event)
{
    // The base class is not called, so the key is recorded rather than typed. Only key() is used,
    // so held modifiers are not part of the code.
    setKeyCode(event->key(), true);
    event->accept();
}

void KeycodeLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Selecting is delayed by 200 ms because a click that brings the focus places the cursor
    // afterwards and would undo a selection made now.
    m_selectTimer->start();
}

// ---------------------------------------------------------------------------

ResetLabel::ResetLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setToolTip(tr("Double-click to reset property."));
    setCursor(Qt::PointingHandCursor);
}

void ResetLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    setFixedHeight(24);
    setMinimumWidth(24);
}

void ImageLabel::setImage(const QPixmap &pixmap)
{
    setPixmap(pixmap);
    emit signalImageChanged();
}

// ---------------------------------------------------------------------------

UrlDropLineEdit::UrlDropLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(true);
}

void UrlDropLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        // The link action tells the drag source that its data is referenced, not moved, so it has
        // no reason to delete the original.
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void UrlDropLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void UrlDropLineEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QString text;
    const QString html = data->hasHtml() ? data->html() : QString();
    const QLatin1String marker("img src=\"");
    const int at = html.indexOf(marker, 0, Qt::CaseInsensitive);
    // An image dragged from a web page may carry a link as its URL, so the image source in the
    // HTML is preferred. With the marker at 1 and the source "a.png", start is 10, end is 15 and
    // the text is "a.png". Without a closing quote the rest is taken.
    if (html.contains(QLatin1String("img src="), Qt::CaseInsensitive) && at >= 0) {
        const int start = at + marker.size();
        const int end = html.indexOf(QLatin1Char('"'), start);
        text = html.mid(start, end < 0 ? -1 : end - start);
    } else {
        text = data->urls().constFirst().toString();
    }
    setText(text);
    event->setDropAction(Qt::LinkAction);
    event->accept();
    // setText() does not emit textEdited(), so it is sent by hand to make a drop count as user
    // input.
    emit textEdited(text);
}

// ---------------------------------------------------------------------------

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
    // Writes the text directly, so the field follows the flag even though the value is the same.
    // Prefix and suffix stay visible around an empty text.
    lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
}

QString DefaultValueSpinBox::textFromValue(double value) const
{
    // Values less than 1 above the minimum show as empty: with a minimum of -1, that is -1 up to
    // but not including 0.
    if (m_emptyAllowed && value < minimum() + 1)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

namespace {
QString strippedText(const QString &text, const QString &prefix, const QString &suffix)
{
    // Removes prefix and suffix before judging emptiness, since the field's text includes them: "
    // px" with the suffix " px" counts as empty.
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
    // The counterpart of textFromValue(): an empty field reads as the minimum, which callers can
    // take as the sign for the default value.
    if (strippedText(text, prefix(), suffix()).isEmpty())
        return minimum();
    return QDoubleSpinBox::valueFromText(text);
}

QValidator::State DefaultValueSpinBox::validate(QString &text, int &pos) const
{
    // The base class would not accept an empty number as complete, so this case is decided before
    // it is asked.
    if (m_emptyAllowed && strippedText(text, prefix(), suffix()).isEmpty())
        return QValidator::Acceptable;
    return QDoubleSpinBox::validate(text, pos);
}
