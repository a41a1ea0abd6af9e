// The viewer beside the player: the player fixtures tool writes the sector
// pattern as a tour, headless Chromium shows it with resources/player at a
// few views (player_views.mjs), and the viewer draws the same pattern at the
// same views and size. Sample points away from the sector edges must agree
// in colour (JPEG tiles on the player side, hence the tolerance). Needs an
// OpenGL context (run through run-gl-test.sh), node and Chromium.

#include "glpanoviewer.h"
#include "uitestsupport.h"
#include "viewerpatterns.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ViewerPatterns;

namespace {

// The tours store vertical fovs.
class VerticalViewer : public GlPanoViewer
{
public:
    int fovMode() const override { return 0; }
};

} // namespace

class TestGlPanoViewerAgreement : public QObject
{
    Q_OBJECT

private slots:
    void sameViewSameColours();
};

void TestGlPanoViewerAgreement::sameViewSameColours()
{
    const QString build = QStringLiteral(HALVORA_BINARY_DIR);
    const QString fixtures = build + QStringLiteral("/tests/output/halvora_player_fixtures");
    const QString modules = build + QStringLiteral("/resources/player-npm/node_modules");
    QVERIFY2(QFileInfo::exists(fixtures), "build halvora_player_fixtures first");
    QVERIFY2(QFileInfo::exists(modules + QStringLiteral("/playwright-core")), "the player's npm packages are missing");
    // The tours of the run's player fixture where there is one: the tool
    // finds them current and writes nothing.
#ifdef HALVORA_PLAYER_TOURS
    const QString tours = QStringLiteral(HALVORA_PLAYER_TOURS);
#else
    QTemporaryDir written;
    const QString tours = written.path();
#endif
    QTemporaryDir shots;
    QProcess writer;
    writer.start(fixtures, {tours});
    // Under ThreadSanitizer the fixtures tool writes its tours several times
    // slower; the wait only guards against a hang.
#if defined(__SANITIZE_THREAD__)
    QVERIFY(writer.waitForFinished(1800000));
#else
    QVERIFY(writer.waitForFinished(300000));
#endif
    QCOMPARE(writer.exitCode(), 0);

    const QJsonArray wanted{QJsonObject{{"pan", 20}, {"tilt", 0}, {"vfov", 90}, {"projection", 4}},
                            QJsonObject{{"pan", 45}, {"tilt", 55}, {"vfov", 70}, {"projection", 4}},
                            QJsonObject{{"pan", -100}, {"tilt", -20}, {"vfov", 60}, {"projection", 4}},
                            QJsonObject{{"pan", 150}, {"tilt", 10}, {"vfov", 100}, {"projection", 9}}};
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVORA_NODE_MODULES"), modules);
    node.setProcessEnvironment(env);
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"),
               {QStringLiteral(HALVORA_TEST_DATA) + QStringLiteral("/../viewer/player_views.mjs"), tours,
                shots.path(), QString::fromUtf8(QJsonDocument(wanted).toJson(QJsonDocument::Compact))});
    QVERIFY(node.waitForFinished(300000));
    QCOMPARE(node.exitCode(), 0);
    QFile report(shots.filePath(QStringLiteral("views.json")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QJsonObject result = QJsonDocument::fromJson(report.readAll()).object();
    QCOMPARE(result.value("errors").toArray().size(), 0);
    const QJsonArray views = result.value("views").toArray();
    QCOMPARE(views.size(), wanted.size());

    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhTiledImageSPtr image(new FhTiledImage);
    image->fromQImage(equirectangular(2048, {}), 1);
    p->setPrimaryImage(image);
    VerticalViewer viewer;
    viewer.setFixedSize(640, 480);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.setCheckLimitsEnabled(false);
    viewer.setupPanorama(p);
    const QString artifacts = build + QStringLiteral("/test-artifacts");
    QDir().mkpath(artifacts);
    for (int i = 0; i < views.size(); ++i) {
        const QJsonObject v = views[i].toObject();
        const int projection = v.value("projection").toInt();
        viewer.setProjection(projection, 0, 1.0);
        viewer.setFov(v.value("vfov").toDouble());
        viewer.setPan(v.value("pan").toDouble());
        viewer.setTilt(v.value("tilt").toDouble());
        QImage mine;
        for (int k = 0; k < 30; ++k)
            mine = viewer.grabFramebuffer();
        mine = mine.convertToFormat(QImage::Format_RGB32);
        const QImage theirs = QImage(shots.filePath(QStringLiteral("player-%1.png").arg(i))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(theirs.size(), mine.size());
        mine.save(artifacts + QStringLiteral("/agreement-%1-viewer.png").arg(i));
        theirs.save(artifacts + QStringLiteral("/agreement-%1-player.png").arg(i));
        // The view's direction per pixel, in the vertical measure the tour uses.
        View view{v.value("pan").toDouble(), v.value("tilt").toDouble(), 0.0, projection, 640, 480};
        const double vfov = v.value("vfov").toDouble();
        view.fov = projection == 9 ? 4.0 * std::atan(std::tan(vfov * Deg / 4.0) * 640.0 / 480.0) / Deg
                                   : 2.0 * std::atan(std::tan(vfov * Deg / 2.0) * 640.0 / 480.0) / Deg;
        int samples = 0, matching = 0;
        QString firstMiss;
        for (int y = 6; y < 480; y += 12) {
            for (int x = 6; x < 640; x += 12) {
                if (equiMargin(pixelDirection(view, x, y)) < 2.0)
                    continue;
                ++samples;
                const QColor a(mine.pixel(x, y)), b(theirs.pixel(x, y));
                if (near(a, b, 14))
                    ++matching;
                else if (firstMiss.isEmpty())
                    firstMiss = QStringLiteral("(%1,%2) viewer %3 player %4").arg(x).arg(y).arg(a.name(), b.name());
            }
        }
        QVERIFY(samples > 500);
        QVERIFY2(matching >= samples * 99 / 100, qPrintable(QStringLiteral("view %1: %2 of %3 agree; first miss %4")
                                                                .arg(i)
                                                                .arg(matching)
                                                                .arg(samples)
                                                                .arg(firstMiss)));
    }
}

QTEST_MAIN(TestGlPanoViewerAgreement)
#include "tst_glpanovieweragreement.moc"
