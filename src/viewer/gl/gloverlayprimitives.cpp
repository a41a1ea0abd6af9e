// The GL view's overlay primitives: textured and coloured quads, lines,
// polygons, dashes, sphere discs and rectangles in pixel space (origin bottom
// left) or panorama space, the centre cross and the grid, each family
// between its begin and end call.

#include "gloverlayprimitives.h"
#include "fhviewerangles.h"

#include "glpanoviewer.h"

#include "fhgeometry.h"
#include "glpanoviewerpainterremap.h"
#include "xfmremapaction.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <cmath>
#include <vector>

namespace {

using FhViewerAngles::Deg;

// Maps pixel x from 0 to w and y from 0 to h onto clip space with y pointing up. For a width of
// 800, x = 400 lands on clip x 0. Points taken from widget events, where y runs downwards, must be
// flipped by the caller before they reach the 2D calls.
QMatrix4x4 orthoMatrix(int w, int h)
{
    QMatrix4x4 m;
    m.ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    return m;
}

// Drops the alpha of the colour; the solid-colour calls pass opacity in a separate uniform.
QVector3D rgb(const QColor &c) { return QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF())); }

} // namespace

// Works on the texture bound at the time of the call, so the caller binds its texture before
// beginTexture2D or beginTexture3D. A texture bound later keeps its own wrap and filter settings.
// The parameters are stored in the texture object and remain after the family ends.
void GlOverlayPrimitives::setTextureSamplingAndBlend()
{
    if (!m_view.gl)
        return;
    // Clamping keeps linear filtering at the quad's border from mixing in texels of the opposite
    // edge, which would show as a thin seam.
    m_view.gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_view.gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This replaces a mipmap filter the texture may have been created with, so a strongly reduced
    // image is sampled from its base level.
    m_view.gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_view.gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_view.gl->glEnable(GL_BLEND);
    m_view.gl->glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Colour is mixed by source alpha: at 0.25 the result is a quarter overlay and three quarters
    // background. The alpha pair GL_ZERO, GL_ONE keeps the framebuffer's own alpha, so a
    // translucent overlay does not make the view's surface translucent. The end calls leave
    // blending switched on.
    m_view.gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// ---- textured, pixel space -----------------------------------------------------------------

void GlOverlayPrimitives::beginTexture2D(float alpha)
{
    // The draw and end calls carry a similar guard, so a whole begin, draw, end sequence has no
    // effect while the program does not exist.
    if (!m_view.gl || !m_view.textureProgram2D)
        return;
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.textureProgram2D->bind();
    // The matrix is taken from the view size at this moment; after a resize the family has to be
    // begun again to draw at the right place.
    m_view.textureProgram2D->setUniformValue(m_view.texture2DLoc.matrix, orthoMatrix(m_view.width(), m_view.height()));
    m_view.textureProgram2D->setUniformValue(m_view.texture2DLoc.alpha, alpha);
    m_view.textureProgram2D->enableAttributeArray(m_view.texture2DLoc.position);
    m_view.textureProgram2D->enableAttributeArray(m_view.texture2DLoc.texc);
    setTextureSamplingAndBlend();
}

// The corners go round the quad in order, and a, b, c, d receive the texture coordinates (0,0),
// (1,0), (1,1) and (0,1). Swapping two neighbours twists the quad. Must run between beginTexture2D
// and endTexture2D, which enable and disable the two attribute arrays.
void GlOverlayPrimitives::drawTextureQuad2D(QPointF a, QPointF b, QPointF c, QPointF d)
{
    if (!m_view.gl || !m_view.textureProgram2D)
        return;
    const float positions[8] = {float(a.x()), float(a.y()), float(b.x()), float(b.y()),
                                float(c.x()), float(c.y()), float(d.x()), float(d.y())};
    static const float texc[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Splits the quad along the diagonal from a to c into the triangles a, c, b and a, d, c.
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    // The pointers refer to client memory that GL reads during glDrawElements, so the arrays have
    // to live until that call and no vertex or index buffer may be bound, or the pointers would be
    // taken as buffer offsets.
    m_view.textureProgram2D->setAttributeArray(m_view.texture2DLoc.position, GL_FLOAT, positions, 2);
    m_view.textureProgram2D->setAttributeArray(m_view.texture2DLoc.texc, GL_FLOAT, texc, 2);
    m_view.gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

// x and y are the centre and s is half the side: s = 16 draws a square of 32 by 32 pixels.
void GlOverlayPrimitives::drawTextureSquare2D(float x, float y, float s)
{
    drawTextureRect2D(QRectF(x - s, y - s, 2 * s, 2 * s));
}

// QRectF calls the smaller y its top, but here y grows upwards, so topLeft is the lower left
// corner on screen. A rectangle at (10, 20) sized 100 by 50 puts texture coordinate (0,0) at (10,
// 20) and (1,1) at (110, 70).
void GlOverlayPrimitives::drawTextureRect2D(const QRectF &r)
{
    drawTextureQuad2D(r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft());
}

// Uses the first four points as quad corners and ignores the rest, so the closed five-point
// polygon Qt builds from a rectangle works as well. Fewer than four points draw nothing.
void GlOverlayPrimitives::drawTexturePolygon2D(const QPolygonF &polygon)
{
    if (polygon.size() < 4)
        return;
    drawTextureQuad2D(polygon[0], polygon[1], polygon[2], polygon[3]);
}

// Disables the arrays before releasing the program, so that later draws do not read the stale
// client pointers. Depth testing stays off and blending on; code that needs other states has to
// set them itself.
void GlOverlayPrimitives::endTexture2D()
{
    if (!m_view.textureProgram2D)
        return;
    m_view.textureProgram2D->disableAttributeArray(m_view.texture2DLoc.position);
    m_view.textureProgram2D->disableAttributeArray(m_view.texture2DLoc.texc);
    m_view.textureProgram2D->release();
    m_view.checkGlError();
}

// ---- textured, panorama space --------------------------------------------------------------

void GlOverlayPrimitives::beginTexture3D(float alpha)
{
    if (!m_view.gl || !m_view.textureProgram3D)
        return;
    // Overlays are layered by draw order alone, so what is drawn later covers what was drawn
    // earlier, whatever its distance.
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.textureProgram3D->bind();
    m_view.textureProgram3D->setUniformValue(m_view.texture3DLoc.alpha, alpha);
    m_view.textureProgram3D->enableAttributeArray(m_view.texture3DLoc.position);
    m_view.textureProgram3D->enableAttributeArray(m_view.texture3DLoc.texc);
    setTextureSamplingAndBlend();
}

// Draws a flat textured plane facing the viewer at pan p and tilt t, w degrees wide before its own
// rotation. rx, ry and rz turn it about its own centre, and stretch is its height in percent, 100
// being unchanged. The height of size must not be zero, and w has to lie above 0 and below 180.
void GlOverlayPrimitives::drawTexturePlane3D(double p, double t, double rx, double ry, double rz, double w, QSizeF size,
                                             double stretch, bool leveling)
{
    if (!m_view.gl || !m_view.textureProgram3D)
        return;
    QMatrix4x4 local;
    // Each call multiplies on the right, so a vertex meets them in reverse: it is stretched first,
    // then turned by rx, ry and rz. Reordering the calls changes the pose as soon as two angles
    // are non-zero.
    local.rotate(float(rz), 0, 0, -1);
    local.rotate(float(ry), 0, -1, 0);
    local.rotate(float(rx), -1, 0, 0);
    local.scale(1.0f, float(stretch / 100.0), 1.0f);
    // The plane is one unit high, so h is half its width in that unit: an image of 400 by 200
    // gives h = 1.
    const float h = float(size.width() / size.height()) / 2.0f;
    QMatrix4x4 world = m_view.worldMatrix();
    // Levelling sits between the view and the pan and tilt, so the position itself is tilted with
    // the level correction, not just the plane's orientation.
    if (leveling) {
        world.rotate(float(m_view.levelPitch), 1, 0, 0);
        world.rotate(float(m_view.levelRoll), 0, 0, -1);
    }
    world.rotate(float(p), 0, 1, 0);
    world.rotate(float(t), 1, 0, 0);
    // Pushes the plane along the viewing axis until its half width fills half of w. With h = 1 and
    // w = 90 the distance is 1 / tan(45°) = 1; with w = 60 it is about 1.73. It must follow the
    // pan and tilt rotations, so that the plane moves out in the direction they set.
    world.translate(0.0f, 0.0f, float(-(h / std::tan(w * Deg / 2.0))));
    m_view.textureProgram3D->setUniformValue(m_view.texture3DLoc.local, local);
    m_view.textureProgram3D->setUniformValue(m_view.texture3DLoc.world, world);
    m_view.textureProgram3D->setUniformValue(m_view.texture3DLoc.proj, m_view.projectionMatrix());
    const float positions[12] = {-h, -0.5f, 0, h, -0.5f, 0, h, 0.5f, 0, -h, 0.5f, 0};
    static const float texc[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    m_view.textureProgram3D->setAttributeArray(m_view.texture3DLoc.position, GL_FLOAT, positions, 3);
    m_view.textureProgram3D->setAttributeArray(m_view.texture3DLoc.texc, GL_FLOAT, texc, 2);
    m_view.gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

void GlOverlayPrimitives::endTexture3D()
{
    if (!m_view.textureProgram3D)
        return;
    m_view.textureProgram3D->disableAttributeArray(m_view.texture3DLoc.position);
    m_view.textureProgram3D->disableAttributeArray(m_view.texture3DLoc.texc);
    m_view.textureProgram3D->release();
}

// ---- solid colour, pixel space -------------------------------------------------------------

void GlOverlayPrimitives::beginColor2D()
{
    if (!m_view.gl || !m_view.colorProgram2D)
        return;
    // Blending is not touched by the solid-colour families. Their alpha values take effect only if
    // blending is already enabled, for example by an earlier textured family.
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.colorProgram2D->bind();
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.matrix, orthoMatrix(m_view.width(), m_view.height()));
    m_view.colorProgram2D->enableAttributeArray(m_view.color2DLoc.position);
}

void GlOverlayPrimitives::drawLine2D(QPoint a, QPoint b, const QColor &colour, float alpha)
{
    if (!m_view.gl || !m_view.colorProgram2D)
        return;
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.ucolor, rgb(colour));
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.alpha, alpha);
    const float positions[4] = {float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    static const unsigned int order[2] = {0, 1};
    m_view.colorProgram2D->setAttributeArray(m_view.color2DLoc.position, GL_FLOAT, positions, 2);
    m_view.gl->glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, order);
}

// An outline is closed by GL_LINE_LOOP, so the first point need not be repeated at the end. The
// filled form is a triangle fan around points[0] and is correct for convex shapes; a concave one
// can spill over its outline.
void GlOverlayPrimitives::drawPolygon2D(const QList<QPoint> &points, const QColor &colour, float alpha, bool outline)
{
    if (!m_view.gl || !m_view.colorProgram2D || points.isEmpty())
        return;
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.ucolor, rgb(colour));
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.alpha, alpha);
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int i = 0; i < points.size(); ++i) {
        positions.push_back(float(points[i].x()));
        positions.push_back(float(points[i].y()));
        order.push_back(unsigned(i));
    }
    m_view.colorProgram2D->setAttributeArray(m_view.color2DLoc.position, GL_FLOAT, positions.data(), 2);
    m_view.gl->glDrawElements(outline ? GL_LINE_LOOP : GL_TRIANGLE_FAN, GLsizei(order.size()), GL_UNSIGNED_INT,
                              order.data());
}

// Takes the same bottom-left pixel space as drawTextureRect2D, so r.top() is the lower edge on
// screen.
void GlOverlayPrimitives::fillRect2D(const QRectF &r, const QColor &colour, float alpha)
{
    if (!m_view.gl || !m_view.colorProgram2D)
        return;
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.ucolor, rgb(colour));
    m_view.colorProgram2D->setUniformValue(m_view.color2DLoc.alpha, alpha);
    const float positions[8] = {float(r.left()),  float(r.top()),    float(r.right()), float(r.top()),
                                float(r.right()), float(r.bottom()), float(r.left()),  float(r.bottom())};
    static const unsigned int order[6] = {0, 2, 1, 0, 3, 2};
    m_view.colorProgram2D->setAttributeArray(m_view.color2DLoc.position, GL_FLOAT, positions, 2);
    m_view.gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, order);
}

void GlOverlayPrimitives::endColor2D()
{
    if (!m_view.colorProgram2D)
        return;
    m_view.colorProgram2D->disableAttributeArray(m_view.color2DLoc.position);
    m_view.colorProgram2D->release();
}

// ---- dashed, pixel space ---------------------------------------------------------------------

void GlOverlayPrimitives::beginDashed2D()
{
    if (!m_view.gl || !m_view.dashProgram2D)
        return;
    // The composites below close this family by hand, disabling the position array and releasing
    // the program.
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.dashProgram2D->bind();
    m_view.dashProgram2D->setUniformValue(m_view.dash2DLoc.matrix, orthoMatrix(m_view.width(), m_view.height()));
    m_view.dashProgram2D->enableAttributeArray(m_view.dash2DLoc.position);
}

// alongX tells the shader which way the line runs; it is not worked out from a and b, so the
// caller must keep them consistent. Black and the given colour are the two dash colours, both
// opaque, as the alpha of colour is ignored.
void GlOverlayPrimitives::drawDashedLine2D(QPoint a, QPoint b, const QColor &colour, bool alongX)
{
    if (!m_view.gl || !m_view.dashProgram2D)
        return;
    m_view.dashProgram2D->setUniformValue(m_view.dash2DLoc.isvert, alongX ? 0.0f : 1.0f);
    m_view.dashProgram2D->setUniformValue(m_view.dash2DLoc.color1, QVector4D(0, 0, 0, 1));
    m_view.dashProgram2D->setUniformValue(
        m_view.dash2DLoc.color2, QVector4D(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1));
    const float positions[4] = {float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    static const unsigned int order[2] = {0, 1};
    m_view.dashProgram2D->setAttributeArray(m_view.dash2DLoc.position, GL_FLOAT, positions, 2);
    m_view.gl->glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, order);
}

// ---- solid colour, panorama space ------------------------------------------------------------

void GlOverlayPrimitives::beginColor3D()
{
    if (!m_view.gl || !m_view.colorProgram3D)
        return;
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.colorProgram3D->bind();
    m_view.colorProgram3D->enableAttributeArray(m_view.color3DLoc.position);
}

// points holds count triples of x, y, z, so count = 4 reads twelve doubles. They are already
// panorama-space vectors, hence the identity local matrix and no pan or tilt here. As in 2D, the
// fill is a fan around the first point.
void GlOverlayPrimitives::drawPolygon3D(const double *points, int count, const QColor &colour, float alpha,
                                        bool outline)
{
    if (!m_view.gl || !m_view.colorProgram3D || count <= 0)
        return;
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.ucolor, rgb(colour));
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.alpha, alpha);
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.local, QMatrix4x4());
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.world, m_view.worldMatrix());
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.proj, m_view.projectionMatrix());
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k)
            positions.push_back(float(points[3 * i + k]));
        order.push_back(unsigned(i));
    }
    m_view.colorProgram3D->setAttributeArray(m_view.color3DLoc.position, GL_FLOAT, positions.data(), 3);
    m_view.gl->glDrawElements(outline ? GL_LINE_LOOP : GL_TRIANGLE_FAN, count, GL_UNSIGNED_INT, order.data());
}

// Draws n concentric rings around the direction p, t on a sphere of radius r. g is the angular
// width of the ringed band in degrees, with a negative value standing for the vertical field of
// view, and s is the angle at which the first ring starts.
void GlOverlayPrimitives::drawSphereDisc(const QColor &colour, double p, double t, float g, int n, float r, float s)
{
    if (!m_view.gl || !m_view.colorProgram3D || n <= 0)
        return;
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.ucolor, rgb(colour));
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.alpha, float(colour.alphaF()));
    QMatrix4x4 world = m_view.worldMatrix();
    // The rings are built around the negative z axis and then turned to the target, so the disc
    // keeps its round shape at any tilt.
    world.rotate(float(p), 0, 1, 0);
    world.rotate(float(t), 1, 0, 0);
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.local, QMatrix4x4());
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.world, world);
    m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.proj, m_view.projectionMatrix());
    if (g < 0.0f)
        g = float(m_view.verticalFov());
    std::vector<float> positions;
    std::vector<unsigned int> order;
    for (int k = 0; k < n; ++k) {
        // Ring k spans these two angles from the centre. With g = 30, n = 3 and s = 10 the rings
        // cover 10 to 20, 20 to 30 and 30 to 40 degrees.
        const double t0 = (double(k) * g / n + s) * Deg;
        const double t1 = (double(k + 1) * g / n + s) * Deg;
        // Fades the rings outwards. With n = 4 the intensity runs 1, 0.75, 0.5, 0.25, so an opaque
        // colour gets alpha 1.0, 0.825, 0.65 and 0.475. The 0.3 is a floor that also lightens the
        // colour towards grey. With a negative s the rings keep the flat colour set before the
        // loop.
        if (g > 0.0f && s >= 0.0f) {
            const double intensity = 1.0 - double(k) / n;
            m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.ucolor,
                                                   QVector3D(float(0.7 * intensity * colour.redF() + 0.3),
                                                             float(0.7 * intensity * colour.greenF() + 0.3),
                                                             float(0.7 * intensity * colour.blueF() + 0.3)));
            m_view.colorProgram3D->setUniformValue(m_view.color3DLoc.alpha,
                                                   float(0.7 * intensity * colour.alphaF() + 0.3));
        }
        positions.clear();
        order.clear();
        // 2n segments need 2n + 1 steps, as the last pair repeats the first to close the ring. n
        // thus sets both the ring count and the roundness.
        for (int i = 0; i <= 2 * n; ++i) {
            const double phi = i * 360.0 / (2 * n) * Deg;
            for (double th : {t0, t1}) {
                positions.push_back(float(r * std::sin(th) * std::sin(phi)));
                positions.push_back(float(-r * std::sin(th) * std::cos(phi)));
                positions.push_back(float(-r * std::cos(th)));
                order.push_back(unsigned(order.size()));
            }
        }
        m_view.colorProgram3D->setAttributeArray(m_view.color3DLoc.position, GL_FLOAT, positions.data(), 3);
        m_view.gl->glDrawElements(GL_TRIANGLE_STRIP, GLsizei(order.size()), GL_UNSIGNED_INT, order.data());
    }
}

void GlOverlayPrimitives::endColor3D()
{
    if (!m_view.colorProgram3D)
        return;
    m_view.colorProgram3D->disableAttributeArray(m_view.color3DLoc.position);
    m_view.colorProgram3D->release();
}

// ---- per-vertex colour, panorama space ---------------------------------------------------------

void GlOverlayPrimitives::beginVertexColor3D()
{
    if (!m_view.gl || !m_view.vertexColorProgram3D)
        return;
    m_view.gl->glDisable(GL_DEPTH_TEST);
    m_view.vertexColorProgram3D->bind();
    m_view.vertexColorProgram3D->enableAttributeArray(m_view.vertexColor3DLoc.position);
    m_view.vertexColorProgram3D->enableAttributeArray(m_view.vertexColor3DLoc.color);
}

// Draws a rectangle in pan and tilt centred on p, t, with half width a and half height b in
// degrees, plus a fading border of f degrees. Its sides follow pan and tilt lines, so it narrows
// towards the poles, unlike the rotated disc. A negative f uses the vertical field of view as
// border.
void GlOverlayPrimitives::drawSphereRect(const QColor &colour, double p, double t, float a, float b, int n, float r,
                                         float f)
{
    if (!m_view.gl || !m_view.vertexColorProgram3D || n <= 0)
        return;
    m_view.vertexColorProgram3D->setUniformValue(m_view.vertexColor3DLoc.local, QMatrix4x4());
    m_view.vertexColorProgram3D->setUniformValue(m_view.vertexColor3DLoc.world, m_view.worldMatrix());
    m_view.vertexColorProgram3D->setUniformValue(m_view.vertexColor3DLoc.proj, m_view.projectionMatrix());
    if (f < 0.0f)
        f = float(m_view.verticalFov());
    // Half extents including the border. With a = 30, b = 20, f = 10 and n = 4 they are 40 and 30,
    // giving eight rows of 7.5 degrees and eight columns of 10.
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
            // p is subtracted because positive pan turns towards negative x, which matches the
            // rotation by p about the y axis in drawSphereDisc.
            const double beta = ((i - n) * A / n - p) * Deg;
            double cr = colour.redF(), cg = colour.greenF(), cb = colour.blueF(), ca = colour.alphaF();
            double c = 1.0;
            // Without a border the plain colour is kept, which also avoids dividing by f = 0
            // below.
            if (f > 0.0f) {
                // Distances from the centre are measured at the middle of the row and column, so
                // both vertices of a pair share one colour.
                const double D = std::fabs((v + 0.5 - n) * B / n);
                const double E = std::fabs((i + 0.5 - n) * A / n);
                if (D > b || E > a) {
                    // The two fades are multiplied, so corners fade faster than edges. In the
                    // example above, row 0 has D = 26.25, which is 6.25 beyond b, and a column
                    // inside a gives 0.375 * 1 = 0.375, hence alpha 0.5625 for an opaque colour
                    // and c = 0.9625.
                    const double intensity = (1.0 - std::max(0.0, E - a) / f) * (1.0 - std::max(0.0, D - b) / f);
                    cr = 0.7 * intensity * cr + 0.3;
                    cg = 0.7 * intensity * cg + 0.3;
                    cb = 0.7 * intensity * cb + 0.3;
                    ca = 0.7 * intensity * ca + 0.3;
                    c = 1.0 - 0.1 * intensity;
                }
            }
            for (double tau : {tau0, tau1}) {
                positions.push_back(float(r * c * std::cos(tau) * std::sin(beta)));
                positions.push_back(float(r * c * std::sin(tau)));
                positions.push_back(float(-r * c * std::cos(tau) * std::cos(beta)));
                colours.insert(colours.end(), {float(cr), float(cg), float(cb), float(ca)});
                order.push_back(unsigned(order.size()));
            }
        }
        m_view.vertexColorProgram3D->setAttributeArray(m_view.vertexColor3DLoc.position, GL_FLOAT, positions.data(), 3);
        m_view.vertexColorProgram3D->setAttributeArray(m_view.vertexColor3DLoc.color, GL_FLOAT, colours.data(), 4);
        m_view.gl->glDrawElements(GL_TRIANGLE_STRIP, GLsizei(order.size()), GL_UNSIGNED_INT, order.data());
    }
}

void GlOverlayPrimitives::endVertexColor3D()
{
    if (!m_view.vertexColorProgram3D)
        return;
    m_view.vertexColorProgram3D->disableAttributeArray(m_view.vertexColor3DLoc.position);
    m_view.vertexColorProgram3D->disableAttributeArray(m_view.vertexColor3DLoc.color);
    m_view.vertexColorProgram3D->release();
}

// ---- composites ------------------------------------------------------------------------------

void GlOverlayPrimitives::drawCenterCross(const QColor &colour)
{
    if (!m_view.gl || !m_view.dashProgram2D)
        return;
    // The line width is GL state that is not restored, so lines drawn afterwards inherit it.
    m_view.gl->glLineWidth(1.2f);
    beginDashed2D();
    const int w = m_view.width(), h = m_view.height();
    drawDashedLine2D(QPoint(w / 2, 0), QPoint(w / 2, h), colour, false);
    // The horizontal line covers just the middle half: at a width of 800 it runs from x = 200 to
    // 600, while the vertical one spans the full height.
    drawDashedLine2D(QPoint(w / 4, h / 2), QPoint(3 * w / 4, h / 2), colour, true);
    m_view.dashProgram2D->disableAttributeArray(m_view.dash2DLoc.position);
    m_view.dashProgram2D->release();
    m_view.checkGlError();
}

// Draws red centre lines and, outwards from them, further lines at an equal spacing in both
// directions, so the cells are square. d sets the spacing through the longer side and must not be
// -1, which would divide by zero.
void GlOverlayPrimitives::drawGrid(int d, const QColor &colour)
{
    if (!m_view.gl || !m_view.colorProgram2D)
        return;
    const int w = m_view.width(), h = m_view.height();
    const int step = std::max(w, h) / (d + 1);
    m_view.gl->glLineWidth(1.2f);
    beginColor2D();
    drawLine2D(QPoint(w / 2, 0), QPoint(w / 2, h), QColor(Qt::red), 1.0f);
    drawLine2D(QPoint(0, h / 2), QPoint(w, h / 2), QColor(Qt::red), 1.0f);
    // Exactly Qt::gray acts as a switch for dashed lines, which are then drawn in dashColour. The
    // red lines are already out by now, so they stay solid in both modes.
    const bool gray = colour == QColor(Qt::gray);
    if (gray) {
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
    // When d + 1 exceeds the longer side the integer division gives 0, and the loops below would
    // never advance.
    if (step > 0) {
        for (int offset = 0; offset < w / 2;) {
            // Stepping before drawing leaves out the centre, which already has its red line. At
            // 1200 by 800 and d = 3 the step is 300: vertical pairs lie 300 and 600 from the
            // centre, the second on the borders. The horizontal loop also ends with a pair at 600,
            // outside the view, which GL clips.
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
    // Closes whichever family is open at this point, as the grey case has swapped the colour
    // program for the dashed one.
    if (gray) {
        m_view.dashProgram2D->disableAttributeArray(m_view.dash2DLoc.position);
        m_view.dashProgram2D->release();
    } else {
        endColor2D();
    }
    m_view.checkGlError();
}

// ---- screen mapping ----------------------------------------------------------------------------
