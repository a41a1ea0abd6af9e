// The recent-files list the windows share: what each entry shows when names
// repeat, the list's order and length in the settings, and a missing file's
// entry with Locate and Remove, on real files in a temporary folder.

#include "../dialoganswers.h"
#include "fhrecentfiles.h"
#include "uitestsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected texts are written with forward slashes and passed through here, so the comparisons also
// hold where the platform separates folders with a backslash.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Flattens a menu to one string per action, separators as "---". Order and length are kept, so an
// index in this list is the same index in menu->actions().
QStringList texts(QMenu *menu)
{
    QStringList list;
    for (QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return list;
}

// The folder is made first because opening a file for writing does not create it. QVERIFY returns
// from this helper alone: a failure is recorded, but the calling test goes on. The file is closed
// when f goes out of scope, so it can be renamed or removed right after the call.
void touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private:
    FhTest::IsolatedSettings settings;
    DialogAnswers answers;

private slots:
    // The services hold the address of a member of this object, so cleanupTestCase() takes it back
    // before the object is destroyed.
    void initTestCase() { FhApplicationServices::setInstance(&answers); }
    void cleanupTestCase() { FhApplicationServices::setInstance(nullptr); }
    // Runs before each test function and each data row. The list lives in the settings, so entries
    // left by one row would turn up in the menus of the next.
    void init()
    {
        settings.clear();
        answers.requests.clear();
        answers.next.clear();
    }

    void displayNames_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("different names") << QStringList{"/a/tour.hlvr", "/b/other.hlvr"}
                                         << QStringList{"tour.hlvr", "other.hlvr"};
        QTest::newRow("same name, four folders")
            << QStringList{"/p/north/tour.hlvr", "/p/south/tour.hlvr", "/q/east/tour.hlvr", "/q/west/tour.hlvr"}
            << QStringList{"tour.hlvr - north", "tour.hlvr - south", "tour.hlvr - east", "tour.hlvr - west"};
        // A repeated name gets as many trailing folders as it takes to tell the entries apart.
        // "2024" ends both folders, so one more level is added and gives "ann/2024" and
        // "bob/2024"; x.hlvr is unique and stays bare.
        QTest::newRow("folders that end alike")
            << QStringList{"/home/ann/2024/tour.hlvr", "/home/bob/2024/tour.hlvr", "/home/x.hlvr"}
            << QStringList{"tour.hlvr - " + native("ann/2024"), "tour.hlvr - " + native("bob/2024"), "x.hlvr"};
        // "tours" ends both folders, but the first path has no further level to add. It stays at
        // "tours" while the longer one grows to "work/tours".
        QTest::newRow("one deeper than the other")
            << QStringList{"/tours/tour.hlvr", "/work/tours/tour.hlvr"}
            << QStringList{"tour.hlvr - tours", "tour.hlvr - " + native("work/tours")};
        QTest::newRow("only some repeat")
            << QStringList{"/a/tour.hlvr", "/b/tour.hlvr", "/c/plan.hlvr"}
            << QStringList{"tour.hlvr - a", "tour.hlvr - b", "plan.hlvr"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void displayNames()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, shown);
        QCOMPARE(FhRecentFiles::displayNames(paths), shown);
    }

    // Every window's menu is read afresh when it opens: a file moved or an
    // entry added by another window since shows there as it is now.
    void menuReadAfreshWhenShown_data()
    {
        QTest::addColumn<bool>("moveFile");
        QTest::newRow("file-moved-meanwhile") << true;
        QTest::newRow("entry-added-by-another-window") << false;
    }
    void menuReadAfreshWhenShown()
    {
        QFETCH(bool, moveFile);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.hlvr"));
        const QString second = dir.filePath(QStringLiteral("second.hlvr"));
        touch(first);
        touch(second);
        QMenu menu;
        // This list and the one below use the same settings key but separate menus, as two windows
        // would.
        FhRecentFiles recent(FhSettingKeys::general::recentfiles, 5, nullptr);
        recent.setMenu(&menu);
        recent.add(first);
        QMenu otherMenu;
        FhRecentFiles other(FhSettingKeys::general::recentfiles, 5, nullptr);
        other.setMenu(&otherMenu);
        QStringList expected;
        if (moveFile) {
            // Renaming on disk leaves the stored list as it was, so the entry must stay and be
            // marked as missing.
            QVERIFY(QFile::rename(first, first + QStringLiteral(".moved")));
            expected = QStringList{"first.hlvr (missing)", "---", "Clear Menu"};
        } else {
            other.add(second);
            expected = QStringList{"second.hlvr", "first.hlvr", "---", "Clear Menu"};
        }
        // Showing the menu is what has to refresh it, so rebuild() is not called here. popup()
        // returns at once, which lets the test read the menu while it is open.
        menu.popup(QPoint(10, 10));
        QTRY_VERIFY(menu.isVisible());
        QCOMPARE(texts(&menu), expected);
        menu.hide();
    }

    // One list is taken through adding, opening, locating, removing and clearing. Each stage
    // starts from the state the one before it left, so the order of the blocks matters.
    void listAndMenu()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 5; ++i) {
            files << dir.filePath(QStringLiteral("f%1/tour.hlvr").arg(i));
            touch(files.last());
        }
        QMenu menu;
        // With room for three, adding f0 to f4 leaves f4, f3, f2. Adding f3 again moves it to the
        // front instead of listing it twice: f3, f4, f2.
        FhRecentFiles recent(FhSettingKeys::general::recentfiles, 3, nullptr);
        recent.setMenu(&menu);
        QVERIFY(!menu.isEnabled());
        QSignalSpy opened(&recent, &FhRecentFiles::openRequested);
        for (const QString &f : files)
            recent.add(f);
        // A resource path and an empty path are both ignored; had either been taken, it would have
        // pushed out a real file.
        recent.add(QStringLiteral(":/resources/new_project.hlvr"));
        recent.add(QString());
        recent.add(files[3]); // already listed: moves first
        QCOMPARE(recent.files(), (QStringList{files[3], files[4], files[2]}));
        QCOMPARE(QSettings().value("general/recentfiles").toStringList(), recent.files());
        QCOMPARE(texts(&menu),
                 (QStringList{"tour.hlvr - f3", "tour.hlvr - f4", "tour.hlvr - f2", "---", "Clear Menu"}));
        QVERIFY(menu.isEnabled());
        QVERIFY(menu.toolTipsVisible());
        QCOMPARE(menu.actions().at(1)->toolTip(), native(files[4]));
        // Triggering an entry reports its path and leaves the order alone: the menu below still
        // starts with f3.
        menu.actions().at(1)->trigger();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).toString(), files[4]);

        // Moved away: listed, marked, with Locate and Remove.
        const QString moved = dir.filePath(QStringLiteral("elsewhere/tour.hlvr"));
        QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
        QVERIFY(QFile::rename(files[4], moved));
        recent.rebuild();
        QCOMPARE(texts(&menu), (QStringList{"tour.hlvr - f3", "tour.hlvr - f4 (missing)", "tour.hlvr - f2", "---",
                                            "Clear Menu"}));
        QMenu *missing = menu.actions().at(1)->menu();
        QVERIFY(missing);
        QCOMPARE(menu.actions().at(1)->toolTip(), native(files[4]));
        QCOMPARE(texts(missing), (QStringList{"Locate...", "Remove"}));
        // Cancelling Locate changes nothing.
        missing->actions().at(0)->trigger();
        // No answer is queued yet, which counts as cancelling. The dialog starts in f4, a folder
        // that still exists because just the file was moved out of it.
        QCOMPARE(answers.requests.size(), 1);
        QCOMPARE(answers.requests.last().startPath, dir.filePath("f4"));
        QCOMPARE(answers.requests.last().kind, FhFileDialogRequest::OpenFile);
        QCOMPARE(recent.files(), (QStringList{files[3], files[4], files[2]}));
        QCOMPARE(opened.count(), 0);
        answers.next = moved;
        // The located file takes the place of the old path at index 1 rather than moving to the
        // front, and is then opened.
        missing->actions().at(0)->trigger();
        QCOMPARE(recent.files(), (QStringList{files[3], moved, files[2]}));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).toString(), moved);
        QCOMPARE(texts(&menu).at(1), QStringLiteral("tour.hlvr - elsewhere"));

        QVERIFY(QFile::remove(files[2]));
        recent.rebuild();
        QMenu *gone = menu.actions().at(2)->menu();
        QVERIFY(gone);
        // Index 1 of the submenu is Remove. It drops the entry without a file dialog or an open
        // request.
        gone->actions().at(1)->trigger();
        QCOMPARE(recent.files(), (QStringList{files[3], moved}));
        QCOMPARE(texts(&menu), (QStringList{"tour.hlvr - f3", "tour.hlvr - elsewhere", "---", "Clear Menu"}));

        // Clear Menu is the last action. With no files left, the separator and Clear Menu go too,
        // and the menu is disabled as it was at the start.
        menu.actions().last()->trigger();
        QVERIFY(recent.files().isEmpty());
        QVERIFY(menu.actions().isEmpty());
        QVERIFY(!menu.isEnabled());
        QApplication::processEvents(); // the deferred deletions
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
