// The element list dock in a main window on a real tour and controller,
// driven as a user drives it: clicks and Shift+clicks on rows, the Delete
// key, a row's delete button, a row-handle drag, a double click, Alt+click,
// hovering and a right click whose menu a timer answers. The cases check the
// project's active element, the undo stack and the stored XML.

#include "docktestfixture.h"
#include "dockwidgetlistview.h"
#include "fhpanoramaelementhotspot.h"
#include "panoramaelementstable.h"
#include "uitestsupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// The table's protected cell reader, reached through a member pointer: the
// table is no object of a test's subclass, so it is not cast to one.
QString cellText(PanoramaElementsTable *table, int row, int column)
{
    struct Peek : PanoramaElementsTable {
        using PanoramaElementsTable::cellText;
    };
    // Named through Peek, the pointer still has the type of a PanoramaElementsTable member,
    // because a using-declaration only re-exposes the base's function. That is why it can be
    // applied to a plain table below.
    QString (PanoramaElementsTable::*text)(int, int) = &Peek::cellText;
    return (table->*text)(row, column);
}

// Rows of n1, in the node's order: patches, point hotspots, polygon hotspots,
// then media.
enum Row { Patch0, Patch270, H1, H2, P1, S1, M1, RowCount };

// The elements of n1 are listed in the order of the Row values, so a change here needs the same
// change there. H1 links to n2, which exists; H2 links to n3, which this tour leaves out, and the
// hover test relies on that.
QString tourXml(const QString &masterBody)
{
    using namespace DockFixture;
    const QString n1 = node(QStringLiteral("n1"),
                            patches({patch(0), patch(270)})
                                + hotspots({point(QStringLiteral("H1"), QStringLiteral("{n2}")),
                                            point(QStringLiteral("H2"), QStringLiteral("{n3}")),
                                            polygon(QStringLiteral("P1"))})
                                + sounds({media(QStringLiteral("S1"), QStringLiteral("audio")),
                                          media(QStringLiteral("M1"), QStringLiteral("image"))}));
    // The qualifier is needed: an unqualified call would find the one-argument function being
    // defined here and hide the fixture's.
    return DockFixture::tourXml({n1, node(QStringLiteral("n2"))}, masterBody);
}

// The first plan has no type and the second has type web, which is what makes their type cells
// read "Floor Plan" and "Map". The text serves as the body of a master node and also inside a
// single panorama.
const char *const MasterMaps = "<floorplans><floorplan><id>f1</id><floorplantitle>Ground</floorplantitle>"
                               "</floorplan><floorplan><id>w1</id><type>web</type><floorplantitle>Town"
                               "</floorplantitle></floorplan></floorplans>";

// Null for a popup that is not a menu, so the caller has to check the result.
QMenu *openMenu(QWidget *popup)
{
    return qobject_cast<QMenu *>(popup);
}

// Compares the whole text and takes the first match in menu order; null when no entry has that
// text.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// Qt Test runs each test slot, and each row of a _data slot, between init() and cleanup(), so
// every case gets a new tour and starts without a dock. A case that touches the table has to make
// the dock first, mostly through makeDock().
class TstDockWidgetListView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cells_data();
    void cells();
    void masterSectionFollowsTheMasterNode();
    void clickActivatesAndEditorSelectsTheRow();
    void shiftClickKeepsThreeRows();
    void deleteKeyMakesOneMacro();
    void deleteButtonNamesTheKind();
    void deletingAMapAndAClip();
    void dragKeepsKindsTogether();
    void doubleClickTurnsTheView();
    void patchDirection_data();
    void patchDirection();
    void altClickFollowsTheLink();
    void hoverHighlightsTheTarget();
    void rightClickMenu();
    void otherKeysStayInTheTable();
    void nonRectilinearViewActivatesNothing();

private:
    void makeDock(const QString &masterBody = QString());
    // Asked of the dock at each call instead of being kept, so it must not be used while m_dock is
    // null.
    PanoramaElementsTable *table() const { return m_dock->currentNodeTable(); }
    // Rows are 24 pixels high and row 0 starts 24 pixels down, so H1 (row 2) is hit at y = 3 * 24
    // + 12 = 84, its middle. Column 3 holds the title, away from the drag handle at the left and
    // the delete button at the right.
    QPoint rowPoint(PanoramaElementsTable *t, int row, int column = 3) const
    {
        return QPoint(t->columnX(column) + t->columnWidth(column) / 2, (row + 1) * 24 + 12);
    }
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(table(), Qt::LeftButton, mods, rowPoint(table(), row));
    }
    // Looks up by position in n1, not by identity: after a reorder or a deletion the same row
    // gives another element. Keep the pointer if a test has to follow one element.
    FhPanoramaElement *element(int row) const { return m_tour->element(QStringLiteral("n1"), row); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Owned by the tour's window once it is made, yet deleted by cleanup() before that window
    // goes.
    DockWidgetListView *m_dock = nullptr;
};

void TstDockWidgetListView::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstDockWidgetListView::cleanup()
{
    // The dock has to go before the tour: the tour's window is its parent and would destroy it as
    // well, leaving this pointer dangling. A case that made no dock passes null here, which delete
    // accepts.
    delete m_dock;
    // Cleared because cleanup() can run twice in one case, as when
    // masterSectionFollowsTheMasterNode() calls it by hand.
    m_dock = nullptr;
    m_tour.reset();
}

void TstDockWidgetListView::makeDock(const QString &masterBody)
{
    QVERIFY(m_tour->load(tourXml(masterBody)));
    // Made current before the dock is built, so the table is checked below against n1's seven
    // elements.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetListView(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    // The mouse positions used by the cases need a shown and laid out table. The top strip and
    // seven rows take 8 * 24 = 192 pixels, which fits well in this height.
    m_tour->window.resize(700, 700);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    // Ties the Row values to the loaded tour: an element added to tourXml() without a Row value
    // stops here and not in some later click on the wrong row.
    QCOMPARE(table()->rows(), int(RowCount));
}

void TstDockWidgetListView::cells_data()
{
    // The column is declared int, and QFETCH needs exactly that type, hence the int() around each
    // Row value below.
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("image-patch") << int(Patch0) << QStringList{"", "Image", "Image (p0.png)"};
    QTest::newRow("point-hotspot") << int(H1) << QStringList{"H1", "Tour Node", "H1 title"};
    QTest::newRow("polygon-hotspot") << int(P1) << QStringList{"P1", "URL", "P1 title"};
    QTest::newRow("image-has-no-type") << int(M1) << QStringList{"M1", "", "M1.dat"};
}

void TstDockWidgetListView::cells()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    makeDock();
    // The cells are painted; their texts come back as the elided cells' tool tips
    // would show them, through the table's own hook.
    QStringList shown;
    // Columns 1 to 3 are id, type and title; column 0 is not compared.
    for (int c = 1; c <= 3; ++c)
        shown << cellText(table(), row, c);
    QCOMPARE(shown, texts);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("dockwidgetlistview"));
}

void TstDockWidgetListView::masterSectionFollowsTheMasterNode()
{
    makeDock();
    QVERIFY(m_dock->masterLabel()->isHidden());
    QVERIFY(m_dock->masterTable()->isHidden());
    // A second tour within one case: the first dock and tour are torn down by hand, as makeDock()
    // would otherwise overwrite m_dock. The framework's own cleanup() then removes the second
    // pair.
    cleanup();
    init();
    makeDock(QLatin1String(MasterMaps));
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents, so
    // the result does not hang on the window being exposed.
    QVERIFY(!m_dock->masterTable()->isHidden());
    QCOMPARE(m_dock->masterLabel()->text(), QStringLiteral("Master Node:"));
    QCOMPARE(m_dock->masterTable()->rows(), 2);
    QCOMPARE(cellText(m_dock->masterTable(), 0, 2), QStringLiteral("Floor Plan"));
    QCOMPARE(cellText(m_dock->masterTable(), 1, 2), QStringLiteral("Map"));
    // With the master node current its elements are the current node's.
    m_tour->project()->setCurrentNode(m_tour->project()->masterNode());
    QVERIFY(m_dock->masterTable()->isHidden());
    QCOMPARE(table()->rows(), 2);
}

void TstDockWidgetListView::clickActivatesAndEditorSelectsTheRow()
{
    makeDock(QLatin1String(MasterMaps));
    QSignalSpy active(m_tour->project().data(), &HlvPanoramaProject::activePanoramaElementChanged);
    click(H2);
    QCOMPARE(m_tour->project()->activePanoramaElement(), element(H2));
    QCOMPARE(active.last().at(1).toBool(), true);
    QCOMPARE(table()->selectedRows(), QList<int>{H2});

    // An element chosen elsewhere becomes the only selected row; the other
    // table's selection is emptied.
    m_dock->masterTable()->setSelectedRows({0});
    m_tour->project()->setActivePanoramaElement(element(S1), false);
    QCOMPARE(table()->selectedRows(), QList<int>{S1});
    // Row 0 was selected in that table just before, so an empty selection here proves it was
    // cleared and not merely never set.
    QVERIFY(m_dock->masterTable()->selectedRows().isEmpty());
    m_tour->project()->setActivePanoramaElement(nullptr, false);
    QVERIFY(table()->selectedRows().isEmpty());
}

void TstDockWidgetListView::shiftClickKeepsThreeRows()
{
    makeDock();
    click(Patch270);
    click(H2, Qt::ShiftModifier);
    // The range includes both ends: rows 1, 2 and 3. The parentheses keep the macro from splitting
    // the list at its commas. The active element stays the one clicked first, not the end of the
    // range.
    QCOMPARE(table()->selectedRows(), (QList<int>{Patch270, H1, H2}));
    QCOMPARE(m_tour->project()->activePanoramaElement(), element(Patch270));
}

void TstDockWidgetListView::deleteKeyMakesOneMacro()
{
    makeDock();
    const QString before = m_tour->project()->projectToString();
    click(H1);
    // H1 to P1 covers rows 2 to 4, so three elements go and four of the seven stay.
    click(P1, Qt::ShiftModifier);
    QTest::keyClick(table(), Qt::Key_Delete);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Elements")});
    QCOMPARE(m_tour->lastChildren(), QStringList(3, QStringLiteral("Delete Element")));
    const QString after = m_tour->project()->projectToString();
    QVERIFY(!after.contains(QLatin1String("<id>H1</id>")));
    QVERIFY(!after.contains(QLatin1String("<id>P1</id>")));
    QCOMPARE(m_tour->project()->nodeById(QStringLiteral("n1"))->elements().size(), int(RowCount) - 3);
    m_tour->undo()->undo();
    // Comparing the whole project text shows that one undo restores the elements with their
    // content and order, not just their number.
    QCOMPARE(m_tour->project()->projectToString(), before);
    m_tour->undo()->redo();
    QCOMPARE(m_tour->project()->projectToString(), after);

    // One row: a single command, not the kind's text.
    m_dock->updatePanoramaElementsTable();
    click(0);
    QTest::keyClick(table(), Qt::Key_Backspace);
    QCOMPARE(m_tour->undoTexts().last(), QStringLiteral("Delete Element"));
    // The redo above left the stack at its end, so the new command is appended and is the last
    // one. No children means it was pushed on its own and not wrapped in a macro.
    QCOMPARE(m_tour->undo()->command(m_tour->undo()->count() - 1)->childCount(), 0);
}

void TstDockWidgetListView::deleteButtonNamesTheKind()
{
    makeDock();
    // The button is hit 8 pixels from the right edge, at y = 6 * 24 + 12 = 156 for S1. No click
    // selects the row first, and the command is named after the kind, unlike a deletion by key.
    QTest::mouseClick(table(), Qt::LeftButton, {}, QPoint(table()->width() - 8, (S1 + 1) * 24 + 12));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Sound")});
    QVERIFY(!m_tour->project()->projectToString().contains(QLatin1String("<id>S1</id>")));
}

void TstDockWidgetListView::deletingAMapAndAClip()
{
    // In a single panorama the master node is the current node: maps and
    // clips are rows of the current node's table.
    using namespace DockFixture;
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>%1</panorama>"
                                       "</halvoraconfig>")
                            .arg(hotspots({point(QStringLiteral("H1"), QStringLiteral("http://x"), "url")})
                                 + QLatin1String(MasterMaps)
                                 + QStringLiteral("<animation><clip><title>Walk</title><length>10</length>"
                                                  "</clip></animation>"));
    // The dock is set up by hand here because makeDock() loads the two-node tour and insists on
    // its seven rows.
    QVERIFY(m_tour->load(xml));
    m_dock = new DockWidgetListView(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_tour->window.resize(700, 700);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    QVERIFY(m_dock->masterTable()->isHidden());
    // The rows are H1, the floor plan f1, the map w1 and the clip, 0 to 3. The clip shows its
    // title in column 1, where the hotspots show their id.
    QCOMPARE(table()->rows(), 4);
    QCOMPARE(cellText(table(), 3, 1), QStringLiteral("Walk"));
    click(2);
    click(3, Qt::ShiftModifier);
    QCOMPARE(table()->selectedRows(), (QList<int>{2, 3}));
    QTest::keyClick(table(), Qt::Key_Delete);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Elements")});
    // Inside the shared macro each child keeps the text of its own kind, in row order.
    QCOMPARE(m_tour->lastChildren(), (QStringList{"Remove Map", "Remove Animation Clip"}));
    QVERIFY(!m_tour->project()->activePanoramaElement());
    const QString after = m_tour->project()->projectToString();
    QVERIFY(!after.contains(QLatin1String("<id>w1</id>")));
    QVERIFY(!after.contains(QLatin1String("<title>Walk</title>")));
    m_tour->undo()->undo();
    QVERIFY(m_tour->project()->projectToString().contains(QLatin1String("<title>Walk</title>")));
}

void TstDockWidgetListView::dragKeepsKindsTogether()
{
    makeDock();
    // Kept as a pointer, since element(H2) gives the other hotspot once the drag has swapped them.
    FhPanoramaElement *last = element(H2);
    const QPoint handle(5, (H2 + 1) * 24 + 12);
    QTest::mousePress(table(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(table(), QPoint(5, 24 + 12));
    // The drop is at y = 36, on Patch0, which is another kind. The hotspot stops at the first row
    // of its own kind instead: it goes from row 3 to row 2, not to row 0.
    QTest::mouseRelease(table(), Qt::LeftButton, {}, QPoint(5, 24 + 12));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Rearrange Point Hotspot")});
    QCOMPARE(element(H1), last);
    QCOMPARE(table()->selectedRows(), QList<int>{H1});
    QCOMPARE(m_tour->project()->activePanoramaElement(), last);
    const QString xml = m_tour->project()->projectToString();
    QVERIFY(xml.indexOf(QLatin1String("<id>H2</id>")) < xml.indexOf(QLatin1String("<id>H1</id>")));
    m_tour->undo()->undo();
    QCOMPARE(element(H2), last);
}

void TstDockWidgetListView::doubleClickTurnsTheView()
{
    makeDock();
    m_tour->project()->setCurrentView(0, 0, 75);
    // Created after setCurrentView(), so that call is not counted. The count of 1 below then also
    // shows that the single click before the double click does not turn the view.
    QSignalSpy moved(m_tour->project().data(), &HlvPanoramaProject::currentViewMoved);
    click(Patch270);
    QTest::mouseDClick(table(), Qt::LeftButton, {}, rowPoint(table(), Patch270));
    QCOMPARE(moved.count(), 1);
    // The patch is stored at pan 270 and the view is turned to the same direction written as 270 -
    // 360 = -90.
    QCOMPARE(moved.last().at(0).toDouble(), -90.0);
    QVERIFY(qAbs(moved.last().at(1).toDouble()) < 1e-9);
    QCOMPARE(moved.last().at(2).toDouble(), m_tour->project()->currentFov());
    // The media element turns the view to its own place.
    click(S1);
    QTest::mouseDClick(table(), Qt::LeftButton, {}, rowPoint(table(), S1));
    QCOMPARE(moved.last().at(0).toDouble(), 30.0);
}

// Each angle is tried where it acts as pure tilt: pitch 10 at pan 0 and roll 10 at pan 90 both
// give tilt 10 and leave the pan alone. With afterLevelling set the same pitch changes nothing, so
// the tilt stays 0.
void TstDockWidgetListView::patchDirection_data()
{
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("roll");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<bool>("afterLevelling");
    QTest::addColumn<double>("expectedPan");
    QTest::addColumn<double>("expectedTilt");
    QTest::newRow("pan-0") << 0.0 << 0.0 << 0.0 << false << 0.0 << 0.0;
    QTest::newRow("pan-270-is-minus-90") << 270.0 << 0.0 << 0.0 << false << -90.0 << 0.0;
    QTest::newRow("pitch-levels-the-front") << 0.0 << 0.0 << 10.0 << false << 0.0 << 10.0;
    QTest::newRow("roll-levels-the-side") << 90.0 << 10.0 << 0.0 << false << 90.0 << 10.0;
    QTest::newRow("applied-after-levelling-unchanged") << 0.0 << 0.0 << 10.0 << true << 0.0 << 0.0;
}

void TstDockWidgetListView::patchDirection()
{
    QFETCH(double, pan);
    QFETCH(double, roll);
    QFETCH(double, pitch);
    QFETCH(bool, afterLevelling);
    QFETCH(double, expectedPan);
    QFETCH(double, expectedTilt);
    double outPan = 0;
    double outTilt = 0;
    // A static function, so no dock is needed. The patch's own tilt is 0 in all rows; only pan,
    // roll, pitch and the flag vary.
    PanoramaElementsTable::patchDirection(pan, 0.0, afterLevelling, roll, pitch, outPan, outTilt);
    QVERIFY2(qAbs(outPan - expectedPan) < 1e-6, qPrintable(QString::number(outPan)));
    QVERIFY2(qAbs(outTilt - expectedTilt) < 1e-6, qPrintable(QString::number(outTilt)));
}

void TstDockWidgetListView::altClickFollowsTheLink()
{
    makeDock();
    QSignalSpy follow(m_dock, &DockWidgetListView::signalFollowLink);
    // An image patch has no link, so nothing may be emitted. It comes first, while the count is
    // still 0.
    click(Patch0, Qt::AltModifier);
    QCOMPARE(follow.count(), 0);
    click(H1, Qt::AltModifier);
    QCOMPARE(follow.count(), 1);
    // The link is stored as "{n2}" but the signal carries the bare node id.
    QCOMPARE(follow.last().at(0).toString(), QStringLiteral("n2"));
}

void TstDockWidgetListView::hoverHighlightsTheTarget()
{
    makeDock();
    QTest::mouseMove(table(), rowPoint(table(), H1));
    QCOMPARE(m_tour->project()->highlightNode(), m_tour->project()->nodeById(QStringLiteral("n2")));
    // A link to a node that does not exist highlights nothing.
    QTest::mouseMove(table(), rowPoint(table(), H2));
    QVERIFY(!m_tour->project()->highlightNode());
    // Highlights again, because the missing target has just cleared it and the Leave event needs
    // something to clear.
    QTest::mouseMove(table(), rowPoint(table(), H1));
    QVERIFY(m_tour->project()->highlightNode());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table(), &leave);
    QVERIFY(!m_tour->project()->highlightNode());
}

void TstDockWidgetListView::rightClickMenu()
{
    makeDock();
    QStringList entries;
    // Set up before the event is sent: the menu holds up sendEvent() until it is closed, so only
    // this callback can answer it.
    auto watch = FhTest::onNextModal([&](QWidget *popup) {
        QMenu *menu = openMenu(popup);
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        menuAction(menu, QStringLiteral("Delete"))->trigger();
        // Triggering an action from code does not close its menu, so it is closed here to let the
        // right click return.
        menu->close();
    });
    const QPoint pos = rowPoint(table(), M1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table()->mapToGlobal(pos));
    QApplication::sendEvent(table(), &event);
    // Without this check a menu that never opened would show up only as an empty list of entries.
    QVERIFY(watch.fired());
    // Nothing on the clipboard is a "pinnedelements" document, so no "Paste".
    QCOMPARE(entries, (QStringList{QStringLiteral("Copy"), QStringLiteral("Delete")}));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Delete Element")});
    QVERIFY(!m_tour->project()->projectToString().contains(QLatin1String("<id>M1</id>")));
}

void TstDockWidgetListView::otherKeysStayInTheTable()
{
    makeDock();
    click(H1);
    QSignalSpy undo(m_tour->undo(), &QUndoStack::indexChanged);
    // Sent as an own event object, not with keyClick(), so that its accepted flag can be read
    // afterwards.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(table(), &key);
    // QWidget ignores key presses by default and Qt then passes them to the parent; an accepted
    // event shows that the key was consumed on the way. The selection also stays on H1 and does
    // not step down to H2.
    QVERIFY(key.isAccepted());
    QCOMPARE(undo.count(), 0);
    QCOMPARE(table()->selectedRows(), QList<int>{H1});
}

void TstDockWidgetListView::nonRectilinearViewActivatesNothing()
{
    makeDock();
    m_tour->project()->setCurrentProjection(9, false);
    QSignalSpy moved(m_tour->project().data(), &HlvPanoramaProject::currentViewMoved);
    click(H1);
    QVERIFY(table()->selectedRows().isEmpty());
    QVERIFY(!m_tour->project()->activePanoramaElement());
    // In doubleClickTurnsTheView() a double click on this same row turns the view to -90, so no
    // signal here is due to the projection alone.
    QTest::mouseDClick(table(), Qt::LeftButton, {}, rowPoint(table(), Patch270));
    QCOMPARE(moved.count(), 0);
}

QTEST_MAIN(TstDockWidgetListView)
#include "tst_dockwidgetlistview.moc"
