#pragma once
// GlOverlayPrimitives: what the GL view's overlays are drawn with:
// textured and coloured quads, lines, polygons and dashes in pixel space
// (origin bottom left), textured planes, polygons, sphere discs and
// rectangles in panorama space, the centre cross and the grid; each family
// between its begin and end call, with the view's overlay programs.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

class QColor;

class GlPanoViewer;

class GlOverlayPrimitives
{
public:
    explicit GlOverlayPrimitives(GlPanoViewer &view) : m_view(view) {}

    void setTextureSamplingAndBlend();
    void beginTexture2D(float alpha);
    void drawTextureQuad2D(QPointF a, QPointF b, QPointF c, QPointF d);
    void drawTextureSquare2D(float x, float y, float s);
    void drawTextureRect2D(const QRectF &r);
    void drawTexturePolygon2D(const QPolygonF &polygon);
    void endTexture2D();
    void beginTexture3D(float alpha);
    void drawTexturePlane3D(double p, double t, double rx, double ry, double rz, double w, QSizeF size, double stretch,
                            bool leveling);
    void endTexture3D();
    void beginColor2D();
    void drawLine2D(QPoint a, QPoint b, const QColor &colour, float alpha);
    void drawPolygon2D(const QList<QPoint> &points, const QColor &colour, float alpha, bool outline);
    void fillRect2D(const QRectF &r, const QColor &colour, float alpha);
    void endColor2D();
    void beginDashed2D();
    void drawDashedLine2D(QPoint a, QPoint b, const QColor &colour, bool alongX);
    void beginColor3D();
    void drawPolygon3D(const double *points, int count, const QColor &colour, float alpha, bool outline);
    void drawSphereDisc(const QColor &colour, double p, double t, float g, int n, float r, float s);
    void endColor3D();
    void beginVertexColor3D();
    void drawSphereRect(const QColor &colour, double p, double t, float a, float b, int n, float r, float f);
    void endVertexColor3D();
    void drawCenterCross(const QColor &colour);
    void drawGrid(int d, const QColor &colour);

private:
    GlPanoViewer &m_view;
};
