// Erasing an output's folder: which entries stay when the tiles are kept,
// and that everything else goes, hidden and read-only files too.

#include "fhoutputfoldererase.h"
#include "../fhxmltestsupport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QTest>

using namespace FhXmlTest;

// Covers both halves of an erase: working out which top-level folder names hold tiles, and
// deleting the entries of a folder that are not in a given list of names.
class tst_OutputFolderErase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

    // Creates the missing parent folders first, because opening a QFile for writing does not make
    // them. True means the one byte was accepted.
    static bool touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    }

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void tileFolders_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("folders"); // distinct folders kept, one per node at most
        // $n stands below the fixed folder "tiles", so both nodes share one top-level entry and
        // the count is 1. In the next row $n is part of the top-level name itself, which gives two
        // names.
        QTest::newRow("one-folder-for-every-node")
            << QStringLiteral("<htmlcss><leveltilefilename>tiles/$n/l_%l/c_%x/tile_%y.jpg</leveltilefilename></htmlcss>")
            << 1;
        QTest::newRow("a-folder-of-each-node")
            << QStringLiteral("<htmlcss><leveltilefilename>$n_tiles/l_%l/tile_%y.jpg</leveltilefilename></htmlcss>")
            << 2;
        QTest::newRow("not-a-web-output") << QStringLiteral("<thumb><filename>pano_$n.png</filename></thumb>") << 0;
    }
    void tileFolders()
    {
        QFETCH(QString, output);
        QFETCH(int, folders);
        HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
        QCOMPARE(project->loadProjectXml(tourXml({QStringLiteral("<id>n1</id>"), QStringLiteral("<id>n2</id>")},
                                                 QStringLiteral("<output>%1</output>").arg(output)),
                                         FhProgressSPtr()),
                 0);
        project->updateNodeBaseNames();
        HlvConfigPanoramaOutputItem *item = project->masterNode()->config()->output()->items().value(0);
        QVERIFY(item);
        const QStringList kept = FhOutputFolderErase::tileFolders(*project, item);
        QCOMPARE(kept.size(), folders);
        for (const QString &folder : kept) {
            // A kept name is matched against direct entries of the output folder, so it must be a
            // single path component with its placeholders already expanded.
            QVERIFY2(!folder.contains(QLatin1Char('$')) && !folder.contains(QLatin1Char('/')), qPrintable(folder));
            QVERIFY(!folder.isEmpty());
        }
    }

    void eraseKeepsOnlyTheNamedFolders()
    {
        QTemporaryDir out;
        // "tiles2" begins with the kept name "tiles", so comparing by prefix would wrongly spare
        // it.
        for (const char *name : {"index.html", ".hidden", "images/a.png", "tiles/l_1/tile_0.jpg", "tiles2/x.jpg"})
            QVERIFY(touch(out.filePath(QString::fromLatin1(name))));
        const QString locked = out.filePath(QStringLiteral("locked.xml"));
        QVERIFY(touch(locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
        QVERIFY(FhOutputFolderErase::eraseEntries(out.path(), {QStringLiteral("tiles")}));
        // The Hidden flag matters here: without it a surviving ".hidden" would not be listed and
        // the comparison would pass anyway.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("tiles")});
        QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("tiles/l_1/tile_0.jpg"))));
    }
};

QTEST_GUILESS_MAIN(tst_OutputFolderErase)
#include "tst_outputfoldererase.moc"
