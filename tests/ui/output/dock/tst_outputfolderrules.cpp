/*
 * Checks the free functions of FhOutputRules against tables of inputs and expected results,
 * without a window. Qt Test runs each function once for every row of the data function named after
 * it, so a new case is usually just a new row. The folder rules are fed plain path strings, while
 * the last test works on a real file in a temporary folder. The tests share no members, but the
 * default locale set for the size line stays in force for the rest of the process.
 */
#include "fhoutputfolderrules.h"

#include <QtTest>

using namespace FhOutputRules;

// The Output dock's folder rules: the size line, template names, which
// folders may be erased and which folder the preview server serves.
class tst_OutputFolderRules : public QObject
{
    Q_OBJECT

private slots:
    // The number fills ten characters, padded on the left, and the unit changes only above a
    // million: 999 bytes round to 1.0 kB, 1000000 still gives 1,000.0 kB and 1000001 gives 1.0 MB.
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
        // The expected texts use a comma for thousands and a dot for decimals, so the machine's
        // own locale must not decide.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(formatOutputSize(bytes), text);
    }

    void templateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("space") << QStringLiteral("Tour 1") << false;
        QTest::newRow("hyphen") << QStringLiteral("a-b") << false;
        QTest::newRow("empty") << QString() << false;
        // In a regular expression a closing $ also matches before a final newline, so a pattern
        // anchored that way would let this name through.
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

    void eraseRefusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("refusal");
        // The enum travels as int, a type that test columns take without any registration.
        const int none = int(EraseRefusal::None);
        QTest::newRow("root") << QStringLiteral("/") << int(EraseRefusal::Root);
        QTest::newRow("project folder") << QStringLiteral("/home/ann/tours/p") << int(EraseRefusal::ProjectFiles);
        QTest::newRow("project parent") << QStringLiteral("/home/ann/tours") << int(EraseRefusal::ProjectFiles);
        QTest::newRow("project parent with slash") << QStringLiteral("/home/ann/tours/") << int(EraseRefusal::ProjectFiles);
        // The home folder lies outside the project's path, so these two rows can be refused by the
        // home rule alone.
        QTest::newRow("home folder") << QStringLiteral("/data/ann") << int(EraseRefusal::HomeFolder);
        QTest::newRow("home parent") << QStringLiteral("/data") << int(EraseRefusal::HomeFolder);
        QTest::newRow("subfolder of the project") << QStringLiteral("/home/ann/tours/p/output") << none;
        // A sibling of the project: neither the project nor a folder above it, so erasing it
        // leaves the project alone.
        QTest::newRow("name sharing a prefix") << QStringLiteral("/home/ann/tours/p2") << none;
        QTest::newRow("subfolder of home") << QStringLiteral("/data/ann/out") << none;
    }
    void eraseRefusals()
    {
        QFETCH(QString, folder);
        QFETCH(int, refusal);
        QCOMPARE(int(eraseRefusal(folder, QStringLiteral("/home/ann/tours/p"), QStringLiteral("/data/ann"))), refusal);
    }

    // The root is the nearest folder holding both page and config, as long as it is not above the
    // project; otherwise the page's own folder is served. For /p/out/page and /p/out/data that is
    // /p/out. For /data/tour/out and /data/other it would be /data, above /data/tour, so
    // /data/tour/out is the answer.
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
        QTest::newRow("meeting point above the project") << "/data/tour/out" << "/data/other" << "/data/tour"
                                                        << "/data/tour/out";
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
        f.close();
        // Verified so that the removal really starts from a file its owner may not write. Windows
        // refuses to delete such a file until it is made writable.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        QVERIFY(removeFileForce(file));
        QVERIFY(!QFileInfo::exists(file));
    }
};

QTEST_GUILESS_MAIN(tst_OutputFolderRules)
#include "tst_outputfolderrules.moc"
