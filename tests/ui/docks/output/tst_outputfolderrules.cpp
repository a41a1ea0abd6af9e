/*
 * Checks the free functions behind the Output dock on plain values, without a window or a project.
 * Most tests come in pairs: the slot ending in _data fills a table, and QTest runs the slot of the
 * same name once for each row. The paths in the erase and serve tables are only text to compare
 * and need not exist; the one test that touches the disk makes its own temporary folder. The tests
 * don't build on each other's results, so rows can be added or reordered freely.
 */
#include "fhoutputfoldererase.h"
#include "fhoutputfolderrules.h"

#include <QtTest>

using namespace FhOutputFolderErase;
using namespace FhOutputRules;

// The Output dock's folder rules: the size line, template names, which
// folders may be erased and which folder the preview server serves.
class tst_OutputFolderRules : public QObject
{
    Q_OBJECT

private slots:
    // The number is right-aligned to ten characters with one decimal. 999 bytes is 0.999 kB and
    // rounds to 1.0; 1,000,000 is still shown as 1,000.0 kB, and one byte more switches to 1.0 MB.
    // The unit changes above a million, not at it.
    void outputSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("999 bytes") << qint64(999) << QStringLiteral("       1.0 kB");
        QTest::newRow("one million still kB") << qint64(1000000) << QStringLiteral("   1,000.0 kB");
        QTest::newRow("just above a million") << qint64(1000001) << QStringLiteral("       1.0 MB");
    }
    void outputSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The expected text has a comma between thousands and a point before the decimal, so the
        // default locale is fixed instead of taken from the machine. It stays set for the rest of
        // the run.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(formatOutputSize(bytes), text);
    }

    // Of these names only the one made of ASCII letters, digits and an underscore passes. The
    // newline row guards against a pattern ending in $, which also matches just before a final
    // line break; the umlaut row guards against a letter class that takes in all of Unicode.
    void templateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("space") << QStringLiteral("Tour 1") << false;
        QTest::newRow("hyphen") << QStringLiteral("a-b") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("trailing newline") << QStringLiteral("Tour\n") << false;
        QTest::newRow("umlaut") << QStringLiteral("T\u00fcr") << false;
        QTest::newRow("letters digits underscore") << QStringLiteral("Tour_1") << true;
    }
    void templateNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidTemplateName(name), valid);
    }

    // The project and home folders passed to the call lie on separate branches, so a row can't be
    // refused for the wrong one. A folder is refused when it is one of them or contains one, with
    // or without a trailing slash; folders below them are allowed.
    void eraseRefusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("refusal");
        const int none = int(EraseRefusal::None);
        // The root contains both the project and the home folder, yet has its own refusal, so it
        // has to be recognised before the other two.
        QTest::newRow("root") << QStringLiteral("/") << int(EraseRefusal::Root);
        QTest::newRow("project folder") << QStringLiteral("/home/ann/tours/p") << int(EraseRefusal::ProjectFiles);
        QTest::newRow("project parent") << QStringLiteral("/home/ann/tours") << int(EraseRefusal::ProjectFiles);
        QTest::newRow("project parent with slash") << QStringLiteral("/home/ann/tours/") << int(EraseRefusal::ProjectFiles);
        QTest::newRow("home folder") << QStringLiteral("/data/ann") << int(EraseRefusal::HomeFolder);
        QTest::newRow("home parent") << QStringLiteral("/data") << int(EraseRefusal::HomeFolder);
        QTest::newRow("subfolder of the project") << QStringLiteral("/home/ann/tours/p/output") << none;
        // As text, p2 begins with p, but it is a sibling folder. The comparison must work on whole
        // path parts.
        QTest::newRow("name sharing a prefix") << QStringLiteral("/home/ann/tours/p2") << none;
        QTest::newRow("subfolder of home") << QStringLiteral("/data/ann/out") << none;
    }
    void eraseRefusals()
    {
        QFETCH(QString, folder);
        QFETCH(int, refusal);
        // The enum is compared as int, matching the table's column type, so a failure prints both
        // numbers.
        QCOMPARE(int(eraseRefusal(folder, QStringLiteral("/home/ann/tours/p"), QStringLiteral("/data/ann"))), refusal);
    }

    // The root is the deepest folder holding both page and configuration, as long as it lies in
    // the project. /p/out/page and /p/out/data meet at /p/out, which is served.
    void serveRoots_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("root");
        QTest::newRow("same folder") << "/p/out" << "/p/out" << "/p" << "/p/out";
        QTest::newRow("config below the page") << "/p/out" << "/p/out/data" << "/p" << "/p/out";
        QTest::newRow("config beside the page") << "/p/out/page" << "/p/out/data" << "/p" << "/p/out";
        QTest::newRow("two branches meet at the project") << "/p/a/page" << "/p/b" << "/p" << "/p";
        // The two paths meet at /data, above the project folder /data/tour. Serving that would
        // expose unrelated folders, so the result falls back to the page's own folder.
        QTest::newRow("meeting point above the project") << "/data/tour/out" << "/data/other" << "/data/tour"
                                                        << "/data/tour/out";
        // /data/tour2 only starts with the same letters as /data/tour. The real meeting point is
        // /data, outside the project, so the page's folder is served.
        QTest::newRow("prefix is not a parent") << "/data/tour" << "/data/tour2" << "/data/tour" << "/data/tour";
        QTest::newRow("page outside the project") << "/elsewhere/page" << "/p/out" << "/p" << "/elsewhere/page";
    }
    void serveRoots()
    {
        QFETCH(QString, page);
        QFETCH(QString, config);
        QFETCH(QString, project);
        QFETCH(QString, root);
        QCOMPARE(serveRoot(page, config, project), root);
    }

    void readOnlyFileGetsOnlyOwnerWrite()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("locked.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Closed before the permissions change and the removal, because Windows refuses to delete
        // a file that is still open.
        f.close();
        // Leaves the owner read permission and nothing else. On Windows a read-only file can't be
        // deleted as it stands, so removeFileForce() has to deal with that itself.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        QVERIFY(removeFileForce(file));
        QVERIFY(!QFileInfo::exists(file));
    }

    // The frame number is padded to six digits and goes before the last dot: a.b.png with frame 12
    // gives a.b-000012.png. Without a suffix it goes at the end. The filter has a star where the
    // number would be.
    void frameAndVideoNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("frame12");
        QTest::addColumn<QString>("filter");
        QTest::newRow("suffix") << QStringLiteral("frame.jpg") << QStringLiteral("frame-000012.jpg")
                                << QStringLiteral("frame-*.jpg");
        QTest::newRow("two dots") << QStringLiteral("a.b.png") << QStringLiteral("a.b-000012.png")
                                  << QStringLiteral("a.b-*.png");
        QTest::newRow("no suffix") << QStringLiteral("frame") << QStringLiteral("frame-000012")
                                   << QStringLiteral("frame-*");
    }
    void frameAndVideoNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, frame12);
        QFETCH(QString, filter);
        QCOMPARE(frameFileName(fileName, 12), frame12);
        QCOMPARE(frameNameFilter(fileName), filter);
    }

    // The frames in the range start to end, both included, are about to be made, so only the
    // others must already exist. The result is the lowest absent number outside the range, or -1
    // if there is none.
    void missingFrames_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("missing");
        QList<int> outside;
        // Leaves out 10 to 20, eleven numbers, so 89 of the 100 frames are listed.
        for (int n = 0; n < 100; ++n)
            if (n < 10 || n > 20)
                outside << n;
        QTest::newRow("range 10 to 20 with all others") << outside << 10 << 20 << -1;
        QList<int> without21 = outside;
        without21.removeOne(21);
        QTest::newRow("frame 21 missing") << without21 << 10 << 20 << 21;
        // The range covers all frames, so an empty folder is enough.
        QTest::newRow("all frames need none") << QList<int>{} << 0 << 99 << -1;
        // Frame 0 lies outside 10 to 20 and is the first one absent.
        QTest::newRow("nothing there") << QList<int>{} << 10 << 20 << 0;
    }
    void missingFrames()
    {
        QFETCH(QList<int>, present);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, missing);
        QStringList names;
        for (int n : present)
            names << frameFileName(QStringLiteral("frame.jpg"), n);
        // Names differing only in case do not count.
        names << QStringLiteral("FRAME-000021.jpg");
        // The total of 100 means frames 0 to 99. In the row without frame 21 the upper-case name
        // is the only one with that number, and 21 must still be reported.
        QCOMPARE(firstMissingFrame(names, QStringLiteral("frame.jpg"), 100, start, end), missing);
    }

    // The key is the node's id, a hyphen and the title reduced to ASCII letters and digits. Hash,
    // space, hyphen and umlauts are dropped rather than replaced, so the second title shrinks to
    // GreHof.
    void clipVideoKeys_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("hash and space") << QStringLiteral("Intro #1") << QStringLiteral("node3-Intro1");
        QTest::newRow("umlaut and dash") << QStringLiteral("Gr\u00fc\u00dfe - Hof") << QStringLiteral("node3-GreHof");
        QTest::newRow("plain") << QStringLiteral("Outro") << QStringLiteral("node3-Outro");
    }
    void clipVideoKeys()
    {
        QFETCH(QString, title);
        QFETCH(QString, key);
        QCOMPARE(clipVideoKey(QStringLiteral("node3"), title), key);
    }

    // Only the suffix is cut; the folder part stays. A dot at the start of the name doesn't begin
    // a suffix, so .hidden is kept whole instead of becoming empty.
    void videoBases_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("base");
        QTest::newRow("suffix") << QStringLiteral("/t/anim/frame.png") << QStringLiteral("/t/anim/frame");
        QTest::newRow("leading dot only") << QStringLiteral(".hidden") << QStringLiteral(".hidden");
        QTest::newRow("no suffix") << QStringLiteral("frame") << QStringLiteral("frame");
    }
    void videoBases()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, base);
        QCOMPARE(videoBase(fileName), base);
    }
};

// Creates only a QCoreApplication, so the test needs no display. Code that uses widgets or pixmaps
// can't be tested here.
QTEST_GUILESS_MAIN(tst_OutputFolderRules)
#include "tst_outputfolderrules.moc"
