// The skin vocabulary: stored keywords (odd spellings included), reverse
// look-ups, display names in the interface language, and the extra tables
// of the generators.

#include "fhenumtables.h"
#include "skinvocabulary.h"

#include <QtTest>

namespace {

// A catalogue without a .qm file: answers a few texts in "German".
class FakeGerman : public QTranslator
{
public:
    // The context and source text decide the answer; the disambiguation and the plural count are
    // ignored. An answer that is not null wins over the source text, so the four return paths
    // settle which names change once this translator is installed.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "Cloner Source") == 0 && qstrcmp(source, "Floor Plans") == 0)
            return QStringLiteral("Grundrisse");
        // Here the source text is not looked at: whatever is asked for in this context becomes
        // "XX". A name that skips translation therefore shows up by staying as it was.
        if (qstrcmp(context, "Logic Comparison") == 0)
            return QStringLiteral("XX");
        if (qstrcmp(context, "TagColor") == 0 && qstrcmp(source, "Violet") == 0)
            return QStringLiteral("Violett");
        // A null string tells Qt that this translator has no such text. The look-up then goes on
        // to the next translator and ends at the source text, which is why "Google" stays "Google"
        // below.
        return QString();
    }
    // With no .qm file loaded the base class would answer true, so the override has to say that
    // there are texts to give.
    bool isEmpty() const override { return false; }
};

} // namespace

// The tests are table driven: Qt Test calls each "_data" slot first and then its namesake once for
// each row. The enum travels through the int column "table" and is cast back to SkinEnum at the
// call. Slots run in the order they are declared, so a test that changes the shared tables has to
// put them back.
class tst_SkinVocabulary : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots, with no translator installed yet, so the names checked
    // below are the English source texts.
    void initTestCase() { skinVocabularyTables(); }

    // The expected keywords are written out as literals and not derived from the tables. They are
    // what stored skins hold, so correcting a spelling in the table must make a row fail.
    void keywords_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("unit-4-rawcss") << int(SkinEnum::Unit) << 4 << QStringLiteral("rawcss");
        QTest::newRow("kind-14-swf-without-class") << int(SkinEnum::ElementKind) << 14 << QStringLiteral("swf");
        QTest::newRow("kind-0-none") << int(SkinEnum::ElementKind) << 0 << QStringLiteral("none");
        QTest::newRow("kind-2-resizeable-spelling") << int(SkinEnum::ElementKind) << 2 << QStringLiteral("resizeable");
        QTest::newRow("kind-16-mark") << int(SkinEnum::ElementKind) << 16 << QStringLiteral("mark");
        // Four of the toggle actions are written as "toogle", yet 24 is written as "toggle". The
        // misspelling cannot be treated as a common prefix; each word stands for itself.
        QTest::newRow("action-13-written-misspelled") << int(SkinEnum::ActionType) << 13 << QStringLiteral("tooglefullscreen");
        QTest::newRow("action-18-written-misspelled") << int(SkinEnum::ActionType) << 18 << QStringLiteral("toogleposition");
        QTest::newRow("action-27-written-misspelled") << int(SkinEnum::ActionType) << 27 << QStringLiteral("toogleautorotate");
        QTest::newRow("action-43-written-misspelled") << int(SkinEnum::ActionType) << 43 << QStringLiteral("tooglevisible");
        QTest::newRow("action-24-spelled-right") << int(SkinEnum::ActionType) << 24 << QStringLiteral("togglerotation");
        // Values are not dense: actions reach past 1000 and the map API has a 99, so a value
        // cannot be taken as a plain index into a list.
        QTest::newRow("action-1014-old-modifier") << int(SkinEnum::ActionType) << 1014 << QStringLiteral("moveyfov");
        QTest::newRow("source-7-maouseup") << int(SkinEnum::ActionSource) << 7 << QStringLiteral("maouseup");
        QTest::newRow("trigger-50-numpoinths") << int(SkinEnum::LogicTrigger) << 50 << QStringLiteral("numpoinths");
        QTest::newRow("trigger-51") << int(SkinEnum::LogicTrigger) << 51 << QStringLiteral("numtranslations");
        QTest::newRow("color-category-17-after-scrollbars") << int(SkinEnum::ColorCategory) << 17 << QStringLiteral("scrollareaborderlb");
        QTest::newRow("color-category-34") << int(SkinEnum::ColorCategory) << 34 << QStringLiteral("svglightingcolor");
        QTest::newRow("font-weight-is-css") << int(SkinEnum::FontWeight) << 12 << QStringLiteral("900");
        QTest::newRow("map-api-auto-99") << int(SkinEnum::MapApi) << 99 << QStringLiteral("autoapi");
        // An empty string stands for "no keyword". QString compares null and empty as equal, so
        // the row does not tell which of the two comes back.
        QTest::newRow("modifier-type-0-has-none") << int(SkinEnum::ModifierType) << 0 << QString();
        QTest::newRow("modifier-source-11") << int(SkinEnum::ModifierSource) << 11 << QStringLiteral("loading");
        QTest::newRow("logic-property-17") << int(SkinEnum::LogicProperty) << 17 << QStringLiteral("cssclasses");
        QTest::newRow("comparison-1") << int(SkinEnum::LogicComparison) << 1 << QStringLiteral("notequal");
        QTest::newRow("timer-start") << int(SkinEnum::TimerStart) << 2 << QStringLiteral("inactiveplayer");
        // This table has display names but no keywords, so even a value with a name, such as 6 or
        // 7, would have nothing to store.
        QTest::newRow("variable-operation-has-no-keyword") << int(SkinEnum::VariableOperation) << 0 << QString();
        QTest::newRow("unknown-value") << int(SkinEnum::Unit) << 6 << QString();
    }
    void keywords()
    {
        QFETCH(int, table);
        QFETCH(int, value);
        QFETCH(QString, keyword);
        QCOMPARE(SkinVocabulary::keyword(SkinEnum(table), value), keyword);
    }

    // The -7 in a row means "not found": the test hands it in as the fallback. Zero would not do,
    // since it is a real value for "pixels", "none" and "userdata".
    void reverseLookup_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("value");
        QTest::newRow("pixels") << int(SkinEnum::Unit) << QStringLiteral("pixels") << 0;
        // Look-ups are case sensitive; the same goes for "NUMPOINTHS" below.
        QTest::newRow("capital-pixels-falls-back") << int(SkinEnum::Unit) << QStringLiteral("Pixels") << -7;
        QTest::newRow("autoapi-is-99") << int(SkinEnum::MapApi) << QStringLiteral("autoapi") << 99;
        // Both spellings read as 13, while keyword() writes the misspelled one for 13. Reading is
        // wider than writing here, and both directions have to stay that way for stored skins.
        QTest::newRow("togglefullscreen-reads-13") << int(SkinEnum::ActionType) << QStringLiteral("togglefullscreen") << 13;
        QTest::newRow("tooglefullscreen-reads-13") << int(SkinEnum::ActionType) << QStringLiteral("tooglefullscreen") << 13;
        QTest::newRow("tooglevisible-reads-43") << int(SkinEnum::ActionType) << QStringLiteral("tooglevisible") << 43;
        QTest::newRow("rotatepan-is-old-modifier") << int(SkinEnum::ActionType) << QStringLiteral("rotatepan") << 1000;
        // Unlike the full screen action, this word has no second spelling: the usual "mouseup"
        // falls back and the stored "maouseup" gives 7. The same holds for "numpoints" and
        // "numpoinths".
        QTest::newRow("mouseup-finds-nothing") << int(SkinEnum::ActionSource) << QStringLiteral("mouseup") << -7;
        QTest::newRow("maouseup-is-7") << int(SkinEnum::ActionSource) << QStringLiteral("maouseup") << 7;
        QTest::newRow("numpoinths-is-50") << int(SkinEnum::LogicTrigger) << QStringLiteral("numpoinths") << 50;
        QTest::newRow("numpoints-is-not-50") << int(SkinEnum::LogicTrigger) << QStringLiteral("numpoints") << -7;
        QTest::newRow("numpoinths-upper-is-not-50") << int(SkinEnum::LogicTrigger) << QStringLiteral("NUMPOINTHS") << -7;
        QTest::newRow("hotspot-variable-type") << int(SkinEnum::VariableType) << QStringLiteral("hotspot") << 3;
        QTest::newRow("userdata-property-type") << int(SkinEnum::VariablePropertyType) << QStringLiteral("userdata") << 0;
        // An empty keyword is not the same as the keyword "none": it gives the fallback, while
        // "none" gives 0.
        QTest::newRow("empty-text-falls-back") << int(SkinEnum::ElementKind) << QString() << -7;
        QTest::newRow("none-kind-is-0") << int(SkinEnum::ElementKind) << QStringLiteral("none") << 0;
        QTest::newRow("easeinout") << int(SkinEnum::TimingFunction) << QStringLiteral("easeinout") << 4;
    }
    void reverseLookup()
    {
        QFETCH(int, table);
        QFETCH(QString, keyword);
        QFETCH(int, value);
        // Both overloads are held to the same answer, fallback included, so a reader may pass
        // bytes without converting them first.
        QCOMPARE(SkinVocabulary::value(SkinEnum(table), keyword, -7), value);
        // Readers hand in the Latin-1 bytes of the stored text.
        QCOMPARE(SkinVocabulary::value(SkinEnum(table), keyword.toLatin1(), -7), value);
    }

    // Every keyword reads back as its own value, and each is plain lower-case
    // ASCII letters and digits.
    void keywordsRoundTrip_data()
    {
        QTest::addColumn<int>("table");
        // The loop walks the enumerators by number from 0 to VariableWarning, so one numbered
        // after it needs this bound moved. Tables without keywords get no row, as there would be
        // nothing to read back.
        for (int t = 0; t <= int(SkinEnum::VariableWarning); ++t) {
            if (!SkinVocabulary::keywordValues(SkinEnum(t)).isEmpty())
                QTest::addRow("table-%d", t) << t;
        }
    }
    void keywordsRoundTrip()
    {
        QFETCH(int, table);
        // Static, so the pattern is compiled once for all rows. The plus sign also rejects an
        // empty word, which is what keyword() gives for a value it does not know.
        static const QRegularExpression plain(QStringLiteral("^[a-z0-9]+$"));
        for (int v : SkinVocabulary::keywordValues(SkinEnum(table))) {
            const QString word = SkinVocabulary::keyword(SkinEnum(table), v);
            QVERIFY2(plain.match(word).hasMatch(), qPrintable(word));
            // This also proves that keywords are unique within a table: if two values shared a
            // word, the look-up could return one of them at most and the other would fail.
            QCOMPARE(SkinVocabulary::value(SkinEnum(table), word, -1), v);
        }
    }

    void displayNames_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("console-video-type-url") << int(SkinEnum::VideoType) << 1 << QStringLiteral("URL");
        QTest::newRow("cloner-source-floor-plans") << int(SkinEnum::ClonerSource) << 4 << QStringLiteral("Floor Plans");
        QTest::newRow("action-13") << int(SkinEnum::ActionType) << 13 << QStringLiteral("Toggle Full Screen");
        QTest::newRow("action-41-has-none") << int(SkinEnum::ActionType) << 41 << QString();
        QTest::newRow("action-42-has-none") << int(SkinEnum::ActionType) << 42 << QString();
        QTest::newRow("old-modifier-has-none") << int(SkinEnum::ActionType) << 1000 << QString();
        QTest::newRow("source-7") << int(SkinEnum::ActionSource) << 7 << QStringLiteral("Mouse Up");
        QTest::newRow("warning-2") << int(SkinEnum::ElementWarning) << 2 << QStringLiteral("This element contains actions with invalid variables.");
        // Two warnings share one text, so a display name cannot be turned back into its value.
        QTest::newRow("warning-3-same-text") << int(SkinEnum::ElementWarning) << 3 << QStringLiteral("This element contains actions with invalid variables.");
        QTest::newRow("variable-warning-5") << int(SkinEnum::VariableWarning) << 5 << QStringLiteral("This variable has a logic block with invalid variables.");
        // With 0 and 1 as truth values the larger one is "or" and the smaller one is "and": max(0,
        // 1) = 1 and min(0, 1) = 0. This tells which sign belongs to 6 and which to 7.
        QTest::newRow("operation-6-is-max-or") << int(SkinEnum::VariableOperation) << 6 << QStringLiteral("Max(\u2228)");
        QTest::newRow("operation-7-is-min-and") << int(SkinEnum::VariableOperation) << 7 << QStringLiteral("Min(\u2227)");
        QTest::newRow("operation-10-not") << int(SkinEnum::VariableOperation) << 10 << QStringLiteral("Not(\u00ac)");
        QTest::newRow("comparison-1-not-equal-sign") << int(SkinEnum::LogicComparison) << 1 << QStringLiteral("\u2260");
        QTest::newRow("map-api-auto") << int(SkinEnum::MapApi) << 99 << QStringLiteral("Auto");
        QTest::newRow("map-type") << int(SkinEnum::MapType) << 2 << QStringLiteral("Google Satellite");
        QTest::newRow("trigger-38") << int(SkinEnum::LogicTrigger) << 38 << QStringLiteral("Hotspot Player X (%)");
        QTest::newRow("easing-2") << int(SkinEnum::EasingFunction) << 2 << QStringLiteral("Ease Out Back");
        QTest::newRow("browser-5") << int(SkinEnum::Browser) << 5 << QStringLiteral("Internet Explorer");
        QTest::newRow("os-6") << int(SkinEnum::OperatingSystem) << 6 << QStringLiteral("iPadOS");
        QTest::newRow("theme-1") << int(SkinEnum::BrowserTheme) << 1 << QStringLiteral("Dark");
        QTest::newRow("unit-has-no-names") << int(SkinEnum::Unit) << 0 << QString();
    }
    void displayNames()
    {
        QFETCH(int, table);
        QFETCH(int, value);
        QFETCH(QString, name);
        QCOMPARE(SkinVocabulary::displayName(SkinEnum(table), value), name);
    }

    // The translator goes in before the rebuild, so that the names are fetched through it. The
    // checks then cover a translated name, a name the translator does not know, one that skips
    // translation, and keywords in both directions.
    void languageSwitchRenamesButKeepsKeywords()
    {
        FakeGerman german;
        QCoreApplication::installTranslator(&german);
        skinVocabularyTables();
        QCOMPARE(SkinVocabulary::displayName(SkinEnum::ClonerSource, 4), QStringLiteral("Grundrisse"));
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::ClonerSource, 4), QStringLiteral("floorplans"));
        QCOMPARE(SkinVocabulary::displayName(SkinEnum::LogicComparison, 0), QStringLiteral("XX"));
        // FakeGerman would turn this into "XX" as well if the sign went through translation. That
        // it stays shows that signs are taken as they are, unlike the name of comparison 0.
        QCOMPARE(SkinVocabulary::displayName(SkinEnum::LogicComparison, 1), QStringLiteral("\u2260"));
        QCOMPARE(SkinVocabulary::displayName(SkinEnum::MapApi, 0), QStringLiteral("Google"));
        QCOMPARE(SkinVocabulary::tagColorName(QStringLiteral("violet")), QStringLiteral("Violett"));
        QCOMPARE(SkinVocabulary::value(SkinEnum::ActionType, QStringLiteral("tooglevisible"), -1), 43);
        QCOMPARE(SkinVocabulary::keyword(SkinEnum::ActionType, 43), QStringLiteral("tooglevisible"));
        // Same order as above: remove first, then rebuild, so that the tests after this one find
        // English names again.
        QCoreApplication::removeTranslator(&german);
        skinVocabularyTables();
        QCOMPARE(SkinVocabulary::displayName(SkinEnum::ClonerSource, 4), QStringLiteral("Floor Plans"));
    }

    // The preview's generator thread reads names while the main thread rebuilds.
    void rebuildWhileReading()
    {
        // Both flags carry no other data, so relaxed access is enough. "bad" is set and not
        // cleared, so a single wrong read among all of them is kept until the end.
        QAtomicInt stop = 0;
        QAtomicInt bad = 0;
        // The lambda holds references to the two flags on this stack frame, so the thread has to
        // end before the function does. A mismatch is passed out through "bad" because QCOMPARE
        // would merely return from the lambda.
        QThread *reader = QThread::create([&] {
            while (!stop.loadRelaxed()) {
                if (SkinVocabulary::displayName(SkinEnum::TimingFunction, 3) != QLatin1String("Ease Out"))
                    bad.storeRelaxed(1);
            }
        });
        reader->start();
        // The language does not change between rebuilds, so the reader must see "Ease Out"
        // throughout; an empty or half-built table would give something else.
        for (int i = 0; i < 200; ++i)
            skinVocabularyTables();
        stop.storeRelaxed(1);
        // The wait has to come before the delete, as a QThread must not be destroyed while it
        // runs, and before "bad" is read for the verdict.
        reader->wait();
        delete reader;
        QCOMPARE(bad.loadRelaxed(), 0);
    }

    // The look-ups run while the rows are built and the test itself just compares two strings. A
    // new table needs a row here and no new test code.
    void generatorTables_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("css-easeout") << SkinVocabulary::timingFunctionCss(3) << QStringLiteral("ease-out");
        QTest::newRow("css-step") << SkinVocabulary::timingFunctionCss(5) << QStringLiteral("step-end");
        QTest::newRow("script-equal") << SkinVocabulary::comparisonScript(0) << QStringLiteral("==");
        // Where script has no operator for a comparison, the keyword itself comes back, so callers
        // cannot assume that they get an operator.
        QTest::newRow("script-contain-is-keyword") << SkinVocabulary::comparisonScript(6) << QStringLiteral("contain");
        // Several events share a name: 18 and 20 here, 10 and 22 below. The number cannot be
        // recovered from the name, and 4 and 10 differ by word order alone.
        QTest::newRow("event-18-mouseover") << SkinVocabulary::playerEventName(18) << QStringLiteral("mouseover");
        QTest::newRow("event-20-mouseover") << SkinVocabulary::playerEventName(20) << QStringLiteral("mouseover");
        QTest::newRow("event-4-nodechanged") << SkinVocabulary::playerEventName(4) << QStringLiteral("nodechanged");
        QTest::newRow("event-10-changenode") << SkinVocabulary::playerEventName(10) << QStringLiteral("changenode");
        QTest::newRow("event-22-changenode") << SkinVocabulary::playerEventName(22) << QStringLiteral("changenode");
        QTest::newRow("event-36") << SkinVocabulary::playerEventName(36) << QStringLiteral("soundspermittedchanged");
        QTest::newRow("event-100-is-no-entry") << SkinVocabulary::playerEventName(100) << QString();
        QTest::newRow("video-template-vimeo") << SkinVocabulary::videoHotspotTemplateId(3) << QStringLiteral("ht_video_vimeo");
        QTest::newRow("tag-1-orange") << SkinVocabulary::tagColorKeyword(1) << QStringLiteral("orange");
        QTest::newRow("tag-8-violet") << SkinVocabulary::tagColorKeyword(8) << QStringLiteral("violet");
        // The colour is looked up by tag keyword, and the CSS name may differ from it: "khaki" is
        // drawn as "darkkhaki".
        QTest::newRow("tag-css-khaki") << SkinVocabulary::tagColorCss(QStringLiteral("khaki")) << QStringLiteral("darkkhaki");
        QTest::newRow("tag-name") << SkinVocabulary::tagColorName(QStringLiteral("lightblue")) << QStringLiteral("Light Blue");
    }
    void generatorTables()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Qt and browsers agree on letters and digits, where both use the ASCII code, but not on
    // function and control keys. Browsers count F1 as 112, so F5 is 112 + 4 = 116 and F12 is 112 +
    // 11 = 123.
    void browserKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("browser");
        QTest::newRow("f5-is-116") << int(Qt::Key_F5) << 116;
        QTest::newRow("f12-is-123") << int(Qt::Key_F12) << 123;
        QTest::newRow("letter-a-unchanged") << int(Qt::Key_A) << 65;
        QTest::newRow("digit-unchanged") << int(Qt::Key_7) << 55;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("down") << int(Qt::Key_Down) << 40;
        QTest::newRow("alt") << int(Qt::Key_Alt) << 18;
        // Qt's code for the comma is its ASCII code 44, so passing on printable characters
        // unchanged would be wrong for punctuation.
        QTest::newRow("comma") << int(Qt::Key_Comma) << 188;
        QTest::newRow("slash") << int(Qt::Key_Slash) << 111;
    }
    void browserKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(int, browser);
        QCOMPARE(SkinVocabulary::browserKeyCode(key), browser);
    }

    // The project views read these skin tables through the configuration library.
    void projectViewsSeeSkinTables()
    {
        // These calls go through the free functions and their own table enum, not through
        // SkinVocabulary, so they check that the second route ends at the same words and numbers.
        QCOMPARE(skinKeyword(SkinKeywordTable::SkinVariableType, 2), QStringLiteral("boolean"));
        QCOMPARE(skinKeywordValue(SkinKeywordTable::SkinVariablePropertyType, QStringLiteral("animation"), -1), 2);
        QCOMPARE(skinKeyword(SkinKeywordTable::VideoHotspotTemplateId, 2), QStringLiteral("ht_video_youtube"));
        QCOMPARE(skinKeywordValue(SkinKeywordTable::VideoHotspotTemplateId, QStringLiteral("ht_video_url"), -1), 1);
        // The text is the start of the other template names but no entry itself; a look-up has to
        // match the whole word.
        QCOMPARE(skinKeywordValue(SkinKeywordTable::VideoHotspotTemplateId, QStringLiteral("ht_video"), -1), -1);
    }
};

// The translator test needs an application object but no window system, so the main function made
// here uses QCoreApplication.
QTEST_GUILESS_MAIN(tst_SkinVocabulary)
#include "tst_skinvocabulary.moc"
