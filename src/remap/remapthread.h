#pragma once
// RemapThread: one job of a cube-face rendering on the image thread pool. A
// fixed-projection remapper, separate from the step chain: it renders a
// square rectilinear view (a cube face, possibly wider than 90 degrees) from
// an equirectangular, cylindrical, rectilinear or cube-face source, with its
// own antialiasing that widens the filter footprint where the source is
// stretched. Each job writes its own destination tiles (first, first +
// stride, ...). The images are borrowed: the caller keeps them alive until
// the job has ended.

#include "fhimage.h"
#include "fhimagethread.h"
#include "fhintbox.h"
#include "remapmatrix3.h"

#include <array>
#include <vector>

class RemapThread : public FhImageThread
{
public:
    // Source and destination kinds.
    enum ImageType { Equirectangular = 1, CubeFaces = 2, Rectilinear = 4, Cylindrical = 8 };
    RemapThread();
    ~RemapThread() override;

    // Stores both images, takes their sizes and allocates the row buffer.
    void setImages(FhImage *sourceImage, FhImage *destinationImage);
    void run() override;
    // Lets source, destination and source faces trim their tile caches.
    void trimTileCaches() override;

    // Footprint of one destination pixel in source pixels before the
    // per-pixel widening; sy follows the source's aspect for rectilinear and
    // cylindrical sources. Both are 1 without antialiasing.
    void footprint(double &sx, double &sy) const;
    // Source position (0..1 across the source) of the destination pixel's
    // centre; false when the pixel is skipped. For cube sources the face is
    // returned too. Widened footprint of the pixel in sxPixel.
    bool sourcePosition(int i, int j, double &u, double &v, int &face, double &sxPixel) const;

    std::array<FhImage *, 6> sourceFaces{};
    int sourceType = Equirectangular;
    int destinationType = Rectilinear;
    RemapMatrix3 matrix;
    float sourceFov = 90.0f;
    float destinationFov = 90.0f;
    double cylinderHfov = 360.0;
    bool filter = true;
    bool antialiasing = true;
    bool wrapX = false;
    int firstTile = 0;
    int tileStride = 1;
    int lastTile = 0;

private:
    // Filtered value at (u, v) of the source image, straight alpha, linear light.
    FhColorF sample(FhImage *image, int index, double u, double v, double sx, double sy);
    void writePixel(int x, int y, const FhColorF &c, float weight);
    void releaseWindows();

    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_destinationWidth = 0;
    int m_destinationHeight = 0;
    double m_sx = 1.0;
    double m_sy = 1.0;
    std::vector<float> m_columnWeights;
    std::vector<int> m_columns;
    std::array<FhIntBox, 6> m_windows;
};
