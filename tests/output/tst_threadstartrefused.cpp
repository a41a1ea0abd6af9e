// What a build does when the process can start no more threads: a helper
// thread that only saves time is done without, work that has threads of its
// own (a pyramid, a scaling) is done by the thread that asked for it, and
// the template script, whose thread keeps its time limit, is not run and
// says why. Nothing ends the process or waits for ever. One row per place
// that starts a thread of its own.
#include "fhexception.h"
#include "fhpixelrelease.h"
#include "fhtilecache.h"
#include "htmltemplatescript.h"

#include "../support/nonewthreads.h"

#include <QtTest>

#include <functional>

namespace {

// What the row does with no thread to be had; an empty text when it went
// on as it should, else what went wrong.
using Attempt = std::function<QString()>;

QString releasePixels()
{
    FhTileCache &cache = FhTileCache::instance();
    const int before = cache.usedMemory();
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(1500, 1100, 1, FhColorF(0.5f, 0.5f, 0.5f, 1.0f));
    for (int y = 0; y < 1100; y += FhImage::TileEdge)
        for (int x = 0; x < 1500; x += FhImage::TileEdge)
            image->setPixelF(x, y, 0.25f, 0.5f, 0.75f, 1.0f);
    if (cache.usedMemory() <= before)
        return QStringLiteral("the image held no tiles");
    FhPixelRelease release;
    release.release({image});
    image.reset();
    release.wait();
    return cache.usedMemory() == before ? QString() : QStringLiteral("the tiles' memory did not come back");
}

QString runTemplateScript()
{
    HtmlTemplateScript script(5000);
    script.setGlobal(QStringLiteral("ran"), QJSValue(false));
    try {
        script.evaluate(QStringLiteral("ran = true;"));
    } catch (const FhException &e) {
        if (script.engine().globalObject().property(QStringLiteral("ran")).toBool())
            return QStringLiteral("the script ran without its time limit");
        return e.message().contains(QLatin1String("time limit")) ? QString() : e.message();
    }
    return QStringLiteral("the script ran without its time limit");
}

// A picture of two halves, left dark and right light.
FhTiledImageSPtr halves(int width, int height)
{
    FhTiledImageSPtr image(new FhTiledImage);
    image->create(width, height, 1, FhColorF(0.1f, 0.1f, 0.1f, 1.0f));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image->setPixelF(x, y, 0.9f, 0.9f, 0.9f, 1.0f);
    return image;
}

// Whether the pixel is light (the right half) or dark.
bool light(quint32 argb)
{
    return qRed(argb) > 128;
}

QString buildPyramid()
{
    const FhTiledImageSPtr image = halves(2048, 1024);
    if (!image->buildPyramid() || !image->hasPyramid())
        return QStringLiteral("no pyramid");
    const QImage top = image->levelToQImage(image->levelCount() - 1);
    if (top.isNull() || light(top.pixel(0, 0)) || !light(top.pixel(top.width() - 1, 0)))
        return QStringLiteral("the pyramid's top level is not the picture's");
    return QString();
}

QString scalePicture()
{
    const FhTiledImageSPtr source = halves(1500, 800);
    FhTiledImage scaled;
    if (!scaled.scaled(FhImageSPtr(source), FhProgressSPtr(), 300, 160))
        return QStringLiteral("not scaled");
    if (light(scaled.pixelArgb(10, 80)) || !light(scaled.pixelArgb(290, 80)))
        return QStringLiteral("the scaled picture is not the picture");
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Attempt)

class tst_ThreadStartRefused : public QObject
{
    Q_OBJECT
private slots:
    void goesOnOrSaysWhy_data()
    {
        QTest::addColumn<Attempt>("attempt");
        QTest::newRow("faces-pixel-release") << Attempt(releasePixels);
        QTest::newRow("template-script-time-limit") << Attempt(runTemplateScript);
        // The pyramid's threads and the scaling jobs: the caller does the work.
        QTest::newRow("pyramid-build") << Attempt(buildPyramid);
        QTest::newRow("picture-scaling") << Attempt(scalePicture);
    }
    void goesOnOrSaysWhy()
    {
        QFETCH(Attempt, attempt);
        QString outcome;
        {
            const FhTest::NoNewThreads refused;
            if (!refused.active())
                QSKIP("this platform sets no default thread stack");
            outcome = attempt();
        }
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
    }
};

QTEST_GUILESS_MAIN(tst_ThreadStartRefused)
#include "tst_threadstartrefused.moc"
