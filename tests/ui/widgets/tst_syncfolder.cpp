// Folder synchronisation on real folders: what is copied (missing, older,
// different size), what is kept, read-only targets, resource files dated at
// the build time, "qt_temp.*" leftovers, and a user's newer edited copy kept
// as "<name>.bak" before it is replaced. Then layout clearing of a panel.

#include "fhclearlayout.h"
#include "fhsyncfolder.h"
#include "fhwritejournal.h"
#include "fhwidgetresources.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A layout's item for a widget that says when it is deleted.
class FreedWidgetItem : public QWidgetItem
{
public:
    FreedWidgetItem(QWidget *widget, bool *freed) : QWidgetItem(widget), m_freed(freed) {}
    ~FreedWidgetItem() override { *m_freed = true; }

private:
    bool *m_freed;
};

void write(const QString &path, const QByteArray &content, const QDateTime &time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.flush();
    if (time.isValid())
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QDateTime longAgo(QDate(2001, 1, 1), QTime(12, 0));
const QDateTime lastYear = QDateTime::currentDateTime().addYears(-1);
const QDateTime later = QDateTime::currentDateTime().addDays(-1);

} // namespace

class tst_SyncFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void copyRules_data();
    void copyRules();
    void readOnlyTargetReplaced();
    void foldersAndTemporaryFiles();
    void resourceFilesDatedAtBuild();
    void journalKeepsWhatIsReplaced();
    void failedCopiesAreReported();
    void failedCopiesSayTheSystemsReason_data();
    void failedCopiesSayTheSystemsReason();
    void buildDateTexts_data();
    void buildDateTexts();
    void clearNestedLayout();
    void clearWithoutDeleting();
};

void tst_SyncFolder::initTestCase()
{
    initWidgetResources();
}

void tst_SyncFolder::copyRules_data()
{
    QTest::addColumn<QByteArray>("target"); // empty: no target file
    QTest::addColumn<QDateTime>("targetTime");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("backup");
    QTest::newRow("missing-copied") << QByteArray() << QDateTime() << QByteArray("source") << false;
    QTest::newRow("older-replaced") << QByteArray("old!!!") << longAgo << QByteArray("source") << false;
    QTest::newRow("newer-same-size-kept") << QByteArray("edited") << later << QByteArray("edited") << false;
    QTest::newRow("newer-other-size-replaced-kept-as-bak") << QByteArray("my edit") << later << QByteArray("source") << true;
}

void tst_SyncFolder::copyRules()
{
    QFETCH(QByteArray, target);
    QFETCH(QDateTime, targetTime);
    QFETCH(QByteArray, result);
    QFETCH(bool, backup);
    QTemporaryDir dir;
    write(dir.filePath("src/skin.fhsk"), "source", lastYear);
    if (!target.isEmpty())
        write(dir.filePath("dst/skin.fhsk"), target, targetTime);
    const QStringList backups = syncFolder(QDir(dir.filePath("src")), QDir(dir.filePath("dst")));
    QCOMPARE(read(dir.filePath("dst/skin.fhsk")), result);
    if (backup) {
        QCOMPARE(backups, QStringList{dir.filePath("dst/skin.fhsk.bak")});
        QCOMPARE(read(dir.filePath("dst/skin.fhsk.bak")), target);
    } else {
        QCOMPARE(backups, QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath("dst/skin.fhsk.bak")));
    }
    // A second run has nothing left to do.
    QCOMPARE(syncFolder(QDir(dir.filePath("src")), QDir(dir.filePath("dst"))), QStringList());
}

void tst_SyncFolder::readOnlyTargetReplaced()
{
    QTemporaryDir dir;
    write(dir.filePath("src/a.txt"), "new", lastYear);
    write(dir.filePath("dst/a.txt"), "old", longAgo);
    QFile::setPermissions(dir.filePath("dst/a.txt"), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    syncFolder(QDir(dir.filePath("src")), QDir(dir.filePath("dst")));
    QCOMPARE(read(dir.filePath("dst/a.txt")), QByteArray("new"));
}

void tst_SyncFolder::foldersAndTemporaryFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("src/empty")));
    write(dir.filePath("src/sub/deep/b.txt"), "b");
    write(dir.filePath("src/shared/c.txt"), "c");
    write(dir.filePath("dst/qt_temp.Xa1234"), "left over");
    write(dir.filePath("dst/shared/qt_temp.Yb"), "left over");
    write(dir.filePath("dst/other/qt_temp.Zc"), "not synced");
    write(dir.filePath("dst/keep.txt"), "mine");
    syncFolder(QDir(dir.filePath("src")), QDir(dir.filePath("dst")));
    QVERIFY(QFileInfo(dir.filePath("dst/empty")).isDir());
    QCOMPARE(read(dir.filePath("dst/sub/deep/b.txt")), QByteArray("b"));
    QVERIFY(!QFileInfo::exists(dir.filePath("dst/qt_temp.Xa1234")));
    QVERIFY(!QFileInfo::exists(dir.filePath("dst/shared/qt_temp.Yb")));
    // Only folders the source has too are visited.
    QVERIFY(QFileInfo::exists(dir.filePath("dst/other/qt_temp.Zc")));
    QCOMPARE(read(dir.filePath("dst/keep.txt")), QByteArray("mine"));
}

void tst_SyncFolder::resourceFilesDatedAtBuild()
{
    QTemporaryDir dir;
    const QString source = ":/images/actions";
    QVERIFY(QFileInfo(source + "/remove.png").exists());
    const QByteArray builtIn = read(source + "/remove.png");
    const QDateTime build = programBuildDateTime();
    QVERIFY(build.isValid());
    // Older than the build: copied again. Newer and of the same size: kept.
    write(dir.filePath("dst/remove.png"), QByteArray(builtIn.size(), 'x'), build.addDays(-2));
    write(dir.filePath("dst/configure.png"), QByteArray(read(source + "/configure.png").size(), 'y'),
          build.addSecs(60));
    QCOMPARE(syncFolder(QDir(source), QDir(dir.filePath("dst"))), QStringList());
    QCOMPARE(read(dir.filePath("dst/remove.png")), builtIn);
    QCOMPARE(read(dir.filePath("dst/configure.png")), QByteArray(read(source + "/configure.png").size(), 'y'));
    // Newer but of another size: replaced, the edited copy kept.
    write(dir.filePath("dst/configure.png"), "edited icon", build.addSecs(60));
    QCOMPARE(syncFolder(QDir(source), QDir(dir.filePath("dst"))), QStringList{dir.filePath("dst/configure.png.bak")});
    QCOMPARE(read(dir.filePath("dst/configure.png")), read(source + "/configure.png"));
    QCOMPARE(read(dir.filePath("dst/configure.png.bak")), QByteArray("edited icon"));
}

// Inside an output run every file the copy replaces, backs up or makes is
// journaled: a run that fails puts the target back byte for byte.
void tst_SyncFolder::journalKeepsWhatIsReplaced()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = dir.filePath(QStringLiteral("target"));
    write(source + QStringLiteral("/lib.js"), "new library", later);
    write(source + QStringLiteral("/sub/extra.js"), "a new file", later);
    write(source + QStringLiteral("/edited.js"), "new", longAgo);
    write(target + QStringLiteral("/lib.js"), "old library", longAgo);
    write(target + QStringLiteral("/edited.js"), "the user's longer edit", later);
    const QByteArray lib = read(target + QStringLiteral("/lib.js"));
    const QByteArray edited = read(target + QStringLiteral("/edited.js"));
    {
        FhWriteJournal journal;
        journal.addFolder(target);
        syncFolder(QDir(source), QDir(target));
        QCOMPARE(read(target + QStringLiteral("/lib.js")), QByteArray("new library"));
        QCOMPARE(read(target + QStringLiteral("/edited.js.bak")), edited);
        QVERIFY(journal.rollBack());
    }
    QCOMPARE(read(target + QStringLiteral("/lib.js")), lib);
    QCOMPARE(read(target + QStringLiteral("/edited.js")), edited);
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/edited.js.bak")));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/sub/extra.js")));
}

// A copy that fails (a file where its folder goes) is told to the caller.
void tst_SyncFolder::failedCopiesAreReported()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = dir.filePath(QStringLiteral("target"));
    write(source + QStringLiteral("/a.js"), "a");
    write(source + QStringLiteral("/sub/b.js"), "b");
    write(source + QStringLiteral("/c.js"), "c");
    write(target + QStringLiteral("/sub"), "a file where the folder goes");
    // A folder where a file goes is not moved aside either.
    QVERIFY(QDir().mkpath(target + QStringLiteral("/c.js/inside")));
    QStringList failed;
    syncFolder(QDir(source), QDir(target), &failed);
    failed.sort();
    QCOMPARE(failed, (QStringList{QDir::fromNativeSeparators(target + QStringLiteral("/c.js")),
                                  QDir::fromNativeSeparators(target + QStringLiteral("/sub/b.js"))}));
    QCOMPARE(read(target + QStringLiteral("/a.js")), QByteArray("a"));
    QVERIFY(QFileInfo(target + QStringLiteral("/c.js/inside")).isDir());
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/c.js.bak")));
}

// The first failed copy comes with the system's reason, as the home that
// cannot hold the built-in content and a script library say it; the copy
// leaves no temporary file behind.
void tst_SyncFolder::failedCopiesSayTheSystemsReason_data()
{
    QTest::addColumn<QString>("blocked"); // below the target: a file where a folder goes, or the reverse
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("file-where-a-folder-goes") << "sub" << false << "Not a directory";
    QTest::newRow("folder-where-a-file-goes") << "a.js" << true << "Is a directory";
}

void tst_SyncFolder::failedCopiesSayTheSystemsReason()
{
    QFETCH(QString, blocked);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString target = dir.filePath(QStringLiteral("target"));
    write(source + QStringLiteral("/a.js"), "a");
    write(source + QStringLiteral("/sub/b.js"), "b");
    if (folder)
        QVERIFY(QDir().mkpath(target + QLatin1Char('/') + blocked));
    else
        write(target + QLatin1Char('/') + blocked, "in the way");
    QStringList failed;
    QString why;
    syncFolder(QDir(source), QDir(target), &failed, &why);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(why, reason);
    QDirIterator left(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (left.hasNext())
        QVERIFY2(!left.next().endsWith(QLatin1String(".part")), qPrintable(left.filePath()));
}

void tst_SyncFolder::buildDateTexts_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("two-digit-day") << "Nov 15 2023" << "13:45:07" << QDateTime(QDate(2023, 11, 15), QTime(13, 45, 7));
    QTest::newRow("blank-padded-day") << "Nov  5 2023" << "08:00:00" << QDateTime(QDate(2023, 11, 5), QTime(8, 0));
}

void tst_SyncFolder::buildDateTexts()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, expected);
    // English month names whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(buildDateTimeFromTexts(date, time), expected);
    QLocale::setDefault(QLocale::c());
}

void tst_SyncFolder::clearNestedLayout()
{
    QWidget panel;
    auto *outer = new QVBoxLayout(&panel);
    QPointer<QLabel> top = new QLabel("top");
    outer->addWidget(top);
    auto *row = new QHBoxLayout;
    QPointer<QPushButton> a = new QPushButton("a");
    QPointer<QPushButton> b = new QPushButton("b");
    row->addWidget(a);
    row->addWidget(b);
    outer->addLayout(row);
    QPointer<QLayout> nested = row;
    panel.show();
    QVERIFY(a->isVisible());
    clearLayout(outer, true);
    QCOMPARE(outer->count(), 0);
    QVERIFY(!nested); // the nested layout is deleted
    // Widgets close and stay children of the panel.
    QVERIFY(a && b && top);
    QVERIFY(!a->isVisible() && !b->isVisible() && !top->isVisible());
    QCOMPARE(a->parentWidget(), &panel);
}

void tst_SyncFolder::clearWithoutDeleting()
{
    QWidget panel;
    auto *outer = new QVBoxLayout(&panel);
    auto *label = new QLabel("x", &panel);
    bool itemFreed = false;
    outer->addItem(new FreedWidgetItem(label, &itemFreed));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("y"));
    outer->addLayout(row);
    panel.show();
    clearLayout(outer, false);
    QCOMPARE(outer->count(), 0);
    QCOMPARE(row->count(), 0);
    QVERIFY(label->isHidden());
    // The widget's own item has no other owner.
    QVERIFY(itemFreed);
    QCOMPARE(label->parentWidget(), &panel);
    delete row;
}

QTEST_MAIN(tst_SyncFolder)
#include "tst_syncfolder.moc"
