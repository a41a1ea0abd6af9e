// The write journal's kept files of a run that never decided (killed, a
// power cut): the next run on the folder puts back what it replaced and
// removes what it made, and no kept file stays in the output. An old file
// that cannot be kept is not changed; a roll-back puts files back with
// their times; one run at a time holds a folder.

#include "fhsavefile.h"
#include "fhwritejournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every entry below the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

// Every folder below the folder, empty ones too.
QStringList foldersIn(const QString &folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(QDir(folder).relativeFilePath(it.next()));
    folders.sort();
    return folders;
}

// Every file below the folder with its modification time.
QMap<QString, QDateTime> times(const QString &folder)
{
    QMap<QString, QDateTime> result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.insert(QDir(folder).relativeFilePath(path), QFileInfo(path).lastModified());
    }
    return result;
}

// The one kept-files folder of a run in the output folder.
QString keepFolderIn(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral(".halvora-previous-*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    return names.size() == 1 ? folder + QLatin1Char('/') + names.first() : QString();
}

// Files older than any run, so that a time a run gives them shows.
void makeOld(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9, 120)), QFileDevice::FileModificationTime));
}

// A limit on the size of every file this process writes: writes beyond it
// fail as on a full disk.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        if (bytes == 0)
            return;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What work returns, done in a process of its own as the user "nobody";
// the process ends without deciding for any journal it made.
QByteArray asNobody(const std::function<QByteArray()> &work)
{
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return "<no user nobody>";
    int out[2];
    if (pipe(out) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        ::close(out[0]);
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(1);
        const QByteArray said = work();
        (void)::write(out[1], said.constData(), size_t(said.size()));
        _exit(0);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

// Gives the folder and everything below it to the user "nobody".
bool giveToNobody(const QString &folder)
{
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    bool ok = ::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::chown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid) == 0 && ok;
    return ok;
}

} // namespace

class tst_FhWriteJournal : public QObject
{
    Q_OBJECT
private slots:
    void leftoverOfAKilledRun_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("restored"); // else the files stay as the run left them
        QTest::addColumn<bool>("keepGoes");
        QTest::newRow("killed-while-writing-is-put-back") << "killed" << true << true;
        QTest::newRow("killed-while-rolling-back-is-finished") << "killed-in-roll-back" << true << true;
        QTest::newRow("killed-while-committing-stays-committed") << "killed-in-commit" << false << true;
        QTest::newRow("kept-files-without-their-list-are-removed") << "no-list" << false << true;
        QTest::newRow("run-still-going-is-left-alone") << "running" << false << false;
        // In a container every run is process 1: the killed run had the id
        // of the one that repairs it.
        QTest::newRow("killed-run-of-this-process-id-is-put-back") << "same-pid" << true << true;
        QTest::newRow("killed-run-of-an-older-name-is-put-back") << "old-name" << true << true;
    }
    void leftoverOfAKilledRun()
    {
        QFETCH(QString, end);
        QFETCH(bool, restored);
        QFETCH(bool, keepGoes);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old configuration"));
        QVERIFY(writeAll(out + QStringLiteral("/tiles/n1/0_0.jpg"), "old tile"));
        const QMap<QString, QByteArray> before = contents(out);
        const QStringList foldersBefore = foldersIn(out);

        // The run, in a process of its own that ends without deciding.
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            FhWriteJournal journal;
            journal.addFolder(out);
            (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
            QFile::remove(out + QStringLiteral("/pano.xml"));
            writeAll(out + QStringLiteral("/pano.xml"), "new configuration");
            (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/n1/0_0.jpg"), FhWriteJournal::Change::Rewrite);
            writeAll(out + QStringLiteral("/tiles/n1/0_0.jpg"), "new tile");
            (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/n2/0_0.jpg"));
            writeAll(out + QStringLiteral("/tiles/n2/0_0.jpg"), "tile of a new node");
            // Killed while a tile was written beside its target.
            (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/n2/1_0.jpg"));
            writeAll(out + QStringLiteral("/tiles/n2/1_0.jpg.7.part"), "half a tile");
            const QString keep = out + QLatin1Char('/') + QString::fromLatin1(FhWriteJournal::keepFolderPrefix)
                                 + journal.id();
            if (end == QLatin1String("killed-in-roll-back")) {
                // The configuration is back, the rest is not.
                QFile::remove(out + QStringLiteral("/pano.xml"));
                QFile::rename(keep + QStringLiteral("/0"), out + QStringLiteral("/pano.xml"));
            } else if (end == QLatin1String("killed-in-commit")) {
                QFile::remove(keep + QStringLiteral("/journal"));
            } else if (end == QLatin1String("no-list")) {
                QFile::remove(keep + QStringLiteral("/journal"));
                QFile::rename(keep, out + QStringLiteral("/.halvora-previous-999999999"));
            } else if (end == QLatin1String("running")) {
                // Still going while the next one looks.
                ::write(ready[1], "1", 1);
                ::pause();
            }
            _exit(0);
        }
        ::close(ready[1]);
        if (end == QLatin1String("running")) {
            char byte = 0;
            QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        } else {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
        }
        ::close(ready[0]);
        const QString keep = keepFolderIn(out);
        if (end != QLatin1String("no-list")) {
            QVERIFY(!keep.isEmpty());
            QVERIFY2(!keep.endsWith(QStringLiteral("-%1").arg(child)), qPrintable(keep)); // not the process id alone
        }
        if (end == QLatin1String("same-pid"))
            QVERIFY(QDir().rename(keep, out + QStringLiteral("/.halvora-previous-%1-0").arg(getpid())));
        else if (end == QLatin1String("old-name"))
            QVERIFY(QDir().rename(keep, out + QStringLiteral("/.halvora-previous-%1").arg(getpid())));
        const QMap<QString, QByteArray> left = contents(out);

        if (end == QLatin1String("running")) {
            // Its folder is held too: only the leftovers are looked at.
            QCOMPARE(FhWriteJournal::recoverLeftovers(out), 0);
            QCOMPARE(contents(out), left);
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            return;
        }
        FhWriteJournal next;
        next.addFolder(out);
        // This run's own changes do not mix with the leftover's kept files.
        QVERIFY(FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml")));
        next.rollBack();
        QMap<QString, QByteArray> after = contents(out);
        if (!keepGoes) {
            QCOMPARE(after, left);
            return;
        }
        for (const QString &name : after.keys())
            QVERIFY2(!name.startsWith(QLatin1String(".halvora-previous-")), qPrintable(name));
        if (restored) {
            QCOMPARE(after, before);
            // The folder of the new node's tiles went with its last file.
            QCOMPARE(foldersIn(out), foldersBefore);
        } else {
            QCOMPARE(after.value(QStringLiteral("pano.xml")), QByteArray("new configuration"));
            QCOMPARE(after.value(QStringLiteral("tiles/n1/0_0.jpg")), QByteArray("new tile"));
            QCOMPARE(after.value(QStringLiteral("tiles/n2/0_0.jpg")), QByteArray("tile of a new node"));
        }
    }

    // The lock file of a run that was killed goes with its leftovers; the
    // lock of a live run, and one whose lock cannot be told, stays.
    void lockOfAKilledRunGoes_data()
    {
        QTest::addColumn<QString>("run"); // killed, live, no-locks
        QTest::addColumn<bool>("goes");
        QTest::newRow("killed-run-lock-goes") << "killed" << true;
        QTest::newRow("live-run-lock-stays") << "live" << false;
        QTest::newRow("without-locks-it-stays") << "no-locks" << false;
    }
    void lockOfAKilledRunGoes()
    {
        QFETCH(QString, run);
        QFETCH(bool, goes);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old configuration"));
        const QString lock = out + QLatin1Char('/') + QLatin1String(FhWriteJournal::lockName);
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            FhWriteJournal journal;
            journal.addFolder(out);
            (void)!::write(ready[1], "1", 1);
            if (run == QLatin1String("live"))
                ::pause();
            ::kill(::getpid(), SIGKILL);
            _exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);
        if (run != QLatin1String("live")) {
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
        }
        QVERIFY(QFileInfo::exists(lock));
        if (run == QLatin1String("no-locks"))
            FhWriteJournal::setLockErrorForTests(ENOLCK);
        FhWriteJournal::recoverLeftovers(out);
        FhWriteJournal::setLockErrorForTests(0);
        QCOMPARE(QFileInfo::exists(lock), !goes);
        QCOMPARE(contents(out).value(QStringLiteral("pano.xml")), QByteArray("old configuration"));
        if (run == QLatin1String("live")) {
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
        }
    }

    // Every kind of change a writer makes, where the disk takes no more
    // bytes or nothing can be kept at all: what cannot be kept is not
    // changed, and the roll-back leaves the folder as it was, byte for
    // byte and with its times.
    void fullDiskAtEachKindOfFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("limit");          // bytes a file may have; 0 for no limit
        QTest::addColumn<bool>("keepingFails");  // nothing can be linked, moved or copied
        for (const char *kind : {"saved", "tile", "rewritten", "removed", "new"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1-full-disk").arg(QLatin1String(kind)))) << kind << 2000 << false;
            QTest::newRow(qPrintable(QStringLiteral("%1-nothing-kept").arg(QLatin1String(kind)))) << kind << 0 << true;
            QTest::newRow(qPrintable(QStringLiteral("%1-room-enough").arg(QLatin1String(kind)))) << kind << 0 << false;
        }
    }
    void fullDiskAtEachKindOfFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, limit);
        QFETCH(bool, keepingFails);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        const QString file = out + QStringLiteral("/tiles/0_0.jpg");
        const QByteArray old(6000, 'o');
        const QByteArray fresh(8000, 'n');
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), old));
        if (kind != QLatin1String("new"))
            QVERIFY(writeAll(file, old));
        else
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            makeOld(it.next());
        const QMap<QString, QByteArray> before = contents(out);
        const QMap<QString, QDateTime> beforeTimes = times(out);

        FhWriteJournal journal;
        journal.addFolder(out);
        FhWriteJournal::setKeepingFailsForTests(keepingFails);
        bool written = false;
        {
            const FileSizeLimit full{rlim_t(limit)};
            if (kind == QLatin1String("saved") || kind == QLatin1String("new")) {
                written = fhWriteWholeFile(file, fresh);
            } else if (kind == QLatin1String("tile")) {
                written = fhReplaceFileUnsynced(file, fresh);
            } else if (kind == QLatin1String("rewritten")) {
                // As the page and skin writers do: truncated in place.
                QFile f(file);
                written = FhWriteJournal::aboutToChange(file, FhWriteJournal::Change::Rewrite)
                          && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(fresh) == fresh.size()
                          && f.flush();
            } else if (kind == QLatin1String("removed")) {
                written = FhWriteJournal::aboutToChange(file) && QFile::remove(file);
            }
        }
        FhWriteJournal::setKeepingFailsForTests(false);
        const bool roomEnough = limit == 0 && !keepingFails;
        if (keepingFails && kind != QLatin1String("new")) {
            // Not changed at all, and the run knows why.
            QVERIFY(!written);
            QCOMPARE(readAll(file), old);
            QVERIFY2(journal.failure().contains(QStringLiteral("0_0.jpg")), qPrintable(journal.failure()));
            QVERIFY(!FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml")));
        } else if (roomEnough) {
            QVERIFY(written);
            QCOMPARE(readAll(file), kind == QLatin1String("removed") ? QByteArray("<missing>") : fresh);
        }
        QVERIFY(journal.rollBack());
        QCOMPARE(contents(out), before);
        QCOMPARE(times(out), beforeTimes);
    }

    // Once an old file could not be kept, a writer that made a folder for
    // its next file has it refused: the roll-back removes that folder too,
    // though no change in it was journaled.
    void foldersOfRefusedFilesGo_data()
    {
        QTest::addColumn<QString>("file"); // below the output folder
        QTest::newRow("in-a-new-folder") << "tiles/l_3/tile_0.jpg";
        QTest::newRow("in-new-nested-folders") << "tiles/l_3/c_0/r_0/tile_0.jpg";
        QTest::newRow("beside-the-old-files") << "tiles/tile_1.jpg";
    }
    void foldersOfRefusedFilesGo()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/tiles/tile_0.jpg"), "old tile"));
        const QStringList before = foldersIn(out);
        FhWriteJournal journal;
        journal.addFolder(out);
        FhWriteJournal::setKeepingFailsForTests(true);
        QVERIFY(!FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/tile_0.jpg")));
        FhWriteJournal::setKeepingFailsForTests(false);
        const QString path = out + QLatin1Char('/') + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(!fhWriteWholeFile(path, "new tile"));
        QVERIFY(journal.rollBack());
        QCOMPARE(foldersIn(out), before);
        QCOMPARE(readAll(out + QStringLiteral("/tiles/tile_0.jpg")), QByteArray("old tile"));
    }

    // A folder the author made the moment before the run is theirs: the
    // roll-back removes the run's folders only, however close in time.
    void foldersMadeJustBeforeTheRunStay_data()
    {
        QTest::addColumn<QString>("authors"); // an empty folder made before the run
        QTest::addColumn<QString>("file");    // the run writes this, and is rolled back
        QTest::newRow("where-a-file-would-go") << "web/pano.xml" << "web/index.html";
        QTest::newRow("that-the-run-writes-into") << "web/tiles" << "web/tiles/tile_0.jpg";
        QTest::newRow("beside-the-run's-new-folder") << "web/notes" << "web/tiles/l_1/tile_0.jpg";
        QTest::newRow("the-output-folder-itself") << "" << "tiles/tile_0.jpg";
    }
    void foldersMadeJustBeforeTheRunStay()
    {
        QFETCH(QString, authors);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(QDir().mkpath(out + QLatin1Char('/') + authors));
        const QStringList before = foldersIn(out);
        FhWriteJournal journal;
        journal.addFolder(out);
        const QString path = out + QLatin1Char('/') + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(fhWriteWholeFile(path, "new"));
        QVERIFY(journal.rollBack());
        QVERIFY(QFileInfo(out).isDir());
        QCOMPARE(foldersIn(out), before);
        QVERIFY(!QFileInfo::exists(path));
    }

    // A run of many tiles keeps a small record per file, not its path
    // as a string of its own, and still puts every file back.
    void manyTilesKeepLittleEachAndAllRollBack_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("oldEvery");  // every n-th tile was there before; 0 for none
        QTest::addColumn<int>("reported");  // times each change is reported
        QTest::addColumn<int>("folders");   // journaled output folders
        QTest::newRow("new-tiles") << 600 << 0 << 1 << 1;
        QTest::newRow("replaced-tiles") << 600 << 1 << 1 << 1;
        QTest::newRow("some-replaced-each-reported-twice") << 600 << 3 << 2 << 1;
        QTest::newRow("two-output-folders") << 600 << 2 << 1 << 2;
    }
    void manyTilesKeepLittleEachAndAllRollBack()
    {
        QFETCH(int, tiles);
        QFETCH(int, oldEvery);
        QFETCH(int, reported);
        QFETCH(int, folders);
        QTemporaryDir dir;
        const auto outFolder = [&](int i) { return dir.filePath(QStringLiteral("output%1").arg(i % folders)); };
        const auto tile = [&](int i) {
            return outFolder(i) + QStringLiteral("/tiles/node%1/cf_%2/l_0/c_0/tile_0_0.jpg").arg(i / 6 + 1).arg(i % 6);
        };
        int old = 0;
        for (int i = 0; i < tiles; ++i) {
            if (oldEvery > 0 && i % oldEvery == 0) {
                QVERIFY(writeAll(tile(i), "old " + QByteArray::number(i)));
                ++old;
            }
        }
        const auto allFiles = [&] {
            QMap<QString, QByteArray> files;
            for (int f = 0; f < folders; ++f)
                for (auto [name, bytes] : contents(outFolder(f)).asKeyValueRange())
                    files.insert(outFolder(f) + QLatin1Char('/') + name, bytes);
            return files;
        };
        for (int f = 0; f < folders; ++f)
            QVERIFY(QDir().mkpath(outFolder(f)));
        const QMap<QString, QByteArray> before = allFiles();

        FhWriteJournal journal;
        for (int f = 0; f < folders; ++f)
            journal.addFolder(outFolder(f));
        for (int i = 0; i < tiles; ++i) {
            for (int r = 1; r < reported; ++r)
                QVERIFY(FhWriteJournal::aboutToChange(tile(i)));
            QVERIFY(QDir().mkpath(QFileInfo(tile(i)).absolutePath()));
            QVERIFY(fhReplaceFileUnsynced(tile(i), "new " + QByteArray::number(i)));
        }
        QCOMPARE(journal.changedFiles(), old);
        QCOMPARE(journal.newFiles(), tiles - old);
        // Each tile's path below its folder, its number and its slot.
        QVERIFY2(journal.recordBytes() <= qsizetype(tiles) * 160, qPrintable(QString::number(journal.recordBytes())));

        QVERIFY(journal.rollBack());
        QCOMPARE(allFiles(), before);
        // Each tile has a folder of its own: those of new tiles went with them.
        for (int i = 0; i < tiles; ++i)
            if (oldEvery == 0 || i % oldEvery != 0)
                QVERIFY2(!QFileInfo::exists(QFileInfo(tile(i)).absolutePath()), qPrintable(tile(i)));
    }

    // A second run on a folder waits until the first has decided, saying
    // so once; with a limit it gives up and writes nothing there.
    void oneRunPerFolder_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("gets");
        QTest::newRow("waits-until-the-first-is-done") << -1 << true;
        QTest::newRow("gives-up-after-its-limit") << 300 << false;
    }
    void oneRunPerFolder()
    {
        QFETCH(int, limit);
        QFETCH(bool, gets);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("output"));
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            FhWriteJournal first;
            first.addFolder(out);
            (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
            writeAll(out + QStringLiteral("/pano.xml"), "first");
            ::write(ready[1], "1", 1);
            ::usleep(1200 * 1000);
            first.commit();
            _exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
        ::close(ready[0]);

        static QStringList notices;
        notices.clear();
        FhWriteJournal::setWaitNotice([](const QString &text) { notices.append(text); });
        FhWriteJournal::setFolderWaitLimit(limit);
        {
            FhWriteJournal second;
            second.addFolder(out);
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().contains(QDir::toNativeSeparators(out)), qPrintable(notices.first()));
            const bool changed = FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
            QCOMPARE(changed, gets);
            if (gets) {
                // The first run is done with the folder before this one writes.
                QCOMPARE(readAll(out + QStringLiteral("/pano.xml")), QByteArray("first"));
                QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "second"));
                second.commit();
            } else {
                QVERIFY2(second.failure() == QString::fromLatin1(FhWriteJournal::folderInUseText).arg(QDir::toNativeSeparators(out)),
                         qPrintable(second.failure()));
                second.rollBack();
            }
        }
        FhWriteJournal::setFolderWaitLimit(-1);
        FhWriteJournal::setWaitNotice(nullptr);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(readAll(out + QStringLiteral("/pano.xml")), gets ? QByteArray("second") : QByteArray("first"));
        // Neither run leaves its lock or kept files behind.
        QCOMPARE(contents(out).keys(), QStringList{QStringLiteral("pano.xml")});
    }

    // The first failure of a run says what failed and the system's reason:
    // a file that was not there is never called a previous one.
    void failureSaysWhatFailedAndWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("new-file-whose-line-cannot-be-listed") << "list";
        QTest::newRow("old-file-that-cannot-be-kept") << "keep";
        QTest::newRow("output-folder-that-cannot-be-made") << "folder";
    }
    void failureSaysWhatFailedAndWhy()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString out = dir.filePath(QStringLiteral("output"));
        const QString old = out + QStringLiteral("/pano.xml");
        const QString fresh = out + QStringLiteral("/tiles/l_3/c_1/tile_3.jpg");
        QVERIFY(writeAll(old, "old configuration"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(writeAll(dir.filePath(QStringLiteral("plain")), "a file"));
            out = dir.filePath(QStringLiteral("plain/output"));
        }
        FhWriteJournal journal;
        journal.addFolder(out);
        const QString keep = out + QLatin1Char('/') + QString::fromLatin1(FhWriteJournal::keepFolderPrefix) + journal.id();
        QString expected;
        if (kind == QLatin1String("list")) {
            const FileSizeLimit full{1};
            QVERIFY(!FhWriteJournal::aboutToChange(fresh));
            expected = QString::fromLatin1(FhWriteJournal::noListText).arg(fresh, keep, reason(EFBIG));
        } else if (kind == QLatin1String("keep")) {
            FhWriteJournal::setKeepingFailsForTests(true);
            QVERIFY(!FhWriteJournal::aboutToChange(old));
            FhWriteJournal::setKeepingFailsForTests(false);
            expected = QString::fromLatin1(FhWriteJournal::notKeptText).arg(old, reason(ENOSPC));
        } else {
            QVERIFY(!FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml")));
            expected = QString::fromLatin1(FhWriteJournal::noKeepFolderText)
                           .arg(out + QStringLiteral("/pano.xml"), out, reason(ENOTDIR));
        }
        QCOMPARE(journal.failure(), expected);
        QCOMPARE(FhWriteJournal::lastRunFailure(), expected);
        // Later changes fail without a sentence of their own.
        QVERIFY(!FhWriteJournal::aboutToChange(out + QStringLiteral("/index.html")));
        QCOMPARE(journal.failure(), expected);
        QVERIFY(journal.rollBack());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("output/pano.xml"))), QByteArray("old configuration"));
    }

    // Where the file system takes no locks (NFS without its lock service),
    // every failure but "held" is said once, and the run writes, keeps and
    // puts back as anywhere else; nothing waits for a holder.
    void folderWithoutLocksIsSaidOnceAndWritten_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("no-lock-service") << int(ENOLCK);
        QTest::newRow("locks-not-supported") << int(EOPNOTSUPP);
        QTest::newRow("no-lock-call") << int(ENOSYS);
    }
    void folderWithoutLocksIsSaidOnceAndWritten()
    {
        QFETCH(int, error);
        QTemporaryDir dir;
        const QStringList outs{dir.filePath(QStringLiteral("output")), dir.filePath(QStringLiteral("images"))};
        for (const QString &out : outs)
            QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old"));
        const QMap<QString, QByteArray> before = contents(dir.path());
        static QStringList notices;
        notices.clear();
        FhWriteJournal::setWaitNotice([](const QString &text) { notices.append(text); });
        FhWriteJournal::setFolderWaitLimit(2000);
        FhWriteJournal::setLockErrorForTests(error);
        {
            FhWriteJournal journal;
            for (const QString &out : outs)
                journal.addFolder(out);
            // Another run on the same folder has nothing to wait for either.
            FhWriteJournal other;
            other.addFolder(outs.first());
            QCOMPARE(notices, QStringList{QString::fromLatin1(FhWriteJournal::noLockText).arg(outs.first(), reason(error))}
                                  << QString::fromLatin1(FhWriteJournal::noLockText).arg(outs.first(), reason(error)));
            for (const QString &out : outs) {
                QVERIFY(FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml")));
                QVERIFY(fhReplaceFileUnsynced(out + QStringLiteral("/pano.xml"), "new"));
                QVERIFY(FhWriteJournal::aboutToChange(out + QStringLiteral("/index.html")));
                QVERIFY(writeAll(out + QStringLiteral("/index.html"), "new page"));
            }
            QCOMPARE(journal.failure(), QString());
            QVERIFY(journal.rollBack());
            other.rollBack();
        }
        FhWriteJournal::setLockErrorForTests(0);
        FhWriteJournal::setFolderWaitLimit(-1);
        FhWriteJournal::setWaitNotice(nullptr);
        QCOMPARE(contents(dir.path()), before);
    }

    // A folder another user may write: the lock file a run makes can be
    // taken by any user, one it may only read is locked through that, and
    // what a killed run of another user left that this one cannot put back
    // (or a lock file it cannot open) refuses the run, naming that user,
    // before it writes; the other user's next run puts it back.
    // An output folder this user may not write, or one that cannot be made
    // below such a folder, is refused in one sentence before any writer
    // tries, and nothing is changed; it used to be taken, and every file of
    // the run failed on its own.
    void folderThatCannotBeWrittenIsRefused_data()
    {
        QTest::addColumn<QString>("target"); // below the folder only its owner may write
        QTest::newRow("the-folder-itself") << "output";
        QTest::newRow("a-folder-to-make-inside") << "output/web";
    }
    void folderThatCannotBeWrittenIsRefused()
    {
        QFETCH(QString, target);
        if (geteuid() != 0 || !getpwnam("nobody"))
            QSKIP("needs root and the user nobody");
        QTemporaryDir dir(QStringLiteral("/tmp/tst_fhwritejournal-XXXXXX"));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old configuration"));
        QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QMap<QString, QByteArray> before = contents(out);
        const QString folder = dir.filePath(target);
        const QByteArray said = asNobody([&] {
            FhWriteJournal journal;
            journal.addFolder(folder);
            const QByteArray failure = journal.failure().toUtf8();
            journal.rollBack();
            return failure;
        });
        QCOMPARE(QString::fromUtf8(said), QString::fromLatin1(FhWriteJournal::folderNotWritableText)
                                              .arg(folder, QString::fromLocal8Bit(std::strerror(EACCES))));
        QCOMPARE(contents(out), before);
    }

    void folderOfAnotherUser_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("refusal"); // empty: the run takes the folder
        QTest::newRow("killed-run-of-root") << "killed-run" << QString::fromLatin1(FhWriteJournal::leftoverOfOwnerText);
        QTest::newRow("lock-file-root-left-readable") << "lock-0644" << QString();
        QTest::newRow("lock-file-root-left-unreadable") << "lock-0600" << QString::fromLatin1(FhWriteJournal::lockOfOwnerText);
    }
    void folderOfAnotherUser()
    {
        QFETCH(QString, left);
        QFETCH(QString, refusal);
        if (geteuid() != 0 || !getpwnam("nobody"))
            QSKIP("needs root and the user nobody");
        // Below /tmp itself: the test's own temporary folder may be one
        // that only its user may enter.
        QTemporaryDir dir(QStringLiteral("/tmp/tst_fhwritejournal-XXXXXX"));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString out = dir.filePath(QStringLiteral("output"));
        QVERIFY(writeAll(out + QStringLiteral("/pano.xml"), "old configuration"));
        QVERIFY(giveToNobody(out));
        const QMap<QString, QByteArray> before = contents(out);
        const QString lock = out + QLatin1Char('/') + QString::fromLatin1(FhWriteJournal::lockName);
        if (left == QLatin1String("killed-run")) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                FhWriteJournal journal;
                journal.addFolder(out);
                (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
                fhReplaceFileUnsynced(out + QStringLiteral("/pano.xml"), "half of root's tour");
                (void)FhWriteJournal::aboutToChange(out + QStringLiteral("/tiles/l_0/tile_0.jpg"));
                writeAll(out + QStringLiteral("/tiles/l_0/tile_0.jpg"), "root's tile");
                _exit(0);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            // Made so that any user who may write the folder can take it.
            QVERIFY(QFileInfo(lock).permissions().testFlags(QFileDevice::WriteOther | QFileDevice::ReadOther));
        } else {
            QVERIFY(writeAll(lock, "1-0\n"));
            QVERIFY(::chmod(QFile::encodeName(lock).constData(), left == QLatin1String("lock-0644") ? 0644 : 0600) == 0);
        }
        // The lock file is the run's that holds the folder.
        const auto withoutLock = [&] {
            QMap<QString, QByteArray> files = contents(out);
            files.remove(QString::fromLatin1(FhWriteJournal::lockName));
            return files;
        };
        const QMap<QString, QByteArray> leftBehind = withoutLock();
        const QString keep = keepFolderIn(out);
        // The other user's run, reporting its failure and whether it could
        // change the configuration; while it holds the folder, a run of
        // root finds it in use.
        int holding[2];
        int release[2];
        QCOMPARE(pipe(holding), 0);
        QCOMPARE(pipe(release), 0);
        const pid_t nobodyRun = fork();
        QVERIFY(nobodyRun >= 0);
        if (nobodyRun == 0) {
            ::close(holding[0]);
            ::close(release[1]);
            const QByteArray said = asNobody([&] {
                FhWriteJournal journal;
                journal.addFolder(out);
                const bool changed = FhWriteJournal::aboutToChange(out + QStringLiteral("/pano.xml"));
                (void)::write(holding[1], "1", 1);
                char byte = 0;
                (void)::read(release[0], &byte, 1);
                const QByteArray result = (changed ? "changed\n" : "refused\n") + journal.failure().toUtf8();
                journal.rollBack();
                return result;
            });
            (void)::write(holding[1], said.constData(), size_t(said.size()));
            _exit(0);
        }
        ::close(holding[1]);
        ::close(release[0]);
        char byte = 0;
        QCOMPARE(::read(holding[0], &byte, 1), ssize_t(1));
        FhWriteJournal::setFolderWaitLimit(0);
        FhWriteJournal::setWaitNotice([](const QString &) {});
        {
            FhWriteJournal root;
            root.addFolder(out);
            if (refusal.isEmpty())
                QCOMPARE(root.failure(), QString::fromLatin1(FhWriteJournal::folderInUseText).arg(out));
            root.rollBack();
        }
        FhWriteJournal::setFolderWaitLimit(-1);
        FhWriteJournal::setWaitNotice(nullptr);
        QCOMPARE(::write(release[1], "1", 1), ssize_t(1));
        ::close(release[1]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(holding[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(holding[0]);
        int status = 0;
        QCOMPARE(waitpid(nobodyRun, &status, 0), nobodyRun);
        const QString saidText = QString::fromUtf8(said);
        if (refusal.isEmpty()) {
            QCOMPARE(saidText, QStringLiteral("changed\n"));
            QCOMPARE(contents(out).value(QStringLiteral("pano.xml")), before.value(QStringLiteral("pano.xml")));
            return;
        }
        const QString expected = left == QLatin1String("killed-run")
                                     ? refusal.arg(QStringLiteral("root"), keep, reason(EACCES))
                                     : refusal.arg(out, QStringLiteral("root"), reason(EACCES), lock);
        QCOMPARE(saidText, QStringLiteral("refused\n") + expected);
        // Refused before it wrote: what root's run left is as it was, and
        // root's next run puts the previous files back.
        QCOMPARE(withoutLock(), leftBehind);
        if (left == QLatin1String("killed-run")) {
            FhWriteJournal next;
            next.addFolder(out);
            QCOMPARE(next.failure(), QString());
            next.commit();
            QCOMPARE(contents(out), before);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhWriteJournal)
#include "tst_fhwritejournal.moc"
