// The step chain: rotation, field-of-view set-up, crop circle, blend, the
// step factory and the walk rules.

#include "xfmremapaction.h"
#include "xfmremapactionangularmap.h"
#include "xfmremapactioncombine.h"
#include "xfmremapactioncropcircle.h"
#include "xfmremapactioncubemap.h"
#include "xfmremapactioncubestrip.h"
#include "xfmremapactioncylindrical.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionfisheye.h"
#include "xfmremapactionmercator.h"
#include "xfmremapactionmirrorball.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionrotate.h"
#include "xfmremapactionsphere.h"
#include "xfmremapactionstereographic.h"

#include <QProcess>
#include <QtTest>
#include <cmath>
#include <typeinfo>

namespace {

// A plain aggregate, so directions can be written as brace lists and compared by component.
struct Vec3
{
    float x, y, z;
};

// Sends one direction through the rotation and returns the result. The state has to be set first,
// since a step picks its work by the state and stops the process in one it does not handle.
Vec3 rotate(const XfmRemapActionRotate &r, Vec3 v, bool reverse = false)
{
    XfmPixelState p;
    p.state = XfmStateDirection;
    p.direction[0] = v.x;
    p.direction[1] = v.y;
    p.direction[2] = v.z;
    if (reverse)
        r.applyReverse(p);
    else
        r.apply(p);
    return {p.direction[0], p.direction[1], p.direction[2]};
}

// Compares element by element with a tolerance, for matrices that were composed from several
// rotations and carry rounding errors.
bool isIdentityWithin(const XfmRemapActionRotate::Matrix &m, float tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(m[r][c] - (r == c ? 1.0f : 0.0f)) > tolerance)
                return false;
    return true;
}

// A step that rejects every pixel (the base behaviour).
class RejectingStep : public XfmRemapAction
{
};

} // namespace

// Steps move a pixel from destination to direction to source state, one apply() at a time. The
// tests check single steps, the blend of two steps, and what happens when a step meets a state
// that is not its own.
class TestRemapChain : public QObject
{
    Q_OBJECT
private slots:
    void rotationIdentity_data();
    void rotationIdentity();
    void rotationDirection_data();
    void rotationDirection();
    void rotationConstructorMatchesComposition();
    void rotationReverseUndoesForward();

    void fovSetup_data();
    void fovSetup();

    void cropCircle_data();
    void cropCircle();

    void blendWithFactorOneIsFirstStep_data();
    void blendWithFactorOneIsFirstStep();
    void blendStates();

    void factory_data();
    void factory();

    void wrongStateStopsTheProcess_data();
    void wrongStateStopsTheProcess();
    void wrongStateProbe();
};

// One operation at a time departs from the identity, so each of them is shown to be noticed by
// isIdentity().
void TestRemapChain::rotationIdentity_data()
{
    QTest::addColumn<float>("pan");
    QTest::addColumn<float>("tilt");
    QTest::addColumn<float>("roll");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("identity");
    QTest::newRow("no-rotation-is-identity") << 0.0f << 0.0f << 0.0f << false << true;
    QTest::newRow("pan-is-not-identity") << 10.0f << 0.0f << 0.0f << false << false;
    QTest::newRow("tilt-is-not-identity") << 0.0f << -5.0f << 0.0f << false << false;
    QTest::newRow("roll-is-not-identity") << 0.0f << 0.0f << 1.0f << false << false;
    QTest::newRow("mirror-is-not-identity") << 0.0f << 0.0f << 0.0f << true << false;
}

void TestRemapChain::rotationIdentity()
{
    QFETCH(float, pan);
    QFETCH(float, tilt);
    QFETCH(float, roll);
    QFETCH(bool, mirror);
    QFETCH(bool, identity);
    XfmRemapActionRotate r(0, 0, 0);
    // The calls are made even for angles of 0, so the first row also shows that composing with
    // zero rotations keeps the identity.
    r.rotatePan(-pan);
    r.rotateTilt(-tilt);
    r.rotateRoll(-roll);
    if (mirror)
        r.scaleAxes(1, 1, -1);
    QCOMPARE(r.isIdentity(), identity);
}

// Front is (0, 0, -1), right is +x and up is +y. Each 90 degree row turns one axis onto another,
// which pins down the sign of the operation.
void TestRemapChain::rotationDirection_data()
{
    // Operations are applied in column order; each acts on the direction
    // before the ones already held.
    QTest::addColumn<QString>("operations"); // letters p, t, r, followed by degrees
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("z");
    QTest::addColumn<float>("ex");
    QTest::addColumn<float>("ey");
    QTest::addColumn<float>("ez");
    // The sine and cosine of 45 degrees, for the pan-45 row.
    const float s = std::sqrt(0.5f);
    QTest::newRow("pan-30-and-back-is-identity") << "p30 p-30" << 0.3f << 0.4f << -0.866f << 0.3f << 0.4f << -0.866f;
    QTest::newRow("pan-minus-90-turns-front-to-left") << "p-90" << 0.0f << 0.0f << -1.0f << -1.0f << 0.0f << 0.0f;
    QTest::newRow("tilt-minus-90-turns-front-to-up") << "t-90" << 0.0f << 0.0f << -1.0f << 0.0f << 1.0f << 0.0f;
    QTest::newRow("roll-90-turns-right-to-down") << "r90" << 1.0f << 0.0f << 0.0f << 0.0f << -1.0f << 0.0f;
    // Pan is applied to the direction first, then the tilt before it.
    QTest::newRow("tilt-then-pan-acts-pan-first") << "t-90 p-90" << 0.0f << 0.0f << -1.0f << -1.0f << 0.0f << 0.0f;
    QTest::newRow("pan-then-tilt-acts-tilt-first") << "p-90 t-90" << 0.0f << 0.0f << -1.0f << 0.0f << 1.0f << 0.0f;
    QTest::newRow("pan-45") << "p-45" << 0.0f << 0.0f << -1.0f << -s << 0.0f << -s;
}

void TestRemapChain::rotationDirection()
{
    QFETCH(QString, operations);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, z);
    QFETCH(float, ex);
    QFETCH(float, ey);
    QFETCH(float, ez);
    XfmRemapActionRotate r;
    for (const QString &op : operations.split(' ')) {
        // The first character picks the operation and the rest is the angle: p-30 is a pan by -30.
        // Letters other than p and t count as roll.
        const float a = op.mid(1).toFloat();
        if (op[0] == 'p')
            r.rotatePan(a);
        else if (op[0] == 't')
            r.rotateTilt(a);
        else
            r.rotateRoll(a);
    }
    const Vec3 v = rotate(r, {x, y, z});
    QVERIFY2(std::fabs(v.x - ex) < 1e-6f && std::fabs(v.y - ey) < 1e-6f && std::fabs(v.z - ez) < 1e-6f,
             qPrintable(QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z)));
    // The rotation keeps a forward and an inverse matrix. Both must return to the identity, which
    // shows that each operation updates the two together.
    if (operations == "p30 p-30") {
        QVERIFY(isIdentityWithin(r.forward(), 1e-6f));
        QVERIFY(isIdentityWithin(r.inverse(), 1e-6f));
    }
}

// The constructor takes pan, tilt and roll, and equals roll, tilt, pan composed in this order with
// pan and roll negated and tilt as given. As later operations act first, a direction is panned,
// then tilted, then rolled.
void TestRemapChain::rotationConstructorMatchesComposition()
{
    const XfmRemapActionRotate built(25.0f, -12.0f, 7.0f);
    XfmRemapActionRotate composed;
    composed.rotateRoll(-7.0f);
    composed.rotateTilt(-12.0f);
    composed.rotatePan(-25.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Both matrices are compared, because applyReverse() would give wrong directions if
            // only the forward one agreed.
            QVERIFY(std::fabs(built.forward()[r][c] - composed.forward()[r][c]) < 1e-6f);
            QVERIFY(std::fabs(built.inverse()[r][c] - composed.inverse()[r][c]) < 1e-6f);
        }
}

void TestRemapChain::rotationReverseUndoesForward()
{
    XfmRemapActionRotate r;
    r.rotateRoll(-3);
    r.rotateTilt(11);
    r.rotatePan(-140);
    r.rotateTilt(-35);
    r.rotateRoll(-20);
    // The mirror is included because it is not a rotation; the inverse must undo it as well as the
    // angles.
    r.scaleAxes(1, 1, -1);
    // Close to unit length: 0.04 + 0.25 + 0.71 = 1.
    const Vec3 in{0.2f, -0.5f, 0.84261498f};
    const Vec3 back = rotate(r, rotate(r, in), true);
    QVERIFY(std::fabs(back.x - in.x) < 1e-6f && std::fabs(back.y - in.y) < 1e-6f
            && std::fabs(back.z - in.z) < 1e-6f);
    // A batch keeps one state for all its pixels and the coordinates in separate arrays. A batch
    // of one pixel must agree with apply() on the same direction.
    XfmPixelBatch batch;
    batch.begin(1, 0);
    batch.state = XfmStateDirection;
    batch.dirX[0] = in.x;
    batch.dirY[0] = in.y;
    batch.dirZ[0] = in.z;
    r.applyBatch(batch);
    const Vec3 one = rotate(r, in);
    QVERIFY(std::fabs(batch.dirX[0] - one.x) < 1e-6f && std::fabs(batch.dirY[0] - one.y) < 1e-6f
            && std::fabs(batch.dirZ[0] - one.z) < 1e-6f);
}

// Modes 0, 1 and 2 give the angle along the height, the width and the diagonal. The step stores
// the horizontal angle, so each row converts to that, by the rule of its projection.
void TestRemapChain::fovSetup_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("fovMode");
    QTest::addColumn<float>("fov");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("horizontal");
    const double t30 = std::tan(30.0 * M_PI / 180.0);
    // The ratio of width to diagonal, 400 / 447.2 = 0.894. It scales the tangent of the half
    // angle, so 60 degrees along the diagonal become about 54.6 across.
    const double diag = 400.0 / std::sqrt(400.0 * 400.0 + 200.0 * 200.0);
    // The half angle's tangent grows with the aspect: 2 * atan(tan 30 * 400 / 200) = 98.2132.
    QTest::newRow("vertical-60-in-400x200-is-98.2132") << 0 << 0 << 60.0f << QSize(400, 200) << 98.2132;
    QTest::newRow("horizontal-is-kept") << 4 << 1 << 60.0f << QSize(400, 200) << 60.0;
    QTest::newRow("diagonal-60-in-400x200")
        << 0 << 2 << 60.0f << QSize(400, 200) << 2.0 * std::atan(t30 * diag) * 180.0 / M_PI;
    // A fisheye's angle is proportional to the distance, so the aspect multiplies the angle
    // itself: 60 * 2 = 120.
    QTest::newRow("fisheye-vertical-scales-linearly") << 12 << 0 << 60.0f << QSize(400, 200) << 120.0;
    // Here the tangent of a quarter of the angle scales with the distance: 4 * atan(2 * tan 15) is
    // about 112.7.
    QTest::newRow("stereographic-vertical")
        << 9 << 0 << 60.0f << QSize(400, 200) << 4.0 * std::atan(std::tan(15.0 * M_PI / 180.0) * 2.0) * 180.0 / M_PI;
    QTest::newRow("cylindrical-ignores-mode") << 8 << 0 << 90.0f << QSize(400, 200) << 90.0;
}

void TestRemapChain::fovSetup()
{
    QFETCH(int, code);
    QFETCH(int, fovMode);
    QFETCH(float, fov);
    QFETCH(QSize, size);
    QFETCH(double, horizontal);
    XfmRemapActionUPtr step = createRemapAction(code, fov, 1.0f);
    QVERIFY(step);
    step->setup(fov, fovMode, size);
    // The base class is not used to read the angle; each projection is asked through its own type.
    // An unexpected type leaves 0 and fails the check.
    double stored = 0.0;
    if (auto *r = dynamic_cast<XfmRemapActionRectilinear *>(step.get()))
        stored = r->fov();
    else if (auto *f = dynamic_cast<XfmRemapActionFisheye *>(step.get()))
        stored = f->fov();
    else if (auto *s = dynamic_cast<XfmRemapActionStereographic *>(step.get()))
        stored = s->fov();
    else if (auto *c = dynamic_cast<XfmRemapActionCylindrical *>(step.get()))
        stored = c->fov();
    QVERIFY2(std::fabs(stored - horizontal) < 1e-4, qPrintable(QString::number(stored, 'f', 6)));
}

// The weight falls over the outer 0.1 of the squared radius: (1 - 0.95) / 0.1 = 0.5 at the rim. At
// 0.5 the quotient is 5, held at 1. Beyond 1 the pixel is rejected. States 1 and 3 use the
// destination and source positions.
void TestRemapChain::cropCircle_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("d");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("weight");
    QTest::newRow("rim-halves-weight") << 1 << 0.95 << true << 0.5f;
    QTest::newRow("inside-keeps-weight") << 1 << 0.5 << true << 1.0f;
    QTest::newRow("outside-is-rejected") << 1 << 1.0001 << false << 1.0f;
    QTest::newRow("source-side-rim-halves-weight") << 3 << 0.95 << true << 0.5f;
    QTest::newRow("source-side-outside-is-rejected") << 3 << 1.0001 << false << 1.0f;
}

void TestRemapChain::cropCircle()
{
    QFETCH(int, state);
    QFETCH(double, d);
    QFETCH(bool, accepted);
    QFETCH(float, weight);
    const XfmRemapActionCropCircle crop(0.1f);
    // Put the point on a diagonal at squared radius d.
    const double c = std::sqrt(d / 2.0);
    XfmPixelState p;
    p.state = state;
    (state == 1 ? p.dstX : p.srcX) = c;
    (state == 1 ? p.dstY : p.srcY) = -c;
    QCOMPARE(crop.apply(p), accepted);
    // Cropping only judges a pixel; it does not move it to the next state.
    QCOMPARE(p.state, state);
    if (accepted)
        QVERIFY(std::fabs(p.weight - weight) < 1e-5f);

    // The batch version reports rejection through the valid array instead of a return value. Its
    // coordinates are floats, and the division by 0.1 enlarges their rounding error tenfold, hence
    // the wider tolerance.
    XfmPixelBatch b;
    b.begin(1, 0);
    b.state = state;
    (state == 1 ? b.dstX : b.srcX)[0] = float(c);
    (state == 1 ? b.dstY : b.srcY)[0] = float(-c);
    crop.applyBatch(b);
    QCOMPARE(bool(b.valid[0]), accepted);
    if (accepted)
        QVERIFY(std::fabs(b.weight[0] - weight) < 1e-4f);
}

void TestRemapChain::blendWithFactorOneIsFirstStep_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("rectilinear-over-stereographic") << 0 << 9;
    QTest::newRow("fisheye-over-rectilinear") << 12 << 0;
    QTest::newRow("equirectangular-over-cylindrical") << 1 << 8;
}

void TestRemapChain::blendWithFactorOneIsFirstStep()
{
    QFETCH(int, first);
    QFETCH(int, second);
    // The blend takes ownership of its two steps, so the step to compare with is created
    // separately with the same arguments.
    XfmRemapActionCombine blend(createRemapAction(first, 100, 1), createRemapAction(second, 100, 1), 1.0f);
    XfmRemapActionUPtr alone = createRemapAction(first, 100, 1);
    for (double y = -0.4; y <= 0.4; y += 0.2)
        for (double x = -0.8; x <= 0.8; x += 0.4) {
            XfmPixelState a, b;
            a.dstX = b.dstX = x;
            a.dstY = b.dstY = y;
            // The first call takes both pixels from destination to direction state, the second
            // takes the same pixels on to source state. The order cannot be changed, as each call
            // starts from what the previous one left.
            QVERIFY(blend.apply(a));
            QVERIFY(alone->apply(b));
            QCOMPARE(a.state, int(XfmStateDirection));
            for (int i = 0; i < 3; ++i)
                QVERIFY(std::fabs(a.direction[i] - b.direction[i]) < 1e-6f);
            // The source side needs both steps to succeed even at factor 1, so the points must lie
            // where the second step has a position too; otherwise the results would differ.
            const bool okA = blend.apply(a);
            const bool okB = alone->apply(b);
            QCOMPARE(okA, okB);
            QCOMPARE(a.state, int(XfmStateSource));
            if (okB) {
                QVERIFY(std::fabs(a.srcX - b.srcX) < 1e-6);
                QVERIFY(std::fabs(a.srcY - b.srcY) < 1e-6);
            }
        }
}

void TestRemapChain::blendStates()
{
    // Destination side: success whatever the steps say.
    XfmRemapActionCombine rejecting(std::make_unique<RejectingStep>(), createRemapAction(0, 90, 1), 1.0f);
    // The first step rejects and carries the whole weight, yet the blend succeeds and moves the
    // state on.
    XfmPixelState p;
    QVERIFY(rejecting.apply(p));
    QCOMPARE(p.state, int(XfmStateDirection));

    // Source side: both must succeed; (0, 0, 1) has no rectilinear position.
    XfmRemapActionCombine mixed(createRemapAction(1, 360, 1), createRemapAction(0, 90, 1), 0.5f);
    XfmPixelState q;
    q.state = XfmStateDirection;
    // This points straight back, as front is (0, 0, -1).
    q.direction[2] = 1.0f;
    QVERIFY(!mixed.apply(q));
    // The state is set again because the failed call may have moved it on; a projection must not
    // be asked in source state.
    q.state = XfmStateDirection;
    q.direction[0] = 0.0f;
    q.direction[2] = -1.0f;
    QVERIFY(mixed.apply(q));

    // Directions are blended and normalised.
    XfmRemapActionCombine half(createRemapAction(0, 90, 1), createRemapAction(9, 90, 1), 0.5f);
    XfmPixelState r;
    r.dstX = 0.7;
    r.dstY = 0.2;
    QVERIFY(half.apply(r));
    // The mean of two unit vectors that differ is shorter than 1, so a length of 1 shows the
    // normalisation.
    const float len = std::sqrt(r.direction[0] * r.direction[0] + r.direction[1] * r.direction[1]
                                + r.direction[2] * r.direction[2]);
    QVERIFY(std::fabs(len - 1.0f) < 1e-6f);

    // Resolution: f * A + (1 - f) * B, both asked in the same state.
    XfmRemapActionCombine scales(createRemapAction(0, 90, 1), createRemapAction(6, 0, 1), 0.25f);
    // Passed by reference and moved on by the call. The second step must still see the destination
    // state, so the blend may advance it only once for both.
    int state = XfmStateDestination;
    QVERIFY(std::fabs(scales.resolutionScale(state) - (0.25f * 1.0f + 0.75f * 0.25f)) < 1e-6f);
    QCOMPARE(state, int(XfmStateDirection));
    QCOMPARE(scales.maximumFov(), 179.0f);
    // At an aspect of 2 the rectilinear step turns 60 into 98.2132 while the sphere step keeps 60:
    // 24.553 + 45 = 69.553.
    QVERIFY(std::fabs(scales.convertFov(60, 2) - (0.25f * 98.2132f + 0.75f * 60.0f)) < 1e-3f);
}

// The codes are the contract of createRemapAction(). 4 gives the same type as 0, and 11 the same
// as 10. An empty type name stands for a null result, expected just outside the range on both
// sides.
void TestRemapChain::factory_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("type");
    QTest::newRow("0-rectilinear") << 0 << typeid(XfmRemapActionRectilinear).name();
    QTest::newRow("1-equirectangular") << 1 << typeid(XfmRemapActionEquirectangular).name();
    QTest::newRow("2-cube-map") << 2 << typeid(XfmRemapActionCubeMap).name();
    QTest::newRow("3-cube-strip") << 3 << typeid(XfmRemapActionCubeStrip).name();
    QTest::newRow("4-rectilinear") << 4 << typeid(XfmRemapActionRectilinear).name();
    QTest::newRow("5-mirror-ball") << 5 << typeid(XfmRemapActionMirrorBall).name();
    QTest::newRow("6-sphere") << 6 << typeid(XfmRemapActionSphere).name();
    QTest::newRow("7-angular-map") << 7 << typeid(XfmRemapActionAngularMap).name();
    QTest::newRow("8-cylindrical") << 8 << typeid(XfmRemapActionCylindrical).name();
    QTest::newRow("9-stereographic") << 9 << typeid(XfmRemapActionStereographic).name();
    QTest::newRow("10-mercator") << 10 << typeid(XfmRemapActionMercator).name();
    QTest::newRow("11-mercator") << 11 << typeid(XfmRemapActionMercator).name();
    QTest::newRow("12-fisheye") << 12 << typeid(XfmRemapActionFisheye).name();
    QTest::newRow("13-none") << 13 << QString();
    QTest::newRow("minus-1-none") << -1 << QString();
}

void TestRemapChain::factory()
{
    QFETCH(int, code);
    QFETCH(QString, type);
    // The parameter is 0 on purpose, so that the steps which take it have to show their
    // replacement value.
    XfmRemapActionUPtr step = createRemapAction(code, 75.0f, 0.0f);
    if (type.isEmpty()) {
        QVERIFY(!step);
        return;
    }
    QVERIFY(step);
    // typeid on a reference to a polymorphic object gives the type of the object itself, while on
    // the pointer it would give the pointer's type.
    const XfmRemapAction &ref = *step;
    QCOMPARE(QString(typeid(ref).name()), type);
    // Only code 2 counts as a cube map; the cube strip, code 3, does not.
    QCOMPARE(step->isCubeMap(), code == 2);
    if (auto *e = dynamic_cast<XfmRemapActionEquirectangular *>(step.get()))
        QCOMPARE(e->fov(), 360.0f); // the fov argument is ignored
    if (auto *r = dynamic_cast<XfmRemapActionRectilinear *>(step.get()))
        QCOMPARE(r->fov(), 75.0f);
    if (auto *m = dynamic_cast<XfmRemapActionMirrorBall *>(step.get()))
        QCOMPARE(m->parameter(), 1.0f); // 0 becomes 1
    if (auto *a = dynamic_cast<XfmRemapActionAngularMap *>(step.get()))
        QCOMPARE(a->parameter(), 1.0f);
}

void TestRemapChain::wrongStateStopsTheProcess_data()
{
    QTest::addColumn<QString>("probe");
    QTest::newRow("crop-circle-in-direction-state") << "crop";
    QTest::newRow("projection-in-source-state") << "projection";
}

// The expected outcome is the end of the process, which would take the whole test run with it. The
// check therefore starts this same program again as a child and watches how it ends.
void TestRemapChain::wrongStateStopsTheProcess()
{
    QFETCH(QString, probe);
    QProcess child;
    // Starts from the inherited environment, so the child finds its libraries as this process did;
    // the added variable picks the probe.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XFM_WRONG_STATE_PROBE", probe);
    // The abort is the expected end: no debugger for its stacks (under a
    // sanitizer that alone outlasts the wait).
    env.insert("QTEST_DISABLE_STACK_DUMP", "1");
    env.insert("QTEST_DISABLE_CORE_DUMP", "1");
    child.setProcessEnvironment(env);
    // The message may arrive on standard error; merging the channels lets readAll() see it.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test takes the name of a test function as an argument, so the child runs only the probe
    // and does not start children of its own.
    child.start(QCoreApplication::applicationFilePath(), {"wrongStateProbe"});
    QVERIFY(child.waitForFinished(30000));
    // An abort may be reported as a crash or as an exit code, depending on the platform. A failed
    // probe also ends with a nonzero code, so the message checked next is what proves the stop.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    QVERIFY(child.readAll().contains("Wrong State!"));
}

void TestRemapChain::wrongStateProbe()
{
    const QByteArray probe = qgetenv("XFM_WRONG_STATE_PROBE");
    // As a slot, the probe is also called in the normal run, where the variable is not set and the
    // abort must not happen.
    if (probe.isEmpty())
        QSKIP("only run as the child of wrongStateStopsTheProcess");
    XfmPixelState p;
    if (probe == "crop") {
        // The crop circle works on positions, in destination or source state, and has no use for a
        // direction.
        p.state = XfmStateDirection;
        XfmRemapActionCropCircle(0.1f).apply(p);
    } else {
        // A projection leads up to the source state and has nothing left to do in it.
        p.state = XfmStateSource;
        XfmRemapActionRectilinear(90).apply(p);
    }
    // Reached only when apply() returned; the parent then finds no message and fails too.
    QFAIL("a step in a state it does not handle must stop the process");
}

// No GUI is needed, but a QCoreApplication is, for applicationFilePath() in the test that starts a
// child.
QTEST_GUILESS_MAIN(TestRemapChain)
#include "tst_remapchain.moc"
