/*
 * Draws a panorama as textured meshes seen from the centre of a unit sphere or cylinder, or one
 * video frame in place of the tiles. For tiles, paint walks the pyramid coarse to fine under the
 * cache mutex, culls meshes against a frustum turned into panorama space, and queues the tiles
 * whose textures are ready; after unlocking it draws the queue in reverse. The arrays positions
 * and indices, with their two counters, are scratch space that the mesh builders fill and the
 * visibility test and draw calls read, so a mesh has to be built before either.
 */
#include "glpanoviewerpainterequicyl.h"

#include "fhgeometry.h"
#include "glpanoviewer.h"

#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>

namespace {

// The #version line has to stay first in the list, since GLSL allows nothing but white space and
// comments before it.
QByteArray joinLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// Pan 0 and tilt 0 give (0, 0, -1), the GL view direction. Pan grows to the left and tilt upward:
// pan 90 gives (-1, 0, 0), tilt 90 gives (0, 1, 0).
QVector3D direction(double pan, double tilt)
{
    const double p = pan * M_PI / 180.0;
    const double t = tilt * M_PI / 180.0;
    return QVector3D(float(-std::sin(p) * std::cos(t)), float(std::sin(t)), float(-std::cos(p) * std::cos(t)));
}

} // namespace

GlPanoViewerPainterEquiCyl::GlPanoViewerPainterEquiCyl(GlPanoViewer *viewer) : GlPanoViewerPainter(viewer) {}

GlPanoViewerPainterEquiCyl::~GlPanoViewerPainterEquiCyl() = default;

// Hands the untransformed position on beside the projected one, because the fragment shader needs
// the point in panorama space, before the view rotation.
QByteArray GlPanoViewerPainterEquiCyl::vertexSource(bool es)
{
    QStringList lines;
    lines << (es ? QStringLiteral("#version 100") : QStringLiteral("#version 110"));
    lines << QStringLiteral("attribute highp vec4 posAttr;") << QStringLiteral("varying highp vec4 pos;")
          << QStringLiteral("uniform highp mat4 matrix;") << QStringLiteral("void main(void)") << QStringLiteral("{")
          << QStringLiteral("\tgl_Position = matrix * posAttr;") << QStringLiteral("\tpos = posAttr;")
          << QStringLiteral("}");
    return joinLines(lines);
}

// The formulas use ratios of pos, so its length drops out: a point inside a flat triangle, a
// little nearer the centre than the curved surface, still yields the right direction. panoc is in
// radians, its x being minus the pan. The uniforms map it to 0..1 over the tile, and the discard
// trims whatever the mesh covers beyond that.
QByteArray GlPanoViewerPainterEquiCyl::fragmentSource(bool cylinder, bool es, bool floatImage)
{
    QStringList lines;
    if (es)
        lines << QStringLiteral("#version 100") << QStringLiteral("#ifdef GL_FRAGMENT_PRECISION_HIGH")
              << QStringLiteral("precision highp float;") << QStringLiteral("#endif");
    else
        lines << QStringLiteral("#version 110");
    lines << QStringLiteral("varying vec4 pos;") << QStringLiteral("uniform sampler2D tileTexture;")
          << QStringLiteral("uniform vec2 texOffset;") << QStringLiteral("uniform vec2 texScale;")
          << QStringLiteral("uniform vec2 tonemap;") << QStringLiteral("void main()") << QStringLiteral("{")
          << QStringLiteral("vec2 panoc;") << QStringLiteral("panoc.x=atan(float(pos.x),float(-pos.z));");
    // Cylinder rows are evenly spaced in height over radius, sphere rows in elevation angle.
    if (cylinder)
        lines << QStringLiteral("panoc.y=pos.y/length(pos.xz);");
    else
        lines << QStringLiteral("panoc.y=atan(float(pos.y),length(pos.xz));");
    lines << QStringLiteral("vec2 texc;") << QStringLiteral("texc.x=panoc.x*texScale.x+texOffset.x;")
          << QStringLiteral("texc.y=panoc.y*texScale.y+texOffset.y;")
          << QStringLiteral("if ((texc.x>=0.0) && (texc.x<=1.0) && (texc.y>=0.0) && (texc.y<=1.0)) {")
          << QStringLiteral("  gl_FragColor = texture2D(tileTexture, texc);");
    // tonemap[0] is the exponent and tonemap[1] the factor applied after it: with gamma 2.2 and
    // exposure 1, a value of 0.5 becomes 2 * 0.5^0.4545, about 1.46.
    if (floatImage)
        lines << QStringLiteral("  gl_FragColor.r = tonemap[1]*pow(gl_FragColor.r,tonemap[0]);")
              << QStringLiteral("  gl_FragColor.g = tonemap[1]*pow(gl_FragColor.g,tonemap[0]);")
              << QStringLiteral("  gl_FragColor.b = tonemap[1]*pow(gl_FragColor.b,tonemap[0]);")
              << QStringLiteral("  gl_FragColor.a = gl_FragColor.a;");
    lines << QStringLiteral("} else {") << QStringLiteral("  discard;") << QStringLiteral("}") << QStringLiteral("}");
    return joinLines(lines);
}

// Asks the viewer for its bound panorama instead of using the painter's own; with none bound, the
// text has no tone mapping.
QByteArray GlPanoViewerPainterEquiCyl::fragmentSource(bool cylinder) const
{
    QSharedPointer<HlvPanorama> p = viewer->boundPanorama();
    return fragmentSource(cylinder, viewer->isOpenGLES(), p && p->imageFormat() == 4);
}

QByteArray GlPanoViewerPainterEquiCyl::vertexSource() const
{
    return vertexSource(viewer->isOpenGLES());
}

// Whether the image is floating point is written into the shader text, so a program cannot outlive
// a change of format. One program at most is compiled, the one for the panorama's type. With a
// null panorama or another type both stay unlinked, which is why the drawing code asks isLinked
// before it sets uniforms.
void GlPanoViewerPainterEquiCyl::setPanorama(QSharedPointer<HlvPanorama> p)
{
    GlPanoViewerPainter::setPanorama(p);
    cylinderProgram.removeAllShaders();
    sphereProgram.removeAllShaders();
    const bool es = viewer->isOpenGLES();
    const bool floatImage = p && p->imageFormat() == 4;
    const int type = p ? p->panoramaType() : 0;
    if (type == HlvPanorama::TypeCylindrical)
        compileProgram(&cylinderProgram, vertexSource(es), fragmentSource(true, es, floatImage));
    else if (type == HlvPanorama::TypeEquirectangular)
        compileProgram(&sphereProgram, vertexSource(es), fragmentSource(false, es, floatImage));
    // Locations belong to one linked program; bindProgram looks them up again.
    texOffsetLocation = texScaleLocation = tileTextureLocation = tonemapLocation = 0;
}

// Goes by panoramaType, which paint sets early in the frame, while bindProgram goes by the
// panorama itself. Both must pick the same program, because uniforms reach the bound one.
QOpenGLShaderProgram *GlPanoViewerPainterEquiCyl::typeProgram()
{
    return panoramaType == HlvPanorama::TypeCylindrical ? &cylinderProgram : &sphereProgram;
}

void GlPanoViewerPainterEquiCyl::bindProgram(HlvPanorama *p)
{
    QOpenGLShaderProgram *program = p->panoramaType() == HlvPanorama::TypeCylindrical ? &cylinderProgram
                                                                                       : &sphereProgram;
    // An unlinked program gets one more compile here; if that fails, nothing is bound and the
    // locations stay 0.
    if (!program->isLinked()) {
        setPanorama(panorama);
        if (!program->isLinked())
            return;
    }
    program->bind();
    texOffsetLocation = program->uniformLocation("texOffset");
    texScaleLocation = program->uniformLocation("texScale");
    tileTextureLocation = program->uniformLocation("tileTexture");
    tonemapLocation = program->uniformLocation("tonemap");
}

// QMatrix4x4 multiplies each rotation on the right, so a vertex meets them from the last line up:
// level correction, pan, tilt, roll, then the projection. With the other angles 0, pan 30 brings
// direction(30, 0) to the middle of the screen.
QMatrix4x4 GlPanoViewerPainterEquiCyl::viewMatrix() const
{
    QMatrix4x4 m;
    // A viewport of zero height would divide by zero, so it counts as square.
    const double aspect = viewportSize.height() > 0 ? double(viewportSize.width()) / viewportSize.height() : 1.0;
    m.perspective(float(viewer->verticalFov()), float(aspect), 0.01f, 10.0f);
    m.rotate(float(viewer->currentView.roll), 0, 0, -1);
    m.rotate(float(viewer->currentView.tilt), -1, 0, 0);
    const double pan = viewer->isFlatPanorama() ? viewer->currentView.pan : normalizePan(viewer->currentView.pan);
    m.rotate(float(pan), 0, -1, 0);
    m.rotate(float(-viewer->levelPitch), -1, 0, 0);
    m.rotate(float(viewer->levelRoll), 0, 0, -1);
    return m;
}

void GlPanoViewerPainterEquiCyl::paint(QSize viewport)
{
    GlPanoViewerPainter::paint(viewport);
    if (!panorama || !gl)
        return;
    FhTiledImage *img = panorama->primaryImage().data();
    if (!img || img->width() <= 0 || img->height() <= 0)
        return;
    drawCount = 0;
    // The mesh builders, the visibility test and typeProgram read panoramaType or hfov, so both
    // are set before any of them runs.
    panoramaType = panorama->panoramaType();
    const QMatrix4x4 matrix = viewMatrix();
    gl->glDisable(GL_DEPTH_TEST);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    hfov = panoramaType == HlvPanorama::TypeCylindrical ? panorama->cylinderHfov : 360.0;
    const int target = level();
    bindProgram(panorama.data());
    QOpenGLShaderProgram *program = typeProgram();
    if (program->isLinked())
        program->setUniformValue("matrix", matrix);

    if (viewer->videoTexture != 0) {
        vertexFloatCount = indexCount = 0;
        // Without a level the mesh spans the whole image. Its 17 x 17 vertices and 16 x 16 cells
        // fill positions (867 floats) and indices (1536) exactly. The rectangle straddles the
        // equator, so the margin changes nothing.
        buildTileMesh(nullptr, 0, 0, 16, 0.1);
        buildGridIndices(16);
        drawVideoFrame();
        viewer->checkGlError();
    } else {
        // Takes the same field of view and viewport as viewMatrix, so that culling and drawing
        // agree.
        frustum.build(viewer->verticalFov(), viewport.width(), viewport.height(), 1e-6, 10.0);
        // Camera space to panorama space: the inverse of the view rotation,
        // its rotations undone in reverse order.
        const double pan = viewer->isFlatPanorama() ? viewer->currentView.pan : normalizePan(viewer->currentView.pan);
        frustum.rotateZ(viewer->currentView.roll);
        frustum.rotateX(viewer->currentView.tilt);
        frustum.rotateY(pan);
        frustum.rotateX(-viewer->levelPitch);
        frustum.rotateZ(viewer->levelRoll);

        FaceTextureCache &cache = viewer->faceCaches[0];
        // The lock covers the walk, which reads the cache entries. The draws come after it and
        // work from the queue's own copies, so it is not held while they run.
        cache.mutex.lock();
        for (TileTextureEntry *e : std::as_const(cache.entries))
            e->used = false;
        resetTileLists();
        clearQueue();
        const int count = img->levelCount();
        // Index count - 1 is the coarsest level, and depth counts up from it. A visible tile puts
        // its children in nextTiles, which becomes the list of the next finer level, so culling a
        // tile drops its whole branch.
        for (int index = count - 1; index >= target; --index) {
            const FhTileLevel *lv = img->level(index);
            const int depth = count - 1 - index;
            // A quarter of a tile's height on a full sphere: 4 rows make tiles of 45 degrees and a
            // margin of 11.25.
            const double margin = 45.0 / lv->tilesDown;
            // Coarse tiles span wide angles and need more cells to follow the curve: depth 0 gets
            // 16 per side, then 8, 4, 2, and 1 from depth 4 on. The cap of 30 keeps the shift
            // below the width of int.
            const int k = std::max(1, 16 >> std::min(depth, 30));
            GlTileList &list = tileLists[0];
            while (!list.isEmpty()) {
                const QPair<int, int> t = list.takeLast();
                vertexFloatCount = indexCount = 0;
                buildTileMesh(lv, t.first, t.second, k, margin);
                buildGridIndices(k);
                // The mesh has to exist by now, since isTileVisible tests its vertices. Tiles of
                // the two coarsest levels skip the test and are requested wherever the view
                // points.
                if (depth <= 1 || isTileVisible(lv, t.first, t.second, margin)) {
                    // Children are pushed even if this tile has no texture yet, so finer tiles
                    // need not wait for it.
                    if (index > 0)
                        pushChildTiles(img, index, t.first, t.second);
                    TileTextureEntry *entry = requestTile(lv, t.first, t.second, depth, img, 0);
                    // Draws the coarsest level as a backdrop and the three finest wanted ones.
                    // With six levels and target 1, levels 5, 3, 2 and 1 are drawn and level 4 is
                    // just requested.
                    if (entry && entry->texture != 0 && (depth == 0 || index <= target + 2)) {
                        queueDraw(0, lv, index, t.first, t.second, entry->texture, positions, vertexFloatCount,
                                  indices, indexCount);
                        noteTile(0, index, t.first, t.second, WalkDrawn);
                    } else {
                        noteTile(0, index, t.first, t.second, WalkShown);
                    }
                } else {
                    noteTile(0, index, t.first, t.second, WalkOffScreen);
                }
                viewer->checkGlError();
            }
            // The loop has emptied the list, so the swap also leaves nextTiles empty for the next
            // level.
            std::swap(tileLists[0], nextTiles);
        }
        cache.mutex.unlock();
        beginFineToCoarse();
        // Reverse order brings the finest tiles first. A tile hidden by finer ones is skipped; for
        // the others the saved mesh is copied back to positions and indices, where drawTile reads
        // it.
        for (auto it = queued.crbegin(); it != queued.crend(); ++it) {
            if (childrenCover(img, 0, it->levelIndex, it->column, it->row))
                continue;
            std::copy_n(queuedVertices.data() + it->firstVertexFloat, it->vertexFloats, positions);
            std::copy_n(queuedIndices.data() + it->firstIndex, it->indexCount, indices);
            vertexFloatCount = it->vertexFloats;
            indexCount = it->indexCount;
            drawTile(it->level, it->column, it->row, it->texture);
        }
        endFineToCoarse();
        viewer->checkGlError();
    }
    if (program->isLinked())
        program->release();
    if (viewer->videoTexture == 0)
        viewer->prepareFaceCache(0, img);
}

// The negative factor puts the larger pan at left and the larger tilt at top, so w and h are
// negative: a full sphere runs from 180 to -180 across and from 90 to -90 down. Vertices go row by
// row, k + 1 to a row, an order buildGridIndices relies on. k may be 16 at most, or positions
// overflows.
void GlPanoViewerPainterEquiCyl::buildTileMesh(const FhTileLevel *lv, int column, int row, int k, double margin)
{
    QRectF rect = tileAngularRect(lv, column, row, -hfov / 2.0);
    double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    // Seen from the centre, a straight edge between two points of equal tilt bows toward the pole
    // and would leave a gap along the tile's equator side. That side is moved toward the equator:
    // with a margin of 11.25, tilt 90..45 becomes 90..33.75.
    if (bottom > 0.0)
        bottom -= margin;
    if (top < 0.0)
        top += margin;
    const double w = right - left;
    const double h = bottom - top;
    const bool cylinder = panoramaType == HlvPanorama::TypeCylindrical;
    vertexFloatCount = 0;
    for (int i = 0; i <= k; ++i) {
        for (int j = 0; j <= k; ++j) {
            const double p = left + w * j / k;
            const double t = top + h * i / k;
            if (cylinder) {
                // Height is the angle in radians on a unit radius, which the shader gets back as
                // pos.y / length(pos.xz).
                const double pr = p * M_PI / 180.0;
                positions[vertexFloatCount++] = float(-std::sin(pr));
                positions[vertexFloatCount++] = float(t * M_PI / 180.0);
                positions[vertexFloatCount++] = float(-std::cos(pr));
            } else {
                const QVector3D d = direction(p, t);
                positions[vertexFloatCount++] = d.x();
                positions[vertexFloatCount++] = d.y();
                positions[vertexFloatCount++] = d.z();
            }
        }
    }
}

// Takes the same k as the mesh it indexes. Each cell becomes two triangles that share a diagonal:
// for k = 2, cell (1, 1) gives 4, 7, 8 and 4, 8, 5.
void GlPanoViewerPainterEquiCyl::buildGridIndices(int k)
{
    indexCount = 0;
    auto v = [k](int r, int c) { return unsigned(r * (k + 1) + c); };
    for (int c = 0; c < k; ++c) {
        for (int r = 0; r < k; ++r) {
            indices[indexCount++] = v(r, c);
            indices[indexCount++] = v(r + 1, c);
            indices[indexCount++] = v(r + 1, c + 1);
            indices[indexCount++] = v(r, c);
            indices[indexCount++] = v(r + 1, c + 1);
            indices[indexCount++] = v(r, c + 1);
        }
    }
}

// One mesh vertex inside the frustum settles it. When zoomed in, the whole view can lie between
// vertices, so the tile's four corners are then clipped as a polygon against the frustum planes,
// and anything left over means the tile is in view.
bool GlPanoViewerPainterEquiCyl::isTileVisible(const FhTileLevel *lv, int column, int row, double margin)
{
    for (int i = 0; i + 2 < vertexFloatCount; i += 3)
        if (frustum.contains(QVector3D(positions[i], positions[i + 1], positions[i + 2])))
            return true;
    QRectF rect = tileAngularRect(lv, column, row, -hfov / 2.0);
    double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    if (bottom > 0.0 && bottom < 90.0)
        bottom -= margin;
    if (top > -90.0 && top < 0.0)
        top += margin;
    QList<QVector3D> polygon{direction(left, bottom), direction(right, bottom), direction(right, top),
                             direction(left, top)};
    // Each plane cuts what the planes before it left; an empty polygon ends the test.
    for (const FrustumPlane &plane : frustum.planes) {
        polygon = clipPolygonToPlane(polygon, plane);
        if (polygon.isEmpty())
            return false;
    }
    return !polygon.isEmpty();
}

// Solves for texture x = (pan - left) / w and y = (tilt - top) / h. For pan 90..0 and tilt 90..0,
// both offsets are 1 and the scales about 0.637 and -0.637, so pan 45, tilt 45 lands on (0.5,
// 0.5).
void GlPanoViewerPainterEquiCyl::setTileUniforms(double left, double top, double w, double h)
{
    QOpenGLShaderProgram *program = typeProgram();
    program->setUniformValue(texOffsetLocation, QVector2D(float(-left / w), float(-top / h)));
    program->setUniformValue(texScaleLocation, QVector2D(float(-(180.0 / M_PI) / w), float((180.0 / M_PI) / h)));
}

// Uses the rectangle without the mesh's margin, so the extra strip maps outside 0..1 and is
// discarded.
void GlPanoViewerPainterEquiCyl::drawTile(const FhTileLevel *lv, int column, int row, unsigned int texture)
{
    const QRectF rect = tileAngularRect(lv, column, row, -hfov / 2.0);
    const double w = rect.right() - rect.left();
    const double h = rect.bottom() - rect.top();
    QOpenGLShaderProgram *program = typeProgram();
    if (!program->isLinked())
        return;
    setTileUniforms(rect.left(), rect.top(), w, h);
    program->setUniformValue(tileTextureLocation, 0);
    const bool floatImage = panorama && panorama->imageFormat() == 4;
    program->setUniformValue(tonemapLocation, floatImage ? QVector2D(float(1.0 / viewer->gamma),
                                                                     float(std::pow(2.0, viewer->exposure)))
                                                         : QVector2D(0.45454547f, 1.0f));
    bindTileTexture(texture);
    const int pos = program->attributeLocation("posAttr");
    program->enableAttributeArray(pos);
    // Vertices and indices are passed as client memory, which GL reads during the draw call, so
    // the arrays can be refilled for the next tile.
    program->setAttributeArray(pos, GL_FLOAT, positions, 3);
    gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    program->disableAttributeArray(pos);
    ++drawCount;
}

// Left and top have opposite signs here, unlike in drawTile, so sy comes out positive and the top
// of the panorama reads texture y = 1. For 360 degrees the offsets are 0.5 and the scales 1/(2 pi)
// and 1/pi.
void GlPanoViewerPainterEquiCyl::drawVideoFrame()
{
    const double left = hfov / 2.0, right = -hfov / 2.0, top = -hfov / 4.0, bottom = hfov / 4.0;
    const double w = right - left;
    const double h = bottom - top;
    QOpenGLShaderProgram *program = typeProgram();
    if (program->isLinked()) {
        float ox = float(-left / w), oy = float(-top / h);
        float sx = float(-(180.0 / M_PI) / w), sy = float((180.0 / M_PI) / h);
        // Stereo frames hold two images stacked in texture y. Halving gives the range 0..0.5;
        // tripling the offset from 0.25 to 0.75 moves it to 0.5..1.
        if (panorama && panorama->stereo) {
            sy /= 2.0f;
            oy /= 2.0f;
            if (panorama->primaryFirst)
                oy *= 3.0f;
        }
        // Mirrors about the offset, which is the middle of the chosen image, so the range stays
        // the same.
        if (viewer->videoFrameFlipped)
            sy = -sy;
        program->setUniformValue(texOffsetLocation, QVector2D(ox, oy));
        program->setUniformValue(texScaleLocation, QVector2D(sx, sy));
        program->setUniformValue(tileTextureLocation, 0);
        const bool floatImage = panorama && panorama->imageFormat() == 4;
        program->setUniformValue(tonemapLocation, floatImage ? QVector2D(float(1.0 / viewer->gamma),
                                                                         float(std::pow(2.0, viewer->exposure)))
                                                             : QVector2D(0.45454547f, 1.0f));
    }
    bindTileTexture(viewer->videoTexture);
    const int pos = program->attributeLocation("posAttr");
    program->enableAttributeArray(pos);
    program->setAttributeArray(pos, GL_FLOAT, positions, 3);
    // The frame replaces what is on screen whatever its alpha; the blend function used for tiles
    // is put back after the draw.
    gl->glBlendFunc(GL_ONE, GL_ZERO);
    gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    program->disableAttributeArray(pos);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ++drawCount;
}
