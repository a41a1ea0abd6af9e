// Timing tool of the image filters: blurs, unsharp masks, levels, the affine
// transformation, combining, region copy, the circular cover and the
// scaler, on flat (and for some, tiled) images of panorama size. Prints one line per
// operation with the best of a few runs and the megapixels per second.
//
//   image_bench_filters [--width W] [--height H] [--runs N] [--only NAME]

#include "fhimage.h"
#include "fhimagefilters.h"
#include "fhmatrix3.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace {
// Each operation runs on synthetic pictures that picture() builds outside the timed closure, and
// report() times that closure and prints its line. The main function parses the options, sends the
// tile cache's swap file to a temporary folder and then goes through the operations in a fixed
// order. One flat source and one flat destination serve several of them. Operations that need
// other sizes, tiles or an input of their own build it inside their block, so a skipped block
// costs nothing.
QTextStream out(stdout);

FhImageSPtr picture(int width, int height, int depth, bool tiled)
{
    // The pixels depend only on the position and size, so flat and tiled pictures of one size get
    // the same content and results can be compared between runs of the program.
    FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    image->create(width, height, depth, FhColorF());
    for (int y = 0; y < height; ++y) {
        // A row's tiles are held while its pixels are written and given back before the next row
        // starts, so each lock needs its release in the same pass of the loop.
        image->lockRowTiles(y);
        for (int x = 0; x < width; ++x) {
            // Unsigned products wrap around by definition. The shift folds higher bits into the
            // low six that are used; without it the texture would repeat every 64 pixels. Pixel
            // (1, 0) gives 42, so n is about 0.165.
            quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
            h ^= h >> 13;
            const float n = float(h & 63) / 255.0f;
            // The gradient stays below 0.7 and the noise reaches at most 63 / 255, about 0.247, so
            // no channel gets to 1 and clips.
            image->setPixelF(x, y, float(x) / width * 0.7f + n, float(y) / height * 0.7f + n, 0.4f + n, 1.0f);
        }
        image->releaseRowTiles(y);
    }
    return image;
}

void report(const QString &name, int width, int height, int runs, const std::function<void()> &work)
{
    // A negative value means that no run has been timed yet, so the first time is taken as it is
    // instead of being compared.
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    // The size given must be that of the pixels worked on, as the rate rests on it: 4000 x 2000 is
    // 8 megapixels, and a best run of 40 ms prints 200 MP/s.
    const double mpix = double(width) * height / 1e6;
    out << QStringLiteral("%1 %2 x %3: %4 ms, %5 MP/s")
               .arg(name, -34)
               .arg(width)
               .arg(height)
               .arg(best, 0, 'f', 1)
               .arg(mpix / (best / 1000.0), 0, 'f', 1)
        << Qt::endl;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Test mode moves the standard paths away from the user's own folders, so it is set before the
    // image library is first used.
    QStandardPaths::setTestModeEnabled(true);
    // Declared ahead of the pictures, the folder is deleted after they are destroyed.
    QTemporaryDir dir;
    FhTileCache::instance().reopenSwapFileForTesting(dir.filePath("fhimage_temp.XXXXXX"));
    int width = 4000, height = 2000, runs = 3;
    QString only;
    const QStringList args = app.arguments();
    // The loop stops before the last argument, so a value can always be read after an option; an
    // option at the very end is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--width")
            width = args[++i].toInt();
        else if (args[i] == "--height")
            height = args[++i].toInt();
        else if (args[i] == "--runs")
            runs = args[++i].toInt();
        else if (args[i] == "--only")
            only = args[++i];
    }
    // The text is matched as a prefix of the short name, not of the printed label: "unsharpMask"
    // also runs unsharpMask2D, while "gaussianBlur r2" matches nothing.
    const auto want = [&](const QString &name) { return only.isEmpty() || name.startsWith(only); };
    out << "threads: " << idealThreadCount() << Qt::endl;

    FhImageSPtr source = picture(width, height, 1, false);
    FhImageSPtr destination(new FhImage(width, height, 1, FhColorF()));
    if (want("gaussianBlur"))
        report("gaussianBlur r2 8-bit", width, height, runs,
               [&] { FhImageFilters::gaussianBlur(*source, destination, 2.0f, FhProgressSPtr()); });
    if (want("gaussianBlurBox")) {
        // This call has no separate destination, so it gets its own picture and the shared source
        // stays as it was for the operations below.
        FhImageSPtr copy = picture(width, height, 1, false);
        report("gaussianBlurBox 20 8-bit", width, height, runs,
               [&] { FhImageFilters::gaussianBlurBox(*copy, 20, FhProgressSPtr()); });
    }
    if (want("sharpen"))
        report("sharpen 8-bit", width, height, runs, [&] { FhImageFilters::sharpen(*source, destination, 0.5f); });
    if (want("unsharpMask"))
        report("unsharpMask r2 8-bit (threads)", width, height, runs,
               [&] { FhImageFilters::unsharpMask(*source, destination, 0.6f, 2.0f, 0.0f); });
    if (want("unsharpMask2D"))
        report("unsharpMask2D r2 8-bit", width, height, runs,
               [&] { FhImageFilters::unsharpMask2D(*source, destination, 0.6f, 2.0f, 0.0f); });
    if (want("levels")) {
        const float balance[3] = {1, 1, 1};
        report("levels 8-bit", width, height, runs,
               [&] { FhImageFilters::levels(*source, destination, 10, 1.2f, 250, balance); });
    }
    if (want("transform")) {
        // QTransform applies the last call first: a point is scaled by 1.5, turned by 10 degrees
        // and then moved by half the width. Both timings use the same matrix, so they differ only
        // by the filtering flag.
        const FhMatrix3 m = FhMatrix3::fromTransform(QTransform().translate(width / 2.0, 0).rotate(10).scale(1.5, 1.5));
        report("transform filtered 8-bit (threads)", width, height, runs,
               [&] { destination->transform(source, &m, FhProgressSPtr(), true); });
        report("transform nearest 8-bit (threads)", width, height, runs,
               [&] { destination->transform(source, &m, FhProgressSPtr(), false); });
    }
    if (want("combine")) {
        FhImageSPtr second = picture(width, height, 1, false);
        FhImageSPtr result(new FhImage);
        report("combineImages 2 x 8-bit", width, height, runs,
               [&] { result->combineImages({source, second}, FhProgressSPtr()); });
    }
    if (want("copy"))
        report("copy 8-bit", width, height, runs, [&] { source->copy(-10, -10, width, height, nullptr); });
    if (want("circularCover")) {
        // The patch is square and at most 2048 wide: a 4000 x 2000 run uses 2000. The side is also
        // what report() gets, so the rate counts the patch alone.
        const int side = std::min(2048, std::min(width, height));
        FhImageSPtr patch = picture(side, side, 1, false);
        FhImageSPtr cover(new FhImage);
        report("circularCover 8-bit", side, side, runs, [&] { patch->circularCover(cover, FhProgressSPtr()); });
        // It works on the patch itself, so it comes after circularCover, which would otherwise be
        // timed on a masked picture.
        report("maskCircle 8-bit", side, side, runs, [&] { patch->maskCircle(10.0f); });
    }
    if (want("scaled")) {
        // The page's preview drawn at twice its size and halved on every
        // core, a face's smallest level halved on one, and a wrapping
        // picture reduced to a quarter.
        FhImageSPtr preview = picture(1280, 960, 1, true);
        FhImageSPtr half(new FhTiledImage);
        // The rate counts the pixels of the input, 1280 x 960, not those of the smaller result;
        // the other two scaler lines do the same.
        report("scaled 1280 x 960 to half (threads)", 1280, 960, runs,
               [&] { half->scaled(preview, FhProgressSPtr(), 640, 480); });
        FhImageSPtr face = picture(512, 512, 1, false);
        FhImageSPtr small(new FhImage);
        report("scaled 512 x 512 to half (one thread)", 512, 512, runs,
               [&] { small->scaledOnThisThread(face, 256, 256); });
        FhImageSPtr wrapping = picture(width, height, 1, true);
        wrapping->setWrapsHorizontally(true);
        FhImageSPtr quarter(new FhTiledImage);
        report("scaled wrapping to a quarter (threads)", width, height, runs,
               [&] { quarter->scaled(wrapping, FhProgressSPtr(), unsigned(width / 4), unsigned(height / 4)); });
    }
    if (want("tiled")) {
        FhImageSPtr tiled = picture(width, height, 1, true);
        FhImageSPtr tiledOut(new FhTiledImage);
        tiledOut->create(width, height, 1, FhColorF());
        // The tiled operations are timed once whatever --runs says.
        report("tiled gaussianBlur r2 8-bit", width, height, 1,
               [&] { FhImageFilters::gaussianBlur(*tiled, tiledOut, 2.0f, FhProgressSPtr()); });
        report("tiled unsharpMask r2 8-bit (threads)", width, height, 1,
               [&] { FhImageFilters::unsharpMask(*tiled, tiledOut, 0.6f, 2.0f, 0.0f); });
    }
    return 0;
}
