// The visual editor of formatted texts as the user works it: paragraph
// styles picked from the tool bar's box, bold and italic on the word under
// the cursor, links set and removed through the address question; the cases
// check the document and the Markdown it writes.

#include "fhhtmledit.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace {

// Trims the ends because the Markdown writer closes its text with line breaks, so the expected
// values in the tables can be written bare, such as "# Line".
QString markdownOf(const FhHtmlEdit &edit)
{
    return edit.textEdit()->toMarkdown(QTextDocument::MarkdownDialectGitHub).trimmed();
}

// textCursor() hands out a copy, so the moved cursor has to be set back on the editor to take
// effect. Moving without KeepAnchor also drops any selection.
void placeCursor(FhHtmlEdit &edit, int position)
{
    QTextCursor cursor = edit.textEdit()->textCursor();
    cursor.setPosition(position);
    edit.textEdit()->setTextCursor(cursor);
}

// Clicks the real tool bar button rather than triggering the action, so the button's presence is
// tested too. widgetForAction() gives null for an action that is not on this tool bar.
void clickAction(FhHtmlEdit &edit, QAction *action)
{
    QWidget *button = edit.toolBar()->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test builds its own FhHtmlEdit, shows it, and types or loads a short text. It then acts
// through the style box or the tool bar and reads the outcome back from the document's formats and
// from markdownOf(). Cursor positions are counted from 0 at the start of the text.
class TstFhHtmlEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, not just before each test function, so settings kept by one row
    // do not reach the next.
    void init() { m_settings.clear(); }
    void paragraphStyles_data();
    void paragraphStyles();
    void boldAndItalic_data();
    void boldAndItalic();
    void links_data();
    void links();

private:
    FhTest::IsolatedSettings m_settings;
};

// The entries in "chosen" are indexes of the box: 0 is the standard paragraph, 1 to 4 are the
// heading levels used here, 5 and 6 the two lists. In the heading rows the size step is 4 minus
// the level: 3 for heading 1, 1 for heading 3, 0 for heading 4.
void TstFhHtmlEdit::paragraphStyles_data()
{
    QTest::addColumn<QList<int>>("chosen"); // the box's entries, in the order picked
    QTest::addColumn<int>("headingLevel");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("sizeAdjustment");
    QTest::addColumn<QString>("markdown");
    QTest::addRow("heading 1") << QList<int>{1} << 1 << 700 << 3 << "# Line";
    QTest::addRow("heading 4") << QList<int>{4} << 4 << 700 << 0 << "#### Line";
    // Two picks in a row: the return to entry 0 has to take away the level, the bold weight and
    // the size step that entry 2 brought.
    QTest::addRow("heading back to standard") << QList<int>{2, 0} << 0 << 400 << 0 << "Line";
    QTest::addRow("unordered list") << QList<int>{5} << 0 << 400 << 0 << "- Line";
    QTest::addRow("ordered list") << QList<int>{6} << 0 << 400 << 0 << "1.  Line";
    // A paragraph leaving a list for a heading must lose its number: the Markdown is "### Line",
    // with no "1." before it.
    QTest::addRow("list back to heading") << QList<int>{6, 3} << 3 << 700 << 1 << "### Line";
}

void TstFhHtmlEdit::paragraphStyles()
{
    QFETCH(QList<int>, chosen);
    QFETCH(int, headingLevel);
    QFETCH(int, weight);
    QFETCH(int, sizeAdjustment);
    QFETCH(QString, markdown);
    FhHtmlEdit edit(nullptr);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.textEdit()->setFocus();
    QTest::keyClicks(edit.textEdit(), QStringLiteral("Line"));
    QComboBox *box = edit.styleBox();
    for (int entry : chosen) {
        // Picked from the box's list.
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        // This moves the highlight in the popup; the Return key below makes the choice.
        list->setCurrentIndex(box->model()->index(entry, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    }
    const QTextBlock block = edit.textEdit()->document()->firstBlock();
    QCOMPARE(block.blockFormat().headingLevel(), headingLevel);
    QTextCursor inside(block);
    // charFormat() describes the character before the cursor, so two steps in it reads the "i" of
    // "Line".
    inside.setPosition(block.position() + 2);
    QCOMPARE(inside.charFormat().fontWeight(), weight);
    // An unset property reads as 0 here, so 0 covers both no adjustment and an adjustment of zero.
    QCOMPARE(inside.charFormat().property(QTextFormat::FontSizeAdjustment).toInt(), sizeAdjustment);
    QCOMPARE(markdownOf(edit), markdown);

    // The box shows the style of the paragraph the cursor comes to.
    box->setCurrentIndex(-1);
    // The box has just been blanked, so a matching index below has to come from the cursor's move.
    // Two moves are made so that the position changes for certain.
    placeCursor(edit, 0);
    placeCursor(edit, 2);
    QCOMPARE(box->currentIndex(), chosen.last());
    FhTest::saveScreenshot(&edit, QStringLiteral("fhhtmledit-%1").arg(QTest::currentDataTag()));
}

void TstFhHtmlEdit::boldAndItalic_data()
{
    QTest::addColumn<int>("action"); // 0 bold, 1 italic
    QTest::addColumn<QString>("markdown");
    QTest::addRow("bold") << 0 << "one **two**";
    QTest::addRow("italic") << 1 << "one *two*";
}

void TstFhHtmlEdit::boldAndItalic()
{
    QFETCH(int, action);
    QFETCH(QString, markdown);
    FhHtmlEdit edit(nullptr);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.textEdit()->setFocus();
    QTest::keyClicks(edit.textEdit(), QStringLiteral("one two"));
    // Position 5 lies between "t" and "w" in "one two", inside the second word, which runs from 4
    // to 7.
    placeCursor(edit, 5);
    QAction *chosen = action == 0 ? edit.boldAction() : edit.italicAction();
    QVERIFY(!chosen->isChecked());
    // Nothing selected: the word under the cursor takes the format.
    clickAction(edit, chosen);
    QCOMPARE(markdownOf(edit), markdown);
    // Position 1 is in the plain word and 6 in the formatted one: the button must follow the
    // cursor both ways.
    placeCursor(edit, 1);
    QVERIFY(!chosen->isChecked());
    placeCursor(edit, 6);
    QVERIFY(chosen->isChecked());
    // Off again on the same word.
    clickAction(edit, chosen);
    QCOMPARE(markdownOf(edit), QStringLiteral("one two"));
}

// "cursor" is the position before the click, "prefilled" the address the question should already
// show, and "linkOn" the state of button and text afterwards.
void TstFhHtmlEdit::links_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<bool>("linkOn");
    QTest::addRow("set on the word under the cursor")
        << "one two" << 5 << "https://example.org" << "" << "one [two](https://example.org)" << true;
    QTest::addRow("removed by clearing the address")
        << "one <a href=\"https://x.org\">two</a>" << 5 << "" << "https://x.org" << "one two" << false;
    // Between two blanks there is no word: the text stays as it was.
    QTest::addRow("removed between two blanks") << "one &nbsp;two" << 4 << "" << "" << "one \u00a0two" << false;
}

void TstFhHtmlEdit::links()
{
    QFETCH(QString, html);
    QFETCH(int, cursor);
    QFETCH(QString, answer);
    QFETCH(QString, prefilled);
    QFETCH(QString, markdown);
    QFETCH(bool, linkOn);
    FhHtmlEdit edit(nullptr);
    edit.textEdit()->setHtml(html);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.textEdit()->setFocus();
    placeCursor(edit, cursor);
    // The answer is queued before the click, since the checks right after it expect the question
    // to have been asked and closed.
    FhTest::TextAnswers prompt({answer.isNull() ? QStringLiteral("") : answer});
    clickAction(edit, edit.hyperlinkAction());
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Enter Link URL"));
    QCOMPARE(prompt.requests.first().label, QStringLiteral("URL (clear to remove link):"));
    QCOMPARE(prompt.requests.first().text, prefilled);
    QCOMPARE(markdownOf(edit), markdown);
    QCOMPARE(edit.hyperlinkAction()->isChecked(), linkOn);
    QTextCursor at(edit.textEdit()->document());
    // Reads the character at index 5: the "w" of "two" in the first two rows, the "t" in the row
    // with two blanks.
    at.setPosition(6);
    QCOMPARE(at.charFormat().isAnchor(), linkOn);
}

QTEST_MAIN(TstFhHtmlEdit)
#include "tst_fhhtmledit.moc"
