// Text elements: the inner text node's style, the content as a translated
// update function or as a script expression, the listeners that re-run it,
// and the padding that rounded corners add.

#include "skingeneratortestsupport.h"

#include "jsplaceholderexpression.h"
#include "jsskinelementtext.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// Expands "$a" and "$b" the way the scope's placeholder pass records them:
// a splice, a numbered argument and the event after which the value changes.
class StandInScope : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    // Placeholder letter to its script code and the number of its update event. The map iterates
    // in key order, so arguments are numbered by letter and not by their place in the text.
    QMap<QString, QPair<QString, int>> codes;
    // The splice closes and reopens a double-quoted literal: "$a and $b" turns into "+A()+" and
    // "+player._(B)+" inside the quotes, while the translation format turns into "%1 and %2". A
    // placeholder that occurs twice shares one argument, since replace() changes all its
    // occurrences.
    void nodePlaceholderCode(JsPlaceholderExpression &e) override
    {
        for (auto it = codes.constBegin(); it != codes.constEnd(); ++it) {
            // Matching is by plain text, so no key may be the beginning of another: "$a" would
            // also match inside "$ab".
            const QString code = QLatin1Char('$') + it.key();
            // A key that the text doesn't use must record nothing, else its event would add a
            // listener that the row doesn't expect.
            if (!e.expression.contains(code))
                continue;
            e.expression.replace(code, QStringLiteral("\"+") + it.value().first + QStringLiteral("+\""));
            // Appended before the number is taken from the list's size, so numbering starts at %1.
            e.parameters << it.value().first;
            e.translationFormat.replace(code, QLatin1Char('%') + QString::number(e.parameters.size()));
            e.addUpdateEvent(it.value().second);
        }
    }
};
} // namespace

class TestJsSkinElementText : public QObject
{
    Q_OBJECT

private slots:
    void innerStyle_data();
    void innerStyle();
    void content_data();
    void content();
    void scrollingTextIsATabStop_data();
    void scrollingTextIsATabStop();
};

// The setup word picks the fields that innerStyle() sets. "top" matches no branch there and so
// covers the defaults. The present and absent entries are whole script lines, not parts of them.
void TestJsSkinElementText::innerStyle_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("autosize-takes-the-box-look") << "autosize"
        << QStringList{"hs+='width: auto;';", "hs+='height: auto;';", "hs+='background : #ffffff;';", "hs+='border : 1px solid #000000;';"}
        << QStringList{"hs+='width: 100%;';", "hs+='position: absolute;';"};
    // A top of 50% puts the text's upper edge at the middle of the box, and the translation pulls
    // it back by half its own height. A text 40 high in a box of 100 starts at 50, moves up by 20
    // and covers 30 to 70.
    QTest::newRow("middle-shifted-up") << "middle"
        << QStringList{"hs+='height: auto;';", "hs+='max-height: 100%;';", "hs+='position: absolute;';", "hs+='top: 50%;';",
                       "hs+='transform: translate(0, -50%);';"}
        << QStringList{"hs+='height: 100%;';", "hs+='background : #ffffff;';"};
    QTest::newRow("top-fills-height") << "top" << QStringList{"hs+='height: 100%;';", "hs+='width: 100%;';"}
        << QStringList{"hs+='position: absolute;';"};
    // The padding of 5 grows by 3 to 8.
    QTest::newRow("radius-12-adds-3") << "radius" << QStringList{"hs+='padding: 8px;';"} << QStringList{};
    // One common amount is added to all sides, not one per corner: the paddings 2, 3, 4, 5 each
    // grow by 1 although the radii are 1, 4, 2 and 0.
    QTest::newRow("split-padding-with-radius") << "splitpadding" << QStringList{"hs+='padding: 3px 4px 5px 6px;';"} << QStringList{};
    // Wrapping wins over eliding: text-overflow acts on a line that runs out of the box, which
    // wrapped text avoids.
    QTest::newRow("elide-with-wrap") << "elidewrap" << QStringList{"hs+='white-space: pre-line;';"}
        << QStringList{"hs+='text-overflow: ellipsis;';"};
    QTest::newRow("elide-alone") << "elide" << QStringList{"hs+='white-space: nowrap;';", "hs+='text-overflow: ellipsis;';"} << QStringList{};
    // 7 has no entry among the alignments, so the value stays empty. Browsers drop such a
    // declaration, and the text keeps the inherited alignment.
    QTest::newRow("align-out-of-table") << "align7" << QStringList{"hs+='text-align: ;';", "hs+='white-space: pre;';"} << QStringList{};
    // The inner CSS holds double quotes and a line break. The quotes come out escaped, and the
    // break with its indentation shrinks to one space, since a plain script literal can't span
    // lines.
    QTest::newRow("font-and-inner-css") << "font"
        << QStringList{"hs+='font-size: 18px;';", "hs+='font-weight: bold;';", "hs+=\"color: \\\"red\\\"; a: b\";",
                       "hs+='pointer-events: none;';", "hs+='overflow-y: auto;';"}
        << QStringList{"hs+='cursor: default;';"};
}

void TestJsSkinElementText::innerStyle()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto text = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"));
    text->text = QStringLiteral("Hello");
    // Cleared first, so that only the setups that name a padding produce one.
    text->padding = 0;
    if (setup == "autosize")
        text->autoSize = true;
    if (setup == "middle")
        text->textAlignVert = 1;
    if (setup == "radius") {
        text->borderRadius = 12;
        text->padding = 5;
    }
    if (setup == "splitpadding") {
        text->splitBorderRadius = true;
        text->borderRadiusSplitValues = {1, 4, 2, 0};
        text->splitPadding = true;
        text->paddingSplitValues = {2, 3, 4, 5};
    }
    if (setup == "elidewrap" || setup == "elide")
        text->elide = true;
    if (setup == "elidewrap")
        text->wordWrap = true;
    if (setup == "align7")
        text->textAlign = 7;
    if (setup == "font") {
        text->defaultFont = false;
        text->fontSize = 18;
        text->fontWeight = 1;
        text->cssStylesInner = QStringLiteral("color: \"red\";\n  a: b");
        text->permeable = true;
        text->handCursor = true;
        text->scrollBar = true;
    }
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(text)->elementProperties();
    // Compared as a run of three, since each line builds on the node made in the first. The update
    // function later reaches that node through fhTextDiv.
    QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("els=me._t__text=document.createElement('div');")), 3),
             (QStringList{"els=me._t__text=document.createElement('div');", "els.className='fhskin fhskin_textdiv';", "el.fhTextDiv=els;"}));
    // The inner style comes after the element's own and ends with its attribute.
    const qsizetype inner = lines.lastIndexOf(QStringLiteral("hs ='';"));
    QCOMPARE(lines.at(inner + 1), QStringLiteral("hs += 'box-sizing: border-box;';"));
    // From the reset of hs up to and including the line that sets the attribute, hence the + 1. If
    // that line were missing, indexOf() would return -1 and the slice would end elsewhere, which
    // the next check catches.
    const QStringList style = lines.mid(inner, lines.indexOf(QStringLiteral("els.setAttribute('style',hs);"), inner) - inner + 1);
    QCOMPARE(style.last(), QStringLiteral("els.setAttribute('style',hs);"));
    for (const QString &line : present)
        QVERIFY2(style.contains(line), qPrintable(line + "\n in \n" + style.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!style.contains(line), qPrintable(line));
    if (setup == "autosize") {
        // The element's own style carries no border or background then.
        const QStringList own = lines.mid(0, inner);
        // The blank before the colon is the generator's own spelling, as in 'border : 1px solid'.
        // Without it the search would match nothing and the check would pass for the wrong reason.
        QVERIFY(!own.join('\n').contains(QStringLiteral("border :")));
        QVERIFY(!own.join('\n').contains(QStringLiteral("background :")));
    }
    QCOMPARE(lines.last(), QStringLiteral("el.appendChild(els);"));
}

// A text that scrolls is reached by Tab where the keys scroll it: its inner node, the one that
// scrolls; a text that is a Tab stop itself, or that does not scroll, gets none.
void TestJsSkinElementText::scrollingTextIsATabStop_data()
{
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<bool>("innerStop");
    QTest::newRow("scrolling") << true << -1 << true;
    // The element itself already takes the focus here; an inner stop would make Tab halt twice at
    // one text.
    QTest::newRow("scrolling-and-a-tab-stop-itself") << true << 0 << false;
    QTest::newRow("not-scrolling") << false << -1 << false;
}

void TestJsSkinElementText::scrollingTextIsATabStop()
{
    QFETCH(bool, scrollBar);
    QFETCH(int, tabIndex);
    QFETCH(bool, innerStop);
    const SkinSPtr skin = newSkin();
    auto text = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"));
    text->text = QStringLiteral("Hello");
    text->scrollBar = scrollBar;
    text->tabIndex = tabIndex;
    auto generator = prepared(skin);
    const QStringList lines = generator->emitters.value(text)->elementProperties();
    QCOMPARE(lines.contains(QStringLiteral("els.setAttribute('tabindex', '0');")), innerStop);
}

void TestJsSkinElementText::content_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // the lines between the inner style and the final append
    // The node is written only when the new text differs from the one kept in fhText, and the
    // position is updated only after such a change. The closing call fills in the text once,
    // before any event.
    QTest::newRow("plain-hello-no-listener") << "Hello"
        << QStringList{"me._t.fhUpdateText=function() {", "\tvar params = [];", "\tvar hs = player._(\"Hello\", params);",
                       "\tif (hs!=this.fhText) {", "\t\tthis.fhText=hs;", "\t\tplayer.setPageText(this.fhTextDiv, hs);",
                       "\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();", "\t}", "}", "me._t.fhUpdateText();"};
    // The prefix is recognised in any letter case and cut off together with the outer blanks. The
    // rest is assigned as script, with no update function and no listener.
    QTest::newRow("script-text-any-case") << "JavaScript: player.getVariableValue('v') "
        << QStringList{"els.innerHTML=player.getVariableValue('v');"};
    QTest::newRow("script-keeps-its-semicolon") << "javascript:1+1;" << QStringList{"els.innerHTML=1+1;"};
    // A() is turned into a string and translated, whereas player._(B) is a translation already and
    // only becomes a string, so nothing is translated twice. Each of the two events gets its own
    // listener.
    QTest::newRow("two-events-two-listeners") << "$a and $b"
        << QStringList{"me._t.fhUpdateText=function() {", "\tvar params = [];", "\tparams.push(player._(String(A())));",
                       "\tparams.push(String(player._(B)));", "\tvar hs = player._(\"%1 and %2\", params);", "\tif (hs!=this.fhText) {",
                       "\t\tthis.fhText=hs;", "\t\tplayer.setPageText(this.fhTextDiv, hs);", "\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();",
                       "\t}", "}", "me._t.fhUpdateText();", "player.addListener('changenode', function() {", "\tme._t.fhUpdateText();",
                       "});", "player.addListener('positionchanged', function() {", "\tme._t.fhUpdateText();", "});"};
    // $a brings the same event as in the row above, yet no changenode listener appears: the timer
    // listener re-runs the text anyway.
    QTest::newRow("timer-event-alone") << "$a $c"
        << QStringList{"me._t.fhUpdateText=function() {", "\tvar params = [];", "\tparams.push(player._(String(A())));",
                       "\tparams.push(player._(String(C())));", "\tvar hs = player._(\"%1 %2\", params);", "\tif (hs!=this.fhText) {",
                       "\t\tthis.fhText=hs;", "\t\tplayer.setPageText(this.fhTextDiv, hs);", "\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();",
                       "\t}", "}", "me._t.fhUpdateText();", "player.addListener('timer', function() {", "\tme._t.fhUpdateText();", "});"};
    // A literal </script> would end the script block of an HTML page early. Script reads <\/ as
    // the same two characters, so the text shown doesn't change.
    QTest::newRow("quote-and-script-end-escaped") << "Say \"hi\" </script>"
        << QStringList{"me._t.fhUpdateText=function() {", "\tvar params = [];", "\tvar hs = player._(\"Say \\\"hi\\\" <\\/script>\", params);",
                       "\tif (hs!=this.fhText) {", "\t\tthis.fhText=hs;", "\t\tplayer.setPageText(this.fhTextDiv, hs);",
                       "\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();", "\t}", "}", "me._t.fhUpdateText();"};
}

void TestJsSkinElementText::content()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const SkinSPtr skin = newSkin();
    auto element = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("t"));
    element->text = text;
    auto generator = prepared(skin);
    StandInScope standIn(generator.get());
    // Each entry holds the code and its event number. In the rows above 5 leads to the timer
    // listener, while 10 and 12 lead to changenode and positionchanged.
    standIn.codes = {{"a", {"A()", 10}}, {"b", {"player._(B)", 12}}, {"c", {"C()", 5}}};
    JsSkinElement *emitter = generator->emitters.value(element);
    // The emitter now points to a local object that is destroyed before the generator, so it must
    // not be asked for code after this function's own call.
    emitter->scope = &standIn;
    const QStringList lines = emitter->elementProperties();
    const qsizetype from = lines.indexOf(QStringLiteral("els.setAttribute('style',hs);")) + 1;
    QCOMPARE(lines.mid(from, lines.size() - from - 1), expected);
}

QTEST_GUILESS_MAIN(TestJsSkinElementText)
#include "tst_jsskinelementtext.moc"
