#pragma once
// GlPanoViewer: the OpenGL widget that shows one node's panorama and lets the
// user look around in it. It owns the view (pan, tilt, fov, roll; degrees,
// fov in the measure of the fov mode), the view limits, the display
// projection and the leveling; three painters (remap, sphere/cylinder, flat)
// draw the panorama, a per-face tile texture cache holds the tiles' textures
// and a loader thread of its own brings swapped-out tiles back. The panorama
// is held weakly (the node owns it). The editor view and the target viewer
// derive from it and draw their overlays with the primitives below.

#include "fhvideopanorama.h"
#include "glpanotexturecache.h"
#include "hlvpanorama.h"

#include <QElapsedTimer>
#include <QMatrix4x4>
#include <QOpenGLWidget>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>
#include <array>
#include <memory>

class GlPanoLoadWorker;
class GlPanoViewerPainter;
class GlPanoViewerPainterRemap;
class GlPanoViewerPainterEquiCyl;
class GlPanoViewerPainterFlat;
class QOpenGLFunctions;
class QOpenGLShaderProgram;

struct GlViewRecord
{
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 70.0;
    double roll = 0.0;
};

// The video source of a viewer: the Qt Multimedia one, without a parent.
FhVideoPanorama *createVideoPanorama();

// pan/tilt (degrees) at distance r: (-r sin p cos t, r sin t, -r cos p cos t);
// returns z.
double panTiltToVector(double out[3], double pan, double tilt, double r);
// Divides by the length when it is not 0; returns the length.
double normalizeVector(double &x, double &y, double &z);

class GlOverlayPrimitives;
class GlViewMapping;

class GlPanoViewer : public QOpenGLWidget
{
    Q_OBJECT
    // The view's parts, each a class of its own working on the view.
    friend class GlOverlayPrimitives;
    friend class GlViewMapping;

public:
    explicit GlPanoViewer(QWidget *parent = nullptr);
    ~GlPanoViewer() override;

    // ---- virtual hooks of the derived views ---------------------------------------
    virtual void setupPanorama(QSharedPointer<HlvPanorama> panorama);
    // The measure fov values are stored in: 0 vertical, 1 horizontal, 2 diagonal.
    virtual int fovMode() const;
    virtual void setVideoTime(double seconds);
    virtual void updateViewer();
    virtual void setProjection(int projection, int previousProjection, double blend);

    // ---- view -------------------------------------------------------------------------
    void setPan(double pan);
    void setPanUnwrapped(double pan);
    void setTilt(double tilt);
    void setFov(double fov, bool skipLimits = false);
    void setPanLimits(double min, double max);
    void setTiltLimits(double min, double max);
    void setFovLimits(double min, double max, bool minInPixels);
    void setLeveling(double pitch, double roll);
    void animateToProjection(int projection);
    void zoomBy(double steps);
    void startMoveTo(double pan, double tilt, double fov);
    void readWheelSetting();

    double pan() const;
    double tilt() const { return currentView.tilt; }
    double fov() const { return currentView.fov; }
    double verticalFov() const;
    double minimumFov() const;
    bool isFlatPanorama() const;
    bool isOpenGLFailed() const { return glInitialized && gl == nullptr; }
    // Whether this process can make an OpenGL context at all (asked once).
    // Without one a view must never join a window: Qt's backing store of a
    // window with a GL widget then crashes on its first flush.
    static bool openGLAvailable();
    bool isOpenGLES() const { return glInformation.contains(QStringLiteral("ES")); }
    QSharedPointer<FhVideoPanorama> videoPanorama() const { return m_videoPanorama; }
    bool hasVideoPanorama() const;
    bool isVideoPanoramaLoaded() const;
    QSharedPointer<HlvPanorama> boundPanorama() const { return panorama.toStrongRef(); }
    void applyLimits();
    // The step of the frame cycle that advances dragging, easing and zoom keys.
    bool stepNavigation();

    // ---- tile texture cache ----------------------------------------------------------
    void prepareFaceCache(int face, FhTiledImage *image);
    bool uploadTiles();
    void uploadTileTexture(TileTextureEntry *entry);
    void freeAllTextures();
    // Tile entries holding a texture, over all faces (no locking: statistics only).
    int countTextures() const;

    // ---- overlay primitives (pixel space: origin bottom left) --------------------
    void beginTexture2D(float alpha);
    void drawTextureQuad2D(QPointF a, QPointF b, QPointF c, QPointF d);
    void drawTextureSquare2D(float x, float y, float s);
    void drawTextureRect2D(const QRectF &rect);
    void drawTexturePolygon2D(const QPolygonF &polygon);
    void endTexture2D();
    void beginTexture3D(float alpha);
    void drawTexturePlane3D(double pan, double tilt, double rx, double ry, double rz, double fov, QSizeF size,
                            double stretch, bool leveling);
    void endTexture3D();
    void beginColor2D();
    void drawLine2D(QPoint a, QPoint b, const QColor &colour, float alpha);
    void drawPolygon2D(const QList<QPoint> &points, const QColor &colour, float alpha, bool outline);
    void fillRect2D(const QRectF &rect, const QColor &colour, float alpha);
    void endColor2D();
    void beginDashed2D();
    void drawDashedLine2D(QPoint a, QPoint b, const QColor &colour, bool alongX);
    void beginColor3D();
    void drawPolygon3D(const double *points, int count, const QColor &colour, float alpha, bool outline);
    void drawSphereDisc(const QColor &colour, double pan, double tilt, float radius, int rings, float distance,
                        float start);
    void endColor3D();
    void beginVertexColor3D();
    void drawSphereRect(const QColor &colour, double pan, double tilt, float a, float b, int n, float r,
                        float feather);
    void endVertexColor3D();
    void drawCenterCross(const QColor &colour);
    void drawGrid(int divisions, const QColor &colour);
    void setTextureSamplingAndBlend();

    // ---- screen mapping (widget pixels, y down) ------------------------------------
    void screenToViewAngles(int x, int y, double &yaw, double &pitch) const;
    void screenToPanorama(int x, int y, bool applyLeveling, int decimals, double &pan, double &tilt) const;
    // The matrices of the panorama-space families.
    QMatrix4x4 worldMatrix() const;
    QMatrix4x4 projectionMatrix() const;

    int checkGlError();
    void buildShaderProgram(QOpenGLShaderProgram *program, const QByteArray &vertex, const QByteArray &fragment);
    // The painter paintPanorama would use for the bound panorama now; null for none.
    GlPanoViewerPainter *painterFor(int type) const;

    // ---- state shared with the painters and the derived views ---------------------
    GlViewRecord currentView;
    GlViewRecord targetView;
    GlViewRecord dragMomentum;
    GlViewRecord dragStartView;
    GlViewRecord limitMin{-180.0, -90.0, 0.0001, 0.0};
    GlViewRecord limitMax{180.0, 90.0, 170.0, 0.0};
    GlViewRecord moveToView;
    bool checkLimits = true;
    bool minFovInPixels = false;
    int projection = 4;
    int previousProjection = 0;
    double projectionBlend = 1.0;
    int targetProjection = 0;
    double levelPitch = 0.0;
    double levelRoll = 0.0;
    double gamma = 2.2;
    double exposure = 0.0;
    double videoTime = 0.0;
    unsigned int videoTexture = 0;
    bool videoFrameFlipped = false;
    bool invertWheel = false;
    bool dragMode = true;
    bool navigationBlocked = false;
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool zoomInKey = false;
    bool zoomOutKey = false;
    QPoint pressPos;
    QPoint mousePos;
    int momentumFrames = 0;
    int idleCountdown = 1;
    bool moveActive = false;
    int moveElapsedMs = 0;
    GlViewRecord moveStep{0.0, 0.0, 0.0, 0.0};
    double dragPanDelta = 0.0;
    bool dirty = false;
    bool paintChanged = false;
    bool glInitialized = false;
    QOpenGLFunctions *gl = nullptr;
    float framesPerSecond = 0.0f;
    int textureCount = 0;
    int lastPaintedType = 0;
    QWeakPointer<HlvPanorama> panorama;
    QSharedPointer<HlvPanorama> emptyPanorama;
    GlPanoLoadWorker *loadWorker = nullptr;
    std::array<FaceTextureCache, 6> faceCaches;
    unsigned int remapCubeTexture = 0;
    GlPanoViewerPainterRemap *remapPainter = nullptr;
    GlPanoViewerPainterEquiCyl *equiCylPainter = nullptr;
    GlPanoViewerPainterFlat *flatPainter = nullptr;
    QStringList glInformation;
    QByteArray conversionBuffer;
    QTimer timer;
    QElapsedTimer frameTimer;

    QPointer<QOpenGLShaderProgram> textureProgram2D;
    QPointer<QOpenGLShaderProgram> textureProgram3D;
    QPointer<QOpenGLShaderProgram> colorProgram2D;
    QPointer<QOpenGLShaderProgram> colorProgram3D;
    QPointer<QOpenGLShaderProgram> vertexColorProgram3D;
    QPointer<QOpenGLShaderProgram> dashProgram2D;

    // Attribute and uniform locations of the six programs.
    struct ProgramLocations
    {
        int position = -1;
        int texc = -1;
        int color = -1;
        int matrix = -1;
        int local = -1;
        int world = -1;
        int proj = -1;
        int alpha = -1;
        int ucolor = -1;
        int color1 = -1;
        int color2 = -1;
        int isvert = -1;
    };
    ProgramLocations texture2DLoc, texture3DLoc, color2DLoc, color3DLoc, vertexColor3DLoc, dash2DLoc;

signals:
    void changed();
    void videoPanoTimeChanged(double time);

public slots:
    void setCheckLimitsEnabled(bool value);
    void setCheckLimitsDisabled(bool value);
    void setGammaExposure(double gamma, double exposure);
    void refreshAllTextures();
    void markDirty();
    void emitVideoPanoTimeChanged(double time);

protected slots:
    void onTimer();
    void panoImageUpdated();
    void panoImageInvalid();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    void paintPanorama();
    void stepProjectionTransition();
    // The fov-mode factor k (vertical fov = convertFov(fov, projection, k)).
    double fovModeFactor() const;

private:
    void releaseEntryTile(FaceTextureCache &cache, TileTextureEntry *entry, bool panoramaAlive);

    QSharedPointer<FhVideoPanorama> m_videoPanorama;
    QMetaObject::Connection m_updatedConnection;
    QMetaObject::Connection m_invalidConnection;
    std::unique_ptr<GlOverlayPrimitives> m_overlay;
    std::unique_ptr<GlViewMapping> m_mapping;
};

// Sources of the overlay programs (header lines for ES or desktop GL first).
namespace GlPanoViewerShaders {
QByteArray vertexHeader(bool es);
QByteArray fragmentHeader(bool es);
QByteArray textured2DVertex(bool es);
QByteArray textured3DVertex(bool es);
QByteArray vertexColor3DVertex(bool es);
QByteArray dash2DVertex(bool es);
QByteArray textureFragment(bool es);
QByteArray solidColorFragment(bool es);
QByteArray vertexColorFragment(bool es);
QByteArray dashFragment(bool es);
} // namespace GlPanoViewerShaders

// ---- the view's parts ---------------------------------------------------------
// The view's own methods forward to the part that does the work, so the
// painters and the derived views keep calling the view.

#include "gloverlayprimitives.h"
#include "glviewmapping.h"

inline void GlPanoViewer::setTextureSamplingAndBlend() { m_overlay->setTextureSamplingAndBlend(); }
inline void GlPanoViewer::beginTexture2D(float alpha) { m_overlay->beginTexture2D(alpha); }
inline void GlPanoViewer::drawTextureQuad2D(QPointF a, QPointF b, QPointF c, QPointF d)
{
    m_overlay->drawTextureQuad2D(a, b, c, d);
}
inline void GlPanoViewer::drawTextureSquare2D(float x, float y, float s) { m_overlay->drawTextureSquare2D(x, y, s); }
inline void GlPanoViewer::drawTextureRect2D(const QRectF &r) { m_overlay->drawTextureRect2D(r); }
inline void GlPanoViewer::drawTexturePolygon2D(const QPolygonF &polygon) { m_overlay->drawTexturePolygon2D(polygon); }
inline void GlPanoViewer::endTexture2D() { m_overlay->endTexture2D(); }
inline void GlPanoViewer::beginTexture3D(float alpha) { m_overlay->beginTexture3D(alpha); }
inline void GlPanoViewer::drawTexturePlane3D(double p, double t, double rx, double ry, double rz, double w, QSizeF size,
                                             double stretch, bool leveling)
{
    m_overlay->drawTexturePlane3D(p, t, rx, ry, rz, w, size, stretch, leveling);
}
inline void GlPanoViewer::endTexture3D() { m_overlay->endTexture3D(); }
inline void GlPanoViewer::beginColor2D() { m_overlay->beginColor2D(); }
inline void GlPanoViewer::drawLine2D(QPoint a, QPoint b, const QColor &colour, float alpha)
{
    m_overlay->drawLine2D(a, b, colour, alpha);
}
inline void GlPanoViewer::drawPolygon2D(const QList<QPoint> &points, const QColor &colour, float alpha, bool outline)
{
    m_overlay->drawPolygon2D(points, colour, alpha, outline);
}
inline void GlPanoViewer::fillRect2D(const QRectF &r, const QColor &colour, float alpha)
{
    m_overlay->fillRect2D(r, colour, alpha);
}
inline void GlPanoViewer::endColor2D() { m_overlay->endColor2D(); }
inline void GlPanoViewer::beginDashed2D() { m_overlay->beginDashed2D(); }
inline void GlPanoViewer::drawDashedLine2D(QPoint a, QPoint b, const QColor &colour, bool alongX)
{
    m_overlay->drawDashedLine2D(a, b, colour, alongX);
}
inline void GlPanoViewer::beginColor3D() { m_overlay->beginColor3D(); }
inline void GlPanoViewer::drawPolygon3D(const double *points, int count, const QColor &colour, float alpha,
                                        bool outline)
{
    m_overlay->drawPolygon3D(points, count, colour, alpha, outline);
}
inline void GlPanoViewer::drawSphereDisc(const QColor &colour, double p, double t, float g, int n, float r, float s)
{
    m_overlay->drawSphereDisc(colour, p, t, g, n, r, s);
}
inline void GlPanoViewer::endColor3D() { m_overlay->endColor3D(); }
inline void GlPanoViewer::beginVertexColor3D() { m_overlay->beginVertexColor3D(); }
inline void GlPanoViewer::drawSphereRect(const QColor &colour, double p, double t, float a, float b, int n, float r,
                                         float f)
{
    m_overlay->drawSphereRect(colour, p, t, a, b, n, r, f);
}
inline void GlPanoViewer::endVertexColor3D() { m_overlay->endVertexColor3D(); }
inline void GlPanoViewer::drawCenterCross(const QColor &colour) { m_overlay->drawCenterCross(colour); }
inline void GlPanoViewer::drawGrid(int d, const QColor &colour) { m_overlay->drawGrid(d, colour); }
inline QMatrix4x4 GlPanoViewer::worldMatrix() const { return m_mapping->worldMatrix(); }
inline QMatrix4x4 GlPanoViewer::projectionMatrix() const { return m_mapping->projectionMatrix(); }
inline void GlPanoViewer::screenToViewAngles(int x, int y, double &yaw, double &pitch) const
{
    m_mapping->screenToViewAngles(x, y, yaw, pitch);
}
inline void GlPanoViewer::screenToPanorama(int x, int y, bool applyLeveling, int decimals, double &outPan,
                                           double &outTilt) const
{
    m_mapping->screenToPanorama(x, y, applyLeveling, decimals, outPan, outTilt);
}
