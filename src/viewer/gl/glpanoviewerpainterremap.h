#pragma once
// GlPanoViewerPainterRemap: draws every panorama the sphere/cylinder painter
// cannot (cube faces in any projection, spheres and cylinders in fisheye or
// stereographic views and while a projection change blends). The fragment
// shader maps each window pixel through the remap chain (destination
// projection, rotation, source projection) generated from the same steps the
// processor-side remapping uses; a tile is drawn as a window-space mesh that
// covers its footprint, found by walking the tile's grid backwards through the
// chain. A cube's coarsest level is one cube-map pass over the window.

#include "glpanoviewerpainter.h"
#include "xfmremapcontext.h"

#include <QOpenGLShaderProgram>
#include <QMatrix4x4>
#include <QSharedPointer>

class XfmRemapAction;
class XfmRemapActionRotate;

class GlPanoViewerPainterRemap : public GlPanoViewerPainter
{
public:
    explicit GlPanoViewerPainterRemap(GlPanoViewer *viewer);
    ~GlPanoViewerPainterRemap() override;

    int level() override;
    void paint(QSize viewport) override;
    void setPanorama(QSharedPointer<HlvPanorama> panorama) override;

    // The chain for the viewer's projection pair and the panorama type.
    void buildChain(XfmRemapContext &context, HlvPanorama *panorama);
    void updateViewUniforms(HlvPanorama *panorama, int face);
    XfmRemapAction *destinationStep() const { return m_destinationStep; }
    XfmRemapActionRotate *rotationStep() const { return m_rotationStep; }

    struct ShaderTexts
    {
        QByteArray vertex;
        QByteArray tileFragment;
        // Empty unless the panorama has cube faces.
        QByteArray cubeFragment;
    };
    // The programs' texts for a prepared chain.
    static ShaderTexts shaderTexts(const XfmRemapContext &context, bool es, bool cube, bool floatImage);

    void buildTileMesh(const FhTileLevel *level, int column, int row, int k, int face, double widening);
    void buildGridIndices(int k);
    void buildScreenQuad();
    void drawTile(const FhTileLevel *level, int column, int row, unsigned int texture);
    void drawVideoFrame();
    void drawCubeMap();
    void updateCubeTexture(HlvPanorama *panorama);
    // Draws the queued meshes finest first (texture 0: the cube map).
    void drawQueued();

    double imageAspect = 0.5;
    int positionLocation = 65535;
    unsigned int indices[1536];
    float vertices[578];
    QSharedPointer<QOpenGLShaderProgram> tileProgram;
    QSharedPointer<QOpenGLShaderProgram> cubeProgram;
    int indexCount = 0;
    int vertexFloatCount = 0;
    XfmRemapContext remapContext;

private:
    XfmRemapActionRotate *m_rotationStep = nullptr;
    XfmRemapAction *m_destinationStep = nullptr;
    QMatrix4x4 m_viewOrtho;
};

// Uploads six tiles (faces 0..5) as a cube map; id -1 makes a new texture.
unsigned int uploadCubeTexture(GlPanoViewer *viewer, FhImageTile *tiles[6], int id);
