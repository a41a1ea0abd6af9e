/*
 * Draws the levels of a flat image as quads in a plane where the image height spans -1 to 1. paint
 * takes its finest level from level(), works out the tiles in view straight from pan, tilt and
 * field of view, and draws from coarse to fine, later quads over earlier ones. The cache mutex is
 * held for the whole walk, draws included.
 */
#include "glpanoviewerpainterflat.h"

#include "glpanoviewer.h"

#include <QMatrix4x4>
#include <QOpenGLFunctions>

GlPanoViewerPainterFlat::GlPanoViewerPainterFlat(GlPanoViewer *viewer) : GlPanoViewerPainter(viewer) {}

GlPanoViewerPainterFlat::~GlPanoViewerPainterFlat() = default;

QByteArray GlPanoViewerPainterFlat::vertexSource(bool es)
{
    const QStringList lines{es ? QStringLiteral("#version 100") : QStringLiteral("#version 110"),
                            QStringLiteral("attribute vec4 a_position;\n"),
                            QStringLiteral("attribute vec2 a_texc;\n"),
                            QStringLiteral("varying vec2 v_texc;\n"),
                            QStringLiteral("uniform mat4 matrix;\n"),
                            QStringLiteral("void main() {\n"),
                            QStringLiteral("\tv_texc = a_texc;\n"),
                            QStringLiteral("\tgl_Position = matrix * a_position;\n"),
                            QStringLiteral("}\n")};
    return lines.join(QLatin1Char('\n')).toLatin1();
}

QByteArray GlPanoViewerPainterFlat::fragmentSource(bool es)
{
    QStringList lines;
    if (es)
        lines << QStringLiteral("#version 100") << QStringLiteral("#ifdef GL_FRAGMENT_PRECISION_HIGH")
              << QStringLiteral("precision highp float;") << QStringLiteral("#endif");
    else
        lines << QStringLiteral("#version 120");
    lines << QStringLiteral("uniform sampler2D s_texture;") << QStringLiteral("varying mediump vec2 v_texc;")
          << QStringLiteral("void main(void) {") << QStringLiteral("\tgl_FragColor = texture2D( s_texture, v_texc);")
          << QStringLiteral("}");
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// Picks the coarsest level still taller than the image appears on screen. A viewport 800 high at
// 50 percent shows the image 1600 pixels tall, or 3200 at a device pixel ratio of 2; of levels
// 8000, 4000 and 2000 high it takes the second, index 1. If level 1 is already too small, or there
// is one level, the result is 0.
int GlPanoViewerPainterFlat::level()
{
    int needed = int(viewportSize.height() * 100.0 / viewer->verticalFov());
    needed = int(needed * viewer->devicePixelRatioF());
    FhTiledImage *img = panorama ? panorama->primaryImage().data() : nullptr;
    if (!img || img->levelCount() < 2)
        return 0;
    int result = 0;
    for (int i = 1; i < img->levelCount(); ++i) {
        if (img->level(i)->height > needed)
            result = i;
        else
            break;
    }
    return result;
}

// The argument is unused because the shaders are the same for any image; the work is compiling
// them and finding their locations.
void GlPanoViewerPainterFlat::setPanorama(QSharedPointer<HlvPanorama>)
{
    const bool es = viewer->isOpenGLES();
    compileProgram(&program, vertexSource(es), fragmentSource(es));
    positionLocation = program.attributeLocation("a_position");
    texcLocation = program.attributeLocation("a_texc");
    matrixLocation = program.uniformLocation("matrix");
}

void GlPanoViewerPainterFlat::paint(QSize viewport)
{
    GlPanoViewerPainter::paint(viewport);
    if (!panorama || !gl)
        return;
    FhTiledImage *img = panorama->primaryImage().data();
    if (!img || img->width() <= 0 || img->height() <= 0)
        return;
    if (program.isLinked())
        program.bind();
    else
        setPanorama(panorama);
    if (!program.isLinked())
        return;
    program.enableAttributeArray(positionLocation);
    program.enableAttributeArray(texcLocation);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int target = level();
    // Corners run top left, top right, bottom right, bottom left, as in corners below, so texture
    // row 0 is the tile's top.
    static const float texc[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    static const unsigned int quad[6] = {0, 2, 1, 0, 3, 2};
    float vertices[8];
    const double pan = viewer->currentView.pan;
    const double tilt = viewer->currentView.tilt;

    FaceTextureCache &cache = viewer->faceCaches[0];
    cache.mutex.lock();
    for (TileTextureEntry *e : std::as_const(cache.entries))
        e->used = false;
    const int count = img->levelCount();
    for (int index = count - 1; index >= target; --index) {
        const FhTileLevel *lv = img->level(index);
        const double w = lv->width;
        const double h = lv->height;
        const int depth = count - 1 - index;
        // Half the visible height, in units where the whole image is 2 high: 100 percent gives 1.
        const double o = viewer->verticalFov() / 100.0;
        const double a = double(viewport.width()) / viewport.height();
        QMatrix4x4 m;
        m.ortho(float(-a * o), float(a * o), float(-o), float(o), 0.0f, 2.0f);
        // One percent of the image height is 0.02 units, hence the division by 50.
        m.translate(float(pan / 50.0), float(-tilt / 50.0), 0.0f);
        program.setUniformValue(matrixLocation, m);
        // vertices is handed over before it is filled: GL reads it at each draw call, so one array
        // serves every tile.
        program.setAttributeArray(positionLocation, GL_FLOAT, vertices, 2);
        program.setAttributeArray(texcLocation, GL_FLOAT, texc, 2);
        // Inverts the vertex formula below to get image pixels at the viewport's edges. For a 4000
        // x 2000 level, aspect 2, 50 percent and no offset, that is 1000 to 3000 across and 500 to
        // 1500 down.
        const int left = int(((-a * o - pan / 50.0) * h + w) / 2.0);
        const int right = int(((a * o - pan / 50.0) * h + w) / 2.0);
        const int top = int(((-o - tilt / 50.0) * h + h) / 2.0);
        const int bottom = int(((o - tilt / 50.0) * h + h) / 2.0);
        // The clamps keep the range inside the level; if the image is panned out of view, first
        // exceeds last and nothing is drawn.
        const int firstColumn = std::max(0, left / FhImage::TileEdge);
        const int lastColumn = std::min(right / FhImage::TileEdge + 1, lv->tilesAcross - 1);
        const int firstRow = std::max(0, top / FhImage::TileEdge);
        const int lastRow = std::min(bottom / FhImage::TileEdge + 1, lv->tilesDown - 1);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                TileTextureEntry *entry = requestTile(lv, column, row, depth, img, 0);
                if (!entry || entry->texture == 0 || !(depth == 0 || index <= target + 3))
                    continue;
                bindTileTexture(entry->texture);
                static const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int c = 0; c < 4; ++c) {
                    // Tiles in the last column and row stop at the image's edge, and the texture's
                    // 0..1 is stretched over what remains.
                    const double x = std::min(w, double((column + corners[c][0]) * FhImage::TileEdge));
                    const double y = std::min(h, double((row + corners[c][1]) * FhImage::TileEdge));
                    vertices[2 * c] = float((2.0 * x - w) / h);
                    vertices[2 * c + 1] = float(-(2.0 * y - h) / h);
                }
                gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, quad);
            }
        }
    }
    viewer->checkGlError();
    cache.mutex.unlock();
    program.disableAttributeArray(positionLocation);
    program.disableAttributeArray(texcLocation);
    viewer->prepareFaceCache(0, img);
}
