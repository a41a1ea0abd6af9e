/*
 * Keeps a tool bar and a rich text edit in step, in both directions. The bar's actions and its
 * style box change the format at the edit's cursor, and the edit's signals set the check marks and
 * the style entry from whatever the cursor stands in. The two directions do not loop, because the
 * bar listens to signals that only a user's action emits. All slots read the cursor afresh from
 * m_text, so none of them keeps a position between calls.
 */
#include "fhhtmledit.h"

#include "fhasker.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// currentCharFormatChanged divides the two weights at 500, so a changed value has to stay on its
// side of that limit.
constexpr int BoldWeight = 700;
constexpr int NormalWeight = 400;
} // namespace

FhHtmlEdit::FhHtmlEdit(QWidget *parent, bool readOnly)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    m_style = new QComboBox(m_toolBar);
    m_style->addItems({tr("Standard"), tr("Heading 1"), tr("Heading 2"), tr("Heading 3"), tr("Heading 4"),
                       tr("Unordered List"), tr("Ordered List")});
    // activated comes only from a choice by the user. With currentIndexChanged, the index set in
    // cursorPositionChanged would restyle a paragraph as soon as the cursor entered it.
    connect(m_style, &QComboBox::activated, this, &FhHtmlEdit::textStyle);
    m_toolBar->addWidget(m_style);
    m_toolBar->addWidget(new QLabel(QStringLiteral(" "), m_toolBar));
    m_bold = m_toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_bold.png")), tr("Bold"));
    m_italic = m_toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_italic.png")), tr("Italic"));
    m_link = m_toolBar->addAction(QIcon(QStringLiteral(":/images/formatting_link.png")), tr("Hyperlink"));
    for (QAction *action : {m_bold, m_italic, m_link})
        action->setCheckable(true);
    // Without its icon files the bar names its actions.
    if (!QFile::exists(QStringLiteral(":/images/formatting_bold.png")))
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // triggered is not emitted by setChecked, so currentCharFormatChanged can update the check
    // marks without changing the text.
    connect(m_bold, &QAction::triggered, this, &FhHtmlEdit::textBold);
    connect(m_italic, &QAction::triggered, this, &FhHtmlEdit::textItalic);
    connect(m_link, &QAction::triggered, this, &FhHtmlEdit::hyperlink);
    layout->addWidget(m_toolBar);

    m_text = new QTextEdit(this);
    m_text->setReadOnly(readOnly);
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    m_text->setFont(font);
    connect(m_text, &QTextEdit::currentCharFormatChanged, this, &FhHtmlEdit::currentCharFormatChanged);
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &FhHtmlEdit::cursorPositionChanged);
    layout->addWidget(m_text);
}

void FhHtmlEdit::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    // textCursor() returns a copy, so selecting the word here leaves the user's visible cursor and
    // selection as they are.
    QTextCursor cursor = m_text->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Text typed next takes the editor's current format, so the choice also holds where there is
    // no word to change.
    m_text->mergeCurrentCharFormat(format);
}

void FhHtmlEdit::textBold()
{
    QTextCharFormat format;
    // The action has already toggled when triggered arrives, so isChecked() is the state the user
    // wants.
    format.setFontWeight(m_bold->isChecked() ? BoldWeight : NormalWeight);
    mergeFormatOnWordOrSelection(format);
}

void FhHtmlEdit::textItalic()
{
    QTextCharFormat format;
    format.setFontItalic(m_italic->isChecked());
    mergeFormatOnWordOrSelection(format);
}

void FhHtmlEdit::textStyle(int styleIndex)
{
    QTextCursor cursor = m_text->textCursor();
    // The edit block makes the paragraph and character changes one undo step.
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    // Entries 0 to 4 are Standard and the headings, the rest are lists. The order of the Style
    // enum must match the order of the entries in the box.
    if (styleIndex <= Heading4) {
        // Out of any list; the heading level is the entry's index.
        block.setObjectIndex(-1);
        block.setHeadingLevel(styleIndex);
        cursor.setBlockFormat(block);
        QTextCharFormat format;
        format.setFontWeight(styleIndex == Standard ? NormalWeight : BoldWeight);
        // Relative size steps: Heading 1 gives 4 - 1 = 3, Heading 3 gives 1 and Heading 4 gives 0,
        // so it differs from standard text by its weight only.
        format.setProperty(QTextFormat::FontSizeAdjustment, styleIndex == Standard ? 0 : 4 - styleIndex);
        cursor.select(QTextCursor::LineUnderCursor);
        cursor.mergeCharFormat(format);
        m_text->mergeCurrentCharFormat(format);
    } else {
        // A task list's check box is such a marker; it goes when the paragraph becomes a plain
        // list item.
        block.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        cursor.setBlockFormat(block);
        QTextListFormat list;
        // A paragraph already in a list keeps that list's format and changes the style alone.
        // Otherwise its indent moves to the list, one step deeper: a block indent of 2 gives a
        // list indent of 3 and a block indent of 0, so it is not counted twice.
        if (cursor.currentList()) {
            list = cursor.currentList()->format();
        } else {
            list.setIndent(block.indent() + 1);
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
        list.setStyle(styleIndex == OrderedList ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        cursor.createList(list);
    }
    cursor.endEditBlock();
}

// The click has already toggled the checkable action, whatever the user does next, so each way out
// sets the check mark itself.
void FhHtmlEdit::hyperlink()
{
    QTextCursor cursor = m_text->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    bool ok = false;
    // The link found at the cursor is offered for editing. An empty answer with OK removes the
    // link, while Cancel leaves the text alone.
    const QString url = FhAsker::getText(tr("Enter Link URL"), tr("URL (clear to remove link):"),
                                         cursor.charFormat().anchorHref(), &ok);
    if (ok) {
        bool linked = false;
        if (!url.isEmpty()) {
            QTextCharFormat format;
            format.setAnchor(true);
            format.setAnchorHref(url);
            cursor.mergeCharFormat(format);
            m_text->mergeCurrentCharFormat(format);
            linked = true;
        } else {
            // Also true when the word under the cursor was selected above, not just for a
            // selection by the user.
            const bool hadSelection = cursor.hasSelection();
            if (!hadSelection) {
                // No word here: a stand-in word carries the format change.
                cursor.insertText(QStringLiteral("__"));
                cursor.movePosition(QTextCursor::Left);
                cursor.select(QTextCursor::WordUnderCursor);
            }
            const QString text = cursor.selectedText();
            QTextCharFormat plain = cursor.charFormat();
            cursor.removeSelectedText();
            plain.setAnchor(false);
            for (int property : {int(QTextFormat::AnchorHref), int(QTextFormat::AnchorName),
                                 int(QTextFormat::ForegroundBrush), int(QTextFormat::TextUnderlineStyle)})
                plain.clearProperty(property);
            // The link's look goes with it.
            plain.setFontUnderline(false);
            cursor.setCharFormat(plain);
            m_text->setCurrentCharFormat(plain);
            if (hadSelection)
                cursor.insertText(text, plain);
        }
        // Read back from its own HTML, so links take their look.
        const int position = cursor.position();
        m_text->setHtml(m_text->toHtml());
        QTextCursor back = m_text->textCursor();
        // characterCount() includes the closing paragraph separator: "abc" counts 4 and its last
        // cursor position is 3. The limit matters if the text read back is shorter.
        back.setPosition(std::min(position, m_text->document()->characterCount() - 1));
        m_text->setTextCursor(back);
        // Comes after setTextCursor, which may set the check mark from the format at the cursor.
        m_link->setChecked(linked);
        return;
    }
    // Cancelled: the check mark returns to what the text at the cursor is.
    m_link->setChecked(m_text->currentCharFormat().isAnchor());
}

void FhHtmlEdit::currentCharFormatChanged(QTextCharFormat format)
{
    // A semi-bold 600 shows as bold, a medium 500 does not.
    m_bold->setChecked(format.fontWeight() > 500);
    m_italic->setChecked(format.fontItalic());
    m_link->setChecked(format.isAnchor());
}

void FhHtmlEdit::cursorPositionChanged()
{
    const QTextCursor cursor = m_text->textCursor();
    if (const QTextList *list = cursor.currentList()) {
        switch (list->format().style()) {
        case QTextListFormat::ListDecimal:
            m_style->setCurrentIndex(OrderedList);
            break;
        case QTextListFormat::ListDisc:
            m_style->setCurrentIndex(UnorderedList);
            break;
        default:
            // Lists with other marks, such as circles or squares, have no entry, so the box shows
            // none.
            m_style->setCurrentIndex(-1);
            break;
        }
        return;
    }
    // An ordinary paragraph has level 0, which is Standard. Levels 5 and 6, possible in Markdown,
    // have no entry and give -1.
    const int level = cursor.blockFormat().headingLevel();
    m_style->setCurrentIndex(level <= Heading4 ? level : -1);
}
