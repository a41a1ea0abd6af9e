/*
 * Declares a hotspot that adds an outline and two colours to the shared hotspot data. The vertices
 * are held through shared pointers, so copying goes through copyVertices, which makes new ones.
 */
#pragma once
// A polygon hotspot: a hotspot over an area given by its vertices.

#include "fhpanoramaelementhotspot.h"
#include "fhpanoramavertex.h"

#include <QColor>

class FhPanoramaElementPolyHotspot : public FhPanoramaElementHotspot
{
    Q_OBJECT
public:
    FhPanoramaElementPolyHotspot();
    FhPanoramaElementPolyHotspot(const FhPanoramaElementPolyHotspot &other);
    ~FhPanoramaElementPolyHotspot() override;

    int elementKind() const override;
    void copyValues(const FhPanoramaElementPolyHotspot &other);
    void loadFromConfig(HlvConfigPanoramaHotspotItem *cfg);
    void saveToConfig(HlvConfigPanoramaHotspotItem *cfg) const;

    // Hands out the list itself, so a caller's change reaches the element at once and no signal
    // tells of it.
    FhPanoramaVertexList &vertices() { return m_vertices; }
    const FhPanoramaVertexList &vertices() const { return m_vertices; }
    void addVertex(double pan, double tilt);
    bool useDefaultColor() const { return m_useDefaultColor; }
    void setUseDefaultColor(bool v) { m_useDefaultColor = v; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &c) { m_backgroundColor = c; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c) { m_borderColor = c; }

private:
    void copyVertices(const FhPanoramaVertexList &source);
    // Vertices and colours: all the polygon kind adds.
    void copyPolygonPart(const FhPanoramaElementPolyHotspot &other);

    FhPanoramaVertexList m_vertices;
    bool m_useDefaultColor = true;
    // Alpha 64 of 255 makes the fill about a quarter opaque, so what lies behind shows through;
    // the border at 255 is solid.
    QColor m_backgroundColor = QColor(0, 0, 255, 64);
    QColor m_borderColor = QColor(0, 0, 255, 255);
};
