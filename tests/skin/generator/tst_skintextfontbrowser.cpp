// The font of a text in headless Chromium with the real player, on a tour
// written by the HTML5 writer: an element's own CSS font beats the skin's
// ".fhskin" rule on the inner text, its inner CSS beats both, and what the
// page computes is the font the skin canvas draws the text with. The
// screenshot stays under test-artifacts.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"
#include "skintoursupport.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skincssfont.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// Checks text fonts from one table whose rows each hold the styles of a text and the font expected
// from them. All rows become text elements of one skin, which is written into a tour and opened in
// the browser once, before the first row is tested. The report of that run is kept by element id,
// and each row then compares its entry, and the font computed for the canvas, with the same
// expected values.
struct FontRow
{
    // Serves as the test row name and, with each dash turned into an underscore, as the element
    // id.
    const char *name;
    const char *css;      // the element's own style
    const char *inner;    // its inner style
    int settingSize;      // 0: the default font
    const char *family;   // what the page computes, first family
    const char *size;
    const char *style;
    const char *weight;
};

// Values a row does not set come from the next weaker source. In own-over-setting the element's
// 26px beats the setting's 18, while the family stays Verdana because the row names none. A new
// row needs no other change, as elements and test rows are made from this table.
const FontRow fontRows[] = {
    {"own-family-and-size", "font-family: 'DejaVu Serif'; font-size: 30px", "", 0, "DejaVu Serif", "30px", "normal", "400"},
    {"own-shorthand", "font: italic bold 22px 'DejaVu Sans Mono', monospace", "", 0, "DejaVu Sans Mono", "22px", "italic", "700"},
    {"own-over-setting", "font-size: 26px; font-style: italic", "", 18, "Verdana", "26px", "italic", "400"},
    {"inner-over-own", "font-size: 20px; font-family: 'DejaVu Serif'", "font-size: 24px", 0, "DejaVu Serif", "24px", "normal", "400"},
    {"important-kept", "font-weight: bold !important", "", 0, "Verdana", "14px", "normal", "700"},
    {"sheet-rule-without-own", "color: red", "", 0, "Verdana", "14px", "normal", "400"},
    {"setting-without-own", "", "", 18, "Verdana", "18px", "normal", "400"},
};

// Takes the first entry of a CSS family list and drops its quotes, so that "DejaVu Serif", serif
// gives DejaVu Serif. The length check keeps a lone quote character from being cut.
QString firstFamily(const QString &families)
{
    QString first = families.section(QLatin1Char(','), 0, 0).trimmed();
    if (first.size() >= 2 && (first.front() == QLatin1Char('"') || first.front() == QLatin1Char('\'')))
        first = first.mid(1, first.size() - 2);
    return first;
}

} // namespace

// The skin and the browser's fonts are filled once in initTestCase() and only read by the rows.
// The temporary folders are members so that they last until all rows have run.
class TestSkinTextFontBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontOfTheText_data();
    void fontOfTheText();

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_sources;
    QTemporaryDir m_dir;
    SkinSPtr m_skin;
    // Computed fonts by element id, each an object with family, size, style and weight as texts.
    QJsonObject m_fonts;
};

void TestSkinTextFontBrowser::initTestCase()
{
    initEnumTables();
    QVERIFY(m_settings.isValid() && m_sources.isValid() && m_dir.isValid());
    SkinTourTest::initEnvironment(m_settings);
    // Skipping here skips every row as well, since Qt Test runs no test function after a skipped
    // initTestCase().
    if (!SkinScriptRunner::browserPresent())
        QSKIP("needs Chromium and the player's browser tools");
    const QString folder = m_dir.filePath(QStringLiteral("tour"));

    m_skin = newSkin();
    QJsonArray ids;
    int y = 10;
    for (const FontRow &row : fontRows) {
        // This must match the id built in fontOfTheText(), which looks up the page's report and
        // the skin element by it.
        const QString id = QString::fromLatin1(row.name).replace(QLatin1Char('-'), QLatin1Char('_'));
        auto text = add<SkinElementText>(m_skin->root, SkinKind::Text, id);
        text->x = 10;
        text->y = y;
        text->width = 600;
        text->height = 36;
        text->text = QStringLiteral("Halvora");
        text->cssStyles = QLatin1StringView(row.css);
        text->cssStylesInner = QLatin1StringView(row.inner);
        // Without a size in the row the element keeps its default font; the size setting is only
        // used together with defaultFont off.
        if (row.settingSize > 0) {
            text->defaultFont = false;
            text->fontSize = row.settingSize;
        }
        ids.append(id);
        // Steps of 40 with a height of 36 leave 4 pixels between texts, so they don't overlap in
        // the screenshot: y is 10, 50, 90 and so on.
        y += 40;
    }
    const QString image = m_sources.filePath(QStringLiteral("grey.png"));
    QVERIFY(solidImage(1024, 512, QColor(60, 60, 60)).save(image));
    const HlvPanoramaProjectSPtr project = SkinTourTest::loadProject(
        {SkinTourTest::nodeXml(QStringLiteral("n1"), image, SkinTourTest::frontView())}, SkinTourTest::verticalFov());
    QVERIFY(SkinTourTest::writeHtmlTour(project, folder, {m_skin}));
    // Goes into the same folder as the tour, and both have to be complete before the browser loads
    // the page.
    QVERIFY(SkinScriptRunner::writeSkinnedTour(QDir(folder), script(m_skin)));

    const SkinScriptRunner::BrowserRun run = SkinScriptRunner::runInBrowser(
        QStringLiteral(HALVORA_SKIN_TEXTFONT_BROWSER),
        {QStringLiteral("--dir"), folder, QStringLiteral("--page"), QStringLiteral("skinned.html"), QStringLiteral("--shots"),
         SkinScriptRunner::artifact(QStringLiteral("skin_generator_textfont_")), QStringLiteral("--ids"),
         QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))});
    // Held in a variable because the message below points into its data.
    const QByteArray problem = run.problem();
    QVERIFY2(problem.isEmpty(), problem.constData());
    m_fonts = run.report.value("fonts").toObject();
    QVERIFY(!run.shot("texts").isNull());
}

// Only the index is passed on; the test reads the row itself from the table.
void TestSkinTextFontBrowser::fontOfTheText_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(fontRows)); ++i)
        QTest::newRow(fontRows[i].name) << i;
}

void TestSkinTextFontBrowser::fontOfTheText()
{
    QFETCH(int, index);
    const FontRow &row = fontRows[index];
    const QString id = QString::fromLatin1(row.name).replace(QLatin1Char('-'), QLatin1Char('_'));
    // An id missing from the report gives an empty object and so empty texts, which fail the
    // comparisons below instead of passing unnoticed.
    const QJsonObject page = m_fonts.value(id).toObject();
    QCOMPARE(firstFamily(page.value("family").toString()), QString::fromLatin1(row.family));
    QCOMPARE(page.value("size").toString(), QString::fromLatin1(row.size));
    QCOMPARE(page.value("style").toString(), QString::fromLatin1(row.style));
    QCOMPARE(page.value("weight").toString(), QString::fromLatin1(row.weight));

    // The canvas draws the text with that font.
    const auto text = m_skin->root->findById(id, false).dynamicCast<SkinElementText>();
    QVERIFY(text);
    const QFont canvas = SkinCssFont::textFont(*text);
    QCOMPARE(canvas.families().value(0), QString::fromLatin1(row.family));
    // pixelSize() is -1 for a font set in points, so this also requires the canvas font to be
    // sized in pixels.
    QCOMPARE(QStringLiteral("%1px").arg(canvas.pixelSize()), QString::fromLatin1(row.size));
    QCOMPARE(canvas.italic(), QByteArray(row.style) == "italic");
    // CSS reports weights as numbers, so Normal is written as 400 and any other weight as its own
    // number, which must be 700 for bold.
    QCOMPARE(QString::number(canvas.weight() == QFont::Normal ? 400 : int(canvas.weight())), QString::fromLatin1(row.weight));
}

QTEST_GUILESS_MAIN(TestSkinTextFontBrowser)
#include "tst_skintextfontbrowser.moc"
