/*
 * Builds the rows that edit text elements, shows the selection's common values in them and sends
 * the user's changes on as elements. A change in a widget reaches dispatch, which puts the new
 * value into a fresh SkinElementText, the carrier, and passes it to sendElement with the id of the
 * one property that counts. fill runs the other way: it compares the selected elements and writes
 * the shared value, or a mixed state, into each widget. The text dialog and the padding reset
 * build their carriers themselves and do not go through dispatch.
 */
#include "skinpropertiestext.h"

#include "skinproperties.h"

#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "fhskincontroller.h"
#include "placeholdersmenu.h"
#include "resetlabel.h"
#include "skinelementtext.h"
#include "skinpropertiessplit.h"
#include "skinvocabulary.h"
#include "splitvalueswidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The position in this list is the value an element stores, not the CSS weight: "bold" is 1, "400"
// is 7 and "700" is 10. Inserting or reordering keywords would change the meaning of stored
// values, and the loop that fills the combo box counts to 14, the length of this list.
const char *const weightKeywords[] = {"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                      "400",    "500",  "600",    "700",     "800", "900", "inherit"};

// Marked Markdown or HTML text keeps its own editor; placeholders go into plain text only.
bool isMarked(const QString &text)
{
    // Only the very start counts, so a blank or a line break before the mark makes the text plain.
    return text.startsWith(QLatin1String("<!-- /"));
}

} // namespace

SkinPropertiesText::SkinPropertiesText(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    // The content widget must arrive with a grid layout already set; the static cast does not
    // check it.
    auto *g = static_cast<QGridLayout *>(c->layout());
    // Spare width goes to column 2, so the sub-labels in column 1, such as "Size:" and "Weight:",
    // stay as narrow as their text.
    g->setColumnStretch(1, 0);
    g->setColumnStretch(2, 100);
    // Makes a switch that reports its changes like the other rows; dispatch later tells the boxes
    // apart by their pointers.
    auto check = [this, c](const QString &text) {
        auto *box = new QCheckBox(text, c);
        connect(box, &QCheckBox::stateChanged, this, &SkinPropertiesText::slotPropertyModified);
        return box;
    };

    g->addWidget(m_panel->logicLabelCell(new QLabel(tr("Text:"), c), 10), 0, 0, Qt::AlignTop);
    textField = new FhMarkdownHtmlLineEdit(tr("Text"), false, QString(), true, c);
    textField->setMinimumWidth(100);
    g->addWidget(textField, 0, 1, 1, 3);
    connect(textField, &FhMarkdownHtmlLineEdit::textChanged, this, &SkinPropertiesText::slotPropertyModified);
    // The field's own editor knows only a tour's placeholders; the text
    // dialog of the panel offers the skin's, so it edits a marked text.
    disconnect(textField->editButton(), &QPushButton::clicked, textField, nullptr);
    // Both calls cut just the connections that end at textField itself. Left in place, they would
    // open the field's own editor in addition to openTextEdit.
    disconnect(textField->preview(), &FhClickLabel::mouseDoubleClick, textField, nullptr);
    connect(textField->editButton(), &QPushButton::clicked, this, &SkinPropertiesText::openTextEdit);
    connect(textField->preview(), &FhClickLabel::mouseDoubleClick, this, &SkinPropertiesText::openTextEdit);

    placeholderButton = new QToolButton(c);
    placeholderButton->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    placeholderButton->setToolTip(tr("Insert Placeholder"));
    placeholderButton->setPopupMode(QToolButton::InstantPopup);
    placeholders = new PlaceholdersMenu(m_model.toStrongRef(), placeholderButton);
    placeholderButton->setMenu(placeholders);
    // The variable placeholders are set up each time the menu is about to open, so the list does
    // not depend on when the selection was last filled.
    connect(placeholders, &QMenu::aboutToShow, placeholders, &PlaceholdersMenu::initVariablesPlaceholders);
    connect(placeholders, &PlaceholdersMenu::insertPlaceholder, this, &SkinPropertiesText::slotInsertPlaceholder);
    g->addWidget(placeholderButton, 1, 1, 1, 3, Qt::AlignLeft);

    g->addWidget(m_panel->logicLabelCell(new QLabel(tr("Color:"), c), 11), 2, 0, Qt::AlignTop);
    // Made without a parent; adding it to the grid hands it to the content widget, which then owns
    // it.
    textColor = new FhColorButton;
    g->addWidget(textColor, 2, 1, 1, 2, Qt::AlignLeft);
    connect(textColor, &FhColorButton::signalColorChanged, this, &SkinPropertiesText::slotPropertyModified);

    g->addWidget(new QLabel(tr("Font:"), c), 3, 0);
    defaultFont = new QCheckBox(tr("Default"), c);
    g->addWidget(defaultFont, 3, 1, 1, 2);
    // Qt calls slots in the order they were connected, so the size and weight rows are switched on
    // or off before the change is sent.
    connect(defaultFont, &QCheckBox::stateChanged, this, &SkinPropertiesText::slotDefaultFontChanged);
    connect(defaultFont, &QCheckBox::stateChanged, this, &SkinPropertiesText::slotPropertyModified);

    fontSizeLabel = new QLabel(tr("Size:"), c);
    fontSize = new QSpinBox(c);
    fontSize->setSuffix(tr("px"));
    // The box clamps what it is given: an element with size 600 would show as 500.
    fontSize->setRange(5, 500);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(fontSize);
    sizeRow->addStretch();
    g->addWidget(fontSizeLabel, 4, 1);
    g->addLayout(sizeRow, 4, 2, 1, 2);
    connect(fontSize, &QSpinBox::valueChanged, this, &SkinPropertiesText::slotPropertyModified);

    fontWeightLabel = new QLabel(tr("Weight:"), c);
    fontWeight = new QComboBox(c);
    // The items are added before the signal is connected. The first item moves the current index
    // from -1 to 0, which would otherwise count as an edit.
    for (int i = 0; i < 14; ++i)
        fontWeight->addItem(QString::fromLatin1(weightKeywords[i]), i);
    auto *weightRow = new QHBoxLayout;
    weightRow->addWidget(fontWeight);
    weightRow->addStretch();
    g->addWidget(fontWeightLabel, 5, 1);
    g->addLayout(weightRow, 5, 2, 1, 2);
    connect(fontWeight, &QComboBox::currentIndexChanged, this, &SkinPropertiesText::slotPropertyModified);
    // The rows start disabled although the "Default" box starts unchecked; the first fill brings
    // the two into step.
    for (QWidget *w : {static_cast<QWidget *>(fontSizeLabel), static_cast<QWidget *>(fontSize),
                       static_cast<QWidget *>(fontWeightLabel), static_cast<QWidget *>(fontWeight)})
        w->setEnabled(false);

    g->addWidget(new QLabel(tr("Align:"), c), 6, 0);
    g->addWidget(new QLabel(tr("Horizontal:"), c), 6, 1);
    textAlign = new QComboBox(c);
    // The item position is the stored alignment: left 0, center 1, right 2, justify 3. dispatch
    // and fill use the index directly, so the order must stay. The vertical box below works the
    // same way with top 0, center 1 and bottom 2.
    const QStringList horizontal{tr("Left"), tr("Center"), tr("Right"), tr("Justify")};
    for (int i = 0; i < horizontal.size(); ++i)
        textAlign->addItem(horizontal[i], i);
    g->addWidget(textAlign, 6, 2, Qt::AlignLeft);
    connect(textAlign, &QComboBox::currentIndexChanged, this, &SkinPropertiesText::slotPropertyModified);
    g->addWidget(new QLabel(tr("Vertical:"), c), 7, 1);
    textAlignVertical = new QComboBox(c);
    const QStringList vertical{tr("Top"), tr("Center"), tr("Bottom")};
    for (int i = 0; i < vertical.size(); ++i)
        textAlignVertical->addItem(vertical[i], i);
    g->addWidget(textAlignVertical, 7, 2, Qt::AlignLeft);
    connect(textAlignVertical, &QComboBox::currentIndexChanged, this, &SkinPropertiesText::slotPropertyModified);

    g->addWidget(new QLabel(tr("Formatting:"), c), 8, 0);
    wordWrap = check(tr("Word wrap"));
    autoSize = check(tr("Auto size"));
    scrollBar = check(tr("Scroll bar"));
    elide = check(tr("Enable trailing ellipses"));
    g->addWidget(wordWrap, 8, 1, 1, 2);
    g->addWidget(autoSize, 9, 1, 1, 2);
    g->addWidget(scrollBar, 10, 1, 1, 2);
    g->addWidget(elide, 11, 1, 1, 2);

    paddingLabel = new ResetLabel(tr("Padding:"), c);
    paddingSplit = new SplitValuesWidget(0, 0, c);
    paddingSplit->setRange(0, 999);
    g->addWidget(paddingLabel, 12, 0);
    g->addWidget(paddingSplit, 12, 1, 1, 2);
    connect(paddingLabel, &ResetLabel::doubleClicked, this, &SkinPropertiesText::slotResetPadding);
    // Switching between one value and split values, and editing either kind, all come in with
    // paddingSplit as the sender, so dispatch has a single branch for them.
    connect(paddingSplit, &SplitValuesWidget::valueModeChanged, this, &SkinPropertiesText::slotPropertyModified);
    connect(paddingSplit, &SplitValuesWidget::singleValueChanged, this, &SkinPropertiesText::slotPropertyModified);
    connect(paddingSplit, &SplitValuesWidget::splitValueChanged, this, &SkinPropertiesText::slotPropertyModified);
}

void SkinPropertiesText::slotDefaultFontChanged()
{
    // Size and weight are open only when the box is plainly unchecked. The partly checked state of
    // a mixed selection keeps them disabled, as a checked box does.
    const bool own = defaultFont->checkState() == Qt::Unchecked;
    fontSizeLabel->setEnabled(own);
    fontSize->setEnabled(own);
    fontWeightLabel->setEnabled(own);
    fontWeight->setEnabled(own);
}

void SkinPropertiesText::slotInsertPlaceholder(QString placeholder)
{
    auto *edit = qobject_cast<QPlainTextEdit *>(textField->editField());
    if (!edit)
        return;
    // Inserts at the cursor and replaces selected text, if there is some. The cursor is a copy,
    // but it edits the field's own document.
    edit->textCursor().insertText(placeholder);
    edit->setFocus(Qt::OtherFocusReason);
}

void SkinPropertiesText::slotResetPadding()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // Two properties change, so the macro joins them into one undo step. The model is tested
    // before it opens, so no return can leave it unclosed.
    m_panel->slotBeginUndoMacro(tr("Modify Element"));
    auto *split = new SkinElementText(model);
    // Split mode is turned off first, then the single padding is set to 0. Each carrier speaks for
    // one property only; the stored split values are not sent and so not reset.
    split->splitPadding = false;
    sendElement(SkinElementSPtr(split), SplitPadding);
    auto *single = new SkinElementText(model);
    single->padding = 0;
    sendElement(SkinElementSPtr(single), Padding);
    m_panel->slotEndUndoMacro();
}

void SkinPropertiesText::openTextEdit()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // On a selection with differing texts fill has emptied the field, so the dialog starts empty
    // too. The strong model pointer above keeps the model alive while the dialog is open.
    FhMultiLineInputDialog dialog(m_panel, tr("Enter Text"), tr("Text"), textField->value(), false, false);
    textDialog = &dialog;
    dialog.setObjectName(QStringLiteral("textEditDialog"));
    // The dialog's library cannot reach the skin's placeholders, so the
    // panel gives it the button, below the prompt.
    auto *button = new QToolButton(&dialog);
    button->setObjectName(QStringLiteral("dialogPlaceholderButton"));
    button->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    button->setToolTip(tr("Insert Placeholder"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new PlaceholdersMenu(model, button);
    button->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, menu, &PlaceholdersMenu::initVariablesPlaceholders);
    connect(menu, &PlaceholdersMenu::insertPlaceholder, &dialog, &FhMultiLineInputDialog::insertPlaceholder);
    if (auto *box = qobject_cast<QBoxLayout *>(dialog.layout()))
        box->insertWidget(1, button, 0, Qt::AlignLeft);
    bool accepted = false;
    const QString text = dialog.getText(&accepted);
    // Cleared before the text is sent, so whatever the change sets off no longer sees an open
    // dialog, although the object still exists until the method ends.
    textDialog = nullptr;
    // Cancelling sends nothing, while an accepted empty text is sent like any other.
    if (!accepted)
        return;
    auto *carrier = new SkinElementText(model);
    carrier->text = text;
    sendElement(SkinElementSPtr(carrier), Text);
}

void SkinPropertiesText::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    // Lets through just the widgets handled below. The last branch takes whatever is left as the
    // ellipsis switch, so a new widget needs an entry here and a branch of its own.
    if (s != textField && s != textColor && s != defaultFont && s != fontSize && s != fontWeight && s != textAlign
        && s != textAlignVertical && s != wordWrap && s != autoSize && s != scrollBar && s != elide
        && s != paddingSplit)
        return;
    if (active->kind() != SkinKind::Text)
        return;
    using T = SkinElementText;
    // Padding is spread over three properties: the single value, the split switch and the split
    // values. The shared helper picks what to send and calls back with the id as an int, which the
    // lambda turns back into the enum.
    if (s == paddingSplit) {
        SkinPropertiesSplit::edit<T, int>(
            paddingSplit, active, model, &T::padding, &T::splitPadding, &T::paddingSplitValues, Padding, SplitPadding,
            PaddingSplitValues, [this](const SkinElementSPtr &c, int id) { sendElement(c, PropertiesElements(id)); });
        return;
    }
    // The carrier is a raw pointer until the shared pointer at the end takes it over. No branch in
    // between may return, or it would leak.
    auto *c = new T(model);
    PropertiesElements id;
    if (s == textField) {
        c->text = textField->value();
        id = Text;
    } else if (s == textColor) {
        c->textColor = textColor->color();
        id = TextColor;
    } else if (s == defaultFont) {
        c->defaultFont = defaultFont->isChecked();
        id = DefaultFont;
    } else if (s == fontSize) {
        c->fontSize = fontSize->value();
        id = FontSize;
    } else if (s == fontWeight) {
        // Sends the item's data, the index into weightKeywords: choosing "700" sends 10.
        c->fontWeight = fontWeight->currentData().toInt();
        id = FontWeight;
    } else if (s == textAlign) {
        c->textAlign = textAlign->currentIndex();
        id = TextAlign;
    } else if (s == textAlignVertical) {
        c->textAlignVert = textAlignVertical->currentIndex();
        id = TextAlignVertical;
    } else if (s == wordWrap) {
        c->wordWrap = wordWrap->isChecked();
        id = WordWrap;
    } else if (s == autoSize) {
        c->autoSize = autoSize->isChecked();
        id = TextAutoSize;
    } else if (s == scrollBar) {
        c->scrollBar = scrollBar->isChecked();
        id = TextScrollbar;
    } else {
        c->elide = elide->isChecked();
        id = TextElide;
    }
    sendElement(SkinElementSPtr(c), id);
}

void SkinPropertiesText::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
{
    // The list must not be empty. The first element decides whether this section has anything to
    // show; with another type in front the widgets keep their old content.
    const auto *first = dynamic_cast<const SkinElementText *>(elements.first().data());
    if (!first || first->kind() != SkinKind::Text)
        return;
    // Tells whether the text elements agree with the first one in the value that get returns:
    // sizes 12, 12 and 16 give false. Elements of other types are skipped and do not count as a
    // difference.
    auto same = [&elements, first](auto get) {
        for (const SkinElementSPtr &e : elements) {
            if (const auto *t = dynamic_cast<const SkinElementText *>(e.data()); t && !(get(*t) == get(*first)))
                return false;
        }
        return true;
    };
    auto checkBox = [](QCheckBox *box, bool value, bool agree) {
        box->setCheckState(agree ? (value ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    const QString text = same([](const SkinElementText &t) { return t.text; }) ? first->text : QString();
    // Writes only a differing text, so a refresh that follows the user's own typing leaves the
    // editor alone.
    if (textField->value() != text)
        textField->setValue(text);
    // The first element alone decides this, also when the texts differ.
    placeholderButton->setVisible(!isMarked(first->text));
    placeholders->addPlaceholderGroups(model);

    const bool colorSame = same([](const SkinElementText &t) { return t.textColor; });
    // For differing colours the button gets an invalid colour, and the flag marks the mixed state.
    textColor->setColor(colorSame ? first->textColor : QColor(), !colorSame);
    checkBox(defaultFont, first->defaultFont, same([](const SkinElementText &t) { return t.defaultFont; }));
    // Called directly because setCheckState emits nothing when the state stays the same. On the
    // first fill with an unchecked box the size and weight rows would otherwise stay disabled.
    slotDefaultFontChanged();
    if (same([](const SkinElementText &t) { return t.fontSize; })) {
        fontSize->setValue(first->fontSize);
    } else {
        // clear empties the shown text but keeps the value, so the value is moved first. With 12
        // in the box it becomes 13, and typing 12 for all elements then counts as a change and is
        // reported.
        fontSize->stepUp();
        fontSize->clear();
    }
    // An index of -1 leaves the box blank. That happens for differing weights and also for a
    // stored value that is not in the list.
    fontWeight->setCurrentIndex(same([](const SkinElementText &t) { return t.fontWeight; })
                                    ? fontWeight->findData(first->fontWeight)
                                    : -1);
    textAlign->setCurrentIndex(same([](const SkinElementText &t) { return t.textAlign; }) ? first->textAlign : -1);
    textAlignVertical->setCurrentIndex(
        same([](const SkinElementText &t) { return t.textAlignVert; }) ? first->textAlignVert : -1);
    checkBox(wordWrap, first->wordWrap, same([](const SkinElementText &t) { return t.wordWrap; }));
    checkBox(autoSize, first->autoSize, same([](const SkinElementText &t) { return t.autoSize; }));
    checkBox(scrollBar, first->scrollBar, same([](const SkinElementText &t) { return t.scrollBar; }));
    checkBox(elide, first->elide, same([](const SkinElementText &t) { return t.elide; }));
    // Trailing ellipses can be switched only while the first element has neither word wrap nor
    // auto size.
    elide->setEnabled(!first->wordWrap && !first->autoSize);
    SkinPropertiesSplit::fill<SkinElementText, int>(paddingSplit, elements, &SkinElementText::padding,
                                                    &SkinElementText::splitPadding,
                                                    &SkinElementText::paddingSplitValues);
}
