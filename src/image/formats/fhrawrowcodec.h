#pragma once
// Common base of the uncompressed row codecs ("bin", "kro"): it owns the row
// buffer and keeps the source device (not owned) for band loading, and runs
// the band read and the row-by-row write. A subclass reads its header, says
// where the rows start and turns a stored row into host RGBA and back.

#include "fhimagereaderwriter.h"

#include <functional>

class FhRawRowCodec : public FhImageReaderWriter
{
public:
    FhRawRowCodec(FhImage *image, qint64 dataStart);
    ~FhRawRowCodec() override;

    // Reads the 512 rows from firstRow into the image; false on a short file.
    bool loadRows(int firstRow) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    int channelCount() const { return m_channelCount; }

protected:
    // After the header: rows of m_channelCount channels follow on device;
    // false when the row buffer cannot be had.
    bool openRows(QIODevice *device, int width, int bytesPerChannel);
    // A stored row, read into a buffer of four channels, to host RGBA in place.
    virtual void rowToHost(uchar *row, int width) = 0;
    // Writes every row of the image in the given channel count; toFile turns a
    // host RGBA row into the stored form in place. False on a failed write or
    // a cancel.
    bool writeRows(QIODevice *device, FhProgressSPtr progress, int channels,
                   const std::function<void(uchar *row, int width)> &toFile);

    bool m_keepSource = false;
    int m_channelCount = 4;

private:
    const qint64 m_dataStart;
    uchar *m_rowBuffer = nullptr;
    qint64 m_rowBytes = 0;
    QIODevice *m_source = nullptr;
};
