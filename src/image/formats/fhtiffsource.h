#pragma once
// The source of a TIFF read: the device with its size and file name, the
// library handle on it, the directories found, and the pools of file
// handles and buffers that parallel reads take from. One mutex guards the
// handle and, for sources that are no named file, the device.

#include "fhresourcestack.h"
#include "fhtiffdirectory.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QString>
#include <vector>

struct tiff;
class QIODevice;

class FhTiffSource
{
public:
    FhTiffSource() = default;
    FhTiffSource(const FhTiffSource &) = delete;
    FhTiffSource &operator=(const FhTiffSource &) = delete;
    ~FhTiffSource();

    // mapped: the library reads strips and tiles from the mapped file or
    // buffer where the device is one; such a handle is to be closed while
    // the device lives, as unmapping goes through it.
    bool open(QIODevice *device, bool mapped);
    // Closes the library handle; the device stays its owner's.
    void close();
    // The handle on directory index; the caller holds mutex().
    bool setDirectory(int index);
    void forgetDirectory() { m_currentDirectory = -1; }
    // Reads the directories after the first (already in directories()),
    // appending their sizes to levelSizes; true when they are the image's
    // pyramid in a layout the level decoding takes.
    bool checkFilePyramid(QList<QSize> *levelSizes);
    // length bytes at offset into buffer: through a pooled handle of its own
    // on a named file, else through the device under mutex().
    bool readRawBytes(quint64 offset, quint64 length, QByteArray *buffer);
    void clearPools();

    tiff *handle() const { return m_handle; }
    QMutex &mutex() const { return m_handleMutex; }
    QIODevice *device() const { return m_source; }
    qint64 size() const { return m_sourceSize; }
    // Empty when the source is no named file: raw reads then go through the device.
    const QString &fileName() const { return m_sourceFileName; }
    std::vector<FhTiffDirectory> &directories() { return m_directories; }
    bool byteSwapped() const { return m_byteSwapped; }
    void setByteSwapped(bool swapped) { m_byteSwapped = swapped; }
    FhResourceStack<QByteArray> &buffers() { return m_bufferPool; }

private:
    tiff *m_handle = nullptr;
    mutable QMutex m_handleMutex; // the library handle and, for non-file sources, the device
    int m_currentDirectory = -1;
    bool m_byteSwapped = false;
    QIODevice *m_source = nullptr;
    qint64 m_sourceSize = 0;
    QString m_sourceFileName; // raw reads open their own handles on it; empty: through the device
    FhResourceStack<QFile> m_filePool;
    FhResourceStack<QByteArray> m_bufferPool;
    std::vector<FhTiffDirectory> m_directories;
};
