/*
 * Tests the document object that a template's script writes to: page text, file list, encodings,
 * preview pictures, path and placeholder operations, zip settings and alerts. Most tests build a
 * document for a page path, call it as a script would and compare its state. The document refers
 * to its project weakly, so a test that needs the project holds it in a variable of its own.
 * Previews drawn ahead and recorded messages live outside the document, shared by the whole
 * process, and are cleared between tests.
 */
#include "fhasker.h"
#include "htmltemplatedocument.h"
#include "../templatetestsupport.h"

#include <QBuffer>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace TemplateTest;

// A script-facing text operation of the document, by type.
using TextOperation = QString (HtmlTemplateDocument::*)(QString);
// Lets a pointer to a member function travel through a test's data table, so one test body can
// serve several operations. The operations used as rows must match the signature exactly, as QTest
// compares a value's type with its column's.
Q_DECLARE_METATYPE(TextOperation)

namespace {

// A project whose previews tell where they were drawn: red on a thread of
// their own, green on the run's.
class DrawingProject : public Project
{
public:
    // A single flat colour for each origin, so the bytes of an encoded page tell which thread drew
    // its picture. Static, so the expected picture can be built without counting as a draw.
    static QImage picture(int width, int height, bool beside)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(beside ? qRgb(220, 30, 30) : qRgb(30, 200, 40));
        return image;
    }
    // Counts each call and picks the colour by comparing the calling thread with the application's
    // own, which is the one the tests run on.
    QImage previewImage(int width, int height, FhProgressSPtr) override
    {
        ++draws;
        return picture(width, height, QThread::currentThread() != qApp->thread());
    }
    // Atomic because a preview drawn ahead raises it from another thread while the test's thread
    // may do so too.
    std::atomic<int> draws{0};
};

// Encodes in memory in whichever format is named, PNG included, despite the function's name. The
// default quality of 90 is the one the document is expected to use when a script gives none.
QByteArray jpegOf(const QImage &image, const char *format = "JPG", int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace

class tst_HtmlTemplateDocument : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each test and each data row. The recorded messages are static, and
    // without clearing them the count in zipOutputAndAlert() would depend on what ran earlier.
    void init() { FhAsker::clearRecorded(); }

    void writeAndWriteln()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        document.write("a");
        document.writeln("b");
        document.write("c");
        document.writeEncoded("<");
        // The second argument limits encoding to characters beyond ASCII: "ü" turns into "&#252;"
        // but "<" stays, while the line before encodes "<" as "&lt;". Only the writeln forms add a
        // line break, hence the two in the expected text.
        document.writelnEncoded(QString::fromUtf8("\xc3\xbc<"), true);
        QCOMPARE(document.pageText(), QString::fromUtf8("ab\nc&lt;&#252;<\n"));
    }

    // A file's target is its key in the list. Without a given target the source's file name is
    // used, so /tpl/images/logo.png is listed as logo.png.
    void addfile()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        document.addfile("/tpl/images/logo.png");
        document.addfile("style.css", "a.css", true);
        document.createutf8file("info.json", "{}");
        QCOMPARE(document.files().size(), 3);
        QCOMPARE(document.files().at(0).target, QStringLiteral("logo.png"));
        QCOMPARE(document.files().at(1).process, true);

        // The same target again: one entry, the second source, the first position.
        document.addfile("/tpl/other/logo.png", "logo.png");
        QCOMPARE(document.files().size(), 3);
        QCOMPARE(document.files().at(0).source, QStringLiteral("/tpl/other/logo.png"));
        QCOMPARE(document.files().at(0).target, QStringLiteral("logo.png"));

        // Removing a target that isn't listed changes nothing and raises no error.
        document.removefile("not-listed.txt");
        QCOMPARE(document.files().size(), 3);
        document.removefile("a.css");
        QCOMPARE(document.files().size(), 2);
        // The later entry moves up after the removal, so positions aren't stable and info.json
        // goes from index 2 to 1.
        QCOMPARE(document.files().at(1).target, QStringLiteral("info.json"));
    }

    void createdFiles()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        const QString text = QString::fromUtf8("K\xc3\xa4se \xe2\x82\xac");
        document.createfile("local.txt", text);
        document.createutf8file("utf8.txt", text);
        // createfile() stores the text in the system's local encoding, createutf8file() always in
        // UTF-8. On a system whose local encoding is UTF-8 both give the same bytes. Created files
        // have content and no source.
        QCOMPARE(document.files().at(0).content, text.toLocal8Bit());
        QCOMPARE(document.files().at(1).content, text.toUtf8());
        QVERIFY(document.files().at(1).source.isEmpty());
        QVERIFY(!document.files().at(1).process);
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("onlyUC");
        QTest::addColumn<QString>("expected");
        QTest::newRow("markup-escaped") << "a<b & \"c\" 'd'>" << false << "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;";
        QTest::newRow("only-non-ascii-keeps-markup") << "a<b" << true << "a<b";
        QTest::newRow("umlaut-as-decimal-reference") << QString::fromUtf8("\xc3\xbc") << false << "&#252;";
        QTest::newRow("umlaut-as-decimal-reference-only-uc") << QString::fromUtf8("\xc3\xbc") << true << "&#252;";
    }
    void encode()
    {
        QFETCH(QString, text);
        QFETCH(bool, onlyUC);
        QFETCH(QString, expected);
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        QCOMPARE(document.encode(text, onlyUC), expected);
    }

    void encodeUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // This form escapes by Latin-1 value in lower-case hex: "ü" is 0xFC and gives %fc. The
        // euro sign lies beyond Latin-1 and stays as it is.
        QTest::newRow("blank-percent-slash-umlaut-and-beyond-latin1")
            << QString::fromUtf8("a b%/\xc3\xbc\xe2\x82\xac") << QString::fromUtf8("a%20b%25/%fc\xe2\x82\xac");
        QTest::newRow("backslash-becomes-slash") << "a\\b" << "a/b";
        QTest::newRow("reserved-characters-lower-case-hex") << "#$&'+,:;<=>?@[]^`{|}~"
                                                             << "%23%24%26%27%2b%2c%3a%3b%3c%3d%3e%3f%40%5b%5d%5e%60%7b%7c%7d%7e";
        QTest::newRow("others-unchanged") << "Az09!\"()*-._" << "Az09!\"()*-._";
    }
    void encodeUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        QCOMPARE(document.encodeUrl(text), expected);
    }

    void encodeUrlUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Here each UTF-8 byte is escaped on its own, in upper-case hex: "ü" is C3 BC in UTF-8 and
        // gives %C3%BC, where encodeUrl() gives %fc. The slash is kept in both, so a path remains
        // a path.
        QTest::newRow("slash-kept-blank-and-umlaut-escaped") << QString::fromUtf8("a b/\xc3\xbc") << "a%20b/%C3%BC";
        QTest::newRow("unreserved-kept") << "Az09-._~" << "Az09-._~";
        QTest::newRow("reserved-escaped-upper-case") << "?#%" << "%3F%23%25";
    }
    void encodeUrlUtf8()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        QCOMPARE(document.encodeUrlUtf8(text), expected);
    }

    void previewImage_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QByteArray>("format");
        // A quality of -1 is this table's mark for calling without a quality. It is never passed
        // on to the document.
        QTest::newRow("default-quality-jpeg") << "preview.jpg" << -1 << QByteArray("JPG");
        QTest::newRow("quality-given") << "p.jpeg" << 40 << QByteArray("JPEG");
        QTest::newRow("png") << "sub/p.png" << -1 << QByteArray("PNG");
        // An ending that names no image format still adds the file to the list, but with empty
        // content.
        QTest::newRow("unknown-format-gives-empty-bytes") << "p.nothing" << -1 << QByteArray();
    }
    void previewImage()
    {
        QFETCH(QString, target);
        QFETCH(int, quality);
        QFETCH(QByteArray, format);
        // Kept in a variable for the whole test: the document draws through the project, and so
        // does the expected picture below.
        QSharedPointer<FhProject> project = makeProject();
        HtmlTemplateDocument document(project, "/out/index.html");
        if (quality < 0)
            document.addPreviewImage(target, 64, 32);
        else
            document.addPreviewImage(target, 64, 32, quality);
        QCOMPARE(document.files().size(), 1);
        QByteArray expected;
        if (!format.isEmpty()) {
            QBuffer buffer(&expected);
            buffer.open(QIODevice::WriteOnly);
            // The expected bytes come from a second drawing, saved in the format of the target's
            // ending. The quality has to be the same as the document's for PNG too, since it
            // affects the compression there.
            QVERIFY(project->previewImage(64, 32, {}).save(&buffer, format.constData(), quality < 0 ? 90 : quality));
        }
        QCOMPARE(document.files().first().content, expected);
        QCOMPARE(document.files().first().target, target);
    }

    // A preview drawn ahead is the page's only for the same project and
    // size, once; any other is drawn when the page asks, on the run's thread.
    void previewDrawnAhead_data()
    {
        QTest::addColumn<QString>("ahead"); // "same", "other-size", "other-project", "dropped", "not-offered", "none"
        QTest::addColumn<int>("asks");
        QTest::addColumn<bool>("firstTaken");
        // The file asked for, and its quality (-1: the default); the picture
        // drawn ahead comes encoded as a JPEG of the default quality, and is
        // encoded again for any other.
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("quality");
        QTest::newRow("same-project-and-size-takes-it") << "same" << 1 << true << "preview.jpg" << -1;
        QTest::newRow("taken-once-then-drawn-again") << "same" << 2 << true << "preview.jpg" << -1;
        QTest::newRow("another-size-is-drawn") << "other-size" << 1 << false << "preview.jpg" << -1;
        QTest::newRow("another-project-is-drawn") << "other-project" << 1 << false << "preview.jpg" << -1;
        QTest::newRow("dropped-before-the-page") << "dropped" << 1 << false << "preview.jpg" << -1;
        QTest::newRow("drawn-but-not-offered") << "not-offered" << 1 << false << "preview.jpg" << -1;
        QTest::newRow("none-drawn-ahead") << "none" << 1 << false << "preview.jpg" << -1;
        QTest::newRow("taken-at-another-quality") << "same" << 1 << true << "preview.jpg" << 40;
        QTest::newRow("taken-in-another-format") << "same" << 1 << true << "preview.png" << -1;
    }
    void previewDrawnAhead()
    {
        QFETCH(QString, ahead);
        QFETCH(int, asks);
        QFETCH(bool, firstTaken);
        QFETCH(QString, target);
        QFETCH(int, quality);
        QSharedPointer<DrawingProject> project(new DrawingProject);
        QSharedPointer<DrawingProject> other(new DrawingProject);
        // Holds the picture of the "not-offered" case alive while the page asks, to show that a
        // drawing is only found once it has been offered.
        HtmlTemplateDocument::PreviewAhead kept;
        // "dropped" is offered just like "same" and withdrawn again before the document exists.
        // The offer is static, so it reaches any document made later, which is why project and
        // size have to be compared.
        if (ahead == "same" || ahead == "dropped")
            HtmlTemplateDocument::offerPreviewAhead(HtmlTemplateDocument::drawPreviewAhead(project, 64, 32));
        else if (ahead == "other-size")
            HtmlTemplateDocument::offerPreviewAhead(HtmlTemplateDocument::drawPreviewAhead(project, 32, 16));
        else if (ahead == "other-project")
            HtmlTemplateDocument::offerPreviewAhead(HtmlTemplateDocument::drawPreviewAhead(other, 64, 32));
        else if (ahead == "not-offered")
            kept = HtmlTemplateDocument::drawPreviewAhead(project, 64, 32);
        if (ahead == "dropped")
            HtmlTemplateDocument::dropPreviewAhead();
        HtmlTemplateDocument document(project, "/out/index.html");
        QList<QByteArray> pages;
        for (int i = 0; i < asks; ++i) {
            if (quality < 0)
                document.addPreviewImage(target, 64, 32);
            else
                document.addPreviewImage(target, 64, 32, quality);
            // Asking again for the same target replaces the entry, so the first file always holds
            // the latest answer and has to be copied on each round.
            pages.append(document.files().first().content);
        }
        // Clears what the page left untaken, such as the picture of the other size, so it can't
        // reach the next row. It also comes before the count, which includes the drawing made
        // ahead.
        HtmlTemplateDocument::dropPreviewAhead();
        kept = {};
        // The drawn-ahead picture when it was taken, else one drawn when
        // the page asked; each of the size asked for.
        const int aheadDraws = ahead == "same" || ahead == "other-size" || ahead == "dropped" || ahead == "not-offered";
        // The ahead drawing plus one for each ask, less the one saved by taking it. "same" with
        // two asks gives 1 + 2 - 1 = 2, "other-size" with one gives 1 + 1 - 0 = 2, and "none"
        // gives 0 + 1 - 0 = 1.
        QCOMPARE(project->draws.load(), aheadDraws + asks - (firstTaken ? 1 : 0));
        QCOMPARE(other->draws.load(), ahead == "other-project" ? 1 : 0);
        // The format follows from the target's ending: preview.png gives "PNG".
        const QByteArray format = QFileInfo(target).suffix().toUpper().toLatin1();
        // Only the first page may be red, because an offered picture is used up once taken. Later
        // ones must be green.
        for (int i = 0; i < asks; ++i)
            QCOMPARE(pages[i], jpegOf(DrawingProject::picture(64, 32, firstTaken && i == 0), format.constData(),
                                      quality < 0 ? 90 : quality));
    }

    void withoutProject()
    {
        QSharedPointer<FhProject> project = makeProject("/base");
        HtmlTemplateDocument document(project, "/out/index.html");
        // Drops the test's reference while the document lives on. From here the preview adds no
        // file, and the text operations return their argument unchanged.
        project.reset();
        document.addPreviewImage("preview.jpg", 10, 10);
        QVERIFY(document.files().isEmpty());
        QCOMPARE(document.expandFilename("a/$n.txt"), QStringLiteral("a/$n.txt"));
        QCOMPARE(document.expandVariables("$(upt)"), QStringLiteral("$(upt)"));
        QCOMPARE(document.relativeFilename("/base/a.txt"), QStringLiteral("/base/a.txt"));
    }

    void pathOperations_data()
    {
        QTest::addColumn<TextOperation>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        // The page is /srv/out/index.html and the project's folder /srv, so the output operations
        // start from /srv/out and the others from /srv. Seen from the page, /srv/data/pano.xml is
        // therefore ../data/pano.xml.
        QTest::newRow("output-relative-made-absolute") << &HtmlTemplateDocument::expandOutputFilename << "images/a.jpg"
                                                       << "/srv/out/images/a.jpg";
        QTest::newRow("output-absolute-stays") << &HtmlTemplateDocument::expandOutputFilename << "/other/a.jpg" << "/other/a.jpg";
        QTest::newRow("relative-to-page-folder") << &HtmlTemplateDocument::relativeOutputFilename << "/srv/data/pano.xml" << "../data/pano.xml";
        QTest::newRow("project-relative-made-absolute") << &HtmlTemplateDocument::expandFilename << "styles/a.css" << "/srv/styles/a.css";
        QTest::newRow("relative-to-project") << &HtmlTemplateDocument::relativeFilename << "/srv/styles/a.css" << "styles/a.css";
        QTest::newRow("tags-removed") << &HtmlTemplateDocument::removeTags << "<b>bold</b> <br/>text" << "bold text";
    }
    void pathOperations()
    {
        QFETCH(TextOperation, operation);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // The document holds the project weakly: keep it alive here.
        const QSharedPointer<FhProject> project = makeProject("/srv");
        HtmlTemplateDocument document(project, "/srv/out/index.html");
        // The parentheses around document.*operation are needed, since a call binds tighter than
        // the member pointer operator.
        const QString result = (document.*operation)(argument);
        QCOMPARE(result, expected);
    }

    // Placeholder expansion must not read files for a template: the
    // project's include directives would hand any file to the script.
    void expansionReadsNoFiles_data()
    {
        QTest::addColumn<TextOperation>("operation");
        QTest::addColumn<QString>("text");
        QTest::newRow("expand-variables-include") << &HtmlTemplateDocument::expandVariables << "<!-- @secret.txt -->";
        QTest::newRow("expand-filename-include") << &HtmlTemplateDocument::expandFilename << "<!-- @secret.txt -->";
        // Taking out the inner "<!-- @x -->" joins "<!-" and "- @secret.txt -->" into a new,
        // complete directive. A single pass of removal would leave exactly that behind.
        QTest::newRow("include-formed-by-removing-another")
            << &HtmlTemplateDocument::expandVariables << "<!-<!-- @x -->- @secret.txt -->";
    }
    void expansionReadsNoFiles()
    {
        QFETCH(TextOperation, operation);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("secret.txt"), "TOPSECRET"));
        QSharedPointer<FhProject> project = makeProject(dir.path());
        // The project itself does include the file.
        QVERIFY(project->expandVariables("<!-- @secret.txt -->").contains("TOPSECRET"));
        // The check before this proves that the directive works and the file can be found. Without
        // it, the test would also pass if the file were merely missing.
        HtmlTemplateDocument document(project, dir.filePath("out/index.html"));
        const QString result = (document.*operation)(text);
        QVERIFY2(!result.contains("TOPSECRET"), qPrintable(result));
    }

    // zipoutput() both switches zipping on and names the page inside the archive. An alert is kept
    // in the document's own list and also shown as an information message titled "HTML", which the
    // test reads from the recorded ones.
    void zipOutputAndAlert()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        QVERIFY(!document.zipOutput());
        document.zipoutput("index.html");
        QVERIFY(document.zipOutput());
        QCOMPARE(document.zipDocumentName(), QStringLiteral("index.html"));
        document.alert("Look");
        QCOMPARE(document.alerts(), QStringList{"Look"});
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("HTML"));
        QCOMPARE(FhAsker::recorded().first().icon, FhAsker::Information);
    }
};

// Runs on a QCoreApplication without a display. QImage can be drawn and encoded without one, and
// the application object provides the thread that DrawingProject compares with.
QTEST_GUILESS_MAIN(tst_HtmlTemplateDocument)
#include "tst_htmltemplatedocument.moc"
