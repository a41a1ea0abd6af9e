/*
 * Lets libtiff work on a QIODevice by giving TIFFClientOpen callbacks that carry the device as
 * their handle. The callbacks never take ownership, so the device must outlive the TIFF handle.
 * Library messages go to the debug output once the handlers are installed, and errors are also
 * kept per thread for lastError.
 */
#include "fhtiffdevice.h"

#include "fhimagereaderwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QFileDevice>
#include <cstdarg>
#include <cstdio>
#include <tiffio.h>

namespace {

// Per thread: the handler runs on the thread of the failing call, and a
// reason must not come from another file read at the same time.
thread_local QString lastErrorText;

QString formatMessage(const char *format, va_list arguments)
{
    char buffer[512];
    // Text longer than 511 bytes is cut off; vsnprintf still ends it with a zero.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    return QString::fromLocal8Bit(buffer);
}

void errorHandler(const char *, const char *format, va_list arguments)
{
    const QString text = formatMessage(format, arguments);
    qDebug().noquote() << "Error: " << text;
    // Each error replaces the one before. The text stays until clearLastError, so clear it before
    // an operation whose own error is wanted.
    lastErrorText = text;
}

void warningHandler(const char *module, const char *format, va_list arguments)
{
    const QString text = formatMessage(format, arguments);
    if (module)
        qDebug().noquote() << "Warning: " << module << ":" << text;
    else
        qDebug().noquote() << "Warning: " << text;
}

// ---- device adapter ------------------------------------------------------------

QIODevice *deviceOf(thandle_t handle)
{
    return static_cast<QIODevice *>(handle);
}

tmsize_t deviceRead(thandle_t handle, void *buffer, tmsize_t size)
{
    QIODevice *device = deviceOf(handle);
    if (!device->isReadable())
        return -1;
    const qint64 n = device->read(static_cast<char *>(buffer), qint64(size));
    // A failed read gives -1, which is also less than size, so it is noted as well.
    if (n < qint64(size))
        FhImageReaderWriter::noteReadPastEnd(device);
    return tmsize_t(n);
}

tmsize_t deviceWrite(thandle_t handle, void *buffer, tmsize_t size)
{
    QIODevice *device = deviceOf(handle);
    const qint64 written = device->write(static_cast<const char *>(buffer), qint64(size));
    if (written < qint64(size))
        qDebug().noquote() << "TIFF Device Error: " << device->errorString();
    return tmsize_t(written);
}

toff_t deviceSeek(thandle_t handle, toff_t offset, int whence)
{
    QIODevice *device = deviceOf(handle);
    // toff_t is unsigned; the cast turns a wrapped backward offset into a negative number again,
    // so -8 from position 100 gives 92.
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target = device->pos() + qint64(offset);
    else if (whence == SEEK_END)
        target = device->size() + qint64(offset);
    // A negative target leaves the device where it was. The result is the position actually
    // reached, so libtiff can see that a seek failed by comparing it with the one it asked for.
    if (target >= 0)
        device->seek(target);
    return toff_t(device->pos());
}

int deviceClose(thandle_t)
{
    return 0; // the device's owner closes it
}

toff_t deviceSize(thandle_t handle)
{
    return toff_t(deviceOf(handle)->size());
}

// Only a handle opened for mapping asks (see openForReading). A file is
// mapped and a buffer lends its bytes; any other device is read through
// deviceRead, as is a file that cannot be mapped.
int deviceMap(thandle_t handle, void **base, toff_t *size)
{
    QIODevice *device = deviceOf(handle);
    // Returning 0 tells libtiff that there is no mapping, and it falls back to the read callback.
    if (device->isSequential() || !device->isReadable() || device->size() <= 0)
        return 0;
    // No copy is made: libtiff reads the buffer's own storage, which must not be changed or
    // resized while the handle is open.
    if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        *base = const_cast<char *>(buffer->data().constData());
        *size = toff_t(buffer->data().size());
        return 1;
    }
    if (auto *file = qobject_cast<QFileDevice *>(device)) {
        const qint64 bytes = file->size();
        uchar *p = file->map(0, bytes);
        if (!p)
            return 0;
        *base = p;
        *size = toff_t(bytes);
        return 1;
    }
    return 0;
}

void deviceUnmap(thandle_t handle, void *base, toff_t)
{
    // Bytes lent by a QBuffer were never mapped; the cast fails for it and nothing is released.
    if (auto *file = qobject_cast<QFileDevice *>(deviceOf(handle)))
        file->unmap(static_cast<uchar *>(base));
}

} // namespace

TIFF *FhTiffDevice::open(QIODevice *device, const char *name, const char *mode)
{
    return TIFFClientOpen(name, mode, static_cast<thandle_t>(device), deviceRead, deviceWrite, deviceSeek, deviceClose,
                          deviceSize, deviceMap, deviceUnmap);
}

QString FhTiffDevice::lastError()
{
    return lastErrorText;
}

void FhTiffDevice::clearLastError()
{
    lastErrorText.clear();
}

void FhTiffDevice::installMessageHandlers()
{
    // libtiff keeps these handlers for the whole process, not for one handle.
    TIFFSetErrorHandler(errorHandler);
    TIFFSetWarningHandler(warningHandler);
}
