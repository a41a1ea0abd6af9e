/*
 * Builds small packages and folders in a temporary directory, passes their paths to the
 * FhServerPages functions and checks the HTML that comes back as bytes. Package pages come from a
 * zip's entry names or its own index.html, while index pages come from a prefix map or a folder on
 * disk. Expected fragments are matched byte for byte, tabs and newlines included, so a change in
 * the generated layout fails here even if a browser would show the same page.
 */
#include "fhserverpages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <quazip.h>
#include <quazipfile.h>

class TestFhServerPages : public QObject
{
    Q_OBJECT
private slots:
    // QTest pairs slots by name: packagePage_data() fills a table, then packagePage() runs once
    // for each row.
    void packagePage_data();
    void packagePage();
    void packagePageIsBounded_data();
    void packagePageIsBounded();
    void rootIndex_data();
    void rootIndex();
    void listingEscapesAndSkipsHidden();

private:
    // Shared by all tests and deleted with the test object. Package files are named after the
    // current row's tag, so tags must stay distinct across both package tests or one would write
    // over another's file.
    QTemporaryDir m_dir;
};

using Entries = QStringList;

void TestFhServerPages::packagePage_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArrayList>("has");
    QTest::addColumn<QByteArrayList>("hasNot");
    QTest::newRow("tour-player-and-skin")
        << Entries{"halvora_player.js", "skin.js", "pano.xml"}
        << QByteArrayList{"<script type=\"text/javascript\" src=\"halvora_player.js\">\n\t\t\t</script>\n"
                          "\t\t\t<script type=\"text/javascript\" src=\"skin.js\">\n",
                          "\t\t\t\tpano=new halvoraPlayer(\"container\");\n\t\t\t\tskin=new halvoraSkin(pano);\n"
                          "\t\t\t\tpano.readConfigUrl(\"pano.xml\");\n",
                          "\t\t\t<title>FHPKG Preview</title>\n"}
        << QByteArrayList{"alert("};
    // The config line must directly follow the player line, which proves no skin line sits between
    // them. pano.xml is expected in the script even though this package has no such entry.
    QTest::newRow("tour-player-only")
        << Entries{"halvora_player.js"}
        << QByteArrayList{"\t\t\t\tpano=new halvoraPlayer(\"container\");\n\t\t\t\tpano.readConfigUrl(\"pano.xml\");\n"}
        << QByteArrayList{"halvoraSkin", "skin.js"};
    // The skin file has the same name as in the tour rows; the player file decides the class
    // names, the variable and the XML name.
    QTest::newRow("object-player")
        << Entries{"rotavia_player.js", "skin.js"}
        << QByteArrayList{"\t\t\t\tobj=new rotaviaPlayer(\"container\");\n\t\t\t\tskin=new rotaviaSkin(obj);\n"
                          "\t\t\t\tobj.readConfigUrl(\"object.xml\");\n"}
        << QByteArrayList{"halvoraPlayer"};
    QTest::newRow("no-player") << Entries{"readme.txt"} << QByteArrayList{"\t\t\t\talert(\"No player detected!\");\n"}
                               << QByteArrayList{"src=\""};
    // A packaged index.html wins over a detected player: its content is returned and no preview is
    // generated.
    QTest::newRow("own-index") << Entries{"index.html", "halvora_player.js"} << QByteArrayList{"content of index.html"}
                               << QByteArrayList{"FHPKG Preview"};
    // An empty entry list tells packagePage() to write plain text instead of a zip. An unreadable
    // package is expected to give the same message as one without a player.
    QTest::newRow("not-a-zip") << Entries{} << QByteArrayList{"No player detected!"} << QByteArrayList{};
}

void TestFhServerPages::packagePage()
{
    QFETCH(Entries, entries);
    QFETCH(QByteArrayList, has);
    QFETCH(QByteArrayList, hasNot);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".fhpkg");
    if (entries.isEmpty()) {
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a zip");
    } else {
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        for (const QString &name : entries) {
            // Declared inside the loop so that each entry is closed before the next one opens; a
            // QuaZip has one current file at a time. The zip itself is closed at the end of the
            // branch, before the page is requested.
            QuaZipFile file(&zip);
            QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
            file.write("content of " + name.toUtf8());
        }
    }
    const QByteArray page = FhServerPages::packageIndexPage(path);
    for (const QByteArray &needle : has)
        QVERIFY2(page.contains(needle), needle.constData());
    // The needle doubles as the failure message, so a failing row names the fragment at fault.
    for (const QByteArray &needle : hasNot)
        QVERIFY2(!page.contains(needle), needle.constData());
}

void TestFhServerPages::packagePageIsBounded_data()
{
    // A package's index.html is a page: it is read up to the page limit and
    // no further, however far its deflated bytes would inflate.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("at-the-limit") << FhServerPages::maxPackagePageBytes << true;
    QTest::newRow("one-byte-past") << FhServerPages::maxPackagePageBytes + 1 << false;
    // QTest checks each value's type against its column, hence the qint64 cast.
    QTest::newRow("bomb-of-256-mb") << qint64(256) * 1024 * 1024 << false;
}

void TestFhServerPages::packagePageIsBounded()
{
    QFETCH(qint64, size);
    QFETCH(bool, shown);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".fhpkg");
    {
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("index.html"))));
        const QByteArray piece(1024 * 1024, ' ');
        // qMin cuts the last write to what is left, so the entry is exactly size bytes long. 256
        // MiB takes 256 full pieces; a remainder of one byte would be written as a single byte.
        for (qint64 left = size; left > 0; left -= piece.size())
            QVERIFY(file.write(piece.constData(), qMin<qint64>(left, piece.size())) > 0);
    }
    // Deflated, the entry is a small part of what it claims.
    QVERIFY(QFileInfo(path).size() < size / 100);
    const QByteArray page = FhServerPages::packageIndexPage(path);
    if (shown) {
        QCOMPARE(page.size(), size);
    } else {
        // An oversized page is replaced whole by the message; a cut-off beginning of it would fail
        // this comparison.
        QCOMPARE(page, QByteArray(FhServerPages::packagePageTooLarge));
    }
}

void TestFhServerPages::rootIndex_data()
{
    QTest::addColumn<bool>("showQr");
    QTest::addColumn<bool>("empty");
    QTest::newRow("local-only-no-qr") << false << false;
    QTest::newRow("reachable-shows-qr") << true << false;
    QTest::newRow("no-prefixes") << false << true;
}

void TestFhServerPages::rootIndex()
{
    QFETCH(bool, showQr);
    QFETCH(bool, empty);
    const QMap<QString, QString> paths = empty ? QMap<QString, QString>()
                                               : QMap<QString, QString>{{"b2", "/data/<tour>"}, {"a1", "/data/x"}};
    // Both the URL path and the folder are empty here, which asks for the list of prefixes.
    const QByteArray page = FhServerPages::indexPage(QString(), QString(), paths, showQr);
    QVERIFY(page.startsWith("<!DOCTYPE HTML>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                            "charset=utf-8\"><title></title>\n<style type=\"text/css\">\n*"));
    QVERIFY(page.contains("<div class=\"title\">Fernhollow Software - Integrated Web Server</div>\n"
                          "<div class=\"version\">Halvora Version 7.0.7 64bit</div>\n"));
    // Comparing with showQr checks both directions: the script must be there when it is true and
    // absent when it is false.
    QCOMPARE(page.contains("<script src='/qrcode.min.js'></script></head>"), showQr);
    QCOMPARE(page.contains("<div id=\"qrcode\"></div>"), showQr);
    QVERIFY(page.endsWith("</body>\n</html>\n"));
    if (empty) {
        QVERIFY(page.contains("</div>\nNo prefixes found.\n</body>"));
        return;
    }
    // Each folder by its name: where it lies on this machine is no page's to say.
    QVERIFY(page.contains("<ul>\n<li><a href=\"/a1/\">x</a> - (a1)</li>\n"
                          "<li><a href=\"/b2/\">&lt;tour&gt;</a> - (b2)</li>\n</ul>\n"));
    QVERIFY(!page.contains("/data"));
}

void TestFhServerPages::listingEscapesAndSkipsHidden()
{
    const QString folder = m_dir.filePath("list");
    QDir().mkpath(folder + "/Zeta");
    QDir().mkpath(folder + "/alpha");
    QDir().mkpath(folder + "/.git");
    // Empty files are enough, since the listing is checked by name. The upper-case suffixes check
    // that file types are matched without regard to case.
    for (const char *name : {"b.HTML", "a<x>.html", ".secret.html", "pic.PNG", "notes.txt"}) {
        QFile file(folder + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The links are built on /p~1/list, while the title and heading show the last argument, /list.
    const QByteArray page = FhServerPages::indexPage("/p~1/list", folder, {}, false, "/list");
    QVERIFY(page.contains("<title>/list</title>"));
    QVERIFY(page.contains("<div class=\"current\">Current Directory: /list</div>\n"));
    // The local path stays on this machine.
    QVERIFY(!page.contains(m_dir.path().toUtf8()));
    // Sorting ignores case: by byte value, Zeta would come before alpha. The closed list also
    // leaves no room for .git.
    QVERIFY(page.contains("<ul>\n<li><a href=\"/p~1/list/alpha\">alpha</a></li>\n<li><a href=\"/p~1/list/Zeta\">Zeta</a></li>\n</ul>"));
    // The name is escaped as text and percent-encoded in its link.
    QVERIFY(page.contains("<li><a href=\"/p~1/list/a%3Cx%3E.html\">a&lt;x&gt;.html</a> - "));
    // This also proves that b.HTML is listed: indexOf gives -1 for a missing name, and the
    // comparison would then fail.
    QVERIFY(page.indexOf("a&lt;x&gt;.html") < page.indexOf("b.HTML"));
    QVERIFY(page.contains("<li><a href=\"/p~1/list/pic.PNG\">pic.PNG</a></li>"));
    QVERIFY(!page.contains("secret"));
    QVERIFY(!page.contains(".git"));
    QVERIFY(!page.contains("notes.txt"));
    QVERIFY(!page.contains("<x>"));
}

// The pages are plain bytes, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestFhServerPages)
#include "tst_fhserverpages.moc"
