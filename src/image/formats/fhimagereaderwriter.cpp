/*
 * Carries the half of image reading and writing that the codecs share: opening and replacing
 * files, judging header sizes against the file's length, turning pictures, streaming bands into a
 * tiled target and choosing a codec. load() and save() hand a device to the virtual read() and
 * write(), which a format overrides. A streaming read sizes the target, starts the pyramid,
 * brackets the tile rows in order with beginBand() and endBand(), and finishes the pyramid last,
 * as storeOriented() does. A refused size is left in m_sizeError and a cut-off file in m_cutOffAt,
 * and failureText() picks its message from them.
 */
#include "fhimagereaderwriter.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"

#include "fhbuildpyramid.h"
#include "fhimage.h"
#include "fhpsdimageresources.h"
#include "fhimagereaderwriterexr.h"
#include "fhimagereaderwriterfake.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhimagereaderwriterkro.h"
#include "fhimagereaderwriterpng.h"
#include "fhimagereaderwriterpsb.h"
#include "fhimagereaderwriterraw.h"
#include "fhimagereaderwritertiff.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <limits>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#if __has_include(<OpenEXR/OpenEXRConfig.h>)
#include <OpenEXR/OpenEXRConfig.h>
#endif

namespace {
QString progressText(const char *text, const QString &format, const QString &fileName)
{
    return QCoreApplication::translate("FhImageReader", text).arg(format, QFileInfo(fileName).fileName());
}
} // namespace

FhImageReaderWriter::FhImageReaderWriter(FhImage *image)
    : m_image(image)
{
    // What a reader finds is noted by the reader of this call alone.
    if (image && image->isTiled()) {
        // A reason left from an earlier read would keep noteTurnedRead() silent, as it notes its
        // own only when none is set.
        static_cast<FhTiledImage *>(image)->setWholeRead(QString(), 0);
        static_cast<FhTiledImage *>(image)->setBandDecoderBytes(0);
    }
}

FhImageReaderWriter::~FhImageReaderWriter()
{
    // load() leaves a device here only when keepsSourceOpen() is true, and then this destructor is
    // what closes and deletes it.
    if (m_device) {
        m_device->close();
        delete m_device;
        m_device = nullptr;
    }
    // A read that stopped early can leave its queue behind. Finishing it uses m_image, so the
    // target must outlive the codec. Called from a destructor, this reaches the version in this
    // class, not an override.
    if (m_pyramidQueue)
        finishPyramid(FhProgressSPtr());
}

void FhImageReaderWriter::startPyramid()
{
    // A second call keeps the queue that is already there.
    if (m_pyramidQueue || !m_image || !m_image->isTiled())
        return;
    auto *tiled = static_cast<FhTiledImage *>(m_image);
    if (tiled->levelCount() < 2 || !tiled->buildsPyramidOnLoad())
        return;
    m_pyramidQueue = new FhBuildPyramidTaskQueue(tiled);
    // Half the ideal thread count, rounded up: 8 gives 4, 7 gives 4 and 1 still gives 1.
    m_pyramidQueue->startThreads((idealThreadCount() + 1) / 2);
}

void FhImageReaderWriter::finishPyramid(FhProgressSPtr progress)
{
    if (!m_image)
        return;
    FhTiledImage *tiled = m_image->isTiled() ? static_cast<FhTiledImage *>(m_image) : nullptr;
    if (m_pyramidQueue) {
        // A queue the system gave no thread built nothing: the pyramid is
        // built now, from the whole picture.
        const bool built = !m_pyramidQueue->threads().isEmpty();
        if (built)
            m_pyramidQueue->waitFinished(progress);
        // The queue is deleted on both paths, and the pointer cleared, so a later startPyramid()
        // can make a new one and the destructor does not finish it twice.
        delete m_pyramidQueue;
        m_pyramidQueue = nullptr;
        // A target marked invalid, as after a cancelled read, is not said to have a pyramid: some
        // of its rows may never have arrived.
        if (tiled && m_image->isValid()) {
            if (built)
                tiled->setHasPyramid(true);
            else
                tiled->buildPyramid(progress);
        }
    }
    // Also runs when no queue was started, so an image that already has its pyramid still gets a
    // preview.
    if (tiled && m_image->isValid() && tiled->hasPyramid() && tiled->levelCount() > 0)
        tiled->setPreviewImage(tiled->levelToQImage(tiled->levelCount() - 1));
}

QString FhImageReaderWriter::formatName() const
{
    return QString();
}

bool FhImageReaderWriter::load(const QString &fileName, FhProgressSPtr progress)
{
    if (progress)
        progress->setLabel(progressText("Loading %1 '%2'", formatName(), fileName));
    auto *file = new QFile(fileName);
    // From here the codec owns the file, and read() can reach it through device().
    m_device = file;
    bool result = false;
    if (file->open(QIODevice::ReadOnly))
        result = read(file, progress);
    // Taken while the file object still exists, since the next step may delete it. A read that ran
    // past the end but succeeded anyway stays at -1 and is not reported as cut off.
    m_cutOffAt = !result && wasReadPastEnd(file) ? file->size() : -1;
    if (!keepsSourceOpen()) {
        delete m_device;
        m_device = nullptr;
    }
    return result;
}

namespace {
// A property of the source device, so that the libraries' read callbacks,
// which see only the device, can leave the note.
constexpr char readPastEndProperty[] = "fhReadPastEnd";
} // namespace

QString FhImageReaderWriter::failureText() const
{
    if (!m_sizeError.isEmpty())
        return m_sizeError;
    // Zero is a real size here: an empty file that was read past its end is reported as cut off
    // after 0 bytes, while -1 stands for not cut off.
    if (m_cutOffAt >= 0)
        return cutOffText(m_cutOffAt);
    return codecFailureText();
}

QString FhImageReaderWriter::undecodableText(const QString &format)
{
    return format.isEmpty() ? QCoreApplication::translate("FhImageReader", "its picture data could not be decoded")
                            : QCoreApplication::translate("FhImageReader", "the %1 reader could not decode its data")
                                  .arg(format);
}

void FhImageReaderWriter::noteReadPastEnd(QIODevice *device)
{
    // A sequential device has no known end, so running dry there says nothing about a cut-off
    // file.
    if (device && !device->isSequential())
        device->setProperty(readPastEndProperty, true);
}

bool FhImageReaderWriter::wasReadPastEnd(const QIODevice *device)
{
    return device && device->property(readPastEndProperty).toBool();
}

QString FhImageReaderWriter::cutOffText(qint64 fileBytes)
{
    return QCoreApplication::translate("FhImageReader", "the file is cut off after %1 bytes").arg(fileBytes);
}

QString FhImageReaderWriter::frameMisfitText(int width, int height)
{
    return QCoreApplication::translate("FhImageReader",
                                       "its data does not fill the frame of %1 x %2 pixels its header gives, "
                                       "row by row: the picture would come out shifted")
        .arg(width)
        .arg(height);
}

bool FhImageReaderWriter::read(QIODevice *, FhProgressSPtr progress)
{
    // The pointer is this function's own copy, so resetting it drops one reference and leaves the
    // caller's sink alone. A format that does not override read() simply fails to load.
    progress.reset();
    return false;
}

bool FhImageReaderWriter::canRead(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool result = canRead(&file);
    // As in load(), this tells a file that ends inside its header from one of another format, so
    // failureText() can say which it was.
    m_cutOffAt = !result && wasReadPastEnd(&file) ? file.size() : -1;
    file.close();
    return result;
}

bool FhImageReaderWriter::canRead(QIODevice *)
{
    return false;
}

bool FhImageReaderWriter::writeInto(QIODevice *device, FhProgressSPtr progress)
{
    m_device = device;
    const bool written = write(device, progress);
    // The device belongs to the caller. Left set, this pointer would make the destructor close and
    // delete it.
    m_device = nullptr;
    // A write that ran to its end but was cancelled on the way counts as failed, so save() drops
    // it and the target file is not replaced.
    return written && !(progress && progress->isCanceled());
}

bool FhImageReaderWriter::save(const QString &fileName, FhProgressSPtr progress)
{
    // The journal is asked before anything is opened or encoded; when it refuses, the save ends
    // with the target untouched.
    if (!FhWriteJournal::aboutToChange(fileName))
        return false;
    auto writeTo = [&](QIODevice *device) {
        if (progress)
            progress->setLabel(progressText("Saving %1 '%2'", formatName(), fileName));
        return writeInto(device, progress);
    };
    if (m_image && m_image->writerOptions().value("nosync", false).toBool()) {
        // A small file (a tile) in memory, then beside the target and over it.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The replacing call is reached only when encoding succeeded, so a failed write leaves the
        // target alone. The price is that the whole encoded file is held in memory.
        return writeTo(&buffer) && fhReplaceFileUnsynced(fileName, buffer.data());
    }
    FhSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of commit() is the result of the save: the codec may have written everything and
    // the save can still fail here.
    if (writeTo(&file))
        return file.commit();
    file.cancelWriting();
    return false;
}

bool FhImageReaderWriter::write(QIODevice *, FhProgressSPtr progress)
{
    progress.reset();
    return false;
}

bool FhImageReaderWriter::loadTile(FhImageTile *)
{
    return false;
}

bool FhImageReaderWriter::loadRows(int)
{
    return false;
}

bool FhImageReaderWriter::readHeader(QIODevice *, FhProgressSPtr progress, bool)
{
    progress.reset();
    return false;
}

void FhImageReaderWriter::closeSource()
{
}

bool FhImageReaderWriter::keepsSourceOpen() const
{
    // False lets load() delete the file as soon as read() returns. A codec that loads tiles later
    // must answer true, or loadTile() would have no source left.
    return false;
}

bool FhImageReaderWriter::plausibleImageSize(qint64 width, qint64 height, qint64 fileBytes, int pixelBytes)
{
    // Checked before the product is formed: with both sides at most 2^20 it stays within 2^40 and
    // cannot overflow.
    if (width > maxImageSide || height > maxImageSide)
        return false;
    // Zero or negative sides count as no pixels and pass; allocateImage() then creates nothing for
    // them.
    const qint64 pixels = qMax<qint64>(width, 0) * qMax<qint64>(height, 0);
    if (pixels > maxImagePixels)
        return false;
    // Pixels smaller than plain RGBA earn no extra allowance, and the divisor cannot become zero.
    const qint64 share = std::max(pixelBytes, plainPixelBytes);
    // A file of 1000 bytes may claim 1000 * 8192 + 1048576 = 9240576 plain pixels, so 3000 x 3000
    // passes. At 16 bytes a pixel the first part shrinks to a quarter, 2048000, the limit is
    // 3096576 and the same size is refused.
    return fileBytes < 0 || pixels <= fileBytes * maxPixelsPerByte * plainPixelBytes / share + pixelSlack;
}

QByteArray FhImageReaderWriter::readClaimed(QIODevice *device, qint64 length)
{
    if (!device || length <= 0)
        return QByteArray();
    if (!device->isSequential()) {
        // Compared by subtraction, since adding a huge claimed length to the position could
        // overflow. In a file of 100 bytes read up to 90, a claim of 10 is read and a claim of 11
        // is refused.
        if (length > device->size() - device->pos()) {
            noteReadPastEnd(device);
            return QByteArray();
        }
        QByteArray bytes = device->read(length);
        // A short read despite enough bytes is a device error; a partial block is dropped so that
        // callers get the full length or nothing.
        return bytes.size() == length ? bytes : QByteArray();
    }
    constexpr qint64 piece = qint64(1) << 20;
    QByteArray bytes;
    while (bytes.size() < length) {
        // The last piece is cut to what is still missing, so bytes after the claimed block stay in
        // the stream. If the stream ends after 3 MiB of a claimed 4 GiB, about 3 MiB were held,
        // not 4 GiB.
        const QByteArray more = device->read(std::min(piece, length - bytes.size()));
        if (more.isEmpty())
            return QByteArray();
        bytes += more;
    }
    return bytes;
}

QString FhImageReaderWriter::implausibleSizeText(qint64 width, qint64 height, qint64 fileBytes)
{
    // With the file's length unknown, only the absolute limits can have refused the size, so no
    // length is named.
    if (fileBytes < 0)
        return QCoreApplication::translate("FhImageReader", "The image size %1 x %2 in its header is too large")
            .arg(width)
            .arg(height);
    return QCoreApplication::translate("FhImageReader",
                                       "The image size %1 x %2 in its header is too large for a file of %3 bytes")
        .arg(width)
        .arg(height)
        .arg(fileBytes);
}

bool FhImageReaderWriter::claimedSizeFits(qint64 width, qint64 height, QIODevice *source, int pixelBytes)
{
    const qint64 fileBytes = source && !source->isSequential() ? source->size() : -1;
    if (plausibleImageSize(width, height, fileBytes, pixelBytes))
        return true;
    m_sizeError = implausibleSizeText(width, height, fileBytes);
    qWarning().noquote() << m_sizeError;
    return false;
}

bool FhImageReaderWriter::claimedWorkFits(qint64 width, qint64 height, qint64 heldBytes, QIODevice *source)
{
    const qint64 fileBytes = source && !source->isSequential() ? source->size() : -1;
    // A file of 1000 bytes allows (8192000 + 1048576) * 4 = 36962304 bytes of working memory. A
    // source of unknown length is not limited here.
    if (fileBytes < 0 || heldBytes <= (fileBytes * maxPixelsPerByte + pixelSlack) * plainPixelBytes)
        return true;
    m_sizeError = implausibleSizeText(width, height, fileBytes);
    qWarning().noquote() << m_sizeError;
    return false;
}

bool FhImageReaderWriter::fileBacksClaim(qint64 width, qint64 height, qint64 leastBytes, qint64 fileBytes)
{
    // Equal is enough: if the stored rows need 30000 bytes, a file of 30000 passes and one of
    // 29999 is refused.
    if (fileBytes < 0 || leastBytes <= fileBytes)
        return true;
    m_sizeError = unbackedSizeText(width, height, leastBytes, fileBytes);
    qWarning().noquote() << m_sizeError;
    return false;
}

QString FhImageReaderWriter::unbackedSizeText(qint64 width, qint64 height, qint64 leastBytes, qint64 fileBytes)
{
    return QCoreApplication::translate("FhImageReader",
                                       "The image size %1 x %2 in its header needs at least %3 bytes, the file has %4")
        .arg(width)
        .arg(height)
        .arg(leastBytes)
        .arg(fileBytes);
}

bool FhImageReaderWriter::allocateImage(int width, int height, int bytesPerChannel, QIODevice *source)
{
    if (!m_image)
        return false;
    // Four channels of the given depth: 1, 2 or 4 bytes a channel are judged as 4, 8 or 16 bytes a
    // pixel. This comes first, so even a target that is already sized is refused an implausible
    // claim.
    if (!claimedSizeFits(width, height, source, plainPixelBytes * bytesPerChannel))
        return false;
    // A target that has a size is never resized. The file has to match it in depth as well as in
    // width and height.
    if (m_image->width() != 0 && m_image->height() != 0)
        return m_image->width() == width && m_image->height() == height
               && m_image->bytesPerChannel() == bytesPerChannel;
    // An empty size is accepted and the target stays empty, so true does not promise that there
    // are pixels to write to.
    if (width <= 0 || height <= 0)
        return true;
    return m_image->create(width, height, bytesPerChannel, FhColorF(0, 0, 0, 0));
}

QSize FhImageReaderWriter::orientedSize(int orientation, int width, int height)
{
    // 4000 x 3000 becomes 3000 x 4000 under orientation 6 and stays as it is under 3. A value
    // outside 1 to 8, such as 9, keeps the stored size.
    return orientationTurns(orientation) && orientation >= 5 ? QSize(height, width) : QSize(width, height);
}

namespace {
// The stored pixel (of a width x height image) shown at (x, y) under an
// orientation: 2 mirrors, 3 turns half round, 4 flips, 5 transposes, 6
// turns a quarter clockwise, 7 transposes the other way, 8 turns a quarter
// anticlockwise.
inline void storedPixelOf(int orientation, int width, int height, int x, int y, int *sx, int *sy)
{
    // Width and height are the stored ones, also where the sides swap. With a stored 4 x 3 image
    // and orientation 6, the shown (0, 0) comes from stored (0, 2) and the shown (2, 0) from
    // stored (0, 0): the top left corner moves to the top right.
    switch (orientation) {
    case 2: *sx = width - 1 - x, *sy = y; break;
    case 3: *sx = width - 1 - x, *sy = height - 1 - y; break;
    case 4: *sx = x, *sy = height - 1 - y; break;
    case 5: *sx = y, *sy = x; break;
    case 6: *sx = y, *sy = height - 1 - x; break;
    case 7: *sx = width - 1 - y, *sy = height - 1 - x; break;
    case 8: *sx = width - 1 - y, *sy = x; break;
    default: *sx = x, *sy = y; break;
    }
}
} // namespace

QImage FhImageReaderWriter::orientedPicture(const QImage &picture, int orientation)
{
    if (picture.isNull())
        return picture;
    // Has to agree with storedPixelOf() case by case, or a thumbnail would be turned differently
    // from its picture.
    switch (orientation) {
    case 2: return picture.mirrored(true, false);
    case 3: return picture.mirrored(true, true);
    case 4: return picture.mirrored(false, true);
    // The quarter turn shows stored (y, height - 1 - x); mirroring x after it gives stored (y, x),
    // the transposition. Flipping y instead, as for 7, gives (width - 1 - y, height - 1 - x).
    case 5: return picture.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return picture.transformed(QTransform().rotate(90));
    case 7: return picture.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8: return picture.transformed(QTransform().rotate(270));
    default: return picture;
    }
}

FhImageSPtr FhImageReaderWriter::storedLayoutImage() const
{
    // The copy is tiled when the target is, so that storeOriented() can lock and trim it piece by
    // piece.
    if (m_image && m_image->isTiled()) {
        QSharedPointer<FhTiledImage> tiled = QSharedPointer<FhTiledImage>::create();
        // Only the turned image is shown, so only it needs a pyramid.
        tiled->setBuildsPyramidOnLoad(false);
        return tiled;
    }
    return FhImageSPtr::create();
}

bool FhImageReaderWriter::readTurned(QIODevice *device, FhProgressSPtr progress, int orientation,
                                     const std::function<std::unique_ptr<FhImageReaderWriter>(FhImage *)> &storedReader,
                                     qint64 from, const std::function<void(const QString &codecText)> &failedRead)
{
    // Declared before the reader and so destroyed after it: the reader's destructor may still use
    // its image.
    const FhImageSPtr stored = storedLayoutImage();
    const std::unique_ptr<FhImageReaderWriter> inner = storedReader(stored.data());
    // Without this the inner reader could apply the orientation itself, and the picture would be
    // turned twice.
    inner->setKeepsFileOrientation(true);
    const bool read = (from < 0 || device->seek(from)) && inner->read(device, progress);
    if (!read && failedRead)
        failedRead(inner->codecFailureText());
    return storeOriented(stored, *inner, read, orientation, progress);
}

bool FhImageReaderWriter::storeOriented(const FhImageSPtr &stored, const FhImageReaderWriter &inner, bool read,
                                        int orientation, FhProgressSPtr progress)
{
    FhImage *const image = m_image;
    if (!image || !stored)
        return false;
    if (!read) {
        // The first reason wins: a size error or read failure that the target already carries is
        // not overwritten by the inner reader's.
        if (m_sizeError.isEmpty())
            m_sizeError = inner.sizeError();
        if (image->readFailure().isEmpty())
            image->setReadFailure(stored->readFailure().isEmpty() ? inner.failureText() : stored->readFailure());
        image->setInvalid(true);
        return false;
    }
    // The caller sees only the target, so a warning noted on the stored copy has to be carried
    // over.
    if (!stored->readWarning().isEmpty())
        image->setReadWarning(stored->readWarning());
    const int w = stored->width();
    const int h = stored->height();
    const QSize size = orientedSize(orientation, w, h);
    // No source is passed, so the turned size is held to the absolute limits alone.
    if (!allocateImage(size.width(), size.height(), stored->bytesPerChannel())) {
        image->setInvalid(true);
        return false;
    }
    // Holds for the stored pixels too, as the target was just sized or checked with their bytes
    // per channel.
    const int bpp = image->bytesPerPixel();
    // Relies on an orientation of at most 8: orientedSize() swaps no sides above that, while this
    // test would still read columns.
    const bool transposed = orientation >= 5;
    startPyramid();
    image->setLoadState(FhImage::LoadPixels);
    if (progress)
        progress->setMaximum(size.height());
    // 1300 rows give the bands 0 to 511, 512 to 1023 and 1024 to 1299.
    for (int band = 0; band < size.height() && image->isValid(); band += FhImage::TileEdge) {
        const int last = qMin(band + FhImage::TileMask, size.height() - 1);
        // The stored pixels of the band: a range of its columns when the
        // image is transposed, else of its rows.
        int x1 = 0, y1 = 0, x2 = w - 1, y2 = h - 1;
        int a = 0, b = 0;
        // One stored coordinate depends on y alone, so mapping the band's first and last row gives
        // both ends of the range. Mirrored cases run backwards, hence the minimum and maximum:
        // with 1300 stored rows and orientation 3, band 0 to 511 maps to rows 1299 down to 788.
        storedPixelOf(orientation, w, h, 0, band, &a, &b);
        int c = 0, d = 0;
        storedPixelOf(orientation, w, h, 0, last, &c, &d);
        if (transposed)
            x1 = qMin(a, c), x2 = qMax(a, c);
        else
            y1 = qMin(b, d), y2 = qMax(b, d);
        // Held until the whole band is copied. A transposed band needs its stored columns over the
        // full height, so the tiles locked at once grow with the stored height.
        stored->lockRectTiles(x1, y1, x2, y2);
        beginBand(band);
        for (int y = band; y <= last; ++y) {
            for (int x0 = 0; x0 < size.width(); x0 += FhImage::TileEdge) {
                // A pixel pointer is good within one tile only, so it is fetched again at every
                // tile edge along the row.
                uchar *p = image->pixelPointer(x0, y, true);
                if (!p)
                    continue;
                const int n = qMin(FhImage::TileEdge, size.width() - x0);
                for (int i = 0; i < n; ++i, p += bpp) {
                    int sx = 0, sy = 0;
                    storedPixelOf(orientation, w, h, x0 + i, y, &sx, &sy);
                    std::memcpy(p, stored->pixelPointer(sx, sy), size_t(bpp));
                }
            }
        }
        endBand(last);
        stored->releaseRectTiles(x1, y1, x2, y2);
        stored->trimTileCache();
        if (progress) {
            progress->setValue(last);
            // Marking the target invalid ends the loop, keeps finishPyramid() from declaring a
            // pyramid and makes the function return false.
            if (progress->isCanceled())
                image->setInvalid(true);
        }
    }
    // Also reached after a cancel, because the queue has to be waited for and deleted either way.
    finishPyramid(progress);
    return image->isValid();
}

void FhImageReaderWriter::setTilesState(FhTileState state)
{
    if (m_image && m_image->isTiled())
        m_image->setAllTilesState(state);
}

void FhImageReaderWriter::beginBand(int y)
{
    // Locks the tile row that holds y until endBand() releases it, so each call needs its
    // endBand().
    m_image->lockRowTiles(y);
    m_image->setRowTilesState(y, FhTileState::Computing);
}

void FhImageReaderWriter::endBand(int y)
{
    // The state changes while the tiles are still locked. bandStored() comes after the release,
    // because it trims the cache and would otherwise find this row still held.
    m_image->setRowTilesState(y, FhTileState::Dirty);
    m_image->releaseRowTiles(y);
    bandStored(y);
}

void FhImageReaderWriter::bandStored(int y)
{
    m_image->trimTileCache();
    // The pyramid queue hears of the band before the observer does.
    if (m_pyramidQueue)
        m_pyramidQueue->rowDone(y);
    if (m_image->isTiled())
        static_cast<FhTiledImage *>(m_image)->notifyBandLoaded(y);
}

void FhImageReaderWriter::noteWholeRead(const QString &reason, qint64 heldBytes)
{
    if (m_image && m_image->isTiled())
        static_cast<FhTiledImage *>(m_image)->setWholeRead(reason, heldBytes);
}

void FhImageReaderWriter::noteBandDecoderBytes(qint64 bytes)
{
    if (m_image && m_image->isTiled())
        static_cast<FhTiledImage *>(m_image)->setBandDecoderBytes(bytes);
}

void FhImageReaderWriter::noteTurnedRead(int orientation)
{
    // The inner reader of a turned file keeps the stored layout and so stays silent here; the note
    // belongs on the target, not on the temporary copy.
    if (orientationTurns(orientation) && !m_keepsFileOrientation && m_image && m_image->isTiled()
        && static_cast<FhTiledImage *>(m_image)->wholeReadReason().isEmpty())
        noteWholeRead(QStringLiteral("a file stored turned or mirrored"), 0);
}

bool readsInBands(const QString &suffix)
{
    // The comparison is case-sensitive: "jpg" is found, "JPG" is not, so callers lower the suffix
    // first.
    return jpegSuffixes().contains(suffix) || tiffSuffixes().contains(suffix) || pngSuffixes().contains(suffix)
           || exrSuffixes().contains(suffix) || psdSuffixes().contains(suffix);
}

qint64 fileBytesHeldInBands(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Takes a file name, not a suffix, and lowers the case itself. Every format but JPEG answers
    // 0.
    if (!jpegSuffixes().contains(info.suffix().toLower()))
        return 0;
    return FhImageReaderWriterJpeg::bandFileBytes(info.size());
}

qint64 fileBytesSplitInBands(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!jpegSuffixes().contains(info.suffix().toLower()))
        return 0;
    return FhImageReaderWriterJpeg::splitFileBytes(info.size());
}

// ---------------------------------------------------------------------------
// Factory and lists

QStringList tiffSuffixes()
{
    return {QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("btf")};
}

QStringList jpegSuffixes()
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg")};
}

QStringList exrSuffixes()
{
    return {QStringLiteral("exr")};
}

QStringList fakeImageSuffixes()
{
    return {QStringLiteral("fakeimg")};
}

QStringList rawSuffixes()
{
    return {QStringLiteral("bin")};
}

QStringList kroSuffixes()
{
    return {QStringLiteral("kro")};
}

QStringList psdSuffixes()
{
    return {QStringLiteral("psd"), QStringLiteral("psb")};
}

QStringList pngSuffixes()
{
    return {QStringLiteral("png")};
}

FhImageReaderWriter *createImageReaderWriter(FhImage *image, const QString &suffix)
{
    // First list that holds the suffix decides. Formats whose codec is not
    // part of this build answer null and fall back to Qt's readers.
    if (tiffSuffixes().contains(suffix))
        return new FhImageReaderWriterTiff(image);
    // The 90 is the quality used when this codec writes; imageToJpegData() passes its caller's
    // instead.
    if (jpegSuffixes().contains(suffix))
        return new FhImageReaderWriterJpeg(image, 90, true);
    if (exrSuffixes().contains(suffix))
        return new FhImageReaderWriterExr(image);
    if (fakeImageSuffixes().contains(suffix))
        return new FhImageReaderWriterFake(image);
    if (rawSuffixes().contains(suffix))
        return new FhImageReaderWriterRaw(image);
    if (kroSuffixes().contains(suffix))
        return new FhImageReaderWriterKro(image);
    // Both suffixes share one codec, and the second argument is all that tells them apart.
    if (psdSuffixes().contains(suffix))
        return new FhImageReaderWriterPsb(image, suffix == QLatin1String("psb") ? 2 : 1);
    if (pngSuffixes().contains(suffix))
        return new FhImageReaderWriterPng(image);
    return nullptr;
}

FhImageReaderWriter *createImageReaderWriterForData(FhImage *image, const QByteArray &bytes)
{
    // The lengths are spelled out because these marks hold a zero byte. Built from the bare
    // literal, the second would end after "MM", and any data starting with those two letters would
    // pass as TIFF.
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return createImageReaderWriter(image, QStringLiteral("tif"));
    if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return new FhImageReaderWriterPng(image);
    if (bytes.startsWith(QByteArray("\xff\xd8", 2)))
        return new FhImageReaderWriterJpeg(image, 90, true);
    if (bytes.startsWith(QByteArray("\x76\x2f\x31\x01", 4)))
        return createImageReaderWriter(image, QStringLiteral("exr"));
    // Empty data, or data shorter than a mark, matches none of the tests and ends here too.
    return nullptr;
}

QStringList supportedImageSuffixes()
{
    // The fakeimg and bin suffixes are left out, though createImageReaderWriter() has codecs for
    // them.
    QStringList all = jpegSuffixes() + tiffSuffixes() + pngSuffixes() + psdSuffixes() + exrSuffixes() + kroSuffixes();
    all.removeDuplicates();
    all.sort(Qt::CaseSensitive);
    return all;
}

QString imageSuffixPatterns()
{
    return QStringLiteral("*.") + supportedImageSuffixes().join(QStringLiteral(" *."));
}

QString imageFileDialogFilter()
{
    return QCoreApplication::translate("FhImage", "Images (%1)").arg(imageSuffixPatterns());
}

QString imageFileDialogFilterWithSvg()
{
    // Only the filter text gains svg: createImageReaderWriter() answers null for it, so the caller
    // must open such a file another way.
    return QCoreApplication::translate("FhImage", "Images (%1)").arg(imageSuffixPatterns() + QStringLiteral(" *.svg"));
}

QString imageFormatDescription(const QString &suffix)
{
    // Built once, on the first call. It also names suffixes without a codec here, such as nef and
    // cr2, so a description does not mean the format can be read. A suffix without a row, such as
    // bin, gives an empty text.
    static const QList<QPair<QStringList, QString>> table = {
        {{QStringLiteral("jpg"), QStringLiteral("jpeg")}, QStringLiteral("JPEG")},
        {{QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("btf")}, QStringLiteral("TIFF")},
        {{QStringLiteral("png")}, QStringLiteral("PNG")},
        {{QStringLiteral("psd"), QStringLiteral("psb")}, QStringLiteral("Photoshop PSD/PSB")},
        {{QStringLiteral("exr")}, QStringLiteral("OpenEXR")},
        {{QStringLiteral("fakeimg")}, QStringLiteral("Fake Image")},
        {{QStringLiteral("kro")}, QStringLiteral("Zavoz Raw")},
        {{QStringLiteral("nef")}, QStringLiteral("Nikon RAW")},
        {{QStringLiteral("cr2"), QStringLiteral("crw")}, QStringLiteral("Canon RAW")},
        {{QStringLiteral("mrw")}, QStringLiteral("Minolta RAW")},
        {{QStringLiteral("raf")}, QStringLiteral("Fuji RAW")},
        {{QStringLiteral("raw")}, QStringLiteral("RAW")},
    };
    for (const auto &row : table) {
        if (row.first.contains(suffix))
            return row.second;
    }
    return QString();
}

QStringList imageLibraryVersions()
{
    QStringList versions;
    versions << pngLibraryVersion();
    versions << jpegLibraryVersion();
    versions << QString::fromLatin1(TIFFGetVersion());
#ifdef OPENEXR_VERSION_STRING
    versions << QStringLiteral("OpenEXR %1").arg(QLatin1String(OPENEXR_VERSION_STRING));
#else
    versions << QStringLiteral("OpenEXR 3.1.5");
#endif
    // The macro counts in thousandths: 2160 is shown as 2.16.
    versions << QStringLiteral("Little CMS: %1").arg(QString::number(LCMS_VERSION / 1000.0));
    return versions;
}

QString cleanMetadataText(const QString &text)
{
    // Strips white space at both ends only; line breaks and blanks inside stay. A text of nothing
    // but blanks becomes empty.
    return text.trimmed();
}

void FhImageReaderWriter::readImageResources(const QByteArray &list)
{
    FhPsdImageResources::readImageResources(m_image, list);
}

QByteArray FhImageReaderWriter::imageResources(bool thumbnailOnly) const
{
    return FhPsdImageResources::imageResources(m_image, thumbnailOnly);
}
