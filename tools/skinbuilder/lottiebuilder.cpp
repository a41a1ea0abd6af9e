/*
 * Builds four small animations as Lottie JSON, put together from nested QJsonObjects. Data flows
 * from the inside out: fixed() and keyed() wrap plain values as properties, the shape helpers use
 * these, group() joins a shape with its paint and a transform, layer() centres the groups on the
 * stage, and document() adds the header and turns everything into bytes. Each public function
 * makes one layer in the colour it is given, and all() runs the four and pairs the results with
 * their names. No state is kept between calls.
 */
#include "lottiebuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>

#include <cmath>

namespace FhLottieBuilder {
namespace {

constexpr int Size = 48; // every animation draws on a 48 x 48 stage
// The default length; document() sets 30 frames a second, so this is one second. Keys that end on
// this frame meet the out point "op".
constexpr int Frames = 30;

QJsonArray numbers(std::initializer_list<double> values)
{
    QJsonArray a;
    for (double v : values)
        a.append(v);
    return a;
}

// "a" 0 marks a value that does not change. The value may be a plain number, an array or, for
// polyline(), a whole path object.
QJsonObject fixed(const QJsonValue &value)
{
    return {{QStringLiteral("a"), 0}, {QStringLiteral("k"), value}};
}

// An animated property through the given (frame, value) keys, eased in and
// out; the last key only holds its value.
QJsonObject keyed(const QList<std::pair<int, QJsonArray>> &keys)
{
    QJsonArray k;
    // A key carries only its own value "s"; the stretch up to the next key takes its end value
    // from that next key.
    for (int i = 0; i < keys.size(); ++i) {
        QJsonObject key{{QStringLiteral("t"), keys.at(i).first}, {QStringLiteral("s"), keys.at(i).second}};
        // The two easing handles belong to the stretch after a key, so the last key gets none.
        // They mirror each other, which puts the halfway value at half time: a turn from 0 to 360
        // passes 180 at frame 15.
        if (i + 1 < keys.size()) {
            key.insert(QStringLiteral("i"), QJsonObject{{QStringLiteral("x"), numbers({0.4})}, {QStringLiteral("y"), numbers({1})}});
            key.insert(QStringLiteral("o"), QJsonObject{{QStringLiteral("x"), numbers({0.6})}, {QStringLiteral("y"), numbers({0})}});
        }
        k.append(key);
    }
    return {{QStringLiteral("a"), 1}, {QStringLiteral("k"), k}};
}

// The alpha of the colour is dropped and 1 written instead; how far a shape shows through is set
// by the "o" of its paint or group.
QJsonArray rgba(const QColor &c)
{
    return numbers({c.redF(), c.greenF(), c.blueF(), 1});
}

// Both parameters are plain JSON objects, so the compiler does not notice when opacity and scale
// are swapped.
QJsonObject groupTransform(const QJsonObject &opacity = fixed(100), const QJsonObject &scale = fixed(numbers({100, 100})))
{
    return {{QStringLiteral("ty"), QStringLiteral("tr")},       {QStringLiteral("p"), fixed(numbers({0, 0}))},
            {QStringLiteral("a"), fixed(numbers({0, 0}))},      {QStringLiteral("s"), scale},
            {QStringLiteral("r"), fixed(0)},                    {QStringLiteral("o"), opacity},
            {QStringLiteral("sk"), fixed(0)},                   {QStringLiteral("sa"), fixed(0)}};
}

QJsonObject ellipse(double x, double y, double d)
{
    // The position is the centre of the circle, and the diameter goes in twice, as width and
    // height.
    return {{QStringLiteral("ty"), QStringLiteral("el")}, {QStringLiteral("d"), 1},
            {QStringLiteral("p"), fixed(numbers({x, y}))}, {QStringLiteral("s"), fixed(numbers({d, d}))}};
}

QJsonObject fill(const QColor &c)
{
    return {{QStringLiteral("ty"), QStringLiteral("fl")}, {QStringLiteral("c"), fixed(rgba(c))},
            {QStringLiteral("o"), fixed(100)}, {QStringLiteral("r"), 1}};
}

QJsonObject stroke(const QColor &c, double width)
{
    return {{QStringLiteral("ty"), QStringLiteral("st")}, {QStringLiteral("c"), fixed(rgba(c))},
            {QStringLiteral("o"), fixed(100)},            {QStringLiteral("w"), fixed(width)},
            {QStringLiteral("lc"), 2},                    {QStringLiteral("lj"), 2}};
}

// An open polyline through the points.
QJsonObject polyline(const QList<QPointF> &points)
{
    // The in and out tangents are relative to their point, so zeros give straight lines. Each of
    // the three lists needs one entry for each point, hence the shared loop.
    QJsonArray v, zero;
    for (const QPointF &p : points) {
        v.append(numbers({p.x(), p.y()}));
        zero.append(numbers({0, 0}));
    }
    return {{QStringLiteral("ty"), QStringLiteral("sh")},
            {QStringLiteral("ks"), fixed(QJsonObject{{QStringLiteral("i"), zero},
                                                     {QStringLiteral("o"), zero},
                                                     {QStringLiteral("v"), v},
                                                     {QStringLiteral("c"), false}})}};
}

QJsonObject group(QJsonArray items, const QJsonObject &transform = groupTransform())
{
    // The transform has to be the last item of a Lottie group. The items come by value, so the
    // caller's array stays as it was.
    items.append(transform);
    return {{QStringLiteral("ty"), QStringLiteral("gr")}, {QStringLiteral("it"), items}};
}

// A shape layer around the middle of the stage; `rotation` and `position`
// may be animated.
QJsonObject layer(const QString &name, const QJsonArray &shapes, const QJsonObject &rotation = fixed(0),
                  const QJsonObject &position = fixed(numbers({Size / 2.0, Size / 2.0, 0})), int frames = Frames)
{
    // With the anchor at 0, 0 and the position at 24, 24, shapes count their coordinates from the
    // middle of the stage, and a rotation turns them about that middle.
    const QJsonObject ks{{QStringLiteral("o"), fixed(100)}, {QStringLiteral("r"), rotation},
                         {QStringLiteral("p"), position},  {QStringLiteral("a"), fixed(numbers({0, 0, 0}))},
                         {QStringLiteral("s"), fixed(numbers({100, 100, 100}))}};
    return {{QStringLiteral("ddd"), 0}, {QStringLiteral("ind"), 1},    {QStringLiteral("ty"), 4},
            {QStringLiteral("nm"), name}, {QStringLiteral("sr"), 1},   {QStringLiteral("ks"), ks},
            {QStringLiteral("ao"), 0},  {QStringLiteral("shapes"), shapes}, {QStringLiteral("ip"), 0},
            {QStringLiteral("op"), frames}, {QStringLiteral("st"), 0},  {QStringLiteral("bm"), 0}};
}

// What each animation is for, also in its own "meta" block, so that any
// Lottie tool shows it.
QString describe(const QString &name)
{
    // The names are those passed to document(). One without a branch here ends up with the
    // chevron's text, so a new animation needs its own.
    if (name == QLatin1String("loading_dots"))
        return QStringLiteral("Three dots turning in a ring while the panorama loads");
    if (name == QLatin1String("loading_arc"))
        return QStringLiteral("An arc running round a faint circle while the panorama loads");
    if (name == QLatin1String("pulse_ring"))
        return QStringLiteral("A ring growing and fading around a dot; draws the eye to a hotspot");
    return QStringLiteral("A chevron bobbing downwards: more to see below");
}

// The length stands both here and in the layer; whoever passes another one has to pass it to both,
// as pulseRing() does.
QByteArray document(const QString &name, const QJsonObject &onlyLayer, int frames = Frames)
{
    const QJsonObject meta{{QStringLiteral("g"), QStringLiteral("Halvora skin builder")},
                           {QStringLiteral("a"), QStringLiteral("Halvora")},
                           {QStringLiteral("d"), describe(name)}};
    const QJsonObject doc{{QStringLiteral("meta"), meta},{QStringLiteral("v"), QStringLiteral("5.7.4")}, {QStringLiteral("fr"), 30},
                          {QStringLiteral("ip"), 0},                       {QStringLiteral("op"), frames},
                          {QStringLiteral("w"), Size},                     {QStringLiteral("h"), Size},
                          {QStringLiteral("nm"), name},                    {QStringLiteral("ddd"), 0},
                          {QStringLiteral("assets"), QJsonArray()},       {QStringLiteral("layers"), QJsonArray{onlyLayer}}};
    return QJsonDocument(doc).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray loadingDots(const QColor &colour)
{
    QJsonArray dots;
    for (int i = 0; i < 3; ++i) {
        // A third of a full turn in radians. With y pointing down, the centres come out at (0,
        // -14), (12.1, 7) and (-12.1, 7), rounded to a tenth, with diameters of 12, 10 and 8.
        const double a = i * 2.0943951;
        // The trailing dots are smaller, so the ring reads as turning.
        dots.append(group({ellipse(std::round(140 * std::sin(a)) / 10, std::round(-140 * std::cos(a)) / 10, 12 - 2 * i),
                           fill(colour)}));
    }
    // 360 degrees looks the same as 0, so a repeat starts without a jump.
    return document(QStringLiteral("loading_dots"), layer(QStringLiteral("dots"), dots,
                                                          keyed({{0, numbers({0})}, {Frames, numbers({360})}})));
}

QByteArray loadingArc(const QColor &colour)
{
    // Start and end are percentages of the circle: the arc covers 25 at first, 70 (from 10 to 80)
    // at frame 15 and 25 again at frame 30. The last keys repeat the first ones, which keeps a
    // loop smooth.
    const QJsonObject trim{{QStringLiteral("ty"), QStringLiteral("tm")},
                           {QStringLiteral("s"), keyed({{0, numbers({0})}, {Frames / 2, numbers({10})}, {Frames, numbers({0})}})},
                           {QStringLiteral("e"), keyed({{0, numbers({25})}, {Frames / 2, numbers({80})}, {Frames, numbers({25})}})},
                           {QStringLiteral("o"), fixed(0)},
                           {QStringLiteral("m"), 1}};
    QColor faint = colour;
    // The trim sits only in the second group, so the circle below stays whole. That circle is set
    // back by a darker shade, since rgba() would ignore a lower alpha.
    const QJsonArray shapes{group({ellipse(0, 0, 34), stroke(faint.darker(160), 2)}),
                            group({ellipse(0, 0, 34), stroke(colour, 4), trim})};
    return document(QStringLiteral("loading_arc"),
                    layer(QStringLiteral("arc"), shapes, keyed({{0, numbers({0})}, {Frames, numbers({360})}})));
}

QByteArray pulseRing(const QColor &colour)
{
    // One and a half seconds at 30 frames a second.
    constexpr int frames = 45;
    // 30 percent of the ring's 40 is 12, the diameter of the dot, so the ring grows out of the
    // dot's edge. By the time it is full size it has faded to nothing, which hides the jump back
    // to the start.
    const QJsonObject grow = keyed({{0, numbers({30, 30})}, {frames, numbers({100, 100})}});
    const QJsonObject fade = keyed({{0, numbers({100})}, {frames, numbers({0})}});
    const QJsonArray shapes{group({ellipse(0, 0, 12), fill(colour)}),
                            group({ellipse(0, 0, 40), stroke(colour, 3)}, groupTransform(fade, grow))};
    // Rotation and position repeat the defaults of layer() only because the length comes after
    // them.
    return document(QStringLiteral("pulse_ring"),
                    layer(QStringLiteral("pulse"), shapes, fixed(0), fixed(numbers({Size / 2.0, Size / 2.0, 0})), frames),
                    frames);
}

QByteArray bouncingChevron(const QColor &colour)
{
    // y grows downwards, so the middle point at 5 is the lower one and the tip points down.
    const QJsonArray shapes{group({polyline({{-10, -5}, {0, 5}, {10, -5}}), stroke(colour, 4)})};
    // Moves the whole layer from 4 above the middle of the stage to 4 below it and back.
    const QJsonObject bob = keyed({{0, numbers({24, 20, 0})}, {Frames / 2, numbers({24, 28, 0})}, {Frames, numbers({24, 20, 0})}});
    return document(QStringLiteral("bouncing_chevron"), layer(QStringLiteral("chevron"), shapes, fixed(0), bob));
}

QList<Animation> all(const QColor &colour)
{
    // The names repeat those inside the documents, so both have to change together.
    return {{QStringLiteral("loading_dots"), loadingDots(colour)},
            {QStringLiteral("loading_arc"), loadingArc(colour)},
            {QStringLiteral("pulse_ring"), pulseRing(colour)},
            {QStringLiteral("bouncing_chevron"), bouncingChevron(colour)}};
}

} // namespace FhLottieBuilder
