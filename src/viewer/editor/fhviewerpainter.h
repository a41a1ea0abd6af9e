#pragma once
// FhViewerPainter: what the editor view draws over the panorama the base
// view drew: the compass and north markers, the element passes (point and
// polygon hotspots, patches, pinned media with their sound fields, lens
// flares, the active element's frame last), load progress, centre marker,
// grid and the tool panel; and the built-in artwork used when the
// application's resources carry no overlay icon.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class FhPanoramaElementPatch;
class FhPanoramaElementPinnedMedia;
class FhPanoramaElementPointHotspot;
class FhPanoramaElementPolyHotspot;
class QOpenGLTexture;
struct FhCorner;

class FhPanoramaViewer;

class FhViewerPainter
{
public:
    explicit FhViewerPainter(FhPanoramaViewer &view) : m_view(view) {}

    // Icons of our own for overlay resources the application does not carry.
    static QImage builtInOverlayArtwork(const QString &resource);
    // A 140 x 100 transparent button image with a rounded frame and a caption.
    static QImage autoPlaceButton(const QString &caption, bool highlighted);
    QOpenGLTexture *overlayTexture(const QString &name) const;
    QOpenGLTexture *elementIcon(const QString &family, bool active, bool locked, bool hovered) const;
    void drawIconAt(QOpenGLTexture *texture, double x, double y, double halfSize, float alpha);
    bool elementScreenPoint(double elPan, double elTilt, bool levelled, double &x, double &y) const;
    // Everything over the panorama the base view drew, in drawing order.
    void drawOverlays();
    void drawCompass();
    void drawNorthAlignmentMarkers();
    void drawHotspots(bool activeOnly);
    void draw3dHotspot(FhPanoramaElementPointHotspot *hs);
    QColor polygonColour(FhPanoramaElementPolyHotspot *poly, bool fill) const;
    void drawPolygonHotspot(FhPanoramaElementPolyHotspot *poly);
    void drawQuadOutline(const QList<FhCorner> &corners, bool locked, bool withHandles);
    QList<FhCorner> patchCorners(FhPanoramaElementPatch *patch) const;
    void drawActivePatchFrame(FhPanoramaElementPatch *patch);
    void drawPatches(bool activeOnly);
    void drawActivePinnedMediaFrame(FhPanoramaElementPinnedMedia *media);
    void drawPinnedElements(bool activeOnly);
    void drawLoadProgress();
    // The 1024 x 40 load progress label, elided to what the view can show.
    static QImage progressLabelImage(const QString &label, int viewWidth);
    void drawToolPanel();

    // The load caption's texture: deleted with the view's context current,
    // or forgotten when a new context replaces the old one.
    void releaseTextures();
    void forgetTextures();

private:
    FhPanoramaViewer &m_view;
    // The load caption, drawn again only when its text changes.
    QImage m_progressCaptionImage;
    QOpenGLTexture *m_progressCaptionTexture = nullptr;
    QString m_progressCaptionText;
};
