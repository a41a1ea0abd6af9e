/*
 * Edits one expression of a logic block or of an action filter: a table for the condition and, for
 * a logic block, a row of controls for the new value. The value lives as text in the expression.
 * buildValueRow creates the controls that suit the property, showValue parses the text into them,
 * and newValueText turns their state back into text, so these three must agree on format and
 * control for each property. Edits are written straight into the shared expression and then
 * reported; moving is only requested by signal, whereas deletion changes the owning list here.
 */
#include "deltalabel.h"
#include "expressionblock.h"

#include "defaultvaluespinbox.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "logicedittable.h"
#include "skinelementabstractrectangle.h"
#include "skinelementcloner.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinlogicresources.h"
#include "skintextvalueedit.h"
#include "skinvocabulary.h"
#include "splitvalueswidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

// Opaque red becomes "255/0/0/255". logicColorFromText reads this form back.
QString logicColorText(const QColor &color)
{
    return QStringLiteral("%1/%2/%3/%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Returns an invalid colour unless there are exactly four whole numbers. A part outside 0 to 255,
// as in "300/0/0/255", also gives an invalid colour, so callers test isValid or accept that
// result.
QColor logicColorFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return QColor();
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return QColor();
    }
    return QColor(v[0], v[1], v[2], v[3]);
}

namespace {

QString shortest(double value)
{
    // Gives the fewest digits that read back as the same double, so 0.1 is stored as "0.1" and not
    // with a tail of rounding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// On failure value is overwritten with 0, so callers must go by the result and not by the number.
bool toNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

QPushButton *toolButton(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setFlat(true);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setMaximumWidth(25);
    // Push buttons in a dialog become automatic default buttons, and Enter in a value field could
    // then press one, such as the one that removes the expression.
    b->setDefault(false);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ExpressionBlock::ExpressionBlock(QSharedPointer<SkinModel2> model, QWidget *window,
                                 SkinElementLogicExpressionSPtr expression, int property, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_window(window)
    , m_expression(expression)
    , m_property(property)
{
    initSkinLogicResources();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    // Filter expressions after the first get an "or" above them, which shifts the rows below it
    // down by one. The block of the first expression never has this label, so m_or can be null.
    if (isFilterMode() && m_expression->filterList && !m_expression->filterList->isEmpty()
        && m_expression->filterList->constFirst() != m_expression) {
        m_or = new QLabel(tr("or"), this);
        grid->addWidget(m_or, 0, 0);
        r = 1;
    }
    m_table = new LogicEditTable(model, this);
    grid->addWidget(m_table, r, 0);
    grid->setColumnStretch(0, 2);
    connect(m_table, &LogicEditTable::signalEdited, this, &ExpressionBlock::emitEdited);
    m_table->setExpression(m_expression);

    auto *buttons = new QWidget(this);
    buttons->setFixedWidth(130);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->addStretch();
    if (!isFilterMode()) {
        m_up = toolButton(QStringLiteral(":/images/actions/up.png"), tr("Move Expression up"), buttons);
        m_down = toolButton(QStringLiteral(":/images/actions/down.png"), tr("Move Expression down"), buttons);
        buttonLayout->addWidget(m_up);
        buttonLayout->addWidget(m_down);
        connect(m_up, &QPushButton::clicked, this, &ExpressionBlock::moveUpClicked);
        connect(m_down, &QPushButton::clicked, this, &ExpressionBlock::moveDownClicked);
    }
    buttonLayout->addSpacing(10);
    m_remove = toolButton(QStringLiteral(":/images/actions/remove.png"), tr("Remove Expression"), buttons);
    buttonLayout->addWidget(m_remove, 0, Qt::AlignTop);
    connect(m_remove, &QPushButton::clicked, this, [this] { deleteClicked(false); });
    grid->addWidget(buttons, r, 1, Qt::AlignRight | Qt::AlignVCenter);

    // A filter expression only tests and has no new value. For a property outside this range there
    // is no value row either, and the value controls stay unset.
    if (!isFilterMode() && m_property >= 0 && m_property <= 17)
        buildValueRow(grid, r + 1);
    // The last row takes up the spare height and keeps the table and the value row together at the
    // top. With the "or" label, r is 1: table in row 1, value in 2, spacer in 3, stretch in 4.
    grid->addItem(new QSpacerItem(20, 20), r + 2, 0);
    grid->setRowStretch(r + 3, 2);

    // Runs after buildValueRow because it changes the labels and spin boxes made there. Nothing is
    // converted, since the stored value is already in the block's mode.
    if (m_expression->block)
        setLogicMode(m_expression->block->additiveMode, false);
    // From here on newValueEdited takes a control's signal as an edit. showValue and setLogicMode
    // above set the controls themselves, and their signals must not write back into the
    // expression.
    m_constructing = false;
}

ExpressionBlock::~ExpressionBlock() = default;

// Position, size and scaling have two controls, and the first is either a CSS text line or a spin
// box. For the others it is the one control that was built, or null if there is none, as for a
// variable of an unhandled type.
QWidget *ExpressionBlock::firstValueEditor() const
{
    if (m_property == SkinLogicProperty::Position || m_property == SkinLogicProperty::Size
        || m_property == SkinLogicProperty::Scaling) {
        if (m_line1)
            return m_line1;
        return m_spin1;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_single, m_choice, m_line1, m_color, m_colorSplit,
                                                       m_radiusSplit, m_textEdit})
        if (w)
            return w;
    return nullptr;
}

// Null for properties with a single control.
QWidget *ExpressionBlock::secondValueEditor() const
{
    if (m_line2)
        return m_line2;
    return m_spin2;
}

// Creates only the controls the current property needs; the other pointers stay unset, and later
// code tells by them which kind of editor is in use. Without a block, the element is taken from
// the expression.
void ExpressionBlock::buildValueRow(QGridLayout *grid, int row)
{
    const SkinElementLogicBlock *block = m_expression->block;
    const SkinElementSPtr element = block ? block->element.toStrongRef() : m_expression->element.toStrongRef();
    SkinVariable *variable = block ? block->variable : nullptr;
    const bool additiveBlock = block && block->additiveMode;
    auto *rowLayout = new QHBoxLayout;
    rowLayout->addStretch();
    auto addLabel = [&](const QString &text) {
        auto *label = new DeltaLabel(text, this);
        rowLayout->addWidget(label);
        return label;
    };
    auto connectSpin = [this](QDoubleSpinBox *s) {
        connect(s, &QDoubleSpinBox::valueChanged, this, &ExpressionBlock::newValueEdited);
    };
    auto connectLine = [this](QLineEdit *l) {
        // editingFinished comes on Enter or when the focus is lost, so a text is stored once per
        // edit and not for each key pressed.
        connect(l, &QLineEdit::editingFinished, this, &ExpressionBlock::newValueEdited);
    };
    auto makeLine = [&](int minimumWidth) {
        auto *l = new QLineEdit(this);
        if (minimumWidth > 0)
            l->setMinimumWidth(minimumWidth);
        rowLayout->addWidget(l);
        connectLine(l);
        return l;
    };
    auto makeDefaultSpin = [&](double min, int decimals) {
        auto *s = new DefaultValueSpinBox(this);
        s->setRange(min, 10000);
        s->setDecimals(decimals);
        rowLayout->addWidget(s);
        return s;
    };
    auto makeSingle = [&](double min, double max, int decimals) {
        m_single = new QDoubleSpinBox(this);
        // The range is set before the signal is connected: a range that starts at 1 lifts the
        // initial 0 to 1, which is not an edit.
        m_single->setRange(min, max);
        m_single->setDecimals(decimals);
        rowLayout->addWidget(m_single);
        connectSpin(m_single);
    };
    auto makeChoice = [&]() {
        m_choice = new QComboBox(this);
        m_choice->addItem(tr("true"));
        m_choice->addItem(tr("false"));
        rowLayout->addWidget(m_choice);
        connect(m_choice, &QComboBox::currentIndexChanged, this, &ExpressionBlock::newValueEdited);
    };
    auto makeColor = [&]() {
        m_color = new FhColorButton;
        m_color->setParent(this);
        rowLayout->addWidget(m_color);
        connect(m_color, &FhColorButton::signalColorChanged, this, &ExpressionBlock::newValueEdited);
    };

    switch (m_property) {
    case SkinLogicProperty::Position:
    case SkinLogicProperty::Size: {
        const bool position = m_property == SkinLogicProperty::Position;
        // Null if the element is gone or has no size of its own; the flags and units below then
        // keep their defaults.
        auto *sized = dynamic_cast<SkinElementResizable *>(element.data());
        m_label1 = addLabel(position ? tr("X:") : tr("Width:"));
        bool css1 = false;
        int unit1 = 0;
        bool css2 = false;
        int unit2 = 0;
        if (position && element) {
            css1 = element->useXPosCss();
            unit1 = element->xUnit();
            css2 = element->useYPosCss();
            unit2 = element->yUnit();
        } else if (!position && sized) {
            css1 = sized->useWidthCSS;
            unit1 = sized->widthUnit;
            css2 = sized->useHeightCSS;
            unit2 = sized->heightUnit;
        }
        // The minimum itself stands for an empty field, so it lies one below the lowest real
        // value: -1 for a size, which leaves 0 usable, and -10001 where negative numbers are
        // needed, as for positions and size changes.
        const double min = position ? -10001 : (additiveBlock ? -10001 : -1);
        if (css1) {
            m_line1 = makeLine(120);
        } else {
            // Pixels are whole numbers; other units get two decimals.
            m_spin1 = makeDefaultSpin(min, unit1 != SkinUnit::Pixels ? 2 : 0);
            connectSpin(m_spin1);
        }
        m_label2 = addLabel(position ? tr("Y:") : tr("Height:"));
        if (css2) {
            m_line2 = makeLine(120);
        } else {
            m_spin2 = makeDefaultSpin(min, unit2 != SkinUnit::Pixels ? 2 : 0);
            connectSpin(m_spin2);
        }
        break;
    }
    case SkinLogicProperty::Scaling:
        m_label1 = addLabel(tr("X:"));
        m_spin1 = makeDefaultSpin(-10001, 0);
        // The field works in percent while the stored text holds factors; showValue and
        // newValueText convert by 100.
        m_spin1->setSuffix(QStringLiteral("%"));
        connectSpin(m_spin1);
        m_label2 = addLabel(tr("Y:"));
        m_spin2 = makeDefaultSpin(-10001, 0);
        m_spin2->setSuffix(QStringLiteral("%"));
        connectSpin(m_spin2);
        break;
    case SkinLogicProperty::Angle:
        m_label1 = addLabel(tr("Angle:"));
        makeSingle(-360, 360, 1);
        break;
    case SkinLogicProperty::Visible:
        m_label1 = addLabel(tr("Visible:"));
        makeChoice();
        break;
    case SkinLogicProperty::Alpha:
        m_label1 = addLabel(tr("Alpha:"));
        makeSingle(0, 1, 3);
        break;
    case SkinLogicProperty::BackgroundColor:
        m_label1 = addLabel(tr("Background Color:"));
        makeColor();
        break;
    case SkinLogicProperty::BorderColor:
        m_label1 = addLabel(tr("Border Color:"));
        m_colorSplit = new SplitValuesWidget(1, 0, this);
        // With the toggle hidden, the stored value decides through showValue whether one value or
        // four are edited.
        m_colorSplit->hideValueModeToggle();
        rowLayout->addWidget(m_colorSplit);
        connect(m_colorSplit, &SplitValuesWidget::singleValueChanged, this, &ExpressionBlock::newValueEdited);
        connect(m_colorSplit, &SplitValuesWidget::splitValueChanged, this, &ExpressionBlock::newValueEdited);
        break;
    case SkinLogicProperty::BorderRadius:
    case SkinLogicProperty::ImageBorderRadius:
        m_label1 = addLabel(m_property == SkinLogicProperty::BorderRadius ? tr("Border Radius:")
                                                                          : tr("Image Border Radius:"));
        m_radiusSplit = new SplitValuesWidget(0, 1, this);
        m_radiusSplit->hideValueModeToggle();
        m_radiusSplit->setRange(0, 999);
        rowLayout->addWidget(m_radiusSplit);
        connect(m_radiusSplit, &SplitValuesWidget::singleValueChanged, this, &ExpressionBlock::newValueEdited);
        connect(m_radiusSplit, &SplitValuesWidget::splitValueChanged, this, &ExpressionBlock::newValueEdited);
        break;
    case SkinLogicProperty::Text:
        m_label1 = addLabel(tr("Text:"));
        m_textEdit = new SkinTextValueEdit(tr("Text"), this);
        m_textEdit->setPlaceholderSource(m_model.toStrongRef());
        rowLayout->addWidget(m_textEdit);
        connect(m_textEdit, &SkinTextValueEdit::editingFinished, this, &ExpressionBlock::newValueEdited);
        break;
    case SkinLogicProperty::TextColor:
        m_label1 = addLabel(tr("Text Color:"));
        makeColor();
        break;
    case SkinLogicProperty::ClonerRepeat: {
        m_label1 = addLabel(tr("Cloner Repeat:"));
        // Only a repeat given in percent may have decimals; otherwise it is a whole count.
        const auto cloner = element.dynamicCast<SkinElementCloner>();
        makeSingle(1, 999, cloner && cloner->clonerRepeatUnit == SkinUnit::Percent ? 2 : 0);
        break;
    }
    case SkinLogicProperty::ExternalUrl:
        m_label1 = addLabel(tr("External URL:"));
        m_line1 = makeLine(0);
        break;
    case SkinLogicProperty::Variable:
        m_label1 = addLabel(tr("Variable - %1:").arg(variable ? variable->name : QString()));
        // Type 0 is edited as text, 1 as a number and 2 as true or false. Any other type gets a
        // label without a control, and newValueText then returns the old value.
        if (variable) {
            switch (variable->variableType) {
            case 0:
                m_line1 = makeLine(0);
                break;
            case 1:
                makeSingle(-99999999.99, 99999999.99, 2);
                break;
            case 2:
                makeChoice();
                break;
            default:
                break;
            }
        }
        break;
    case SkinLogicProperty::PdfFile:
        m_label1 = addLabel(tr("PDF File:"));
        m_line1 = makeLine(0);
        break;
    case SkinLogicProperty::TabIndex:
        m_label1 = addLabel(tr("Tab Index:"));
        makeSingle(-1, 99, 0);
        break;
    case SkinLogicProperty::CssClasses:
        m_label1 = addLabel(tr("CSS Classes:"));
        m_line1 = makeLine(0);
        break;
    default:
        break;
    }
    grid->addLayout(rowLayout, row, 0, 1, 2);
    // Needs the controls in place, as several of its cases use them without a check.
    showValue();
}

// Fills the controls from the stored text. Where the text does not have the expected form, most
// controls keep the state they were built with; nothing is reported to the user.
void ExpressionBlock::showValue()
{
    const QString value = m_expression->newValue;
    double number = 0;
    switch (m_property) {
    case SkinLogicProperty::Position:
    case SkinLogicProperty::Size: {
        const QStringList parts = value.split(QLatin1Char('/'));
        // Expected is "first/second" with "-" for an empty part. "-/50" sets the first spin box to
        // its minimum, which it shows as blank, and the second to 50.
        if (parts.size() != 2)
            break;
        QLineEdit *lines[2] = {m_line1, m_line2};
        DefaultValueSpinBox *spins[2] = {m_spin1, m_spin2};
        for (int i = 0; i < 2; ++i) {
            const QString &part = parts.at(i);
            if (lines[i]) {
                // The slash separates the two parts, so a slash inside a CSS text is stored as
                // "|": "calc(100% | 2)" is shown as "calc(100% / 2)". linePart does the reverse.
                lines[i]->setText(part == QLatin1String("-") ? QString()
                                                            : QString(part).replace(QLatin1Char('|'), QLatin1Char('/')));
            } else if (spins[i]) {
                if (part == QLatin1String("-"))
                    spins[i]->setValue(spins[i]->minimum());
                else
                    spins[i]->setValue(part.toDouble());
            }
        }
        break;
    }
    case SkinLogicProperty::Scaling: {
        const QStringList parts = value.split(QLatin1Char('/'));
        if (parts.size() != 2)
            break;
        DefaultValueSpinBox *spins[2] = {m_spin1, m_spin2};
        for (int i = 0; i < 2; ++i) {
            // "0.50/-" shows 50% in the first field and leaves the second one empty.
            if (parts.at(i) == QLatin1String("-"))
                spins[i]->setValue(spins[i]->minimum());
            else
                spins[i]->setValue(parts.at(i).toDouble() * 100);
        }
        break;
    }
    case SkinLogicProperty::Angle:
    case SkinLogicProperty::Alpha:
    case SkinLogicProperty::ClonerRepeat:
    case SkinLogicProperty::TabIndex:
        // Text that is not a number leaves the control untouched; a number outside the range is
        // clamped by the spin box.
        if (m_single && toNumber(value, number))
            m_single->setValue(number);
        break;
    case SkinLogicProperty::Visible:
        // Anything other than "false", including an empty value, selects "true".
        m_choice->setCurrentIndex(value == QLatin1String("false") ? 1 : 0);
        break;
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::TextColor: {
        const QColor c = logicColorFromText(value);
        if (c.isValid())
            m_color->setColor(c, false);
        break;
    }
    case SkinLogicProperty::BorderColor: {
        // Four colours joined by "|" mean one per side, each in the slash form of logicColorText.
        // Any other number of parts is read as a single colour for all sides.
        const QStringList sides = value.split(QLatin1Char('|'));
        if (sides.size() == 4) {
            m_colorSplit->setValueMode(true);
            for (int i = 0; i < 4; ++i)
                m_colorSplit->setSplitValue(QVariant(logicColorFromText(sides.at(i))), i);
        } else {
            m_colorSplit->setValueMode(false);
            m_colorSplit->setSingleValue(QVariant(logicColorFromText(value)));
        }
        break;
    }
    case SkinLogicProperty::BorderRadius:
    case SkinLogicProperty::ImageBorderRadius: {
        const QStringList corners = value.split(QLatin1Char('|'));
        // "10|0|10|0" sets four separate corners, "10" one radius for all. A part that is not a
        // whole number counts as 0.
        if (corners.size() == 4) {
            m_radiusSplit->setValueMode(true);
            for (int i = 0; i < 4; ++i)
                m_radiusSplit->setSplitValue(corners.at(i).toInt(), i);
        } else {
            m_radiusSplit->setValueMode(false);
            m_radiusSplit->setSingleValue(value.toInt());
        }
        break;
    }
    case SkinLogicProperty::Text:
        m_textEdit->setValue(value);
        break;
    case SkinLogicProperty::ExternalUrl:
    case SkinLogicProperty::PdfFile:
    case SkinLogicProperty::CssClasses:
        m_line1->setText(value);
        break;
    case SkinLogicProperty::Variable:
        // The control that exists tells the variable's type, as chosen in buildValueRow.
        if (m_line1)
            m_line1->setText(value);
        else if (m_single && toNumber(value, number))
            m_single->setValue(number);
        else if (m_choice)
            m_choice->setCurrentIndex(value == QLatin1String("false") ? 1 : 0);
        break;
    default:
        break;
    }
}

// The reverse of showValue. Where the element does not fit the property, or a variable is missing,
// most cases return the old text, so that newValueEdited sees no difference and leaves the
// expression alone.
QString ExpressionBlock::newValueText() const
{
    const SkinElementLogicBlock *block = m_expression->block;
    const SkinElementSPtr element = block ? block->element.toStrongRef() : SkinElementSPtr();
    const QString old = m_expression->newValue;
    auto spinPart = [](const QDoubleSpinBox *s) {
        // Uses the same limit as DefaultValueSpinBox::textFromValue, so a field shown as blank is
        // stored as "-". With a minimum of -1, the value -1 gives "-" and 0 gives "0". Six
        // significant digits hold four places before the point and two after it, as in 1234.56.
        return s->value() >= s->minimum() + 1 ? QString::number(s->value(), 'g', 6) : QStringLiteral("-");
    };
    auto linePart = [](const QLineEdit *l) {
        // Keeps the separator unambiguous by replacing slashes in the user's text; showValue puts
        // them back.
        return l->text().isEmpty() ? QStringLiteral("-") : QString(l->text()).replace(QLatin1Char('/'), QLatin1Char('|'));
    };
    switch (m_property) {
    case SkinLogicProperty::Position:
    case SkinLogicProperty::Size: {
        if (!element)
            return m_property == SkinLogicProperty::Position ? QString() : old;
        if (m_property == SkinLogicProperty::Size && !dynamic_cast<SkinElementResizable *>(element.data()))
            return old;
        // The two parts are independent: one can be CSS text while the other is a number, and a
        // part without a control counts as empty.
        const QString a = m_line1 ? linePart(m_line1) : m_spin1 ? spinPart(m_spin1) : QStringLiteral("-");
        const QString b = m_line2 ? linePart(m_line2) : m_spin2 ? spinPart(m_spin2) : QStringLiteral("-");
        return a + QLatin1Char('/') + b;
    }
    case SkinLogicProperty::Scaling: {
        auto part = [](const QDoubleSpinBox *s) {
            // 50% becomes "0.50". Two decimals lose nothing because the field takes whole percents
            // only.
            return s->value() >= s->minimum() + 1 ? QString::number(s->value() / 100.0, 'f', 2) : QStringLiteral("-");
        };
        return part(m_spin1) + QLatin1Char('/') + part(m_spin2);
    }
    case SkinLogicProperty::Angle:
    case SkinLogicProperty::Alpha:
    case SkinLogicProperty::ClonerRepeat:
    case SkinLogicProperty::TabIndex:
        return shortest(m_single->value());
    case SkinLogicProperty::Visible:
        return m_choice->currentIndex() == 1 ? QStringLiteral("false") : QStringLiteral("true");
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::TextColor:
        return logicColorText(m_color->color());
    case SkinLogicProperty::BorderColor: {
        // Checked through the block's element, so without a block or with its element gone the old
        // text stays as well.
        if (!dynamic_cast<SkinElementAbstractRectangle *>(element.data()))
            return old;
        // The form the editor shows is the form it writes.
        if (m_colorSplit->isSplit()) {
            QStringList parts;
            for (int i = 0; i < 4; ++i)
                parts.append(logicColorText(m_colorSplit->splitValue(i).value<QColor>()));
            return parts.join(QLatin1Char('|'));
        }
        return logicColorText(m_colorSplit->singleValue().value<QColor>());
    }
    case SkinLogicProperty::BorderRadius:
    case SkinLogicProperty::ImageBorderRadius: {
        // The plain radius needs a rectangle element, whereas the image radius only needs a
        // resizable one.
        const bool fits = m_property == SkinLogicProperty::BorderRadius
            ? dynamic_cast<SkinElementRectangle *>(element.data()) != nullptr
            : dynamic_cast<SkinElementResizable *>(element.data()) != nullptr;
        if (!fits)
            return old;
        if (m_radiusSplit->isSplit()) {
            QStringList parts;
            for (int i = 0; i < 4; ++i)
                parts.append(QString::number(m_radiusSplit->splitValue(i).toInt()));
            return parts.join(QLatin1Char('|'));
        }
        return QString::number(m_radiusSplit->singleValue().toInt());
    }
    case SkinLogicProperty::Text:
        return m_textEdit->value();
    case SkinLogicProperty::ExternalUrl:
    case SkinLogicProperty::PdfFile:
    case SkinLogicProperty::CssClasses:
        return m_line1->text();
    case SkinLogicProperty::Variable:
        if (!block || !block->variable)
            return old;
        if (m_line1)
            return m_line1->text();
        if (m_single)
            return shortest(m_single->value());
        if (m_choice)
            return m_choice->currentIndex() == 1 ? QStringLiteral("false") : QStringLiteral("true");
        return old;
    default:
        return old;
    }
}

// Slot for all the value controls. It compares texts first because editingFinished also comes when
// nothing was changed, and an unneeded signalEdited would report an edit that did not happen.
void ExpressionBlock::newValueEdited()
{
    if (m_constructing || isFilterMode())
        return;
    const QString text = newValueText();
    if (text != m_expression->newValue) {
        m_expression->newValue = text;
        emit signalEdited();
    }
}

// Passes on the condition table's edits. Unlike newValueEdited it also works in filter mode, where
// the table is the only editor.
void ExpressionBlock::emitEdited()
{
    emit signalEdited();
}

// Only asks for the move; the list order is not touched here. updateButtons reads that order, so
// it must be called after the receiver has moved the expression.
void ExpressionBlock::moveUpClicked()
{
    emit signalMoveUp(this);
}

void ExpressionBlock::moveDownClicked()
{
    emit signalMoveDown(this);
}

// Returns the live list that holds the expression, not a copy, so a change to it takes effect at
// once. The result is null if the expression has neither a filter list in filter mode nor a block
// otherwise.
QList<SkinElementLogicExpressionSPtr> *ExpressionBlock::ownerList() const
{
    if (isFilterMode())
        return m_expression->filterList;
    return m_expression->block ? &m_expression->block->expressions : nullptr;
}

// Removes the expression from its list and this widget with it. The last remaining expression is
// refused with a warning unless force is set, as a block or filter must keep at least one when the
// user deletes.
void ExpressionBlock::deleteClicked(bool force)
{
    QList<SkinElementLogicExpressionSPtr> *list = ownerList();
    if (!list)
        return;
    if (list->size() == 1 && !force) {
        FhAsker::warning(tr("Warning"), isFilterMode() ? tr("You cannot delete the last expression in an action filter!")
                                                       : tr("You cannot delete the last expression in a logic block!"));
        return;
    }
    list->removeAll(m_expression);
    // Deletion waits for the event loop, so receivers of signalDeleted can still use the pointer,
    // and the click handler of the remove button, a child of this widget, can finish first.
    deleteLater();
    emit signalDeleted(this);
}

// Hides the direction that leads nowhere: the first expression has no "up", the last no "down",
// and a single one neither. To be called for the blocks of a list whenever its order or length
// changes.
void ExpressionBlock::updateButtons()
{
    const QList<SkinElementLogicExpressionSPtr> *list = ownerList();
    if (isFilterMode() || !list || !m_up)
        return;
    m_up->setVisible(list->isEmpty() || list->constFirst() != m_expression);
    m_down->setVisible(list->isEmpty() || list->constLast() != m_expression);
}

void ExpressionBlock::showOrLabel()
{
    if (!m_or || !isFilterMode() || !m_expression->filterList)
        return;
    // After the first filter expression is deleted, the next one moves to index 0 and must lose
    // its "or". An expression no longer in the list gives -1 and is hidden too.
    const int index = int(m_expression->filterList->indexOf(m_expression));
    m_or->setVisible(index > 0);
}

// Switches between absolute values and changes relative to the element. Every property gets the
// delta on its labels, but only position, size and angle have numbers to convert. With
// convertValues set, each changed control signals newValueEdited, which stores the converted text.
// CSS text lines are left as they are.
void ExpressionBlock::setLogicMode(bool additiveMode, bool convertValues)
{
    // Guards against converting twice, which would subtract or add the element's own value a
    // second time.
    if (additiveMode == m_additive)
        return;
    m_additive = additiveMode;
    if (m_label1)
        m_label1->setAdditive(additiveMode);
    if (m_label2)
        m_label2->setAdditive(additiveMode);
    const SkinElementLogicBlock *block = m_expression->block;
    const SkinElementSPtr element = block ? block->element.toStrongRef() : SkinElementSPtr();
    switch (m_property) {
    case SkinLogicProperty::Position: {
        DefaultValueSpinBox *spins[2] = {m_spin1, m_spin2};
        for (int i = 0; i < 2; ++i) {
            DefaultValueSpinBox *s = spins[i];
            if (!s)
                continue;
            s->setEmptyAllowed(!additiveMode);
            if (convertValues && element) {
                const double v = s->value() < s->minimum() + 1 ? 0 : s->value();
                const double coordinate = i == 0 ? element->x : element->y;
                // With the element at x = 100, an absolute 150 becomes a change of 50, and
                // switching back gives 50 + 100 = 150.
                s->setValue(additiveMode ? v - coordinate : v + coordinate);
            }
        }
        break;
    }
    case SkinLogicProperty::Size: {
        auto *sized = dynamic_cast<SkinElementResizable *>(element.data());
        DefaultValueSpinBox *spins[2] = {m_spin1, m_spin2};
        for (int i = 0; i < 2; ++i) {
            DefaultValueSpinBox *s = spins[i];
            if (!s || !sized)
                continue;
            // Read before the minimum changes, since raising it clamps the value. For a width of
            // 200 and a change of -50, a minimum of 0 would turn -50 into 0; the saved number
            // still gives -50 + 200 = 150.
            const double old = s->value();
            s->setEmptyAllowed(!additiveMode);
            s->setMinimum(additiveMode ? -s->maximum() : 0);
            if (convertValues) {
                // The element's size must be in the unit of the field: the stored width or height
                // for other units, the pixel size for pixels.
                const int unit = i == 0 ? sized->widthUnit : sized->heightUnit;
                const double size = unit != SkinUnit::Pixels ? (i == 0 ? sized->width : sized->height)
                                                             : (i == 0 ? sized->pixelWidth() : sized->pixelHeight());
                s->setValue(additiveMode ? old - size : old + size);
            }
        }
        break;
    }
    case SkinLogicProperty::Angle:
        // For an element turned by 30, an absolute 90 becomes 60 and back again; results beyond
        // 360 either way are clamped by the spin box.
        if (convertValues && element && m_single)
            m_single->setValue(additiveMode ? m_single->value() - element->angle : m_single->value() + element->angle);
        break;
    default:
        break;
    }
}
