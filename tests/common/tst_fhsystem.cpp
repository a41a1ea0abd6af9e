/*
 * Runs the system helpers against the real machine: process limits, /proc, temporary folders,
 * links and permissions. initTestCase comes first and turns settings away from the user's own,
 * then each _data function feeds rows to the test of the same name. The tests bear the names of
 * the functions they check, so those are called with a leading "::". The limit on open files and
 * the handler for file URLs belong to the whole process, so the tests that change them put them
 * back before they compare.
 */
#include "fhexception.h"
#include "fhplatform.h"
#include "fhserviceoptions.h"
#include "fhsystem.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtConcurrent>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {
bool writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile f(path);
    // True only if the file opens and takes the full content. The file closes as f leaves scope,
    // so its bytes are on hand once the caller goes on.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}
} // namespace

class tst_FhSystem : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> openedUrls;

public slots:
    // Has to be a slot: showInExplorer registers it by name, and QDesktopServices finds it through
    // the meta-object.
    void recordUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        // Nothing read or written here may touch the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settingsDir.isValid());
        // Paths set here only count for QSettings objects made later, hence the place in
        // initTestCase.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fhsystem"));
    }

    void exceptionCarriesMessage()
    {
        try {
            throw FhException(QStringLiteral("ReferenceError: x is not defined (line 12)"));
        } catch (const FhException &e) {
            QCOMPARE(e.message(), QStringLiteral("ReferenceError: x is not defined (line 12)"));
            return;
        }
        QFAIL("not caught");
    }

    void usableThreadCount_data()
    {
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("fileLimit"); // the soft limit on open files; 0: as it is
        QTest::newRow("zero-becomes-one") << 0 << 1 << 0;
        QTest::newRow("negative-becomes-one") << -4 << 1 << 0;
        QTest::newRow("one-kept") << 1 << 1 << 0;
        QTest::newRow("many-kept") << 16 << 16 << 0;
        // As many as the descriptors carry, and never none.
        QTest::newRow("limit-of-16-carries-one") << 16 << 1 << 16;
        // Between the two extremes the limit decides: 16 threads are reported, but 32 descriptors
        // carry six.
        QTest::newRow("limit-of-32-carries-six") << 16 << 6 << 32;
        // The limit is a ceiling, not a goal: 32 descriptors would carry six threads, yet two
        // reported stay two.
        QTest::newRow("limit-of-32-on-two-cores") << 2 << 2 << 32;
        QTest::newRow("limit-below-the-process-carries-one") << 16 << 1 << 8;
        QTest::newRow("limit-of-1024-carries-all") << 64 << 64 << 1024;
    }
    void usableThreadCount()
    {
        QFETCH(int, reported);
        QFETCH(int, used);
        QFETCH(int, fileLimit);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        if (fileLimit > 0) {
            // A soft limit cannot be set above the hard one. Skipping here is harmless, as nothing
            // has been changed yet.
            if (saved.rlim_max != RLIM_INFINITY && rlim_t(fileLimit) > saved.rlim_max)
                QSKIP("the hard limit on open files is below the case's");
            rlimit limit = saved;
            // Only the soft limit moves. A process without privileges could not raise a lowered
            // hard limit again.
            limit.rlim_cur = rlim_t(fileLimit);
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        }
        const int got = FhPlatform::usableThreadCount(reported);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the low limit to the tests that follow.
        setrlimit(RLIMIT_NOFILE, &saved);
        QCOMPARE(got, used);
    }

    void idealThreadCountIsStableAcrossThreads()
    {
        const int first = idealThreadCount();
        QVERIFY(first >= 1);
        QCOMPARE(first, FhPlatform::usableThreadCount(QThread::idealThreadCount()));
        // Sixteen calls through the global thread pool; the list's values are ignored, only its
        // length matters. blockingMapped returns when all of them are done.
        const QList<int> seen = QtConcurrent::blockingMapped(QList<int>(16, 0), [](int) { return idealThreadCount(); });
        for (int n : seen)
            QCOMPARE(n, first);
    }

    void totalPhysicalMemoryMatchesKernel()
    {
        QFile meminfo(QStringLiteral("/proc/meminfo"));
        if (!meminfo.open(QIODevice::ReadOnly))
            QSKIP("no /proc/meminfo");
        quint64 kernelBytes = 0;
        for (const QByteArray &line : meminfo.readAll().split('\n')) {
            // For "MemTotal: 16384 kB" mid(9) drops the label, the first word left is 16384, and
            // times 1024 it makes 16777216 bytes.
            if (line.startsWith("MemTotal:"))
                kernelBytes = line.mid(9).trimmed().split(' ').first().toULongLong() * 1024;
        }
        QVERIFY(kernelBytes > 0);
        const quint64 reported = totalPhysicalMemory();
        // Both numbers are unsigned, so the smaller is taken from the larger; the other way round
        // the difference would wrap to a huge value.
        const quint64 diff = reported > kernelBytes ? reported - kernelBytes : kernelBytes - reported;
        QVERIFY2(diff < 64ull * 1024 * 1024, qPrintable(QStringLiteral("%1 vs %2").arg(reported).arg(kernelBytes)));
    }

    void sleepMs_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("waits");
        QTest::newRow("zero-returns-at-once") << 0 << false;
        QTest::newRow("negative-returns-at-once") << -5 << false;
        QTest::newRow("positive-blocks") << 30 << true;
    }
    void sleepMs()
    {
        QFETCH(int, ms);
        QFETCH(bool, waits);
        QElapsedTimer t;
        t.start();
        ::sleepMs(ms);
        // A positive time has only a lower bound, since the scheduler may wake the thread later
        // than asked.
        if (waits)
            QVERIFY(t.elapsed() >= ms);
        else
            QVERIFY(t.elapsed() < 1000); // a negative value must not turn into a huge wait
    }

    void appDataFolderIsAbsoluteWithSlashes()
    {
        const QDir dir = appDataFolder();
        QVERIFY(!dir.path().isEmpty());
        QVERIFY(dir.isAbsolute());
        QVERIFY(!dir.path().contains(QLatin1Char('\\')));
        // The expected folder is the generic data location, without organization or application
        // name, looked up in the test mode set by initTestCase.
        QCOMPARE(dir.path(), QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    }

    void ffmpegAvailable_data()
    {
        // "<file>", "<script>" and "<folder>" are made by the test
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("available");
        // A null string here, an empty one in the next row: Qt tells them apart, the answer must
        // not.
        QTest::newRow("not-set") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing-file") << "/nonexistent/halvora/ffmpeg" << false;
        QTest::newRow("folder-is-not-an-executable") << "<folder>" << false;
        // A file that is there is FFmpeg only when it can be run.
        QTest::newRow("file-not-allowed-to-run") << "<file>" << false;
        QTest::newRow("script-allowed-to-run") << "<script>" << true;
        // The running test program is a file sure to exist and to be executable. That it counts as
        // available shows that the name and kind of program are not looked at.
        QTest::newRow("program") << QCoreApplication::applicationFilePath() << true;
    }
    void ffmpegAvailable()
    {
        QFETCH(QString, setting);
        QFETCH(bool, available);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("ffmpeg"));
        QVERIFY(writeFile(file));
        const QString script = dir.filePath(QStringLiteral("ffmpeg.sh"));
        QVERIFY(writeFile(script, "#!/bin/sh\nexit 0\n"));
        // A newly written file has no execute permission, which is what sets the script apart from
        // the plain file above.
        QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner | QFileDevice::ExeUser));
        // The rows are built before the temporary folder exists, so they carry placeholders that
        // get their real paths only here.
        setting.replace(QLatin1String("<file>"), file)
            .replace(QLatin1String("<script>"), script)
            .replace(QLatin1String("<folder>"), dir.path());
        FhServiceOptions services;
        services.ffmpegExecutable = setting;
        // ffmpegAvailable takes no argument, so the setting has to be in the current options
        // before it is called.
        FhServiceOptions::setCurrent(services);
        QCOMPARE(::ffmpegAvailable(), available);
    }

    void removeDirectory_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("removed");
        QTest::newRow("missing-folder-fails") << "missing" << false;
        QTest::newRow("a-file-is-not-a-folder") << "file" << false;
        QTest::newRow("hidden-file-and-subfolder") << "tree" << true;
        QTest::newRow("link-to-outside-folder-removed-as-link") << "link-inside" << true;
        QTest::newRow("dangling-link-removed") << "dangling" << true;
        QTest::newRow("folder-given-as-link-only-loses-the-link") << "link-given" << true;
        QTest::newRow("unremovable-entry-stops") << "locked" << false;
    }
    void removeDirectory()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, removed);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString target = tmp.filePath(QStringLiteral("target"));
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        // The witness for every fixture: it must still exist after the removal, also when a link
        // led to its folder.
        QVERIFY(writeFile(outside + QStringLiteral("/keep.txt")));

        if (fixture == QLatin1String("file")) {
            QVERIFY(writeFile(target));
        } else if (fixture != QLatin1String("missing") && fixture != QLatin1String("link-given")) {
            QVERIFY(QDir().mkpath(target + QStringLiteral("/sub/deeper")));
            QVERIFY(writeFile(target + QStringLiteral("/.hidden")));
            QVERIFY(writeFile(target + QStringLiteral("/sub/deeper/a.jpg")));
        }
        if (fixture == QLatin1String("link-inside"))
            QVERIFY(QFile::link(outside, target + QStringLiteral("/sub/outside-link")));
        if (fixture == QLatin1String("dangling"))
            QVERIFY(QFile::link(tmp.filePath(QStringLiteral("gone")), target + QStringLiteral("/dangling")));
        if (fixture == QLatin1String("link-given"))
            QVERIFY(QFile::link(outside, target));
        if (fixture == QLatin1String("locked")) {
            // Root may delete in a folder without write permission, so the expected failure would
            // not come.
            if (geteuid() == 0)
                QSKIP("permissions do not stop root");
            // Deleting a file needs write permission on its folder, not on the file. Without it
            // a.jpg stays, and so must all the folders above it.
            QVERIFY(QFile::setPermissions(target + QStringLiteral("/sub/deeper"),
                                          QFile::ReadOwner | QFile::ExeOwner));
        }

        QCOMPARE(::removeDirectory(target), removed);

        // What lies outside is never touched through a link.
        QVERIFY(QFile::exists(outside + QStringLiteral("/keep.txt")));
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to show
        // that the link itself has gone.
        if (removed)
            QVERIFY(!QFileInfo(target).exists() && !QFileInfo(target).isSymLink());
        if (fixture == QLatin1String("locked")) {
            QVERIFY(QFile::exists(target + QStringLiteral("/sub/deeper/a.jpg")));
            // Write permission returns so that the temporary folder can be deleted with its
            // content.
            QFile::setPermissions(target + QStringLiteral("/sub/deeper"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void showInExplorer_data()
    {
        QTest::addColumn<bool>("isFile");
        QTest::newRow("file-opens-its-folder") << true;
        QTest::newRow("folder-opens-itself") << false;
    }
    void showInExplorer()
    {
        QFETCH(bool, isFile);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The blank in the name shows that the path is turned into a URL properly.
        const QString folder = tmp.filePath(QStringLiteral("out put"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/index.html");
        QVERIFY(writeFile(file));
        // Both rows use the same test object, so the URL recorded by the first must not count for
        // the second.
        openedUrls.clear();
        // With the handler in place the URL lands in openedUrls and no file manager opens.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "recordUrl");
        ::showInExplorer(isFile ? file : folder);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }

private:
    // A member, so the folder outlives all the tests that may read or write settings in it.
    QTemporaryDir m_settingsDir;
};

QTEST_MAIN(tst_FhSystem)
#include "tst_fhsystem.moc"
