// The VR skin script as the page gets it: node accepts its syntax, and run
// with the tours' three.js against a stand-in player it builds its objects
// once on entering VR, places, layers and fades them, and makes hotspots.

#include "skinelementaction.h"
#include "skinelementhotspot.h"
#include "vrskintestsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;

// Both tests write the script of the same skin to a temporary file and hand it to node as a
// separate process. syntax() only has it parsed; run() executes it through a runner that prints
// one JSON object, whose values are then compared.
class TestVrSkinRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syntax();
    void run();

private:
    static SkinSPtr tourSkin();
    QString write(const QStringList &lines);
    QTemporaryDir dir;
};

void TestVrSkinRun::initTestCase()
{
    QVERIFY(dir.isValid());
    // A skip in initTestCase skips all tests of the class, the syntax check included.
    if (!QFile::exists(QStringLiteral(HALVORA_THREE_JS)))
        QSKIP("three.js of the tours is not built");
}

// Sizes are in pixels, and 100 of them make one unit in the scene. The names and numbers here are
// the ones that run() expects, so both have to be changed together.
SkinSPtr TestVrSkinRun::tourSkin()
{
    const SkinSPtr skin = newSkin();
    auto outer = sized(skin->root, SkinKind::Container, QStringLiteral("outer"), 0, 0, 100, 50);
    sized(outer, SkinKind::Container, QStringLiteral("inner"), 10, 10, 20, 20);
    // Anchor 8 measures from the opposite corner, so this container of the same size ends up at
    // the mirrored position of the first, 3.5 and -2.75.
    sized(skin->root, SkinKind::Container, QStringLiteral("it's"), 0, 0, 100, 50, 8);
    sized(skin->root, SkinKind::Seekbar, QStringLiteral("bar"), 0, 0, 100, 10);
    sized(skin->root, SkinKind::Scrollarea, QStringLiteral("scroll"), 0, 0, 100, 10);
    auto hotspot = add<SkinElementHotspot>(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    hotspot->distort = true;
    sized(hotspot, SkinKind::Container, QStringLiteral("badge"), 0, 0, 10, 10);
    auto cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("Gallery"));
    sized(cloner, SkinKind::Container, QStringLiteral("thumb"), 0, 0, 10, 10);
    return skin;
}

// Returns an empty path when the file cannot be opened. The file is closed when the function
// returns, so node reads the complete script.
QString TestVrSkinRun::write(const QStringList &lines)
{
    const QString path = dir.filePath(QStringLiteral("skin_vr.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(lines.join('\n').toUtf8());
    return path;
}

void TestVrSkinRun::syntax()
{
    const QString path = write(script(tourSkin()));
    QProcess check;
    // With --check node parses the script without running it, so neither three.js nor a player is
    // needed.
    check.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral("--check"), path});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
}

void TestVrSkinRun::run()
{
    const QString path = write(script(tourSkin()));
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral(HALVORA_VR_RUNNER), QStringLiteral(HALVORA_THREE_JS), path});
    QVERIFY(node.waitForFinished(120000));
    const QByteArray err = node.readAllStandardError();
    QVERIFY2(node.exitCode() == 0, err.constData());
    const QJsonObject r = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    // Output that is not a JSON object parses to an empty one. The error stream is then shown as
    // the message.
    QVERIFY2(!r.isEmpty(), err.constData());

    QVERIFY(r.value("vrSkinObj").toBool());
    // Nothing is built before VR, and entering twice builds once.
    QCOMPARE(r.value("beforeVr").toInt(), 0);
    QCOMPARE(r.value("getSkinGroup").toInt(), 1);

    const QJsonArray tree = r.value("tree").toArray();
    QStringList names;
    for (const QJsonValue &v : tree)
        names << v.toObject().value("name").toString();
    // The seek bar builds nothing; hotspot templates and cloner children are
    // built by their classes.
    QCOMPARE(names, (QStringList{"outer", "it's", "scroll", "Gallery"}));
    const QJsonObject outer = tree.at(0).toObject();
    // Positions are centres with y pointing up, on a stage 8 by 6 units large: x = -4 + 0.5 = -3.5
    // and y = 3 - 0.25 = 2.75.
    QCOMPARE(outer.value("x").toDouble(), -3.5);
    QCOMPARE(outer.value("y").toDouble(), 2.75);
    QCOMPARE(outer.value("z").toDouble(), 0.01);
    QCOMPARE(outer.value("renderOrder").toInt(), 1);
    QCOMPARE(outer.value("id").toString(), QStringLiteral("outer"));
    const QJsonObject inner = outer.value("children").toArray().at(0).toObject();
    QCOMPARE(inner.value("name").toString(), QStringLiteral("inner"));
    // Relative to the centre of the parent, 1 by 0.5 units: x = -0.5 + 0.1 + 0.1 = -0.3 and y =
    // 0.25 - 0.1 - 0.1 = 0.05.
    QCOMPARE(inner.value("x").toDouble(), -0.3);
    QCOMPARE(inner.value("y").toDouble(), 0.05);
    // One higher than the parent, so the child is drawn over it.
    QCOMPARE(inner.value("renderOrder").toInt(), 2);
    const QJsonObject quoted = tree.at(1).toObject();
    QCOMPARE(quoted.value("id").toString(), QStringLiteral("it's"));
    QCOMPARE(quoted.value("x").toDouble(), 3.5);
    QCOMPARE(quoted.value("y").toDouble(), -2.75);
    QVERIFY(quoted.value("isVisible").toBool());

    QCOMPARE(r.value("found").toInt(), 1);
    QCOMPARE(r.value("innerAfterZero").toArray(), QJsonArray{false});
    QCOMPARE(r.value("innerAfterOne").toArray(), QJsonArray{true});
    QCOMPARE(r.value("positions").toArray(), (QJsonArray{-3, 0, 3}));

    const QJsonObject hotspot = r.value("hotspot").toObject();
    QVERIFY(hotspot.value("fromSkin").toBool());
    QVERIFY(hotspot.value("use3d").toBool());
    QCOMPARE(hotspot.value("distance").toInt(), 500);
    // True only for an explicit null. A key that the runner left out would be undefined and fail
    // here.
    QVERIFY(r.value("unknownHotspot").isNull());
}

QTEST_GUILESS_MAIN(TestVrSkinRun)
#include "tst_vrskinrun.moc"
