// Draws the sample tour's three panoramas (a hall, a kitchen and a garden) as
// equirectangular pictures by casting one ray per sample into a small scene of
// boxes, planes, spheres and cylinders, then gives each the title, description,
// capture time and position a camera and a photo editor would have written.
// Usage: halvora_samplescenes <output folder> [width]; exiftool writes the
// metadata when it is installed. The pictures in samples/ were made with it.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// Serves as point, direction and colour alike. Directions have x to the right, y up and z straight
// ahead at the middle of the picture; the eye sits at the origin. As a colour, x, y and z are red,
// green and blue on a 0 to 1 scale that intermediate results may exceed until render clamps them.
struct V3
{
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(V3 a) { return std::sqrt(dot(a, a)); }
V3 mix(V3 a, V3 b, double t) { return a * (1 - t) + b * t; }
V3 rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth(double e0, double e1, double x)
{
    // Clamping first makes the curve flat outside the two edges: 0 up to e0, 1 from e1 on, and 0.5
    // halfway between.
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Value noise from an integer hash: the same picture on every run.
double hash3(int x, int y, int z)
{
    // Unsigned arithmetic wraps instead of overflowing, so negative cells hash as well as positive
    // ones. The low 24 bits are scaled to 0..1, both ends included.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xffffff) / double(0xffffff);
}
// Blends the hashes of the four lattice corners round the point, so the result stays within 0..1.
// The seed takes the hash's third coordinate and selects an independent pattern.
double noise2(double x, double y, int seed = 0)
{
    // floor, not a plain cast, keeps the cells equal in size across zero: -0.5 belongs to cell -1
    // with a fraction of 0.5, where a cast would give cell 0 and a fraction of -0.5.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash3(ix, iy, seed), b = hash3(ix + 1, iy, seed);
    const double c = hash3(ix, iy + 1, seed), d = hash3(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Sums octaves of noise2, each about twice as fine and half as strong as the one before. Dividing
// by the summed weights keeps the result in 0..1 whatever the number of octaves, which must be at
// least one.
double fbm(double x, double y, int octaves, int seed = 0)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the layers do not repeat one pattern at several
        // scales.
        sum += amp * noise2(x, y, seed + i * 17);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

struct Hit
{
    // 1e30 stands for nothing hit yet, so a first real hit is nearer; traceGarden tests against
    // 1e29 to tell the two apart.
    double t = 1e30;
    V3 colour;
};

// Axis-aligned box seen from outside: the nearest entry point of the ray.
bool boxEntry(V3 o, V3 d, V3 lo, V3 hi, double &t, int &axis, int &side)
{
    // Slab method: t0 collects the latest entry and t1 the earliest exit over the three axes, and
    // the ray meets the box if t0 does not pass t1. For the hall's bench and d = (-1, -0.4, 0), x
    // gives 3.15..3.6 and y gives 2.875..4, so the ray enters at 3.15 through the high x face.
    double t0 = -1e30, t1 = 1e30;
    const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses if it starts
        // outside them; otherwise the axis sets no limit.
        if (std::fabs(ds[i]) < 1e-12) {
            if (os[i] < los[i] || os[i] > his[i])
                return false;
            continue;
        }
        double a = (los[i] - os[i]) / ds[i], b = (his[i] - os[i]) / ds[i];
        int s = 0;
        // A ray running towards lower coordinates meets the high face first. The swap keeps a as
        // the entry, and side records which face it was: 0 low, 1 high.
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > t0) {
            t0 = a;
            axis = i;
            side = s;
        }
        t1 = std::min(t1, b);
    }
    // An entry at or behind the eye counts as a miss, so a box that encloses the eye is not seen.
    // t is written only on success, while axis and side may already have changed.
    if (t0 > t1 || t0 <= 1e-6)
        return false;
    t = t0;
    return true;
}

// A sky with drifting clouds and a pale horizon; d points upwards or level.
V3 sky(V3 d)
{
    const double up = std::max(0.0, d.y);
    V3 c = mix(rgb(196, 214, 232), rgb(78, 128, 196), std::pow(up, 0.6));
    if (up > 0.02) {
        // Projects the direction onto a flat layer overhead, which crowds the clouds together
        // towards the horizon. The added 0.15 keeps the coordinates bounded there.
        const double u = d.x / (up + 0.15) * 1.4, v = d.z / (up + 0.15) * 1.4;
        const double cloud = smooth(0.52, 0.75, fbm(u + 3.1, v - 1.7, 5, 7));
        c = mix(c, rgb(246, 246, 250) * (0.85 + 0.15 * up), cloud * smooth(0.02, 0.25, up));
    }
    // Holds the cosine of the angle to the sun, 1 when looking straight at it. The power of 200
    // leaves a narrow glow: 5 degrees away it has already dropped to about 0.47 of its peak.
    const double sunAngle = dot(d, V3{0.48, 0.55, -0.68} * (1 / len(V3{0.48, 0.55, -0.68})));
    c = c + rgb(255, 240, 200) * (0.35 * std::pow(std::max(0.0, sunAngle), 200));
    return c;
}

// Low hills and far grass, for what lies below the sky.
V3 landscape(V3 d, int seed)
{
    const double lon = std::atan2(d.x, d.z);
    const double lat = std::asin(std::clamp(d.y, -1.0, 1.0));
    // The hill line lies between 0.035 and 0.085 radians, about 2 to 5 degrees above the horizon.
    // As it never reaches zero, dividing by it below is sound, and sky only receives directions
    // that point upwards.
    const double ridge = 0.035 + 0.05 * fbm(lon * 1.6 + 11, 0.5, 4, seed);
    if (lat > ridge)
        return sky(d);
    if (lat > 0)
        return mix(rgb(92, 118, 84), rgb(130, 150, 128), lat / ridge) * (0.9 + 0.1 * fbm(lon * 30, lat * 30, 3, seed + 3));
    // 0 at the horizon and 1 from about 9.5 degrees below it (1/6 radian), so the grass turns from
    // pale to full green towards the viewer.
    const double far = clamp01(-lat * 6);
    return mix(rgb(120, 146, 96), rgb(86, 128, 60), far) * (0.85 + 0.15 * fbm(lon * 60, lat * 200, 3, seed + 5));
}

// A rectangle cut into one wall. traceRoom takes the first opening in the list that contains the
// point, so the order decides where two overlap.
struct Opening
{
    int wall;       // 0 -x, 1 +x, 2 -z, 3 +z
    double a0, a1;  // along the wall (z for x walls, x for z walls)
    double y0, y1;  // height, eye at 0
    bool window;    // else a doorway
    // Read only when window is false: true shows the room's outside view, false a plain suggestion
    // of a neighbouring room.
    bool outdoor = false; // a doorway that opens to the outside
};

// Describes a room to traceRoom. The box must enclose the origin, since the rays start there and
// are followed to the first wall they leave through.
struct Room
{
    V3 lo, hi; // inner box, eye at the origin
    V3 wallColour, ceilingColour;
    // traceRoom calls this without testing it, so each room must set it. The same goes for outside
    // as soon as there is a window or an outdoor doorway; furnitureSurface and wallDetail may stay
    // empty.
    std::function<V3(V3 p)> floor;
    std::vector<Opening> openings;
    std::vector<std::pair<std::array<V3, 2>, V3>> furniture; // boxes with a base colour
    // index is the position in furniture, and axis the direction the struck face looks along: 0 x,
    // 1 y, 2 z.
    std::function<V3(int index, V3 p, int axis, V3 base)> furnitureSurface;
    std::function<V3(int wall, double a, double y, V3 base)> wallDetail;
    std::function<V3(V3 d)> outside;
    V3 lamp;
};

// Darker towards the room's edges and corners, as ambient light falls off.
double edgeShade(const Room &r, V3 p)
{
    const double dx = std::min(p.x - r.lo.x, r.hi.x - p.x);
    const double dy = std::min(p.y - r.lo.y, r.hi.y - p.y);
    const double dz = std::min(p.z - r.lo.z, r.hi.z - p.z);
    // a measures the distance to the nearest upright wall, b to the nearest surface including
    // floor and ceiling. A point on a wall has zero for both and gets 0.82 * 0.88, about 0.72; max
    // keeps rounding just outside the box from darkening it further.
    const double a = std::min(dx, dz), b = std::min(std::min(dx, dz), dy);
    return (1 - 0.18 * std::exp(-std::max(a, 0.0) / 0.35)) * (1 - 0.12 * std::exp(-std::max(b, 0.0) / 0.2));
}

// Scales the colour from 1.14 beside the lamp down towards 0.72 far away; at a squared distance of
// 6 the factor is 0.93. Nothing casts a shadow.
V3 lampLight(const Room &r, V3 p, V3 colour)
{
    const double dist2 = dot(p - r.lamp, p - r.lamp);
    return colour * (0.72 + 0.42 / (1 + dist2 / 6));
}

// Returns the colour seen from the origin along d. Furniture wins if it is nearer than the wall;
// otherwise the wall point is tried as floor or ceiling, then as an opening, and last as plain
// wall with its details.
V3 traceRoom(const Room &r, V3 d)
{
    const V3 o{0, 0, 0};
    // Furniture first: the nearest box entry in front of the walls.
    double best = 1e30;
    int bestIndex = -1, bestAxis = 0, bestSide = 0;
    for (int i = 0; i < int(r.furniture.size()); ++i) {
        double t;
        int axis = 0, side = 0;
        if (boxEntry(o, d, r.furniture[size_t(i)].first[0], r.furniture[size_t(i)].first[1], t, axis, side)
            && t < best) {
            best = t;
            bestIndex = i;
            bestAxis = axis;
            bestSide = side;
        }
    }
    // The inner walls: the first plane the ray leaves through.
    double tw = 1e30;
    int wallAxis = 0;
    const double ds[3] = {d.x, d.y, d.z};
    const double los[3] = {r.lo.x, r.lo.y, r.lo.z}, his[3] = {r.hi.x, r.hi.y, r.hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ds[i]) < 1e-12)
            continue;
        // With the eye inside the box, a ray can leave only through the high plane of an axis it
        // climbs and the low plane of one it descends. The smallest of these distances is the real
        // exit.
        const double t = (ds[i] > 0 ? his[i] : los[i]) / ds[i];
        if (t < tw) {
            tw = t;
            wallAxis = i;
        }
    }
    if (bestIndex >= 0 && best < tw) {
        const V3 p = d * best;
        const V3 base = r.furniture[size_t(bestIndex)].second;
        V3 c = r.furnitureSurface ? r.furnitureSurface(bestIndex, p, bestAxis, base) : base;
        // Fixed brightness per face instead of a computed angle: undersides 0.75, tops 1.05, faces
        // along x 0.88 and along z 0.95. This keeps the edges of a box visible.
        const double face = bestAxis == 1 ? (bestSide == 0 ? 0.75 : 1.05) : (bestAxis == 0 ? 0.88 : 0.95);
        return lampLight(r, p, c * face * edgeShade(r, p));
    }
    const V3 p = d * tw;
    if (wallAxis == 1) {
        if (d.y < 0)
            return lampLight(r, p, r.floor(p) * edgeShade(r, p));
        const double lampDist = std::hypot(p.x - r.lamp.x, p.z - r.lamp.z);
        // The lamp is a disc on the ceiling that shines by itself, so it skips edgeShade and
        // lampLight. Its rim turns darker between 0.2 and 0.28.
        if (lampDist < 0.28)
            return mix(rgb(255, 250, 236), rgb(240, 226, 200), smooth(0.2, 0.28, lampDist));
        return lampLight(r, p, r.ceilingColour * edgeShade(r, p) * (1 - 0.25 * std::exp(-lampDist * 6) * 0));
    }
    // Must match the wall numbers of Opening, as must a, the position along the wall: z on the x
    // walls, x on the z walls.
    int wall = wallAxis == 0 ? (d.x < 0 ? 0 : 1) : (d.z < 0 ? 2 : 3);
    const double a = wallAxis == 0 ? p.z : p.x;
    for (const Opening &w : r.openings) {
        if (w.wall != wall || a < w.a0 || a > w.a1 || p.y < w.y0 || p.y > w.y1)
            continue;
        const double frame = 0.06;
        // Distances to the nearest side edge and to the nearest of top and bottom, both at least 0
        // here because points outside the opening were skipped.
        const double ea = std::min(a - w.a0, w.a1 - a), ey = std::min(p.y - w.y0, w.y1 - p.y);
        if (w.window) {
            const double midA = (w.a0 + w.a1) / 2, midY = (w.y0 + w.y1) / 2;
            // The outer frame is 0.06 wide, and so are the two bars crossing in the middle, which
            // reach 0.03 to either side of the centre lines.
            if (ea < frame || ey < frame || std::fabs(a - midA) < frame / 2 || std::fabs(p.y - midY) < frame / 2)
                return rgb(236, 236, 232) * edgeShade(r, p);
            // Only the direction is passed on, not the point in the window, so the view behaves as
            // if infinitely far away.
            return r.outside(d) * 1.08;
        }
        // Doorways get posts at the sides, 0.084 wide, and no bar across the top.
        if (ea < frame * 1.4 && p.y < w.y1)
            return rgb(214, 206, 192) * edgeShade(r, p);
        if (w.outdoor)
            return r.outside(d);
        // A doorway: the next room, dimmer, with its floor.
        return (d.y < -0.12 ? rgb(150, 120, 90) : rgb(200, 190, 170)) * (0.7 + 0.1 * std::cos(a * 2));
    }
    // The wall number is the noise seed, so the four walls differ in their grain.
    V3 c = r.wallColour * (0.96 + 0.04 * fbm(a * 3, p.y * 3, 3, wall));
    // Skirting board and cornice.
    if (p.y < r.lo.y + 0.12)
        c = rgb(238, 236, 230);
    else if (p.y > r.hi.y - 0.08)
        c = rgb(246, 244, 238);
    // Runs after skirting and cornice, so a detail can cover them, and after the openings have
    // returned, so it never paints over a window or door.
    if (r.wallDetail)
        c = r.wallDetail(wall, a, p.y, c);
    return lampLight(r, p, c * edgeShade(r, p));
}

// The point on a wall seen straight ahead at the given panorama pan (degrees,
// positive to the left): where a hotspot of the tour leads.
std::pair<int, double> wallAtPan(const Room &r, double panDegrees)
{
    // Pan grows to the left while longitude grows to the right, hence the sign. In the hall, pan
    // -34.1 gives d = (0.56, 0, 0.83): the z wall is reached at 5.31, before the x wall at 6.42,
    // so the answer is wall 3 at x = 2.98.
    const double lon = -panDegrees * pi / 180;
    const V3 d{std::sin(lon), 0, std::cos(lon)};
    const double tx = d.x > 0 ? r.hi.x / d.x : r.lo.x / d.x;
    const double tz = d.z > 0 ? r.hi.z / d.z : r.lo.z / d.z;
    // The guards discard the quotient of a component that is almost zero; tx or tz may then be
    // infinite with either sign and must not decide the comparison.
    if (std::fabs(d.x) > 1e-9 && (std::fabs(d.z) < 1e-9 || tx < tz))
        return {d.x < 0 ? 0 : 1, d.z * tx};
    return {d.z < 0 ? 2 : 3, d.x * tz};
}

// Places a doorway 1 wide and 2.05 high, standing on the floor and centred where the pan meets the
// wall. It reads the room's box, so lo and hi must be set before the call.
Opening doorAtPan(const Room &r, double pan)
{
    const auto [wall, a] = wallAtPan(r, pan);
    return {wall, a - 0.5, a + 0.5, r.lo.y, r.lo.y + 2.05, false};
}

// Rows of boards 0.18 wide run along z and are cut into pieces 1.4 long. Tone and offset come from
// hashes of the row and piece numbers, so a board keeps one tone over its whole area.
V3 planks(V3 p)
{
    const double w = 0.18;
    const int row = int(std::floor(p.x / w));
    // Moves each row by its own amount, so the joints of neighbouring rows do not line up.
    const double shift = hash3(row, 3, 1) * 1.7;
    const int piece = int(std::floor((p.z + shift) / 1.4));
    const double tone = hash3(row, piece, 2);
    V3 c = mix(rgb(150, 100, 62), rgb(186, 134, 86), tone);
    c = c * (0.9 + 0.1 * fbm(p.x * 40, p.z * 3, 3, row));
    // Fractions of a board's width and length. The dark gaps take the first 4 percent of the
    // width, about 0.007, and the first 1 percent of the length, 0.014.
    const double fx = p.x / w - row, fz = (p.z + shift) / 1.4 - piece;
    if (fx < 0.04 || fz < 0.01)
        c = c * 0.55;
    return c;
}

// The left wall is low x and the right wall high x. The kitchen door is found from the same pan a
// viewer would turn to, so it appears exactly where a hotspot at that pan would sit.
Room hall()
{
    Room r;
    r.lo = {-3.6, -1.6, -4.4};
    r.hi = {3.6, 1.45, 4.4};
    r.wallColour = rgb(206, 214, 196);
    r.ceilingColour = rgb(244, 242, 236);
    r.lamp = {0, 1.45, 0.4};
    r.floor = [](V3 p) {
        V3 c = planks(p);
        // A rug under the middle of the room.
        const double ax = std::fabs(p.x), az = std::fabs(p.z - 0.3);
        if (ax < 1.3 && az < 1.9) {
            const bool border = ax > 1.1 || az > 1.7;
            const bool inner = ax > 0.95 && ax < 1.0;
            V3 rug = border ? rgb(60, 48, 96) : (inner ? rgb(214, 180, 96) : rgb(150, 44, 48));
            // Lines where |x| + |z| from the rug's centre is constant, 0.5 apart, which join into
            // nested diamonds. With ax 0.1 and az 0.15 the sum is 0.5, diamond is 0 and the thread
            // is gold.
            const double diamond = std::fabs(std::fmod(ax * 2 + az * 2, 1.0) - 0.5);
            if (!border && diamond < 0.06)
                rug = rgb(214, 180, 96);
            c = rug * (0.9 + 0.1 * fbm(p.x * 60, p.z * 60, 2, 9));
        }
        return c;
    };
    // This assignment replaces the whole list, so doors placed by pan have to be appended after
    // it.
    r.openings = {{1, -3.0, -1.4, -0.7, 1.0, true}, {1, 0.2, 1.8, -0.7, 1.0, true}, {2, -0.6, 0.6, -1.6, 0.45, false}};
    r.openings.push_back(doorAtPan(r, -34.1)); // to the kitchen
    r.outside = [](V3 d) { return landscape(d, 1); };
    r.wallDetail = [](int wall, double a, double y, V3 c) {
        // Two framed pictures on the left wall.
        if (wall == 0) {
            for (double centre : {-1.6, 1.6}) {
                const double da = std::fabs(a - centre), dy = std::fabs(y - 0.1);
                if (da < 0.55 && dy < 0.4) {
                    if (da > 0.48 || dy > 0.33)
                        return rgb(92, 64, 40);
                    // Height within the picture inside its frame: y from -0.23 to 0.43 becomes 0
                    // to 1. It drives the sky gradient and the wavy edge of the green ground.
                    const double h = (y + 0.23) / 0.66;
                    V3 art = mix(rgb(70, 110, 160), rgb(236, 190, 120), clamp01(h + 0.3 * std::sin(a * 9 + centre)));
                    if (h < 0.35 + 0.1 * std::sin(a * 14))
                        art = rgb(60, 96, 60);
                    return art;
                }
            }
        }
        return c;
    };
    // A bench and a sideboard.
    r.furniture = {{{V3{-3.6, -1.6, -0.9}, V3{-3.15, -1.15, 0.9}}, rgb(120, 78, 50)},
                   {{V3{-3.6, -1.6, 2.6}, V3{-3.1, -0.75, 4.2}}, rgb(96, 62, 44)}};
    return r;
}

Room kitchen()
{
    Room r;
    r.lo = {-2.6, -1.6, -3.0};
    r.hi = {2.6, 1.3, 3.0};
    r.wallColour = rgb(238, 230, 204);
    r.ceilingColour = rgb(246, 244, 238);
    r.lamp = {0, 1.3, 0};
    r.floor = [](V3 p) {
        const double s = 0.4;
        const int ix = int(std::floor(p.x / s)), iz = int(std::floor(p.z / s));
        // The lowest bit of the summed cell numbers alternates like a chessboard and does so
        // across zero too, since -1 & 1 is 1.
        const bool dark = ((ix + iz) & 1) != 0;
        V3 c = dark ? rgb(70, 74, 82) : rgb(226, 222, 212);
        c = c * (0.94 + 0.06 * hash3(ix, iz, 4));
        const double fx = p.x / s - ix, fz = p.z / s - iz;
        if (fx < 0.02 || fz < 0.02)
            c = rgb(150, 150, 146);
        return c;
    };
    // Counter and wall cupboards along the left wall, a table in the middle.
    r.furniture = {{{V3{-2.6, -1.6, -2.9}, V3{-1.95, -0.72, 2.9}}, rgb(232, 232, 228)},
                   {{V3{-2.62, -0.72, -2.92}, V3{-1.92, -0.66, 2.92}}, rgb(60, 58, 56)},
                   {{V3{-2.6, 0.2, -2.9}, V3{-2.25, 1.0, 2.9}}, rgb(232, 232, 228)},
                   {{V3{0.6, -0.86, 0.9}, V3{1.8, -0.82, 2.1}}, rgb(168, 112, 66)},
                   {{V3{0.65, -1.6, 0.95}, V3{0.72, -0.86, 1.02}}, rgb(120, 80, 48)},
                   {{V3{1.68, -1.6, 0.95}, V3{1.75, -0.86, 1.02}}, rgb(120, 80, 48)},
                   {{V3{0.65, -1.6, 1.98}, V3{0.72, -0.86, 2.05}}, rgb(120, 80, 48)},
                   {{V3{1.68, -1.6, 1.98}, V3{1.75, -0.86, 2.05}}, rgb(120, 80, 48)}};
    // The indices are positions in the furniture list above: 0 the counter, 2 the wall cupboards,
    // 3 the table top. Inserting a box before them shifts the doors and the wood grain to the
    // wrong pieces.
    r.furnitureSurface = [](int index, V3 p, int axis, V3 base) {
        if ((index == 0 || index == 2) && axis == 0) {
            // Cupboard doors with a gap between them and a handle each.
            const double w = 0.6;
            // Position within a door 0.6 wide, counted from the room's wall at z = -3. For z = 0.1
            // it is 3.1 / 0.6 = 5.17, so f is 0.17, plain door; the handle sits near the far edge,
            // from 0.82 to 0.86.
            const double f = (p.z + 3.0) / w - std::floor((p.z + 3.0) / w);
            if (f < 0.02 || f > 0.98)
                return base * 0.6;
            if (f > 0.82 && f < 0.86 && std::fabs(p.y - (index == 0 ? -0.95 : 0.35)) < 0.1)
                return rgb(160, 160, 166);
            return base;
        }
        if (index == 3 && axis == 1)
            return base * (0.9 + 0.1 * fbm(p.x * 30, p.z * 3, 3, 12));
        return base;
    };
    r.wallDetail = [](int wall, double a, double y, V3 c) {
        // Tiles between the counter and the cupboards.
        if (wall == 0 && y > -0.66 && y < 0.2) {
            const double s = 0.15;
            // Rows are counted from -0.66, the top of the worktop, so a joint starts right above
            // it. Joints are 6 percent of a tile, 0.009.
            const double fa = a / s - std::floor(a / s), fy = (y + 0.66) / s - std::floor((y + 0.66) / s);
            return (fa < 0.06 || fy < 0.06) ? rgb(190, 196, 200) : rgb(214, 232, 236);
        }
        return c;
    };
    r.openings = {{3, -1.0, 1.0, -0.55, 0.9, true}};
    r.openings.push_back(doorAtPan(r, 145.9));  // back to the hall
    r.openings.push_back(doorAtPan(r, -145.9)); // out to the garden
    // doorAtPan makes indoor doorways, so this has to follow directly after the garden door is
    // appended.
    r.openings.back().outdoor = true;
    r.outside = [](V3 d) { return landscape(d, 2); };
    return r;
}

struct Garden
{
    struct Tree
    {
        // The foot of the trunk relative to the eye, so y is -1.6 for a tree on the ground that
        // traceGarden draws 1.6 below.
        V3 base;
        // Radius of the crown. Its centre lies 1.3 radii above the foot, which leaves the lowest
        // 0.3 radii of the trunk bare.
        double crown;
        V3 colour;
    };
    std::vector<Tree> trees;
    double doorPan = 34.1;
};

bool sphere(V3 d, V3 c, double radius, double &t)
{
    // Needs d of length 1: b is then the distance along the ray to the point nearest the centre.
    // For a centre 5 ahead and radius 1, disc is 25 - 24 = 1 and the ray enters at 4.
    const double b = dot(d, c);
    const double disc = b * b - (dot(c, c) - radius * radius);
    if (disc < 0)
        return false;
    t = b - std::sqrt(disc);
    // False for a sphere behind the eye and also for one that encloses it, since the nearer
    // crossing then lies behind.
    return t > 0;
}

// Tries house, trees and hedge in turn, keeping the nearest in hit, and falls back to lawn or
// landscape when none is struck. d must have length 1 because sphere relies on it.
V3 traceGarden(const Garden &g, V3 d)
{
    const double eye = 1.6;
    Hit hit;
    // The house: a wall square to the way back in, its door straight ahead
    // of the camera in that direction, windows either side.
    const double doorLon = -g.doorPan * pi / 180;
    // n points level from the camera to the door and along runs to the right across the wall. Both
    // have length 1, so dot products with them give distances directly.
    const V3 n{std::sin(doorLon), 0, std::cos(doorLon)};
    const V3 along{std::cos(doorLon), 0, -std::sin(doorLon)};
    const double houseDistance = 9.0;
    if (dot(d, n) > 1e-6) {
        // Only rays heading towards the wall get here. Looking level along n gives t = 9, x = 0
        // and y = 1.6, which falls on the door.
        const double t = houseDistance / dot(d, n);
        const V3 p = d * t;
        const double x = dot(p, along);
        const double y = p.y + eye;
        if (y > 0 && y < 3.4 && std::fabs(x) < 13) {
            V3 c = rgb(214, 196, 170) * (0.92 + 0.08 * fbm(x * 2, y * 2, 4, 21));
            const double fx = std::fabs(x);
            if (fx < 0.6 && y < 2.15) {
                c = fx > 0.5 || y > 2.05 ? rgb(240, 240, 236) : rgb(80, 110, 90);
                if (fx > 0.3 && fx < 0.36 && std::fabs(y - 1.0) < 0.04)
                    c = rgb(200, 190, 120);
            } else {
                for (double wx = -11.2; wx <= 11.2; wx += 3.2) {
                    // Leaves out windows that would crowd the door in the middle of the wall.
                    if (std::fabs(wx) < 1.6)
                        continue;
                    const double ax = std::fabs(x - wx);
                    if (ax < 0.7 && y > 0.9 && y < 2.4)
                        c = (ax > 0.62 || y < 0.98 || y > 2.32 || ax < 0.03)
                                ? rgb(242, 242, 238)
                                : mix(rgb(60, 80, 100), rgb(150, 170, 190), (y - 0.9) / 1.5);
                }
            }
            // Painted last, so the strip under the roof covers whatever was drawn at that height.
            if (y > 3.15)
                c = rgb(150, 70, 50);
            hit.t = t;
            hit.colour = c * (0.9 + 0.1 * clamp01(y));
        }
    }
    // Trees: a trunk and a round crown each.
    for (const Garden::Tree &tree : g.trees) {
        double t;
        if (sphere(d, tree.base + V3{0, tree.crown * 1.3, 0}, tree.crown, t) && t < hit.t) {
            const V3 p = d * t;
            // Dividing by the radius gives a normal of length 1. It sets the light from the same
            // sun direction as sky, and its components place the leaf pattern on the crown.
            const V3 n = (p - (tree.base + V3{0, tree.crown * 1.3, 0})) * (1 / tree.crown);
            const double light = 0.55 + 0.45 * clamp01(dot(n, V3{0.48, 0.55, -0.68} * 1.1));
            const double leaves = fbm(n.x * 9 + tree.base.x, n.y * 9 + n.z * 7, 4, 31);
            hit = {t, tree.colour * light * (0.75 + 0.5 * leaves)};
        }
        // Trunk as a vertical cylinder of radius 0.18 up to the crown.
        const double a = d.x * d.x + d.z * d.z;
        const double b = d.x * tree.base.x + d.z * tree.base.z;
        const double cc = tree.base.x * tree.base.x + tree.base.z * tree.base.z - 0.18 * 0.18;
        const double disc = b * b - a * cc;
        if (a > 1e-12 && disc > 0) {
            const double tt = (b - std::sqrt(disc)) / a;
            const V3 p = d * tt;
            // Cuts the endless cylinder to a trunk. Its top at 0.9 crown radii lies inside the
            // crown, which begins at 0.3, so no gap shows between them.
            if (tt > 0 && tt < hit.t && p.y > tree.base.y && p.y < tree.base.y + tree.crown * 0.9)
                hit = {tt, rgb(96, 70, 50) * (0.8 + 0.2 * fbm(p.y * 10, std::atan2(p.x - tree.base.x, p.z - tree.base.z) * 3, 3, 5))};
        }
    }
    // A low hedge around the lawn.
    {
        const double radius = 16;
        const double a = d.x * d.x + d.z * d.z;
        if (a > 1e-12) {
            // The hedge is a ring centred on the camera, so the ray meets it at a level distance
            // of 16 in any direction. The height test keeps a band 1.1 high, and the comparison
            // with hit lets house and trees hide it.
            const double t = radius / std::sqrt(a);
            const V3 p = d * t;
            if (t < hit.t && p.y < -0.5 && p.y > -eye) {
                const double ang = std::atan2(p.x, p.z);
                hit = {t, rgb(52, 92, 46) * (0.7 + 0.5 * fbm(ang * 90, p.y * 12, 4, 41))};
            }
        }
    }
    // No comparison with the ground is needed: the parts accepted above stand higher than the
    // lawn, so a ray that strikes one has not reached the grass yet.
    if (hit.t < 1e29)
        return hit.colour;
    if (d.y < 0) {
        // Distance to the flat ground 1.6 below the eye; d.y = -0.5 gives 3.2.
        const double t = -eye / d.y;
        const V3 p = d * t;
        V3 c = mix(rgb(80, 128, 56), rgb(118, 160, 70), fbm(p.x * 0.8, p.z * 0.8, 4, 51));
        c = c * (0.85 + 0.25 * fbm(p.x * 14, p.z * 14, 3, 52));
        // A path of stepping stones to the house door.
        const double ahead = dot(p, n), side = dot(p, along);
        if (std::fabs(side) < 0.45 && ahead > 0.6 && ahead < houseDistance) {
            const double cell = 0.75;
            const double f = ahead / cell - std::floor(ahead / cell);
            // The first 14 percent of each 0.75 step stays grass, about 0.1 between the stones.
            // Each stone's grey comes from a hash of its number.
            if (f > 0.14)
                c = mix(rgb(150, 146, 138), rgb(178, 172, 160), hash3(int(std::floor(ahead / cell)), 0, 61))
                    * (0.9 + 0.1 * fbm(p.x * 20, p.z * 20, 2, 62));
        }
        // Shadows of the trees' crowns, straight below them.
        for (const Garden::Tree &tree : g.trees) {
            const double r = std::hypot(p.x - tree.base.x, p.z - tree.base.z);
            // At most 35 percent darker, in full within 0.6 crown radii of the trunk and gone at
            // 1.1.
            c = c * (1 - 0.35 * (1 - smooth(tree.crown * 0.6, tree.crown * 1.1, r)));
        }
        // Between 20 and 120 away up to a quarter of the landscape is blended in, which softens
        // the line where lawn meets horizon. At 70 the share is 12.5 percent.
        return c * (1 - 0.25 * smooth(20, 120, t)) + landscape(d, 3) * (0.25 * smooth(20, 120, t));
    }
    return landscape(d, 3);
}

using Scene = std::function<V3(V3)>;

// Turns each pixel into longitude and latitude and asks scene for the colour. The scene is called
// from several threads at once, so it must not change shared state.
QImage render(const Scene &scene, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of one
    // thread.
    const int threads = std::max(1, std::min(8, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k) {
        // k is captured by value because the loop goes on changing it while the thread runs. The
        // other captures are references, valid because the threads are joined before the function
        // returns.
        pool.emplace_back([&, k] {
            // Each thread takes every threads-th row from k on. No row is written by two threads,
            // so no lock is needed, and costly parts of the picture are shared out evenly.
            for (int y = k; y < height; y += threads) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    V3 sum;
                    for (int s = 0; s < 4; ++s) {
                        // Four samples at a quarter and three quarters of the pixel in both
                        // directions smooth the edges; s = 2 lies at 0.25 across and 0.75 down.
                        const double u = (x + 0.25 + 0.5 * (s & 1)) / width;
                        const double v = (y + 0.25 + 0.5 * (s >> 1)) / height;
                        // The left edge is longitude -180 degrees, the middle 0 and the top row
                        // looks almost straight up. The direction built from them has length 1, as
                        // the scenes require.
                        const double lon = (u - 0.5) * 2 * pi, lat = (0.5 - v) * pi;
                        const V3 d{std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat)};
                        sum = sum + scene(d);
                    }
                    const V3 c = sum * 0.25;
                    // Clamps after averaging, as lights and highlights can exceed 1. The power of
                    // 0.95 lifts the middle tones a little: 0.5 becomes 132 instead of 128.
                    auto channel = [](double value) { return int(std::lround(255 * std::pow(clamp01(value), 0.95))); };
                    line[x] = qRgb(channel(c.x), channel(c.y), channel(c.z));
                }
            }
        });
    }
    for (std::thread &t : pool)
        t.join();
    return image;
}

// One picture with its metadata. taken is passed on as it stands, so it must already have the EXIF
// form with colons in the date. Coordinates must be positive, because main writes N and E as fixed
// references.
struct Sample
{
    const char *file;
    const char *title;
    const char *description;
    const char *taken;
    double latitude, longitude;
    Scene scene;
};

} // namespace

// Returns 2 for wrong arguments and 1 when a folder, picture or metadata cannot be written; the
// first failure ends the run, leaving the pictures already made in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: halvora_samplescenes <output folder> [width]\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    const int width = args.size() > 2 ? args.at(2).toInt() : 4096;
    // Text that is not a number converts to 0 and is refused here too. An even width makes the
    // height exactly half, the 2:1 shape of a full equirectangular picture.
    if (width < 64 || width % 2) {
        err << "the width must be an even number of at least 64 pixels\n";
        return 2;
    }
    // The scenes below capture the rooms and the garden by reference, so these must be declared
    // before the samples and outlive the loop.
    const Room hallRoom = hall(), kitchenRoom = kitchen();
    Garden garden;
    garden.trees = {{V3{-10, -1.6, 1}, 2.2, rgb(66, 118, 52)},
                    {V3{7, -1.6, 8}, 2.8, rgb(74, 124, 58)},
                    {V3{9, -1.6, -4}, 1.8, rgb(90, 130, 60)},
                    {V3{-3, -1.6, -10}, 2.4, rgb(58, 104, 50)}};
    const Sample samples[] = {
        {"hall.jpg", "Hall", "The entrance hall, with a door through to the kitchen.", "2024:05:18 10:12:04",
         47.376900, 8.541700, [&](V3 d) { return traceRoom(hallRoom, d); }},
        {"kitchen.jpg", "Kitchen", "The kitchen: the hall behind, the garden door ahead.", "2024:05:18 10:16:41",
         47.376960, 8.541760, [&](V3 d) { return traceRoom(kitchenRoom, d); }},
        {"garden.jpg", "Garden", "The garden behind the house, seen from the lawn.", "2024:05:18 10:23:19",
         47.376880, 8.541840, [&](V3 d) { return traceGarden(garden, d); }},
    };
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    for (const Sample &s : samples) {
        const QString path = out.filePath(QString::fromLatin1(s.file));
        const QImage image = render(s.scene, width, width / 2);
        if (!image.save(path, "JPEG", 88)) {
            err << "cannot write " << path << "\n";
            return 1;
        }
        if (exiftool.isEmpty()) {
            err << "exiftool is not installed: " << path << " has no metadata\n";
            // A picture without metadata is not a failure: the loop carries on and the exit code
            // stays 0.
            continue;
        }
        // What a camera writes (time, position) and a photo editor adds
        // (title and description, in XMP and in the EXIF description).
        QProcess tool;
        // Arguments go to the program as a list without a shell, so spaces and punctuation in
        // titles and paths need no quoting.
        tool.start(exiftool,
                   {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                    QStringLiteral("-XMP-dc:Title=%1").arg(QString::fromUtf8(s.title)),
                    QStringLiteral("-XMP-dc:Description=%1").arg(QString::fromUtf8(s.description)),
                    QStringLiteral("-EXIF:ImageDescription=%1").arg(QString::fromUtf8(s.description)),
                    QStringLiteral("-EXIF:DateTimeOriginal=%1").arg(QLatin1String(s.taken)),
                    QStringLiteral("-EXIF:CreateDate=%1").arg(QLatin1String(s.taken)),
                    QStringLiteral("-EXIF:GPSLatitude=%1").arg(s.latitude, 0, 'f', 6),
                    QStringLiteral("-EXIF:GPSLatitudeRef=N"),
                    QStringLiteral("-EXIF:GPSLongitude=%1").arg(s.longitude, 0, 'f', 6),
                    QStringLiteral("-EXIF:GPSLongitudeRef=E"),
                    QStringLiteral("-XMP-GPano:ProjectionType=equirectangular"),
                    QStringLiteral("-XMP-GPano:FullPanoWidthPixels=%1").arg(width),
                    QStringLiteral("-XMP-GPano:FullPanoHeightPixels=%1").arg(width / 2),
                    QStringLiteral("-XMP-GPano:CroppedAreaImageWidthPixels=%1").arg(width),
                    QStringLiteral("-XMP-GPano:CroppedAreaImageHeightPixels=%1").arg(width / 2),
                    QStringLiteral("-XMP-GPano:CroppedAreaLeftPixels=0"),
                    QStringLiteral("-XMP-GPano:CroppedAreaTopPixels=0"), path});
        // waitForFinished is also false when the program could not start or took more than 60
        // seconds, so these cases are reported in the same way as an error code.
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            err << "exiftool failed on " << path << ": " << tool.readAllStandardError() << "\n";
            return 1;
        }
    }
    return 0;
}
