#pragma once
// OpenEXR reader: RGBA files (half floats, premultiplied alpha) become float
// images with straight alpha, read band by band (512 rows) through the
// library's RGBA interface over a QIODevice, with the library's own decoding
// threads. Writing is not supported: saving refuses before any file is
// touched.

#include "fhimagereaderwriter.h"

class FhImageReaderWriterExr : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterExr(FhImage *image);

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    // Header only: the size (no pixels on an FhImageMeta); load state 1.
    bool canRead(QIODevice *device) override;
    // Refuses at once: neither creates nor replaces the file.
    bool save(const QString &fileName, FhProgressSPtr progress) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;

    static constexpr int bandRows = 512;

private:
    // What was wrong with the header, or the library's words.
    QString codecFailureText() const override;
    bool decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly);
    bool fail(const QString &why);

    QString m_failure;
};
