// Logic blocks, skin variables and texts run in a page (jsdom) with the
// real player runtime: a variable change re-evaluates the blocks that read
// it, texts follow the tour language, and a compare value holding code
// stays a string.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinrecords.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

class TestSkinLogicRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageAnswers_data();
    void pageAnswers();

private:
    QJsonObject m_report;
    QTemporaryDir m_dir;
};

void TestSkinLogicRun::initTestCase()
{
    initEnumTables();
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    QVERIFY(m_dir.isValid());
    const SkinSPtr skin = newSkin();
    addVariable(skin, QStringLiteral("v"), 2, QStringLiteral("false"));
    const Cond vTrue{18, 0, QStringLiteral("true"), 0, QStringLiteral("v")};

    // Shown while v holds.
    const SkinElementSPtr panel = add(skin->root, SkinKind::Rectangle, QStringLiteral("panel"));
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
    addExpression(turn, QStringLiteral("5"), {{2, 0, QStringLiteral("false")}});

    // A variable set by its own block from v; back to its initial value when v fails.
    const SkinElementLogicBlockSPtr own = addVariableBlock(addVariable(skin, QStringLiteral("count"), 1, QStringLiteral("2")));
    addExpression(own, QStringLiteral("5"), {vTrue});

    // Compare values that try to leave their term.
    const SkinElementSPtr guarded = add(skin->root, SkinKind::Rectangle, QStringLiteral("guarded"));
    addExpression(addLogicBlock(guarded, SkinLogicProperty::Alpha), QStringLiteral("0.5"),
                  {{15, 0, QStringLiteral("1); window.hacked=1; (1")}, {29, 0, QStringLiteral("a'); window.hacked=2; ('")}});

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
    QCOMPARE(SkinScriptRunner::runProblem(m_report), QByteArray());
}

void TestSkinLogicRun::pageAnswers_data()
{
    QTest::addColumn<QString>("key");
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
    QTest::newRow("compare-values-run-no-code") << "hacked" << QJsonValue("undefined");
    QTest::newRow("guarded-block-still-evaluates") << "guardedOpacity" << QJsonValue("1");
}

void TestSkinLogicRun::pageAnswers()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, answer);
    QCOMPARE(m_report.value(QStringLiteral("probe")).toObject().value(key), answer);
}

QTEST_GUILESS_MAIN(TestSkinLogicRun)
#include "tst_skinlogicrun.moc"
