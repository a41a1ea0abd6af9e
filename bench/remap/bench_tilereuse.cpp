// The reuse check of an unchanged many-node tour: every node's tiles probed
// by file times, sizes and qualities alone (the check as it was) and as the
// HTML5 writer checks them, through the node's one record of what made its
// tiles and preview strip (the sources' sizes, times and sampled digests, the
// layout and the settings) and every tile it names on disk. A timing tool,
// run by hand: bench_tilereuse --help.

#include "fhenumtables.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

HlvPanoramaSPtr cube(int size, int seed)
{
    HlvPanoramaSPtr p(new HlvPanorama());
    p->setPanoramaType(HlvPanorama::TypeCubeFaces);
    for (int face = 0; face < 6; ++face) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(qRgb((seed * 37 + face * 40) & 255, (seed * 11) & 255, face * 30));
        FhTiledImageSPtr tiled(new FhTiledImage());
        tiled->fromQImage(image, 1);
        tiled->setLoadState(FhImage::LoadComplete);
        p->faces[size_t(face)] = tiled;
    }
    return p;
}

TilePlan tourPlan(const QString &folder, int faceSize)
{
    TilePlan plan;
    plan.fullSize = QSize(faceSize, faceSize);
    plan.previewType = ImageTiling::PreviewColor;
    plan.fileNamePattern = folder + QStringLiteral("/cf_%c/l_%l/c_%x/tile_%y.jpg");
    return plan;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initEnumTables();
    // The tiler and the probe say much at debug level; the times are ours.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QCommandLineParser parser;
    parser.setApplicationDescription("The reuse check of an unchanged tour, by file times alone and with the "
                                     "record of what made the tiles.");
    parser.addHelpOption();
    parser.addOption({"nodes", "Nodes of the tour.", "count", "100"});
    parser.addOption({"face", "Cube face size of every node.", "pixels", "1024"});
    parser.addOption({"photo-mb", "Size of every node's photo file.", "MB", "20"});
    parser.addOption({"runs", "Checks of the whole tour, each way; the median is given.", "count", "9"});
    parser.process(app);
    const int nodes = std::max(1, parser.value("nodes").toInt());
    const int face = std::max(16, parser.value("face").toInt());
    const qint64 photoBytes = std::max<qint64>(1, parser.value("photo-mb").toLongLong()) * 1024 * 1024;
    const int runs = std::max(1, parser.value("runs").toInt());

    QTemporaryDir work;
    QTextStream out(stdout);
    out << "Writing " << nodes << " nodes (" << face << "-pixel faces, " << photoBytes / (1024 * 1024)
        << " MB photos)...\n";
    out.flush();
    QStringList photos;
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < nodes; ++i) {
        const QString photo = work.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (qint64 written = 0; written < photoBytes; written += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            file.write(block);
        }
        photos << photo;
        ImageTiling tiler(tourPlan(work.filePath(QStringLiteral("tiles/node%1").arg(i)), face));
        const HlvPanoramaSPtr faces = cube(face, i);
        if (!tiler.tileCube(*faces, FhProgressSPtr(), FhProgressSPtr())
            || !tiler.writeTileRecord(
                tiler.tileRecord(faces.data(), {photo}, {QStringLiteral("cube face %1").arg(face)})))
            return 1;
    }
    const QDateTime reference = QDateTime::currentDateTime().addSecs(-3600);
    // One pass over the tour: the milliseconds, and how many nodes would be reused.
    const auto pass = [&](bool withRecord, int *reused) {
        QElapsedTimer timer;
        timer.start();
        *reused = 0;
        for (int i = 0; i < nodes; ++i) {
            ImageTiling tiler(tourPlan(work.filePath(QStringLiteral("tiles/node%1").arg(i)), face));
            HlvPanorama shape;
            shape.setPanoramaType(HlvPanorama::TypeCubeFaces);
            bool valid = true;
            if (withRecord) {
                // The node's one record, and every tile it names still there.
                const QByteArray record =
                    tiler.tileRecord(&shape, {photos[i]}, {QStringLiteral("cube face %1").arg(face)});
                const QByteArray kept = tiler.keptTileRecord();
                valid = tiler.areTilesCurrent(&shape, kept, record) && tiler.isPreviewCurrent(kept, record);
            } else {
                valid = tiler.isPreviewCacheValid(&shape, reference, false);
            }
            *reused += valid ? 1 : 0;
        }
        return double(timer.nsecsElapsed()) / 1e6;
    };
    for (bool withRecord : {false, true}) {
        QList<double> times;
        int reused = 0;
        for (int r = 0; r < runs; ++r)
            times << pass(withRecord, &reused);
        std::sort(times.begin(), times.end());
        out << (withRecord ? "with the record:    " : "file times alone:   ") << QString::number(times[times.size() / 2], 'f', 1)
            << " ms for " << nodes << " nodes (" << QString::number(times[times.size() / 2] / nodes, 'f', 3)
            << " ms a node), " << reused << " of " << nodes << " reused\n";
        out.flush();
    }
    return 0;
}
