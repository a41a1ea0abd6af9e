#pragma once
// GlPanoViewerPainterFlat: draws flat images with an orthographic projection,
// panned and zoomed like a picture (pan and tilt are offsets and fov the
// visible height, in percent of the image height). One quad per tile, levels
// coarse to fine so finer tiles cover coarser ones as they arrive.

#include "glpanoviewerpainter.h"

#include <QOpenGLShaderProgram>

class GlPanoViewerPainterFlat : public GlPanoViewerPainter
{
public:
    explicit GlPanoViewerPainterFlat(GlPanoViewer *viewer);
    ~GlPanoViewerPainterFlat() override;

    int level() override;
    void paint(QSize viewport) override;
    void setPanorama(QSharedPointer<HlvPanorama> panorama) override;

    static QByteArray vertexSource(bool es);
    static QByteArray fragmentSource(bool es);

    QOpenGLShaderProgram program;
    int positionLocation = -1;
    int texcLocation = -1;
    int matrixLocation = -1;
};
