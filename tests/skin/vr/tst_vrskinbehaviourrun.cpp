// VR skin behaviour as it runs: a skin with fades, toggles, six timing
// curves, a delayed change, a set action, a logic block, a modifier and
// pictures, written as "skin_vr.js", checked by node and played in node
// with the tours' three.js against a stand-in player and a hand-driven
// clock; the values are read off the three.js objects.

#include "vrskintestsupport.h"

#include "../generator/skingeneratortestsupport.h"

#include "fhenumtables.h"
#include "fhskinimage.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;

namespace {

// Appends one action to the owner, so repeated calls add up and run in call order of the list.
// Times are in milliseconds; the target is an element id, which must match the ids given to
// sized().
void clickAction(const SkinElementSPtr &owner, int type, const QString &target, const QString &value, int time, int timing, int delay = 0)
{
    auto a = SkinElementActionSPtr::create(owner);
    a->actionType = type;
    a->actionSource = 3;
    a->actionTarget = target;
    a->actionValue = value;
    a->actionTransitionTime = time;
    a->actionTransitionTimingFunction = timing;
    a->actionTransitionDelay = delay;
    owner->actions << a;
}

// A picture that no encoder squeezes below the inline limit.
QImage noise(int size)
{
    // Each pixel takes all 32 random bits, alpha included. The generator is not seeded, so the
    // pixels differ between runs and a check may rely on picture names only, not on colours.
    QImage image(size, size, QImage::Format_ARGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, random->generate());
    return image;
}

FhSkinImageSPtr picture(const QImage &image)
{
    auto record = FhSkinImageSPtr::create();
    record->setPicture(image);
    return record;
}

} // namespace

// The slots share one temporary folder but no results: write() builds the skin and replaces
// skin_vr.js on each call, so syntax() and run() work alone or in either order.
class TestVrSkinBehaviourRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syntax();
    void syntaxOfTemplates();
    void run();

private:
    static SkinSPtr behaviourSkin();
    QString write();
    bool parses(const QString &path, QByteArray *errors);
    QTemporaryDir dir;
};

void TestVrSkinBehaviourRun::initTestCase()
{
    initEnumTables();
    QVERIFY(dir.isValid());
    // A skip in initTestCase() skips the whole class, including the two syntax checks, which do
    // not load three.js themselves.
    if (!QFile::exists(QStringLiteral(HALVORA_THREE_JS)))
        QSKIP("three.js of the tours is not built");
}

// Builds the skin whose element ids, values and times are the input for the numbers compared in
// run(). Change one here and the expected value there has to follow.
SkinSPtr TestVrSkinBehaviourRun::behaviourSkin()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr root = skin->root;
    sized(root, SkinKind::Container, QStringLiteral("panel"), 0, 0, 100, 100);
    // Fades the panel to 0 along the linear curve in 1000 ms, so its alpha is 0.5 after 500 ms.
    clickAction(sized(root, SkinKind::Container, QStringLiteral("fader"), 0, 0, 10, 10), 32, QStringLiteral("panel"), QStringLiteral("0"), 1000, 1);
    sized(root, SkinKind::Container, QStringLiteral("box"), 0, 0, 10, 10);
    clickAction(sized(root, SkinKind::Container, QStringLiteral("toggler"), 0, 0, 10, 10), 30, QStringLiteral("box"), QStringLiteral("2"), 200, 1);
    auto curves = sized(root, SkinKind::Container, QStringLiteral("curves"), 0, 0, 10, 10);
    // The index serves as both target number and timing function: a0 gets curve 0, a5 gets curve
    // 5. All six actions sit on one owner, so a single click starts them together and their angles
    // can be compared at the same moment.
    for (int i = 0; i < 6; ++i) {
        sized(root, SkinKind::Container, QStringLiteral("a%1").arg(i), 0, 0, 10, 10);
        clickAction(curves, 23, QStringLiteral("a%1").arg(i), QStringLiteral("90"), 1000, i);
    }
    sized(root, SkinKind::Container, QStringLiteral("d"), 0, 0, 10, 10);
    // The 500 ms delay comes before the 400 ms change: alpha stays at 1 until 500 ms, is 0.5 at
    // 700 ms and reaches 0 at 900 ms.
    clickAction(sized(root, SkinKind::Container, QStringLiteral("delayer"), 0, 0, 10, 10), 32, QStringLiteral("d"), QStringLiteral("0"), 400, 1, 500);
    clickAction(sized(root, SkinKind::Container, QStringLiteral("mover"), 0, 0, 10, 10), 16, QStringLiteral("panel"), QStringLiteral("100/50"), -1, 1);
    auto lg = sized(root, SkinKind::Container, QStringLiteral("lg"), 0, 0, 10, 10);
    // The block gives alpha 0.2 while its condition holds. There is no second expression, so alpha
    // goes back to the element's own 1 when the condition fails.
    const SkinElementLogicBlockSPtr block = SkinGenTest::addLogicBlock(lg, SkinLogicProperty::Alpha);
    block->transitionEnabled = true;
    block->transitionTime = 1000;
    block->transitionTimingFunction = 1;
    SkinGenTest::addExpression(block, QStringLiteral("0.2"), {{2, 0, QStringLiteral("true")}});
    auto compass = sized(root, SkinKind::Container, QStringLiteral("compass"), 0, 0, 10, 10);
    auto m = SkinElementModifierSPtr::create(compass);
    m->modifierType = 1;
    m->modifierSource = 1;
    compass->modifiers << m;
    auto hb = sized<SkinElementButton>(root, SkinKind::Button, QStringLiteral("hb"), 0, 0, 32, 32);
    // The slots are the normal picture, the hover picture and a third one left null, so only
    // hb.png and hb__o.png are expected from this button.
    hb->images = {picture(noise(32)), picture(noise(32)), FhSkinImageSPtr()};
    auto logo = sized<SkinElementImage>(root, SkinKind::Image, QStringLiteral("logo"), 0, 0, 32, 32);
    logo->images = {picture(noise(32))};
    auto vector = sized<SkinElementSvg>(root, SkinKind::Svg, QStringLiteral("vector"), 0, 0, 20, 10);
    vector->svgNormal = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 2 1'><rect width='2' height='1' fill='red'/></svg>");
    return skin;
}

// Returns the path of the written script, or an empty string if nothing was generated or the file
// could not be opened; callers must check it before starting node.
QString TestVrSkinBehaviourRun::write()
{
    const SkinSPtr skin = behaviourSkin(); // the generator only borrows it
    // Locals are destroyed in reverse order, so the generator, declared after the skin, goes first
    // and never outlives what it borrows.
    auto generator = std::make_unique<VrSkin>(skin, QStringLiteral("images_vr"), false);
    generator->maxInlineSize = 0; // every picture a file, so the loads show their names
    generator->generateFiles();
    const QStringList lines = generator->generate();
    if (lines.isEmpty())
        return {};
    const QString path = dir.filePath(QStringLiteral("skin_vr.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is closed and flushed as it leaves scope on return, before the caller lets node
    // read it.
    file.write(lines.join('\n').toUtf8());
    return path;
}

// Node's check mode parses the script without running it. If node does not start or finish within
// a minute, the result is false and errors stays as the caller passed it.
bool TestVrSkinBehaviourRun::parses(const QString &path, QByteArray *errors)
{
    QProcess check;
    check.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral("--check"), path});
    if (!check.waitForFinished(60000))
        return false;
    *errors = check.readAllStandardError();
    return check.exitCode() == 0;
}

void TestVrSkinBehaviourRun::syntax()
{
    const QString path = write();
    QVERIFY(!path.isEmpty());
    QByteArray errors;
    QVERIFY2(parses(path, &errors), errors.constData());
}

void TestVrSkinBehaviourRun::syntaxOfTemplates()
{
    // The same behaviour inside a cloner and a hotspot template, whose
    // classes address their elements through their own scopes.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("thumbs"));
    auto ni = sized<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("ni"), 0, 0, 40, 20);
    // The actions reach the same element by its id and by $self, so both ways of addressing are
    // written inside the cloner's class.
    clickAction(ni, 33, QStringLiteral("ni"), QStringLiteral("0.5"), 300, 0);
    clickAction(ni, 32, QStringLiteral("$self"), QStringLiteral("0"), 300, 0);
    clickAction(ni, 31, QStringLiteral("ni"), QStringLiteral("0.5"), 300, 0);
    const SkinElementLogicBlockSPtr block = SkinGenTest::addLogicBlock(ni, SkinLogicProperty::Scaling);
    block->transitionEnabled = true;
    block->transitionTime = 200;
    SkinGenTest::addExpression(block, QStringLiteral("1.2/1.2"), {{10, 0, QStringLiteral("true")}});
    const SkinElementSPtr hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    auto hb = sized<SkinElementButton>(hotspot, SkinKind::Button, QStringLiteral("hb"), 0, 0, 16, 16);
    hb->images = {picture(noise(8)), picture(noise(8)), picture(noise(8))};
    clickAction(hb, 18, QStringLiteral("hb"), QStringLiteral("10/10"), 300, 4);
    // This action starts outside both templates and names the node image inside the cloner with a
    // leading %.
    clickAction(sized(skin->root, SkinKind::Container, QStringLiteral("outside"), 0, 0, 10, 10), 17, QStringLiteral("%ni"),
                QStringLiteral("5/5"), 300, 2);
    VrSkin generator(skin, QStringLiteral("images_vr"), false);
    generator.generateFiles();
    const QStringList lines = generator.generate();
    // The file name is put together in the script at run time, because one cloned element shows
    // many nodes: for node id n2 it gives images_vr/ni_n2.png.
    QVERIFY(lines.join('\n').contains(QStringLiteral("\ttexture = loader.load(basePath + 'images_vr/ni_' + nodeId + '.png');\n")));
    const QString path = dir.filePath(QStringLiteral("templates_vr.js"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n').toUtf8());
    // Unlike in write(), the file is still in scope when node reads it, so it must be closed here
    // or the script could be incomplete.
    file.close();
    QByteArray errors;
    QVERIFY2(parses(path, &errors), errors.constData());
}

void TestVrSkinBehaviourRun::run()
{
    const QString path = write();
    QVERIFY(!path.isEmpty());
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral(HALVORA_VR_BEHAVIOUR_RUNNER), QStringLiteral(HALVORA_THREE_JS), path});
    QVERIFY(node.waitForFinished(120000));
    const QByteArray err = node.readAllStandardError();
    QVERIFY2(node.exitCode() == 0, err.constData());
    const QJsonObject r = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    // Output that is not a JSON object ends up empty here. Without this check its missing keys
    // would read as 0 and satisfy the comparisons with zero.
    QVERIFY2(!r.isEmpty(), err.constData());

    QCOMPARE(r.value("fadeStart").toDouble(), 1.0);
    QCOMPARE(r.value("fadeHalf").toDouble(), 0.5);
    QCOMPARE(r.value("fadeEnd").toDouble(), 0.0);
    QCOMPARE(r.value("fadeRecords").toInt(), 0);

    QCOMPARE(r.value("toggleFirst").toDouble(), 2.0);
    QCOMPARE(r.value("toggleSecond").toDouble(), 1.0);

    const QJsonArray half = r.value("curvesHalf").toArray();
    QCOMPARE(half.size(), 6);
    // Angles are negative radians, and QCOMPARE allows almost no tolerance, so the runner's values
    // must come rounded to four decimals. The full turn of 90 degrees is 1.5708, half of it
    // 0.7854. Ease in has covered 1 - cos(45°) = 0.2929 of it, which is 0.4601; ease out sin(45°)
    // = 0.7071, which is 1.1107.
    QCOMPARE(half.at(0).toDouble(), -0.7854); // ease: half way at half time
    QCOMPARE(half.at(1).toDouble(), -0.7854); // linear
    QCOMPARE(half.at(2).toDouble(), -0.4601); // ease in: behind
    QCOMPARE(half.at(3).toDouble(), -1.1107); // ease out: ahead
    QCOMPARE(half.at(5).toDouble(), 0.0);     // step: not yet
    for (const QJsonValue &v : r.value("curvesEnd").toArray())
        QCOMPARE(v.toDouble(), -1.5708);

    QCOMPARE(r.value("delayHeld").toDouble(), 1.0);
    QCOMPARE(r.value("delayHalf").toDouble(), 0.5);
    QCOMPARE(r.value("delayEnd").toDouble(), 0.0);

    // The action's 100/50 skin pixels become 1 and -0.5: a hundred pixels make one three.js unit,
    // and y points up there but down in the skin.
    QCOMPARE(r.value("moved").toArray(), (QJsonArray{1, -0.5}));
    QCOMPARE(r.value("logicOn").toDouble(), 0.2);
    QCOMPARE(r.value("logicOff").toDouble(), 1.0);
    QCOMPARE(r.value("compass").toDouble(), 1.5708);

    const QJsonArray loads = r.value("loads").toArray();
    // Only presence is checked, so order and further loads do not matter. The SVG element is
    // expected as a PNG too.
    for (const char *name : {"base/images_vr/hb.png", "base/images_vr/hb__o.png", "base/images_vr/logo.png", "base/images_vr/vector.png"})
        QVERIFY2(loads.contains(QJsonValue(QLatin1StringView(name))), name);
    QCOMPARE(r.value("hbNormal").toString(), QStringLiteral("base/images_vr/hb.png"));
    QCOMPARE(r.value("hbOver").toString(), QStringLiteral("base/images_vr/hb__o.png"));
    QCOMPARE(r.value("hbOut").toString(), QStringLiteral("base/images_vr/hb.png"));
    QCOMPARE(r.value("logoMaterial").toString(), QStringLiteral("base/images_vr/logo.png"));
    QCOMPARE(r.value("svgMaterial").toString(), QStringLiteral("base/images_vr/vector.png"));
}

QTEST_GUILESS_MAIN(TestVrSkinBehaviourRun)
#include "tst_vrskinbehaviourrun.moc"
