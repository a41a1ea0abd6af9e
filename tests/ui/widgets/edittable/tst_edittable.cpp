// The edit table driven by the mouse: the add and delete buttons, double
// clicks, row drags, selections, column resizing, heights, tool tips, what
// the painted rows show, and the cell editors.

#include "fhedittable.h"
#include "fhedittableeditors.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// A table with made-up rows that writes down what the base class asks of it. The overrides for
// activating, deleting, moving and clicking change no data; they append to lists, so a test can
// compare exactly which calls came and in what order. The using lines make base members public for
// the tests to set.
class RowsTable : public FhEditTable
{
public:
    // The widths are a starting point; in the 300-pixel fixture the two columns fill 272 pixels
    // together.
    explicit RowsTable(QWidget *parent = nullptr) : FhEditTable(parent)
    {
        addColumn(QStringLiteral("Name"), 100);
        addColumn(QStringLiteral("Value"), 100);
    }

    // Fills the texts and the count before updateHeight(), which works from the count and the row
    // flags. A test that changes showAddRow or showEmptyRow therefore has to do so before calling
    // this.
    void setRows(int n)
    {
        names.clear();
        for (int i = 0; i < n; ++i)
            names << QStringLiteral("row %1").arg(i);
        rowCount = n;
        updateHeight();
    }

    using FhEditTable::keepSelectionOnFocusOut;
    using FhEditTable::multiSelection;
    using FhEditTable::rowCount;
    using FhEditTable::rowNoun;
    using FhEditTable::showAddRow;
    using FhEditTable::showEmptyRow;

    QStringList names;
    // Replaces the value of row 1 while not empty; the other rows keep their short text, which
    // fits the column.
    QString longValue;
    // Rows count from 0, so -1 marks none.
    int markedRow = -1;
    QPixmap icon;
    // Handed out through cellPixmap(): 1 puts the icon at the left of the cell, 0 at its right.
    int placement = 1;
    QString iconTip;
    QList<int> activated, deleted;
    // Pairs of from and to, where to is an insert position counted before the row is taken out; it
    // can thus equal the row count.
    QList<QPair<int, int>> moves;
    // Stored as QPoint(column, row), so x is the column: QPoint(1, 2) is the value cell of row 2.
    QList<QPoint> clicked, pixmapsClicked;

protected:
    QString cellText(int row, int column) override
    {
        // value() gives an empty string for a row outside the list, where operator[] would assert.
        if (column == 0)
            return names.value(row);
        return row == 1 && !longValue.isEmpty() ? longValue : QStringLiteral("v%1").arg(row);
    }
    bool isRowMarked(int row) override { return row == markedRow; }
    QPixmap cellPixmap(int, int column, int &where, QString &tip) override
    {
        // Without an icon the two output arguments stay untouched, and the null pixmap tells the
        // table that the cell has none.
        if (column != 1 || icon.isNull())
            return QPixmap();
        where = placement;
        tip = iconTip;
        return icon;
    }
    void activateRow(int row) override { activated << row; }
    void deleteRow(int row) override { deleted << row; }
    void moveRow(int from, int to) override { moves << qMakePair(from, to); }
    void cellClicked(int row, int column) override { clicked << QPoint(column, row); }
    void pixmapClicked(int row, int column) override { pixmapsClicked << QPoint(column, row); }
};

// Rows are 24 high below a 24-pixel header; cells run from 12 to width - 16.
int rowY(int row) { return (row + 1) * 24 + 12; }

// An active window holding one table. The window owns the table as its child, so the plain pointer
// needs no delete and is valid as long as the fixture.
struct Fixture {
    QWidget window;
    RowsTable *table;
    explicit Fixture(int rows)
    {
        table = new RowsTable(&window);
        // Comes before setGeometry(), which takes over the height that the rows have just
        // produced.
        table->setRows(rows);
        table->setGeometry(0, 0, 300, table->height());
        // Wider and taller than the table, which leaves room for a second widget and for mouse
        // positions off the table.
        window.resize(320, 400);
        window.show();
        // Focus changes reach the widgets only in an active window, and the tests on selection and
        // focus depend on them.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

// Drives the table through widget coordinates, so the fixed x values matter: 5 lies in the strip
// left of the cells where rows are dragged, 60 in a cell, and 292 in the last 16 pixels with the
// add and delete buttons. rowY() gives the middle of a row, and the index after the last row is
// the add row.
class tst_EditTable : public QObject
{
    Q_OBJECT
private slots:
    void addButtonAndDoubleClick();
    void rowDrags_data();
    void rowDrags();
    void deleteLeavesSelection();
    void selection_data();
    void selection();
    void focusOutClearsSelection();
    void columnsKeepTwentyPixels();
    void heights_data();
    void heights();
    void toolTips();
    void iconAndCellClicks();
    void paintedRows();
    void lineEditorEndsOnce();
    void spinEditorsAndCombo();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_EditTable::addButtonAndDoubleClick()
{
    Fixture f(4);
    // The strips of 12 and 16 pixels are taken off the width of 300, and the columns share the
    // remaining 272.
    QCOMPARE(f.table->columnWidth(0) + f.table->columnWidth(1), 300 - 12 - 16);
    // With four rows, index 4 is the add row at y = 5 * 24 + 12 = 132. Its button reports
    // activateRow(4), one past the last row.
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(292, rowY(4)));
    QCOMPARE(f.table->activated, QList<int>{4});
    QTest::mouseDClick(f.table, Qt::LeftButton, {}, QPoint(60, rowY(1)));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(f.table->activated, (QList<int>{4, 1}));
    QVERIFY(f.table->deleted.isEmpty());
}

void tst_EditTable::rowDrags_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("ontoY");
    QTest::addColumn<int>("expectedTo"); // -1: no move
    // Dropped further down, a row goes behind its target: row 0 onto row 2 gives position 3.
    // Dropped further up, it goes before the target, so row 2 onto row 0 gives 0.
    QTest::newRow("first-onto-third-inserts-after-it") << 0 << rowY(2) << 3;
    QTest::newRow("third-onto-first-inserts-before-it") << 2 << rowY(0) << 0;
    // Below the table the position is held at the row count, 4. For row 3 that is the place it
    // already has, so no move is reported.
    QTest::newRow("last-below-table-moves-nothing") << 3 << rowY(6) << -1;
    QTest::newRow("onto-itself-moves-nothing") << 1 << rowY(1) << -1;
    QTest::newRow("onto-add-row-ends-at-row-count") << 0 << rowY(4) << 4;
    // rowY(9) is 252, well below the table, yet the position ends at 4, just as on the add row.
    QTest::newRow("far-below-ends-at-row-count") << 1 << rowY(9) << 4;
}

void tst_EditTable::rowDrags()
{
    QFETCH(int, from);
    QFETCH(int, ontoY);
    QFETCH(int, expectedTo);
    Fixture f(4);
    QTest::mousePress(f.table, Qt::LeftButton, {}, QPoint(5, rowY(from)));
    // A stop halfway, so that the drag has a step between press and target: from y = 36 to 84 it
    // is 60.
    QTest::mouseMove(f.table, QPoint(5, (rowY(from) + ontoY) / 2));
    QTest::mouseMove(f.table, QPoint(5, ontoY));
    QTest::mouseRelease(f.table, Qt::LeftButton, {}, QPoint(5, ontoY));
    if (expectedTo < 0)
        QVERIFY(f.table->moves.isEmpty());
    else
        QCOMPARE(f.table->moves, (QList<QPair<int, int>>{{from, expectedTo}}));
    // Releasing the button after a drag must not count as a click on a cell.
    QVERIFY(f.table->clicked.isEmpty());
}

// deleteRow() merely records here and the four rows remain, so the emptied selection is the
// table's own doing and not a result of a row going away.
void tst_EditTable::deleteLeavesSelection()
{
    Fixture f(4);
    QSignalSpy changed(f.table, &FhEditTable::selectionChanged);
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(60, rowY(2)));
    QCOMPARE(f.table->selectedRows(), QList<int>{2});
    // One click gives one signal, counted before the delete button is pressed.
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(292, rowY(2)));
    QCOMPARE(f.table->deleted, QList<int>{2});
    QVERIFY(f.table->selectedRows().isEmpty());
}

void tst_EditTable::selection_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("expected");
    // The first click sets the anchor; the range is reported in ascending order although it was
    // drawn upwards.
    QTest::newRow("shift-from-anchor-4-to-1") << true << Qt::ShiftModifier << QList<int>{4, 1} << QList<int>{1, 2, 3, 4};
    QTest::newRow("shift-without-multi-selects-one") << false << Qt::ShiftModifier << QList<int>{4, 1} << QList<int>{1};
    QTest::newRow("ctrl-adds-rows") << true << Qt::ControlModifier << QList<int>{1, 3, 5} << QList<int>{1, 3, 5};
    QTest::newRow("ctrl-removes-selected") << true << Qt::ControlModifier << QList<int>{1, 3, 1} << QList<int>{3};
    // With six rows, index 6 is the add row; a click there, away from its button, empties the
    // selection.
    QTest::newRow("click-below-rows-clears") << true << Qt::NoModifier << QList<int>{2, 6} << QList<int>{};
}

void tst_EditTable::selection()
{
    QFETCH(bool, multi);
    QFETCH(Qt::KeyboardModifier, modifier);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, expected);
    Fixture f(6);
    f.table->multiSelection = multi;
    // The first click goes without the modifier, to set the anchor or the first selected row; the
    // later ones carry it.
    for (int i = 0; i < clicks.size(); ++i)
        QTest::mouseClick(f.table, Qt::LeftButton, i == 0 ? Qt::KeyboardModifiers() : Qt::KeyboardModifiers(modifier),
                          QPoint(60, rowY(clicks[i])));
    QCOMPARE(f.table->selectedRows(), expected);
    // An upper bound, since a click below the rows need not be reported as a cell click.
    QVERIFY(f.table->clicked.size() <= clicks.size());
}

void tst_EditTable::focusOutClearsSelection()
{
    Fixture f(3);
    auto *other = new QLineEdit(&f.window);
    // Below the table, which ends at 5 * 24 + 2 = 122 with three rows.
    other->move(0, 300);
    other->show();
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(60, rowY(0)));
    QCOMPARE(f.table->selectedRows(), QList<int>{0});
    other->setFocus();
    QTRY_VERIFY(f.table->selectedRows().isEmpty());
    f.table->keepSelectionOnFocusOut = true;
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(60, rowY(1)));
    other->setFocus();
    // There is no change to wait for when the selection should stay, so a short fixed wait gives a
    // wrong clearing time to happen.
    QTest::qWait(20);
    QCOMPARE(f.table->selectedRows(), QList<int>{1});
}

void tst_EditTable::columnsKeepTwentyPixels()
{
    Fixture f(2);
    // The border between the columns, counted from the left edge of the widget; the press at y =
    // 12 hits the middle of the header.
    const int border = 12 + f.table->columnWidth(0);
    const int total = f.table->columnWidth(0) + f.table->columnWidth(1);
    QTest::mousePress(f.table, Qt::LeftButton, {}, QPoint(border + 1, 12));
    // Far beyond the left edge: the first column stops at 20 and the second takes the rest, 272 -
    // 20 = 252. The button stays down, so the next move continues the same drag to the other
    // limit.
    QTest::mouseMove(f.table, QPoint(-200, 12));
    QCOMPARE(f.table->columnWidth(0), 20);
    QCOMPARE(f.table->columnWidth(1), total - 20);
    QTest::mouseMove(f.table, QPoint(900, 12));
    QCOMPARE(f.table->columnWidth(1), 20);
    QCOMPARE(f.table->columnWidth(0), total - 20);
    QTest::mouseRelease(f.table, Qt::LeftButton, {}, QPoint(900, 12));
    QVERIFY(f.table->clicked.isEmpty());
    // A press next to the border on a row edits the cell instead.
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(12 + f.table->columnWidth(0) - 1, rowY(0)));
    QCOMPARE(f.table->clicked.size(), 1);
}

void tst_EditTable::heights_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("addRow");
    QTest::addColumn<bool>("emptyRow");
    QTest::addColumn<int>("height");
    QTest::newRow("header-only") << 0 << false << false << 24 + 2;
    QTest::newRow("header-and-empty-row") << 0 << false << true << 2 * 24 + 2;
    // Four rows, the header and the add row make six lines: 6 * 24 + 2 = 146.
    QTest::newRow("rows-and-add-row") << 4 << true << false << 6 * 24 + 2;
    // The empty row counts only when there are no rows. With two rows the flag adds nothing,
    // leaving header and rows at 3 * 24 + 2 = 74.
    QTest::newRow("empty-row-only-without-rows") << 2 << false << true << 3 * 24 + 2;
}

void tst_EditTable::heights()
{
    QFETCH(int, rows);
    QFETCH(bool, addRow);
    QFETCH(bool, emptyRow);
    QFETCH(int, height);
    RowsTable table;
    table.showAddRow = addRow;
    table.showEmptyRow = emptyRow;
    // Last, because the height is worked out in here from the flags set above.
    table.setRows(rows);
    QCOMPARE(table.height(), height);
}

void tst_EditTable::toolTips()
{
    Fixture f(3);
    f.table->longValue = QStringLiteral("a value far too long to fit into a column of this width at all");
    // Asks for the tip at a point and returns its text, or an empty string if none came up.
    // hideText() may take a moment, so it waits until the old tip is gone; otherwise that one
    // could be taken for the answer.
    const auto ask = [&](const QPoint &pos) -> QString {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        QHelpEvent event(QEvent::ToolTip, pos, f.table->mapToGlobal(pos));
        QApplication::sendEvent(f.table, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // 40 pixels into the value column, whatever width the first column was given.
    const int valueX = 12 + f.table->columnWidth(0) + 40;
    QCOMPARE(ask(QPoint(valueX, rowY(1))), f.table->longValue);
    QCOMPARE(ask(QPoint(valueX, rowY(0))), QString()); // fits
    // Moving over a delete button offers "Delete " + the row noun.
    f.table->rowNoun = QStringLiteral("Level");
    QTest::mouseMove(f.table, QPoint(292, rowY(0)));
    QCOMPARE(f.table->toolTip(), QStringLiteral("Delete Level"));
    // Index 3 is the add row here, so the same x offers to add instead of to delete.
    QTest::mouseMove(f.table, QPoint(292, rowY(3)));
    QCOMPARE(f.table->toolTip(), QStringLiteral("Add Level"));
    // Over a cell the button's text must go, or it would show up for the cell.
    QTest::mouseMove(f.table, QPoint(60, rowY(0)));
    QVERIFY(f.table->toolTip().isEmpty());
    QToolTip::hideText();
}

void tst_EditTable::iconAndCellClicks()
{
    Fixture f(3);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    f.table->icon = icon;
    f.table->placement = 1;
    const int columnX = 12 + f.table->columnWidth(0);
    // The middle of the icon: 5 pixels of padding and half of its 16 pixels from the column's left
    // edge.
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(columnX + 5 + 8, rowY(1)));
    QCOMPARE(f.table->pixmapsClicked, QList<QPoint>{QPoint(1, 1)});
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(columnX + 60, rowY(1)));
    // The list holds this click alone, so the one on the icon was not reported as a cell click
    // too.
    QCOMPARE(f.table->clicked, QList<QPoint>{QPoint(1, 1)});
    // Placed at the right, the icon ends cellPadding before the column's edge.
    f.table->placement = 0;
    // The column ends at 12 + 272 = 284, so the icon's right edge is at 279 and its middle at 271.
    const int right = columnX + f.table->columnWidth(1) - 5;
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(right - 8, rowY(2)));
    QCOMPARE(f.table->pixmapsClicked.last(), QPoint(1, 2));
    // The icon's own tool tip wins over the elided text.
    f.table->iconTip = QStringLiteral("Linked file");
    QToolTip::hideText();
    const QPoint pos(right - 8, rowY(2));
    QHelpEvent event(QEvent::ToolTip, pos, f.table->mapToGlobal(pos));
    QApplication::sendEvent(f.table, &event);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Linked file"));
    QToolTip::hideText();
    // The painted icon shows in the grab.
    const QImage shot = f.table->grab().toImage();
    // The grab is in device pixels while the positions are logical ones; at a ratio of 2 the point
    // (271, 84) is read at (542, 168).
    const qreal ratio = shot.devicePixelRatio();
    const QColor seen = shot.pixelColor(int((right - 8) * ratio), int(rowY(2) * ratio));
    QCOMPARE(seen, QColor(Qt::red));
}

void tst_EditTable::paintedRows()
{
    Fixture f(4);
    f.table->markedRow = 3;
    QTest::mouseClick(f.table, Qt::LeftButton, {}, QPoint(60, rowY(1)));
    QTest::mouseMove(f.table, QPoint(60, 380)); // hover nothing
    // Takes off the hover state, which could otherwise colour a row and spoil the comparison.
    f.table->clearHover();
    const QImage shot = f.table->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };
    const int x = 12 + f.table->columnWidth(0) - 10; // right of the short texts
    // Row 1 is selected, row 3 marked and row 0 neither, so each colour has a single cause.
    QCOMPARE(at(x, rowY(1)), f.table->palette().color(QPalette::Highlight));
    QCOMPARE(at(x, rowY(3)), QColor("#E8BF54"));
    QCOMPARE(at(x, rowY(0)), f.table->palette().color(QPalette::Base));
    FhTest::saveScreenshot(f.table, QStringLiteral("edittable_rows"));
}

// An edit may end by Return or by loss of focus, and each end must be reported once. The spy's
// running count goes 1, 2, 3 and 4 through the test.
void tst_EditTable::lineEditorEndsOnce()
{
    QWidget window;
    auto *editor = new EditTableLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(editor, &QLineEdit::editingFinished);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Hiding the editor also takes its focus away; the count of 1 shows that this is not reported
    // as a second end.
    QCOMPARE(finished.count(), 1);
    QVERIFY(editor->isHidden());
    QCOMPARE(editor->text(), QStringLiteral("abc"));

    editor->show();
    editor->setFocus();
    // The keypad Enter gets the line edit's own handling, which reports but keeps the editor.
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(finished.count(), 2);
    QVERIFY(editor->isVisible());
    other->setFocus();
    QCOMPARE(finished.count(), 3);
    QVERIFY(editor->isHidden());

    // Focus taken by the editor's own context menu does not end the edit.
    editor->show();
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::mousePress(editor, Qt::RightButton, {}, QPoint(3, 3));
    // Sent by hand, because a simulated right press does not bring up the context menu event by
    // itself on all platforms.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(3, 3), editor->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(editor, &menuEvent);
    QTest::mouseRelease(editor, Qt::RightButton, {}, QPoint(3, 3));
    QTRY_VERIFY(QApplication::activePopupWidget());
    // Still 3: the menu has the focus now, yet the edit is neither reported nor hidden.
    QCOMPARE(finished.count(), 3);
    QVERIFY(editor->isVisible());
    // Back from the menu the edit goes on and ends as usual.
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(editor->hasFocus());
    other->setFocus();
    QCOMPARE(finished.count(), 4);
    QVERIFY(editor->isHidden());
}

void tst_EditTable::spinEditorsAndCombo()
{
    QWidget window;
    auto *spin = new EditTableSpinBox(&window);
    auto *dspin = new EditTableDoubleSpinBox(&window);
    auto *combo = new EditTableComboBox(&window);
    auto *other = new QLineEdit(&window);
    spin->move(0, 0);
    dspin->move(0, 40);
    combo->move(0, 80);
    other->move(0, 120);
    // A child hidden explicitly stays hidden when its window is shown, so the show() below is the
    // first one and the spy can count it.
    dspin->hide();
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spinDone(spin, &EditTableSpinBox::editingFinished);
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    other->setFocus();
    QCOMPARE(spinDone.count(), 1);
    QVERIFY(spin->isHidden());
    QSignalSpy showing(dspin, &EditTableDoubleSpinBox::signalShowing);
    dspin->show();
    QCOMPARE(showing.count(), 1);

    combo->addItems({QStringLiteral("left"), QStringLiteral("right")});
    // Goes in at index 0 and moves "left" to 1 and "right" to 2, which the indices below rely on.
    combo->insertFreeTextItem(QStringLiteral("Other..."));
    QCOMPARE(combo->itemText(0), QStringLiteral("Other..."));
    QSignalSpy textDone(combo, &EditTableComboBox::textEditingFinished);
    combo->setCurrentIndex(1);
    QVERIFY(!combo->isEditable());
    // Choosing the free text entry makes the combo editable with an empty field, so its label does
    // not end up as the value. lineEdit() is null until then.
    combo->setCurrentIndex(0);
    QVERIFY(combo->isEditable());
    QVERIFY(combo->currentText().isEmpty());
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("centre"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // A lower bound, which leaves open whether the text is reported more than once.
    QVERIFY(textDone.count() >= 1);
    // Created after Return, so it counts just the end of editing caused by the loss of focus.
    QSignalSpy comboDone(combo, &EditTableComboBox::editingFinished);
    other->setFocus();
    QTRY_COMPARE(comboDone.count(), 1);
    QVERIFY(combo->isHidden());
}

QTEST_MAIN(tst_EditTable)
#include "tst_edittable.moc"
