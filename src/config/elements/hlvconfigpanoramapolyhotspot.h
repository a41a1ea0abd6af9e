#pragma once
// The polygon of a hotspot: either a polygon text ("polystring", pan/tilt
// pairs joined by "|") or, while that is empty, its vertex child views. Keeps
// the vertices parsed from the text on first use; owns its vertex views.

#include "fhpanoramavertex.h"
#include "hlvconfigviewproperty.h"

#include <QList>

class HlvConfigPanoramaPosition;

class HlvConfigPanoramaPolyHotspot : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(polyString, setPolyString, "polystring", "")
    HLV_PROPERTY_BOOL(useDefaultColor, setUseDefaultColor, "usedefaultcolor", true)
    HLV_PROPERTY_COLOR(backgroundColor, setBackgroundColor, "backgroundcolor", QColor(0, 0, 255, 64))
    HLV_PROPERTY_COLOR(borderColor, setBorderColor, "bordercolor", QColor(0, 0, 255, 255))
public:
    explicit HlvConfigPanoramaPolyHotspot(QDomNode node);
    ~HlvConfigPanoramaPolyHotspot() override;

    // The polygon text of vertices (pan and tilt only, 6 significant digits).
    static QString polyString(const FhPanoramaVertexList &vertices);
    // The well-formed pan/tilt pairs of a polygon text; other parts are skipped.
    static FhPanoramaVertexList parsePolyString(const QString &text);

    // From the cached parse of the text, or from the vertex views while the
    // text is empty. Out-of-range indexes read 0.
    int vertexCount() const;
    double vertexPan(int i) const;
    double vertexTilt(int i) const;

    QList<HlvConfigPanoramaPosition *> &vertexViews() { return m_vertexViews; }
    const QList<HlvConfigPanoramaPosition *> &vertexViews() const { return m_vertexViews; }
    // The vertices parsed from the text so far (filled on first use).
    const FhPanoramaVertexList &cachedVertices() const { return m_cachedVertices; }
    void setCachedVertices(const FhPanoramaVertexList &vertices) { m_cachedVertices = vertices; }

private:
    // The parsed text, filled when the text is non-empty and nothing is cached yet.
    const FhPanoramaVertexList *textVertices() const;

    mutable FhPanoramaVertexList m_cachedVertices;
    QList<HlvConfigPanoramaPosition *> m_vertexViews;
};
