// Element actions run in a page (jsdom) with the real player runtime: each
// button of one skin is clicked as often as its row says, then the page is
// asked what the target became. Toggles return to the element's own value,
// relative moves stop at their limit, Set Value reaches texts and timers,
// and a variable action leaves a value of the variable's type.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

struct RunRow {
    const char *name;
    int type;
    const char *value;
    const char *target;
    int clicks;
    const char *question; // a script expression asked after the clicks
    const char *answer;   // its value as JSON
    // For a variable action: the second value, and the target declared as
    // a skin variable of this type (-1: an element) with this initial value.
    const char *value2 = "";
    int variableType = -1;
    const char *initial = "";
};

// Each row's target is its own element or variable, so the rows do not meet.
const RunRow runRows[] = {
    {"setrotation-turns", 22, "30", "rot", 1, "skin._rot.style.transform.includes('rotate(30deg)')", "true"},
    {"togglerotation-twice-returns-to-stored-angle", 24, "90", "trot", 2, "skin._trot.fhParameter.a", "45"},
    {"togglescale-once-scales", 30, "2", "tsc", 1, "[skin._tsc.fhParameter.sx, skin._tsc.fhParameter.sy]", "[2,2]"},
    {"setscale-two-factors", 28, "2/3", "sc", 1, "[skin._sc.fhParameter.sx, skin._sc.fhParameter.sy, skin._sc.style.transform.replace(/ /g, '').includes('scale(2,3)')]", "[2,3,true]"},
    {"toggleposition-twice-home", 18, "10/20", "tpos", 2, "[skin._tpos.fhParameter.rx, skin._tpos.fhParameter.ry]", "[0,0]"},
    {"toggleposition-once-moves", 18, "10/20", "tpos1", 1, "[skin._tpos1.fhParameter.rx, skin._tpos1.fhParameter.ry]", "[10,20]"},
    {"setrelativeposition-stops-at-limit", 19, "30/0/50/0", "rel", 3, "skin._rel.fhParameter.rx", "50"},
    {"togglealpha-once-hides", 33, "0", "ta", 1, "[skin._ta.style.opacity, skin._ta.style.visibility]", "[\"0\",\"hidden\"]"},
    {"togglealpha-twice-returns", 33, "0", "ta2", 2, "[skin._ta2.style.opacity, skin._ta2.style.visibility]", "[\"1\",\"inherit\"]"},
    {"togglevisible-once-hides", 43, "", "tv", 1, "[skin._tv.style.visibility, skin._tv.fhVisible]", "[\"hidden\",false]"},
    {"togglevisible-twice-shows", 43, "", "tv2", 2, "[skin._tv2.style.visibility, skin._tv2.fhVisible]", "[\"inherit\",true]"},
    {"hide-then-flag", 34, "", "hd", 1, "[skin._hd.style.visibility, skin._hd.fhVisible]", "[\"hidden\",false]"},
    {"setvalue-text", 45, "Hello <b>you</b>", "txt", 1, "skin._txt.fhTextDiv.innerHTML", "\"Hello <b>you</b>\""},
    {"setvalue-timer-seconds", 45, "2", "tmr", 1, "skin._tmr.fhTimeout", "2000"},
    {"setzindex", 85, "7", "zi", 1, "skin._zi.style.zIndex", "\"7\""},
    {"remove-takes-out-of-layout", 80, "", "rm", 1, "skin._rm.style.display", "\"none\""},
    {"setsize-css-size", 81, "120/60", "sz", 1, "[skin._sz.style.width, skin._sz.style.height]", "[\"120px\",\"60px\"]"},
    {"playsound-unknown-id-is-harmless", 46, "1", "nosuch", 1, "pano.isPlaying('nosuch')", "false"},
    // Every operation on a True/False variable leaves a Boolean, which a
    // condition comparing it with true or false can match.
    {"boolean-set-true", 62, "0", "b_set", 1, "pano.getVariableValue('b_set')", "true", "true", 2, "false"},
    {"boolean-and-false", 62, "8", "b_and", 1, "pano.getVariableValue('b_and')", "false", "false", 2, "true"},
    {"boolean-and-true", 62, "8", "b_and2", 1, "pano.getVariableValue('b_and2')", "true", "true", 2, "true"},
    {"boolean-or-true", 62, "9", "b_or", 1, "pano.getVariableValue('b_or')", "true", "true", 2, "false"},
    {"boolean-or-false", 62, "9", "b_or2", 1, "pano.getVariableValue('b_or2')", "false", "false", 2, "false"},
    {"boolean-not-twice", 62, "10", "b_not", 2, "pano.getVariableValue('b_not')", "false", "", 2, "false"},
    {"number-add", 62, "1", "n_add", 2, "pano.getVariableValue('n_add')", "7", "3", 1, "1"},
};

} // namespace

class TestSkinActionsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionResult_data();
    void actionResult();

private:
    QJsonObject m_report;
    QTemporaryDir m_dir;
};

void TestSkinActionsRun::initTestCase()
{
    initEnumTables();
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    QVERIFY(m_dir.isValid());
    const SkinSPtr skin = newSkin();
    QJsonArray rows;
    int n = 0;
    for (const RunRow &row : runRows) {
        const QString target = QLatin1StringView(row.target);
        if (row.variableType >= 0)
            addVariable(skin, target, row.variableType, QLatin1StringView(row.initial));
        else if (target == QLatin1String("txt"))
            add(skin->root, SkinKind::Text, target);
        else if (target == QLatin1String("tmr"))
            add(skin->root, SkinKind::Timer, target);
        else if (target != QLatin1String("nosuch"))
            add(skin->root, SkinKind::Rectangle, target)->angle = 45;
        const QString button = QStringLiteral("b%1").arg(n++);
        const SkinElementSPtr b = add(skin->root, SkinKind::Rectangle, button);
        auto action = SkinElementActionSPtr::create(b);
        action->actionSource = 3;
        action->actionType = row.type;
        action->actionValue = QLatin1StringView(row.value);
        action->actionValue2 = QLatin1StringView(row.value2);
        action->actionTarget = target;
        b->actions << action;
        rows.append(QJsonObject{{"name", row.name}, {"button", button}, {"clicks", row.clicks}, {"question", row.question}});
    }
    const QString probe = QStringLiteral("const rows = ") + QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))
        + QStringLiteral(";"
                         "const out = {};"
                         "for (const r of rows) {"
                         "  try {"
                         "    for (let i = 0; i < r.clicks; ++i) skin['_' + r.button].onclick();"
                         "    out[r.name] = JSON.stringify(eval(r.question));"
                         "  } catch (e) { out[r.name] = 'error: ' + e.message; }"
                         "}"
                         "return out;");
    const QDir dir(m_dir.path());
    m_report = SkinScriptRunner::run(dir, QStringLiteral("skin"), script(skin),
                                     {QStringLiteral("--probe"), SkinScriptRunner::writeFile(dir, QStringLiteral("probe.js"), probe)});
    QVERIFY(!m_report.isEmpty());
    QCOMPARE(m_report.value("errors").toArray(), QJsonArray());
    QCOMPARE(m_report.value("missing").toArray(), QJsonArray());
}

void TestSkinActionsRun::actionResult_data()
{
    QTest::addColumn<QString>("answer");
    for (const RunRow &row : runRows)
        QTest::newRow(row.name) << QString::fromUtf8(row.answer);
}

void TestSkinActionsRun::actionResult()
{
    QFETCH(QString, answer);
    QCOMPARE(m_report.value("probe").toObject().value(QLatin1StringView(QTest::currentDataTag())).toString(), answer);
}

QTEST_GUILESS_MAIN(TestSkinActionsRun)
#include "tst_skinactionsrun.moc"
