/*
 * Renders the job's 512-pixel destination tiles by inverse mapping. For each pixel run() has
 * sourcePosition() turn a view ray into a source position, sample() filter the source there in
 * linear light, and writePixel() store the result. setImages() has to come before run(), since
 * sizes and column buffers are set there. sample() keeps one locked window per source image and
 * moves it from pixel to pixel; releaseWindows() gives the windows back at the end.
 */
#include "remapthread.h"

#include "fhtiledimage.h"
#include "remapoptions.h"

#include <QDebug>
#include <cmath>

namespace {

// This is 1 / 2.2, the inverse of the power that writePixel() uses to get back to linear light.
constexpr float inverseGamma = 0.45454544f;

// A zero vector stays as it is, which avoids a division by zero.
inline void normalise(double &x, double &y, double &z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0) {
        x /= length;
        y /= length;
        z /= length;
    }
}

// The cube-map face tests: later tests that hold override earlier ones, so
// ties go to the higher face number. x, y in -1..1 across the face.
int cubeFace(double dx, double dy, double dz, double &x, double &y)
{
    // Faces 0 to 5 are front (-z), right, back, left, up and down. The ray (0.5, 0.25, -1) gives
    // face 0 with x 0.5 and y -0.25, as y runs downwards. -1 is left when no test holds, as with a
    // NaN ray.
    int face = -1;
    x = 0.0;
    y = 0.0;
    const double ax = std::fabs(dx), ay = std::fabs(dy), az = std::fabs(dz);
    if (dz < 0 && -ax >= dz && -ay >= dz) {
        face = 0;
        x = -dx / dz;
        y = dy / dz;
    }
    if (dx >= 0 && dx >= ay && dx >= az) {
        face = 1;
        x = dz / dx;
        y = -dy / dx;
    }
    if (dz >= 0 && dz >= ax && dz >= ay) {
        face = 2;
        x = -dx / dz;
        y = -dy / dz;
    }
    if (dx <= 0 && -ay >= dx && -az >= dx) {
        face = 3;
        x = dz / dx;
        y = dy / dx;
    }
    if (dy >= 0 && dy >= ax && dy >= az) {
        face = 4;
        x = dx / dy;
        y = -dz / dy;
    }
    if (dy <= 0 && -ax >= dy && -az >= dy) {
        face = 5;
        x = -dx / dy;
        y = -dz / dy;
    }
    return face;
}

// Colour (linear) and alpha of one source pixel.
inline void decodePixel(const uchar *p, int bytesPerChannel, const float *linear, float &r, float &g, float &b,
                        float &a)
{
    // Integer colours index the linear table with their raw value, while alpha is only scaled to
    // 0..1. Float pixels are taken as linear already.
    if (bytesPerChannel == 1) {
        r = linear[p[0]];
        g = linear[p[1]];
        b = linear[p[2]];
        a = p[3] / 255.0f;
    } else if (bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        r = linear[q[0]];
        g = linear[q[1]];
        b = linear[q[2]];
        a = q[3] / 65535.0f;
    } else {
        const float *q = reinterpret_cast<const float *>(p);
        r = q[0];
        g = q[1];
        b = q[2];
        a = q[3];
    }
}

} // namespace

RemapThread::RemapThread()
{
    // Read once here: a later setCurrent() does not reach this job.
    antialiasing = RemapOptions::current().antialiasing;
}

RemapThread::~RemapThread()
{
    // After a finished run() the windows are empty and this does nothing. If any were still held,
    // their images would have to be alive here.
    releaseWindows();
}

void RemapThread::setImages(FhImage *sourceImage, FhImage *destinationImage)
{
    source = sourceImage;
    destination = destinationImage;
    m_sourceWidth = sourceImage ? sourceImage->width() : 0;
    m_sourceHeight = sourceImage ? sourceImage->height() : 0;
    m_destinationWidth = destinationImage ? destinationImage->width() : 0;
    m_destinationHeight = destinationImage ? destinationImage->height() : 0;
    // sample() fills up to one entry per column of the image it reads, so cube faces must be no
    // wider than sourceImage.
    m_columnWeights.assign(size_t(std::max(1, m_sourceWidth)), 0.0f);
    m_columns.assign(size_t(std::max(1, m_sourceWidth)), 0);
}

void RemapThread::trimTileCaches()
{
    FhImageThread::trimTileCaches();
    for (FhImage *face : sourceFaces)
        if (face)
            face->trimTileCache();
}

void RemapThread::footprint(double &sx, double &sy) const
{
    if (!antialiasing || m_destinationWidth <= 0 || m_sourceHeight <= 0) {
        sx = sy = 1.0;
        return;
    }
    // c is the share of the source width that the view covers at its centre. A 4096-wide
    // equirectangular source, a 90 degree view and 1024 destination pixels give 4096 * 0.318 /
    // 1024 = 1.27 source pixels. For cube faces the two factors of pi cancel out.
    double c = sourceType == CubeFaces ? M_PI : 1.0;
    c = std::tan(destinationFov * M_PI / 360.0) * c / M_PI;
    if (sourceType == Rectilinear)
        c /= std::tan(sourceFov * M_PI / 360.0) / M_PI;
    sx = std::max(1.0, double(m_sourceWidth) * c / double(m_destinationWidth));
    sy = sx;
    if (sourceType == Rectilinear || sourceType == Cylindrical)
        sy = sx / (double(m_sourceWidth) / double(m_sourceHeight));
    // The division can take sy below 1: sx 1.6 with a source twice as wide as high gives 0.8,
    // raised to 1 again so that the filter never gets narrower than when enlarging.
    sx = std::max(1.0, sx);
    sy = std::max(1.0, sy);
}

bool RemapThread::sourcePosition(int i, int j, double &u, double &v, int &face, double &sxPixel) const
{
    // The view looks along -z with x to the right and y up. destinationFov spans the height; the
    // width follows from the aspect A.
    const double U = std::tan(destinationFov * M_PI / 360.0);
    const double A = double(m_destinationWidth) / double(m_destinationHeight);
    const double x01 = (i + 0.5) / m_destinationWidth;
    const double t = (j + 0.5) / m_destinationHeight;
    double dx = ((x01 - 0.5) * A * 2.0) * U;
    double dy = (1.0 - 2.0 * t) * U;
    double dz = -1.0;
    normalise(dx, dy, dz);
    // The ray is a column vector multiplied by the rows of the matrix.
    if (!matrix.isIdentity()) {
        const auto &m = matrix.m;
        const double x = m[0] * dx + m[1] * dy + m[2] * dz;
        const double y = m[3] * dx + m[4] * dy + m[5] * dz;
        const double z = m[6] * dx + m[7] * dy + m[8] * dz;
        dx = x;
        dy = y;
        dz = z;
    }
    face = 0;
    const double aspect = double(m_sourceWidth) / double(std::max(1, m_sourceHeight));
    switch (sourceType) {
    case Equirectangular:
        // Straight ahead gives u 0.5, right 0.75, and the seam lies behind. v runs from 0 at the
        // top to 1 at the bottom; the clamp keeps a rounding excess from making acos() return NaN.
        u = (std::atan2(dx, -dz) / M_PI + 1.0) * 0.5;
        v = std::acos(std::clamp(dy, -1.0, 1.0)) / M_PI;
        // Circles of latitude shrink towards the poles, so a pixel covers more columns there: at v
        // = 1/6 the sine is 0.5 and the footprint doubles. The small term avoids dividing by zero
        // at the pole.
        if (antialiasing)
            sxPixel = sxPixel / (std::sin(v * M_PI) + 1e-10);
        return true;
    case Cylindrical: {
        u = (std::atan2(dx, -dz) / M_PI + 1.0) * 0.5;
        // The tangent of the ray's elevation is its height on a unit cylinder, put on the same
        // scale as u and then multiplied by the aspect. With aspect 4 and dy 0.5, v is about 0.13.
        v = ((1.0 - std::tan(std::asin(std::clamp(dy, -1.0, 1.0))) / M_PI) * 0.5 - 0.5) * aspect + 0.5;
        // A partial cylinder stretches positions about the centre: at 180 degrees k is 2, so u 0.7
        // becomes 0.9, and whatever falls outside the source is skipped below.
        if (cylinderHfov != 360.0) {
            const double k = 360.0 / cylinderHfov;
            u = (u - 0.5) * k + 0.5;
            v = (v - 0.5) * k + 0.5;
        }
        const double px = std::floor(m_sourceWidth * u), py = std::floor(m_sourceHeight * v);
        return px >= 0 && px < m_sourceWidth && py >= 0 && py < m_sourceHeight;
    }
    case Rectilinear: {
        // Rays to the side or behind never meet the image plane; this also keeps the division
        // below from a zero dz.
        if (!(dz < 0))
            return false;
        const double k = 1.0 / (dz * std::tan(sourceFov * M_PI / 360.0));
        u = (1.0 - dx * k) * 0.5;
        v = (((dy * k + 1.0) * 0.5) - 0.5) * aspect + 0.5;
        const double px = std::floor(m_sourceWidth * u), py = std::floor(m_sourceHeight * v);
        return px >= 0 && px < m_sourceWidth && py >= 0 && py < m_sourceHeight;
    }
    case CubeFaces: {
        double x, y;
        face = cubeFace(dx, dy, dz, x, y);
        if (face < 0 || !sourceFaces[size_t(face)])
            return false;
        u = (x + 1.0) / 2.0;
        v = (y + 1.0) / 2.0;
        return true;
    }
    default:
        return false;
    }
}

FhColorF RemapThread::sample(FhImage *image, int index, double u, double v, double sx, double sy)
{
    const int w = image->width();
    const int h = image->height();
    if (w <= 0 || h <= 0)
        return FhColorF();
    const int bpc = image->bytesPerChannel();
    const float *linear = image->linearTable();
    float r, g, b, a;
    if (!filter) {
        // The clamp is needed for u or v of exactly 1, which would name the pixel past the end.
        const int px = std::clamp(int(std::floor(u * w)), 0, w - 1);
        const int py = std::clamp(int(std::floor(v * h)), 0, h - 1);
        const FhIntBox box(px, py, px, py);
        image->moveLockedRect(m_windows[size_t(index)], box);
        m_windows[size_t(index)] = box;
        decodePixel(image->pixelPointer(px, py), bpc, linear, r, g, b, a);
        return FhColorF(r, g, b, a);
    }

    // Shifts positions so that whole numbers are pixel centres: u * w = 10.5 becomes column 10.
    const double cx = u * w - 0.5;
    const double cy = v * h - 0.5;
    const double hx = support * sx;
    const double hy = support * sy;
    const bool wrap = wrapX;

    // Columns of the window with their weights.
    int count = 0;
    FhIntBox box;
    // When the filter is wider than the image, each column is taken just once, at its shorter
    // distance around the seam. Stepping through the full width would visit columns twice and
    // outgrow the buffers.
    if (2.0 * hx > w) {
        for (int c = 0; c < w; ++c) {
            double d = cx - c;
            if (wrap) {
                if (d > w / 2.0)
                    d -= w;
                else if (d < -w / 2.0)
                    d += w;
            }
            m_columns[size_t(count)] = c;
            m_columnWeights[size_t(count++)] = kernel(float(d / sx), support);
        }
        box.x1 = 0;
        box.x2 = w - 1;
    } else {
        int c0 = int(std::floor(cx - hx));
        int c1 = int(std::ceil(cx + hx)) - 1;
        if (!wrap) {
            c0 = std::max(0, c0);
            c1 = std::min(w - 1, c1);
        }
        for (int c = c0; c <= c1 && count < w; ++c) {
            int column = c;
            double d = cx - c;
            if (wrap) {
                // C++'s % keeps the sign, so w is added: -2 in a 1000-wide image becomes column
                // 998. Its distance from cx 0.3 is -997.7, corrected to 2.3.
                column = ((c % w) + w) % w;
                d = cx - column;
                if (d > w / 2.0)
                    d -= w;
                else if (d < -w / 2.0)
                    d += w;
            }
            m_columns[size_t(count)] = column;
            m_columnWeights[size_t(count++)] = kernel(float(d / sx), support);
        }
        // Has to come before m_columns[count - 1] is read below.
        if (count == 0)
            return FhColorF();
        if (wrap && (c0 < 0 || c1 >= w)) {
            box.x1 = 1; // every column: the window crosses the seam
            box.x2 = 0;
        } else {
            box.x1 = m_columns[0];
            box.x2 = m_columns[size_t(count - 1)];
        }
    }
    // Rows are cut off at the top and bottom and never wrap, even for an equirectangular source.
    const int r0 = std::max(0, int(std::floor(cy - hy)));
    const int r1 = std::min(h, int(std::ceil(cy + hy))) - 1;
    if (r1 < r0)
        return FhColorF();
    box.y1 = r0;
    box.y2 = r1;
    // The lock moves from the previous window to this one. The new box must be recorded, as the
    // next move and releaseWindows() hand it back as the old one.
    image->moveLockedRect(m_windows[size_t(index)], box);
    m_windows[size_t(index)] = box;

    // The columns of a row within one span of a tile's width (aligned) lie side by side in
    // memory, in a tiled image as in a whole one: the pixel is found from its span's start,
    // asked once a span instead of once a tap (near the poles a window is the whole width).
    const size_t pixelBytes = size_t(4 * bpc);
    double sr = 0, sg = 0, sb = 0, sa = 0, sw = 0;
    for (int row = r0; row <= r1; ++row) {
        const float rw = kernel(float((cy - row) / sy), support);
        if (rw == 0.0f)
            continue;
        int spanStart = -1;
        const uchar *span = nullptr;
        for (int k = 0; k < count; ++k) {
            const float wgt = m_columnWeights[size_t(k)] * rw;
            const int column = m_columns[size_t(k)];
            if ((column & ~FhImage::TileMask) != spanStart) {
                spanStart = column & ~FhImage::TileMask;
                span = image->pixelPointer(spanStart, row);
            }
            const uchar *pixel = span ? span + size_t(column - spanStart) * pixelBytes : image->pixelPointer(column, row);
            decodePixel(pixel, bpc, linear, r, g, b, a);
            // Colours are weighted by alpha so that transparent pixels don't tint the result. One
            // opaque red and one clear pixel, each weighted 0.5, give sr 0.5, sa 0.5 and sw 1:
            // full red at alpha 0.5.
            const double wa = double(wgt) * a;
            sr += wa * r;
            sg += wa * g;
            sb += wa * b;
            sa += wa;
            sw += wgt;
        }
    }
    if (sw < 0)
        sw = -sw;
    // Written as negated tests so that NaN sums end here too, along with zero divisors.
    if (!(sw > 0) || !(sa > 0))
        return FhColorF();
    return FhColorF(float(sr / sa), float(sg / sa), float(sb / sa), float(sa / sw));
}

void RemapThread::writePixel(int x, int y, const FhColorF &c, float weight)
{
    if (!(weight > 0.0f) || !(c.a > 0.0f))
        return;
    // An opaque pixel at full weight replaces the destination without reading it; others are laid
    // over it.
    if (weight < 1.0f || c.a < 0.99999f) {
        const FhColorF d = destination->pixelLinear(x, y);
        // X is the new colour's share, Y what remains of the old one, and Z the resulting alpha.
        // Mixing is done on gamma-encoded values: half-transparent white over opaque black gives
        // 0.5 encoded, about 0.22 linear.
        const float X = weight * c.a;
        const float Y = (1.0f - X) * d.a;
        const float Z = X + Y;
        auto mix = [&](float cd, float cs) {
            if (Z <= 0.0f)
                return 0.0f;
            return std::pow(Y / Z * std::pow(cd, inverseGamma) + X / Z * std::pow(cs, inverseGamma), 2.2f);
        };
        destination->setPixelLinear(x, y, mix(d.r, c.r), mix(d.g, c.g), mix(d.b, c.b), Z);
    } else {
        destination->setPixelLinear(x, y, c.r, c.g, c.b, c.a);
    }
}

void RemapThread::releaseWindows()
{
    for (size_t i = 0; i < m_windows.size(); ++i) {
        // The slots must match the index run() passes to sample(), so sourceType must not change
        // while windows are held.
        FhImage *image = i == 0 && sourceType != CubeFaces ? source : sourceFaces[i];
        if (image && !m_windows[i].isEmpty())
            image->moveLockedRect(m_windows[i], FhIntBox());
        m_windows[i] = FhIntBox();
    }
}

void RemapThread::run()
{
    // Cube-face jobs need source set as well, since its size drives the footprint.
    if (!source || !destination || m_sourceWidth <= 0 || m_sourceHeight <= 0 || m_destinationWidth <= 0
        || m_destinationHeight <= 0)
        return;
    if (source->isTiled())
        qDebug() << "remap src tiled ";
    if (destination->isTiled())
        qDebug() << "remap dst tiled ";

    footprint(m_sx, m_sy);
    // Replaces any value the caller set: only an equirectangular source joins left to right.
    wrapX = sourceType == Equirectangular;
    const double base = m_sx;
    // Rounds up, so a width of 1100 has 3 tiles across. Tiles are numbered row by row: tile 4 then
    // starts at (512, 512). lastTile is included in the loop.
    const int tilesAcross = (m_destinationWidth + 511) >> 9;

    for (int h = firstTile; h <= lastTile; h += tileStride) {
        const int x0 = (h % tilesAcross) * 512;
        const int y0 = (h / tilesAcross) * 512;
        const int x1 = std::min(m_destinationWidth - 1, x0 + 511);
        const int y1 = std::min(m_destinationHeight - 1, y0 + 511);
        destination->lockTile(x0, y0);
        for (int j = y0; j <= y1; ++j) {
            for (int i = x0; i <= x1; ++i) {
                // Starts from base for each pixel, because sourcePosition() widens sxPixel in
                // place.
                double u, v, sxPixel = base;
                int face;
                if (!sourcePosition(i, j, u, v, face, sxPixel))
                    continue;
                FhImage *image = sourceType == CubeFaces ? sourceFaces[size_t(face)] : source;
                const int index = sourceType == CubeFaces ? face : 0;
                const FhColorF c = sample(image, index, u, v, sxPixel, m_sy);
                writePixel(i, j, c, 1.0f);
            }
            // Leaves only the row loop, so the tile is still released and counted when the job
            // stops halfway.
            if (shouldStop())
                break;
        }
        destination->releaseTile(x0, y0);
        // Relaxed order suffices for the count itself, but it doesn't tell a reader that the
        // tile's pixels are visible.
        doneCount.fetch_add(1, std::memory_order_relaxed);
        if (shouldStop())
            break;
    }
    releaseWindows();
}
