/*
 * Holds a TIFF's library handle and serves raw byte ranges beside it. open() notes the device, its
 * size and, for a named random-access file, its name; that name decides whether readRawBytes()
 * uses pooled file handles without the mutex or the shared device under it. setDirectory() skips
 * the library call when the wanted directory is already current, so code that moves the handle in
 * another way has to reset m_currentDirectory, as checkFilePyramid() does.
 */
#include "fhtiffsource.h"

#include "fhtiffdevice.h"

#include <QDebug>
#include <tiffio.h>

FhTiffSource::~FhTiffSource()
{
    close();
    clearPools();
}

bool FhTiffSource::open(QIODevice *device, bool mapped)
{
    m_source = device;
    m_sourceSize = device->size();
    m_sourceFileName.clear();
    if (auto *file = qobject_cast<QFile *>(device); file && !file->isSequential() && !file->fileName().isEmpty())
        m_sourceFileName = file->fileName();
    // Pooled handles may still be open on an earlier file, and readRawBytes() names only those
    // that are not open.
    m_filePool.clear();
    QMutexLocker locker(&m_handleMutex);
    // Unmapped by default: the library then reads through deviceRead, which
    // notes a read past the end of a cut-off file.
    m_handle = FhTiffDevice::open(device, "fhimage", mapped ? "r" : "rm");
    // Opening for reading leaves the handle on directory 0; -1 stands for an unknown position.
    m_currentDirectory = m_handle ? 0 : -1;
    return m_handle != nullptr;
}

void FhTiffSource::close()
{
    QMutexLocker locker(&m_handleMutex);
    if (m_handle) {
        TIFFClose(m_handle);
        m_handle = nullptr;
    }
    m_currentDirectory = -1;
}

bool FhTiffSource::setDirectory(int index)
{
    if (!m_handle)
        return false;
    if (m_currentDirectory == index)
        return true;
    const bool ok = TIFFSetDirectory(m_handle, tdir_t(index));
    // After a failure the position is unknown, so the next call asks the library again.
    m_currentDirectory = ok ? index : -1;
    return ok;
}

// Needs a first entry in both m_directories and levelSizes, and the handle on the first directory,
// as TIFFReadDirectory moves on from there. Tile sides must divide 512: 256 passes, 240 leaves 32
// and fails.
bool FhTiffSource::checkFilePyramid(QList<QSize> *levelSizes)
{
    const FhTiffDirectory first = m_directories.front(); // a copy: the list grows below
    QList<bool> reduced = {false};
    QSize expected = levelSizes->first();
    bool formatsMatch = true;
    // A pyramid of a 2^31-pixel-wide image has 23 levels; more directories
    // are no pyramid of this image.
    constexpr int maxDirectories = 32;
    while (m_directories.size() < size_t(maxDirectories) && TIFFReadDirectory(m_handle)) {
        expected = expected / 2.0;
        FhTiffDirectory d;
        if (!d.read(m_handle)) {
            formatsMatch = false;
            break;
        }
        if (d.reduced)
            qDebug() << "IS reduced" << expected;
        const QSize size(d.width, d.height);
        // This comparison only picks the debug message; isFilePyramid() judges the sizes.
        if (qAbs(size.width() - expected.width()) <= 1 && qAbs(size.height() - expected.height()) <= 1)
            qDebug() << "Size Match! " << expected;
        else
            qDebug() << "Size Don't Match! " << expected << d.width << d.height;
        // Levels are decoded with the first directory's sample layout.
        if (d.tileWidth == 0 || d.bitsPerSample != first.bitsPerSample
            || d.samplesPerPixel != first.samplesPerPixel || d.photometric != first.photometric
            || d.planar != first.planar || d.sampleFormat != first.sampleFormat || 512 % d.tileWidth != 0
            || 512 % d.tileLength != 0)
            formatsMatch = false;
        levelSizes->append(size);
        reduced.append(d.reduced);
        m_directories.push_back(d);
    }
    const bool pyramid = formatsMatch && FhTiffDirectory::isFilePyramid(*levelSizes, reduced);
    m_currentDirectory = -1;
    return pyramid;
}

bool FhTiffSource::readRawBytes(quint64 offset, quint64 length, QByteArray *buffer)
{
    // Subtracts instead of adding, so a huge offset plus length cannot wrap. With 100 bytes,
    // offset 90 and length 20 fail because 20 > 10.
    if (offset > quint64(m_sourceSize) || length > quint64(m_sourceSize) - offset)
        return false;
    // The buffer only grows, so it can be longer than length with old bytes behind the data.
    if (qint64(buffer->size()) < qint64(length))
        buffer->resize(qsizetype(length));
    if (length == 0)
        return true;
    if (!m_sourceFileName.isEmpty()) {
        // Each reader has a handle to itself, so parallel seeks do not disturb each other.
        QFile *file = m_filePool.take();
        if (!file->isOpen()) {
            file->setFileName(m_sourceFileName);
            if (!file->open(QIODevice::ReadOnly)) {
                delete file;
                return false;
            }
        }
        const bool ok = file->seek(qint64(offset)) && file->read(buffer->data(), qint64(length)) == qint64(length);
        m_filePool.put(file);
        return ok;
    }
    QMutexLocker locker(&m_handleMutex);
    return m_source && m_source->seek(qint64(offset))
           && m_source->read(buffer->data(), qint64(length)) == qint64(length);
}

void FhTiffSource::clearPools()
{
    m_filePool.clear();
    m_bufferPool.clear();
}
