/*
 * Finds where a cropped picture lies in its full panorama and copies its pixels there. of()
 * derives the placement from the metadata, and the other methods only read it and need it valid. A
 * picture held whole goes through makeWhole and then paste. One that arrives in pieces goes
 * through placeBand, with pictureRowsOfBand telling beforehand which of its rows must be present.
 */
#include "hlvcropplacement.h"

#include "fhimagemetadata.h"
#include "fhtiledimage.h"

#include <QDebug>
#include <algorithm>
#include <climits>
#include <cstring>

HlvCropPlacement HlvCropPlacement::of(const FhImage &img)
{
    // Default sizes count as empty, so returning this untouched object is how every failure is
    // told: isValid() is then false.
    HlvCropPlacement placement;
    const FhImageMetadataSPtr m = img.metadata();
    if (!m)
        return placement;
    QSize cropped = m->croppedAreaSize;
    QSize full = m->fullPanoramaSize;
    QPoint pos = m->croppedAreaOffset;
    const QSize actual(img.width(), img.height());
    if (cropped != actual && cropped.width() > 0) {
        qDebug() << "Image resize after stitching: " << cropped << " -> " << actual;
        // Both axes use the width's ratio. A crop once 6000 wide at column 1000 of 8000 x 4000,
        // now 3000 wide, gives column 500 of 4000 x 2000. The product is taken in 64 bits because
        // two large widths can exceed an int.
        auto scale = [&](int v) { return int(qint64(v) * actual.width() / cropped.width()); };
        pos = QPoint(scale(pos.x()), scale(pos.y()));
        full = QSize(scale(full.width()), scale(full.height()));
        // Truncation can break the 2:1 shape: 10000 x 5000 scaled by 1000/3000 gives 3333 x 1666,
        // and the width becomes 3332.
        if (full.width() != 2 * full.height() && 2 * full.height() >= actual.width())
            full.setWidth(2 * full.height());
        // Here twice the height would be narrower than the picture, so the height gives way: 1001
        // x 500 with a picture 1001 wide becomes 1001 x 501.
        if (full.width() != 2 * full.height() && 2 * full.height() < actual.width())
            full.setHeight((full.width() + 1) / 2);
        cropped = actual;
    }
    // Only columns may run over: a crop 2000 wide at column 7000 of 8000 is accepted, while one
    // row too many below is refused.
    const bool wraps = pos.x() >= 0 && pos.x() < full.width() && img.width() <= full.width();
    if ((pos.x() + img.width() > full.width() && !wraps) || pos.y() + img.height() > full.height()) {
        qDebug() << "Image does not fit!!!";
        qDebug() << "Cropped:" << cropped;
        qDebug() << "PanoSize:" << full;
        qDebug() << "Pos:" << pos;
        return placement;
    }
    placement.full = full;
    placement.offset = pos;
    placement.picture = actual;
    return placement;
}

int HlvCropPlacement::pictureColumn(int x, int &run) const
{
    const int w = picture.width();
    // Left of the offset lies the part of a crop that ran past the right edge.
    int c = x - offset.x();
    // With a crop 2000 wide at column 7000 of 8000, x = 500 gives -6500, then 1500, and a run of
    // 500. At x = 1000 the result is 2000, past the crop, so the clear run is 6000.
    if (c < 0 && offset.x() >= 0)
        c += full.width();
    if (c >= 0 && c < w) {
        run = w - c;
        return c;
    }
    // A clear stretch left of the offset ends where the crop begins.
    run = x < offset.x() ? offset.x() - x : INT_MAX;
    // Right of the crop the run is INT_MAX, so a caller must clip it to the panorama's width.
    return -1;
}

FhTiledImageSPtr HlvCropPlacement::makeWhole(const FhImageSPtr &img) const
{
    FhTiledImageSPtr whole(new FhTiledImage());
    // Only the picture's depth is needed here, not its pixels, so an image with just its header
    // read will do.
    if (!img || !whole->create(full.width(), full.height(), img->bytesPerChannel(), FhColorF(0, 0, 0, 0)))
        return FhTiledImageSPtr();
    whole->copyProfileFrom(img);
    whole->copyMetadataFrom(img);
    whole->setSourcePath(img->sourcePath());
    return whole;
}

void HlvCropPlacement::paste(FhTiledImage &whole, const FhImageSPtr &img) const
{
    whole.paste(offset.x(), offset.y(), img);
    // The second paste is shifted by a full turn: offset 7000 of 8000 becomes -1000, which puts
    // the picture's column 1000 at column 0.
    if (offset.x() + img->width() > whole.width())
        whole.paste(offset.x() - whole.width(), offset.y(), img);
}

void HlvCropPlacement::pictureRowsOfBand(int band, int &first, int &last) const
{
    // With offset 300, band 0 shows rows 0 to 211 and band 1 rows 212 to 723. A band wholly above
    // the crop gets a negative last row, hence first > last.
    first = std::max(0, band * FhImage::TileEdge - offset.y());
    last = std::min(picture.height() - 1, band * FhImage::TileEdge + FhImage::TileEdge - 1 - offset.y());
}

void HlvCropPlacement::placeBand(FhTiledImage &whole, FhTiledImage &img, int band) const
{
    const int y0 = band * FhImage::TileEdge;
    const int y1 = std::min(whole.height(), y0 + FhImage::TileEdge);
    const int bpp = whole.bytesPerPixel();
    int lockedBand = -1;
    for (int y = y0; y < y1; ++y) {
        const int py = pictureRow(y);
        if (py < 0)
            continue;
        // Tile rows of the picture and the panorama need not line up, so one band can read two of
        // the picture's. Only one is kept locked at a time.
        if ((py >> FhImage::TileShift) != lockedBand) {
            if (lockedBand >= 0)
                img.releaseRowTiles(lockedBand << FhImage::TileShift);
            lockedBand = py >> FhImage::TileShift;
            img.lockRowTiles(py);
        }
        for (int x = 0; x < whole.width();) {
            int run = 0;
            const int px = pictureColumn(x, run);
            run = std::min(run, whole.width() - x);
            if (px >= 0) {
                // Pixels are contiguous only within a tile, so a copy stops at whichever tile edge
                // comes first, in the panorama or in the picture.
                run = std::min({run, FhImage::TileEdge - (x & FhImage::TileMask),
                                FhImage::TileEdge - (px & FhImage::TileMask)});
                std::memcpy(whole.pixelPointer(x, y, true), img.pixelPointer(px, py), size_t(run) * bpp);
            }
            x += run;
        }
    }
    if (lockedBand >= 0)
        img.releaseRowTiles(lockedBand << FhImage::TileShift);
}
