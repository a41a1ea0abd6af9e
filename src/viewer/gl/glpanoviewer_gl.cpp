/*
 * Draws a panorama in a QOpenGLWidget: shader sources are put together for desktop GL or ES, and
 * each frame goes to one of three painters picked by panorama type and projection. initializeGL
 * and setupPanorama may run in either order, since whichever comes second hands the panorama to
 * the painters. paintGL first steps navigation, then paints with the textures already present, and
 * uploads tiles last, so a new tile shows in a later frame at the earliest. The panorama is read
 * through toStrongRef() on each use and can expire in between; an empty panorama takes the place
 * of a null one.
 */
#include "glpanoviewer.h"

#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhgeometry.h"
#include "fhimagehelpers.h"
#include "glpanoloadworker.h"
#include "glpanoviewerpainterequicyl.h"
#include "glpanoviewerpainterflat.h"
#include "glpanoviewerpainterremap.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPainter>

namespace GlPanoViewerShaders {

namespace {

// Vertex lines carry their own line break, so the joined text has empty
// lines between them; fragment lines do not.
QByteArray vertexText(bool es, const QStringList &body)
{
    QStringList lines{vertexHeader(es)};
    for (const QString &l : body)
        lines << l + QLatin1Char('\n');
    return lines.join(QLatin1Char('\n')).toLatin1();
}

// The ES header spans several lines, so it is split first and each part becomes a list element of
// its own; joining restores the same breaks. With ownBreaks each body line gets a second break, as
// in vertexText.
QByteArray fragmentText(bool es, const QStringList &body, bool ownBreaks = false)
{
    QStringList lines = QString::fromLatin1(fragmentHeader(es)).split(QLatin1Char('\n'));
    for (const QString &l : body)
        lines << (ownBreaks ? l + QLatin1Char('\n') : l);
    return lines.join(QLatin1Char('\n')).toLatin1();
}

} // namespace

// GLSL accepts #version only ahead of all other code, so this must stay the first list element. It
// has no line break of its own; the join adds it.
QByteArray vertexHeader(bool es)
{
    return es ? QByteArrayLiteral("#version 100") : QByteArrayLiteral("#version 110");
}

// ES fragment shaders have no default float precision, so one is declared where highp exists. In
// shaders built without that macro, float varyings and uniforms need their own qualifier, as
// v_texc has.
QByteArray fragmentHeader(bool es)
{
    return es ? QByteArrayLiteral("#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#endif")
              : QByteArrayLiteral("#version 120");
}

QByteArray textured2DVertex(bool es)
{
    return vertexText(es, {"attribute vec4 a_position;", "attribute vec2 a_texc;", "varying vec2 v_texc;",
                           "uniform mat4 matrix;", "uniform lowp float u_alpha;", "void main() {",
                           "\tv_texc = a_texc;", "\tgl_Position = matrix * a_position;", "}"});
}

// The matrices apply from right to left: local first, then world, then projection. Here u_alpha is
// declared but not read; ES wants the same precision for a uniform that both stages declare, so
// keep it lowp in both.
QByteArray textured3DVertex(bool es)
{
    return vertexText(es, {"attribute vec4 a_position;", "attribute vec2 a_texc;", "varying vec2 v_texc;",
                           "uniform mat4 matrix_local;", "uniform mat4 matrix_world;", "uniform mat4 matrix_proj;",
                           "uniform lowp float u_alpha;", "void main() {", "\tv_texc = a_texc;",
                           "\tgl_Position = matrix_proj * matrix_world * matrix_local * a_position;", "}"});
}

QByteArray vertexColor3DVertex(bool es)
{
    return vertexText(es, {"attribute vec4 a_position;", "attribute vec4 a_color;", "varying vec4 v_color;",
                           "uniform mat4 matrix_local;", "uniform mat4 matrix_world;", "uniform mat4 matrix_proj;",
                           "uniform lowp float u_alpha;", "void main() {", "\tv_color = a_color;",
                           "\tgl_Position = matrix_proj * matrix_world * matrix_local * a_position;", "}"});
}

QByteArray dash2DVertex(bool es)
{
    return vertexText(es, {"attribute vec4 a_position;", "uniform mat4 matrix;", "uniform lowp float u_alpha;",
                           "varying mediump vec2 v_xy;", "void main() {", "\tgl_Position = matrix * a_position;",
                           " v_xy = a_position.xy;", "}"});
}

QByteArray textureFragment(bool es)
{
    return fragmentText(es, {"uniform sampler2D s_texture;", "uniform lowp float u_alpha;",
                             "varying mediump vec2 v_texc;", "void main(void) {", "\tlowp vec4 c;",
                             "\tc = texture2D( s_texture, v_texc);", "\tgl_FragColor.rgb= c.rgb;",
                             "\tgl_FragColor.a= c.a*u_alpha;", "}"});
}

QByteArray solidColorFragment(bool es)
{
    return fragmentText(es, {"uniform lowp float u_alpha;", "uniform lowp vec3 u_color;", "void main(void) {",
                             "\tgl_FragColor = vec4(u_color, u_alpha);", "}"});
}

// Alpha comes from the vertex colour alone, so setting u_alpha has no effect on this program.
QByteArray vertexColorFragment(bool es)
{
    return fragmentText(es, {"varying vec4 v_color;", "void main(void) {", "\tgl_FragColor = v_color;", "}"});
}

// Stripes are one unit wide in the untransformed a_position coordinates, along y if u_isvert is
// above 0 and along x otherwise. At x = 3.5 the mod gives 1.5 and picks u_color1; at x = 4.2 it
// gives 0.2 and picks u_color2. GLSL mod rounds down, so the pattern carries on unbroken below
// zero: -0.5 gives 1.5.
QByteArray dashFragment(bool es)
{
    return fragmentText(es,
                        {"varying mediump vec2 v_xy;", "uniform lowp float u_isvert;", "uniform lowp vec4 u_color1;",
                         "uniform lowp vec4 u_color2;", "void main(void) {",
                         "\tgl_FragColor = mod(u_isvert > 0.0 ? v_xy.y : v_xy.x, 2.0) >= 1.0 ? u_color1 : u_color2;",
                         "}"},
                        true);
}

} // namespace GlPanoViewerShaders

// Reads errors until GL reports none, because glGetError hands back one flag per call. Errors from
// earlier calls show up here too, so the place that logs one is not always the place that caused
// it. Returns the number read, or 0 without GL functions.
int GlPanoViewer::checkGlError()
{
    if (!gl)
        return 0;
    int count = 0;
    for (GLenum e = gl->glGetError(); e != GL_NO_ERROR; e = gl->glGetError()) {
        ++count;
        if (e == 1280)
            qDebug() << "OpenGL Error Invalid enum! " << e;
        else if (e == 1281)
            qDebug() << "OpenGL Error Invalid value! " << e;
        else if (e == 1284)
            qDebug() << "OpenGL Error Stack Underflow! " << e;
        else
            qDebug() << "OpenGL Error" << e;
        // Ends the loop after 1001 reads, should the driver go on reporting an error for ever.
        if (count > 1000)
            break;
    }
    return count;
}

// Needs a current context. Old shaders are removed first, so the same program object can be built
// again. A failed step is only logged and the next one still runs, so callers get no failure
// result. The program is left bound at the end.
void GlPanoViewer::buildShaderProgram(QOpenGLShaderProgram *program, const QByteArray &vertex,
                                      const QByteArray &fragment)
{
    if (!program)
        return;
    program->removeAllShaders();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex))
        qDebug() << "Error Vertex shader:" << program->log();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment))
        qDebug() << "Error Fragment shader:" << program->log();
    if (!program->link())
        qDebug() << "Error shader linking:" << program->log();
    if (!program->bind())
        qDebug() << "Error shader binding:" << program->log();
}

bool GlPanoViewer::openGLAvailable()
{
    // The static local makes the probe run once; later calls return the stored result, a failure
    // included.
    static const bool available = [] {
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        // The surface takes the format the context really got, since makeCurrent needs the two to
        // be compatible.
        surface.setFormat(context.format());
        surface.create();
        const bool current = surface.isValid() && context.makeCurrent(&surface);
        if (current)
            context.doneCurrent();
        return current;
    }();
    return available;
}

// Qt calls this with the context current, and again if the widget gets a new context, for instance
// after moving to another top-level window. The worker and the program objects are therefore
// created only if absent, while GL state, shaders and locations are set up each time.
void GlPanoViewer::initializeGL()
{
    glInitialized = true;
    QOpenGLContext *ctx = context();
    const bool es = ctx && ctx->isOpenGLES();
    if (es)
        qWarning() << "OpenGL ES Context!";
    glInformation.clear();
    gl = ctx ? ctx->functions() : nullptr;
    QString vendor, renderer;
    if (gl) {
        vendor = QString::fromLatin1(reinterpret_cast<const char *>(gl->glGetString(GL_VENDOR)));
        renderer = QString::fromLatin1(reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER)));
        if (es)
            glInformation << QStringLiteral("ES");
    }
    QImage face = placeholderCubeFace(2);
    {
        QPainter painter(&face);
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(QColor(QStringLiteral("#555")));
        painter.drawText(QRect(5, face.height() - 13, 1000, 20), Qt::AlignLeft,
                         QStringLiteral("OpenGL: ") + glInformation.join(QLatin1Char(',')));
    }
    if (emptyPanorama && emptyPanorama->faces[2])
        emptyPanorama->faces[2]->fromQImage(face, 1);
    // The flag set at the top stays true on this path, which is why setupPanorama tests gl as well
    // before it touches the painters.
    if (!gl) {
        FhAsker::information(QString(), glInformation.join(QLatin1Char('\n')));
        qWarning() << "Could not obtain required OpenGL 2.0 context version";
        return;
    }
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->setGlInformation(vendor, renderer, glInformation.join(QStringLiteral(", ")));
    QOpenGLWidget::initializeGL();

    // With no depth or stencil test, what is drawn later covers what was drawn earlier, mixed by
    // its alpha.
    gl->glDisable(GL_DEPTH_TEST);
    checkGlError();
    gl->glDisable(GL_STENCIL_TEST);
    checkGlError();
    gl->glEnable(GL_BLEND);
    checkGlError();
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    checkGlError();
    gl->glClearStencil(0);

    if (!loadWorker) {
        loadWorker = new GlPanoLoadWorker(this);
        loadWorker->start(QThread::InheritPriority);
    }

    using namespace GlPanoViewerShaders;
    // The viewer is the parent and so owns the program; the QPointer turns null if the object is
    // deleted, and a new one is then made.
    auto make = [this](QPointer<QOpenGLShaderProgram> &program, const QByteArray &v, const QByteArray &f) {
        if (!program)
            program = new QOpenGLShaderProgram(this);
        buildShaderProgram(program, v, f);
    };
    make(textureProgram2D, textured2DVertex(es), textureFragment(es));
    make(textureProgram3D, textured3DVertex(es), textureFragment(es));
    make(colorProgram2D, textured2DVertex(es), solidColorFragment(es));
    make(colorProgram3D, textured3DVertex(es), solidColorFragment(es));
    make(vertexColorProgram3D, vertexColor3DVertex(es), vertexColorFragment(es));
    make(dashProgram2D, dash2DVertex(es), dashFragment(es));

    // Locations are fixed by linking, so this must run after the builds and again after each
    // relink. A name that a program lacks gives -1, such as u_color1 in the texture programs.
    auto locate = [](QOpenGLShaderProgram *p, ProgramLocations &l) {
        l.position = p->attributeLocation("a_position");
        l.texc = p->attributeLocation("a_texc");
        l.color = p->attributeLocation("a_color");
        l.matrix = p->uniformLocation("matrix");
        l.local = p->uniformLocation("matrix_local");
        l.world = p->uniformLocation("matrix_world");
        l.proj = p->uniformLocation("matrix_proj");
        l.alpha = p->uniformLocation("u_alpha");
        l.ucolor = p->uniformLocation("u_color");
        l.color1 = p->uniformLocation("u_color1");
        l.color2 = p->uniformLocation("u_color2");
        l.isvert = p->uniformLocation("u_isvert");
    };
    locate(textureProgram2D, texture2DLoc);
    locate(textureProgram3D, texture3DLoc);
    locate(colorProgram2D, color2DLoc);
    locate(colorProgram3D, color3DLoc);
    locate(vertexColorProgram3D, vertexColor3DLoc);
    locate(dashProgram2D, dash2DLoc);
    // Each build leaves its program bound, so after six builds the dash program is the one to
    // release.
    dashProgram2D->release();

    // Painters that missed setupPanorama for want of a context get it now.
    if (QSharedPointer<HlvPanorama> p = panorama.toStrongRef()) {
        remapPainter->setPanorama(p);
        equiCylPainter->setPanorama(p);
        flatPainter->setPanorama(p);
    }
}

void GlPanoViewer::resizeGL(int w, int h)
{
    if (gl) {
        const qreal r = devicePixelRatioF();
        gl->glViewport(0, 0, int(w * r), int(h * r));
    }
    applyLimits();
    emit changed();
}

void GlPanoViewer::paintEvent(QPaintEvent *event)
{
    QOpenGLWidget::paintEvent(event);
}

void GlPanoViewer::paintGL()
{
    QOpenGLWidget::paintGL();
    if (!isValid())
        return;
    const qreal r = devicePixelRatioF();
    if (gl) {
        gl->glViewport(0, 0, int(width() * r), int(height() * r));
        checkGlError();
    }
    // Cleared before the steps below, so that a change flagged while this frame is made is not
    // lost.
    dirty = false;
    gl = context() ? context()->functions() : nullptr;
    if (!gl) {
        qWarning() << "Could not obtain required OpenGL context version";
        return;
    }
    // Navigation advances before the visibility test, so it also steps in a call that then draws
    // nothing. The |= keeps a change already noted.
    paintChanged |= stepNavigation();
    if (!isVisible())
        return;
    if (frameTimer.isValid()) {
        const qint64 n = frameTimer.restart();
        // Whole milliseconds are divided, so 16 ms gives 62. A gap of 0 ms would divide by zero
        // and leaves the last value in place.
        if (n > 0)
            framesPerSecond = float(1000 / n);
    } else {
        frameTimer.start();
    }
    gl->glClearColor(0, 0, 0, 1);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    paintPanorama();
    checkGlError();
    paintChanged |= uploadTiles();
    checkGlError();
}

// Picks the painter for a type; null for an unknown type means only the cleared background shows.
// Equirectangular and cylindrical images use equiCylPainter for projections 0 and 4 once the blend
// is complete, or during it if it began at 0. So going from 0 to 4 at blend 0.5 stays with
// equiCylPainter, while 4 to 0 uses remapPainter until the blend reaches 1.0.
GlPanoViewerPainter *GlPanoViewer::painterFor(int type) const
{
    switch (type) {
    case HlvPanorama::TypeCubeFaces:
        return remapPainter;
    case HlvPanorama::TypeEquirectangular:
    case HlvPanorama::TypeCylindrical:
        if ((projection == 0 || projection == 4) && (projectionBlend == 1.0 || previousProjection == 0))
            return equiCylPainter;
        return remapPainter;
    case HlvPanorama::TypeFlat:
        return flatPainter;
    default:
        return nullptr;
    }
}

void GlPanoViewer::paintPanorama()
{
    QSharedPointer<HlvPanorama> p = panorama.toStrongRef();
    if (!p) {
        lastPaintedType = 0;
        return;
    }
    const int type = p->panoramaType();
    // Textures cached for one panorama type are not carried over to another, as a different
    // painter may take over.
    if (type != lastPaintedType)
        freeAllTextures();
    if (GlPanoViewerPainter *painter = painterFor(type))
        painter->paint(size());
    lastPaintedType = type;
}

// Binds a new panorama, or the empty one for a null pointer or a panorama that is itself null.
// Binding the one already in place returns early and keeps its textures. It works before any
// context exists: caches and connections are set now, and initializeGL serves the painters later.
void GlPanoViewer::setupPanorama(QSharedPointer<HlvPanorama> p)
{
    if (context())
        makeCurrent();
    QSharedPointer<HlvPanorama> bound = panorama.toStrongRef();
    if (p && p == bound)
        qDebug() << "setup Panorama for the same pano called";
    if (!p || p->isNull())
        p = emptyPanorama;
    if (p == bound)
        return;
    panorama = p;
    freeAllTextures();
    // Without this, signals from the previous panorama would still trigger a setup here.
    disconnect(m_updatedConnection);
    disconnect(m_invalidConnection);
    m_updatedConnection = connect(p.data(), &HlvPanorama::imageUpdated, this, &GlPanoViewer::panoImageUpdated);
    m_invalidConnection = connect(p.data(), &HlvPanorama::imageInvalid, this, &GlPanoViewer::panoImageInvalid);
    const int type = p->panoramaType();
    int faces = 0;
    if (type == HlvPanorama::TypeEquirectangular || type == HlvPanorama::TypeCylindrical)
        faces = 1;
    else if (type == HlvPanorama::TypeCubeFaces)
        faces = 6;
    // Cube faces fill six caches and the two single-image types fill the first. A flat panorama
    // binds none here; prepareFaceCache sets the image when called for it.
    for (int f = 0; f < faces; ++f) {
        FhTiledImage *image = type == HlvPanorama::TypeCubeFaces ? p->faces[size_t(f)].data()
                                                                 : p->primaryImage().data();
        if (!image)
            continue;
        QMutexLocker locker(&faceCaches[size_t(f)].mutex);
        faceCaches[size_t(f)].image = image;
    }
    if (context() && glInitialized && gl) {
        remapPainter->setPanorama(p);
        equiCylPainter->setPanorama(p);
        flatPainter->setPanorama(p);
    }
    // Pan is taken as an angle except for flat panoramas. Both views get the wrapped value, so the
    // target does not end up whole turns away from the current view.
    if (type != HlvPanorama::TypeFlat) {
        const double wrapped = normalizePan(currentView.pan);
        if (wrapped != currentView.pan) {
            currentView.pan = targetView.pan = wrapped;
            applyLimits();
            emit changed();
        }
    }
    applyLimits();
    markDirty();
}

// The bound panorama is passed back in, so this has an effect only when it has expired or become
// null; the empty one then replaces it.
void GlPanoViewer::panoImageUpdated()
{
    setupPanorama(panorama.toStrongRef());
}

void GlPanoViewer::panoImageInvalid()
{
    setupPanorama(QSharedPointer<HlvPanorama>());
}
