#include "fhtiffparallelreader.h"

#include "fhbuildpyramid.h"
#include "fhimage.h"
#include "fhimagereaderwritertiff.h"
#include "fhresourcestack.h"
#include "fhtiffblockdecoder.h"
#include "fhtiffinorderbands.h"
#include "fhtiffsampleconverter.h"
#include "fhtiffsource.h"
#include "fhtiledimage.h"

#include <QDebug>
#include <algorithm>
#include <atomic>
#include <vector>
#include <tiffio.h>

namespace {

// Rows left per 512-row tile row; reports a tile row to the pyramid builder
// once, when its last rows are in, whatever the order strips finish in.
class RowCompletion
{
public:
    RowCompletion(int height, FhBuildPyramidTaskQueue *queue)
        : m_left(size_t((height + 511) / 512))
        , m_queue(queue)
    {
        for (size_t i = 0; i < m_left.size(); ++i)
            m_left[i].store(qMin(512, height - int(i) * 512));
    }

    // rows rows starting at firstRow, all inside one tile row, are written and released.
    void done(int firstRow, int rows)
    {
        const size_t band = size_t(firstRow >> 9);
        if (m_left[band].fetch_sub(rows) - rows == 0 && m_queue)
            m_queue->rowDone(firstRow);
    }

    // Any row range: split at tile-row boundaries.
    void doneRange(int firstRow, int rows)
    {
        while (rows > 0) {
            const int n = qMin(rows, 512 - (firstRow & 511));
            done(firstRow, n);
            firstRow += n;
            rows -= n;
        }
    }

private:
    std::vector<std::atomic<int>> m_left;
    FhBuildPyramidTaskQueue *m_queue;
};


// The bands decoded side by side for a band observer, as many as it allows
// (it has counted their memory), as the JPEG band reader does; 0 for a
// target without one (read on every core).
int bandsAheadFor(FhImage *image)
{
    if (!image->isTiled())
        return 0;
    return static_cast<FhTiledImage *>(image)->bandsAheadAllowed();
}

// The threads those bands' strips or tiles decode on, as the observer allows.
int decodersFor(FhImage *image)
{
    if (!image->isTiled())
        return 0;
    return static_cast<FhTiledImage *>(image)->bandDecodersAllowed();
}

} // namespace

FhTiffParallelReader::FhTiffParallelReader(FhImageReaderWriterTiff &codec)
    : m_codec(codec)
    , m_image(codec.image())
    , m_file(codec.m_file)
{
}

QList<QPair<int, int>> FhTiffParallelReader::stripPieces(int compression, int strips, int rowsPerStrip, int height)
{
    QList<QPair<int, int>> pieces;
    if (compression == COMPRESSION_NONE && strips == 1) {
        strips = (height + 511) / 512;
        rowsPerStrip = 512;
    }
    if (rowsPerStrip <= 0)
        return pieces;
    for (int i = 0; i < strips; ++i) {
        const qint64 first = qint64(i) * rowsPerStrip;
        if (first >= height)
            break;
        pieces.append({int(first), int(qMin<qint64>(rowsPerStrip, height - first))});
    }
    return pieces;
}

void FhTiffParallelReader::runInOrder(FhTiffInOrderBands &inOrder, int ahead, int count,
                                      const std::function<int(int)> &firstRow, const std::function<void(int)> &job,
                                      std::atomic<bool> *stop, std::atomic<bool> *failed, FhProgressSPtr progress)
{
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    tiled->setBandsDecodedAhead(ahead);
    const int bands = (m_image->height() + 511) / 512;
    if (progress)
        progress->setMaximum(bands);
    const bool handed = inOrder.run(
        count, firstRow,
        [&](int i) {
            // A job that throws (no memory for its tiles) fails the read
            // like a damaged strip; on its thread it would end the program.
            try {
                job(i);
            } catch (...) {
                failed->store(true);
                inOrder.fail();
            }
        },
        [&](int band) {
            m_codec.bandStored(inOrder.lastRowOf(band));
            if (progress) {
                progress->setValue(band + 1);
                if (progress->isCanceled())
                    return false;
            }
            return m_image->isValid();
        });
    tiled->setBandsDecodedAhead(0);
    // Stopped without a failure: a cancel (or the image made invalid).
    if (!handed && !failed->load())
        stop->store(true);
}

bool FhTiffParallelReader::readStrips(FhProgressSPtr progress)
{
    const FhTiffDirectory &d = m_file.directories().front();
    const int width = m_image->width();
    const int height = m_image->height();
    const int strips = int(d.offsets.size());
    qint64 rowsPerStrip = d.rowsPerStrip;
    if (rowsPerStrip == 0 && strips == 1)
        rowsPerStrip = height;
    rowsPerStrip = qMin<qint64>(rowsPerStrip, height);
    if (rowsPerStrip * strips < height) {
        qDebug() << "not enough rows for the image!";
        m_codec.setError(FhImageReaderWriterTiff::notEnoughRowsText());
        return false;
    }
    const QList<QPair<int, int>> pieces = stripPieces(d.compression, strips, int(rowsPerStrip), height);
    const bool virtualStrips = d.compression == COMPRESSION_NONE && strips == 1;
    // For a band observer: a strip taller than a band would be decoded whole
    // beside the tiles before its first band is handed on; the library's
    // scanlines give its rows a band at a time instead.
    const int ahead = bandsAheadFor(m_image);
    if (ahead > 0
        && std::any_of(pieces.cbegin(), pieces.cend(), [](const QPair<int, int> &piece) { return piece.second > 512; }))
        return m_codec.m_scanlines.read(progress);

    m_codec.startPyramid();
    m_image->setLoadState(FhImage::LoadPixels);
    RowCompletion completion(height, m_codec.pyramidQueue());
    FhTiffInOrderBands inOrder(height, std::max(ahead, 1), decodersFor(m_image));
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    const qint64 fileRowBytes = d.fileRowBytes();
    const int sampleBytes = d.samplesPerPixel * d.bytesPerSample();
    if (progress)
        progress->setMaximum(int(pieces.size()));

    const auto job = [&](int i) {
        if (stop.load() || failed.load() || !m_image->isValid()) {
            // (Its rows never come: the bands in order wait no more.)
            inOrder.fail();
            return;
        }
        const int first = pieces[i].first;
        const int rows = pieces[i].second;
        QByteArray *work = m_file.buffers().take();
        QByteArray *data = m_file.buffers().take();
        bool ok;
        if (virtualStrips) {
            const qint64 length = fileRowBytes * rows;
            ok = !d.offsets.empty() && d.byteCounts.front() >= quint64(fileRowBytes) * quint64(first + rows)
                 && m_file.readRawBytes(d.offsets.front() + quint64(fileRowBytes) * quint64(first), quint64(length),
                                        data);
            if (ok && m_file.byteSwapped() && d.bytesPerSample() > 1)
                FhTiffBlockDecoder::swapSamples(reinterpret_cast<uchar *>(data->data()), length, d.bytesPerSample());
            if (ok && d.bitsPerSample == 32 && d.sampleFormat != SAMPLEFORMAT_IEEEFP)
                FhTiffBlockDecoder::unsignedToFloat(reinterpret_cast<uchar *>(data->data()), length);
            if (!ok)
                m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
        } else {
            ok = m_codec.m_decoder.decode(d, 0, false, i, fileRowBytes * rows, fileRowBytes * rowsPerStrip, width, work,
                                          data);
        }
        if (ok) {
            const uchar *source = reinterpret_cast<const uchar *>(data->constData());
            const int last = first + rows - 1;
            int bandFirst = first;
            for (int r = first; r <= last; ++r) {
                if (r == first || (r & 511) == 0) {
                    m_image->lockRowTiles(r);
                    bandFirst = r;
                }
                const uchar *row = source + qint64(r - first) * fileRowBytes;
                FhTiffSampleConverter::storeRgbRow(m_image, m_codec.m_samplesPerPixel, m_codec.m_associatedAlpha, row,
                                                   0, width, r, sampleBytes);
                if ((r & 511) == 511 || r == last) {
                    m_image->releaseRowTiles(r);
                    if (ahead > 0)
                        inOrder.doneRange(bandFirst, r - bandFirst + 1);
                    else
                        completion.done(bandFirst, r - bandFirst + 1);
                }
            }
        } else {
            failed.store(true);
            inOrder.fail();
        }
        m_file.buffers().put(work);
        m_file.buffers().put(data);
        m_image->trimTileCache();
    };
    if (ahead > 0)
        runInOrder(inOrder, ahead, int(pieces.size()), [&](int i) { return pieces[i].first; }, job, &stop, &failed,
                   progress);
    else
        runCodecJobs(int(pieces.size()), job, progress, &stop);
    m_file.buffers().clear();
    // The jobs are over: a stop without a failure was a cancel.
    return m_codec.endRead(failed.load(), stop.load() && !failed.load(), progress);
}

bool FhTiffParallelReader::readTiles(FhProgressSPtr progress)
{
    const FhTiffDirectory &d = m_file.directories().front();
    const int width = m_image->width();
    const int height = m_image->height();
    const int tileWidth = int(d.tileWidth);
    const int tileLength = int(d.tileLength);
    const int across = int((qint64(width) + tileWidth - 1) / tileWidth);
    const int down = int((qint64(height) + tileLength - 1) / tileLength);
    if (qint64(across) * down > qint64(d.offsets.size())) {
        m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
        return false;
    }
    const qint64 tileBytes = d.tileBytes();
    const int sampleBytes = d.samplesPerPixel * d.bytesPerSample();

    m_codec.startPyramid();
    m_image->setLoadState(FhImage::LoadPixels);
    RowCompletion completion(height, m_codec.pyramidQueue());
    // For a band observer, rows of tiles a few bands ahead of the band handed on.
    const int ahead = bandsAheadFor(m_image);
    FhTiffInOrderBands inOrder(height, std::max(ahead, 1), decodersFor(m_image));
    std::vector<std::atomic<int>> columnsLeft(static_cast<size_t>(down));
    for (auto &c : columnsLeft)
        c.store(across);
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    const int jobs = across * down;
    if (progress)
        progress->setMaximum(jobs);

    const auto job = [&](int k) {
        if (stop.load() || failed.load() || !m_image->isValid()) {
            // (Its rows never come: the bands in order wait no more.)
            inOrder.fail();
            return;
        }
        const int tx = k % across;
        const int ty = k / across;
        const int x = tx * tileWidth;
        const int y = ty * tileLength;
        const int rows = qMin(tileLength, height - y);
        const int columns = qMin(tileWidth, width - x);
        QByteArray *work = m_file.buffers().take();
        QByteArray *data = m_file.buffers().take();
        if (m_codec.m_decoder.decode(d, 0, true, k, tileBytes, tileBytes, tileWidth, work, data)) {
            const uchar *source = reinterpret_cast<const uchar *>(data->constData());
            m_image->lockRectTiles(x, y, x + columns - 1, y + rows - 1);
            for (int r = 0; r < rows; ++r) {
                const uchar *row = source + qint64(r) * tileWidth * sampleBytes;
                FhTiffSampleConverter::storeRgbRow(m_image, m_codec.m_samplesPerPixel, m_codec.m_associatedAlpha, row,
                                                   x, columns, y + r, sampleBytes);
            }
            m_image->releaseRectTiles(x, y, x + columns - 1, y + rows - 1);
            if (columnsLeft[size_t(ty)].fetch_sub(1) == 1) {
                if (ahead > 0)
                    inOrder.doneRange(y, rows);
                else
                    completion.doneRange(y, rows);
            }
        } else {
            failed.store(true);
            inOrder.fail();
        }
        m_file.buffers().put(work);
        m_file.buffers().put(data);
        m_image->trimTileCache();
    };
    if (ahead > 0)
        runInOrder(inOrder, ahead, jobs, [&](int k) { return (k / across) * tileLength; }, job, &stop, &failed,
                   progress);
    else
        runCodecJobs(jobs, job, progress, &stop);
    m_file.buffers().clear();
    // The jobs are over: a stop without a failure was a cancel.
    return m_codec.endRead(failed.load(), stop.load() && !failed.load(), progress);
}
