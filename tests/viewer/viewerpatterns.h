#pragma once
// The test pattern of the player's tests (eight 45-degree sectors round the
// horizon, four 90-degree caps above and below 30 degrees; cube faces one
// colour each, darker per quadrant) painted into the viewer's image forms,
// with coloured markers at known pan/tilt, and the projections a rendered
// view must follow: direction of a window pixel and window position of a
// direction, written from the angle convention, not from the viewer's code.

#include "hlvpanorama.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <array>
#include <cmath>
#include <optional>

namespace ViewerPatterns {

using Vec = std::array<double, 3>;

inline constexpr double Deg = M_PI / 180.0;

inline Vec direction(double pan, double tilt)
{
    return {-std::sin(pan * Deg) * std::cos(tilt * Deg), std::sin(tilt * Deg), -std::cos(pan * Deg) * std::cos(tilt * Deg)};
}

inline double angleBetween(const Vec &a, const Vec &b)
{
    const double la = std::hypot(a[0], a[1], a[2]), lb = std::hypot(b[0], b[1], b[2]);
    const double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0)) / Deg;
}

inline const QList<QColor> &sectorColours()
{
    static const QList<QColor> c{{230, 25, 75}, {60, 180, 75}, {255, 225, 25}, {0, 130, 200},
                                 {245, 130, 48}, {145, 30, 180}, {70, 240, 240}, {240, 50, 230}};
    return c;
}

inline QColor equiColor(const Vec &d)
{
    static const QColor caps[2][4] = {{{250, 250, 250}, {200, 230, 250}, {250, 220, 180}, {210, 250, 210}},
                                      {{40, 40, 40}, {110, 40, 40}, {40, 110, 40}, {40, 40, 110}}};
    const double l = std::hypot(d[0], d[1], d[2]);
    const double lon = std::atan2(d[0], -d[2]) / Deg;
    const double lat = std::asin(d[1] / l) / Deg;
    if (std::fabs(lat) > 30.0)
        return caps[lat > 0 ? 0 : 1][std::min(3, int(std::floor((lon + 180.0) / 90.0)))];
    return sectorColours()[std::min(7, int(std::floor((lon + 180.0) / 45.0)))];
}

// Angular distance from the nearest sector or cap edge, degrees.
inline double equiMargin(const Vec &d)
{
    const double l = std::hypot(d[0], d[1], d[2]);
    const double lon = std::atan2(d[0], -d[2]) / Deg;
    const double lat = std::asin(d[1] / l) / Deg;
    const double m = std::min(std::fabs(lat - 30.0), std::fabs(lat + 30.0));
    const double w = std::fabs(lat) > 30.0 ? 90.0 : 45.0;
    const double r = std::fmod(std::fmod(lon + 180.0, w) + w, w);
    return std::min(m, std::min(r, w - r) * std::cos(lat * Deg));
}

// Cube face plane coordinates (a right, b down, -1..1) to a direction.
inline Vec faceDirection(int face, double a, double b)
{
    switch (face) {
    case 0: return {a, -b, -1};
    case 1: return {1, -b, a};
    case 2: return {-a, -b, 1};
    case 3: return {-1, -b, -a};
    case 4: return {a, 1, -b};
    default: return {a, -1, b};
    }
}

struct Marker
{
    double pan;
    double tilt;
    QColor colour;
};

// Marker discs of 1.6 degrees radius, colours far from every pattern colour.
inline QList<Marker> markers(double viewPan, double viewTilt)
{
    return {{viewPan + 14.0, viewTilt + 9.0, QColor(0, 255, 0)},
            {viewPan - 11.0, viewTilt - 7.0, QColor(0, 0, 255)},
            {viewPan + 3.0, viewTilt + 16.0, QColor(128, 0, 0)}};
}

inline constexpr double MarkerRadius = 1.6;

inline QColor patternAt(const Vec &d, const QList<Marker> &ms)
{
    for (const Marker &m : ms)
        if (angleBetween(d, direction(m.pan, m.tilt)) < MarkerRadius)
            return m.colour;
    return equiColor(d);
}

inline QImage equirectangular(int width, const QList<Marker> &ms)
{
    QImage image(width, width / 2, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const double lat = 90.0 - (y + 0.5) / image.height() * 180.0;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double lon = (x + 0.5) / width * 360.0 - 180.0;
            const Vec d{std::sin(lon * Deg) * std::cos(lat * Deg), std::sin(lat * Deg),
                        -std::cos(lon * Deg) * std::cos(lat * Deg)};
            line[x] = patternAt(d, ms).rgba();
        }
    }
    return image;
}

// A cylinder of hfov degrees: columns linear in longitude, rows linear in
// the height on the unit cylinder (tan of the latitude).
inline QImage cylinder(int width, int height, double hfov, const QList<Marker> &ms)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const double t = -(2.0 * (y + 0.5) - height) / width * hfov * M_PI / 360.0;
        const double lat = std::atan(t) / Deg;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double lon = ((x + 0.5) / width - 0.5) * hfov;
            const Vec d{std::sin(lon * Deg) * std::cos(lat * Deg), std::sin(lat * Deg),
                        -std::cos(lon * Deg) * std::cos(lat * Deg)};
            line[x] = patternAt(d, ms).rgba();
        }
    }
    return image;
}

inline QImage cubeFace(int face, int edge, const QList<Marker> &ms)
{
    QImage image(edge, edge, QImage::Format_ARGB32);
    for (int y = 0; y < edge; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < edge; ++x) {
            const double a = (x + 0.5) / edge * 2.0 - 1.0;
            const double b = (y + 0.5) / edge * 2.0 - 1.0;
            line[x] = patternAt(faceDirection(face, a, b), ms).rgba();
        }
    }
    return image;
}

// What the view shows: projection 4, 9 or 12 with fov h across the width.
struct View
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 90.0;
    int projection = 4;
    int width = 640;
    int height = 480;
};

// The direction seen through the centre of window pixel (x, y) (y down).
inline Vec pixelDirection(const View &v, double x, double y)
{
    const double nx = 2.0 * (x + 0.5) / v.width - 1.0;
    const double ny = (2.0 * (y + 0.5) - v.height) / v.width;
    const double h = v.fov * Deg;
    Vec c;
    if (v.projection == 12) {
        const double rho = std::hypot(nx, ny) / 2.0 * h;
        const double phi = std::atan2(nx, -ny);
        c = {std::sin(phi) * std::sin(rho), std::cos(phi) * std::sin(rho), -std::cos(rho)};
    } else if (v.projection == 9) {
        const double s = std::tan(h / 4.0);
        const double u = nx * s, w = ny * s, n = 1.0 + u * u + w * w;
        c = {2.0 * u / n, -2.0 * w / n, (n - 2.0) / n};
    } else {
        const double t = std::tan(h / 2.0);
        c = {nx * t, -ny * t, -1.0};
    }
    // Camera to panorama: tilt up about x, then pan about y.
    const double T = v.tilt * Deg, P = v.pan * Deg;
    const Vec r{c[0], c[1] * std::cos(T) - c[2] * std::sin(T), c[1] * std::sin(T) + c[2] * std::cos(T)};
    return {r[0] * std::cos(P) + r[2] * std::sin(P), r[1], -r[0] * std::sin(P) + r[2] * std::cos(P)};
}

// Window position (y down) of a direction; none when it is behind the view.
inline std::optional<QPointF> windowPosition(const View &v, const Vec &d)
{
    const double T = -v.tilt * Deg, P = -v.pan * Deg;
    const Vec a{d[0] * std::cos(P) + d[2] * std::sin(P), d[1], -d[0] * std::sin(P) + d[2] * std::cos(P)};
    const Vec c{a[0], a[1] * std::cos(T) - a[2] * std::sin(T), a[1] * std::sin(T) + a[2] * std::cos(T)};
    const double h = v.fov * Deg;
    const double theta = std::acos(std::clamp(-c[2] / std::hypot(c[0], c[1], c[2]), -1.0, 1.0));
    const double planar = std::hypot(c[0], c[1]);
    double rn;
    if (v.projection == 12) {
        rn = 2.0 * theta / h;
    } else if (v.projection == 9) {
        rn = std::tan(theta / 2.0) / std::tan(h / 4.0);
    } else {
        if (c[2] >= 0.0)
            return std::nullopt;
        rn = std::tan(theta) / std::tan(h / 2.0);
    }
    const double ux = planar > 0.0 ? c[0] / planar : 0.0;
    const double uy = planar > 0.0 ? -c[1] / planar : 0.0;
    return QPointF(v.width / 2.0 + rn * ux * v.width / 2.0, v.height / 2.0 + rn * uy * v.width / 2.0);
}

inline bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Centre of the pixels close to the colour, and how many there are.
inline QPointF centroidOf(const QImage &image, const QColor &colour, int tolerance, int *count)
{
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(QColor(image.pixel(x, y)), colour, tolerance)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    *count = n;
    return n ? QPointF(sx / n, sy / n) : QPointF();
}

} // namespace ViewerPatterns
