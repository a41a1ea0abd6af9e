/*
 * Draws a panorama through the chain of remap actions that buildChain sets up: destination
 * projection, view rotation, source projection. The chain serves twice. Its GLSL text becomes the
 * fragment shader that finds a pixel's source point, and on the CPU it is walked the other way to
 * find where a tile lands on screen. updateViewUniforms feeds the view to both and has to run for
 * a face before that face's meshes are built or drawn. paint walks the pyramid coarse to fine into
 * a queue, which drawQueued then draws in reverse.
 */
#include "glpanoviewerpainterremap.h"

#include "fhgeometry.h"
#include "glpanoviewer.h"
#include "xfmremapactioncombine.h"
#include "xfmremapactioncropcircle.h"
#include "xfmremapactioncylindrical.h"
#include "xfmremapactionequirectangular.h"
#include "xfmremapactionrectilinear.h"
#include "xfmremapactionrotate.h"

#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>

#ifndef GL_UNPACK_ROW_LENGTH
// OpenGL ES 2 headers can lack this name and the next one, so their values are supplied here.
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif
#ifndef GL_TEXTURE_WRAP_R
#define GL_TEXTURE_WRAP_R 0x8072
#endif

namespace {

QByteArray joinRemapLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// An ES fragment shader has no default precision for float, so one must be declared before the
// first float; highp is optional there, with mediump as the fallback.
QStringList fragmentHeader(bool es)
{
    if (es)
        return {QStringLiteral("#version 100"), QStringLiteral("#define M_PI 3.14159265358979323846"),
                QStringLiteral("#ifdef GL_FRAGMENT_PRECISION_HIGH"), QStringLiteral("precision highp float;"),
                QStringLiteral("#else"), QStringLiteral("precision mediump float;"), QStringLiteral("#endif")};
    return {QStringLiteral("#version 120"), QStringLiteral("#define M_PI 3.14159265358979323846"),
            QStringLiteral("#ifdef GL_FRAGMENT_PRECISION_HIGH"), QStringLiteral("#endif")};
}

// Maps bytes per channel to the GL type of the upload; sizes other than 4 and 2 count as bytes.
int pixelType(int bytesPerChannel)
{
    if (bytesPerChannel == 4)
        return GL_FLOAT;
    if (bytesPerChannel == 2)
        return GL_UNSIGNED_SHORT;
    return GL_UNSIGNED_BYTE;
}

} // namespace

GlPanoViewerPainterRemap::GlPanoViewerPainterRemap(GlPanoViewer *viewer) : GlPanoViewerPainter(viewer) {}

GlPanoViewerPainterRemap::~GlPanoViewerPainterRemap()
{
    remapContext.clear();
}

// Gives levelForResolution the width the view needs: a viewport 1000 wide, a source scale of 2 and
// a device pixel ratio of 2 ask for 2000. The scale comes from the chain as the last
// updateViewUniforms left it.
int GlPanoViewerPainterRemap::level()
{
    double f = viewportSize.width() * double(remapContext.sourceScale()) * 0.5;
    f *= viewer->devicePixelRatioF();
    return levelForResolution(f);
}

// Order matters, since each step works on the result of the one before. The context owns the
// actions; m_rotationStep and m_destinationStep are plain pointers into it, kept so that
// updateViewUniforms can change the view without a rebuild. They are nulled along with the clear
// because the actions they pointed to are gone.
void GlPanoViewerPainterRemap::buildChain(XfmRemapContext &context, HlvPanorama *p)
{
    context.clear();
    m_rotationStep = nullptr;
    m_destinationStep = nullptr;
    const int p1 = viewer->projection;
    const int p2 = viewer->previousProjection;
    XfmRemapActionUPtr destination;
    // A previous projection that is set and differs means a transition is running, so both
    // projections are joined in one step. If either cannot be created, destination stays null.
    if (p2 != 0 && p2 != p1) {
        XfmRemapActionUPtr first = createRemapAction(p1, 90.0f, 1.0f);
        XfmRemapActionUPtr second = createRemapAction(p2, 90.0f, 1.0f);
        if (first && second)
            destination = std::make_unique<XfmRemapActionCombine>(std::move(first), std::move(second), 0.5f);
    } else {
        destination = createRemapAction(p1, 90.0f, 1.0f);
    }
    if (p1 == 5 || p1 == 6 || p1 == 7)
        context.addAction(std::make_unique<XfmRemapActionCropCircle>(0.0f));
    // Without a destination the chain ends here and both step pointers stay null, which
    // updateViewUniforms checks for.
    if (!destination)
        return;
    // The raw pointer is taken before the move, after which destination is empty.
    m_destinationStep = destination.get();
    context.addAction(std::move(destination));
    // The zero angles are placeholders; updateViewUniforms resets the step and sets the real ones.
    auto rotation = std::make_unique<XfmRemapActionRotate>(0.0f, 0.0f, 0.0f);
    m_rotationStep = rotation.get();
    context.addAction(std::move(rotation));
    const int type = p ? p->panoramaType() : 0;
    context.setSourceWrap(false);
    if (type == HlvPanorama::TypeCubeFaces) {
        context.addAction(std::make_unique<XfmRemapActionRectilinear>(90.0f));
    } else if (type == HlvPanorama::TypeCylindrical) {
        context.addAction(std::make_unique<XfmRemapActionCylindrical>(float(p->cylinderHfov)));
        // The source wraps just where its left and right edges meet, at a full 360 degrees. A
        // narrower cylinder has real ends.
        if (p->cylinderHfov == 360.0)
            context.setSourceWrap(true);
    } else if (type == HlvPanorama::TypeEquirectangular) {
        context.addAction(std::make_unique<XfmRemapActionEquirectangular>(360.0f));
        context.setSourceWrap(true);
    } else {
        context.addAction(std::make_unique<XfmRemapActionRectilinear>(90.0f));
    }
}

// Builds the shader texts from the chain. state passes from action to action and gathers their
// uniforms, so the steps are generated in chain order and before state.uniforms is read.
// cubeFragment stays empty unless cube is set.
GlPanoViewerPainterRemap::ShaderTexts GlPanoViewerPainterRemap::shaderTexts(const XfmRemapContext &context, bool es,
                                                                            bool cube, bool floatImage)
{
    ShaderTexts texts;
    XfmShaderState state;
    QList<QByteArray> steps;
    for (XfmRemapAction *action : context.actions())
        steps.append(action->glslSource(state));

    // Both components of dst are divided by the width, which keeps pixels square: x spans -1..1
    // and y the same scaled by height over width, so -0.5..0.5 for 1000 x 500. The added half aims
    // at pixel centres.
    QStringList vertex{es ? QStringLiteral("#version 100") : QStringLiteral("#version 110"),
                       QStringLiteral("varying vec2 dst;"),
                       QStringLiteral("uniform vec2 dstSize;"),
                       QStringLiteral("uniform mat4 matrix;"),
                       QStringLiteral("attribute vec4 vPosition;"),
                       QStringLiteral("void main(void)"),
                       QStringLiteral("{"),
                       QStringLiteral("\tgl_Position = matrix * vPosition;"),
                       QStringLiteral("\tdst.x= -1.0 + 2.0*((vPosition.x + 0.5) / dstSize.x);"),
                       QStringLiteral("\tdst.y= (-1.0 * dstSize.y + 2.0*(vPosition.y + 0.5)) / dstSize.x;"),
                       QStringLiteral("}")};
    texts.vertex = joinRemapLines(vertex);

    QStringList tile = fragmentHeader(es);
    tile << QStringLiteral("varying vec2 dst;") << QStringLiteral("uniform sampler2D tileTexture;")
         << QStringLiteral("uniform vec2 tonemap;") << QStringLiteral("uniform vec2 srcScale;")
         << QStringLiteral("uniform vec2 srcOffset;");
    tile << state.uniforms;
    tile << QStringLiteral("void main()") << QStringLiteral("{") << QStringLiteral("vec4 direction;")
         << QStringLiteral("vec2 src;") << QStringLiteral("vec2 srcCord;") << QStringLiteral("vec2 texc;");
    for (const QByteArray &s : std::as_const(steps))
        tile << QString::fromLatin1(s);
    tile << QStringLiteral("srcCord=src * srcScale + srcOffset;") << QStringLiteral("texc=srcCord;")
         << QStringLiteral("if (");
    // A flat face projection divides by depth, so a direction and its opposite land on the same
    // point; this test keeps the half in front of the face.
    if (cube)
        tile << QStringLiteral("(direction.z<0.0) && ");
    tile << QStringLiteral("(texc.x>=0.0) && (texc.x<=1.0) && (texc.y>=0.0) && (texc.y<=1.0)) {")
         << QStringLiteral("  gl_FragColor = texture2D(tileTexture, texc);");
    // The factor and exponent for alpha are 1, so tone mapping leaves it as it is.
    if (floatImage)
        tile << QStringLiteral("  gl_FragColor = vec4(tonemap[1],tonemap[1],tonemap[1],1.0)*pow(gl_FragColor, "
                               "vec4(tonemap[0],tonemap[0],tonemap[0],1));");
    tile << QStringLiteral("} else {") << QStringLiteral("  discard;") << QStringLiteral("}") << QStringLiteral("}");
    texts.tileFragment = joinRemapLines(tile);

    if (cube) {
        // The second pass starts from a fresh state. Steps are kept until the state reaches the
        // source, because a cube map is sampled by direction and needs no position on a face. Each
        // action still has to run, even when its text is dropped, since that is what advances the
        // state.
        XfmShaderState cubeState;
        QStringList retained;
        for (XfmRemapAction *action : context.actions()) {
            const QByteArray s = action->glslSource(cubeState);
            if (cubeState.state != XfmStateSource)
                retained << QString::fromLatin1(s);
        }
        QStringList cubeText = fragmentHeader(es);
        cubeText << QStringLiteral("varying vec2 dst;") << QStringLiteral("uniform samplerCube cubeTexture;")
                 << QStringLiteral("uniform vec2 tonemap;");
        cubeText << cubeState.uniforms;
        cubeText << QStringLiteral("void main()") << QStringLiteral("{") << QStringLiteral("vec4 direction;")
                 << QStringLiteral("vec2 texc;");
        cubeText << retained;
        // Views look along -z, while uploadCubeTexture puts the front face on the +Z side, so z is
        // flipped before sampling.
        cubeText << QStringLiteral("  direction.z=-direction.z;")
                 << QStringLiteral("  gl_FragColor = textureCube(cubeTexture, direction.xyz);") << QStringLiteral("}");
        texts.cubeFragment = joinRemapLines(cubeText);
    }
    return texts;
}

// The shader texts come from the chain, so the chain is built first. The uniforms go in last, as
// they need linked programs and the step pointers from buildChain.
void GlPanoViewerPainterRemap::setPanorama(QSharedPointer<HlvPanorama> p)
{
    tileProgram.reset(new QOpenGLShaderProgram);
    cubeProgram.reset(new QOpenGLShaderProgram);
    GlPanoViewerPainter::setPanorama(p);
    buildChain(remapContext, p.data());
    remapContext.splitIntoBlocks();
    const bool cube = p && p->panoramaType() == HlvPanorama::TypeCubeFaces;
    const ShaderTexts texts = shaderTexts(remapContext, viewer->isOpenGLES(), cube, p && p->imageFormat() == 4);
    compileProgram(tileProgram.data(), texts.vertex, texts.tileFragment);
    positionLocation = tileProgram->attributeLocation("vPosition");
    if (cube)
        compileProgram(cubeProgram.data(), texts.vertex, texts.cubeFragment);
    updateViewUniforms(p.data(), 0);
}

// Turns the current view into a rotation and a field of view for one face, and gives them to the
// shaders as uniforms and to the chain as step settings. The two must stay in agreement: if they
// differ, a tile's mesh lands beside the pixels that the shader would fill from that tile.
void GlPanoViewerPainterRemap::updateViewUniforms(HlvPanorama *p, int face)
{
    const bool flat = viewer->isFlatPanorama();
    const GlViewRecord &v = viewer->currentView;
    const double pan = flat ? v.pan : normalizePan(v.pan);
    QMatrix4x4 m;
    m.rotate(float(v.roll), 0, 0, -1);
    m.rotate(float(v.tilt), -1, 0, 0);
    m.rotate(float(pan), 0, -1, 0);
    m.rotate(float(-viewer->levelPitch), -1, 0, 0);
    m.rotate(float(viewer->levelRoll), 0, 0, -1);
    // Faces 0 to 3 are the sides, a quarter turn apart; 4 faces up and 5 down.
    if (face >= 0 && face <= 3)
        m.rotate(float(90 * face), 0, -1, 0);
    else if (face == 4)
        m.rotate(-90.0f, -1, 0, 0);
    else if (face == 5)
        m.rotate(90.0f, -1, 0, 0);

    double h = v.fov;
    if (!flat) {
        const double width = viewer->width();
        const double height = std::max(1, viewer->height());
        // k is the ratio of the screen width to the side that the field of view is measured on:
        // the height in mode 0, the diagonal in mode 2, otherwise the width itself. For 1600 x 900
        // that gives 1.78, 0.87 and 1.
        double k = 1.0;
        const int mode = viewer->fovMode();
        if (mode == 0)
            k = width / height;
        else if (mode == 2)
            k = width / std::sqrt(width * width + height * height);
        const double o = convertFov(v.fov, viewer->projection, k);
        // During a transition the field of view slides with the blend: at 0 it is the one for the
        // previous projection, near 1 almost that of the new one.
        if (viewer->previousProjection != 0 && viewer->projectionBlend < 1.0) {
            const double b = viewer->projectionBlend;
            h = (1.0 - b) * convertFov(v.fov, viewer->previousProjection, k) + b * o;
        } else {
            h = o;
        }
    }

    // Takes the angles of the matrix above with opposite signs and in reverse order, the face
    // first. A change to one list needs the same change in the other.
    if (m_rotationStep) {
        m_rotationStep->reset();
        if (face >= 0 && face <= 3)
            m_rotationStep->rotatePan(float(-90 * face));
        else if (face == 4)
            m_rotationStep->rotateTilt(90.0f);
        else if (face == 5)
            m_rotationStep->rotateTilt(-90.0f);
        m_rotationStep->rotateRoll(float(-viewer->levelRoll));
        m_rotationStep->rotateTilt(float(viewer->levelPitch));
        m_rotationStep->rotatePan(float(-pan));
        m_rotationStep->rotateTilt(float(-v.tilt));
        m_rotationStep->rotateRoll(float(-v.roll));
    }

    // Values go to both programs whichever projection is in use; a name that a shader lacks has no
    // location, and GL ignores it.
    for (QOpenGLShaderProgram *program : {tileProgram.data(), cubeProgram.data()}) {
        if (!program || !program->isLinked())
            continue;
        program->bind();
        program->setUniformValue("dstSize", QVector2D(float(viewer->width()), float(viewer->height())));
        program->setUniformValue("matRotate", m);
        // Each projection measures its image half-width differently: at 90 degrees the three
        // values are 1, 1.571 and 0.414.
        program->setUniformValue("rectDstDistance", float(std::tan(h * M_PI / 360.0)));
        program->setUniformValue("fisheyeDistance", float(h * M_PI / 180.0));
        program->setUniformValue("stereoDistance", float(std::tan(h * M_PI / 720.0)));
        program->setUniformValue("rectSrcDistance", 1.0f);
        program->setUniformValue("directionBlend", float(viewer->projectionBlend));
        if (p && p->imageFormat() == 4)
            program->setUniformValue("tonemap", QVector2D(float(1.0 / viewer->gamma),
                                                          float(std::pow(2.0, viewer->exposure))));
    }
    if (viewportSize.isValid())
        remapContext.setDestinationSize(viewportSize);
    if (m_destinationStep)
        m_destinationStep->setFov(float(h));
}

void GlPanoViewerPainterRemap::paint(QSize viewport)
{
    GlPanoViewerPainter::paint(viewport);
    if (!panorama || !gl)
        return;
    const int target = level();
    // An unlinked program is built on the spot; if that fails too, the frame is left undrawn.
    if (tileProgram && tileProgram->isLinked())
        tileProgram->bind();
    else
        setPanorama(panorama);
    if (!tileProgram || !tileProgram->isLinked())
        return;
    m_viewOrtho.setToIdentity();
    // One unit is one viewport pixel with y up, the space in which the meshes are built and from
    // which the vertex shader derives dst.
    m_viewOrtho.ortho(0.0f, float(viewport.width()), 0.0f, float(viewport.height()), -1.0f, 1.0f);
    tileProgram->setUniformValue("matrix", m_viewOrtho);
    drawCount = 0;
    // A transition's combine step is built with a fixed 0.5, while the directionBlend uniform
    // follows projectionBlend, so its meshes get a wider overlap.
    const double widening = dynamic_cast<XfmRemapActionCombine *>(m_destinationStep) ? 0.3 : 0.05;
    const bool cube = panorama->panoramaType() == HlvPanorama::TypeCubeFaces;
    if (cube)
        updateCubeTexture(panorama.data());
    resetTileLists();
    FhTiledImage *img = painterImage(panorama.data(), 0);
    if (!img || img->width() <= 0)
        return;
    // Height over width; drawTile needs it for the vertical offset.
    imageAspect = double(img->height()) / img->width();
    for (int f = 0; f < 6; ++f)
        clearUsed(f);

    clearQueue();
    if (viewer->videoTexture == 0) {
        const int n = img->levelCount();
        const int faces = cube ? 6 : 1;
        for (int i = n - 1; i >= target; --i) {
            for (int f = 0; f < faces; ++f) {
                FhTiledImage *image = painterImage(panorama.data(), f);
                FaceTextureCache &cache = viewer->faceCaches[size_t(f)];
                cache.mutex.lock();
                // The mesh below goes through the chain, so its rotation must be set for this face
                // first.
                updateViewUniforms(panorama.data(), f);
                viewer->checkGlError();
                // Faces may have pyramids of different height; one without this level sits out,
                // and its mutex is released first.
                if (!image || i >= image->levelCount()) {
                    cache.mutex.unlock();
                    continue;
                }
                const FhTileLevel *lv = image->level(i);
                const int t = image->levelCount() - 1 - i;
                // Cells per side shrink with depth, as finer tiles bend less on screen: for a cube
                // 16 up to depth 1, then 8, 4, 2, 1; otherwise 16 up to depth 4 and then the same
                // halving.
                int k = 16;
                if (cube && t > 1)
                    k = 16 >> std::min(t - 1, 30);
                else if (!cube && t > 4)
                    k = 16 >> std::min(t - 4, 30);
                k = std::max(k, 1);
                GlTileList &list = tileLists[size_t(f)];
                // Once more than 50 draws are queued, no further tiles are taken from the lists.
                // The cube map counts as six.
                while (drawCount <= 50 && !list.isEmpty()) {
                    const QPair<int, int> tile = list.takeLast();
                    indexCount = 0;
                    vertexFloatCount = 0;
                    if (t > 0) {
                        buildTileMesh(lv, tile.first, tile.second, k, f, widening);
                        buildGridIndices(k);
                        // Without a single cell on screen the tile is dropped, and its children
                        // with it, since the continue skips pushChildTiles.
                        if (indexCount == 0) {
                            noteTile(f, i, tile.first, tile.second, WalkOffScreen);
                            continue;
                        }
                    } else {
                        // The coarsest tile is drawn over the whole viewport without a mesh, and
                        // the shader discards what lies outside it.
                        buildScreenQuad();
                    }
                    if (!cube || t > 0) {
                        TileTextureEntry *entry = requestTile(lv, tile.first, tile.second, t, image, f);
                        // Draws the coarsest level and the four finest wanted ones; those between
                        // are requested and their children followed, but they are not drawn.
                        if (entry && entry->texture != 0 && (t == 0 || i <= target + 3)) {
                            queueDraw(f, lv, i, tile.first, tile.second, entry->texture, vertices, vertexFloatCount,
                                      indices, indexCount);
                            noteTile(f, i, tile.first, tile.second, WalkDrawn);
                            ++drawCount;
                        } else {
                            noteTile(f, i, tile.first, tile.second, WalkShown);
                        }
                    } else {
                        // The cube map stands for every face's coarsest tile.
                        noteTile(f, i, tile.first, tile.second, WalkShown);
                        // One draw covers all six faces, so face 0 alone queues it. Texture 0
                        // marks the entry as the cube map for drawQueued.
                        if (f == 0 && viewer->remapCubeTexture != 0 && cubeProgram) {
                            queueDraw(f, lv, i, tile.first, tile.second, 0, vertices, vertexFloatCount, indices,
                                      indexCount);
                            drawCount += 6;
                        }
                    }
                    if (i > 0)
                        pushChildTiles(image, i, tile.first, tile.second);
                }
                // If the draw limit ended the loop early, tiles are left in the list and the swap
                // moves them into nextTiles, so it has to be cleared before the next face or level
                // uses it.
                std::swap(tileLists[size_t(f)], nextTiles);
                nextTiles.clear();
                cache.mutex.unlock();
            }
        }
        drawQueued();
    } else {
        updateViewUniforms(panorama.data(), 0);
        // buildScreenQuad appends, so the counters must be zero before the call.
        indexCount = vertexFloatCount = 0;
        buildScreenQuad();
        drawVideoFrame();
    }
    if (cube) {
        for (int f = 0; f < 6; ++f)
            viewer->prepareFaceCache(f, painterImage(panorama.data(), f));
    } else {
        viewer->prepareFaceCache(0, img);
    }
    // The walk and the draws leave the view turned to some face; this returns the uniforms and the
    // chain to face 0.
    updateViewUniforms(panorama.data(), 0);
    gl->glDisable(GL_CULL_FACE);
    tileProgram->release();
}

// Finds where a tile lands on screen by sending a grid of its points through the chain. The tile's
// position goes in as dstX and dstY, and the screen position comes out as srcX and srcY, in units
// of half the viewport width. k may be 16 at most: points has room for 17 x 17.
void GlPanoViewerPainterRemap::buildTileMesh(const FhTileLevel *lv, int column, int row, int k, int face,
                                             double widening)
{
    QRectF rect = tileAngularRect(lv, column, row, 1.0);
    double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    if (panoramaType == HlvPanorama::TypeEquirectangular) {
        top = std::clamp(top, -0.5, 0.5);
        bottom = std::clamp(bottom, -0.5, 0.5);
    }
    if (panoramaType == HlvPanorama::TypeEquirectangular || panoramaType == HlvPanorama::TypeCylindrical) {
        left = std::clamp(left, -1.0, 1.0);
        right = std::clamp(right, -1.0, 1.0);
    }
    const double w = right - left;
    const double h = bottom - top;
    double sx = 0.0, sy = 0.0;
    int counted = 0;
    double points[289][2];
    int n = 0;
    for (int i = 0; i <= k; ++i) {
        for (int j = 0; j <= k; ++j, ++n) {
            XfmPixelState p;
            p.state = XfmStateDestination;
            p.dstX = left + w * j / k;
            p.dstY = top + h * i / k;
            p.srcFace = face;
            p.dstFace = face;
            if (!remapContext.walkBackward(p) || !std::isfinite(p.srcX) || !std::isfinite(p.srcY)) {
                // A rejected point keeps its slot, marked by NaN in x, so that the grid numbering
                // in buildGridIndices still holds.
                points[n][0] = std::nan("");
                points[n][1] = 0.0;
                continue;
            }
            points[n][0] = p.srcX;
            points[n][1] = p.srcY;
            // Near the limit of a projection points shoot off toward infinity; leaving out those
            // beyond 10 keeps them from dragging the centre away.
            if (std::fabs(p.srcX) <= 10.0 && std::fabs(p.srcY) <= 10.0) {
                sx += p.srcX;
                sy += p.srcY;
                ++counted;
            }
        }
    }
    // The mesh is enlarged about its centre, because straight cell edges cut corners off a curved
    // outline; the shader discards the surplus. With no usable centre it stays as it is.
    double cx = 0.0, cy = 0.0, e = widening;
    if (counted > 0) {
        cx = sx / counted;
        cy = sy / counted;
    } else {
        e = 0.0;
    }
    const double wv = viewportSize.width();
    const double hv = viewportSize.height();
    vertexFloatCount = 0;
    for (int v = 0; v < n; ++v) {
        const double dx = points[v][0];
        const double dy = points[v][1];
        if (std::isnan(dx)) {
            vertices[vertexFloatCount++] = std::nanf("");
            vertices[vertexFloatCount++] = 0.0f;
            continue;
        }
        // Both axes scale by the width, as in the vertex shader, and y is flipped to point up. For
        // a width of 1000, widening 0.05 and centre 0, dx = 0.5 gives 762.5 instead of 750.
        vertices[vertexFloatCount++] = float(wv / 2.0 + wv * (dx + e * (dx - cx)) / 2.0);
        vertices[vertexFloatCount++] = float(hv / 2.0 - wv * (dy + e * (dy - cy)) / 2.0);
    }
}

// Has to follow buildTileMesh with the same k, since it reads the vertices to decide which cells
// to keep. An indexCount of 0 tells paint that the tile is off screen.
void GlPanoViewerPainterRemap::buildGridIndices(int k)
{
    indexCount = 0;
    const float wv = float(viewportSize.width());
    const float hv = float(viewportSize.height());
    auto v = [k](int r, int c) { return unsigned(r * (k + 1) + c); };
    for (int c = 0; c < k; ++c) {
        for (int r = 0; r < k; ++r) {
            const unsigned corners[4] = {v(r, c), v(r + 1, c), v(r + 1, c + 1), v(r, c + 1)};
            bool anyInvalid = false;
            bool left = false, right = false, below = false, above = false;
            for (unsigned corner : corners) {
                const float x = vertices[2 * corner];
                const float y = vertices[2 * corner + 1];
                if (std::isnan(x)) {
                    anyInvalid = true;
                    continue;
                }
                // Each flag says that some corner lies on the inner side of one screen edge. A
                // cell is dropped if all its corners are beyond the same edge; one that misses the
                // screen only past a corner may be kept, which costs little.
                left |= x < wv;
                right |= x >= 0.0f;
                below |= y < hv;
                above |= y >= 0.0f;
            }
            // A cell with a rejected corner would stretch to a NaN position;
            // its neighbours cover what it would have shown.
            if (anyInvalid || !(left && right && below && above))
                continue;
            indices[indexCount++] = corners[0];
            indices[indexCount++] = corners[1];
            indices[indexCount++] = corners[2];
            indices[indexCount++] = corners[0];
            indices[indexCount++] = corners[2];
            indices[indexCount++] = corners[3];
        }
    }
}

// Appends the four viewport corners and two triangles at the current counters. The indices start
// from 0, so it works on an empty mesh only.
void GlPanoViewerPainterRemap::buildScreenQuad()
{
    const float wv = float(viewportSize.width());
    const float hv = float(viewportSize.height());
    const float quad[8] = {0, 0, wv, 0, 0, hv, wv, hv};
    for (int i = 0; i < 8; ++i)
        vertices[vertexFloatCount++] = quad[i];
    const unsigned order[6] = {0, 3, 2, 0, 1, 3};
    for (unsigned o : order)
        indices[indexCount++] = o;
}

// Sets the mapping from src to this tile's texture. f is half the image width in tiles, so src.x *
// f + f is a position counted in tiles; taking off the column leaves the place within the tile.
void GlPanoViewerPainterRemap::drawTile(const FhTileLevel *lv, int column, int row, unsigned int texture)
{
    if (!tileProgram || !tileProgram->isLinked())
        return;
    tileProgram->bind();
    tileProgram->setUniformValue("tileTexture", 0);
    const double w = lv->width;
    const double h = lv->height;
    const double edge = FhImage::TileEdge;
    // The last column and row may be partly filled, and the texture covers just the filled part.
    // For an image 2.5 tiles wide, column 2 has cx = 0.5 and f = 1.25, so src.x = 1 gives (1.25 +
    // 1.25 - 2) / 0.5 = 1, the texture's right edge.
    const double cx = column == lv->tilesAcross - 1 ? (w - edge * column) / edge : 1.0;
    const double cy = row == lv->tilesDown - 1 ? (h - edge * row) / edge : 1.0;
    const double f = w * 0.5 / edge;
    // The vertical centre is half the height in tiles. The scale still uses f on both axes, since
    // src.y is measured in half widths too.
    const double g = panoramaType == HlvPanorama::TypeCubeFaces ? f : f * imageAspect;
    tileProgram->setUniformValue("srcOffset", QVector2D(float((f - column) / cx), float((g - row) / cy)));
    tileProgram->setUniformValue("srcScale", QVector2D(float(f / cx), float(f / cy)));
    bindTileTexture(texture);
    tileProgram->enableAttributeArray(positionLocation);
    tileProgram->setAttributeArray(positionLocation, GL_FLOAT, vertices, 2);
    viewer->checkGlError();
    gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    tileProgram->disableAttributeArray(positionLocation);
    tileProgram->release();
    ++drawCount;
}

// Draws the queue from its end, finest tiles first, and skips entries that finer tiles cover.
// Saved meshes are copied back to vertices and indices, from which the draw methods read.
void GlPanoViewerPainterRemap::drawQueued()
{
    if (queued.empty())
        return;
    // The walk counted these draws as it queued them, and the draw methods count again, so the
    // earlier number is put back at the end.
    const int counted = drawCount;
    beginFineToCoarse();
    int face = -1;
    for (auto it = queued.crbegin(); it != queued.crend(); ++it) {
        FhTiledImage *image = painterImage(panorama.data(), it->face);
        if (it->texture == 0) {
            // The cube map can be skipped only if the coarsest tile of all six faces is covered; a
            // face without an image counts as not covered.
            bool hidden = true;
            for (int f = 0; f < 6 && hidden; ++f) {
                FhTiledImage *faceImage = painterImage(panorama.data(), f);
                hidden = faceImage && covered(faceImage, f, faceImage->levelCount() - 1, 0, 0);
            }
            if (hidden)
                continue;
        } else if (childrenCover(image, it->face, it->levelIndex, it->column, it->row)) {
            continue;
        }
        // Setting the view is needed only when the face changes, and neighbours in the queue often
        // share one.
        if (it->face != face) {
            face = it->face;
            updateViewUniforms(panorama.data(), face);
        }
        std::copy_n(queuedVertices.data() + it->firstVertexFloat, it->vertexFloats, vertices);
        std::copy_n(queuedIndices.data() + it->firstIndex, it->indexCount, indices);
        vertexFloatCount = it->vertexFloats;
        indexCount = it->indexCount;
        if (it->texture == 0) {
            cubeProgram->bind();
            // paint gives the projection to tileProgram alone, so the cube program receives it
            // here.
            cubeProgram->setUniformValue("matrix", m_viewOrtho);
            viewer->checkGlError();
            drawCubeMap();
        } else {
            drawTile(it->level, it->column, it->row, it->texture);
        }
    }
    endFineToCoarse();
    drawCount = counted;
}

// src.x from -1 to 1 maps to 0..1, and src.y of a 2:1 image, -0.5 to 0.5, to the full height.
void GlPanoViewerPainterRemap::drawVideoFrame()
{
    if (tileProgram && tileProgram->isLinked()) {
        tileProgram->bind();
        tileProgram->setUniformValue("tileTexture", 0);
        float b;
        // With two stacked images the scale is halved and the offset is the middle of one half:
        // 0.25 reads texture y 0..0.5, 0.75 reads 0.5..1.
        if (panorama && panorama->stereo) {
            tileProgram->setUniformValue("srcOffset", QVector2D(0.5f, panorama->primaryFirst ? 0.75f : 0.25f));
            b = 0.5f;
        } else {
            tileProgram->setUniformValue("srcOffset", QVector2D(0.5f, 0.5f));
            b = 1.0f;
        }
        // src.y grows downward, so an unflipped frame, whose top is at texture y = 1, needs a
        // negative scale.
        if (!viewer->videoFrameFlipped)
            b = -b;
        tileProgram->setUniformValue("srcScale", QVector2D(0.5f, b));
    }
    bindTileTexture(viewer->videoTexture);
    gl->glBlendFunc(GL_ONE, GL_ZERO);
    tileProgram->enableAttributeArray(positionLocation);
    tileProgram->setAttributeArray(positionLocation, GL_FLOAT, vertices, 2);
    gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    tileProgram->disableAttributeArray(positionLocation);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ++drawCount;
}

// Draws the current mesh, the viewport quad that paint queued, with the cube program. The caller
// has set the matrix and the view beforehand.
void GlPanoViewerPainterRemap::drawCubeMap()
{
    viewer->checkGlError();
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, viewer->remapCubeTexture);
    if (!viewer->isOpenGLES()) {
        // Clamping keeps filtering from reaching across to the opposite edge of a face.
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    }
    // Only one image size is uploaded, and GL's default minifying filter expects mipmaps, without
    // which the texture would count as incomplete.
    gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    viewer->checkGlError();
    if (!cubeProgram || !cubeProgram->isLinked())
        return;
    cubeProgram->bind();
    const int pos = cubeProgram->attributeLocation("vPosition");
    cubeProgram->enableAttributeArray(pos);
    cubeProgram->setAttributeArray(pos, GL_FLOAT, vertices, 2);
    viewer->checkGlError();
    gl->glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    viewer->checkGlError();
    cubeProgram->disableAttributeArray(pos);
    cubeProgram->release();
    viewer->checkGlError();
    drawCount += 6;
}

// Creates the cube map once the coarsest tile of all six faces can be read, and uploads it again
// when one of them changes. Until then it returns without a texture, and the next frame tries
// again.
void GlPanoViewerPainterRemap::updateCubeTexture(HlvPanorama *p)
{
    const unsigned int existing = viewer->remapCubeTexture;
    bool all = true;
    bool changed = false;
    FhImageTile *holders[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (int f = 0; f < 6; ++f) {
        FhTiledImage *image = p->faces[size_t(f)].data();
        if (!image || image->width() <= 0 || image->height() <= 0)
            return;
        FaceTextureCache &cache = viewer->faceCaches[size_t(f)];
        QMutexLocker locker(&cache.mutex);
        const int coarsest = image->levelCount() - 1;
        TileTextureEntry *entry = requestTile(image->level(coarsest), 0, 0, coarsest, image, f);
        if (entry && existing != 0) {
            // Compares the tile's change stamp with the one last uploaded; one changed face is
            // enough to upload the six again.
            if (entry->tile->changeStamp() != entry->uploadedVersion) {
                entry->uploadedVersion = entry->tile->changeStamp();
                changed = true;
            }
            holders[f] = entry->tile.data();
        } else if (entry) {
            FhImageTile *tile = entry->tile.data();
            const FhTileState state = tile->state();
            // tryLock keeps painting from waiting for a busy tile. The state is read again under
            // the lock, because it may have changed since the first look.
            if (state != FhTileState::Empty && state != FhTileState::Computing && tile->mutex()->tryLock()) {
                const FhTileState now = tile->state();
                tile->mutex()->unlock();
                if (now != FhTileState::Swapped && tile->owner() == image) {
                    image->readTile(tile, false, false);
                    entry->uploadedVersion = tile->changeStamp();
                    entry->pinned = true;
                    holders[f] = tile;
                }
            }
        }
        // One face without a usable tile makes the set incomplete for this frame.
        all = all && holders[f];
    }
    if (!all)
        return;
    if (existing == 0)
        viewer->remapCubeTexture = uploadCubeTexture(viewer, holders, -1);
    else if (changed)
        uploadCubeTexture(viewer, holders, int(existing));
}

// Fills the six sides from the given tiles, in a new texture if id is -1 and otherwise in the
// existing one. The size is taken from the first tile and used for all sides, so the faces have to
// match in size.
unsigned int uploadCubeTexture(GlPanoViewer *viewer, FhImageTile *tiles[6], int id)
{
    QOpenGLFunctions *gl = viewer->gl;
    GLuint texture = GLuint(id);
    if (id == -1)
        gl->glGenTextures(1, &texture);
    FhTiledImage *image = tiles[0]->owner();
    int column = 0, row = 0, levelIndex = 0;
    const FhTileLevel *lv = image->tileLevelAndPosition(tiles[0]->index(), &column, &row, &levelIndex);
    int width = FhImage::TileEdge, height = FhImage::TileEdge;
    if (lv) {
        // A level smaller than a tile fills just part of it, and only that part is uploaded.
        if (column == lv->tilesAcross - 1)
            width = lv->width - FhImage::TileEdge * column;
        if (row == lv->tilesDown - 1)
            height = lv->height - FhImage::TileEdge * row;
    }
    const int type = pixelType(image->bytesPerChannel());
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    // Rows in tile memory are a full tile edge long even if fewer pixels are used; without this GL
    // would read the rows skewed.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, FhImage::TileEdge);
    // GL orders the sides +X, -X, +Y, -Y, +Z, -Z, which here are right, left, up, down, front and
    // back: faces 1, 3, 4, 5, 0, 2.
    static const int sources[6] = {1, 3, 4, 5, 0, 2};
    // In the display's sRGB, as the tile road uploads them.
    const int channelBytes = image->bytesPerChannel();
    QByteArray converted;
    for (int i = 0; i < 6; ++i) {
        const void *data = tiles[sources[i]]->memory();
        // Float data and images without a profile go up as they are, and so does a tile whose
        // conversion fails. One buffer can serve all sides because glTexImage2D has read the
        // pixels by the time it returns.
        if (data && channelBytes != 4 && !tiles[sources[i]]->owner()->iccProfile().isEmpty()) {
            converted.resize(qsizetype(FhImageTile::PixelCount) * 4 * channelBytes);
            if (FhImage::convertPixelsToSrgb(tiles[sources[i]]->owner()->iccProfile(), channelBytes, data,
                                             converted.data(), FhImageTile::PixelCount))
                data = converted.constData();
        }
        gl->glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA, width, height, 0, GL_RGBA, type, data);
    }
    // The row length is context-wide state and would skew later uploads if it were left set.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    viewer->checkGlError();
    return texture;
}
