// A 20000-pixel-wide node is rendered for Street View at 12000 x 6000 in the
// tile cache's budget: the process's peak memory grows by far less than the
// flat source (800 MB) or the flat upload image (288 MB) would take.

#include "../../../controller/controllertestfixture.h"

#include "fhstreetviewuploadcore.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace Core = FhStreetViewUploadCore;

namespace {
// Peak resident memory of this process in MiB.
qint64 peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}
} // namespace

class tst_StreetViewUploadMemory : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { ControllerFixture::initEnvironment(m_settings); }
    void wideNodeRendersInTheTileBudget();
};

void tst_StreetViewUploadMemory::wideNodeRendersInTheTileBudget()
{
    FhTileCache::instance().setTileMemoryHint(160);
    FhPanoProjectController controller;
    QVERIFY(ControllerFixture::loadTour(
        controller, {"<id>wide</id><userdata><latitude>47.5</latitude><longitude>8.25</longitude></userdata>"
                     "<viewingparameter><pan><start>90</start></pan></viewingparameter>"}));
    const qint64 before = peakMiB();
    QVERIFY(before > 0);
    HlvPanorama panorama;
    panorama.setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhTiledImageSPtr source(new FhTiledImage());
    QVERIFY(source->create(20000, 10000, 1, FhColorF(0.3f, 0.5f, 0.7f, 1.0f)));
    panorama.setPrimaryImage(source);
    const int width = Core::uploadWidth(1, source->width(), true, Core::DefaultMaxWidth);
    QCOMPARE(width, 12000);
    QTemporaryDir dir;
    const QString path = Core::uploadFileName(dir.path(), QStringLiteral("wide"));
    QVERIFY(Core::renderForUpload(*controller.project()->nodeAt(0), panorama, width, true, path, FhProgressSPtr()));
    const qint64 growth = peakMiB() - before;
    QImageReader reader(path);
    QCOMPARE(reader.size(), QSize(12000, 6000));
    qInfo() << "peak memory grew by" << growth << "MiB";
    // Decoding the source whole (572 MiB) besides the output picture would
    // take far more; the tiled road stays near 250 MiB, a busy machine's
    // allocator a little above.
    QVERIFY2(growth < 400, qPrintable(QStringLiteral("grew by %1 MiB").arg(growth)));
}

QTEST_GUILESS_MAIN(tst_StreetViewUploadMemory)
#include "tst_streetviewuploadmemory.moc"
