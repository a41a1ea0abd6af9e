// The multiresolution levels table of the HTML5 output panel on a real
// output: the range the width editor allows, and the copies it hands on for
// an edit, an added and a deleted level (the output it shows stays as it was).

#include "edittablefixture.h"
#include "fhedittableeditors.h"
#include "fhelementedits.h"
#include "levelsedittable.h"
#include "uitestsupport.h"

#include <QSignalSpy>

using namespace EditTableFixture;

namespace {

// Lists the level widths in the order the output holds them, so one comparison covers values,
// order and count.
QList<int> widths(HlvConfigPanoramaOutputItem *output)
{
    QList<int> list;
    for (const HlvConfigPanoramaOutputLevelTile *t : output->levelTiles())
        list << t->width();
    return list;
}

// The widths descend, which the range test relies on: the level above a row gives its upper limit
// and the level below its lower one.
const char *const ThreeLevels = "<leveltile><width>4096</width></leveltile><leveltile><width>2048</width>"
                                "</leveltile><leveltile><width>1024</width></leveltile>";

} // namespace

class TstLevelsEditTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editorRange_data();
    void editorRange();
    void editingHandsOnACopy();
    void addingHalvesTheLastLevel();
    void deletingALevel();
    void editsOfOtherOutputsAreIgnored();

private:
    void show(const char *levels);
    // Clicks into the width cell of a row, counted from 0, which opens the spin box there.
    void press(int row) { QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(40, row)); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<Tour> m_tour;
    std::unique_ptr<LevelsEditTable> m_table;
};

void TstLevelsEditTable::init()
{
    m_settings.clear();
    m_tour = std::make_unique<Tour>();
}

void TstLevelsEditTable::cleanup()
{
    // The table goes first because it was given the output and the node of the tour's project.
    m_table.reset();
    m_tour.reset();
}

void TstLevelsEditTable::show(const char *levels)
{
    QVERIFY(m_tour->load(QLatin1String(levels)));
    m_table = std::make_unique<LevelsEditTable>(nullptr);
    // The table gets pointers into the loaded project, so the tour has to be loaded before this
    // and has to outlive the table.
    m_table->setOutput(m_tour->output());
    m_table->setNode(m_tour->controller->project()->nodeById(QStringLiteral("n1")));
    m_table->resize(300, m_table->height());
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
}

void TstLevelsEditTable::editorRange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // The limits exclude the neighbours, so the widths stay strictly descending. The first level
    // has none above it: its range runs from 2048 + 1 to the fixed 100000.
    QTest::newRow("first-up-to-100000") << 0 << 2049 << 100000;
    // Between 4096 and 1024 the range is 1024 + 1 to 4096 - 1.
    QTest::newRow("middle-between-neighbours") << 1 << 1025 << 4095;
    // The default colour preview at 1:4 needs a level of 4 pixels.
    QTest::newRow("last-down-to-the-narrowest-writable") << 2 << 4 << 2047;
}

void TstLevelsEditTable::editorRange()
{
    QFETCH(int, row);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    show(ThreeLevels);
    press(row);
    EditTableSpinBox *box = m_table->spinBox();
    QVERIFY(box->isVisible());
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    // Rows are 24 pixels high and start below a header of the same height, so the editor of row 2
    // has its top at 72.
    QCOMPARE(box->geometry().top(), (row + 1) * 24);
    FhTest::saveScreenshot(m_table.get(), QStringLiteral("levelsedittable"));
}

void TstLevelsEditTable::editingHandsOnACopy()
{
    show(ThreeLevels);
    // The spy is created after show(), so signals sent while the table is filled are not counted.
    QSignalSpy spy(m_table.get(), &LevelsEditTable::signalAddOrModifyLevel);
    press(1);
    // 3000 lies inside the 1025 to 4095 allowed for the middle row, so the spin box takes it as
    // typed.
    typeInto(m_table->spinBox(), QStringLiteral("3000"));
    QCOMPARE(spy.count(), 1);
    // The signal carries three arguments: the output shown, the changed copy and the text for the
    // undo step.
    auto *copy = spy.first().at(1).value<HlvConfigPanoramaOutputItem *>();
    QCOMPARE(spy.first().at(0).value<HlvConfigPanoramaOutputItem *>(), m_tour->output());
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("Modify Multi Res Level"));
    QCOMPARE(widths(copy), (QList<int>{4096, 3000, 1024}));
    // The shown output keeps 2048 at this point. The change reaches the project through the
    // controller call below, which also gets the copy; this test does not delete it.
    QCOMPARE(widths(m_tour->output()), (QList<int>{4096, 2048, 1024}));
    // The panel hands both to the controller: the stored XML follows (code 14).
    m_tour->controller->elementEdits().slotModifyOutput(m_tour->output(), copy, OutputLevels,
                                                        spy.first().at(2).toString());
    QVERIFY(m_tour->controller->project()->projectToString().contains(QLatin1String("<width>3000</width>")));
    QCOMPARE(m_tour->undo()->text(0), QStringLiteral("Modify Multi Res Level"));

    // The same value again sends nothing.
    spy.clear();
    // The table gets the output again, now with 3000 in the middle row, so the value typed next
    // equals the stored one. The spy was cleared before, so its count starts at 0.
    m_table->setOutput(m_tour->output());
    press(1);
    typeInto(m_table->spinBox(), QStringLiteral("3000"));
    QCOMPARE(spy.count(), 0);
}

void TstLevelsEditTable::addingHalvesTheLastLevel()
{
    show(ThreeLevels);
    QSignalSpy spy(m_table.get(), &LevelsEditTable::signalAddOrModifyLevel);
    // The add button sits at the right end of the row below the last level.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 3));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("Add Multi Res Level"));
    // The new level is half the last one, 1024 / 2 = 512, and goes to the end of the list.
    QCOMPARE(widths(spy.first().at(1).value<HlvConfigPanoramaOutputItem *>()),
             (QList<int>{4096, 2048, 1024, 512}));
    // No slot takes the copy over in this test, and the spy stores just the pointer, so the test
    // deletes it.
    delete spy.first().at(1).value<HlvConfigPanoramaOutputItem *>();
}

void TstLevelsEditTable::deletingALevel()
{
    show(ThreeLevels);
    QSignalSpy spy(m_table.get(), &LevelsEditTable::signalAddOrModifyLevel);
    // The delete button is at the right end of a level's row, in the same place as the add button
    // of the row below the levels.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(2).toString(), QStringLiteral("Delete Multi Res Level"));
    QCOMPARE(widths(spy.first().at(1).value<HlvConfigPanoramaOutputItem *>()), (QList<int>{2048, 1024}));
    delete spy.first().at(1).value<HlvConfigPanoramaOutputItem *>();
}

void TstLevelsEditTable::editsOfOtherOutputsAreIgnored()
{
    show(ThreeLevels);
    // This covers a table without an output. The two clicks go where the first level had its
    // delete button and its width cell; both must be harmless and send nothing.
    m_table->setOutput(nullptr);
    QSignalSpy spy(m_table.get(), &LevelsEditTable::signalAddOrModifyLevel);
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 0));
    press(0);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TstLevelsEditTable)
#include "tst_levelsedittable.moc"
