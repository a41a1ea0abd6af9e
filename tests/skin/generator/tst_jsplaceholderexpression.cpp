// Placeholder expressions: skin texts with "$" codes become script
// expressions, translation formats and update events, by scope kind.

#include "skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementmarker.h"
#include "skinelementresizable.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

using IntList = QList<int>;

// The tests put "$" texts through a scope's code functions and read the result back from the
// JsPlaceholderExpression that was passed in. Most cases are table rows: a scope index and a text
// go in, and the script expression, the numbered format, the parameter list and the update events
// are compared. The tests that need scopes build their own Fixture, so no generator state passes
// from one row to the next. initTestCase has to succeed first, because the rows use the position
// in the fixture's scope array as the scope kind. The later tests call nodePlaceholderCode,
// replacePlaceholder and trackTextChange directly to check single steps.
class TestJsPlaceholderExpression : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textExpression_data();
    void textExpression();
    void scriptValues_data();
    void scriptValues();
    void singleQuotedSplices();
    void replaceKeepsMarkersInOrder();
    void trackTextChange();
};

namespace {

// Update-event ids.
enum { Timer = 5, ChangeNode = 10, Position = 12, Download = 29, Cloner = 28, ActiveHotspot = 33 };

// One skin with a scope of every kind: the main scope, a hotspot template,
// a cloner's template and a marker look (clone parent).
struct Fixture {
    // Declared before the generator, so it is destroyed after it; members go in reverse order of
    // declaration.
    SkinSPtr skin = newSkin();
    std::unique_ptr<JavaScriptSkin> generator;
    // Indexed by scope kind: 0 main, 1 hotspot template, 2 cloner template, 3 clone parent. The
    // "scope" column of the rows is this index, so reordering the array changes the meaning of the
    // rows.
    JavaScriptSkinBase *scopes[4] = {};

    // The whole skin, elements and variable, is put together before prepared() is called, and the
    // scopes are looked up only after that.
    Fixture()
    {
        const SkinElementSPtr hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
        add(hotspot, SkinKind::Text, QStringLiteral("ht_text"));
        const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("list"));
        add(cloner, SkinKind::Text, QStringLiteral("list_text"));
        // Uses the typed add, because normalCloneId is set on the marker class below.
        const auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("marker"));
        const SkinElementSPtr look = add(skin->root, SkinKind::Element, QStringLiteral("look"));
        // The link goes by element id: the marker names "look", a plain element at the root. That
        // reference is what gives "look" a scope of kind 3.
        marker->normalCloneId = QStringLiteral("look");
        auto *room = new SkinVariable;
        // The row for "$(*room)" in the cloner scope reads this variable as a node userdata
        // property. "count", used by other rows, is not defined here and is read with
        // getVariableValue.
        room->name = QStringLiteral("room");
        room->variableType = 0;
        room->propertyType = 0;
        skin->variables.append(room);
        generator = prepared(skin);
        scopes[0] = generator->mainScope;
        scopes[1] = generator->scopeForElement(hotspot);
        scopes[2] = generator->scopeForElement(cloner);
        scopes[3] = generator->scopeForElement(look);
    }
};

} // namespace

// Qt Test runs this before the other test functions and skips them all when it fails, so a wrong
// scope order shows up here once and not as many puzzling row failures.
void TestJsPlaceholderExpression::initTestCase()
{
    initEnumTables();
    Fixture f;
    for (int kind = 0; kind < 4; ++kind) {
        // QVERIFY leaves the function on failure, so the next line does not dereference a null
        // scope.
        QVERIFY(f.scopes[kind]);
        QCOMPARE(f.scopes[kind]->scopeKind, kind);
    }
}

// The expression is the quoted text with code spliced in; the format is the same text with "%1",
// "%2" in place of the code. Parameter n of the list belongs to marker %n, and the events say when
// the text has to be computed again.
void TestJsPlaceholderExpression::textExpression_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<IntList>("events");

    QTest::newRow("no-dollar-stays-literal") << 0 << "Hello" << "\"Hello\"" << "\"Hello\"" << QStringList() << IntList();
    // Both notations of one code share a parameter: the format repeats "%1" and the list has a
    // single entry.
    QTest::newRow("node-both-notations-one-parameter")
        << 0 << "$(node) and $node" << "player.getCurrentNode()+\" and \"+player.getCurrentNode()" << "\"%1 and %1\""
        << QStringList{"player.getCurrentNode()"} << IntList{ChangeNode};
    // A text that is just a code gives the bare call. The empty strings a splice leaves at either
    // end are dropped.
    QTest::newRow("only-node-trimmed") << 0 << "$(node)" << "player.getCurrentNode()" << "\"%1\""
                                       << QStringList{"player.getCurrentNode()"} << IntList{ChangeNode};
    // Numbering follows the text: tilt comes first, so it is %1. Both codes depend on the
    // position, yet the event is listed once.
    QTest::newRow("parameters-follow-text-order")
        << 0 << "$at, $ap" << "player.getTilt().toFixed(1)+\", \"+player.getPanN().toFixed(1)" << "\"%1, %2\""
        << QStringList{"player.getTilt().toFixed(1)", "player.getPanN().toFixed(1)"} << IntList{Position};
    // Yields the loaded share times 100 with one decimal, so 0.256 gives "25.6%". The "%" after
    // the code is the text's own and stays behind the marker as "%1%".
    QTest::newRow("loading-kilobytes") << 0 << "$B%" << "(player.getPercentLoaded()*100.0).toFixed(1)+\"%\"" << "\"%1%\""
                                       << QStringList{"(player.getPercentLoaded()*100.0).toFixed(1)"} << IntList{Download};
    // A code can be a parameter without asking for any update event.
    QTest::newRow("base-path-no-event") << 0 << "$(sr)img" << "basePath+\"img\"" << "\"%1img\"" << QStringList{"basePath"} << IntList();
    // Without brackets "$ut" is taken and "ag" is left as text. The bracketed row below reads the
    // full name, so the two notations give different values for the same letters.
    QTest::newRow("short-utag-is-ut-and-ag")
        << 0 << "$utag" << "player._(me.fhUserdata.title)+\"ag\"" << "\"%1ag\"" << QStringList{"player._(me.fhUserdata.title)"}
        << IntList{ChangeNode};
    QTest::newRow("bracketed-utag-exact") << 0 << "$(utag)" << "me.fhUserdata.tags" << "\"%1\"" << QStringList{"me.fhUserdata.tags"}
                                          << IntList{ChangeNode};
    QTest::newRow("short-altf-is-alt-and-f") << 0 << "$altf" << "me.fhUserdata.altitude+\"f\"" << "\"%1f\""
                                             << QStringList{"me.fhUserdata.altitude"} << IntList{ChangeNode};
    // The digit after the colon becomes the toFixed argument. Without one, as in the row above,
    // the altitude is written with no toFixed at all.
    QTest::newRow("altitude-precision") << 0 << "$(alt:2) m" << "(me.fhUserdata.altitude).toFixed(2)+\" m\"" << "\"%1 m\""
                                        << QStringList{"(me.fhUserdata.altitude).toFixed(2)"} << IntList{ChangeNode};
    QTest::newRow("project-userdata") << 0 << "$(upt)" << "player._(player.getNodeUserdata('_master').title)" << "\"%1\""
                                      << QStringList{"player._(player.getNodeUserdata('_master').title)"} << IntList{ChangeNode};
    QTest::newRow("first-node-userdata") << 0 << "$(ufd)" << "player._(player.getNodeUserdata('_first').description)" << "\"%1\""
                                         << QStringList{"player._(player.getNodeUserdata('_first').description)"} << IntList{ChangeNode};
    // The meaning of "$hs" depends on the scope: the active hotspot's title here, the template's
    // own hotspot in scope 1, and the node's title in scope 3. The events differ as well.
    QTest::newRow("main-hs-is-active-hotspot") << 0 << "$hs" << "player.hotspot.title" << "\"%1\"" << QStringList{"player.hotspot.title"}
                                               << IntList{ActiveHotspot};
    QTest::newRow("hotspot-hs-is-own-hotspot") << 1 << "$hs" << "player._(me.hotspot.title)" << "\"%1\""
                                               << QStringList{"player._(me.hotspot.title)"} << IntList{ChangeNode};
    // A code the scope does not know is kept as plain text, with no parameter and no event.
    QTest::newRow("hap-outside-template-stays") << 0 << "$(hap)" << "\"$(hap)\"" << "\"$(hap)\"" << QStringList() << IntList();
    // The short form stops at "$hDm", so the "i" is text; one decimal is used when no precision is
    // given.
    QTest::newRow("hotspot-short-hDmi-is-hDm-and-i")
        << 1 << "$hDmi" << "(Number(me.hotspot.distance)).toFixed(1)+\"i\"" << "\"%1i\""
        << QStringList{"(Number(me.hotspot.distance)).toFixed(1)"} << IntList{ChangeNode};
    // In brackets the longer name is matched and the factor applied: a distance of 1609 gives
    // 0.9998, shown as "1.0".
    QTest::newRow("hotspot-bracketed-hDmi-miles")
        << 1 << "$(hDmi)" << "(Number(me.hotspot.distance * 0.000621371)).toFixed(1)" << "\"%1\""
        << QStringList{"(Number(me.hotspot.distance * 0.000621371)).toFixed(1)"} << IntList{ChangeNode};
    QTest::newRow("hotspot-precision-3") << 1 << "$(hDm:3)" << "(Number(me.hotspot.distance)).toFixed(3)" << "\"%1\""
                                         << QStringList{"(Number(me.hotspot.distance)).toFixed(3)"} << IntList{ChangeNode};
    // In brackets the precision is a single digit. Two digits make the whole code unknown, and it
    // stays as text.
    QTest::newRow("hotspot-two-digits-bracketed-stay") << 1 << "$(hDm:12)" << "\"$(hDm:12)\"" << "\"$(hDm:12)\"" << QStringList()
                                                       << IntList();
    // The short form takes ":1" as the precision and leaves the "2". The format "%12" is therefore
    // marker %1 followed by the text's own 2, with one parameter.
    QTest::newRow("hotspot-two-digits-short-takes-one")
        << 1 << "$hDm:12" << "(Number(me.hotspot.distance)).toFixed(1)+\"2\"" << "\"%12\""
        << QStringList{"(Number(me.hotspot.distance)).toFixed(1)"} << IntList{ChangeNode};
    QTest::newRow("hotspot-short-hid-is-hi-and-d") << 1 << "$hid" << "me.hotspot.id+\"d\"" << "\"%1d\"" << QStringList{"me.hotspot.id"}
                                                   << IntList{ChangeNode};
    // The braces belong to the parameter, not to the format, so the complete node link is one
    // value.
    QTest::newRow("clone-node-link") << 2 << "$hu" << "\"{\"+me.fhNodeId+\"}\"" << "\"%1\"" << QStringList{"\"{\"+me.fhNodeId+\"}\""}
                                     << IntList();
    QTest::newRow("clone-tag-follows-cloner") << 2 << "$(ctag)" << "me.fhTag" << "\"%1\"" << QStringList{"me.fhTag"} << IntList{Cloner};
    // The distance is computed between the current node and the clone's node, then scaled: 1234
    // gives "1.23".
    QTest::newRow("clone-distance-km")
        << 2 << "$(hDk:2)" << "(player.getNodeDistance(player.getCurrentNode(), me.fhNodeId) * 0.001).toFixed(2)" << "\"%1\""
        << QStringList{"(player.getNodeDistance(player.getCurrentNode(), me.fhNodeId) * 0.001).toFixed(2)"} << IntList();
    QTest::newRow("clone-parent-title") << 3 << "$hs" << "me.fhUserdata.title" << "\"%1\"" << QStringList{"me.fhUserdata.title"}
                                        << IntList();
    // The last argument is the id of the element's own hotspot, else that of the active hotspot,
    // else an empty string.
    const QString value = QStringLiteral("player.getVariableValue('count', me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : ''))");
    QTest::newRow("variable-main-plain-value") << 0 << "$(*count)" << value << "\"%1\"" << QStringList{value} << IntList{Timer};
    QTest::newRow("variable-clone-userdata-property")
        << 2 << "$(*room)" << "player.getNodeUserdataPropValue(me.fhUserdata.nodeid, 'room')" << "\"%1\""
        << QStringList{"player.getNodeUserdataPropValue(me.fhUserdata.nodeid, 'room')"} << IntList{Timer};
    // Without the closing bracket the name has no end, so nothing is replaced.
    QTest::newRow("variable-without-close-stays") << 0 << "$(*count" << "\"$(*count\"" << "\"$(*count\"" << QStringList() << IntList();
    // The user's text is a string, never code.
    QTest::newRow("quote-backslash-break-script-escaped")
        << 0 << "a\"b\\c\nd</script>'" << "\"a\\\"b\\\\c\\nd<\\/script>\\'\"" << "\"a\\\"b\\\\c\\nd<\\/script>\\'\"" << QStringList()
        << IntList();
}

// Scripts are not allowed in these rows; scriptValues covers that flag.
void TestJsPlaceholderExpression::textExpression()
{
    QFETCH(int, scope);
    QFETCH(QString, text);
    QFETCH(QString, expression);
    QFETCH(QString, format);
    QFETCH(QStringList, parameters);
    QFETCH(IntList, events);
    Fixture f;
    JsPlaceholderExpression e(text);
    // The results are written into the expression object itself, so it is read only after this
    // call.
    f.scopes[scope]->textExpressionCode(e, false);
    QCOMPARE(e.expression, expression);
    QCOMPARE(e.translationFormat, format);
    QCOMPARE(e.parameters, parameters);
    QCOMPARE(e.updateEvents, events);
}

void TestJsPlaceholderExpression::scriptValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowScript");
    QTest::addColumn<QString>("expression");
    // The prefix is matched in any letter case, and the spaces around the code are removed. What
    // is left is code, without quotes.
    QTest::newRow("script-capitals-trimmed") << "JavaScript:  doIt(); " << true << "doIt();";
    // With the flag off the same text is an ordinary string, with prefix and spaces kept.
    QTest::newRow("script-not-allowed-is-text") << "JavaScript:  doIt(); " << false << "\"JavaScript:  doIt(); \"";
    // An empty text still gives a valid script value, a pair of quotes, and not an empty
    // expression.
    QTest::newRow("empty-is-empty-string") << "" << true << "\"\"";
}

void TestJsPlaceholderExpression::scriptValues()
{
    QFETCH(QString, text);
    QFETCH(bool, allowScript);
    QFETCH(QString, expression);
    Fixture f;
    JsPlaceholderExpression e(text);
    f.scopes[0]->textExpressionCode(e, allowScript);
    QCOMPARE(e.expression, expression);
    // For these texts, which hold no "$" codes, the source ends up equal to the expression.
    QCOMPARE(e.source, expression);
}

void TestJsPlaceholderExpression::singleQuotedSplices()
{
    Fixture f;
    JsPlaceholderExpression e(QStringLiteral("'at $(node) or $node'"));
    // Set before the codes are replaced, because each splice closes and reopens the string with
    // this quote.
    e.singleQuoted = true;
    f.scopes[0]->nodePlaceholderCode(e);
    // Called by hand here, since the test uses a single replacement step and not
    // textExpressionCode. It removes the empty '' left after the last code.
    e.simplify();
    QCOMPARE(e.expression, QStringLiteral("'at '+player.getCurrentNode()+' or '+player.getCurrentNode()"));
    // In a clone the node link keeps the record's quotes.
    JsPlaceholderExpression link(QStringLiteral("'go $hu'"));
    link.singleQuoted = true;
    f.scopes[2]->cloneElementPlaceholderCode(link);
    link.simplify();
    QCOMPARE(link.expression, QStringLiteral("'go '+'{'+me.fhNodeId+'}'"));
}

void TestJsPlaceholderExpression::replaceKeepsMarkersInOrder()
{
    // Three codes replaced in an order unlike the text's: the markers and
    // parameters end up in the order of appearance, "%1" never read as the
    // start of "%12".
    JsPlaceholderExpression e(QStringLiteral("\"$c $b $a $c\""));
    // Numbers shift as codes are added: first A is %1; then B, which stands before it, takes %1
    // and A moves to %2; then C takes %1 for both of its places, with B at %2 and A at %3.
    replacePlaceholder(e, QStringLiteral("a"), QStringLiteral("A"), true);
    replacePlaceholder(e, QStringLiteral("b"), QStringLiteral("B"), true);
    replacePlaceholder(e, QStringLiteral("c"), QStringLiteral("C"), true);
    QCOMPARE(e.translationFormat, QStringLiteral("\"%1 %2 %3 %1\""));
    QCOMPARE(e.parameters, (QStringList{"C", "B", "A"}));
    // Without simplify() the empty strings at both ends are still there.
    QCOMPARE(e.expression, QStringLiteral("\"\"+C+\" \"+B+\" \"+A+\" \"+C+\"\""));
    // A code that is not there changes nothing.
    replacePlaceholder(e, QStringLiteral("zz"), QStringLiteral("Z"), true);
    QCOMPARE(e.parameters.size(), 3);
}

// Notes an event when a text differs from the last one seen; the old text moves on only together
// with a newly added event.
void TestJsPlaceholderExpression::trackTextChange()
{
    Fixture f;
    QList<int> events;
    QString old = QStringLiteral("a");
    // Equal texts: no event is added.
    f.scopes[0]->trackTextChange(&events, 10, QStringLiteral("a"), &old);
    QCOMPARE(events, IntList());
    // A different text adds the event and becomes the new old text.
    f.scopes[0]->trackTextChange(&events, 10, QStringLiteral("b"), &old);
    QCOMPARE(events, IntList{10});
    QCOMPARE(old, QStringLiteral("b"));
    // Event 10 is already in the list, so the old text stays "b" although "c" differs.
    f.scopes[0]->trackTextChange(&events, 10, QStringLiteral("c"), &old);
    QCOMPARE(old, QStringLiteral("b"));
    // A null list is accepted and leaves the old text alone.
    f.scopes[0]->trackTextChange(nullptr, 12, QStringLiteral("d"), &old);
    QCOMPARE(old, QStringLiteral("b"));
}

QTEST_GUILESS_MAIN(TestJsPlaceholderExpression)
#include "tst_jsplaceholderexpression.moc"
