/*
 * Converts a hotspot's polygon between text and vertices and answers vertex queries from one of
 * two sources. Each query goes through textVertices(): a non-empty polygon text wins and is read
 * through a cache of parsed vertices, while an empty one sends the query to the vertex child views
 * collected at construction.
 */
#include "hlvconfigpanoramapolyhotspot.h"

#include "hlvconfigpanoramaposition.h"
#include "hlvconfigviewlist.h"

namespace {
const QChar VertexSeparator = QLatin1Char('|');
const QChar CoordinateSeparator = QLatin1Char('/');
} // namespace

HlvConfigPanoramaPolyHotspot::HlvConfigPanoramaPolyHotspot(QDomNode node)
    : FhConfigNode(node)
{
    HlvConfigViewList::collect(this, "vertex", m_vertexViews);
}

HlvConfigPanoramaPolyHotspot::~HlvConfigPanoramaPolyHotspot()
{
    qDeleteAll(m_vertexViews);
}

// The vertices (10, 5) and (-20.5, 0) give "10/5|-20.5/0"; an empty list gives an empty text.
QString HlvConfigPanoramaPolyHotspot::polyString(const FhPanoramaVertexList &vertices)
{
    QString text;
    for (const FhPanoramaVertexSPtr &v : vertices) {
        // Each vertex adds at least its slash, so the text is empty only before the first one and
        // no separator leads or trails.
        if (!text.isEmpty())
            text += VertexSeparator;
        text += FhConfigNode::encodeDouble(v->pan) + CoordinateSeparator + FhConfigNode::encodeDouble(v->tilt);
    }
    return text;
}

FhPanoramaVertexList HlvConfigPanoramaPolyHotspot::parsePolyString(const QString &text)
{
    FhPanoramaVertexList result;
    if (text.isEmpty())
        return result;
    const QStringList parts = text.split(VertexSeparator);
    for (const QString &part : parts) {
        const QStringList pieces = part.split(CoordinateSeparator);
        // "10/5|7|x/3|1/2" yields two vertices, (10, 5) and (1, 2): "7" has one piece and "x" is
        // no number. A dropped part moves the later vertices down one index.
        if (pieces.size() != 2)
            continue;
        bool panOk = false;
        bool tiltOk = false;
        const double pan = pieces.at(0).toDouble(&panOk);
        const double tilt = pieces.at(1).toDouble(&tiltOk);
        if (panOk && tiltOk)
            result.append(makePanoramaVertex(pan, tilt));
    }
    return result;
}

const FhPanoramaVertexList *HlvConfigPanoramaPolyHotspot::textVertices() const
{
    const QString text = polyString();
    if (text.isEmpty())
        return nullptr;
    // A non-empty text without a well-formed pair still returns a list, an empty one, so the count
    // is 0 and the vertex views are not consulted.
    if (m_cachedVertices.isEmpty())
        m_cachedVertices = parsePolyString(text);
    return &m_cachedVertices;
}

int HlvConfigPanoramaPolyHotspot::vertexCount() const
{
    if (const FhPanoramaVertexList *vertices = textVertices())
        return int(vertices->size());
    return int(m_vertexViews.size());
}

double HlvConfigPanoramaPolyHotspot::vertexPan(int i) const
{
    if (const FhPanoramaVertexList *vertices = textVertices())
        return i >= 0 && i < vertices->size() ? vertices->at(i)->pan : 0.0;
    return i >= 0 && i < m_vertexViews.size() ? m_vertexViews.at(i)->pan() : 0.0;
}

double HlvConfigPanoramaPolyHotspot::vertexTilt(int i) const
{
    if (const FhPanoramaVertexList *vertices = textVertices())
        return i >= 0 && i < vertices->size() ? vertices->at(i)->tilt : 0.0;
    return i >= 0 && i < m_vertexViews.size() ? m_vertexViews.at(i)->tilt() : 0.0;
}
