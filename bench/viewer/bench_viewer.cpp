// Viewer timing at 1280 x 720, on the large cube of bench/player (4096-pixel
// faces of the grained face pattern, view fov 25 vertical) and on a 16384 x
// 8192 equirectangular image, each in rectilinear and fisheye:
//   - time to full detail: from binding the panorama (pixels in memory) to
//     the first frame in which every tile the view wants has its texture,
//     then the median frame of the still view;
//   - a 5-second drag along bench/player's pointer path: frame times (paint
//     and GL finish) with their 95th percentile;
//   - panning round for 10 seconds at fov 25: peak texture memory of the
//     tile cache; and the process's peak resident memory (VmHWM).
// Run on an X display (scripts/run-gl-test.sh bench_viewer starts a virtual
// one): bench_viewer [--quick]   (--quick: 2048 cube faces, 8192 image)

#include "glpanoviewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class VerticalViewer : public GlPanoViewer
{
public:
    int fovMode() const override { return 0; }
};

using Vec = std::array<double, 3>;

Vec faceDirection(int face, double a, double b)
{
    switch (face) {
    case 0: return {a, -b, -1};
    case 1: return {1, -b, a};
    case 2: return {-a, -b, 1};
    case 3: return {-1, -b, -a};
    case 4: return {a, 1, -b};
    default: return {a, -1, b};
    }
}

// The player fixtures' face pattern (one colour per face, darker per
// quadrant) darkened by up to a fifth by the same fixed hash.
QRgb faceColour(const Vec &d, int x, int y)
{
    static const int faces[6][3] = {{220, 40, 40}, {40, 200, 40}, {40, 60, 220},
                                    {230, 220, 40}, {40, 220, 220}, {220, 40, 220}};
    static const double quadrant[4] = {1.0, 0.75, 0.55, 0.35};
    const double ax = std::abs(d[0]), ay = std::abs(d[1]), az = std::abs(d[2]);
    int face;
    double a, b;
    if (az >= ax && az >= ay) {
        face = d[2] < 0 ? 0 : 2;
        a = -d[0] / d[2];
        b = d[2] < 0 ? d[1] / d[2] : -d[1] / d[2];
    } else if (ax >= ay) {
        face = d[0] > 0 ? 1 : 3;
        a = d[2] / d[0];
        b = d[0] > 0 ? -d[1] / d[0] : d[1] / d[0];
    } else {
        face = d[1] > 0 ? 4 : 5;
        a = d[1] > 0 ? d[0] / d[1] : -d[0] / d[1];
        b = -d[2] / d[1];
    }
    const int q = (a < 0 ? 0 : 1) + (b < 0 ? 0 : 2);
    const quint32 h = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u);
    const double k = (0.8 + 0.2 * double((h * 2654435761u) >> 24) / 255.0) * quadrant[q];
    return qRgb(int(faces[face][0] * k), int(faces[face][1] * k), int(faces[face][2] * k));
}

HlvPanoramaSPtr cubePanorama(int edge)
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeCubeFaces);
    for (int f = 0; f < 6; ++f) {
        QImage image(edge, edge, QImage::Format_ARGB32);
        for (int y = 0; y < edge; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < edge; ++x)
                line[x] = faceColour(faceDirection(f, (x + 0.5) / edge * 2 - 1, (y + 0.5) / edge * 2 - 1), x, y);
        }
        p->faces[size_t(f)]->fromQImage(image, 1);
    }
    return p;
}

HlvPanoramaSPtr equirectangularPanorama(int width)
{
    HlvPanoramaSPtr p(new HlvPanorama);
    p->setPanoramaType(HlvPanorama::TypeEquirectangular);
    FhTiledImageSPtr tiled(new FhTiledImage);
    const int height = width / 2;
    // Written band by band so no second full-size copy is held.
    tiled->create(width, height, 1);
    for (int y = 0; y < height; ++y) {
        if ((y & 511) == 0)
            tiled->lockRowTiles(y);
        const double lat = M_PI / 2 - (y + 0.5) / height * M_PI;
        for (int x = 0; x < width; ++x) {
            const double lon = (x + 0.5) / width * 2 * M_PI - M_PI;
            const QRgb c = faceColour({std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)}, x, y);
            uchar *px = tiled->pixelPointer(x, y, true);
            px[0] = uchar(qRed(c));
            px[1] = uchar(qGreen(c));
            px[2] = uchar(qBlue(c));
            px[3] = 255;
        }
        if ((y & 511) == 511 || y == height - 1)
            tiled->releaseRowTiles(y);
    }
    tiled->buildPyramid();
    tiled->setLoadState(FhImage::LoadComplete);
    p->setPrimaryImage(tiled);
    return p;
}

double frame(GlPanoViewer &viewer)
{
    QElapsedTimer t;
    t.start();
    viewer.repaint();
    viewer.makeCurrent();
    viewer.context()->functions()->glFinish();
    viewer.doneCurrent();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

bool fullDetail(GlPanoViewer &viewer)
{
    for (FaceTextureCache &cache : viewer.faceCaches) {
        QMutexLocker locker(&cache.mutex);
        for (TileTextureEntry *e : std::as_const(cache.entries))
            if (e->wanted && e->texture == 0)
                return false;
    }
    return true;
}

double textureBytes(GlPanoViewer &viewer)
{
    double bytes = 0;
    for (FaceTextureCache &cache : viewer.faceCaches) {
        QMutexLocker locker(&cache.mutex);
        for (TileTextureEntry *e : std::as_const(cache.entries))
            if (e->texture != 0)
                bytes += 512.0 * 512.0 * 4.0 * e->tile->bytesPerChannel();
    }
    return bytes;
}

QString peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("?");
}

void mouse(GlPanoViewer &viewer, QEvent::Type type, QPointF at)
{
    QMouseEvent e(type, at, viewer.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewer, &e);
}

void runCase(QTextStream &out, const QString &name, HlvPanoramaSPtr panorama, int projection, double fov)
{
    VerticalViewer viewer;
    viewer.setFixedSize(1280, 720);
    viewer.show();
    // Frames are driven here one by one; the viewer's own ticks would add
    // paints inside the measured ones.
    viewer.timer.stop();
    for (int i = 0; i < 5; ++i)
        frame(viewer);
    viewer.setProjection(projection, 0, 1.0);
    viewer.setFov(fov);
    QElapsedTimer t;
    t.start();
    viewer.setupPanorama(panorama);
    int frames = 0;
    do {
        frame(viewer);
        ++frames;
    } while (!fullDetail(viewer) && t.elapsed() < 60000);
    const double toFull = t.nsecsElapsed() / 1e6;
    // A still view with every texture in place: the drawing alone.
    std::vector<double> still;
    for (int i = 0; i < 20; ++i)
        still.push_back(frame(viewer));
    std::sort(still.begin(), still.end());

    std::vector<double> times;
    mouse(viewer, QEvent::MouseButtonPress, QPointF(640, 360));
    QElapsedTimer drag;
    drag.start();
    for (int k = 1; drag.elapsed() < 5000; ++k) {
        mouse(viewer, QEvent::MouseMove, QPointF(640 + 300 * std::sin(k / 15.0), 360 + 120 * std::sin(k / 23.0)));
        times.push_back(frame(viewer));
    }
    mouse(viewer, QEvent::MouseButtonRelease, QPointF(640, 360));
    std::sort(times.begin(), times.end());
    const double p95 = times[size_t(times.size() * 0.95)];
    const double median = times[times.size() / 2];

    double peakTextures = 0;
    QElapsedTimer pan;
    pan.start();
    viewer.setFov(25.0);
    while (pan.elapsed() < 10000) {
        const double s = pan.elapsed() / 1000.0;
        viewer.setPan(s * 24.0);
        viewer.setTilt(20.0 * std::sin(s * 1000.0 / 4000.0));
        frame(viewer);
        peakTextures = std::max(peakTextures, textureBytes(viewer));
    }
    out << name << ": full detail " << QString::number(toFull, 'f', 0) << " ms (" << frames << " frames); still frame "
        << QString::number(still[still.size() / 2], 'f', 1) << " ms; drag "
        << times.size() << " frames, median " << QString::number(median, 'f', 1) << " ms, 95th percentile "
        << QString::number(p95, 'f', 1) << " ms, worst " << QString::number(times.back(), 'f', 1)
        << " ms; panning: texture peak " << QString::number(peakTextures / 1048576.0, 'f', 1) << " MiB; VmHWM "
        << peakResident() << "\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    QTextStream out(stdout);
    {
        GlPanoViewer probe;
        probe.resize(64, 64);
        probe.show();
        probe.repaint();
        if (!probe.gl) {
            out << "no OpenGL context\n";
            return 1;
        }
        probe.makeCurrent();
        GLint stencil = 0;
        probe.gl->glGetIntegerv(GL_STENCIL_BITS, &stencil);
        out << "GL: " << reinterpret_cast<const char *>(probe.gl->glGetString(GL_RENDERER)) << ", stencil bits "
            << stencil << "\n";
        probe.doneCurrent();
    }
    const int edge = quick ? 2048 : 4096;
    const int width = quick ? 8192 : 16384;
    {
        QElapsedTimer t;
        t.start();
        HlvPanoramaSPtr cube = cubePanorama(edge);
        out << "cube faces " << edge << " made in " << t.elapsed() << " ms\n";
        runCase(out, QStringLiteral("cube %1 rectilinear fov 25").arg(edge), cube, 4, 25.0);
        runCase(out, QStringLiteral("cube %1 fisheye fov 100").arg(edge), cube, 12, 100.0);
    }
    {
        QElapsedTimer t;
        t.start();
        HlvPanoramaSPtr equi = equirectangularPanorama(width);
        out << "equirectangular " << width << " made in " << t.elapsed() << " ms\n";
        runCase(out, QStringLiteral("equirectangular %1 rectilinear fov 25").arg(width), equi, 4, 25.0);
        runCase(out, QStringLiteral("equirectangular %1 fisheye fov 100").arg(width), equi, 12, 100.0);
    }
    return 0;
}
