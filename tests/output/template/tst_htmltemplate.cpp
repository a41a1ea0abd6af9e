/*
 * Takes page templates along their whole path: text with embedded blocks is parsed into an output
 * script and a form script, the scripts run against a project and views of an output and a
 * configuration, and the page text, form rows or error message are compared. Small helpers shorten
 * that path to one call. The run functions hand back objects the caller must delete, and report
 * failure by throwing. Recorded questions, settings and folder options are shared by the whole
 * process, so they are reset before each row, while the user folders are redirected once at the
 * start.
 */
#include "fhasker.h"
#include "fhexception.h"
#include "fhfolderoptions.h"
#include "htmltemplate.h"
#include "htmltemplatedocument.h"
#include "htmltemplateform.h"
#include "../templatetestsupport.h"
#include "hlvconfigpanoramauserdata.h"

#include <QPointer>
#include <QThread>
#include <QSettings>
#include <QtTest>
#include <memory>

using namespace TemplateTest;

namespace {
const QString dataDir = QStringLiteral(HALVORA_TEST_DATA "/output/templates");

// Goes from text straight to the two scripts without a file, so the tests that use it do not
// depend on how a file is read and decoded.
HtmlTemplate parsed(const QString &text)
{
    HtmlTemplate record;
    parseHtmlTemplate(record, text);
    return record;
}

// The page an output script writes for a template text.
QString pageOf(const QString &text, const QVariantMap &values = {}, QObject *output = nullptr,
               QObject *config = nullptr, const QString &page = QStringLiteral("/tmp/out/index.html"))
{
    // The run function returns a raw pointer owned by the caller; the unique_ptr frees the
    // document once its text has been copied out.
    std::unique_ptr<HtmlTemplateDocument> document(
        runTemplateOutputScript(parsed(text), values, makeProject(), config, output, page));
    return document->pageText();
}

// An empty result means that nothing was thrown. Exceptions of other types are not caught here and
// end the test.
QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const FhException &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class tst_HtmlTemplate : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Must come before anything that asks for a user folder. templateDir() later expects the
        // default template folder below m_home.
        isolateUserFolders(m_home.path());
    }
    // Qt Test calls this before each data row too. templateDir() changes the folder options and
    // alertWithoutGui() counts recorded questions, so leftovers of another row would falsify both.
    void init()
    {
        FhAsker::clearRecorded();
        QSettings().clear();
        FhFolderOptions::setCurrent(FhFolderOptions());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outputScript");
        QTest::addColumn<QString>("formScript");
        // Each piece of a template line becomes a script line of its own. "A" is followed by a
        // block, so it uses write; "B" ends the template line, so it uses writeln and brings the
        // line feed.
        QTest::newRow("text-before-block-without-line-feed-after-it-with-one")
            << "A<?fhs x=1; ?>B" << "document.write(\"A\");\n x=1; \ndocument.writeln(\"B\");" << "";
        QTest::newRow("line-of-only-a-closing-brace-adds-no-write")
            << "<?fhs } ?>" << " } " << "";
        QTest::newRow("empty-lines-add-nothing") << "\n\n" << "" << "";
        QTest::newRow("form-block-does-not-interrupt-the-text")
            << "a<?fhf form.addLine(); ?>b" << "document.write(\"a\");\ndocument.writeln(\"b\");"
            << " form.addLine(); ";
        // The opening line holds no code after the tag and the "}" line holds no text, so neither
        // adds a write call. Just "X" produces output, and it runs under the condition opened in
        // the block.
        QTest::newRow("block-spanning-lines-one-piece-a-line")
            << "<?fhs\nif (x) {\n?>X\n<?fhs } ?>" << "if (x) {\ndocument.writeln(\"X\");\n } " << "";
        // The letter after "<?fh" picks the target: s for the output script, f for the form
        // script. Code under another letter, a capital F included, is dropped, while the text
        // after the block stays.
        QTest::newRow("other-kind-letter-discards-its-code") << "<?fhx secret ?>z" << "document.writeln(\"z\");" << "";
        QTest::newRow("capital-letter-discards-its-code") << "<?fhF secret ?>" << "" << "";
        // Here a line feed stands where the letter would be, so the block counts as an unknown
        // kind and is dropped up to the next "?>", two lines further down.
        QTest::newRow("opener-at-line-end-swallows-up-to-next-closer")
            << "a<?fh\nhidden\n?>b" << "document.write(\"a\");\ndocument.writeln(\"b\");" << "";
        QTest::newRow("unclosed-block-takes-every-later-line")
            << "<?fhs var a = 1;\nvar b = 2;\n<p>" << " var a = 1;\nvar b = 2;\n<p>" << "";
        QTest::newRow("opener-inside-block-is-code") << "<?fhs a <?fhs b ?>" << " a <?fhs b " << "";
        // The parser does not read JavaScript, so the "?>" within the quotes ends the block. What
        // follows, a quote, a semicolon and the second "?>", becomes literal text with its quote
        // escaped.
        QTest::newRow("closer-inside-script-string-ends-the-block")
            << "<?fhs var s = \"?>\"; ?>" << " var s = \"\ndocument.writeln(\"\\\"; ?>\");" << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, outputScript);
        QFETCH(QString, formScript);
        const HtmlTemplate record = parsed(text);
        QCOMPARE(record.outputScript, outputScript);
        QCOMPARE(record.formScript, formScript);
    }

    void escape_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        QTest::newRow("backslash-doubled") << "a\\b" << "a\\\\b";
        QTest::newRow("quotes-get-a-backslash") << "\"x\" 'y'" << "\\\"x\\\" \\'y\\'";
        // The order of the replacements matters. The two characters \" must become \\\" with four.
        // If quotes were escaped first, the backslash added for the quote would be doubled as
        // well, and the quote would end the string literal.
        QTest::newRow("backslash-before-quote-first") << "\\\"" << "\\\\\\\"";
        // Older JavaScript engines treat U+2028 and U+2029 as line ends, which may not stand
        // inside a string literal, so they are written as escapes.
        QTest::newRow("line-separator-escaped") << QString(QChar(0x2028)) << "\\u2028";
        QTest::newRow("paragraph-separator-escaped") << QString(QChar(0x2029)) << "\\u2029";
        QTest::newRow("other-characters-stay") << "<b>ü\t€</b>" << "<b>ü\t€</b>";
    }
    void escape()
    {
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        QCOMPARE(escapeTemplateText(piece), expected);
    }

    // What the page holds after the output script ran.
    void page_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        QTest::newRow("text-around-block") << "A<?fhs var x = 1; ?>B" << "AB\n";
        // The lines that hold a block and nothing else give no line feed to the page, so "X"
        // arrives alone.
        QTest::newRow("block-only-line-adds-no-line-feed") << "<?fhs if (true) { ?>\nX\n<?fhs } ?>" << "X\n";
        // Empty lines do not reach the page: four template lines become two.
        QTest::newRow("two-empty-lines-add-nothing") << "a\n\n\nb" << "a\nb\n";
        // Checks escaping and the engine's unescaping as a round trip. The backslash and "n" at
        // the end of the input are two characters, and the line feed in the expected page comes
        // after them.
        QTest::newRow("backslash-and-quotes-come-back-unchanged")
            << "C:\\dir \"q\" 'a' \\n" << "C:\\dir \"q\" 'a' \\n\n";
        QTest::newRow("line-and-paragraph-separators-come-back-unchanged")
            << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"
            << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c\n";
        QTest::newRow("script-writes-between-texts") << "<t><?fhs document.write(1 + 1); ?></t>" << "<t>2</t>\n";
        // The thrown text would fail the row if the form block reached the output script.
        QTest::newRow("form-blocks-do-not-run-in-the-output-script")
            << "<?fhf throw 'never'; ?>ok" << "ok\n";
    }
    void page()
    {
        QFETCH(QString, text);
        QFETCH(QString, page);
        QCOMPARE(pageOf(text), page);
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("page");
        // A carriage return is removed wherever it stands and is not a line end by itself, so
        // "b\rc" joins to "bc".
        QTest::newRow("carriage-returns-dropped") << QByteArray("a\r\nb\rc\r\n") << "a\nbc\n";
        // The length is given because the constructor would otherwise stop at the zero byte: 4
        // bytes up to and including it plus 17 of the block make 21. The block throws if it is
        // run, so the row also shows that it is cut off.
        QTest::newRow("text-after-zero-byte-ignored") << QByteArray("a\nb\0<?fhs throw 1; ?>", 21) << "a\nb\n";
        QTest::newRow("utf8-decoded") << QByteArray("\xc3\xbc") << QString::fromUtf8("\xc3\xbc\n");
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, page);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.fht");
        QVERIFY(writeFile(path, bytes));
        HtmlTemplate record;
        QCOMPARE(loadHtmlTemplate(record, path), 0);
        QCOMPARE(record.fileName, path);
        std::unique_ptr<HtmlTemplateDocument> document(
            runTemplateOutputScript(record, {}, makeProject(), nullptr, nullptr, dir.filePath("index.html")));
        QCOMPARE(document->pageText(), page);
    }

    void loadMissingFile()
    {
        HtmlTemplate record;
        record.outputScript = QStringLiteral("kept");
        // A failed load returns 1 and still records the file name, but leaves the scripts of the
        // record as they were. A caller that reuses a record must therefore look at the result.
        QCOMPARE(loadHtmlTemplate(record, QStringLiteral("/nonexistent/t.fht")), 1);
        QCOMPARE(record.fileName, QStringLiteral("/nonexistent/t.fht"));
        QCOMPARE(record.outputScript, QStringLiteral("kept"));
        // An empty record gives an empty form and an empty page.
        std::unique_ptr<HtmlTemplateForm> form(runTemplateFormScript(HtmlTemplate(), makeProject(), nullptr, nullptr));
        QVERIFY(form->rows().isEmpty());
        QVERIFY(form->outputFormats().isEmpty());
        QCOMPARE(pageOf(QString()), QString());
    }

    void errors_data()
    {
        QTest::addColumn<bool>("formScript");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("output-error-names-the-output-script-line")
            << false << "A\n<?fhs foo(); ?>"
            << "Template script:\nException: ReferenceError: foo is not defined\n@\n foo(); ";
        QTest::newRow("form-error-names-the-form-script-line")
            << true << "page text\n<?fhf\nform.addLine();\nbar();\n?>"
            << "Template script:\nException: ReferenceError: bar is not defined\n@\nbar();";
        // A thrown string carries no line or stack as an Error object would, yet the failing line
        // must still be found and quoted.
        QTest::newRow("thrown-text-without-error-object")
            << false << "<?fhs\nvar a = 1;\nthrow 'stop here';\n?>"
            << "Template script:\nException: stop here\n@\nthrow 'stop here';";
        // The engine words its syntax errors itself; "…" stands for that text.
        QTest::newRow("syntax-error")
            << false << "<?fhs var = 3; ?>"
            << "Template script:\nException: SyntaxError: …\n@\n var = 3; ";
    }
    void errors()
    {
        QFETCH(bool, formScript);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const HtmlTemplate record = parsed(text);
        const QString error = errorOf([&] {
            // The pointer is deleted so that a run which does not throw leaks nothing; in the
            // expected case the exception leaves the lambda before delete is reached.
            if (formScript)
                delete runTemplateFormScript(record, makeProject(), nullptr, nullptr);
            else
                delete runTemplateOutputScript(record, {}, makeProject(), nullptr, nullptr, "/tmp/o/index.html");
        });
        // Without the "…" mark indexOf gives -1 and the whole message must match. With it, the
        // parts before and after the mark are compared separately.
        const qsizetype gap = message.indexOf(QChar(0x2026));
        if (gap < 0) {
            QCOMPARE(error, message);
        } else {
            QVERIFY2(error.startsWith(message.left(gap)), qPrintable(error));
            QVERIFY2(error.endsWith(message.mid(gap + 1)), qPrintable(error));
            // The mark counts as one character of the message, so a longer error means that at
            // least two characters of the engine's own text stand in its place. It also rules out
            // that the start and end checks matched overlapping text.
            QVERIFY2(error.size() > message.size(), qPrintable(error));
        }
    }

    // Where an output script stops, as the template's own line: the literal
    // text and the blocks of one template line may give several script
    // lines, and a block's opening line none.
    void failedLineIsTheTemplates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("on-the-first-line") << "<?fhs foo(); ?>" << 1;
        QTest::newRow("after-a-line-of-text-and-a-block")
            << "<html>\n<head><title><?fhs document.write('x'); ?></title></head>\n<?fhs\nvar a = 1;\nfoo();\n?>" << 5;
        QTest::newRow("thrown-text-without-error-object") << "<?fhs\nvar a = 1;\nthrow 'stop here';\n?>" << 3;
        QTest::newRow("syntax-error") << "A\nB\n<?fhs var = 3; ?>" << 3;
    }
    void failedLineIsTheTemplates()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        // Starts at a value that no row expects, so a run that leaves it untouched fails the
        // comparison.
        int failedLine = -1;
        const QString error = errorOf([&] {
            // The default time limit is passed explicitly because the pointer for the line number
            // comes after it in the parameter list.
            delete runTemplateOutputScript(parsed(text), {}, makeProject(), nullptr, nullptr, "/tmp/o/index.html",
                                           HtmlTemplateDefaultTimeoutMs, &failedLine);
        });
        QVERIFY(!error.isEmpty());
        QCOMPARE(failedLine, line);
    }

    // A looping template is stopped instead of hanging the export.
    void timeout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("formScript");
        QTest::newRow("endless-output-loop") << "<?fhs while (true) {} ?>" << false;
        QTest::newRow("endless-form-loop") << "<?fhf for (;;) { form.addLine(); } ?>" << true;
        // Stopping the script must not work like an ordinary exception: the script's own catch
        // would swallow it and the outer loop would go on.
        QTest::newRow("loop-that-catches-everything") << "<?fhs while (true) { try { for (;;) {} } catch (e) {} } ?>"
                                                      << false;
    }
    void timeout()
    {
        QFETCH(QString, text);
        QFETCH(bool, formScript);
        const HtmlTemplate record = parsed(text);
        const QString error = errorOf([&] {
            if (formScript)
                delete runTemplateFormScript(record, makeProject(), nullptr, nullptr, 200);
            else
                delete runTemplateOutputScript(record, {}, makeProject(), nullptr, nullptr, "/tmp/o/index.html", 200);
        });
        // 200 milliseconds are shown as 0.2 seconds. The comparison covers the start of the
        // message, as the interrupted line quoted behind it is not part of this check.
        QVERIFY2(error.startsWith(QStringLiteral("Template script:\nException: Error: the script ran longer than 0.2 seconds")),
                 qPrintable(error));
    }

    // Time spent in an alert box is the user's, not the script's.
    void alertTimeDoesNotCount()
    {
        // Two alerts of 400 ms each take 800 ms, far over the limit of 300 ms given below, so the
        // run succeeds only if the clock stands still while the handler works.
        FhAsker::setHandler([](const FhAsker::Request &) {
            QThread::msleep(400);
            return FhAsker::Ok;
        });
        QString page;
        const QString error = errorOf([&] {
            std::unique_ptr<HtmlTemplateDocument> document(runTemplateOutputScript(
                parsed("<?fhs document.alert('a'); document.alert('b'); document.write('done'); ?>"), {},
                makeProject(), nullptr, nullptr, "/tmp/o/index.html", 300));
            // Taken before the QCOMPARE, because a failing QCOMPARE inside the lambda returns from
            // the lambda alone and the test goes on.
            page = document->pageText();
            QCOMPARE(document->alerts(), (QStringList{"a", "b"}));
        });
        // Removed before the comparisons, since a failing one leaves the function and the sleeping
        // handler would stay for later tests; init() does not reset it.
        FhAsker::setHandler({});
        QCOMPARE(error, QString());
        QCOMPARE(page, QStringLiteral("done"));
    }

    // Console mode: an alert is recorded by the asker and never waits.
    void alertWithoutGui()
    {
        std::unique_ptr<HtmlTemplateDocument> document(runTemplateOutputScript(
            parsed("<?fhs document.alert('Hello'); ?>"), {}, makeProject(), nullptr, nullptr, "/tmp/o/index.html"));
        const QList<FhAsker::Request> recorded = FhAsker::recorded();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().title, QStringLiteral("HTML"));
        QCOMPARE(recorded.first().text, QStringLiteral("Hello"));
    }

    void skinGlobals_data()
    {
        QTest::addColumn<QString>("outputXml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("skin-and-vr-skin")
            << "<skinfile>a.fhsk</skinfile><vrskinfile>v.fhsk</vrskinfile><webvr><enabled>1</enabled></webvr>"
            << "string|skin.js|skin_vr.js";
        // "_vr" goes before the first dot, not before the last extension: "my.skin.js" gives
        // "my_vr.skin.js" and not "my.skin_vr.js".
        QTest::newRow("vr-name-before-first-of-two-dots")
            << "<skinfile>a.fhsk</skinfile><vrskinfile>v.fhsk</vrskinfile><skinoutfilename>my.skin.js</skinoutfilename>"
               "<webvr><enabled>1</enabled></webvr>"
            << "string|my.skin.js|my_vr.skin.js";
        // Without a dot "_vr" goes at the end, the name the VR skin writer uses.
        QTest::newRow("vr-name-without-dot")
            << "<skinfile>a.fhsk</skinfile><vrskinfile>v.fhsk</vrskinfile><skinoutfilename>skinjs</skinoutfilename>"
               "<webvr><enabled>1</enabled></webvr>"
            << "string|skinjs|skinjs_vr";
        QTest::newRow("webvr-disabled-gives-false")
            << "<skinfile>a.fhsk</skinfile><vrskinfile>v.fhsk</vrskinfile><webvr><enabled>0</enabled></webvr>"
            << "string|skin.js|false";
        QTest::newRow("no-vr-skin-file-gives-false")
            << "<skinfile>a.fhsk</skinfile><webvr><enabled>1</enabled></webvr>" << "string|skin.js|false";
        // The two globals differ when there is no file: the skin name is left undefined, while the
        // VR name is the boolean false. A template has to test them in different ways.
        QTest::newRow("no-skin-file-leaves-skin-undefined")
            << "<vrskinfile>v.fhsk</vrskinfile><webvr><enabled>1</enabled></webvr>" << "undefined||false";
    }
    void skinGlobals()
    {
        QFETCH(QString, outputXml);
        QFETCH(QString, expected);
        // The qualified name is needed because the fetched local variable outputXml hides the
        // function of the same name.
        OutputView output(TemplateTest::outputXml(outputXml));
        // The script asks typeof first, because reading a variable that was not declared throws a
        // ReferenceError, while typeof just yields "undefined".
        const QString page = pageOf("<?fhs document.write(typeof outputskinfile + '|' + "
                                    "(typeof outputskinfile === 'undefined' ? '' : outputskinfile) + '|' + "
                                    "outputvrskinfile); ?>",
                                    {}, output.get());
        QCOMPARE(page, expected);
    }

    void outputFileGlobals_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("expected");
        // The expected text is the output file and its folder, both as seen from the page in
        // /srv/tour/out. A file in the page's own folder gives "." and not an empty string.
        QTest::newRow("beside-the-page") << "/srv/tour/out/pano.xml" << "pano.xml|.";
        QTest::newRow("in-a-subfolder") << "/srv/tour/out/data/pano.xml" << "data/pano.xml|data";
        QTest::newRow("above-the-page") << "/srv/tour/pano.xml" << "../pano.xml|..";
        // A relative name is first resolved against the project folder: out/conf/pano.xml becomes
        // /srv/tour/out/conf/pano.xml, which is conf/pano.xml from the page.
        QTest::newRow("relative-to-the-project-folder") << "out/conf/pano.xml" << "conf/pano.xml|conf";
        QTest::newRow("no-file-name") << "" << "|.";
    }
    void outputFileGlobals()
    {
        QFETCH(QString, filename);
        QFETCH(QString, expected);
        OutputView output(outputXml(filename.isEmpty() ? QString() : "<filename>" + filename + "</filename>"));
        std::unique_ptr<HtmlTemplateDocument> document(
            runTemplateOutputScript(parsed("<?fhs document.write(outputfile + '|' + outputbase); ?>"), {},
                                    makeProject("/srv/tour"), nullptr, output.get(), "/srv/tour/out/index.html"));
        QCOMPARE(document->pageText(), expected);
    }

    void formValues()
    {
        // The flag is the string "false" and must stay one: the script compares with ===, and as a
        // condition that string would count as true. A name that was not given reads as undefined.
        const QVariantMap values{{"title", "T"}, {"list", QStringList{"a.css", "b.css"}}, {"flag", "false"}};
        QCOMPARE(pageOf("<?fhs document.write([typeof formvalue.title, formvalue.title, Array.isArray(formvalue.list),"
                        " formvalue.list.join(','), formvalue.flag === 'false', typeof formvalue.missing].join('|')); ?>",
                        values),
                 QStringLiteral("string|T|true|a.css,b.css|true|undefined"));
    }

    // The script sees copies of the views: it can read them but neither
    // change the project nor reach objects behind them.
    void viewsAreReadOnly()
    {
        OutputView output(outputXml("<filename>/srv/a/pano.xml</filename><windowwidth>800</windowwidth>"
                                    "<webvr><enabled>1</enabled></webvr>"));
        ConfigView config("<panorama><userdata><title>Tour</title></userdata><id>n1</id></panorama>");
        // The script's assignment takes effect on its copy, so windowWidth reads 5, but value()
        // still answers with the program's file name. Unknown names give an empty part, and so
        // does "constructor", which every JavaScript object inherits, so the lookup must not fall
        // through to inherited members.
        const QString page = pageOf(
            "<?fhs output.windowWidth = 5; output.filename = '/etc/x'; output.webvr.enabled = false;"
            " config.userdata.title = 'x';"
            " document.write([output.windowWidth, typeof output.deleteLater, typeof config.deleteLater,"
            " typeof output.webvr.destroyed, output.value('filename'), config.value('id'), config.value('nothing'),"
            " config.value('constructor')].join('|')); ?>",
            {}, output.get(), config.get());
        QCOMPARE(page, QStringLiteral("5|undefined|undefined|undefined|/srv/a/pano.xml|n1||"));
        // The C++ objects are compared with what their XML said, to prove that none of the three
        // writes above passed through the copies.
        QCOMPARE(output.get()->windowWidth(), 800);
        QCOMPARE(output.get()->filename(), QStringLiteral("/srv/a/pano.xml"));
        QVERIFY(output.get()->webvr()->enabled());
        QCOMPARE(config.get()->userdata()->title(), QStringLiteral("Tour"));
    }

    void viewValuesReachTheScript()
    {
        OutputView output(outputXml("<windowwidth>800</windowwidth><windowheight>600</windowheight>"
                                    "<skinfile>a.fhsk</skinfile><webvr><enabled>1</enabled></webvr>"));
        ConfigView config("<panorama><userdata><title>My Tour</title></userdata></panorama>");
        QCOMPARE(pageOf("<?fhs document.write([output.windowWidth, output.windowHeight, output.skinFile,"
                        " output.webvr.enabled, config.userdata.title, config === null].join('|')); ?>",
                        {}, output.get(), config.get()),
                 QStringLiteral("800|600|a.fhsk|true|My Tour|false"));
        // Without views both names are still declared and hold null, so a template can test them.
        // String() makes that visible, since join() would print null as nothing.
        QCOMPARE(pageOf("<?fhs document.write(String(config) + '|' + String(output)); ?>"),
                 QStringLiteral("null|null"));
    }

    // Only the engine's language and console are there: no file system,
    // network or module loader.
    void nothingBeyondTheProgramsObjects_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("no-http-requests") << "typeof XMLHttpRequest";
        QTest::newRow("no-qt-object") << "typeof Qt";
        QTest::newRow("no-module-loader") << "typeof require";
        QTest::newRow("no-fetch") << "typeof fetch";
        QTest::newRow("no-imports") << "typeof importScripts";
    }
    void nothingBeyondTheProgramsObjects()
    {
        QFETCH(QString, expression);
        // typeof gives "undefined" for an undeclared name without throwing, so a missing object
        // shows up as page text and not as a script error.
        QCOMPARE(pageOf("<?fhs document.write(" + expression + "); ?>"), QStringLiteral("undefined"));
    }

    // Whatever road to deletion the engine offers a script, the program
    // owns the document and it outlives the run.
    void scriptCannotDeleteTheDocument()
    {
        // Each attempt has its own try block, so that the error raised when one of the methods
        // does not exist does not keep the script from reaching the next attempt or the final
        // write.
        std::unique_ptr<HtmlTemplateDocument> document(runTemplateOutputScript(
            parsed("<?fhs try { document.destroy(); } catch (e) {}"
                   " try { document.deleteLater(); } catch (e) {}"
                   " document.write('x'); ?>"),
            {}, makeProject(), nullptr, nullptr, "/tmp/o/index.html"));
        QPointer<HtmlTemplateDocument> guard(document.get());
        // deleteLater() just posts an event, and no event loop runs here that would deliver it.
        // Sending the deferred deletions by hand makes a successful request take effect before the
        // guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(guard);
        QCOMPARE(document->pageText(), QStringLiteral("x"));
    }

    void templateDir_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("withHtml5");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("expected"); // relative to the configured folder or the data folder
        // The subfolder is entered in a configured folder only if it is already there; the next
        // row shows the folder itself being returned otherwise. The default folder differs: its
        // subfolder is created on demand.
        QTest::newRow("configured-folder-with-html5-enters-it") << true << true << "html5" << "tpl/html5";
        QTest::newRow("configured-folder-without-html5-stays") << true << false << "html5" << "tpl";
        QTest::newRow("configured-folder-without-sub") << true << true << "" << "tpl";
        QTest::newRow("default-folder-created-with-sub")
            << false << false << "html5" << "data/FernhollowSoftware/Halvora7/HtmlTemplates/html5";
        QTest::newRow("default-folder-without-sub")
            << false << false << "" << "data/FernhollowSoftware/Halvora7/HtmlTemplates";
    }
    void templateDir()
    {
        QFETCH(bool, configured);
        QFETCH(bool, withHtml5);
        QFETCH(QString, sub);
        QFETCH(QString, expected);
        // An earlier row may have created the default folder. It is removed so that its existence
        // at the end is the work of this call.
        QDir(m_home.filePath("data")).removeRecursively();
        QTemporaryDir dir;
        if (configured) {
            QDir(dir.path()).mkpath(withHtml5 ? "tpl/html5" : "tpl");
            FhFolderOptions folders = FhFolderOptions::current();
            // Adds one entry to a copy of the current options and sets the copy as current; init()
            // puts the defaults back before the next row.
            folders.chosen.insert(QStringLiteral("general/html/dir7"), dir.filePath("tpl"));
            FhFolderOptions::setCurrent(folders);
        }
        const QDir result = htmlTemplateDir(sub);
        const QString root = configured ? dir.path() : m_home.path();
        QCOMPARE(QDir::cleanPath(result.absolutePath()), QDir::cleanPath(root + "/" + expected));
        QVERIFY(result.exists());
    }

    void templateFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("expected");
        // Both fallback templates are present in every row, so a row that expects another file
        // shows that the more specific one is preferred.
        const QStringList builtins{"normal.fht", "fhpkg.fht"};
        QTest::newRow("page-template-that-exists") << builtins + QStringList{"mytour.fht"} << "mytour.fht" << false
                                                   << "mytour.fht";
        QTest::newRow("missing-page-template-falls-back-to-normal") << builtins << "gone.fht" << false << "normal.fht";
        QTest::newRow("package-template-beside-the-page-template")
            << builtins + QStringList{"mytour.fht", "mytour_fhpkg.fht"} << "mytour.fht" << true << "mytour_fhpkg.fht";
        QTest::newRow("package-without-own-template-takes-fhpkg")
            << builtins + QStringList{"mytour.fht"} << "mytour.fht" << true << "fhpkg.fht";
        // "$d" expands to an absolute path, here the folder "sub" within the temporary folder, so
        // the file is found there although the template folder is one level higher.
        QTest::newRow("placeholder-name-is-expanded") << builtins + QStringList{"sub/x.fht"} << "$d/x.fht" << false
                                                      << "sub/x.fht";
    }
    void templateFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(bool, package);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &file : files)
            QVERIFY(writeFile(dir.filePath(file), "x"));
        const QString path = htmlTemplateFile(QDir(dir.path()), name, package, [&](const QString &text) {
            // Works on a copy because QString::replace changes the string in place and the
            // parameter is const.
            return QString(text).replace("$d", dir.filePath("sub"));
        });
        QCOMPARE(path, dir.filePath(expected));
    }

    void storedValuesReplaceVariables()
    {
        // On a clash the second map wins, so "mine" replaces the generated XML. Names present in
        // just one of the maps are all kept.
        const QVariantMap merged = mergeHtmlTemplateValues({{"_fh_panorama", "<xml/>"}, {"_fh_halvora_version", "7.0.7"}},
                                                           {{"_fh_panorama", "mine"}, {"css", "a.css"}});
        QCOMPARE(merged, (QVariantMap{{"_fh_panorama", "mine"}, {"_fh_halvora_version", "7.0.7"}, {"css", "a.css"}}));
    }

    void builtinTemplatesInstall()
    {
        QTemporaryDir dir;
        QStringList errors;
        QVERIFY(installBuiltinHtmlTemplates(QDir(dir.path()), &errors));
        QVERIFY(errors.isEmpty());
        QVERIFY(QFileInfo(dir.filePath("3rdparty")).isDir());
        for (const QString &name : builtinHtmlTemplates()) {
            const QString path = dir.filePath("html5/" + name);
            // Files in Qt resources are read-only, and QFile::copy passes that on to the copy. The
            // installed templates must be writable all the same.
            QVERIFY2(QFileInfo(path).isWritable(), qPrintable(path));
            QCOMPARE(readFile(path), readFile(":/resources/Halvora/HtmlTemplates/html5/" + name));
            HtmlTemplate record;
            QCOMPARE(loadHtmlTemplate(record, path), 0);
            QVERIFY(!record.outputScript.isEmpty());
        }
        // Installing again replaces the older copies.
        QVERIFY(writeFile(dir.filePath("html5/normal.fht"), "old"));
        // Called without an error list this time: that argument is optional, and the return value
        // alone tells whether the installation succeeded.
        QVERIFY(installBuiltinHtmlTemplates(QDir(dir.path())));
        QCOMPARE(readFile(dir.filePath("html5/normal.fht")), readFile(":/resources/Halvora/HtmlTemplates/html5/normal.fht"));
    }

    void builtinForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows"); // kind letter and id (or label of a text)
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QVariantMap>("values");
        QTest::newRow("page-form")
            << "normal.fht"
            << QStringList{"E:htmltitle", "C:parseanchor", "L:", "F:css", "L:", "C:jsxml", "C:fitcover", "C:cachebust"}
            << QStringList{"HTML (.html)=html", "HTML (.htm)=htm"}
            << QVariantMap{{"htmltitle", "$(upt)"}, {"parseanchor", true}, {"css", ""}, {"jsxml", false},
                           {"fitcover", false}, {"cachebust", true}};
        QTest::newRow("package-form")
            << "fhpkg.fht" << QStringList{"T:<b>Fernhollow Package (.fhpkg)</b>", "T:", "L:", "F:css"}
            << QStringList{"Fernhollow Package (.fhpkg)=fhpkg"} << QVariantMap{{"css", ""}};
    }
    void builtinForms()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, formats);
        QFETCH(QVariantMap, values);
        HtmlTemplate record;
        // Read from the resources directly, so the row does not depend on an installation having
        // run before.
        QCOMPARE(loadHtmlTemplate(record, ":/resources/Halvora/HtmlTemplates/html5/" + name), 0);
        std::unique_ptr<HtmlTemplateForm> form(runTemplateFormScript(record, makeProject(), nullptr, nullptr));
        QStringList seen;
        for (const HtmlTemplateFormRow &row : form->rows()) {
            // The numeric value of the row kind is the index into this string, so the letters have
            // to follow the order of the enumeration. Inserting a kind in the middle shifts every
            // letter after it.
            static const char letters[] = "ECSOKFLT";
            // A text row has no id to show. Its label is listed when it starts with "<b>" and left
            // empty otherwise, which is why the package form expects a bare "T:" in second place.
            const QString key = row.kind == HtmlTemplateFormRow::Text ? (row.label.startsWith("<b>") ? row.label : "")
                                                                      : row.id;
            seen << QString(QChar(letters[row.kind])) + ":" + key;
        }
        QCOMPARE(seen, rows);
        QStringList seenFormats;
        for (const auto &format : form->outputFormats())
            seenFormats << format.first + "=" + format.second;
        QCOMPARE(seenFormats, formats);
        QCOMPARE(form->values(), values);
        // Both forms list "F:css" among their rows, and that has been compared by now, so the
        // index is valid when at() uses it.
        const int css = form->rowOfId("css");
        QCOMPARE(form->rows().at(css).caption, QStringLiteral("Cascading Style Sheet"));
        QCOMPARE(form->rows().at(css).filter, QStringLiteral("Style Sheet (*.css)"));
    }
};

QTEST_GUILESS_MAIN(tst_HtmlTemplate)
#include "tst_htmltemplate.moc"
