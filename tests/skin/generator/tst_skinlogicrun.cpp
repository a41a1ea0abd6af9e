// Logic blocks, skin variables and texts run in a page (jsdom) with the
// real player runtime: a variable change re-evaluates the blocks that read
// it, texts follow the tour language, and a compare value holding code
// stays a string.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

// The page is run once in initTestCase() and its answers are stored, so every row of pageAnswers()
// merely looks up one key. The last test builds a second, larger skin and runs a page of its own.
class TestSkinLogicRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageAnswers_data();
    void pageAnswers();
    void everyPropertyInEveryScopeRuns();

private:
    QJsonObject m_report;
    // Shared by both page runs, which use the different base names "skin" and "every" so that
    // neither overwrites the other's files.
    QTemporaryDir m_dir;
};

void TestSkinLogicRun::initTestCase()
{
    initEnumTables();
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    QVERIFY(m_dir.isValid());
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("v"), 2, QStringLiteral("false"));
    // Holds while v is true. The blocks below share it, so one change of v in the probe drives
    // them together.
    const Cond vTrue{18, 0, QStringLiteral("true"), 0, QStringLiteral("v")};

    // Shown while v holds.
    const SkinElementSPtr panel = add(skin->root, SkinKind::Rectangle, QStringLiteral("panel"));
    // Hidden by design, so that the element becomes visible through its block alone.
    panel->visible = false;
    addExpression(addLogicBlock(panel, SkinLogicProperty::Visible), QStringLiteral("true"), {vTrue});

    // Its text switches with v, and both texts translate.
    const auto status = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("status"));
    status->text = QStringLiteral("Closed");
    addExpression(addLogicBlock(status, SkinLogicProperty::Text), QStringLiteral("Open"), {vTrue});

    // A text with two parameters.
    add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("label"))->text = QStringLiteral("$(ap) of $(at)");

    // Additive: every true state adds its turn to the designed angle.
    const SkinElementSPtr dial = add(skin->root, SkinKind::Rectangle, QStringLiteral("dial"));
    dial->angle = 10;
    const SkinElementLogicBlockSPtr turn = addLogicBlock(dial, SkinLogicProperty::Angle, true);
    addExpression(turn, QStringLiteral("30"), {vTrue});
    // This state holds whatever v is, so the dial reads 10 + 5 = 15 at first and 10 + 30 + 5 = 45
    // once v is true.
    addExpression(turn, QStringLiteral("5"), {{2, 0, QStringLiteral("false")}});

    // A variable set by its own block from v; back to its initial value when v fails.
    const SkinElementLogicBlockSPtr own = addVariableBlock(addVariable(skin, QStringLiteral("count"), 1, QStringLiteral("2")));
    addExpression(own, QStringLiteral("5"), {vTrue});

    // Compare values that try to leave their term.
    const SkinElementSPtr guarded = add(skin->root, SkinKind::Rectangle, QStringLiteral("guarded"));
    // The first value would close a parenthesis and the second a quoted string if they were pasted
    // into the condition as they are. Either would then set window.hacked, which the probe looks
    // for.
    addExpression(addLogicBlock(guarded, SkinLogicProperty::Alpha), QStringLiteral("0.5"),
                  {{15, 0, QStringLiteral("1); window.hacked=1; (1")}, {29, 0, QStringLiteral("a'); window.hacked=2; ('")}});

    // The order of the steps matters. The first readings come before any change, then v goes to
    // true, false and true again, so that the status text reads Open when the language changes, as
    // only that text has a translation. The labels are matched by pattern because their numbers
    // depend on the view. The string is never passed to arg(), so %1 and %2 reach the page
    // untouched.
    const QString probe = QStringLiteral(
        "const out = {};"
        "const text = (n) => skin['_' + n].fhTextDiv.innerHTML;"
        "out.hiddenBefore = skin._panel.style.visibility;"
        "out.statusBefore = text('status');"
        "out.dialBefore = skin._dial.fhParameter.a;"
        "out.countBefore = pano.getVariableValue('count');"
        "pano.setVariableValue('v', true);"
        "out.shownAfter = skin._panel.style.visibility;"
        "out.statusAfter = text('status');"
        "out.dialAfter = skin._dial.fhParameter.a;"
        "out.countAfter = pano.getVariableValue('count');"
        "pano.setVariableValue('v', false);"
        "out.hiddenAgain = skin._panel.style.visibility;"
        "out.countAgain = pano.getVariableValue('count');"
        "pano.setVariableValue('v', true);"
        "pano.addTranslations({ languages: ['en', 'de'], projectLanguage: 'en',"
        "  translations: { '%1 of %2': ['', '%1 von %2'], 'Open': ['', 'Offen'] } });"
        "out.labelEnglish = /^-?[0-9.]+ of -?[0-9.]+$/.test(text('label'));"
        "pano.setLanguage('de');"
        "out.labelGerman = /^-?[0-9.]+ von -?[0-9.]+$/.test(text('label'));"
        "out.statusGerman = text('status');"
        "out.hacked = typeof window.hacked;"
        "out.guardedOpacity = skin._guarded.style.opacity;"
        "return out;");
    const QDir dir(m_dir.path());
    m_report = SkinScriptRunner::run(dir, QStringLiteral("skin"), script(skin),
                                     {QStringLiteral("--probe"), SkinScriptRunner::writeFile(dir, QStringLiteral("probe.js"), probe)});
    // A script error stops here, and Qt Test then runs none of the rows, which would have nothing
    // to read.
    QCOMPARE(SkinScriptRunner::runProblem(m_report), QByteArray());
}

void TestSkinLogicRun::pageAnswers_data()
{
    QTest::addColumn<QString>("key");
    // The answers are typed JSON values, so the number 2 and the string "2" count as different.
    QTest::addColumn<QJsonValue>("answer");
    QTest::newRow("hidden-while-variable-false") << "hiddenBefore" << QJsonValue("hidden");
    QTest::newRow("shown-on-varchanged") << "shownAfter" << QJsonValue("inherit");
    QTest::newRow("hidden-again") << "hiddenAgain" << QJsonValue("hidden");
    QTest::newRow("designed-text-first") << "statusBefore" << QJsonValue("Closed");
    QTest::newRow("text-of-the-state") << "statusAfter" << QJsonValue("Open");
    QTest::newRow("state-text-translates") << "statusGerman" << QJsonValue("Offen");
    QTest::newRow("two-parameter-text-english") << "labelEnglish" << QJsonValue(true);
    QTest::newRow("two-parameter-text-translates") << "labelGerman" << QJsonValue(true);
    QTest::newRow("additive-angle-one-state") << "dialBefore" << QJsonValue(15);
    QTest::newRow("additive-angle-both-states") << "dialAfter" << QJsonValue(45);
    QTest::newRow("variable-block-keeps-declared-value") << "countBefore" << QJsonValue(2);
    QTest::newRow("variable-block-sets-value") << "countAfter" << QJsonValue(5);
    QTest::newRow("variable-block-writes-initial-again") << "countAgain" << QJsonValue(2);
    // This is the string that typeof returns for a variable nobody set, not a missing answer.
    QTest::newRow("compare-values-run-no-code") << "hacked" << QJsonValue("undefined");
    // The conditions are false, so 0.5 is not applied. An opacity of 1 shows that the block ran to
    // its end, because a style nobody wrote would read as an empty string.
    QTest::newRow("guarded-block-still-evaluates") << "guardedOpacity" << QJsonValue("1");
}

void TestSkinLogicRun::pageAnswers()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, answer);
    // A key the probe did not return gives an undefined value, which equals none of the expected
    // answers.
    QCOMPARE(m_report.value(QStringLiteral("probe")).toObject().value(key), answer);
}

// One block of every property, absolute and additive, on the element kinds
// they are meant for, in the main scope, a cloner and a hotspot template,
// with variables of each kind: the script passes node --check and builds
// without script errors or unknown player members.
void TestSkinLogicRun::everyPropertyInEveryScopeRuns()
{
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("flag"), 2, QStringLiteral("false"));
    // The quote inside the value must survive being written into the script as a string.
    addExpression(addVariableBlock(addVariable(skin, QStringLiteral("words"), 0, QStringLiteral("a"))), QStringLiteral("b'c"),
                  {{2, 0, QStringLiteral("true")}});
    // Additive on a number: once flag is true the block adds 2 to the initial 1, and the probe
    // expects 3.
    addExpression(addVariableBlock(addVariable(skin, QStringLiteral("sum"), 1, QStringLiteral("1")), true), QStringLiteral("2"),
                  {{18, 0, QStringLiteral("true"), 0, QStringLiteral("flag")}});
    addExpression(addVariableBlock(addVariable(skin, QStringLiteral("onspot"), 0, QStringLiteral("x"), 1)), QStringLiteral("y"),
                  {{38, 2, QStringLiteral("50")}});
    // flag || over && parent down: holds once flag is set.
    const Cond when{18, 0, QStringLiteral("true"), 1, QStringLiteral("flag")};
    // The fourth field joins a condition to the next one, 1 for or and 0 for and. As the and binds
    // tighter, flag alone is enough although the mouse is neither over the element nor pressed.
    const Cond over{3, 0, QStringLiteral("true"), 0};
    const Cond parentDown{6, 0, QStringLiteral("true")};
    // Puts the same set of blocks and a modifier on whatever element it gets, so that the
    // generated code can be compared across scopes. Some of the properties do not fit every
    // element kind, and the script has to run all the same.
    const auto fill = [&](const SkinElementSPtr &e) {
        const auto block = [&](int property, const QString &value, bool additive = false) {
            const SkinElementLogicBlockSPtr b = addLogicBlock(e, property, additive);
            // Properties with an even number get a transition and the others do not, so both forms
            // are generated.
            b->transitionEnabled = property % 2 == 0;
            b->transitionTime = 200;
            addExpression(b, value, {when, over, parentDown});
            // A second state whose compare value is itself a placeholder, so that placeholders are
            // covered in conditions as well as in texts.
            addExpression(b, value, {{7, 2, QStringLiteral("$(ap)")}});
        };
        // The values below vary in form on purpose: pairs with a dash in place of a number, a
        // colour with a fourth part, four sides divided by bars and a colour given by name.
        block(SkinLogicProperty::Position, QStringLiteral("5/-"), true);
        block(SkinLogicProperty::Size, QStringLiteral("50/40"));
        block(SkinLogicProperty::Scaling, QStringLiteral("2/-"));
        block(SkinLogicProperty::Angle, QStringLiteral("30"), true);
        block(SkinLogicProperty::Visible, QStringLiteral("true"));
        block(SkinLogicProperty::Alpha, QStringLiteral("0"));
        block(SkinLogicProperty::BackgroundColor, QStringLiteral("1/2/3/4"));
        block(SkinLogicProperty::BorderColor, QStringLiteral("1/2/3|4/5/6|7/8/9|red"));
        block(SkinLogicProperty::BorderRadius, QStringLiteral("1|2|3|4"));
        block(SkinLogicProperty::ImageBorderRadius, QStringLiteral("5"));
        block(SkinLogicProperty::Text, QStringLiteral("Now $(ap)"));
        block(SkinLogicProperty::TextColor, QStringLiteral("9/9/9"));
        block(SkinLogicProperty::TabIndex, QStringLiteral("2"));
        block(SkinLogicProperty::CssClasses, QStringLiteral("a,b"));
        auto modifier = SkinElementModifierSPtr::create(e);
        modifier->modifierSource = 7;
        modifier->modifierType = 1;
        e->modifiers << modifier;
    };
    const SkinElementSPtr holder = add(skin->root, SkinKind::Container, QStringLiteral("holder"));
    // The element shares its name with the variable declared above. The probe reaches the element
    // through skin._words and would reach the variable through the player.
    const auto text = add<SkinElementText>(holder, SkinKind::Text, QStringLiteral("words"));
    text->autoSize = true;
    text->anchor = 4;
    fill(text);
    const SkinElementSPtr centred = add(holder, SkinKind::Rectangle, QStringLiteral("centred"));
    centred->anchor = 4;
    centred->useXPosCSS = true;
    // The position is a CSS expression here, so the position block has to add its offset to
    // something that is not a plain number.
    centred->xPosCSS = QStringLiteral("calc(10%+5px)");
    fill(centred);
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("list"));
    // The number of clones depends on flag too, so setting the variable in the probe also changes
    // the cloner's repeat count.
    addExpression(addLogicBlock(cloner, SkinLogicProperty::ClonerRepeat), QStringLiteral("3"), {when});
    fill(add(cloner, SkinKind::Rectangle, QStringLiteral("item")));
    const SkinElementSPtr spot = add(skin->root, SkinKind::Hotspot, QStringLiteral("spot"));
    fill(add(spot, SkinKind::Text, QStringLiteral("caption")));
    const SkinElementSPtr timer = add(skin->root, SkinKind::Timer, QStringLiteral("clock"));
    addExpression(addLogicBlock(timer, SkinLogicProperty::Visible), QStringLiteral("false"), {{10, 0, QStringLiteral("true")}});

    // Setting flag makes the first state of each block hold. Moving the pan and raising the event
    // then makes the blocks that read the view evaluate again.
    const QString probe = QStringLiteral("pano.setVariableValue('flag', true); pano.setPan(40); pano.triggerEvent('positionchanged');"
                                         "return [pano.getVariableValue('sum'), skin._words.fhTextDiv.innerHTML];");
    const QDir dir(m_dir.path());
    const QJsonObject report = SkinScriptRunner::run(dir, QStringLiteral("every"), script(skin),
                                                     {QStringLiteral("--probe"), SkinScriptRunner::writeFile(dir, QStringLiteral("every.probe.js"), probe)});
    QCOMPARE(SkinScriptRunner::runProblem(report), QByteArray());
    const QJsonArray answer = report.value(QStringLiteral("probe")).toArray();
    QCOMPARE(answer.at(0).toInt(), 3);
    // Just the start of the text is compared, because the rest is the formatted value of the
    // placeholder.
    QVERIFY2(answer.at(1).toString().startsWith(QStringLiteral("Now ")), qPrintable(answer.at(1).toString()));
}

QTEST_GUILESS_MAIN(TestSkinLogicRun)
#include "tst_skinlogicrun.moc"
