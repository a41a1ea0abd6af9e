#pragma once
// One strip or tile of a TIFF directory into its samples: uncompressed,
// LZW, Deflate and PackBits blocks (with or without the horizontal
// predictor) are read raw from the source and decoded here, on any thread;
// other compressions go through the library under the source's mutex.
// Samples come in the machine's byte order, 32-bit integers as floats.

#include <QByteArray>
#include <QtGlobal>

class FhFirstError;
class FhTiffDirectory;
class FhTiffSource;

class FhTiffBlockDecoder
{
public:
    // Failures are reported to error.
    FhTiffBlockDecoder(FhTiffSource &file, FhFirstError &error);

    // Block index (a tile when tile, else a strip) of the directory at
    // directoryIndex into decoded, which holds capacity bytes afterwards;
    // at least needed of them must come. rowPixels: the block's row length
    // for the predictor. work holds the compressed bytes.
    bool decode(const FhTiffDirectory &directory, int directoryIndex, bool tile, int index, qint64 needed,
                qint64 capacity, int rowPixels, QByteArray *work, QByteArray *decoded);

    static void swapSamples(uchar *data, qint64 bytes, int bytesPerSample);
    // 32-bit unsigned integer samples become floats of the same range.
    static void unsignedToFloat(uchar *data, qint64 bytes);

private:
    FhTiffSource &m_file;
    FhFirstError &m_error;
};

// TIFF LZW (MSB-first codes, early change). Writes at most outputSize bytes
// and stops once the output is full; -1 when a string would run past the
// end or the data is corrupt. Otherwise the number of bytes produced.
qint64 tiffLzwDecode(const uchar *input, qint64 inputSize, uchar *output, qint64 outputSize);
// zlib stream into at most outputSize bytes: the bytes produced, -1 on corrupt data.
qint64 tiffInflate(const uchar *input, qint64 inputSize, uchar *output, qint64 outputSize);
