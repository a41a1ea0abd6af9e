#include "hlvstreamedfloor.h"

#include "fhasker.h"
#include "fhimagereaderwriter.h"
#include "fhinputfile.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <mutex>

int HlvStreamedFloor::miB(int bands, int decoders, qint64 fileBytes) const
{
    const qint64 bytes = qint64(bands) * bandBytes + fileBytes + qint64(decoders) * decoderBytes
                         + qint64(remapThreads) * faceTileBytes;
    const qint64 picture = (bytes + (qint64(1) << 20) - 1) >> 20;
    return int(picture) + remapThreads * SamplingCacheMiB + ProgramMiB;
}

int HlvStreamedFloor::floorMiB() const
{
    return miB(bandsAtOnce, 1, heldFileBytes);
}

int HlvStreamedFloor::bandsHeldAtOnce() const
{
    return std::min(bands, bandsAhead + std::max(bandsHeld, span));
}

bool HlvStreamedFloor::decodeWaitsForBlocks(bool besideDecoders) const
{
    const int atOnce = besideDecoders ? bandsHeldAtOnce() : std::min(bands, 1 + std::max(bandsHeldInTurn, span));
    return bands > atOnce;
}

int HlvStreamedFloor::stockBands() const
{
    return std::clamp(bandsHeldAtOnce() - 1, 0, StockBandsAtMost);
}

int HlvStreamedFloor::plannedMiB() const
{
    return miB(bandsHeldAtOnce(), decoders, plannedFileBytes);
}

int HlvStreamedFloor::outsideCacheMiB() const
{
    return miB(1 + stockBands(), decoders, plannedFileBytes);
}

HlvStreamedFloor HlvStreamedFloor::plan(const Picture &picture, int budgetMiB)
{
    HlvStreamedFloor f;
    f.bandBytes = picture.bandBytes;
    f.decoderBytes = picture.decoderBytes;
    f.remapThreads = picture.remapThreads;
    f.faceTileBytes = picture.faceTileBytes;
    const int bands = std::max(1, picture.bands);
    const int span = std::clamp(picture.span, 1, bands);
    f.bands = bands;
    f.span = span;
    // The blocks hold the bands they read whatever the count: a band decoded
    // beside those is the least a road that overlaps the decode holds. It
    // reads the file as it goes: what the floor says does not depend on the
    // budget it is said at.
    f.bandsAtOnce = std::min(bands, span + 1);
    // Bands decoded side by side and held, with what their decoders hold.
    // Below the floor the budget cannot be kept: the cache bounds the bands
    // by swapping, and what it cannot bound is to stay within the floor said.
    const int floor = f.floorMiB();
    const qint64 levelMiB = (std::max<qint64>(picture.levelBytes, 0) + (qint64(1) << 20) - 1) >> 20;
    f.keepsLevel = picture.levelBytes > 0 && levelMiB + ProgramMiB <= budgetMiB;
    f.levelBytes = f.keepsLevel ? picture.levelBytes : 0;
    // The room the bands have beside a kept level.
    const int room = int(std::max<qint64>(qint64(budgetMiB) - (f.keepsLevel ? levelMiB : 0), 0));
    const bool belowFloor = floor > room;
    const auto fits = [&](int ahead, int held, int decoders, qint64 fileBytes) {
        HlvStreamedFloor road = f;
        road.bandsAhead = ahead;
        road.bandsHeld = held;
        road.decoders = std::max(ahead, decoders);
        road.plannedFileBytes = fileBytes;
        return belowFloor ? road.outsideCacheMiB() <= floor : road.plannedMiB() <= room;
    };
    const int aheadAsked = std::max(1, picture.bandsAhead);
    // Below the floor the road keeps to what it says; threads beyond the
    // bands ahead are asked for only where the budget holds the road.
    const int decodersAsked = belowFloor ? aheadAsked : std::max(aheadAsked, picture.decoders);
    const int heldAsked = int(std::clamp<qint64>(
        HeldBytesBesideDecoders / std::max<qint64>(picture.bandBytes, 1), 2, HeldBandsInTurn));
    int ahead = aheadAsked, held = heldAsked, decoders = decodersAsked;
    // The file held splits the decode into bands side by side: it goes
    // before any band, where the budget does not hold it beside the least
    // of them. Threads asked for beyond the bands ahead only speed the
    // decode: the budget takes them first, then the bands held, then those
    // decoded ahead (their threads may go on with the pieces of fewer
    // bands), then the threads.
    const qint64 file = belowFloor || !fits(1, 1, 1, std::max<qint64>(picture.heldFileBytes, 0))
                            ? 0
                            : std::max<qint64>(picture.heldFileBytes, 0);
    while (!fits(ahead, held, decoders, file) && decoders > ahead)
        --decoders;
    while (!fits(ahead, held, decoders, file) && held > 1)
        --held;
    while (!fits(ahead, held, decoders, file) && ahead > 1)
        --ahead;
    while (!fits(ahead, held, decoders, file) && decoders > ahead)
        --decoders;
    int inTurn = HeldBandsInTurn;
    while (!fits(1, inTurn, 1, file) && inTurn > 1)
        --inTurn;
    f.bandsAhead = ahead;
    f.bandsHeld = held;
    f.bandsHeldInTurn = inTurn;
    f.decoders = decoders;
    f.plannedFileBytes = file;
    const qint64 beside = qint64(f.plannedMiB()) + (f.keepsLevel ? levelMiB : 0)
                          + qint64(std::max(0, picture.drawThreads)) * SamplingCacheMiB;
    f.drawsBeside = !belowFloor && beside <= budgetMiB;
    return f;
}

HlvStreamedFloor HlvStreamedFloor::wholeRead(qint64 bandBytes, qint64 heldBytes, qint64 decoderBytes,
                                             int remapThreads, qint64 faceTileBytes)
{
    HlvStreamedFloor f;
    f.bandBytes = bandBytes;
    // The band written and the one its pyramid reduces beside it.
    f.bandsAtOnce = 2;
    f.heldFileBytes = std::max<qint64>(heldBytes, 0);
    f.decoderBytes = std::max<qint64>(decoderBytes, 0);
    f.remapThreads = remapThreads;
    f.faceTileBytes = faceTileBytes;
    return f;
}

HlvStreamedFloor HlvStreamedFloor::wholeReadOf(const QString &fileName)
{
    qint64 band = 0, held = 0, decoder = 0;
    int depth = 1;
    // A file the reads refuse (a pipe, a device, a folder) is not opened
    // here either, and a size its bytes cannot hold is refused by the read:
    // neither has a floor.
    if (!FhInputFile::refusal(fileName, FhInputFile::Kind::Image).isEmpty())
        return wholeRead(0, 0, 0, 0, 0);
    const qint64 fileBytes = QFileInfo(fileName).size();
    FhTiledImage header;
    if (header.loadMetadata(fileName) && !header.isEmpty()) {
        if (FhImageReaderWriter::plausibleImageSize(header.width(), header.height(), fileBytes)) {
            band = header.bandBytes();
            decoder = header.bandDecoderBytes();
            depth = header.bytesPerChannel();
        }
    } else {
        // Qt's reader holds the picture it decodes, 32 bits a pixel, and the
        // tiles are of 8 bits a channel.
        const QSize size = QImageReader(fileName).size();
        if (size.isValid() && !size.isEmpty()
            && FhImageReaderWriter::plausibleImageSize(size.width(), size.height(), fileBytes)) {
            band = qint64(size.width()) * FhImage::TileEdge * 4;
            held = qint64(size.width()) * size.height() * 4;
        }
    }
    // Its faces remap on every core (a picture drawn beside a road, on fewer):
    // the same floor whoever asks.
    return wholeRead(band, held, decoder, std::max(1, idealThreadCount()),
                     qint64(FhImage::TileEdge) * FhImage::TileEdge * 4 * depth);
}

bool HlvStreamedFloor::sayForTheBudget(const QString &fileName) const
{
    const FhTileCache &cache = FhTileCache::instance();
    // (A picture of no known size has no floor to say.)
    if (!cache.budgetCoversProgram() || bandBytes <= 0)
        return false;
    const int budget = cache.tileMemoryHint();
    const QString text = sentence(QFileInfo(fileName).fileName(), budget);
    if (text.isEmpty())
        return false;
    // Once for the file and budget, unless a road the run takes later has a
    // higher floor than the one said: the run then uses about that.
    static std::mutex saidMutex;
    static QHash<QString, int> said;
    {
        std::lock_guard<std::mutex> lock(saidMutex);
        const QString key = QFileInfo(fileName).absoluteFilePath() + QLatin1Char('\n') + QString::number(budget);
        if (said.value(key) >= floorMiB())
            return false;
        said.insert(key, floorMiB());
    }
    FhAsker::warning(QCoreApplication::translate("HlvCubeFaces", "Warning"), text);
    return true;
}

QString HlvStreamedFloor::sentence(const QString &picture, int budgetMiB) const
{
    const int floor = floorMiB();
    if (budgetMiB >= floor)
        return QString();
    return QCoreApplication::translate("HlvCubeFaces", "The picture '%1' needs a memory budget of at least %2 MiB; "
                                                       "the budget is %3 MiB, so the run will use about %2 MiB")
        .arg(picture)
        .arg(floor)
        .arg(budgetMiB);
}
