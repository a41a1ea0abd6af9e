#pragma once
// Where a partial equirectangular picture (a stitcher's crop, told by its
// panorama metadata) lies in its full panorama: the full size and the crop's
// offset, both scaled when the picture was resized after stitching. A crop
// that runs past the right edge goes on at the left edge, where the 360
// degrees close; everything outside the crop is clear. The load that
// assembles the full panorama and the streamed road that samples the crop
// in place both go by it.

#include "fhimage.h"

#include <QPoint>
#include <QSize>

class FhTiledImage;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;

struct HlvCropPlacement
{
    QSize full;
    QPoint offset;
    QSize picture;

    // The placement the picture's metadata gives; invalid when the crop
    // does not fit its full panorama (the picture is then read as it is).
    static HlvCropPlacement of(const FhImage &picture);
    bool isValid() const { return !full.isEmpty() && !picture.isEmpty(); }

    // The column of the picture at full-panorama column x, -1 outside it;
    // `run` is how many columns from x on keep that state (at least 1).
    int pictureColumn(int x, int &run) const;
    // The row of the picture at full-panorama row y, -1 outside it.
    int pictureRow(int y) const
    {
        const int r = y - offset.y();
        return r >= 0 && r < picture.height() ? r : -1;
    }

    // The full panorama, clear, with the picture's profile, metadata and
    // path; null when it cannot be made.
    FhTiledImageSPtr makeWhole(const FhImageSPtr &picture) const;
    // The picture's pixels pasted into it.
    void paste(FhTiledImage &whole, const FhImageSPtr &picture) const;

    // The picture's rows that band `band` (its 512 rows) of the full
    // panorama shows, first to last; none when first > last.
    void pictureRowsOfBand(int band, int &first, int &last) const;
    // That band of `whole` (clear, of the panorama's layout) given the
    // picture's pixels, whose rows there are decoded and held: how a picture
    // read band by band is placed without being held whole.
    void placeBand(FhTiledImage &whole, FhTiledImage &picture, int band) const;
};
