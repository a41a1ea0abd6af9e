// PDF elements: the frame and its functions, the viewer address with the
// display options, the first load, the live preview; then loading,
// unloading, reloading and turning pages run in jsdom with the real player.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// The fixed id doc is what the script names me._doc and me._doc__pdf in the expected lines come
// from, so changing it means changing srcLine and the probes too.
QSharedPointer<SkinElementPdf> pdfElement(const SkinSPtr &skin, const QString &file)
{
    auto p = add<SkinElementPdf>(skin->root, SkinKind::Pdf, QStringLiteral("doc"));
    p->pdfFile = file;
    p->width = 300;
    p->height = 400;
    return p;
}

// Builds the expected line that sets the frame's address. The document's address is encoded in the
// browser and travels in the query, while the page follows the number sign as a fragment. The
// second arg call fills the page, as the first has already used up the options' marker.
QString srcLine(const QString &options, int page)
{
    return QStringLiteral("\t\tme._doc__pdf.setAttribute('src', basePath + './3rdparty/pdfjs/web/viewer.html?file=' + encodeURIComponent(pdfUrl) + '&%1#page=%2');")
        .arg(options)
        .arg(page);
}
} // namespace

// creation and preview compare the emitted text line by line; runs and inTemplates execute the
// generated script and look at the resulting nodes. The second pair catches code that reads right
// but behaves wrongly.
class TestJsSkinElementPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void creation_data();
    void creation();
    void preview();
    void runs_data();
    void runs();
    void inTemplates();

private:
    // Receives the scripts the tests write; it is removed with the test object.
    QTemporaryDir m_dir;
    // Numbers the probes pdf1, pdf2 and so on across both running tests, so that no two share a
    // name in m_dir.
    int m_count = 0;
};

void TestJsSkinElementPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestJsSkinElementPdf::creation_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("options");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("firstLoad");
    // The folder part is dropped: docs/guide.pdf is loaded as media/guide.pdf.
    QTest::newRow("all-options-on") << "docs/guide.pdf" << true << 3
        << srcLine("toolbar=true&sidebar=true&textsearch=true&fullscreen=true&printing=true&tools=true&enablelinks=true", 3)
        << "me._doc.fhInitPdf('media/guide.pdf');";
    // Options that are off are written as false instead of being left out, and so is page 1.
    QTest::newRow("all-options-off-first-page") << "guide.pdf" << false << 1
        << srcLine("toolbar=false&sidebar=false&textsearch=false&fullscreen=false&printing=false&tools=false&enablelinks=false", 1)
        << "me._doc.fhInitPdf('media/guide.pdf');";
    // The file name is the user's text inside the script string.
    QTest::newRow("file-name-escaped") << "docs/it's \"a\".pdf" << true << 1
        << srcLine("toolbar=true&sidebar=true&textsearch=true&fullscreen=true&printing=true&tools=true&enablelinks=true", 1)
        << "me._doc.fhInitPdf('media/it\\'s \\\"a\\\".pdf');";
    QTest::newRow("no-document-starts-unloaded") << "" << true << 1
        << srcLine("toolbar=true&sidebar=true&textsearch=true&fullscreen=true&printing=true&tools=true&enablelinks=true", 1)
        << "me._doc.fhInitPdf('');";
}

void TestJsSkinElementPdf::creation()
{
    QFETCH(QString, file);
    QFETCH(bool, options);
    QFETCH(int, page);
    QFETCH(QString, src);
    QFETCH(QString, firstLoad);
    const SkinSPtr skin = newSkin();
    auto p = pdfElement(skin, file);
    // One value for all seven options, so a row shows them either all true or all false.
    p->pdfToolbar = p->pdfSidebar = p->pdfTextSearch = p->pdfAllowFullscreen = p->pdfAllowPrinting = p->pdfTools = p->pdfEnableLinks = options;
    p->pdfStartPage = page;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(p);
    const QStringList lines = emitter->creationCode();
    // The qualified call bypasses the override and gives the lines of the base emitter alone. What
    // follows them in lines is the PDF element's own part.
    const QStringList base = emitter->JsSkinElement::creationCode();
    QCOMPARE(lines.mid(0, base.size()), base);
    const QStringList tail = lines.mid(base.size());
    // The frame is created, styled and titled first, then appended and registered as the element's
    // sub-element.
    QCOMPARE(tail.mid(0, 6), (QStringList{"els=me._doc__pdf=document.createElement('iframe');", "els.className='fhskin fhskin_pdf';",
                                          "els.setAttribute('style','position: absolute;width: 100%;height: 100%;border: 0;');",
                                          "me._doc__pdf.setAttribute('title', player._('Document'));", "el.appendChild(els);",
                                          "el.fhSubElement = els;"}));
    QVERIFY2(tail.contains(src), qPrintable(tail.join('\n')));
    // The page setter reaches into the viewer inside the frame. Its guard drops text that is no
    // number, as well as zero and negative pages; the last row of runs_data executes it.
    QVERIFY(tail.contains(QStringLiteral("\tif (!isNaN(page) && page > 0) me._doc__pdf.contentWindow.PDFViewerApplication.page = page;")));
    // The first load has to come last, since it calls fhInitPdf, which must be defined by then,
    // and works on the frame created above.
    QCOMPARE(tail.last(), firstLoad);
    QVERIFY(SkinScriptRunner::writeSkinScript(QDir(m_dir.path()), generator->generate()));
}

// The second argument of prepared switches to the live preview, where no viewer frame is created.
void TestJsSkinElementPdf::preview()
{
    const SkinSPtr skin = newSkin();
    auto p = pdfElement(skin, QStringLiteral("guide.pdf"));
    auto generator = prepared(skin, true);
    JsSkinElement *emitter = generator->emitters.value(p);
    const QStringList lines = emitter->creationCode();
    const QStringList base = emitter->JsSkinElement::creationCode();
    // An empty fhInitPdf stays behind, so script that calls it on this element still finds a
    // function.
    QCOMPARE(lines.mid(base.size()), QStringList{"me._doc.fhInitPdf = function() {};"});
    // The preview paints a placeholder where the frame would be.
    QCOMPARE(emitter->positionCss().value(QStringLiteral("background-image")), QStringLiteral("url(\"media/skin_pdf_bg.png\")"));
}

// A probe is the body of a script that runs after the prelude of runs(), where d is the element
// and f its frame. What it returns is compared with the expected text, written as JSON.
void TestJsSkinElementPdf::runs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Collects the four things a load or unload changes: the frame's address, its display, the
    // not-loaded flag and the remembered source.
    const QString state = QStringLiteral("const st = () => [f.getAttribute('src'), f.style.display, d.fhPdfNotLoaded, d.fhPdfSource];");
    // The page path is replaced by /tour/index.html, so media/guide.pdf resolves to
    // /tour/media/guide.pdf, and encoding turns its slashes into %2F.
    QTest::newRow("relative-document-resolves-against-page") << "guide.pdf"
        << state + "return st();"
        << "[\"./3rdparty/pdfjs/web/viewer.html?file=%2Ftour%2Fmedia%2Fguide.pdf&toolbar=false&sidebar=true&textsearch=true"
           "&fullscreen=true&printing=true&tools=true&enablelinks=true#page=2\", \"block\", false, \"media/guide.pdf\"]";
    // An ampersand or a number sign in a name stays inside the one query value.
    QTest::newRow("absolute-address-kept-and-encoded") << ""
        << state + "const empty = st(); d.fhInitPdf('https://example.org/Q&A #1.pdf'); return [empty, st()];"
        << "[[null, \"none\", true, null], [\"./3rdparty/pdfjs/web/viewer.html?file=https%3A%2F%2Fexample.org%2FQ%26A%20%231.pdf&toolbar=false"
           "&sidebar=true&textsearch=true&fullscreen=true&printing=true&tools=true&enablelinks=true#page=2\", \"block\", false,"
           " \"https://example.org/Q&A #1.pdf\"]]";
    // A second load of the same document does nothing; after an unload it loads again.
    QTest::newRow("same-document-unload-reload") << "guide.pdf"
        << state + "f.setAttribute('src', 'kept'); d.fhInitPdf('media/guide.pdf'); const same = f.getAttribute('src');"
           "d.fhInitPdf(); const unloaded = st(); d.fhInitPdf(d.fhPdfSource); return [same, unloaded, st()[1], st()[2]];"
        << "[\"kept\", [null, \"none\", true, \"media/guide.pdf\"], \"block\", false]";
    // A plain object takes the place of the viewer's window, starting at page 1. The values x, 0
    // and -2 leave it at 1, and 4 is stored. The text '7' passes the guard because the comparison
    // converts it, yet it is stored unconverted, hence the quoted 7 at the end.
    QTest::newRow("pages-numbers-above-zero") << "guide.pdf"
        << "const app = { page: 1 }; Object.defineProperty(f, 'contentWindow', { value: { PDFViewerApplication: app } });"
           "const seen = []; for (const p of ['x', 0, -2, 4, '7']) { d.fhSetCurrentPage(p); seen.push(app.page); } return seen;"
        << "[1, 1, 1, 4, \"7\"]";
}

void TestJsSkinElementPdf::runs()
{
    QFETCH(QString, file);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    auto p = pdfElement(skin, file);
    // Toolbar off and page 2 make the expected address show that the element's own settings arrive
    // in the running script.
    p->pdfToolbar = false;
    p->pdfStartPage = 2;
    auto generator = prepared(skin);
    // Short names for the element and its frame, placed in front of each probe.
    const QString prelude = QStringLiteral("const d = skin._doc; const f = skin._doc__pdf;");
    // jsdom's page lives at about:blank; the probe gives the frame a page path to resolve against.
    const QStringList script = generator->generate();
    QStringList lines = script;
    for (QString &line : lines)
        line.replace(QStringLiteral("window.location.pathname"), QStringLiteral("'/tour/index.html'"));
    // An empty result means that the probe returned the expected text; otherwise the result serves
    // as the failure message.
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(QDir(m_dir.path()), QStringLiteral("pdf%1").arg(++m_count), lines,
                                                                 prelude + probe, expected);
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

// Inside a cloner's template each clone has its own viewer frame.
void TestJsSkinElementPdf::inTemplates()
{
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    auto list = add<SkinElementCloner>(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    list->width = 300;
    list->height = 400;
    // Its parent is the cloner, which makes the element part of the template instead of the skin's
    // root.
    auto p = add<SkinElementPdf>(list, SkinKind::Pdf, QStringLiteral("doc"));
    p->pdfFile = QStringLiteral("guide.pdf");
    p->width = 300;
    p->height = 400;
    auto generator = prepared(skin);
    // The first clone itself carries _doc and _doc__pdf, and the frame must hang in that clone's
    // element. The checks on i and f turn an absent frame into false and nulls, so the comparison
    // reports it instead of a script error.
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(
        QDir(m_dir.path()), QStringLiteral("pdf%1").arg(++m_count), generator->generate(),
        QStringLiteral("const i = skin._list.fhInstances[0]; const f = i && i._doc__pdf; return [!!f, f ? f.tagName : null, f ? f.parentNode === i._doc : null];"),
        QStringLiteral("[true, \"IFRAME\", true]"));
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

QTEST_GUILESS_MAIN(TestJsSkinElementPdf)
#include "tst_jsskinelementpdf.moc"
