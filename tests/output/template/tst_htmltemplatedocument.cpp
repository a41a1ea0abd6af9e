#include "fhasker.h"
#include "htmltemplatedocument.h"
#include "../templatetestsupport.h"

#include <QBuffer>
#include <QtTest>

using namespace TemplateTest;

class tst_HtmlTemplateDocument : public QObject
{
    Q_OBJECT
private slots:
    void init() { FhAsker::clearRecorded(); }

    void writeAndWriteln()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        document.write("a");
        document.writeln("b");
        document.write("c");
        document.writeEncoded("<");
        document.writelnEncoded(QString::fromUtf8("\xc3\xbc<"), true);
        QCOMPARE(document.pageText(), QString::fromUtf8("ab\nc&lt;&#252;<\n"));
    }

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

        document.removefile("not-listed.txt");
        QCOMPARE(document.files().size(), 3);
        document.removefile("a.css");
        QCOMPARE(document.files().size(), 2);
        QCOMPARE(document.files().at(1).target, QStringLiteral("info.json"));
    }

    void createdFiles()
    {
        HtmlTemplateDocument document(makeProject(), "/out/index.html");
        const QString text = QString::fromUtf8("K\xc3\xa4se \xe2\x82\xac");
        document.createfile("local.txt", text);
        document.createutf8file("utf8.txt", text);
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
        QTest::newRow("default-quality-jpeg") << "preview.jpg" << -1 << QByteArray("JPG");
        QTest::newRow("quality-given") << "p.jpeg" << 40 << QByteArray("JPEG");
        QTest::newRow("png") << "sub/p.png" << -1 << QByteArray("PNG");
        QTest::newRow("unknown-format-gives-empty-bytes") << "p.nothing" << -1 << QByteArray();
    }
    void previewImage()
    {
        QFETCH(QString, target);
        QFETCH(int, quality);
        QFETCH(QByteArray, format);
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
            QVERIFY(project->previewImage(64, 32, {}).save(&buffer, format.constData(), quality < 0 ? 90 : quality));
        }
        QCOMPARE(document.files().first().content, expected);
        QCOMPARE(document.files().first().target, target);
    }

    void withoutProject()
    {
        QSharedPointer<FhProject> project = makeProject("/base");
        HtmlTemplateDocument document(project, "/out/index.html");
        project.reset();
        document.addPreviewImage("preview.jpg", 10, 10);
        QVERIFY(document.files().isEmpty());
        QCOMPARE(document.expandFilename("a/$n.txt"), QStringLiteral("a/$n.txt"));
        QCOMPARE(document.expandVariables("$(upt)"), QStringLiteral("$(upt)"));
        QCOMPARE(document.relativeFilename("/base/a.txt"), QStringLiteral("/base/a.txt"));
    }

    void pathOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("output-relative-made-absolute") << "expandOutputFilename" << "images/a.jpg"
                                                       << "/srv/out/images/a.jpg";
        QTest::newRow("output-absolute-stays") << "expandOutputFilename" << "/other/a.jpg" << "/other/a.jpg";
        QTest::newRow("relative-to-page-folder") << "relativeOutputFilename" << "/srv/data/pano.xml" << "../data/pano.xml";
        QTest::newRow("project-relative-made-absolute") << "expandFilename" << "styles/a.css" << "/srv/styles/a.css";
        QTest::newRow("relative-to-project") << "relativeFilename" << "/srv/styles/a.css" << "styles/a.css";
        QTest::newRow("tags-removed") << "removeTags" << "<b>bold</b> <br/>text" << "bold text";
    }
    void pathOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // The document holds the project weakly: keep it alive here.
        const QSharedPointer<FhProject> project = makeProject("/srv");
        HtmlTemplateDocument document(project, "/srv/out/index.html");
        QString result;
        QVERIFY(QMetaObject::invokeMethod(&document, operation.toLatin1().constData(), Q_RETURN_ARG(QString, result),
                                          Q_ARG(QString, argument)));
        QCOMPARE(result, expected);
    }

    // Placeholder expansion must not read files for a template: the
    // project's include directives would hand any file to the script.
    void expansionReadsNoFiles_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::newRow("expand-variables-include") << "expandVariables" << "<!-- @secret.txt -->";
        QTest::newRow("expand-filename-include") << "expandFilename" << "<!-- @secret.txt -->";
        QTest::newRow("include-formed-by-removing-another")
            << "expandVariables" << "<!-<!-- @x -->- @secret.txt -->";
    }
    void expansionReadsNoFiles()
    {
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("secret.txt"), "TOPSECRET"));
        QSharedPointer<FhProject> project = makeProject(dir.path());
        // The project itself does include the file.
        QVERIFY(project->expandVariables("<!-- @secret.txt -->").contains("TOPSECRET"));
        HtmlTemplateDocument document(project, dir.filePath("out/index.html"));
        QString result;
        QVERIFY(QMetaObject::invokeMethod(&document, operation.toLatin1().constData(), Q_RETURN_ARG(QString, result),
                                          Q_ARG(QString, text)));
        QVERIFY2(!result.contains("TOPSECRET"), qPrintable(result));
    }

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

QTEST_GUILESS_MAIN(tst_HtmlTemplateDocument)
#include "tst_htmltemplatedocument.moc"
