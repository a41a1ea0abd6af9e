#pragma once
// GlPanoViewerPainterEquiCyl: draws equirectangular and cylindrical panoramas
// in a plain rectilinear view. Each visible tile becomes a small mesh on the
// unit sphere or cylinder; the fragment shader turns the interpolated
// position back into the tile's texture coordinate, so the mesh only has to
// cover the tile. Tiles are culled against the view frustum, coarse to fine.

#include "glpanoviewerpainter.h"
#include "viewfrustum.h"

#include <QMatrix4x4>
#include <QOpenGLShaderProgram>

class GlPanoViewerPainterEquiCyl : public GlPanoViewerPainter
{
public:
    explicit GlPanoViewerPainterEquiCyl(GlPanoViewer *viewer);
    ~GlPanoViewerPainterEquiCyl() override;

    void paint(QSize viewport) override;
    void setPanorama(QSharedPointer<HlvPanorama> panorama) override;

    QByteArray fragmentSource(bool cylinder) const;
    QByteArray vertexSource() const;
    static QByteArray fragmentSource(bool cylinder, bool es, bool floatImage);
    static QByteArray vertexSource(bool es);

    void bindProgram(HlvPanorama *panorama);
    void buildTileMesh(const FhTileLevel *level, int column, int row, int k, double margin);
    void buildGridIndices(int k);
    bool isTileVisible(const FhTileLevel *level, int column, int row, double margin);
    void drawTile(const FhTileLevel *level, int column, int row, unsigned int texture);
    void drawVideoFrame();
    // The view matrix of the current frame (perspective and rotations).
    QMatrix4x4 viewMatrix() const;

    int vertexFloatCount = 0;
    int indexCount = 0;
    unsigned int indices[1536];
    float positions[867];
    ViewFrustum frustum;
    double hfov = 360.0;
    int texOffsetLocation = 0;
    int texScaleLocation = 0;
    int tileTextureLocation = 0;
    int tonemapLocation = 0;
    QOpenGLShaderProgram cylinderProgram;
    QOpenGLShaderProgram sphereProgram;

private:
    QOpenGLShaderProgram *typeProgram();
    void setTileUniforms(double left, double top, double w, double h);
};
