// The context menu links table of the HTML5 output panel on a real output:
// typing into the cell editors, adding, deleting and dragging rows by their
// handles; each hands on a copy of the output, which stays as it was.

#include "edittablefixture.h"
#include "fhedittableeditors.h"
#include "fhelementedits.h"
#include "menulinksedittable.h"
#include "uitestsupport.h"

#include <QSignalSpy>

using namespace EditTableFixture;

namespace {

// Writes each link as text|url in stored order. The cast is not checked at run time, so callers
// must pass an output that really is of the HTML/CSS type.
QStringList links(HlvConfigPanoramaOutputItem *output)
{
    QStringList list;
    for (const HlvConfigPanoramaOutputMenuLink *l : static_cast<HlvConfigPanoramaOutputHtmlCss *>(output)->menuLinks())
        list << l->text() + QLatin1Char('|') + l->url();
    return list;
}

// Three links with distinct texts and addresses, so a row that is moved, lost or mixed up with
// another shows in the comparison.
const char *const ThreeLinks = "<menulink><text>first</text><url>u1</url></menulink>"
                               "<menulink><text>second</text><url>u2</url></menulink>"
                               "<menulink><text>third</text><url>u3</url></menulink>";

} // namespace

class TstMenuLinksEditTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingIntoTheEditors_data();
    void typingIntoTheEditors();
    void unchangedEditSendsNothing();
    void dragRows_data();
    void dragRows();
    void addAndDelete();

private:
    void show();
    // Returns the changed output from argument 1 of the i-th signal; argument 0 is the output
    // shown and argument 2 the undo text. The spy does not own the copy, so a test that hands it
    // to nobody has to delete it.
    HlvConfigPanoramaOutputItem *copyOf(const QSignalSpy &spy, int i = 0) const
    {
        return spy.at(i).at(1).value<HlvConfigPanoramaOutputItem *>();
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<Tour> m_tour;
    std::unique_ptr<MenuLinksEditTable> m_table;
};

void TstMenuLinksEditTable::init()
{
    m_settings.clear();
    m_tour = std::make_unique<Tour>();
}

void TstMenuLinksEditTable::cleanup()
{
    // The table goes before the tour, because it was given an output of the tour's project.
    m_table.reset();
    m_tour.reset();
}

void TstMenuLinksEditTable::show()
{
    QVERIFY(m_tour->load(QLatin1String(ThreeLinks)));
    m_table = std::make_unique<MenuLinksEditTable>(nullptr);
    m_table->setOutput(m_tour->output());
    m_table->resize(440, m_table->height());
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
}

void TstMenuLinksEditTable::typingIntoTheEditors_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    // Both data rows type the same text into row 1, which holds "second|u2". Column 0 gives
    // "Second!|u2" and column 1 "second|Second!", so an edit that lands in the wrong field is
    // noticed.
    QTest::newRow("text") << 0 << QStringList{"first|u1", "Second!|u2", "third|u3"};
    QTest::newRow("url") << 1 << QStringList{"first|u1", "second|Second!", "third|u3"};
}

void TstMenuLinksEditTable::typingIntoTheEditors()
{
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    show();
    QSignalSpy spy(m_table.get(), &MenuLinksEditTable::signalAddOrModifyMenuLink);
    // The click goes to the middle of the column under test, read from the table's own layout.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {},
                      cell(m_table->columnX(column) + m_table->columnWidth(column) / 2, 1));
    EditTableLineEdit *editor = column == 0 ? m_table->textEditor() : m_table->urlEditor();
    QVERIFY(editor->isVisible());
    // The editor has to lie over its cell: its left edge is the column's.
    QCOMPARE(editor->geometry().left(), m_table->columnX(column));
    FhTest::saveScreenshot(m_table.get(), QStringLiteral("menulinksedittable"));
    typeInto(editor, QStringLiteral("Second!"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("Modify Menu Link"));
    QCOMPARE(links(copyOf(spy)), expected);
    // The edit went into the copy alone; the shown output still has its three original links.
    QCOMPARE(links(m_tour->output()), (QStringList{"first|u1", "second|u2", "third|u3"}));
    // The controller gets the original, the copy and the text sent with the signal. The copy is
    // not deleted here, unlike in the tests that keep it to themselves.
    m_tour->controller->elementEdits().slotModifyOutput(m_tour->output(), copyOf(spy), OutputMenuLinks,
                                                        spy.first().at(2).toString());
    QVERIFY(m_tour->controller->project()->projectToString().contains(QLatin1String("Second!")));
}

void TstMenuLinksEditTable::unchangedEditSendsNothing()
{
    show();
    QSignalSpy spy(m_table.get(), &MenuLinksEditTable::signalAddOrModifyMenuLink);
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->columnX(0) + 20, 0));
    // Return finishes the edit with the text untouched. Nothing differs from the stored link, so
    // no copy is handed on and no undo step could arise from it.
    QTest::keyClick(m_table->textEditor(), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
}

void TstMenuLinksEditTable::dragRows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto");
    QTest::addColumn<QStringList>("order");
    // The dragged row is moved and the others close up; it does not trade places. Swapping the
    // first and third links would give third, second, first.
    QTest::newRow("first-onto-third") << 0 << 2 << QStringList{"second|u2", "third|u3", "first|u1"};
    // The same in the other direction: the third link goes in front, and the first and second each
    // move down by one.
    QTest::newRow("third-onto-first") << 2 << 0 << QStringList{"third|u3", "first|u1", "second|u2"};
}

void TstMenuLinksEditTable::dragRows()
{
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(QStringList, order);
    show();
    QSignalSpy spy(m_table.get(), &MenuLinksEditTable::signalAddOrModifyMenuLink);
    // The drag starts at x = 5, on the handle at the left edge, and is sent as press, move and
    // release. The order reaches the spy as a single signal.
    QTest::mousePress(m_table.get(), Qt::LeftButton, {}, cell(5, from));
    QTest::mouseMove(m_table.get(), cell(5, onto));
    QTest::mouseRelease(m_table.get(), Qt::LeftButton, {}, cell(5, onto));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("Rearrange Menu Link"));
    QCOMPARE(links(copyOf(spy)), order);
    delete copyOf(spy);
}

void TstMenuLinksEditTable::addAndDelete()
{
    show();
    QSignalSpy spy(m_table.get(), &MenuLinksEditTable::signalAddOrModifyMenuLink);
    // With three links, row 3 is the one below them, with the add button at its right end. The
    // pointer is moved there before the click.
    QTest::mouseMove(m_table.get(), cell(m_table->width() - 8, 3));
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 3));
    // No controller applies the added link, so the table still shows three links. This click
    // deletes the second of those, and its copy knows nothing of the new row.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 1));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("Add Menu Link"));
    // The new link has an empty text and an empty address, which links() writes as a lone "|".
    QCOMPARE(links(copyOf(spy, 0)), (QStringList{"first|u1", "second|u2", "third|u3", "|"}));
    QCOMPARE(spy.at(1).at(2).toString(), QStringLiteral("Delete Menu Link"));
    QCOMPARE(links(copyOf(spy, 1)), (QStringList{"first|u1", "third|u3"}));
    // Each signal carried a copy of its own, so there are two to delete.
    delete copyOf(spy, 0);
    delete copyOf(spy, 1);
}

QTEST_MAIN(TstMenuLinksEditTable)
#include "tst_menulinksedittable.moc"
