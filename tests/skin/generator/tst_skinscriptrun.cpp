// Generated scripts pass `node --check` and run with the real player runtime
// in jsdom: the skin's nodes exist under their code names with their classes,
// places and styles, and every player member the scripts name exists.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "jsplayerinterface.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

class TestSkinScriptRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scriptsRunWithPlayer_data();
    void scriptsRunWithPlayer();
    void playerOffersInterface();
    void unusualVariablesRun();

private:
    // Writes the script, checks its syntax and runs it; the runner's report.
    QJsonObject run(const QStringList &lines, const QStringList &extra = {});
    QTemporaryDir m_dir;
    int m_count = 0;
};

void TestSkinScriptRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
}

QJsonObject TestSkinScriptRun::run(const QStringList &lines, const QStringList &extra)
{
    return SkinScriptRunner::run(QDir(m_dir.path()), QStringLiteral("skin%1").arg(++m_count), lines, extra);
}

struct Fixture {
    SkinSPtr skin;
    QString element;                      // code name to look at
    QString parent;                       // code name of its parent node, "divSkin" at the top
    QString className;
    QMap<QString, QString> style;         // computed values that must match
    QMap<QString, QString> attributes;
};
Q_DECLARE_METATYPE(Fixture)

static Fixture imageFixture()
{
    Fixture f;
    f.skin = newSkin();
    auto image = add<SkinElementResizable>(f.skin->root, SkinKind::Image, QStringLiteral("Menu Button"));
    image->width = 100;
    image->height = 50;
    image->x = 10;
    image->y = 20;
    image->handCursor = true;
    image->cssClasses = QStringLiteral("big, red");
    const SkinElementSPtr second = add(f.skin->root, SkinKind::Element, QStringLiteral("menu button"));
    // A quote in a CSS position ends no string.
    second->useXPosCSS = true;
    second->xPosCSS = QStringLiteral("1px';window.injected=1;//");
    f.element = QStringLiteral("menu_button");
    f.parent = QStringLiteral("divSkin");
    f.className = QStringLiteral("fhskin fhskin_image big red");
    f.style = {{"position", "absolute"}, {"left", "10px"}, {"top", "20px"}, {"width", "100px"}, {"height", "50px"},
               {"cursor", "pointer"}, {"visibility", "inherit"}, {"pointer-events", "auto"}};
    return f;
}

static Fixture nestedFixture()
{
    Fixture f;
    f.skin = newSkin();
    auto box = add<SkinElementAbstractRectangle>(f.skin->root, SkinKind::Rectangle, QStringLiteral("Box"));
    box->width = 200;
    box->height = 100;
    box->borderWidth = 2;
    box->anchor = 4;
    box->y = -5;
    box->alpha = 0.5f;
    auto area = add<SkinElementResizable>(box, SkinKind::Container, QStringLiteral("area"));
    area->width = 50;
    auto inner = add(area, SkinKind::Element, QStringLiteral("2nd.item"));
    inner->anchor = 8;
    inner->x = 3;
    inner->y = 4;
    inner->zIndex = 7;
    inner->permeable = true;
    inner->ariaLabel = QStringLiteral("It's </script>");
    inner->ariaRole = QStringLiteral("button');window.injected=1;//");
    inner->cssStyles = QStringLiteral("font-family: 'Open Sans';");
    f.element = QStringLiteral("_2nditem");
    f.parent = QStringLiteral("area");
    f.className = QStringLiteral("fhskin fhskin_element "); // no classes of its own: the blank stays
    f.style = {{"position", "absolute"}, {"right", "3px"}, {"bottom", "4px"}, {"z-index", "7"}, {"pointer-events", "none"}};
    f.attributes = {{"role", "button');window.injected=1;//"}, {"aria-label", "It's </script>"}};
    return f;
}

static Fixture styledFixture()
{
    Fixture f;
    f.skin = newSkin();
    f.skin->embeddedStylesheet = QStringLiteral(".icon:before { content: \"\\e900\"; }\n.odd { content: '\\uZZ'; }");
    f.skin->marginLeft = 5;
    auto text = add<SkinElementText>(f.skin->root, SkinKind::Text, QStringLiteral("Label"));
    text->autoSize = true;
    text->anchor = 1;
    text->angle = 90;
    f.skin->filePath = QStringLiteral("/tmp/line\nbreak.fhsk");
    f.element = QStringLiteral("label");
    f.parent = QStringLiteral("divSkin");
    f.className = QStringLiteral("fhskin fhskin_text ");
    f.style = {{"width", "auto"}, {"height", "auto"}};
    return f;
}

// An element of a kind this version does not know, read from a document:
// it stands as a plain element and its text child is built inside it.
static Fixture unknownKindFixture()
{
    Fixture f;
    const SkinSPtr made = newSkin();
    auto holder = add<SkinElementResizable>(made->root, SkinKind::Container, QStringLiteral("holo"));
    holder->x = 30;
    holder->y = 40;
    auto text = add<SkinElementText>(holder, SkinKind::Text, QStringLiteral("inner"));
    text->x = 5;
    text->y = 6;
    text->text = QStringLiteral("kept");
    QByteArray xml = made->toXml(nullptr);
    xml.replace("<type>container</type>", "<type>hologram</type>");
    f.skin = newSkin();
    if (f.skin->fromXml(xml, nullptr) != 0 || f.skin->unknownKinds != QStringList{QStringLiteral("hologram")})
        qWarning() << "the document with the unknown kind did not read as expected";
    f.element = QStringLiteral("inner");
    f.parent = QStringLiteral("holo");
    f.className = QStringLiteral("fhskin fhskin_text ");
    f.style = {{"position", "absolute"}, {"left", "5px"}, {"top", "6px"}};
    return f;
}

void TestSkinScriptRun::scriptsRunWithPlayer_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::newRow("image-top-level") << imageFixture();
    QTest::newRow("nested-in-container") << nestedFixture();
    QTest::newRow("styled-text") << styledFixture();
    QTest::newRow("child-of-unknown-kind") << unknownKindFixture();
}

void TestSkinScriptRun::scriptsRunWithPlayer()
{
    QFETCH(Fixture, fixture);
    const QStringList lines = script(fixture.skin);
    // User texts that try to leave their strings must stay text.
    const QString probe = SkinScriptRunner::writeFile(QDir(m_dir.path()), QStringLiteral("probe.js"),
                                                      QStringLiteral("return { injected: window.injected || 0 };"));
    const QJsonObject report = run(lines, {QStringLiteral("--probe"), probe});
    QVERIFY2(!report.isEmpty(), "the script passes node --check and runs");
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    QVERIFY(report.value("skinObj").toBool());
    const QJsonObject elements = report.value("elements").toObject();
    const QJsonObject e = elements.value(fixture.element).toObject();
    QVERIFY2(!e.isEmpty(), qPrintable(QJsonDocument(elements).toJson()));
    QCOMPARE(e.value("className").toString(), fixture.className);
    QCOMPARE(e.value("parent").toString(), fixture.parent);
    QVERIFY(e.value("hasUpdatePosition").toBool());
    const QJsonObject style = e.value("style").toObject();
    for (auto it = fixture.style.constBegin(); it != fixture.style.constEnd(); ++it)
        QCOMPARE(style.value(it.key()).toString(), it.value());
    const QJsonObject attributes = e.value("attributes").toObject();
    for (auto it = fixture.attributes.constBegin(); it != fixture.attributes.constEnd(); ++it)
        QCOMPARE(attributes.value(it.key()).toString(), it.value());
    QCOMPARE(report.value("missing").toArray(), QJsonArray());
    QCOMPARE(report.value("probe").toObject().value("injected").toInt(), 0);
}

void TestSkinScriptRun::playerOffersInterface()
{
    // The embedded style sheet keeps its backslashes on the way to the page.
    const Fixture f = styledFixture();
    const QJsonObject report = run(script(f.skin), {QStringLiteral("--interface"), skinPlayerInterface().join(',')});
    QVERIFY(!report.isEmpty());
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
    QCOMPARE(report.value("interfaceMissing").toArray(), QJsonArray());
    bool found = false;
    for (const QJsonValue &v : report.value("headStyles").toArray()) {
        if (v.toString() == QStringLiteral(".icon:before { content: \"\\e900\"; } .odd { content: \"\\uZZ\"; }"))
            found = true;
    }
    QVERIFY2(found, qPrintable(QJsonDocument(report.value("headStyles").toArray()).toJson()));
    // The names the generated code uses are all in the interface table.
    for (const QJsonValue &v : report.value("members").toArray())
        QVERIFY2(skinPlayerInterface().contains(v.toString()), qPrintable(v.toString()));
}

// A variable named with a quote and a blank, watched by a logic block, and a
// hotspot variable starting at a bare name: the script still parses and
// runs, and the generator names both variables in its warnings.
void TestSkinScriptRun::unusualVariablesRun()
{
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("it's on"), 2, QStringLiteral("true"));
    addVariable(skin, QStringLiteral("target"), 3, QStringLiteral("lobby"), 1);
    const SkinElementSPtr box = add(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
    const SkinElementLogicBlockSPtr block = addLogicBlock(box, SkinLogicProperty::Visible);
    addExpression(block, QStringLiteral("false"), {{18, 0, QStringLiteral("false"), 0, QStringLiteral("it's on")}});
    auto generator = prepared(skin);
    const QStringList lines = generator->generate();
    QVERIFY(lines.join('\n').contains(QStringLiteral("player.addVariable('target', 3, \"lobby\"")));
    QCOMPARE(generator->warnings,
             (QStringList{JavaScriptSkin::variableNameWarning(QStringLiteral("it's on")),
                          JavaScriptSkin::variableValueWarning(QStringLiteral("target"), QStringLiteral("lobby"))}));
    const QJsonObject report = run(lines);
    QVERIFY2(!report.isEmpty(), "the script did not parse or run");
    QCOMPARE(report.value("errors").toArray(), QJsonArray());
}

QTEST_GUILESS_MAIN(TestSkinScriptRun)
#include "tst_skinscriptrun.moc"
