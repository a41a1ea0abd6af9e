/*
 * Decodes the first directory of an RGB file scanline by scanline, in bands of 512 rows. read()
 * walks the bands through the codec's beginBand, loadRows and endBand, and loadBand() decodes the
 * rows of one band into a pooled buffer and stores them in the image. read() holds the source's
 * mutex only while it selects the directory, because loadBand() locks it for its whole run.
 */
#include "fhtiffscanlinereader.h"

#include "fhimage.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiffblockdecoder.h"
#include "fhtiffsampleconverter.h"
#include "fhtiffsource.h"

#include <QByteArray>
#include <tiffio.h>

FhTiffScanlineReader::FhTiffScanlineReader(FhImageReaderWriterTiff &codec)
    : m_codec(codec)
    , m_image(codec.image())
    , m_file(codec.m_file)
{
}

bool FhTiffScanlineReader::read(FhProgressSPtr progress)
{
    m_codec.startPyramid();
    m_image->setLoadState(FhImage::LoadPixels);
    {
        QMutexLocker locker(&m_file.mutex());
        m_file.setDirectory(0);
    }
    const int height = m_image->height();
    bool ok = true;
    bool cancelled = false;
    // With 1200 rows the bands start at 0, 512 and 1024, and the last one ends at row 1199.
    for (int y = 0; y < height && m_image->isValid(); y += 512) {
        if (progress) {
            progress->setValue(y);
            if (progress->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        m_codec.beginBand(y);
        // A failed band still gets its endBand before the loop stops.
        ok = m_codec.loadRows(y);
        // (A band ends at its last row, as a band observer is told.)
        m_codec.endBand(qMin(y + 511, height - 1));
        if (!ok)
            break;
    }
    return m_codec.endRead(!ok || !m_image->isValid(), cancelled, progress);
}

bool FhTiffScanlineReader::loadBand(int firstRow)
{
    QMutexLocker locker(&m_file.mutex());
    if (!m_file.handle() || !m_image || !m_file.setDirectory(0))
        return false;
    const int width = m_image->width();
    const int last = qMin(firstRow + 511, m_image->height() - 1);
    QByteArray *buffer = m_file.buffers().take();
    // The library's own scanline size counts too, so TIFFReadScanline cannot write past the
    // buffer.
    buffer->resize(qsizetype(qMax<qint64>(m_codec.m_rowBytes, TIFFScanlineSize64(m_file.handle()))));
    uchar *row = reinterpret_cast<uchar *>(buffer->data());
    // Bytes of a whole pixel: 4 samples of 16 bits give 8.
    const int sampleBytes = m_codec.m_samplesPerPixel * (m_codec.m_bitsPerSample / 8);
    const bool unsignedWide = m_codec.m_bitsPerSample == 32 && m_codec.m_sampleFormat != SAMPLEFORMAT_IEEEFP;
    bool ok = true;
    for (int y = firstRow; y <= last; ++y) {
        // Leaves the loop rather than the method, so the buffer still returns to the pool.
        if (TIFFReadScanline(m_file.handle(), row, uint32_t(y), 0) != 1) {
            m_codec.setError(FhImageReaderWriterTiff::damagedDataText());
            ok = false;
            break;
        }
        if (unsignedWide)
            FhTiffBlockDecoder::unsignedToFloat(row, qint64(width) * sampleBytes);
        FhTiffSampleConverter::storeRgbRow(m_image, m_codec.m_samplesPerPixel, m_codec.m_associatedAlpha, row, 0, width,
                                           y, sampleBytes);
    }
    m_file.buffers().put(buffer);
    return ok;
}
