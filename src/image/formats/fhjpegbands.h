#pragma once
// A baseline JPEG cut into bands of rows that decode side by side. The
// entropy data of a file without restart markers can only be read from its
// start, which leaves one core decoding a large panorama while the others
// wait. Here the data is first walked on every core at once (each piece from
// a guessed start; Huffman codes fall into step within a few blocks, and the
// walk that started right picks up where another meets it), which gives the
// bit position and DC predictors of every MCU row. A band is then decoded by
// libjpeg from a small stream of its own: the file's tables, its rows' bits
// moved to a byte edge, and the DC predictors added back, so its pixels are
// those of a decode of the whole file. It keeps its own copy of the
// entropy data, so the file's bytes are needed only while it indexes them.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FhJpegBands
{
public:
    FhJpegBands();
    ~FhJpegBands();
    FhJpegBands(const FhJpegBands &) = delete;
    FhJpegBands &operator=(const FhJpegBands &) = delete;

    // Reads the header of the whole file `file` and walks its entropy data
    // on `threads` threads, cut into `pieces` (0: four a thread). False when
    // the file is not one that splits (progressive, arithmetic, restart
    // markers, not 8-bit, not grey or colour) or its data does not walk
    // cleanly: then it must be decoded whole.
    bool index(const unsigned char *file, size_t size, int threads, int pieces = 0);
    // The same for the `size` bytes of an open file from `start` on, read
    // side by side into memory of its own.
    bool indexFile(int fd, int64_t start, int64_t size, int threads);
    // No rows above y will be decoded again: the data before them is let go.
    void dropBefore(int y);

    int width() const;
    int height() const;
    // 4 (RGBA, opaque) or 1 (grey).
    int components() const;
    // Band edges fall on multiples of this (the MCU row height).
    int rowAlign() const;

    // Decodes rows [y0, y1): y0 a multiple of rowAlign(), y1 one or the
    // height. `store` gets each row in turn. Safe to call from several
    // threads at once. False on a library error or warning (said in `error`).
    bool decodeRows(int y0, int y1, const std::function<void(int y, const unsigned char *row)> &store,
                    QString *error = nullptr) const;

    struct Layout;

private:
    bool indexStored(size_t size, int threads, int pieces);
    std::unique_ptr<Layout> m;
};
