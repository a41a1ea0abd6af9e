// The value texts of element actions: one table of (type, typed fields) and
// the stored (value, value 2), checked both ways; then the stored texts
// that are normalised, those that only expert mode can show, and the
// expert fields read back.

#include "actionvalues.h"

#include <QtTest>

using namespace ActionValues;

// Lets ActionFields be stored in a QVariant, which addColumn and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ActionValues::ActionFields)

namespace {

// The starting point for typed and loaded fields alike. The -1 keeps the current projection and
// the 0 is the default easing, so neither adds a part to a written view.
ActionFields blank()
{
    ActionFields f;
    f.cbValue5.data = -1;
    f.cbValue6.data = 0;
    // fromRgba keeps the alpha of 0x40, while the QColor constructor in the next line ignores
    // alpha and gives an opaque blue. Written out, the pair is "#400000ff/#ff0000ff", as the
    // polygon colour case expects.
    f.colValue2 = QColor::fromRgba(0x400000ff);
    f.colValue2b = QColor(0x0000ff);
    return f;
}

// Runs the given lambda on blank fields, so a data row names only the fields that matter to its
// case. It is a template so that a lambda can be passed directly.
template<typename Set>
ActionFields with(Set set)
{
    ActionFields f = blank();
    set(f);
    return f;
}

// Supplies what load and read must know beyond the texts. For type 62 the variable is boolean; for
// type 45 the parameters 0 and 1 exist, so "5" and "9" are unknown in the tests; "de" and "en-GB"
// are the accepted languages.
LoadContext contextFor(int type)
{
    LoadContext c;
    if (type == 62)
        c.variableType = 2;
    if (type == 45)
        c.parameterIds = {0, 1};
    c.isValidLanguage = [](const QString &code) { return code == QLatin1String("de") || code == QLatin1String("en-GB"); };
    return c;
}

} // namespace

// Four views of the same conversions. write turns fields into texts; load turns texts into fields
// and reports whether the normal fields can show them; read takes texts from the expert fields and
// falls back to defaults where load would refuse. Except in the fallback test, which checks just
// the outcome of load, results are compared as written texts, so fields never need a comparison of
// their own.
class TstActionValues : public QObject
{
    Q_OBJECT
private slots:
    void bothWays_data();
    void bothWays();
    void normalisedOnLoad_data();
    void normalisedOnLoad();
    void expertFallback_data();
    void expertFallback();
    void expertRead_data();
    void expertRead();
    void milliseconds_data();
    void milliseconds();
};

void TstActionValues::bothWays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ActionFields>("fields");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");

    // Speeds are written with four fixed decimals, so 1 becomes "1.0000". View parts below use the
    // shortest form instead, as in "12.5/-3/70".
    QTest::newRow("pan-left-speed-fixed-4") << 1 << with([](ActionFields &f) { f.dsbValue1 = 1; }) << "1.0000" << "";
    QTest::newRow("go-to-url") << 7 << with([](ActionFields &f) {
        f.leValue1 = QStringLiteral("https://a.example/x");
        f.cbValue2.text = QStringLiteral("_blank");
    }) << "https://a.example/x" << "_blank";
    // The default view is stored as an empty second value, not as a word of its own.
    QTest::newRow("next-pano-default-view") << 8 << with([](ActionFields &f) {
        f.node1 = QStringLiteral("{node2}");
        f.cbValue2.data = DefaultView;
    }) << "{node2}" << "";
    QTest::newRow("next-pano-current-view") << 8 << with([](ActionFields &f) {
        f.node1 = QStringLiteral("{$(next)}");
        f.cbValue2.data = CurrentView;
    }) << "{$(next)}" << "$(cur)";
    QTest::newRow("next-pano-backward") << 8 << with([](ActionFields &f) { f.cbValue2.data = Backward; }) << "" << "$(bwd)";
    QTest::newRow("next-pano-specific-view-general") << 8 << with([](ActionFields &f) {
        f.node1 = QStringLiteral("{n}");
        f.cbValue2.data = SpecificView;
        f.dsbValue3 = 12.5;
        f.dsbValue4 = -3;
        f.dsbValue5 = 70;
    }) << "{n}" << "12.5/-3/70";
    QTest::newRow("move-to-default-view") << 10 << with([](ActionFields &f) {
        f.dsbValue1 = 1;
        f.cbValue6.data = 3;
    }) << "1.0000" << "3";
    // The tilt field is not set and is still written as 0, because the view needs its three parts.
    // The projection goes into the second value, where -1 means keep the current one.
    QTest::newRow("set-view-keep-current") << 11 << with([](ActionFields &f) {
        f.dsbValue1 = 12.5;
        f.dsbValue3 = 70;
        f.cbValue5.data = -1;
    }) << "12.5/0/70" << "-1";
    // Projection -1 and easing 0 are both defaults, so the tail is left out and three parts
    // remain. The speed from the fourth field goes into the second value.
    QTest::newRow("move-to-view-three-parts") << 12 << with([](ActionFields &f) {
        f.dsbValue1 = 10;
        f.dsbValue2 = 20;
        f.dsbValue3 = 90;
        f.dsbValue4 = 1;
        f.cbValue5.data = -1;
        f.cbValue6.data = 0;
    }) << "10/20/90" << "1.0000";
    // With projection 12 and easing 3 both are appended, giving "0/0/70/12/3".
    QTest::newRow("move-to-view-fisheye-linear-five-parts") << 12 << with([](ActionFields &f) {
        f.dsbValue3 = 70;
        f.dsbValue4 = 2.5;
        f.cbValue5.data = 12;
        f.cbValue6.data = 3;
    }) << "0/0/70/12/3" << "2.5000";
    QTest::newRow("change-projection") << 64 << with([](ActionFields &f) {
        f.cbValue1.data = 9;
        f.dsbValue2 = 1;
    }) << "9" << "1.0";
    QTest::newRow("set-element-position") << 16 << with([](ActionFields &f) {
        f.sbValue1 = -20;
        f.sbValue1b = 35;
    }) << "-20/35" << "";
    // The check box decides whether the limits are written: set, the text has four parts; not set,
    // as in the next case, it has two.
    QTest::newRow("relative-position-with-limits") << 20 << with([](ActionFields &f) {
        f.sbValue1 = 1;
        f.sbValue1b = 2;
        f.chbValue4 = true;
        f.sbValue2 = 300;
        f.sbValue2b = 400;
    }) << "1/2/300/400" << "";
    QTest::newRow("relative-position-without-limits") << 19 << with([](ActionFields &f) {
        f.sbValue1 = 1;
        f.sbValue1b = 2;
    }) << "1/2" << "";
    QTest::newRow("z-index") << 85 << with([](ActionFields &f) { f.sbValue1 = -7; }) << "-7" << "";
    QTest::newRow("element-size") << 81 << with([](ActionFields &f) {
        f.sbValue1 = 50;
        f.sbValue1b = 120;
    }) << "50/120" << "";
    QTest::newRow("angle") << 23 << with([](ActionFields &f) { f.dsbValue1 = 45.5; }) << "45.5000" << "";
    // -0.01 in the delay and horizon fields means "default", and such parts at the end are
    // dropped. With a delay of 3 the text grows to "0.5/3", and with both set to three parts.
    QTest::newRow("auto-rotate-speed-only") << 25 << with([](ActionFields &f) {
        f.dsbValue1 = 0.5;
        f.dsbValue2 = -0.01;
        f.dsbValue3 = -0.01;
    }) << "0.5" << "";
    QTest::newRow("auto-rotate-speed-and-delay") << 25 << with([](ActionFields &f) {
        f.dsbValue1 = 0.5;
        f.dsbValue2 = 3;
        f.dsbValue3 = -0.01;
    }) << "0.5/3" << "";
    QTest::newRow("auto-rotate-all-three") << 25 << with([](ActionFields &f) {
        f.dsbValue1 = -2;
        f.dsbValue2 = 3;
        f.dsbValue3 = 10;
    }) << "-2/3/10" << "";
    // The fields hold percent and the text holds factors, so 150 and 50 become "1.5000/0.5000".
    // The volume case below does the same with 80 and "0.8000".
    QTest::newRow("scale-150-50") << 28 << with([](ActionFields &f) {
        f.dsbValue1 = 150;
        f.dsbValue1b = 50;
    }) << "1.5000/0.5000" << "";
    QTest::newRow("alpha") << 31 << with([](ActionFields &f) { f.dsbValue1 = 0.25; }) << "0.2500" << "";
    QTest::newRow("set-value-parameter") << 45 << with([](ActionFields &f) {
        f.leValue1 = QStringLiteral("hello $(hn)");
        f.parameter.data = 1;
    }) << "hello $(hn)" << "1";
    QTest::newRow("play-media-loop") << 46 << with([](ActionFields &f) { f.sbValue1 = -1; }) << "-1" << "";
    QTest::newRow("activate-media-toggle") << 50 << with([](ActionFields &f) { f.cbValue1.data = 2; }) << "2" << "";
    QTest::newRow("seek-media") << 51 << with([](ActionFields &f) { f.dsbValue1 = 15; }) << "15.00" << "";
    QTest::newRow("set-volume-80") << 54 << with([](ActionFields &f) { f.dsbValue1 = 80; }) << "0.8000" << "";
    QTest::newRow("polygon-mode-show-one") << 61 << with([](ActionFields &f) {
        f.cbValue1.data = 4;
        f.leValue2 = QStringLiteral("poly1");
    }) << "4" << "poly1";
    QTest::newRow("polygon-colour-defaults") << 67 << blank() << "" << "#400000ff/#ff0000ff";
    // The item's data is written, not its visible text, so the stored name does not change with
    // the language of the user interface.
    QTest::newRow("default-sequence-in-any-language") << 65 << with([](ActionFields &f) {
        f.cbValue1 = Choice{QStringLiteral("Animation01"), QStringLiteral("Standardsequenz")};
    }) << "Animation01" << "";
    // A typed name has no item data, so here the visible text itself is written.
    QTest::newRow("typed-sequence-name") << 87 << with([](ActionFields &f) {
        f.cbValue1 = Choice{QVariant(), QStringLiteral("Intro")};
    }) << "Intro" << "";
    QTest::newRow("transition") << 73 << with([](ActionFields &f) {
        f.cbValue1.data = QStringLiteral("irisround");
        f.cbValue2.data = 7;
        f.cbValue3.data = 4;
    }) << "irisround/7/4" << "";
    QTest::newRow("language") << 83 << with([](ActionFields &f) { f.language = QStringLiteral("en-GB"); }) << "en-GB" << "";
    QTest::newRow("boolean-variable-set-true") << 62 << with([](ActionFields &f) {
        f.cbValue1.data = 0;
        f.cbValue2.data = QStringLiteral("true");
    }) << "0" << "true";
    // Operation 10 takes no operand, so the "true" still present in the field must not reach the
    // second value.
    QTest::newRow("boolean-variable-not-has-no-value") << 62 << with([](ActionFields &f) {
        f.cbValue1.data = 10;
        f.cbValue2.data = QStringLiteral("true");
    }) << "10" << "";
    QTest::newRow("change-map-by-item-data") << 68 << with([](ActionFields &f) {
        f.cbValue1 = Choice{QStringLiteral("googlehybrid"), QStringLiteral("Google Hybrid")};
    }) << "googlehybrid" << "";
    QTest::newRow("center-node") << 72 << with([](ActionFields &f) { f.node2 = QStringLiteral("{n3}"); }) << "{n3}" << "";
    QTest::newRow("set-zoom") << 86 << with([](ActionFields &f) { f.sbValue1 = 12; }) << "12" << "";
}

void TstActionValues::bothWays()
{
    QFETCH(int, type);
    QFETCH(ActionFields, fields);
    QFETCH(QString, value);
    QFETCH(QString, value2);

    // The last argument is the type of the target variable: 2, matching contextFor, for type 62,
    // and -1 for actions without one.
    const Texts written = write(type, fields, type == 62 ? 2 : -1);
    QCOMPARE(written.value, value);
    QCOMPARE(written.value2, value2);

    // Loaded into blank fields, the texts show without expert mode and are
    // written again unchanged.
    ActionFields loaded = blank();
    if (type == 25) // the group's defaults: delay and return to horizon at "default"
        loaded.dsbValue2 = loaded.dsbValue3 = -0.01;
    QCOMPARE(load(type, value, value2, contextFor(type), loaded), Load::Shown);
    // Written from the loaded fields, not the original ones, so a field that load filled
    // differently shows up as a changed text.
    const Texts again = write(type, loaded, type == 62 ? 2 : -1);
    QCOMPARE(again.value, value);
    QCOMPARE(again.value2, value2);
}

void TstActionValues::normalisedOnLoad_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("writtenValue");
    QTest::addColumn<QString>("writtenValue2");

    // These texts are accepted by load but are not in the form write produces, so saving an opened
    // action changes them once.
    QTest::newRow("speed-number-form") << 1 << "2" << "" << "2.0000" << "";
    QTest::newRow("short-current-view") << 8 << "{n}" << "$cur" << "{n}" << "$(cur)";
    // The empty parts around the placeholder are dropped, and the short "$ht" gets its
    // parentheses: "/$ht/" becomes "$(ht)".
    QTest::newRow("view-with-empty-parts-dropped") << 8 << "{n}" << "/$ht/" << "{n}" << "$(ht)";
    // The tail "-1/0" says projection and easing are at their defaults, which is what leaving them
    // out means.
    QTest::newRow("move-to-view-default-tail-dropped") << 12 << "1/2/3/-1/0" << "1" << "1/2/3" << "1.0000";
    // One factor applies to both axes, and the written form spells out both.
    QTest::newRow("scale-one-part-both-axes") << 29 << "1.5" << "" << "1.5000/1.5000" << "";
    QTest::newRow("volume-quarter") << 55 << "0.25" << "" << "0.2500" << "";
    // A colour without alpha is opaque, so "#ff0000" is written as "#ffff0000". The second colour
    // already has its alpha and stays the same.
    QTest::newRow("polygon-colour-short-form") << 67 << "p" << "#ff0000/#80112233" << "p" << "#ffff0000/#80112233";
    QTest::newRow("auto-rotate-empty") << 25 << "" << "" << "-1" << "";
}

void TstActionValues::normalisedOnLoad()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, writtenValue);
    QFETCH(QString, writtenValue2);

    ActionFields f = blank();
    // Puts the return to horizon at its "default" mark, so that a text which does not mention it
    // is written without a third part.
    if (type == 25)
        f.dsbValue3 = -0.01;
    QCOMPARE(load(type, value, value2, contextFor(type), f), Load::Shown);
    // The variable type can be left out here, because no case in this table uses type 62.
    QCOMPARE(write(type, f).value, writtenValue);
    QCOMPARE(write(type, f).value2, writtenValue2);
}

void TstActionValues::expertFallback_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<int>("outcome");

    // ExpertValue is expected for the types here that fail on their first text alone, ExpertBoth
    // for those whose second text has a meaning too. The outcomes are kept as int, so the enum
    // needs no metatype declaration.
    const int value = int(Load::ExpertValue);
    const int both = int(Load::ExpertBoth);
    QTest::newRow("speed-not-a-number") << 2 << "$(fast)" << "" << value;
    // A view is either one known word or three numbers; two and four parts both fall through to
    // expert mode.
    QTest::newRow("view-two-parts") << 8 << "{n}" << "10/20" << both;
    QTest::newRow("view-four-parts") << 8 << "{n}" << "1/2/3/4" << both;
    QTest::newRow("view-unknown-word") << 8 << "{n}" << "$(up)" << both;
    QTest::newRow("set-view-two-parts") << 11 << "1/2" << "-1" << both;
    QTest::newRow("set-view-unknown-projection") << 11 << "1/2/3" << "7" << both;
    // The fourth part, 4, is the projection and the fifth, 9, is an easing that does not exist.
    QTest::newRow("move-to-view-unknown-easing") << 12 << "1/2/3/4/9" << "1" << both;
    QTest::newRow("move-to-default-view-no-easing") << 10 << "1" << "x" << both;
    QTest::newRow("position-three-parts") << 16 << "1/2/3" << "" << value;
    QTest::newRow("relative-position-three-parts") << 19 << "1/2/3" << "" << value;
    // A number field cannot hold a placeholder, so a text such as "$(hp)" can only be edited as
    // text.
    QTest::newRow("angle-placeholder") << 22 << "$(hp)" << "" << value;
    QTest::newRow("auto-rotate-bad-delay") << 25 << "1/x" << "" << value;
    QTest::newRow("scale-not-a-number") << 28 << "big" << "" << value;
    QTest::newRow("set-value-unknown-parameter") << 45 << "v" << "5" << both;
    QTest::newRow("set-value-parameter-not-integer") << 45 << "v" << "a" << both;
    QTest::newRow("gyro-unknown-mode") << 74 << "9" << "" << value;
    // Both colours must be there; one valid colour alone is not enough to fill the two colour
    // fields.
    QTest::newRow("polygon-colour-one-colour") << 67 << "p" << "#ff0000ff" << both;
    QTest::newRow("polygon-colour-invalid") << 67 << "p" << "#ff0000ff/red-ish" << both;
    QTest::newRow("transition-unknown-effect") << 73 << "cut/1/0" << "" << value;
    QTest::newRow("transition-two-parts") << 73 << "cut/0" << "" << value;
    QTest::newRow("language-unknown-code") << 83 << "xx-YY" << "" << value;
    QTest::newRow("variable-operation-unknown") << 62 << "3" << "true" << both;
    // Operation 0 needs a boolean operand and the empty text is none. Operation 10 in the first
    // table is fine without one.
    QTest::newRow("variable-boolean-value-missing") << 62 << "0" << "" << both;
}

void TstActionValues::expertFallback()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(int, outcome);

    ActionFields f = blank();
    QCOMPARE(int(load(type, value, value2, contextFor(type), f)), outcome);
    // An action type whose text falls back to expert mode must offer that mode, or the user could
    // not reach the stored text.
    QVERIFY(offersExpertMode(type));
}

void TstActionValues::expertRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("writtenValue");
    QTest::addColumn<QString>("writtenValue2");

    // read does not refuse a text: what cannot be converted becomes a default, here 0 and so
    // "0.0000".
    QTest::newRow("unconvertible-speed-is-zero") << 3 << "fast" << "" << "0.0000" << "";
    QTest::newRow("scale-x-then-y") << 30 << "0.5/2" << "" << "0.5000/2.0000" << "";
    QTest::newRow("view-unknown-word-default") << 8 << "{n}" << "$(up)" << "{n}" << "";
    // With three parts the empty middle one counts as 0 and keeps its place, so "1//3" becomes
    // "1/0/3". Dropping it would move 3 to another part.
    QTest::newRow("view-three-parts-empty-kept") << 8 << "{n}" << "1//3" << "{n}" << "1/0/3";
    QTest::newRow("auto-rotate-speed-only") << 25 << "4" << "" << "4" << "";
    QTest::newRow("relative-position-four") << 20 << "1/2/3/4" << "" << "1/2/3/4" << "";
    // Parameter 9 is not among the ids 0 and 1 from contextFor, so the choice falls back and "0"
    // is written.
    QTest::newRow("set-value-unknown-parameter-none") << 45 << "v" << "9" << "v" << "0";
}

void TstActionValues::expertRead()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(QString, writtenValue);
    QFETCH(QString, writtenValue2);

    ActionFields f = blank();
    // Unlike in the load tests, the auto-rotate fields are not preset here, yet the speed-only
    // case still expects the bare "4".
    read(type, value, value2, contextFor(type), f);
    const Texts t = write(type, f);
    QCOMPARE(t.value, writtenValue);
    QCOMPARE(t.value2, writtenValue2);
}

void TstActionValues::milliseconds_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("ms");
    // 1.005 has no exact double, and multiplied by 1000 it comes out just under 1005. Cutting off
    // the fraction would give 1004, so the conversion has to round.
    QTest::newRow("rounded-not-truncated") << 1.005 << 1005;
    QTest::newRow("one-and-a-half") << 1.5 << 1500;
    QTest::newRow("smallest-step") << 0.001 << 1;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("upper-bound") << 10.0 << 10000;
}

void TstActionValues::milliseconds()
{
    QFETCH(double, seconds);
    QFETCH(int, ms);
    // The qualified name is needed, because inside this class the plain name would find the test
    // slot itself.
    QCOMPARE(ActionValues::milliseconds(seconds), ms);
}

// The conversions use colours and strings but no widgets or windows, so the application object
// without a GUI is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstActionValues)
#include "tst_actionvalues.moc"
