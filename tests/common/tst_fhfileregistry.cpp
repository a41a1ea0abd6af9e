/*
 * Checks a registry that files names under categories, keeps them in order of registration and
 * lets duplicates stand until their removal is asked for. Each test builds its own registry, so
 * nothing carries over from one to the next. The lists per category and the list of all files are
 * compared separately, since they are changed by separate calls. The larger tests put a bound on
 * the memory held and add files from several threads at once.
 */
#include "fhfileregistry.h"

#include <QtConcurrent>
#include <QtTest>

class tst_FhFileRegistry : public QObject
{
    Q_OBJECT
private slots:
    void duplicatesStayUntilRemoved_data()
    {
        QTest::addColumn<QString>("category");
        QTest::newRow("named-category") << "skin";
        QTest::newRow("ordinary-output-files") << "";
    }
    void duplicatesStayUntilRemoved()
    {
        QFETCH(QString, category);
        FhFileRegistry r;
        r.addFile(QStringLiteral("index.html"), category);
        r.addFile(QStringLiteral("pano.xml"), category);
        r.addFile(QStringLiteral("index.html"), category);
        QCOMPARE(r.files(category), QStringList({"index.html", "pano.xml", "index.html"}));
        // The later "index.html" goes and the first keeps its place; the result is the number of
        // entries removed.
        QCOMPARE(r.removeDuplicates(category), 1);
        QCOMPARE(r.files(category), QStringList({"index.html", "pano.xml"}));
        // Cleaning one category leaves the list of all files alone: it still has three entries
        // until it is cleaned through allCategory.
        QCOMPARE(r.allFiles().size(), 3);
        QCOMPARE(r.removeDuplicates(FhFileRegistry::allCategory), 1);
        QCOMPARE(r.allFiles(), QStringList({"index.html", "pano.xml"}));
        QCOMPARE(r.removeDuplicates(FhFileRegistry::allCategory), 0);
    }

    void unknownCategoryIsCreatedEmpty()
    {
        FhFileRegistry r;
        r.addFile(QStringLiteral("a.jpg"), QStringLiteral("tiles_map_fp1"));
        // Asking for an unknown category returns an empty list and also creates it, which is why
        // categories() names "3rdparty" afterwards.
        QVERIFY(r.files(QStringLiteral("3rdparty")).isEmpty());
        QCOMPARE(r.categories(), QStringList({"3rdparty", "tiles_map_fp1"}));
    }

    void categoriesAreSortedAndFilesKeepOrder()
    {
        FhFileRegistry r;
        r.addFiles({QStringLiteral("z.js"), QStringLiteral("a.js")}, QStringLiteral("vrskin"));
        r.addFile(QStringLiteral("index.html"));
        r.addFile(QStringLiteral("skin.js"), QStringLiteral("skin"));
        // Categories come back sorted by name although "vrskin" was used first, while the file
        // lists keep z.js before a.js.
        QCOMPARE(r.categories(), QStringList({"", "skin", "vrskin"}));
        QCOMPARE(r.files(QStringLiteral("vrskin")), QStringList({"z.js", "a.js"}));
        QCOMPARE(r.allFiles(), QStringList({"z.js", "a.js", "index.html", "skin.js"}));
        r.clear();
        QVERIFY(r.allFiles().isEmpty());
        // clear() forgets the categories themselves, not only their files.
        QVERIFY(r.categories().isEmpty());
    }

    // A tour names many tiles: each name is kept once, as UTF-8, with a
    // number per registration, and every list still gives each name back.
    void manyTilesKeepEachNameOnce_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("registrations"); // of each name, in its node's category
        QTest::newRow("ascii-paths-once") << "/home/someone/tours/harbour walk/output" << 1;
        QTest::newRow("ascii-paths-twice") << "/home/someone/tours/harbour walk/output" << 2;
        QTest::newRow("non-ascii-paths") << QStringLiteral("/home/z\u00fcrich/t\u00fcren/\u6e2f/output") << 1;
    }
    void manyTilesKeepEachNameOnce()
    {
        QFETCH(QString, folder);
        QFETCH(int, registrations);
        const int nodes = 3000;
        FhFileRegistry r;
        QStringList expectedAll;
        qsizetype utf8 = 0;
        for (int n = 0; n < nodes; ++n) {
            for (int face = 0; face < 6; ++face) {
                const QString tile = folder + QStringLiteral("/tiles/node%1/cf_%2/l_0/c_0/tile_0.jpg").arg(n).arg(face);
                // Counted outside the registration loop, because the text of a name may be held
                // only once however often it is added.
                utf8 += tile.toUtf8().size();
                for (int k = 0; k < registrations; ++k) {
                    r.addFile(tile, QStringLiteral("tiles_node%1").arg(n));
                    expectedAll.append(tile);
                }
            }
        }
        const qsizetype names = qsizetype(nodes) * 6;
        // The name's bytes, its place, its slot in the index and a number
        // in each of its two lists per registration.
        const qsizetype bound = utf8 + names * (8 + 16) + names * registrations * 8;
        QVERIFY2(r.heldBytes() <= bound, qPrintable(QStringLiteral("%1 > %2").arg(r.heldBytes()).arg(bound)));
        QCOMPARE(r.allFiles(), expectedAll);
        // Tiles were added node by node, so node 17 starts after 17 * 6 * registrations entries.
        // With two registrations that is index 204, and the slice is 12 long.
        QCOMPARE(r.files(QStringLiteral("tiles_node17")),
                 expectedAll.mid(17 * 6 * registrations, 6 * registrations));
        // Removes nothing when each name was added once and 18000 entries when each was added
        // twice.
        QCOMPARE(r.removeDuplicates(FhFileRegistry::allCategory), int(names * (registrations - 1)));
        QCOMPARE(r.allFiles().size(), names);
        QCOMPARE(r.allFiles().constLast(), expectedAll.constLast());
        // A caller's table by number: a registered name keeps its number, and
        // asking one of a new name registers nothing.
        const qint32 number = r.nameNumber(expectedAll.at(5));
        QCOMPARE(r.nameNumber(expectedAll.at(5)), number);
        // Even a name that was never added gets a number of its own; the checks below make sure it
        // enters no list.
        QVERIFY(r.nameNumber(folder + QStringLiteral("/preview.jpg")) != number);
        QCOMPARE(r.allFiles().size(), names);
        QVERIFY(!r.allFiles().contains(folder + QStringLiteral("/preview.jpg")));
    }

    void mergeCopiesCategoryByCategory_data()
    {
        QTest::addColumn<bool>("targetHadFiles");
        QTest::newRow("into-empty-registry") << false;
        QTest::newRow("replaces-previous-content") << true;
    }
    void mergeCopiesCategoryByCategory()
    {
        QFETCH(bool, targetHadFiles);
        FhFileRegistry other;
        other.addFile(QStringLiteral("c"), QStringLiteral("x"));
        other.addFile(QStringLiteral("b"));
        other.addFile(QStringLiteral("a"));
        FhFileRegistry r;
        if (targetHadFiles)
            r.addFile(QStringLiteral("old.html"), QStringLiteral("old"));
        r.merge(other);
        // Merging goes through the categories in sorted order, so "b" and "a" come before "c",
        // although the source lists "c" first. Earlier content of the target, its category "old"
        // included, is gone.
        QCOMPARE(r.allFiles(), QStringList({"b", "a", "c"}));
        QCOMPARE(r.categories(), QStringList({"", "x"}));
        QCOMPARE(r.files(QString()), QStringList({"b", "a"}));
        QCOMPARE(other.allFiles(), QStringList({"c", "b", "a"}));
    }

    void mergeWithItselfKeepsEverything()
    {
        FhFileRegistry r;
        r.addFile(QStringLiteral("a"));
        // Since merge replaces the target's content, source and target being one object must not
        // empty it before it is read.
        r.merge(r);
        QCOMPARE(r.allFiles(), QStringList({"a"}));
    }

    void concurrentWritersLoseNothing()
    {
        FhFileRegistry r;
        const QList<int> writers{0, 1, 2, 3, 4, 5, 6, 7};
        // Returns only when all eight writers are done, so the counts below need no further
        // waiting.
        QtConcurrent::blockingMap(writers, [&r](int w) {
            const QString category = QStringLiteral("tiles_%1").arg(w % 2);
            // Writer and index make each name unique, so 8 * 2000 names must give 16000 entries.
            // Four writers share each of the two categories, hence 8000 in each.
            for (int i = 0; i < 2000; ++i)
                r.addFile(QStringLiteral("w%1/t%2.jpg").arg(w).arg(i), category);
        });
        QCOMPARE(r.allFiles().size(), 16000);
        QCOMPARE(r.files(QStringLiteral("tiles_0")).size(), 8000);
        QCOMPARE(r.files(QStringLiteral("tiles_1")).size(), 8000);
        QCOMPARE(r.removeDuplicates(FhFileRegistry::allCategory), 0);
    }
};

QTEST_MAIN(tst_FhFileRegistry)
#include "tst_fhfileregistry.moc"
