/*
 * Builds the dialog around a working copy of one logic block and keeps its parts in step: the
 * expression editors, the default value row, the transition controls and the buttons. The
 * constructor finds or creates the block, then makes an ExpressionBlock for each expression; their
 * signals come back to slots here that mark the dialog modified or change the order. Edits go
 * straight into m_block, so accept only checks it and emits it. Screen order and the order of
 * m_block->expressions must match, which moveBlock and paste take care of. Code that may find the
 * skin model gone asks the weak pointer first.
 */
#include "logiceditor.h"

#include "expressionblock.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhproject.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinelementabstractrectangle.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinlogicclipboard.h"
#include "skinlogicresources.h"
#include "skinvocabulary.h"
#include "splitvalueswidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Durations are typed in seconds and kept in whole milliseconds.
int toMilliseconds(double seconds)
{
    // Rounds instead of cutting off: a product such as 1000.9999 that falls just short of a whole
    // number still gives 1001 and does not lose a millisecond.
    return int(std::lround(seconds * 1000.0));
}

// CSS text wins over the number and is shown as typed. Otherwise pixels get no decimals and other
// units two: 120 in pixels reads "120", 50 in another unit reads "50.00".
QString unitValue(bool css, const QString &cssText, int unit, double value)
{
    if (css)
        return cssText;
    return QString::number(value, 'f', unit != SkinUnit::Pixels ? 2 : 0);
}

QLineEdit *readOnlyLine(const QString &text, QWidget *parent)
{
    auto *l = new QLineEdit(text, parent);
    l->setReadOnly(true);
    return l;
}
} // namespace

// The order of the steps matters. The block comes first, then its expression editors, because
// buildDefaultValueRow reads m_block and takes its field widths from the editor created last. The
// transition controls follow, and the buttons come last, since their enabled state depends on
// whether a block was found.
LogicEditor::LogicEditor(QSharedPointer<SkinModel2> model, SkinElementSPtr element, SkinVariable *variable,
                         int property, bool isNew, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_window(parent)
    , m_element(element)
    , m_variable(variable)
    , m_property(property)
    , m_isNew(isNew)
{
    initSkinLogicResources();
    setWindowTitle(tr("Logic Block Settings"));
    setMinimumWidth(720);
    auto *layout = new QVBoxLayout(this);

    auto *group = new QGroupBox(tr("Logic Block"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *top = new QHBoxLayout;
    top->addWidget(new FhInfoIcon(tr("See the documentation on logic blocks."), QStringLiteral("skin-logic"),
                                  QString(), group));
    top->addStretch();
    m_add = new QPushButton(group);
    m_add->setFlat(true);
    m_add->setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    m_add->setIconSize(QSize(20, 20));
    m_add->setToolTip(tr("Add Expression"));
    m_add->setMaximumWidth(25);
    m_add->setDefault(false);
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &LogicEditor::addClicked);
    top->addWidget(m_add);
    groupLayout->addLayout(top);

    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(260);
    auto *content = new QWidget(scroll);
    m_expressionLayout = new QVBoxLayout(content);
    m_expressionLayout->setSpacing(0);
    scroll->setWidget(content);
    groupLayout->addWidget(scroll);

    // The element takes precedence; the variable is consulted only when there is no element.
    // Either may have no block for this property yet, and then existing stays null, which the
    // lines below treat as a new block.
    SkinElementLogicBlockSPtr existing;
    if (m_element)
        existing = m_element->logicBlock(property);
    else if (m_variable)
        existing = m_variable->logicBlock;
    if (existing) {
        m_block = SkinElementLogicBlockSPtr::create(*existing);
        // Walks the expressions of the copy, so each editor changes m_block and not the block held
        // by the element or variable. addExpressionBlock creates only the editor and leaves this
        // list alone, so the loop does not alter what it walks.
        for (const SkinElementLogicExpressionSPtr &e : std::as_const(m_block->expressions))
            addExpressionBlock(e);
        updateMoveButtons();
    } else if (m_element) {
        m_block = SkinElementLogicBlockSPtr::create(m_element, property);
    } else {
        m_block = SkinElementLogicBlockSPtr::create(m_variable);
    }
    // Must stay the last item: it pushes the editors to the top, and addExpressionBlock recognises
    // it as the place before which later editors go.
    m_expressionLayout->addStretch(10);
    // A new block opens with one expression ready to fill in. This runs after the stretch is
    // added, so the editor goes in before it.
    if (!existing)
        addClicked();

    auto *line = new QFrame(group);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    groupLayout->addWidget(line);
    buildDefaultValueRow(groupLayout);
    layout->addWidget(group, 2);

    m_transition = new QGroupBox(tr("Transition"), this);
    auto *t = new QHBoxLayout(m_transition);
    m_enabled = new QCheckBox(tr("Enabled"), m_transition);
    m_enabled->setChecked(existing && existing->transitionEnabled);
    t->addWidget(m_enabled);
    t->addSpacing(15);
    t->addWidget(new QLabel(tr("Duration:"), m_transition));
    m_duration = new QDoubleSpinBox(m_transition);
    m_duration->setRange(0, 10);
    m_duration->setSuffix(tr("sec"));
    // Set before the value, because a double spin box rounds to its decimals and has two by
    // default: a stored 128 ms would otherwise turn from 0.128 into 0.13.
    m_duration->setDecimals(3);
    m_duration->setValue(existing ? existing->transitionTime / 1000.0 : 1.0);
    t->addWidget(m_duration);
    t->addSpacing(5);
    t->addWidget(new QLabel(tr("Easing Function:"), m_transition));
    m_easing = new QComboBox(m_transition);
    // The id travels as item data, and reading and writing go through that data, not the list
    // position. A stored id outside 0 to 5 is not found, findData gives -1, and the max below
    // selects the first entry.
    for (int id = 0; id <= 5; ++id)
        m_easing->addItem(SkinVocabulary::displayName(SkinEnum::TimingFunction, id), id);
    m_easing->setCurrentIndex(std::max(0, m_easing->findData(existing ? existing->transitionTimingFunction : 0)));
    t->addWidget(m_easing);
    t->addSpacing(5);
    t->addWidget(new QLabel(tr("Delay:"), m_transition));
    m_delay = new QDoubleSpinBox(m_transition);
    m_delay->setRange(0, 10);
    m_delay->setSuffix(tr("sec"));
    m_delay->setDecimals(3);
    m_delay->setValue(existing ? existing->transitionDelay / 1000.0 : 0.0);
    t->addWidget(m_delay);
    t->addStretch();
    // Connected only now that all four controls exist and hold their start values. The slot reads
    // all of them at once, so a signal from an earlier setValue would reach controls that were not
    // created yet.
    connect(m_enabled, &QCheckBox::stateChanged, this, &LogicEditor::slotTransitionChanged);
    connect(m_duration, &QDoubleSpinBox::valueChanged, this, &LogicEditor::slotTransitionChanged);
    connect(m_delay, &QDoubleSpinBox::valueChanged, this, &LogicEditor::slotTransitionChanged);
    connect(m_easing, &QComboBox::currentIndexChanged, this, &LogicEditor::slotTransitionChanged);
    layout->addWidget(m_transition);
    // Run once by hand so that the block holds what the controls show and the duration, easing and
    // delay fields are greyed out when the transition is off.
    slotTransitionChanged();
    // For a variable the group is only hidden, not left out, so the slots and the paste code can
    // use its controls without null checks.
    if (!m_element)
        m_transition->hide();

    auto *box = new QDialogButtonBox(this);
    // These three have the reset role, so a click neither accepts nor rejects the dialog;
    // buttonClicked decides what happens. They are also barred from being the default button,
    // which keeps the Enter key from triggering them.
    m_deleteButton = box->addButton(tr("Delete"), QDialogButtonBox::ResetRole);
    m_copyButton = box->addButton(tr("Copy"), QDialogButtonBox::ResetRole);
    m_pasteButton = box->addButton(tr("Paste"), QDialogButtonBox::ResetRole);
    for (QPushButton *b : {m_deleteButton, m_copyButton, m_pasteButton}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    box->addButton(QDialogButtonBox::Cancel);
    box->addButton(QDialogButtonBox::Ok);
    // There is something to delete only when the dialog edits a block that is already there.
    m_deleteButton->setEnabled(!m_isNew && existing);
    m_pasteButton->setEnabled(SkinLogicClipboard::clipboardHoldsBlock());
    // Unlike the action filter dialog, Paste follows the clipboard, so a
    // block copied here can be pasted here.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, m_pasteButton,
            [this] { m_pasteButton->setEnabled(SkinLogicClipboard::clipboardHoldsBlock()); });
    connect(box, &QDialogButtonBox::accepted, this, &LogicEditor::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This signal also comes for OK and Cancel, in addition to accepted and rejected;
    // buttonClicked has no branch for those two.
    connect(box, &QDialogButtonBox::clicked, this, &LogicEditor::buttonClicked);
    layout->addWidget(box);

    // For these properties the transition group is greyed out. Paste later asks whether the group
    // is enabled and so leaves their transition settings alone too.
    static const QList<int> noTransition = {SkinLogicProperty::Visible, SkinLogicProperty::Text,
                                            SkinLogicProperty::ClonerRepeat, SkinLogicProperty::ExternalUrl,
                                            SkinLogicProperty::PdfFile, SkinLogicProperty::TabIndex,
                                            SkinLogicProperty::CssClasses};
    if (noTransition.contains(property))
        m_transition->setEnabled(false);
}

LogicEditor::~LogicEditor() = default;

// Reads the order from the layout because m_blocks keeps the order of creation: moveBlock changes
// the layout and the expression list but not m_blocks. The stretch has no widget, so the cast
// gives null and it is skipped.
QList<ExpressionBlock *> LogicEditor::expressionBlocksInLayout() const
{
    QList<ExpressionBlock *> list;
    for (int i = 0; i < m_expressionLayout->count(); ++i)
        if (auto *b = qobject_cast<ExpressionBlock *>(m_expressionLayout->itemAt(i)->widget()))
            list.append(b);
    return list;
}

// Creates and wires the editor for an expression that is in m_block, or that the caller adds to
// it; this method does not touch the expression list.
ExpressionBlock *LogicEditor::addExpressionBlock(const SkinElementLogicExpressionSPtr &expression)
{
    auto *block = new ExpressionBlock(m_model.toStrongRef(), m_window, expression, m_property, this);
    connect(block, &ExpressionBlock::signalEdited, this, &LogicEditor::slotEdited);
    connect(block, &ExpressionBlock::signalDeleted, this, &LogicEditor::slotDeleted);
    connect(block, &ExpressionBlock::signalMoveUp, this, &LogicEditor::slotMoveUp);
    connect(block, &ExpressionBlock::signalMoveDown, this, &LogicEditor::slotMoveDown);
    // Directly before the stretch once that exists.
    const int count = m_expressionLayout->count();
    // With two editors and the stretch, count is 3 and the new editor goes in at index 2. While
    // the constructor loads the block there is no stretch yet, so the editor goes to the end.
    const bool hasStretch = count > 0 && m_expressionLayout->itemAt(count - 1)->spacerItem();
    m_expressionLayout->insertWidget(hasStretch ? count - 1 : count, block);
    m_blocks.append(block);
    // Kept as a guarded pointer, since the editor may be deleted. The default value row takes its
    // widths from it, and paste checks whether its expression is still empty.
    m_lastCreated = block;
    return block;
}

void LogicEditor::addClicked()
{
    if (!m_model.toStrongRef())
        return;
    // The expression joins the block before its editor is made, and the move buttons are refreshed
    // last, when the list and the layout both hold the new entry.
    auto expression = SkinElementLogicExpressionSPtr::create(m_block.data(), m_property);
    m_block->appendExpression(expression);
    addExpressionBlock(expression);
    updateMoveButtons();
}

void LogicEditor::updateMoveButtons()
{
    for (ExpressionBlock *b : std::as_const(m_blocks))
        b->updateButtons();
}

// Adds the row below the expressions: the mode selector where the block supports it, then a
// read-only view of the value the property has without logic. Needs a finished m_block and the
// expression editors. The layout passed in must be a box layout, because of the cast at the end.
void LogicEditor::buildDefaultValueRow(QLayout *groupLayout)
{
    auto *row = new QHBoxLayout;
    // For blocks without an additive mode m_mode stays null, and the code that uses it outside its
    // own slot tests for that.
    if (m_block->supportsAdditiveMode()) {
        row->addWidget(new QLabel(tr("Mode:"), this));
        m_mode = new QComboBox(this);
        m_mode->addItem(QIcon(QStringLiteral(":/images/logic_mode_selective.png")), tr("Absolute"));
        m_mode->addItem(QIcon(QStringLiteral(":/images/logic_mode_additive.png")), tr("Additive"));
        // Index 0 is absolute and 1 additive, as slotToggleLogicMode reads it back. It is set
        // before connecting, because the slot writes to m_defaultLabel, which is created further
        // down.
        m_mode->setCurrentIndex(m_block->additiveMode ? 1 : 0);
        connect(m_mode, &QComboBox::currentIndexChanged, this, &LogicEditor::slotToggleLogicMode);
        row->addWidget(m_mode);
    }
    row->addStretch(10);
    m_defaultLabel = new QLabel(tr("Default Value:"), this);
    if (m_mode) {
        m_defaultLabel->setText(m_block->additiveMode ? tr("Start Value") : tr("Default Value"));
        for (ExpressionBlock *b : std::as_const(m_blocks))
            b->setLogicMode(m_block->additiveMode, true);
    }
    row->addWidget(m_defaultLabel);
    row->addSpacing(10);

    m_defaultDisplay = new QWidget(this);
    auto *d = new QHBoxLayout(m_defaultDisplay);
    d->setContentsMargins(0, 0, 0, 0);
    // Null when the dialog edits a variable. The casts below then give null as well, as they do
    // for an element of another type, and the cases of the switch that need them show nothing.
    SkinElement *e = m_element.data();
    auto *sized = dynamic_cast<SkinElementResizable *>(e);
    auto *rect = dynamic_cast<SkinElementRectangle *>(e);
    auto *box = dynamic_cast<SkinElementAbstractRectangle *>(e);
    auto *text = dynamic_cast<SkinElementText *>(e);
    // Null when the block was loaded without expressions; the display fields then keep their
    // natural width instead of lining up with an editor.
    ExpressionBlock *last = m_lastCreated.data();
    auto pair = [&](const QString &l1, const QString &v1, const QString &l2, const QString &v2) {
        d->addWidget(new QLabel(l1, m_defaultDisplay));
        QLineEdit *a = readOnlyLine(v1, m_defaultDisplay);
        d->addWidget(a);
        d->addWidget(new QLabel(l2, m_defaultDisplay));
        QLineEdit *b = readOnlyLine(v2, m_defaultDisplay);
        d->addWidget(b);
        if (last) {
            fitDisplayWidth(a, last->firstValueEditor());
            fitDisplayWidth(b, last->secondValueEditor());
        }
    };
    auto single = [&](const QString &l, const QString &v) {
        d->addWidget(new QLabel(l, m_defaultDisplay));
        QLineEdit *a = readOnlyLine(v, m_defaultDisplay);
        d->addWidget(a);
        if (last)
            fitDisplayWidth(a, last->firstValueEditor());
    };
    auto swatch = [&](const QString &l, const QColor &c) {
        d->addWidget(new QLabel(l, m_defaultDisplay));
        auto *b = new FhColorButton;
        b->setParent(m_defaultDisplay);
        // The swatch only displays the colour: its dialog is switched off, so a click cannot pick
        // another one.
        b->setDialogEnabled(false);
        b->setColor(c, false);
        d->addWidget(b);
    };
    auto radius = [&](const QString &l, int value, const QList<int> &values, bool split) {
        d->addWidget(new QLabel(l, m_defaultDisplay));
        auto *w = new SplitValuesWidget(0, 1, m_defaultDisplay);
        w->setRange(0, 999);
        w->setSingleValue(value);
        w->setSplitValues(values);
        w->setValueMode(split);
        w->setEditable(false);
        d->addWidget(w);
    };
    // Each case shows the stored value of the element or variable, never a result of the
    // expressions. A property without a case leaves the display empty.
    switch (m_property) {
    case SkinLogicProperty::Position:
        if (e)
            pair(tr("X:"), unitValue(e->useXPosCss(), e->xPosCss(), e->xUnit(), e->x), tr("Y:"),
                 unitValue(e->useYPosCss(), e->yPosCss(), e->yUnit(), e->y));
        break;
    case SkinLogicProperty::Size:
        if (sized)
            pair(tr("Width:"),
                 unitValue(sized->useWidthCSS, sized->widthCSS, sized->widthUnit,
                           sized->widthUnit != SkinUnit::Pixels ? sized->width : sized->pixelWidth()),
                 tr("Height:"),
                 unitValue(sized->useHeightCSS, sized->heightCSS, sized->heightUnit,
                           sized->heightUnit != SkinUnit::Pixels ? sized->height : sized->pixelHeight()));
        break;
    // Scale factors are shown as percentages with as few digits as needed: 0.125 reads "12.5%".
    case SkinLogicProperty::Scaling:
        if (e)
            pair(tr("X:"), QStringLiteral("%1%").arg(QString::number(e->scaleX * 100.0, 'g', QLocale::FloatingPointShortest)),
                 tr("Y:"), QStringLiteral("%1%").arg(QString::number(e->scaleY * 100.0, 'g', QLocale::FloatingPointShortest)));
        break;
    case SkinLogicProperty::Angle:
        if (e)
            single(tr("Angle:"), QString::number(e->angle, 'f', 1));
        break;
    case SkinLogicProperty::Visible:
        if (e)
            single(tr("Visible:"), e->visible ? tr("true") : tr("false"));
        break;
    case SkinLogicProperty::Alpha:
        if (e)
            single(tr("Alpha:"), QString::number(e->alpha, 'f', 3));
        break;
    case SkinLogicProperty::BackgroundColor:
        if (rect)
            swatch(tr("Background Color:"), rect->backgroundColor);
        break;
    case SkinLogicProperty::BorderColor:
        if (box) {
            d->addWidget(new QLabel(tr("Border Color:"), m_defaultDisplay));
            auto *w = new SplitValuesWidget(1, 0, m_defaultDisplay);
            w->setSingleValue(QVariant(box->borderColor));
            w->setSplitColors(box->borderColorSplitValues);
            w->setValueMode(box->splitBorderColor);
            w->setEditable(false);
            d->addWidget(w);
        }
        break;
    case SkinLogicProperty::BorderRadius:
        if (rect)
            radius(tr("Border Radius:"), rect->borderRadius, rect->borderRadiusSplitValues, rect->splitBorderRadius);
        break;
    case SkinLogicProperty::ImageBorderRadius:
        if (sized)
            radius(tr("Image Border Radius:"), sized->imageBorderRadius, sized->imageBorderRadiusSplitValues,
                   sized->splitImageBorderRadius);
        break;
    case SkinLogicProperty::Text:
        if (text) {
            d->addWidget(new QLabel(tr("Text:"), m_defaultDisplay));
            // Text that begins with this marker is shown as Markdown, without the leading comment.
            // If the closing mark is at index 8, the shown part begins at index 11, after its
            // three characters; without a closing mark nothing is shown.
            if (text->text.startsWith(QLatin1String("<!-- /"))) {
                const int end = text->text.indexOf(QLatin1String("-->"));
                const QString shown = end < 0 ? QString() : text->text.mid(end + 3);
                auto *label = new QLabel(m_defaultDisplay);
                label->setTextFormat(Qt::MarkdownText);
                label->setText(shown);
                label->setFixedHeight(50);
                // The label is only 50 pixels high, so the tooltip carries the whole text.
                label->setToolTip(markdownToHtml(shown));
                d->addWidget(label);
            } else {
                auto *plain = new QPlainTextEdit(text->text, m_defaultDisplay);
                plain->setReadOnly(true);
                plain->setFixedHeight(50);
                d->addWidget(plain);
            }
        }
        break;
    case SkinLogicProperty::TextColor:
        if (text)
            swatch(tr("Text Color:"), text->textColor);
        break;
    case SkinLogicProperty::ClonerRepeat:
        if (auto *cloner = dynamic_cast<SkinElementCloner *>(e))
            single(tr("Cloner Repeat:"),
                   QString::number(cloner->clonerRepeat, 'f', cloner->clonerRepeatUnit == SkinUnit::Percent ? 2 : 0));
        break;
    case SkinLogicProperty::ExternalUrl:
        if (auto *external = dynamic_cast<SkinElementExternal *>(e))
            single(tr("External URL:"), external->url);
        break;
    // The one case that reads the variable instead of the element.
    case SkinLogicProperty::Variable:
        if (m_variable)
            single(tr("Variable - %1:").arg(m_variable->name), m_variable->initValue);
        break;
    case SkinLogicProperty::PdfFile:
        if (auto *pdf = dynamic_cast<SkinElementPdf *>(e))
            single(tr("PDF File:"), pdf->pdfFile);
        break;
    case SkinLogicProperty::TabIndex:
        if (e)
            single(tr("Tab Index:"), QString::number(e->tabIndex));
        break;
    case SkinLogicProperty::CssClasses:
        if (e)
            single(tr("CSS Classes:"), e->cssClasses);
        break;
    default:
        break;
    }
    row->addWidget(m_defaultDisplay);
    int left = 0, topMargin = 0, right = 0, bottom = 0;
    groupLayout->getContentsMargins(&left, &topMargin, &right, &bottom);
    // Repeats the right margin of the surrounding layout as extra space at the end of the row.
    row->addSpacing(right);
    static_cast<QBoxLayout *>(groupLayout)->addLayout(row);
}

// Gives a display field the width of the matching editor so that the default value lines up with
// the values above it. Either pointer may be null, and then nothing changes.
void LogicEditor::fitDisplayWidth(QWidget *display, QWidget *editor) const
{
    if (!display || !editor)
        return;
    // Line edits get a fixed 120 pixels for properties numbered up to Size, others the width the
    // editor asks for. The comparison relies on the numbering of SkinLogicProperty, so renumbering
    // it changes which properties get 120.
    display->setFixedWidth(qobject_cast<QLineEdit *>(editor) && m_property <= SkinLogicProperty::Size
                               ? 120
                               : editor->sizeHint().width());
}

void LogicEditor::slotEdited()
{
    m_modified = true;
}

// Drops the editor from the layout and from m_blocks, then refreshes the others, because a
// neighbour may now be first or last. The expression list of m_block is not changed here.
void LogicEditor::slotDeleted(ExpressionBlock *exprBlock)
{
    m_expressionLayout->removeWidget(exprBlock);
    m_blocks.removeAll(exprBlock);
    m_modified = true;
    updateMoveButtons();
}

// Moves an editor and its expression by the same step, so that screen and block keep one order.
// Both positions are looked up first, and nothing moves if either is missing or the target lies
// outside the list, which also keeps editors above the stretch.
void LogicEditor::moveBlock(ExpressionBlock *exprBlock, int delta)
{
    const int layoutIndex = m_expressionLayout->indexOf(exprBlock);
    const int listIndex = int(m_block->expressions.indexOf(exprBlock->expression()));
    if (layoutIndex < 0 || listIndex < 0)
        return;
    const int target = listIndex + delta;
    if (target < 0 || target >= m_block->expressions.size())
        return;
    m_expressionLayout->removeWidget(exprBlock);
    // The old index plus delta is right in both directions. Moving index 1 down: after the removal
    // its neighbour has slid to 1, so inserting at 2 puts the editor behind it.
    m_expressionLayout->insertWidget(layoutIndex + delta, exprBlock);
    m_block->expressions.move(listIndex, target);
    updateMoveButtons();
    m_modified = true;
}

void LogicEditor::slotMoveUp(ExpressionBlock *exprBlock)
{
    moveBlock(exprBlock, -1);
}

void LogicEditor::slotMoveDown(ExpressionBlock *exprBlock)
{
    moveBlock(exprBlock, 1);
}

// Only reachable when m_mode exists. The label, the block and every editor must change together,
// since the row shows a start value in additive mode and a default value otherwise.
void LogicEditor::slotToggleLogicMode()
{
    const bool additive = m_mode->currentIndex() == 1;
    m_defaultLabel->setText(additive ? tr("Start Value") : tr("Default Value"));
    m_block->additiveMode = additive;
    for (ExpressionBlock *b : std::as_const(m_blocks))
        b->setLogicMode(additive, true);
}

// Shared by all four transition controls: each change writes the whole set to the block, with
// times in milliseconds. Switching the transition off greys out the other fields but keeps their
// values.
void LogicEditor::slotTransitionChanged()
{
    m_block->transitionEnabled = m_enabled->isChecked();
    m_block->transitionTime = toMilliseconds(m_duration->value());
    m_block->transitionTimingFunction = m_easing->currentData().toInt();
    m_block->transitionDelay = toMilliseconds(m_delay->value());
    m_modified = true;
    m_duration->setEnabled(m_enabled->isChecked());
    m_easing->setEnabled(m_enabled->isChecked());
    m_delay->setEnabled(m_enabled->isChecked());
}

void LogicEditor::accept()
{
    // The first expression without conditions stops the OK: the warning appears, nothing is
    // emitted and the dialog stays open with its edits.
    for (const SkinElementLogicExpressionSPtr &e : std::as_const(m_block->expressions)) {
        if (e->conditions.isEmpty()) {
            FhAsker::warning(tr("Warning"), tr("This logic block contains expressions without conditions.\n"
                                               "Please make sure that all expressions have at least one condition!"));
            return;
        }
    }
    if (m_modified) {
        // The receiver gets the working block itself, not another copy, and gets it before the
        // dialog closes.
        if (m_isNew)
            emit signalCreateLogicBlock(m_block);
        else
            emit signalModifyLogicBlock(m_block);
    }
    QDialog::accept();
}

void LogicEditor::buttonClicked(QAbstractButton *button)
{
    if (button == m_deleteButton) {
        // The removal is announced first, then the dialog is rejected, so accept does not run and
        // no create or modify signal follows.
        emit signalRemoveLogicBlock(m_block);
        reject();
    } else if (button == m_copyButton) {
        slotCopyLogicBlock();
    } else if (button == m_pasteButton) {
        slotPasteLogicBlock();
    }
}

void LogicEditor::slotCopyLogicBlock()
{
    // Takes the working block, so edits that have not been confirmed with OK are copied too.
    QApplication::clipboard()->setText(SkinLogicClipboard::blockText(*m_block));
}

// Adds the expressions from the clipboard after the existing ones instead of replacing them. The
// transition settings are taken over only if the user agrees, the additive mode without asking.
void LogicEditor::slotPasteLogicBlock()
{
    if (!m_model.toStrongRef())
        return;
    QDomDocument doc;
    if (!SkinLogicClipboard::readBlock(doc)) {
        updateMoveButtons();
        return;
    }
    HlvConfigSkinElementLogic view(doc.documentElement());
    if (m_transition->isEnabled()) {
        const bool enabled = view.transitionEnabled();
        const int time = view.transitionTime();
        const int timing = view.transitionTimingFunction();
        const int delay = view.transitionDelay();
        // Compared in stored units, whole milliseconds and ids, so the question appears only when
        // at least one setting differs.
        if (enabled != m_block->transitionEnabled || time != m_block->transitionTime
            || timing != m_block->transitionTimingFunction || delay != m_block->transitionDelay) {
            const FhAsker::Button answer = FhAsker::ask(
                {FhAsker::Question, tr("Transition Settings"),
                 tr("The transition settings of the current logic block are different from those in the clipboard.\n"
                    "Do you want to keep the current transition settings, or copy the settings from the clipboard?"),
                 FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::Yes, QString(),
                 {{FhAsker::Yes, tr("Keep")}, {FhAsker::No, tr("Copy")}}});
            if (answer == FhAsker::No) {
                // Goes through the controls, whose slot writes to the block, so both stay equal:
                // 1500 ms is set as 1.5 and comes back as 1500. Any answer but No keeps the
                // current settings.
                m_enabled->setChecked(enabled);
                m_duration->setValue(time / 1000.0);
                m_easing->setCurrentIndex(std::max(0, m_easing->findData(timing)));
                m_delay->setValue(delay / 1000.0);
            }
        }
    }
    const QList<HlvConfigSkinElementLogicExpression *> &expressions = view.expressions();
    // Removes an expression that is still empty, such as the one a new block starts with. Left in
    // place, its lack of conditions would make accept refuse the block.
    if (!expressions.isEmpty() && m_lastCreated && m_lastCreated->expression()->conditions.isEmpty())
        m_lastCreated->deleteClicked(true);
    // A missing or unknown keyword reads as Position.
    const bool sameProperty = view.logicProperty() == m_property;
    for (HlvConfigSkinElementLogicExpression *node : expressions) {
        auto expression = SkinElementLogicExpressionSPtr::create(m_block.data(), m_property);
        SkinLogicClipboard::loadConditions(node->element(), expression);
        // Conditions fit any property, but a new value belongs to the property it was written for:
        // a colour would make no sense as a position. Copied from another property, the expression
        // keeps its initial value.
        if (sameProperty)
            expression->newValue = node->newValue();
        m_block->appendExpression(expression);
        addExpressionBlock(expression);
    }
    m_block->additiveMode = view.additiveMode();
    if (m_mode) {
        // Without the blocker, slotToggleLogicMode would run and call setLogicMode with true,
        // where the pasted values must stay as they are.
        const QSignalBlocker block(m_mode);
        m_mode->setCurrentIndex(m_block->additiveMode ? 1 : 0);
        // Every editor and the label follow the block's mode, without converting values.
        m_defaultLabel->setText(m_block->additiveMode ? tr("Start Value") : tr("Default Value"));
        for (ExpressionBlock *b : std::as_const(m_blocks))
            b->setLogicMode(m_block->additiveMode, false);
    }
    m_modified = true;
    updateMoveButtons();
}
