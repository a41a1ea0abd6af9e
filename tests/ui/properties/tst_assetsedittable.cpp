// The assets table of the HTML5 output panel on a real project saved in a
// temporary folder: files and folders dropped onto it become rows relative
// to the project, in the order of the drop; a row's delete button removes it.

#include "assetsedittable.h"
#include "edittablefixture.h"
#include "uitestsupport.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace EditTableFixture;

namespace {

// The table holding the rows, shown at the panel's width.
void showWith(AssetsEditTable &table, const QStringList &rows)
{
    // The rows go in before the calling test creates its signal spy, so filling the table cannot
    // be counted as a change.
    table.setAssets(rows);
    // Only the width is forced; the height stays as the table has it once its rows are set. The
    // delete button test derives its click position from this width.
    table.resize(300, table.height());
    table.show();
}

} // namespace

// Each test builds its project and table as local objects. The table is declared after the Tour it
// reads the project from, so it is destroyed first.
class TstAssetsEditTable : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and before each data row, so no setting
    // carries over from one to the next.
    void init() { m_settings.clear(); }
    void dropsAppendRelativeRows();
    void addressesAndIllFormedEntriesAreLeftOut_data();
    void addressesAndIllFormedEntriesAreLeftOut();
    void deleteButtonRemovesTheRow();
    void doubleClickOnARowDoesNothing();

private:
    FhTest::IsolatedSettings m_settings;
};

void TstAssetsEditTable::dropsAppendRelativeRows()
{
    QTemporaryDir dir;
    // mkpath() creates the missing parent as well, so "extras" exists for the two files written
    // next.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("extras/fonts")));
    // Empty files are enough here: opening one for writing creates it, and the QFile closes it at
    // the end of its pass.
    for (const char *name : {"extras/a.css", "extras/b.js"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Tour tour;
    QVERIFY(tour.load(QString()));
    // The project's file name places it in the temporary folder, and the expected rows are
    // relative to that folder: <dir>/extras/b.js becomes "extras/b.js". The test writes no project
    // file there.
    tour.controller->project()->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    AssetsEditTable table(tour.controller->project(), nullptr);
    showWith(table, {QStringLiteral("old.txt")});
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);

    QMimeData data;
    // b.js comes before a.css on purpose: a table that sorted the dropped entries would fail the
    // comparison below. The folder goes last and needs no contents.
    data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("extras/b.js"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("extras/a.css"))),
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("extras/fonts")))});
    // Sending the events directly avoids a real drag of the window system. Both events only point
    // to the mime data, so it has to live until the drop has been handled.
    QDragEnterEvent enter(QPoint(20, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&table, &drop);
    // Three dropped entries make one change signal, not one for each row.
    QCOMPARE(changed.count(), 1);
    // The row that was there stays in front and the new ones follow it.
    QCOMPARE(table.assets(), (QStringList{"old.txt", "extras/b.js", "extras/a.css", "extras/fonts"}));
    FhTest::saveScreenshot(&table, QStringLiteral("assetsedittable"));
}

void TstAssetsEditTable::addressesAndIllFormedEntriesAreLeftOut_data()
{
    // The entries of the dropped text/uri-list; %DIR% is the project folder's file URL.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("added"); // empty: the drag is refused, nothing changes
    QTest::newRow("web-address") << QStringList{"https://example.org/a.css"} << QStringList{};
    // A bare scheme is a URL entry that names no file, so there is nothing to turn into a row.
    QTest::newRow("file-without-path") << QStringList{"file:"} << QStringList{};
    // One usable entry is enough for the drag to be taken; the web address beside it is skipped.
    // The row shows the decoded name: %20 is a space and %C3%A4 the two UTF-8 bytes of "ä".
    QTest::newRow("address-among-files")
        << QStringList{"https://example.org/a.css", "%DIR%/extras/Schrift%20%C3%A4.css"}
        << QStringList{"extras/Schrift ä.css"};
}

void TstAssetsEditTable::addressesAndIllFormedEntriesAreLeftOut()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, added);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("extras")));
    // The name on disk is the decoded form of the entry in the last data row.
    QFile f(dir.filePath(QStringLiteral("extras/Schrift ä.css")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The folder is inserted fully encoded, so special characters in the temporary path still give
    // a valid URI list. Entries without the placeholder stay as they are.
    for (QString &entry : entries)
        entry.replace("%DIR%", QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded));
    Tour tour;
    QVERIFY(tour.load(QString()));
    tour.controller->project()->setFileName(dir.filePath(QStringLiteral("tour.hlvr")));
    AssetsEditTable table(tour.controller->project(), nullptr);
    showWith(table, {QStringLiteral("old.txt")});
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    const std::unique_ptr<QMimeData> data = FhTest::uriListMime(entries);
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(&table, *data, QPoint(20, 30));
    // The expected rows also decide the rest: with none, neither the enter nor the drop may be
    // accepted and no signal is sent; with some, both are accepted and one signal follows.
    QCOMPARE(outcome.entered, !added.isEmpty());
    QCOMPARE(outcome.dropped, !added.isEmpty());
    QCOMPARE(changed.count(), added.isEmpty() ? 0 : 1);
    QCOMPARE(table.assets(), QStringList{QStringLiteral("old.txt")} + added);
}

void TstAssetsEditTable::deleteButtonRemovesTheRow()
{
    Tour tour;
    QVERIFY(tour.load(QString()));
    AssetsEditTable table(tour.controller->project(), nullptr);
    showWith(table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    // Rows count from 0, so row 1 is "b". The click lands 8 pixels from the right edge, at x = 292
    // for the width of 300, where the delete button sits.
    QTest::mouseClick(&table, Qt::LeftButton, {}, cell(table.width() - 8, 1));
    QCOMPARE(table.assets(), (QStringList{"a", "c"}));
    QCOMPARE(changed.count(), 1);
}

void TstAssetsEditTable::doubleClickOnARowDoesNothing()
{
    Tour tour;
    QVERIFY(tour.load(QString()));
    AssetsEditTable table(tour.controller->project(), nullptr);
    showWith(table, {QStringLiteral("a")});
    QSignalSpy changed(&table, &AssetsEditTable::signalAssetsChanged);
    // x = 60 is well away from the delete button at the right end. A single click goes first, so
    // that an editor opened by either kind of click would have its chance to change the row.
    QTest::mouseClick(&table, Qt::LeftButton, {}, cell(60, 0));
    QTest::mouseDClick(&table, Qt::LeftButton, {}, cell(60, 0));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(table.assets(), QStringList{QStringLiteral("a")});
}

QTEST_MAIN(TstAssetsEditTable)
#include "tst_assetsedittable.moc"
