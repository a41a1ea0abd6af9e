#pragma once
// Synthetic tiled images from a small JSON file ("fakeimg": width, height,
// depth and optional metadata). Every 512 x 512 tile is one flat colour that
// shows its column and row parity and its pyramid level, so tile loading,
// the display pyramid and the metadata import can be exercised on huge
// images without picture data. The codec stays with the tiled image as its
// tile loader. Cannot be written.

#include "fhimagereaderwriter.h"

struct FhColorF;

class FhImageReaderWriterFake : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterFake(FhImage *image);

    QString formatName() const override;
    // Tiled targets only.
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool loadTile(FhImageTile *tile) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    // The 8-bit colour of a tile at a column, row and pyramid level.
    static void tileColour(int column, int row, int level, int rgba[4]);
};
