/*
 * Draws textures, shapes and guide lines over the panorama, and turns screen positions back into
 * panorama angles. A begin call binds a shader program and enables its attributes, draw calls set
 * uniforms and pass vertex arrays, and the matching cleanup disables and releases them. Draw calls
 * belong between the two, because uniforms go to the bound program. The 2D calls work in widget
 * pixels, while the 3D calls share one camera built from the current pan, tilt and field of view.
 * Screen mapping goes from a pixel to angles within the view, then to pan and tilt.
 */
#include "glpanoviewer.h"

#include "fhgeometry.h"
#include "fhroundhalfaway.h"
#include "glpanoviewerpainterremap.h"
#include "xfmremapaction.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <cmath>
#include <vector>

namespace {

// Multiplying by this turns degrees into radians, and dividing by it turns radians back into
// degrees.
constexpr double Deg = M_PI / 180.0;

// Puts y = 0 at the bottom of clip space, so with a size of 800 by 600 the point (0, 600) maps to
// the top left corner.
QMatrix4x4 orthoMatrix(int w, int h)
{
    QMatrix4x4 m;
    m.ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    return m;
}

// Alpha is dropped here, so callers that need it set it as a separate uniform.
QVector3D rgb(const QColor &c)
{
    return QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

} // namespace

// Qt multiplies each new rotation on the right, so a vertex is turned by pan first and by tilt
// second. Swapping the two would make the horizon lean once both are non-zero. The axes are
// negative because the scene turns against the camera.
QMatrix4x4 GlPanoViewer::worldMatrix() const
{
    QMatrix4x4 m;
    m.rotate(float(currentView.tilt), -1, 0, 0);
    m.rotate(float(pan()), 0, -1, 0);
    return m;
}

// A widget without height gets an aspect ratio of 1 instead of a division by zero. Geometry must
// lie between 0.01 and 100 units in front of the eye or it is clipped, which limits the radii and
// distances used by the 3D calls.
QMatrix4x4 GlPanoViewer::projectionMatrix() const
{
    QMatrix4x4 m;
    m.perspective(float(verticalFov()), height() > 0 ? float(width()) / float(height()) : 1.0f, 0.01f, 100.0f);
    return m;
}

// The sampling parameters are stored in the texture that is bound at this moment, so the caller
// has to bind its texture before the begin call that leads here. A texture bound later keeps its
// own settings.
void GlPanoViewer::setTextureSamplingAndBlend()
{
    if (!gl)
        return;
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glEnable(GL_BLEND);
    gl->glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Colour is mixed by source alpha, while the factors zero and one leave the alpha already in
    // the framebuffer unchanged, so a translucent overlay does not make the widget's own surface
    // translucent.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// ---- textured, pixel space -----------------------------------------------------------------

void GlPanoViewer::beginTexture2D(float alpha)
{
    if (!gl || !textureProgram2D)
        return;
    // Overlays are ordered by the sequence of draw calls alone. The matching end call does not
    // turn depth testing or blending back to their earlier state.
    gl->glDisable(GL_DEPTH_TEST);
    textureProgram2D->bind();
    textureProgram2D->setUniformValue(texture2DLoc.matrix, orthoMatrix(width(), height()));
    textureProgram2D->setUniformValue(texture2DLoc.alpha, alpha);
    textureProgram2D->enableAttributeArray(texture2DLoc.position);
    textureProgram2D->enableAttributeArray(texture2DLoc.texc);
    setTextureSamplingAndBlend();
}

// The corners take the texture coordinates (0,0), (1,0), (1,1) and (0,1) in the order a, b, c, d,
// so they must be given going round the quad. Swapping two neighbours folds the image over itself.
void GlPanoViewer::drawTextureQuad2D(QPointF a, QPointF b, QPointF c, QPointF d)
{
    if (!gl || !textureProgram2D)
        return;
    // The arrays live in client memory and are read during the draw call below, so a local array
    // is enough here.
    const float positions[8] = {float(a.x()), float(a.y()), float(b.x()), float(b.y()),
                                float(c.x()), float(c.y()), float(d.x()), float(d.y())};
    static const float texc[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Two triangles that share the diagonal from a to c.
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    textureProgram2D->setAttributeArray(texture2DLoc.position, GL_FLOAT, positions, 2);
    textureProgram2D->setAttributeArray(texture2DLoc.texc, GL_FLOAT, texc, 2);
    gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

// The point is the centre and s is half the edge: x = 100, y = 50 and s = 8 cover 92 to 108 across
// and 42 to 58 in y.
void GlPanoViewer::drawTextureSquare2D(float x, float y, float s)
{
    drawTextureRect2D(QRectF(x - s, y - s, 2 * s, 2 * s));
}

void GlPanoViewer::drawTextureRect2D(const QRectF &r)
{
    drawTextureQuad2D(r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft());
}

// Uses the first four points and ignores the rest, so a closed rectangle whose fifth point repeats
// the first also works. Shorter polygons draw nothing.
void GlPanoViewer::drawTexturePolygon2D(const QPolygonF &polygon)
{
    if (polygon.size() < 4)
        return;
    drawTextureQuad2D(polygon[0], polygon[1], polygon[2], polygon[3]);
}

void GlPanoViewer::endTexture2D()
{
    if (!textureProgram2D)
        return;
    textureProgram2D->disableAttributeArray(texture2DLoc.position);
    textureProgram2D->disableAttributeArray(texture2DLoc.texc);
    textureProgram2D->release();
    checkGlError();
}

// ---- textured, panorama space --------------------------------------------------------------

void GlPanoViewer::beginTexture3D(float alpha)
{
    if (!gl || !textureProgram3D)
        return;
    // No matrix is set here, unlike in the 2D variant, because the plane draw below computes its
    // own for each call.
    gl->glDisable(GL_DEPTH_TEST);
    textureProgram3D->bind();
    textureProgram3D->setUniformValue(texture3DLoc.alpha, alpha);
    textureProgram3D->enableAttributeArray(texture3DLoc.position);
    textureProgram3D->enableAttributeArray(texture3DLoc.texc);
    setTextureSamplingAndBlend();
}

// Draws a flat image of height 1 in the direction p, t, pushed away until it spans w degrees
// horizontally. The angles rx, ry and rz turn it about its own centre, and stretch is a height in
// percent, with 100 leaving it unchanged. The plane ends up in front of the eye only for w between
// 0 and 180.
void GlPanoViewer::drawTexturePlane3D(double p, double t, double rx, double ry, double rz, double w, QSizeF size,
                                      double stretch, bool leveling)
{
    if (!gl || !textureProgram3D)
        return;
    // The last factor acts first on a vertex, so the stretch comes before the three rotations and
    // follows the image's own height, not the turned one.
    QMatrix4x4 local;
    local.rotate(float(rz), 0, 0, -1);
    local.rotate(float(ry), 0, -1, 0);
    local.rotate(float(rx), -1, 0, 0);
    local.scale(1.0f, float(stretch / 100.0), 1.0f);
    // Half the plane's width when its height is 1: a 200 by 100 image gives h = 1. The size must
    // have a non-zero height.
    const float h = float(size.width() / size.height()) / 2.0f;
    QMatrix4x4 world = worldMatrix();
    // Levelling sits between the camera and the placement, so it moves the direction p, t together
    // with the plane. Pitch and roll are undone in the opposite order in screenToPanorama, and the
    // two places have to agree.
    if (leveling) {
        world.rotate(float(levelPitch), 1, 0, 0);
        world.rotate(float(levelRoll), 0, 0, -1);
    }
    world.rotate(float(p), 0, 1, 0);
    world.rotate(float(t), 1, 0, 0);
    // Half the width divided by the tangent of half the angle gives the distance: h = 1 and w = 90
    // put the plane 1 unit away, and a smaller w moves it further off.
    world.translate(0.0f, 0.0f, float(-(h / std::tan(w * Deg / 2.0))));
    textureProgram3D->setUniformValue(texture3DLoc.local, local);
    textureProgram3D->setUniformValue(texture3DLoc.world, world);
    textureProgram3D->setUniformValue(texture3DLoc.proj, projectionMatrix());
    const float positions[12] = {-h, -0.5f, 0, h, -0.5f, 0, h, 0.5f, 0, -h, 0.5f, 0};
    static const float texc[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    textureProgram3D->setAttributeArray(texture3DLoc.position, GL_FLOAT, positions, 3);
    textureProgram3D->setAttributeArray(texture3DLoc.texc, GL_FLOAT, texc, 2);
    gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

void GlPanoViewer::endTexture3D()
{
    if (!textureProgram3D)
        return;
    textureProgram3D->disableAttributeArray(texture3DLoc.position);
    textureProgram3D->disableAttributeArray(texture3DLoc.texc);
    textureProgram3D->release();
}

// ---- solid colour, pixel space -------------------------------------------------------------

void GlPanoViewer::beginColor2D()
{
    if (!gl || !colorProgram2D)
        return;
    // Blending is not set up here, so the alpha of the solid colour calls takes effect only under
    // the blend state already in force.
    gl->glDisable(GL_DEPTH_TEST);
    colorProgram2D->bind();
    colorProgram2D->setUniformValue(color2DLoc.matrix, orthoMatrix(width(), height()));
    colorProgram2D->enableAttributeArray(color2DLoc.position);
}

// The thickness is whatever glLineWidth was last given, so callers set it beforehand.
void GlPanoViewer::drawLine2D(QPoint a, QPoint b, const QColor &colour, float alpha)
{
    if (!gl || !colorProgram2D)
        return;
    colorProgram2D->setUniformValue(color2DLoc.ucolor, rgb(colour));
    colorProgram2D->setUniformValue(color2DLoc.alpha, alpha);
    const float positions[4] = {float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    static const unsigned int order[2] = {0, 1};
    colorProgram2D->setAttributeArray(color2DLoc.position, GL_FLOAT, positions, 2);
    gl->glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, order);
}

// The filled form is a triangle fan around the first point, which is right for convex polygons but
// may spill outside concave ones. The outline form closes the loop itself, so the first point need
// not be repeated.
void GlPanoViewer::drawPolygon2D(const QList<QPoint> &points, const QColor &colour, float alpha, bool outline)
{
    if (!gl || !colorProgram2D || points.isEmpty())
        return;
    colorProgram2D->setUniformValue(color2DLoc.ucolor, rgb(colour));
    colorProgram2D->setUniformValue(color2DLoc.alpha, alpha);
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int i = 0; i < points.size(); ++i) {
        positions.push_back(float(points[i].x()));
        positions.push_back(float(points[i].y()));
        order.push_back(unsigned(i));
    }
    colorProgram2D->setAttributeArray(color2DLoc.position, GL_FLOAT, positions.data(), 2);
    gl->glDrawElements(outline ? GL_LINE_LOOP : GL_TRIANGLE_FAN, GLsizei(order.size()), GL_UNSIGNED_INT,
                       order.data());
}

void GlPanoViewer::fillRect2D(const QRectF &r, const QColor &colour, float alpha)
{
    if (!gl || !colorProgram2D)
        return;
    colorProgram2D->setUniformValue(color2DLoc.ucolor, rgb(colour));
    colorProgram2D->setUniformValue(color2DLoc.alpha, alpha);
    const float positions[8] = {float(r.left()),  float(r.top()),    float(r.right()), float(r.top()),
                                float(r.right()), float(r.bottom()), float(r.left()),  float(r.bottom())};
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    colorProgram2D->setAttributeArray(color2DLoc.position, GL_FLOAT, positions, 2);
    gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

void GlPanoViewer::endColor2D()
{
    if (!colorProgram2D)
        return;
    colorProgram2D->disableAttributeArray(color2DLoc.position);
    colorProgram2D->release();
}

// ---- dashed, pixel space ---------------------------------------------------------------------

void GlPanoViewer::beginDashed2D()
{
    if (!gl || !dashProgram2D)
        return;
    gl->glDisable(GL_DEPTH_TEST);
    dashProgram2D->bind();
    dashProgram2D->setUniformValue(dash2DLoc.matrix, orthoMatrix(width(), height()));
    dashProgram2D->enableAttributeArray(dash2DLoc.position);
}

// The colour alternates with opaque black, and its own alpha is ignored. The flag alongX is passed
// on without looking at the points, so it has to match the real direction of the line.
void GlPanoViewer::drawDashedLine2D(QPoint a, QPoint b, const QColor &colour, bool alongX)
{
    if (!gl || !dashProgram2D)
        return;
    dashProgram2D->setUniformValue(dash2DLoc.isvert, alongX ? 0.0f : 1.0f);
    dashProgram2D->setUniformValue(dash2DLoc.color1, QVector4D(0, 0, 0, 1));
    dashProgram2D->setUniformValue(dash2DLoc.color2,
                                   QVector4D(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1));
    const float positions[4] = {float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    static const unsigned int order[2] = {0, 1};
    dashProgram2D->setAttributeArray(dash2DLoc.position, GL_FLOAT, positions, 2);
    gl->glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, order);
}

// ---- solid colour, panorama space ------------------------------------------------------------

void GlPanoViewer::beginColor3D()
{
    if (!gl || !colorProgram3D)
        return;
    gl->glDisable(GL_DEPTH_TEST);
    colorProgram3D->bind();
    colorProgram3D->enableAttributeArray(color3DLoc.position);
}

// Expects count triples of x, y, z in one flat array, that is 3 * count doubles, in panorama space
// before the camera is applied. As in the 2D variant, a filled shape is a fan around the first
// point.
void GlPanoViewer::drawPolygon3D(const double *points, int count, const QColor &colour, float alpha, bool outline)
{
    if (!gl || !colorProgram3D || count <= 0)
        return;
    colorProgram3D->setUniformValue(color3DLoc.ucolor, rgb(colour));
    colorProgram3D->setUniformValue(color3DLoc.alpha, alpha);
    colorProgram3D->setUniformValue(color3DLoc.local, QMatrix4x4());
    colorProgram3D->setUniformValue(color3DLoc.world, worldMatrix());
    colorProgram3D->setUniformValue(color3DLoc.proj, projectionMatrix());
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k)
            positions.push_back(float(points[3 * i + k]));
        order.push_back(unsigned(i));
    }
    colorProgram3D->setAttributeArray(color3DLoc.position, GL_FLOAT, positions.data(), 3);
    gl->glDrawElements(outline ? GL_LINE_LOOP : GL_TRIANGLE_FAN, count, GL_UNSIGNED_INT, order.data());
}

// Builds a disc on a sphere of radius r from n rings around the direction p, t. The rings start s
// degrees from the centre and together span g degrees, so a positive s leaves a hole. A negative g
// means the current vertical field of view.
void GlPanoViewer::drawSphereDisc(const QColor &colour, double p, double t, float g, int n, float r, float s)
{
    if (!gl || !colorProgram3D || n <= 0)
        return;
    colorProgram3D->setUniformValue(color3DLoc.ucolor, rgb(colour));
    colorProgram3D->setUniformValue(color3DLoc.alpha, float(colour.alphaF()));
    // The rings are built around the axis straight ahead, (0, 0, -1), and these rotations then
    // carry that axis to p, t.
    QMatrix4x4 world = worldMatrix();
    world.rotate(float(p), 0, 1, 0);
    world.rotate(float(t), 1, 0, 0);
    colorProgram3D->setUniformValue(color3DLoc.local, QMatrix4x4());
    colorProgram3D->setUniformValue(color3DLoc.world, world);
    colorProgram3D->setUniformValue(color3DLoc.proj, projectionMatrix());
    if (g < 0.0f)
        g = float(verticalFov());
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int k = 0; k < n; ++k) {
        // With g = 20, n = 4 and s = 0, the ring k = 1 runs from 5 to 10 degrees.
        const double t0 = (double(k) * g / n + s) * Deg;
        const double t1 = (double(k + 1) * g / n + s) * Deg;
        // Rings fade outwards in steps, since one uniform colours a whole ring. With n = 4 a
        // channel of 1.0 gives 1.0 in the first ring and 0.7 * 0.25 + 0.3 = 0.475 in the last. A
        // negative s keeps the plain colour set above.
        if (g > 0.0f && s >= 0.0f) {
            const double intensity = 1.0 - double(k) / n;
            colorProgram3D->setUniformValue(
                color3DLoc.ucolor,
                QVector3D(float(0.7 * intensity * colour.redF() + 0.3), float(0.7 * intensity * colour.greenF() + 0.3),
                          float(0.7 * intensity * colour.blueF() + 0.3)));
            colorProgram3D->setUniformValue(color3DLoc.alpha, float(0.7 * intensity * colour.alphaF() + 0.3));
        }
        positions.clear();
        order.clear();
        // The last column repeats the first at 360 degrees to close the ring: n = 8 gives 17
        // columns and 34 vertices.
        for (int i = 0; i <= 2 * n; ++i) {
            const double phi = i * 360.0 / (2 * n) * Deg;
            // Inner and outer vertices alternate, which is the order a triangle strip needs.
            for (double th : {t0, t1}) {
                positions.push_back(float(r * std::sin(th) * std::sin(phi)));
                positions.push_back(float(-r * std::sin(th) * std::cos(phi)));
                positions.push_back(float(-r * std::cos(th)));
                order.push_back(unsigned(order.size()));
            }
        }
        colorProgram3D->setAttributeArray(color3DLoc.position, GL_FLOAT, positions.data(), 3);
        gl->glDrawElements(GL_TRIANGLE_STRIP, GLsizei(order.size()), GL_UNSIGNED_INT, order.data());
    }
}

void GlPanoViewer::endColor3D()
{
    if (!colorProgram3D)
        return;
    colorProgram3D->disableAttributeArray(color3DLoc.position);
    colorProgram3D->release();
}

// ---- per-vertex colour, panorama space ---------------------------------------------------------

void GlPanoViewer::beginVertexColor3D()
{
    if (!gl || !vertexColorProgram3D)
        return;
    gl->glDisable(GL_DEPTH_TEST);
    vertexColorProgram3D->bind();
    vertexColorProgram3D->enableAttributeArray(vertexColor3DLoc.position);
    vertexColorProgram3D->enableAttributeArray(vertexColor3DLoc.color);
}

// Builds a patch on a sphere of radius r, centred on p, t, that reaches a degrees to either side
// and b degrees up and down, plus a soft border of f degrees. It is made of 2 * n strips with 2 *
// n cells each. A negative f takes the vertical field of view as the border.
void GlPanoViewer::drawSphereRect(const QColor &colour, double p, double t, float a, float b, int n, float r,
                                  float f)
{
    if (!gl || !vertexColorProgram3D || n <= 0)
        return;
    vertexColorProgram3D->setUniformValue(vertexColor3DLoc.local, QMatrix4x4());
    // The direction is worked into the vertex angles below, so the camera matrix is used without
    // further rotation.
    vertexColorProgram3D->setUniformValue(vertexColor3DLoc.world, worldMatrix());
    vertexColorProgram3D->setUniformValue(vertexColor3DLoc.proj, projectionMatrix());
    if (f < 0.0f)
        f = float(verticalFov());
    // Half extents including the border; the grid is spread evenly over these, not over the core
    // alone.
    const double A = a + f;
    const double B = b + f;
    std::vector<float> positions, colours;
    std::vector<unsigned int> order;
    for (int v = 0; v < 2 * n; ++v) {
        const double tau0 = ((v - n) * B / n + t) * Deg;
        const double tau1 = ((v - n + 1) * B / n + t) * Deg;
        positions.clear();
        colours.clear();
        order.clear();
        for (int i = 0; i <= 2 * n; ++i) {
            // Subtracting p matches the positive rotation about y in drawSphereDisc, so both calls
            // place the same p, t at the same spot.
            const double beta = ((i - n) * A / n - p) * Deg;
            double cr = colour.redF(), cg = colour.greenF(), cb = colour.blueF(), ca = colour.alphaF();
            double c = 1.0;
            // Without a border the plain colour is used throughout, which also keeps f out of the
            // divisions below.
            if (f > 0.0f) {
                const double D = std::fabs((v + 0.5 - n) * B / n);
                const double E = std::fabs((i + 0.5 - n) * A / n);
                // Tests the middle of the cell, not its edge. With a = b = 10, f = 10 and n = 4
                // the cells are 5 degrees wide: i = 5 gives E = 7.5 and stays in the core, while i
                // = 6 gives 12.5 and belongs to the border.
                if (D > b || E > a) {
                    // The two falloffs are multiplied, so corners fade faster than sides. In the
                    // example above, i = 6 in a middle strip has intensity 0.75, which turns a
                    // channel of 1.0 into 0.825.
                    const double intensity = (1.0 - std::max(0.0, E - a) / f) * (1.0 - std::max(0.0, D - b) / f);
                    cr = 0.7 * intensity * cr + 0.3;
                    cg = 0.7 * intensity * cg + 0.3;
                    cb = 0.7 * intensity * cb + 0.3;
                    ca = 0.7 * intensity * ca + 0.3;
                    // Border vertices are drawn in towards the sphere's centre, to 0.925 of the
                    // radius at intensity 0.75.
                    c = 1.0 - 0.1 * intensity;
                }
            }
            // Both vertices of a column get the same colour, so colour blends smoothly along a
            // strip but changes in steps from one strip to the next.
            for (double tau : {tau0, tau1}) {
                positions.push_back(float(r * c * std::cos(tau) * std::sin(beta)));
                positions.push_back(float(r * c * std::sin(tau)));
                positions.push_back(float(-r * c * std::cos(tau) * std::cos(beta)));
                colours.insert(colours.end(), {float(cr), float(cg), float(cb), float(ca)});
                order.push_back(unsigned(order.size()));
            }
        }
        vertexColorProgram3D->setAttributeArray(vertexColor3DLoc.position, GL_FLOAT, positions.data(), 3);
        vertexColorProgram3D->setAttributeArray(vertexColor3DLoc.color, GL_FLOAT, colours.data(), 4);
        gl->glDrawElements(GL_TRIANGLE_STRIP, GLsizei(order.size()), GL_UNSIGNED_INT, order.data());
    }
}

void GlPanoViewer::endVertexColor3D()
{
    if (!vertexColorProgram3D)
        return;
    vertexColorProgram3D->disableAttributeArray(vertexColor3DLoc.position);
    vertexColorProgram3D->disableAttributeArray(vertexColor3DLoc.color);
    vertexColorProgram3D->release();
}

// ---- composites ------------------------------------------------------------------------------

void GlPanoViewer::drawCenterCross(const QColor &colour)
{
    if (!gl || !dashProgram2D)
        return;
    gl->glLineWidth(1.2f);
    beginDashed2D();
    const int w = width(), h = height();
    // The vertical line takes the full height, the horizontal one only the middle half: at a width
    // of 800 it runs from 200 to 600.
    drawDashedLine2D(QPoint(w / 2, 0), QPoint(w / 2, h), colour, false);
    drawDashedLine2D(QPoint(w / 4, h / 2), QPoint(3 * w / 4, h / 2), colour, true);
    // The dashed program has no end method, so whoever calls beginDashed2D has to do this cleanup.
    dashProgram2D->disableAttributeArray(dash2DLoc.position);
    dashProgram2D->release();
    checkGlError();
}

// Draws two solid red centre lines and then further lines outwards from them. Exactly Qt::gray
// selects the dashed style, while other colours are drawn solid as given. The value d must not be
// -1, because the spacing divides by d + 1.
void GlPanoViewer::drawGrid(int d, const QColor &colour)
{
    if (!gl || !colorProgram2D)
        return;
    const int w = width(), h = height();
    // The longer side sets the spacing for both directions, which makes the cells square: 1000 by
    // 600 with d = 4 gives a step of 200.
    const int step = std::max(w, h) / (d + 1);
    gl->glLineWidth(1.2f);
    beginColor2D();
    drawLine2D(QPoint(w / 2, 0), QPoint(w / 2, h), QColor(Qt::red), 1.0f);
    drawLine2D(QPoint(0, h / 2), QPoint(w, h / 2), QColor(Qt::red), 1.0f);
    const bool gray = colour == QColor(Qt::gray);
    if (gray) {
        // The solid program has to be released before the dashed one is bound, as the draw calls
        // write their uniforms to whichever is current.
        endColor2D();
        beginDashed2D();
    }
    const QColor dashColour(127, 127, 127);
    auto line = [&](QPoint a, QPoint b, bool alongX) {
        if (gray)
            drawDashedLine2D(a, b, dashColour, alongX);
        else
            drawLine2D(a, b, colour, 1.0f);
    };
    // A large d can round the step down to 0, and then the offsets would never grow and the loops
    // would not end.
    if (step > 0) {
        for (int offset = 0; offset < w / 2;) {
            // The offset grows before drawing, so the red centre line is not painted over. The
            // final pair may fall outside the widget: at a width of 1000 and a step of 200, the
            // third pair lies at 1100 and -100 and is clipped.
            offset += step;
            line(QPoint(w / 2 + offset, 0), QPoint(w / 2 + offset, h), false);
            line(QPoint(w / 2 - offset, 0), QPoint(w / 2 - offset, h), false);
        }
        for (int offset = 0; offset < h / 2;) {
            offset += step;
            line(QPoint(0, h / 2 + offset), QPoint(w, h / 2 + offset), true);
            line(QPoint(0, h / 2 - offset), QPoint(w, h / 2 - offset), true);
        }
    }
    if (gray) {
        dashProgram2D->disableAttributeArray(dash2DLoc.position);
        dashProgram2D->release();
    } else {
        endColor2D();
    }
    checkGlError();
}

// ---- screen mapping ----------------------------------------------------------------------------

void GlPanoViewer::screenToViewAngles(int x, int y, double &yaw, double &pitch) const
{
    // Finds the angles of a pixel relative to the view centre, in degrees. If the general path
    // below finds no remap step, or the step fails, yaw and pitch are left untouched, so callers
    // must initialise them.
    const double w = width();
    const double h = height();
    // The closed formula holds only once the blend between projections has finished or when it
    // started from projection 0; otherwise the remap step has to answer.
    if ((projection == 0 || projection == 4) && (projectionBlend == 1.0 || previousProjection == 0)) {
        const double v = std::min(verticalFov(), 120.0);
        // Focal length in pixels: a height of 1000 and a field of view of 90 degrees give 500, so
        // a pixel 500 to the right of the centre has a yaw of 45 degrees.
        const double f = h / (2.0 * std::tan(v * M_PI / 360.0));
        const double dx = x - w / 2.0;
        const double dy = y - h / 2.0;
        yaw = std::atan(dx / f) / Deg;
        // The distance includes dx, because pitch is measured from the horizontal plane and not
        // within the pixel's column.
        pitch = std::atan(dy / std::sqrt(dx * dx + f * f)) / Deg;
        return;
    }
    XfmRemapAction *step = remapPainter ? remapPainter->destinationStep() : nullptr;
    if (!step)
        return;
    XfmPixelState p;
    p.state = XfmStateDestination;
    // Both coordinates are divided by the width to keep pixels square: at 1000 by 500, dstX runs
    // from -1 to 1 and dstY from -0.5 to 0.5.
    p.dstX = 2.0 * x / w - 1.0;
    p.dstY = (2.0 * y - h) / w;
    if (!step->apply(p))
        return;
    const double dx = p.direction[0], dy = p.direction[1], dz = p.direction[2];
    // Straight ahead is (0, 0, -1), hence the negated dz. A direction with positive y gives a
    // negative pitch.
    yaw = std::atan2(dx, -dz) / Deg;
    pitch = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) / Deg;
}

// Turns a pixel into pan and tilt by rotating its view ray back through the camera and, on
// request, through the levelling. A value of -1 for decimals returns the result unrounded.
void GlPanoViewer::screenToPanorama(int x, int y, bool applyLeveling, int decimals, double &outPan,
                                    double &outTilt) const
{
    const double w = width();
    const double h = height();
    if (isFlatPanorama()) {
        // A flat panorama scales linearly, with field of view per pixel of height: 100 over 500
        // pixels is 0.2, so 50 pixels right of the centre lowers pan by 10.
        const float s = float(currentView.fov / h);
        outPan = currentView.pan - (x - w / 2.0) * s;
        outTilt = currentView.tilt - (y - h / 2.0) * s;
    } else {
        double yaw = 0.0, pitch = 0.0;
        screenToViewAngles(x, y, yaw, pitch);
        // The ray starts along +x, not along -z as in the drawing code, so its axes must not be
        // mixed with those of worldMatrix.
        float vx = float(std::cos(-pitch * Deg)), vy = float(std::sin(-pitch * Deg)), vz = 0.0f;
        auto rotateXZ = [&](double angle) {
            const float c = float(std::cos(angle * Deg)), s = float(std::sin(angle * Deg));
            const float nx = c * vx + s * vz;
            const float nz = c * vz - s * vx;
            vx = nx;
            vz = nz;
        };
        auto rotateXY = [&](double angle) {
            const float c = float(std::cos(angle * Deg)), s = float(std::sin(angle * Deg));
            const float nx = c * vx - s * vy;
            const float ny = s * vx + c * vy;
            vx = nx;
            vy = ny;
        };
        // Order matters: yaw belongs to the view, tilt lifts the view, and pan turns the lifted
        // result about the vertical axis.
        rotateXZ(yaw);
        rotateXY(currentView.tilt);
        rotateXZ(-currentView.pan);
        if (applyLeveling) {
            rotateXY(-levelPitch);
            const float c = float(std::cos(levelRoll * Deg)), s = float(std::sin(levelRoll * Deg));
            const float ny = c * vy - s * vz;
            const float nz = s * vy + c * vz;
            vy = ny;
            vz = nz;
        }
        // The wrap leaves pan above -360 and at most 0. With the pointer in the centre, a view pan
        // of -30 comes back as -30 and a view pan of 30 as -330, which is the same heading.
        double u = (std::atan2(double(vz), double(vx)) + M_PI) / Deg;
        if (u > 180.0)
            u -= 360.0;
        outPan = u - 180.0;
        outTilt = std::atan2(double(vy), std::sqrt(double(vx) * vx + double(vz) * vz)) / Deg;
    }
    if (decimals != -1) {
        // With decimals = 1, 12.34 becomes 123.4, is rounded and divided by 10 again.
        const double q = std::pow(10.0, decimals);
        auto round = [q](double v) { return fhRoundHalfAway(q * v) / q; };
        outPan = round(outPan);
        outTilt = round(outTilt);
    }
}
