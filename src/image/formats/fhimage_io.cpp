// File entry points of FhImage: loading, probing and saving files and
// decoding bytes in memory through the codec of the format, with Qt's image
// readers and writers as the fallback for every other suffix.

#include "fhimage.h"
#include "fhinputfile.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"
#include "fhheldmemory.h"
#include "fhimagereaderwriter.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QImageReader>
#include <QImageWriter>

namespace {
QMutex g_decodesMutex;
QHash<QString, int> g_decodes;
} // namespace

int FhImage::decodesOf(const QString &fileName)
{
    QMutexLocker locker(&g_decodesMutex);
    return g_decodes.value(QFileInfo(fileName).absoluteFilePath());
}

bool FhImage::load(const QString &fileName, FhProgressSPtr progress)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    const QString path = info.absoluteFilePath();
    setInvalid(false);
    m_readFailure.clear();
    m_readWarning.clear();
    m_fileTime = info.lastModified();
    qDebug() << "Loading image " << path;
    {
        QMutexLocker locker(&g_decodesMutex);
        ++g_decodes[path];
    }
    if (const QString refused = FhInputFile::refusal(path, FhInputFile::Kind::Image); !refused.isEmpty()) {
        m_readFailure = refused;
        return false;
    }
    if (progress)
        progress->start();
    QElapsedTimer timer;
    timer.start();

    bool result = false;
    FhImageReaderWriterSPtr codec;
    // (A shared pointer must not be made from null here: the shared-from-this
    // base would be dereferenced.)
    if (FhImageReaderWriter *made = createImageReaderWriter(this, suffix))
        codec.reset(made);
    if (codec) {
        m_sourcePath = path;
        m_formatSuffix = suffix;
        result = codec->load(path, progress);
        if (!result && m_readFailure.isEmpty())
            m_readFailure = codec->failureText();
        if (!result && m_readFailure.isEmpty() && !(progress && progress->isCanceled()))
            m_readFailure = FhImageReaderWriter::undecodableText(codec->formatName());
        if (codec->keepsSourceOpen() && isTiled()) {
            // The codec stays as the tiled image's tile loader.
            auto *tiled = static_cast<FhTiledImage *>(this);
            if (tiled->tileLoader() != codec)
                tiled->setTileLoader(codec);
        } else if (codec->keepsSourceOpen()) {
            codec->closeSource();
        }
    } else {
        QImageReader reader(path);
        // Qt's readers decode the whole picture before its tiles are made:
        // the tile budget makes room for it meanwhile, as for a codec's
        // coefficients.
        FhHeldMemory decoded;
        const QSize size = reader.size();
        if (isTiled() && size.isValid())
            decoded.hold(qint64(size.width()) * size.height() * 4);
        const QImage image = reader.read();
        result = !image.isNull();
        if (image.width() > 0 && image.height() > 0)
            fromQImage(image, 1);
    }
    if (progress && progress->isCanceled())
        result = false;

    if (!m_linearTable)
        buildLinearTable();
    if (progress)
        progress->stop();
    qDebug() << "Loading time " << timer.elapsed() << " ms";
    if (result)
        setLoadState(LoadComplete);
    return result;
}

bool FhImage::loadMetadata(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    const QString path = info.absoluteFilePath();
    qDebug() << "Loading metadata " << path;
    m_fileTime = info.lastModified();
    m_readFailure = FhInputFile::refusal(path, FhInputFile::Kind::Image);
    if (!m_readFailure.isEmpty())
        return false;
    QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(this, suffix));
    if (!codec)
        return false;
    m_sourcePath = path;
    m_formatSuffix = suffix;
    const bool read = codec->canRead(path);
    if (!read && m_readFailure.isEmpty())
        m_readFailure = codec->failureText();
    if (!read && m_readFailure.isEmpty())
        m_readFailure = FhImageReaderWriter::undecodableText(codec->formatName());
    return read;
}

bool FhImage::save(const QString &fileName, FhProgressSPtr progress)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    const QString path = info.absoluteFilePath();
    // Told to the write journal before its folder is made: where the old
    // file cannot be kept (a full disk) no folder is made for the new one,
    // and a run that is rolled back removes the folders it made with it.
    if (!FhWriteJournal::aboutToChange(path))
        return false;
    // Mostly the folder is there already (tiles): a look first, since making
    // it locks its parent folder against the other writers.
    if (!QFileInfo(info.absolutePath()).isDir())
        QDir().mkpath(info.absolutePath());
    QElapsedTimer timer;
    timer.start();
    if (progress)
        progress->start();

    bool result = false;
    QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(this, suffix));
    if (codec) {
        result = codec->save(path, progress);
    } else {
        // Written beside the target and renamed over it only on success, so a
        // failed write keeps the old file.
        QByteArray bytes;
        result = encoded(suffix, &bytes) && fhWriteWholeFile(path, bytes);
    }

    if (progress)
        progress->stop();
    if (timer.elapsed() > 499)
        qDebug() << "Save image time " << timer.elapsed() << " ms";
    return result;
}

bool FhImage::encoded(const QString &suffix, QByteArray *bytes)
{
    bytes->clear();
    const QString format = suffix.toLower();
    QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(this, format));
    QBuffer buffer(bytes);
    bool result = buffer.open(QIODevice::WriteOnly);
    if (result && codec) {
        result = codec->writeInto(&buffer, FhProgressSPtr());
    } else if (result) {
        // As save() writes a format without a writer of its own.
        QImageWriter writer(&buffer, format.toLatin1());
        writer.setQuality(m_writerOptions.value("quality", 90).toInt());
        if (format == QLatin1String("png") || !m_writerOptions.value("subsampling", true).toBool())
            writer.setCompression(1);
        result = writer.write(toQImage());
    }
    if (!result)
        bytes->clear();
    return result;
}

bool FhImage::loadFromData(const QByteArray &bytes, FhProgressSPtr progress)
{
    if (progress)
        progress->start();
    QElapsedTimer timer;
    timer.start();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);

    bool result = false;
    // The buffer does not outlive this call, so the codec reads everything now.
    QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriterForData(this, bytes));
    if (codec) {
        result = codec->read(&buffer, progress);
        if (codec->keepsSourceOpen())
            codec->closeSource();
    } else {
        QImage image;
        result = image.loadFromData(bytes);
        fromQImage(image, 1);
    }
    if (progress && progress->isCanceled())
        result = false;

    if (progress)
        progress->stop();
    buffer.close();
    qDebug() << "Load from data time " << timer.elapsed() << " ms";
    return result;
}
