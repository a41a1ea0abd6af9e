/*
 * Runs the two shipped HTML templates against a made-up tour and checks the page text, the listed
 * files and the zip settings that come out. Each test takes the same path: skinXml() describes the
 * output, runBuiltin() loads a template and runs its output script, and the small helpers then
 * search the finished document. The starter script is a file beside the page, so text that may sit
 * in either of them is looked up through pageAndStarter(). One project, made in initTestCase(),
 * serves all the tests.
 */
#include "htmltemplate.h"
#include "htmltemplatedocument.h"
#include "../templatetestsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace TemplateTest;

namespace {
// The page's folder lies below the project's folder /srv/tour, so the results tell the two bases
// apart: the style sheet "my.css" becomes /srv/tour/my.css, while the packaged "images/a.jpg"
// becomes /srv/tour/out/images/a.jpg.
const QString pagePath = QStringLiteral("/srv/tour/out/index.html");

// The document the built-in template's output script fills.
std::unique_ptr<HtmlTemplateDocument> runBuiltin(const QString &name, const QVariantMap &values, QObject *output,
                                                 QObject *config, QSharedPointer<FhProject> project)
{
    // A template that can't be loaded gives a null pointer instead of a failure here, because
    // QVERIFY returns without a value and so doesn't fit a function that returns one. Callers
    // therefore check the document before they use it.
    HtmlTemplate record;
    if (loadHtmlTemplate(record, QStringLiteral(":/resources/Halvora/HtmlTemplates/html5/") + name) != 0)
        return {};
    // The raw pointer the run returns is owned from here on by the unique_ptr. The record ends
    // with this function, the document outlives it.
    return std::unique_ptr<HtmlTemplateDocument>(
        runTemplateOutputScript(record, values, project, config, output, pagePath));
}

// The pointer leads into the document's own file list: it holds only while the document lives and
// its list stays unchanged. It is null when no file has that target.
const HtmlTemplateFile *entry(const HtmlTemplateDocument &document, const QString &target)
{
    for (const HtmlTemplateFile &file : document.files()) {
        if (file.target == target)
            return &file;
    }
    return nullptr;
}

// Keeps the order of the list. The tests compare the whole result, so they fail on a missing file,
// on an extra one and on a changed order.
QStringList targets(const HtmlTemplateDocument &document)
{
    QStringList out;
    for (const HtmlTemplateFile &file : document.files())
        out << file.target;
    return out;
}

// The page with its starter script, which is a file of its own.
QString pageAndStarter(const HtmlTemplateDocument &document, const QString &starter)
{
    // Without a starter file the page text is returned alone, so a search for the starter's text
    // fails as a normal check and not on a null pointer.
    const HtmlTemplateFile *file = entry(document, starter);
    return document.pageText() + (file ? QString::fromUtf8(file->content) : QString());
}

// Script elements of the page that carry their code inline: a site whose policy runs only its
// own files runs none of them.
QStringList inlineScripts(const QString &page)
{
    QStringList found;
    // The body is matched lazily, so each match ends at the first closing tag and two neighbouring
    // scripts aren't taken for one. [\s\S] also spans line breaks, which a plain dot would not.
    static const QRegularExpression script(QStringLiteral("<script\\b([^>]*)>([\\s\\S]*?)</script>"));
    for (auto it = script.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A script passes only with a src attribute and an empty body: <script
        // src="a.js"></script> passes, <script>run()</script> is reported, and so is one that has
        // both src and code. The first 80 characters are enough to recognise it in a failure
        // message.
        if (!m.captured(1).contains(QStringLiteral("src=")) || !m.captured(2).trimmed().isEmpty())
            found << m.captured(0).left(80);
    }
    return found;
}

// The window size given here is the size expected of preview.jpg, and the name pano.xml comes back
// as the page's config. With vr set, a second skin is added, which the templates load as
// skin_vr.js.
QString skinXml(bool vr)
{
    return QStringLiteral("<filename>/srv/tour/out/pano.xml</filename><windowwidth>320</windowwidth>"
                          "<windowheight>200</windowheight><skinfile>a.fhsk</skinfile>")
           + (vr ? QStringLiteral("<vrskinfile>v.fhsk</vrskinfile><webvr><enabled>1</enabled></webvr>") : QString());
}
} // namespace

// The default page and the default package, run as they are shipped.
class tst_HtmlTemplateBuiltin : public QObject
{
    Q_OBJECT
    QSharedPointer<FhProject> m_project;

private slots:
    void initTestCase()
    {
        // Fails as soon as a template is added or removed, a reminder that the tests below name
        // both of them.
        QCOMPARE(builtinHtmlTemplates().size(), 2);
        // Held as a member for the whole run, since a document keeps only a weak reference to its
        // project.
        m_project = makeProject("/srv/tour");
    }

    void page_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("vr");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The second script address already has a query, so its time stamp has to be joined with
        // an escaped "&amp;ts=", where the others take "?ts=".
        const QVariantMap lists{{"_fh_external_css", QStringList{"https://cdn.example/x.css"}},
                                {"_fh_external_js", QStringList{"lib/ext.js", "https://api.example/m.js?key=k"}}};
        // No flag is set in this row, so it pins the defaults: time stamps, anchor handling and
        // reading the config by address are on, while "viewport-fit=cover" and the embedded
        // document are off. The closing quote after "user-scalable=no" makes sure that nothing
        // follows it in the attribute.
        QTest::newRow("missing-parameters-take-their-defaults")
            << lists << false
            << QStringList{"<!DOCTYPE html>", "charset=utf-8", "user-scalable=no\"", "apple-mobile-web-app-capable",
                           "og:image\" content=\"preview.jpg\"", "src=\"halvora_player.js?ts=", "src=\"skin.js?ts=",
                           "href=\"https://cdn.example/x.css?ts=", "src=\"lib/ext.js?ts=",
                           "src=\"https://api.example/m.js?key=k&amp;ts=", "<div id=\"container\"",
                           "Loading...", "hashchange", "setInterval", "pano.setQueryParameter(\"ts=",
                           "new halvoraSkin(pano)", "readConfigUrl(\"pano.xml\")", "<noscript>",
                           "Please enable Javascript!"}
            << QStringList{"halvoraVrSkin", "viewport-fit=cover", "readConfigString", "styles.css"};
        QVariantMap off = lists;
        // The flags arrive as the texts "true" and "false", and a non-empty text such as "false"
        // must still count as off. The panorama text holds quotes and a closing script tag, which
        // have to come out as \" and <\/script> inside the script's string literal.
        off.insert({{"parseanchor", "false"}, {"cachebust", "false"}, {"jsxml", "true"}, {"fitcover", "true"},
                    {"_fh_panorama", "<tour a=\"1\"></script>"}});
        QTest::newRow("stored-flags-as-text")
            << off << false
            << QStringList{"viewport-fit=cover", "src=\"halvora_player.js\"", "src=\"lib/ext.js\"",
                           "href=\"https://cdn.example/x.css\"", "src=\"https://api.example/m.js?key=k\"",
                           "pano.readConfigString(\"<tour a=\\\"1\\\"><\\/script>\");"}
            << QStringList{"ts=", "hashchange", "setInterval", "readConfigUrl"};
        QTest::newRow("vr-skin") << QVariantMap{{"cachebust", "false"}} << true
                                 << QStringList{"src=\"skin.js\"", "src=\"skin_vr.js\"", "new halvoraVrSkin(pano)"}
                                 << QStringList{};
    }
    void page()
    {
        QFETCH(QVariantMap, values);
        QFETCH(bool, vr);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        OutputView output(outputXml(skinXml(vr)));
        const auto document = runBuiltin("normal.fht", values, output.get(), nullptr, m_project);
        QVERIFY(document);
        // Checked on the page alone: the starter's content is code and has no script elements to
        // look for.
        QCOMPARE(inlineScripts(document->pageText()), QStringList());
        QVERIFY(document->pageText().contains(QStringLiteral("src=\"pano_start.js")));
        const QString page = pageAndStarter(*document, QStringLiteral("pano_start.js"));
        for (const QString &text : present)
            QVERIFY2(page.contains(text), qPrintable(text));
        for (const QString &text : absent)
            QVERIFY2(!page.contains(text), qPrintable(text));
        QVERIFY(!document->zipOutput());
    }

    // One time stamp per generation, on every local reference.
    void cacheBusterIsOneValue()
    {
        OutputView output(outputXml(skinXml(true)));
        const auto document = runBuiltin("normal.fht", {{"css", "/srv/tour/my.css"}}, output.get(), nullptr, m_project);
        QVERIFY(document);
        QSet<QString> stamps;
        // Collects the digits of every stamp in the page. As a set keeps equal values once, a page
        // with many references and one stamp leaves a single element.
        const QRegularExpression ts(QStringLiteral("ts=(\\d+)"));
        for (auto it = ts.globalMatch(document->pageText()); it.hasNext();)
            stamps.insert(it.next().captured(1));
        // Comes before the stamp is read: with no stamp at all the set is empty and first() would
        // have nothing to return.
        QCOMPARE(stamps.size(), 1);
        // The stamp has at most eight digits, which a full count of seconds or milliseconds since
        // 1970 would exceed.
        QVERIFY(stamps.values().first().toLongLong() < 100000000);
        QVERIFY(document->pageText().contains("href=\"styles.css?ts="));
    }

    void pageTitleAndFiles()
    {
        OutputView output(outputXml(skinXml(false)));
        // The title loses its tags before it is escaped: "My <b>Tour</b> & Co" becomes "My Tour &
        // Co", then "My Tour &amp; Co". In the other order the tags would show up as text.
        const auto document = runBuiltin("normal.fht", {{"htmltitle", "My <b>Tour</b> & Co"}, {"css", "my.css"}},
                                         output.get(), nullptr, m_project);
        QVERIFY(document);
        QVERIFY(document->pageText().contains("<title>My Tour &amp; Co</title>"));
        // The list is put in parentheses because the macro would take the commas within the braces
        // for separators of its arguments. Once it matches, the entries looked up below are known
        // to exist.
        QCOMPARE(targets(*document), (QStringList{"styles.css", "pano_start.js", "preview.jpg", "fhinfo.json"}));
        QCOMPARE(entry(*document, "styles.css")->source, QStringLiteral("/srv/tour/my.css"));
        // The preview is decoded from its bytes, which shows that it is a real image of the
        // window's size, 320 by 200.
        QCOMPARE(QImage::fromData(entry(*document, "preview.jpg")->content).size(), QSize(320, 200));

        const QJsonObject info = QJsonDocument::fromJson(entry(*document, "fhinfo.json")->content).object();
        QCOMPARE(info.value("version").toString(), QStringLiteral("1.0"));
        QCOMPARE(info.value("type").toString(), QStringLiteral("panorama"));
        QCOMPARE(info.value("config").toString(), QStringLiteral("pano.xml"));
        QCOMPARE(info.value("skin").toString(), QStringLiteral("skin.js"));
        QCOMPARE(info.value("player").toObject().value("js").toString(), QStringLiteral("halvora_player.js"));
        QCOMPARE(info.value("preview").toObject().value("width").toInt(), 320);
        QVERIFY(!info.value("created").toString().isEmpty());
    }

    void package()
    {
        OutputView output(outputXml(skinXml(true)));
        // The markup in the title is escaped for XML: it reads as "Pkg & <b>Co</b>", is stripped
        // to "Pkg & Co" and stands in the page as "Pkg &amp; Co". No htmltitle is passed, so the
        // title can only come from this config.
        ConfigView config("<panorama><userdata><title>Pkg &amp; &lt;b&gt;Co&lt;/b&gt;</title></userdata></panorama>");
        const QVariantMap values{
            {"_fh_filelist", QStringList{"images/a.jpg", "pano.xml", "halvora_player.js", "skin.js", "skin_vr.js"}},
            {"_fh_panorama", "<tour/>"},
            {"_fh_halvora_version", "7.0.7"},
            {"_fh_external_js", QStringList{"https://cdn.example/x.js"}}};
        const auto document = runBuiltin("fhpkg.fht", values, output.get(), config.get(), m_project);
        QVERIFY(document);
        QVERIFY(document->zipOutput());
        QCOMPARE(document->zipDocumentName(), QStringLiteral("index.html"));
        // pano.xml is second in the list passed in but comes after the skins here, as it is
        // created from the embedded text and not copied. The external script is referenced by the
        // page and never packed.
        QCOMPARE(targets(*document), (QStringList{"images/a.jpg", "halvora_player.js", "skin.js", "skin_vr.js",
                                                  "pano.xml", "pano_start.js", "preview.jpg", "fhinfo.json"}));
        QCOMPARE(entry(*document, "images/a.jpg")->source, QStringLiteral("/srv/tour/out/images/a.jpg"));
        QCOMPARE(entry(*document, "pano.xml")->content, QByteArray("<tour/>"));

        QCOMPARE(inlineScripts(document->pageText()), QStringList());
        const QString page = pageAndStarter(*document, QStringLiteral("pano_start.js"));
        for (const QString &text : {QStringLiteral("<title>Pkg &amp; Co</title>"),
                                    QStringLiteral("src=\"halvora_player.js\""), QStringLiteral("src=\"skin.js\""),
                                    QStringLiteral("src=\"skin_vr.js\""), QStringLiteral("src=\"https://cdn.example/x.js\""),
                                    QStringLiteral("readConfigUrl(\"pano.xml\")")})
            QVERIFY2(page.contains(text), qPrintable(text));
        // The package carries no time stamps and no anchor handling, and reads its config as a
        // file even though the document was passed in as text.
        for (const QString &text : {QStringLiteral("ts="), QStringLiteral("hashchange"), QStringLiteral("readConfigString")})
            QVERIFY2(!page.contains(text), qPrintable(text));

        const QJsonObject info = QJsonDocument::fromJson(entry(*document, "fhinfo.json")->content).object();
        QCOMPARE(info.value("player").toObject().value("version").toString(), QStringLiteral("7.0.7"));
        QCOMPARE(info.value("config").toString(), QStringLiteral("pano.xml"));
    }

    void pageLanguage_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("html");
        // Three rows for each template, six in all. An empty language must leave the attribute
        // out, not write lang="".
        for (const char *name : {"normal.fht", "fhpkg.fht"}) {
            QTest::addRow("%s-german", name) << name << "de" << "<html lang=\"de\">";
            QTest::addRow("%s-regional", name) << name << "pt-BR" << "<html lang=\"pt-BR\">";
            QTest::addRow("%s-none", name) << name << "" << "<html>";
        }
    }

    // The page and the package say in which language they read, so a screen reader picks its
    // voice, and follow a switch of the tour's language.
    void pageLanguage()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, language);
        QFETCH(QString, html);
        OutputView output(outputXml(skinXml(false)));
        const auto document = runBuiltin(templateName, {{"_fh_language", language}, {"_fh_filelist", QStringList{"pano.xml"}}},
                                         output.get(), nullptr, m_project);
        QVERIFY(document);
        const QString page = pageAndStarter(*document, QStringLiteral("pano_start.js"));
        // The line breaks on both sides pin the whole tag: a further attribute, or a lang where
        // none is expected, would no longer match.
        QVERIFY2(page.contains(QStringLiteral("<!DOCTYPE html>\n") + html + QLatin1Char('\n')), qPrintable(page.left(300)));
        QVERIFY(page.contains(QStringLiteral("pano.addListener(\"languagechanged\", fhPageLanguage);")));
    }

    void untitledPageIsNamed_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("page") << "normal.fht";
        QTest::newRow("package") << "fhpkg.fht";
    }

    // A tour without a title still names its page, as the player names the tour.
    void untitledPageIsNamed()
    {
        QFETCH(QString, templateName);
        OutputView output(outputXml(skinXml(false)));
        ConfigView config("<panorama><userdata><title></title></userdata></panorama>");
        // Both sources of a title are empty here, the value and the config, so only the fallback
        // name is left.
        const auto document = runBuiltin(templateName, {{"htmltitle", ""}, {"_fh_filelist", QStringList{"pano.xml"}}}, output.get(),
                                         config.get(), m_project);
        QVERIFY(document);
        QVERIFY2(document->pageText().contains(QStringLiteral("<title>Virtual tour</title>")), qPrintable(document->pageText().left(400)));
    }

    // Without an embedded document the package takes the written file.
    void packageWithoutEmbeddedDocument()
    {
        OutputView output(outputXml(skinXml(false)));
        const auto document = runBuiltin("fhpkg.fht", {{"_fh_filelist", QStringList{"pano.xml"}}}, output.get(),
                                         nullptr, m_project);
        QVERIFY(document);
        // The entry refers to the file in the output folder by its source, where an embedded
        // document would give it content instead.
        QCOMPARE(entry(*document, "pano.xml")->source, QStringLiteral("/srv/tour/out/pano.xml"));
        QVERIFY(!entry(*document, "skin_vr.js"));
    }
};

QTEST_GUILESS_MAIN(tst_HtmlTemplateBuiltin)
#include "tst_htmltemplatebuiltin.moc"
