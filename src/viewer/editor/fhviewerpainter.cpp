// Overlay drawing of the editor view: compass, element passes (ghost, point
// and polygon hotspots, patches, pinned media with sound fields, lens
// flares), load progress, centre marker, grid and the tool panel, over the
// panorama the base view draws. Also the built-in artwork used when the
// application's image resources do not carry an overlay icon.

#include "fhviewerpainter.h"
#include "fhviewerangles.h"

#include "fhpanoramaviewer.h"

#include "fhautoplaceposition.h"
#include "fhgeometry.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QOpenGLFunctions>
#include <QOpenGLTexture>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace {

using FhViewerAngles::Rad;

QColor stateColour(const QString &name)
{
    if (name.contains(QLatin1String("_red")))
        return QColor(228, 77, 38);
    if (name.contains(QLatin1String("_yellow")))
        return QColor(232, 191, 84);
    if (name.contains(QLatin1String("_grey")))
        return QColor(150, 150, 150);
    return QColor(69, 112, 173);
}

// True for hotspots linking to the project's highlighted node.
bool linksToHighlighted(const FhPanoramaElementHotspot *hs, const HlvPanoramaProjectSPtr &p)
{
    if (!p || hs->linkType() != 2)
        return false;
    const FhPanoramaNodeSPtr highlighted = p->highlightNode();
    const QString url = hs->url();
    return highlighted && url.size() >= 2 && url.mid(1, url.size() - 2) == highlighted->nodeId();
}

} // namespace

QImage FhViewerPainter::builtInOverlayArtwork(const QString &resource)
{
    const QString name = QFileInfo(resource).completeBaseName();
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = stateColour(name);
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(30);
    painter.setFont(font);
    auto letter = [&](const QString &text, const QColor &pen) {
        painter.setPen(pen);
        painter.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, text);
    };
    auto badge = [&](const QString &text) {
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
        letter(text, Qt::white);
    };
    if (name.startsWith(QLatin1String("hotspot"))) {
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(6, 6, 52, 52));
    } else if (name.startsWith(QLatin1String("patch"))) {
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(colour);
        painter.drawRect(QRectF(8, 8, 48, 48));
    } else if (name.startsWith(QLatin1String("sound"))) {
        badge(QStringLiteral("S"));
    } else if (name.startsWith(QLatin1String("video_source"))) {
        badge(QStringLiteral("V"));
    } else if (name.startsWith(QLatin1String("image"))) {
        badge(QStringLiteral("I"));
    } else if (name.startsWith(QLatin1String("web"))) {
        badge(QStringLiteral("W"));
    } else if (name.startsWith(QLatin1String("lensflare"))) {
        painter.setPen(QPen(colour, 4));
        for (int i = 0; i < 4; ++i)
            painter.drawLine(
                QLineF(QPointF(32, 32) + QPointF(28 * std::cos(i * M_PI / 4), 28 * std::sin(i * M_PI / 4)),
                       QPointF(32, 32) - QPointF(28 * std::cos(i * M_PI / 4), 28 * std::sin(i * M_PI / 4))));
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(18, 18, 28, 28));
    } else if (name == QLatin1String("compass")) {
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(40, 40, 40, 160));
        painter.drawEllipse(QRectF(3, 3, 58, 58));
        painter.setBrush(QColor(228, 77, 38));
        painter.drawPolygon(QPolygonF({QPointF(32, 4), QPointF(40, 32), QPointF(24, 32)}));
    } else if (name == QLatin1String("north") || name == QLatin1String("east") || name == QLatin1String("west") ||
               name == QLatin1String("south")) {
        letter(name.left(1).toUpper(), name == QLatin1String("north") ? QColor(228, 77, 38) : QColor(Qt::white));
    } else if (name.contains(QLatin1String("handle"))) {
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(Qt::white);
        if (name.startsWith(QLatin1String("rotate")))
            painter.drawEllipse(QRectF(8, 8, 48, 48));
        else
            painter.drawRect(QRectF(8, 8, 48, 48));
    } else if (name == QLatin1String("video_pinning_bg")) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                painter.fillRect(QRect(x * 8, y * 8, 8, 8), (x + y) % 2 ? QColor(90, 90, 90) : QColor(160, 160, 160));
    } else if (name == QLatin1String("Tool_show") || name == QLatin1String("Tool_hide")) {
        painter.setPen(QPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(8, 18, 48, 28));
        if (name == QLatin1String("Tool_hide"))
            painter.drawLine(QLineF(8, 56, 56, 8));
        else
            painter.setBrush(Qt::white), painter.drawEllipse(QRectF(24, 24, 16, 16));
    } else if (name == QLatin1String("MapTool")) {
        badge(QStringLiteral("M"));
    } else if (name.startsWith(QLatin1String("Tool_"))) {
        static const QMap<QString, QString> letters{
            {QStringLiteral("Tool_Select"), QStringLiteral("X")},
            {QStringLiteral("Tool_Patches"), QStringLiteral("A")},
            {QStringLiteral("Tool_PointHS"), QStringLiteral("P")},
            {QStringLiteral("Tool_PolyHS"), QStringLiteral("O")},
            {QStringLiteral("Tool_Sounds"), QStringLiteral("S")},
            {QStringLiteral("Tool_Images"), QStringLiteral("I")},
            {QStringLiteral("Tool_Videos"), QStringLiteral("V")},
            {QStringLiteral("Tool_WebElements"), QStringLiteral("W")},
            {QStringLiteral("Tool_Lensflares"), QStringLiteral("F")},
        };
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(60, 60, 60));
        painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
        letter(letters.value(name), Qt::white);
    } else {
        return QImage();
    }
    if (name.endsWith(QLatin1String("_locked"))) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(26, 26, 12, 12));
    }
    return image;
}

QImage FhViewerPainter::autoPlaceButton(const QString &caption, bool highlighted)
{
    QImage image(140, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor fill = highlighted ? QColor(90, 90, 90, 220) : QColor(40, 40, 40, 200);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 2, 136, 96), 10, 10);
    painter.drawText(QRect(6, 6, 128, 88), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return image;
}

QOpenGLTexture *FhViewerPainter::overlayTexture(const QString &name) const
{
    return m_view.overlayTextures().value(name);
}

// The icon texture of an element family: red while active (its locked
// variant when locked), blue otherwise; each lightened while hovered.
QOpenGLTexture *FhViewerPainter::elementIcon(const QString &family, bool active, bool locked, bool hovered) const
{
    QString name = active ? (locked ? family + QStringLiteral("_locked") : family) : family + QStringLiteral("_active");
    if (hovered)
        name += QStringLiteral("_hover");
    return m_view.overlayTextures().value(name);
}

void FhViewerPainter::drawIconAt(QOpenGLTexture *texture, double x, double y, double halfSize, float alpha)
{
    if (!texture)
        return;
    m_view.beginTexture2D(alpha);
    texture->bind();
    m_view.drawTextureSquare2D(float(x), float(y), float(halfSize));
    m_view.endTexture2D();
}

bool FhViewerPainter::elementScreenPoint(double elPan, double elTilt, bool levelled, double &x, double &y) const
{
    if (m_view.isFlatPanorama()) {
        const QPoint s = m_view.flatToScreen(elPan, elTilt);
        x = s.x();
        y = s.y();
        return true;
    }
    return m_view.projectToScreen(elPan, elTilt, x, y, levelled);
}

void FhViewerPainter::drawOverlays()
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const bool editable = m_view.isEditingPossible();
    const bool flat = m_view.isFlatPanorama();
    m_view.gl->glEnable(GL_BLEND);
    m_view.gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_view.gl->glStencilMask(0xFF);
    m_view.gl->glClearStencil(0);
    m_view.gl->glClear(GL_STENCIL_BUFFER_BIT);
    // 1. Compass: on, or while the set-north key is held.
    if (editable && !m_view.mapToolMode() && !flat && (m_view.showCompass() || m_view.gestures().setNorthKeyDown))
        drawCompass();
    m_view.checkGlError();
    // 2. While setting north only the automatically placed markers.
    if (editable && !m_view.mapToolMode() && m_view.gestures().setNorthKeyDown && !flat) {
        drawNorthAlignmentMarkers();
    } else if (editable && !m_view.mapToolMode() && p) {
        if (flat) {
            drawHotspots(false);
        } else {
            drawPatches(false);
            drawHotspots(false);
            drawPinnedElements(false);
        }
        FhPanoramaElement *active = p->activePanoramaElement();
        if (qobject_cast<FhPanoramaElementPatch *>(active))
            drawPatches(true);
        else if (qobject_cast<FhPanoramaElementHotspot *>(active))
            drawHotspots(true);
        else if (qobject_cast<FhPanoramaElementPinned *>(active))
            drawPinnedElements(true);
    }
    m_view.checkGlError();
    drawLoadProgress();
    m_view.checkGlError();
    if (m_view.showCenterMarker())
        m_view.drawCenterCross(m_view.mapToolMode() ? QColor(Qt::red) : QColor(127, 127, 127, 255));
    m_view.checkGlError();
    if ((m_view.showGrid() || m_view.navigationBlocked) && !m_view.mapToolMode())
        m_view.drawGrid(m_view.gridLines(), m_view.gridColor());
    m_view.checkGlError();
    drawToolPanel();
    m_view.checkGlError();
}

void FhViewerPainter::drawCompass()
{
    const double north = m_view.panNorth();
    const std::pair<const char *, double> labels[] = {
        {"north", north}, {"east", north - 90}, {"west", north + 90}, {"south", north + 180}};
    for (const auto &[name, labelPan] : labels) {
        double x = 0, y = 0;
        if (m_view.projectToScreen(labelPan, 0, x, y))
            drawIconAt(overlayTexture(QString::fromLatin1(name)), x, y, 80, 1.0f);
    }
    double nx = 0, ny = 0;
    QOpenGLTexture *rose = overlayTexture(QStringLiteral("compass"));
    if (!rose || !m_view.projectToScreen(0, -90, nx, ny))
        return;
    const double a = (north - m_view.pan()) * Rad;
    auto corner = [&](double cx, double cy) {
        return QPointF(nx + cx * std::cos(a) - cy * std::sin(a), ny + cx * std::sin(a) + cy * std::cos(a));
    };
    m_view.beginTexture2D(1.0f);
    rose->bind();
    m_view.drawTextureQuad2D(corner(-120, -120), corner(120, -120), corner(120, 120), corner(-120, 120));
    m_view.endTexture2D();
}

void FhViewerPainter::drawNorthAlignmentMarkers()
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!m_view.currentNode() || !p)
        return;
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el);
        if (!hs || !hs->autoPlace())
            continue;
        double x = 0, y = 0;
        if (!m_view.projectToScreen(FhAutoPlacePosition::pan(*hs, p), FhAutoPlacePosition::tilt(*hs, p), x, y))
            continue;
        m_view.gl->glLineWidth(3.0f);
        m_view.beginColor2D();
        m_view.drawLine2D(QPoint(int(x), int(y)), QPoint(int(x), int(y) + 60), QColor(Qt::red), 1.0f);
        m_view.endColor2D();
    }
}

void FhViewerPainter::drawHotspots(bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!m_view.currentNode() || !p || !m_view.isEditingPossible())
        return;
    const bool flat = m_view.isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    const bool pointsShown = m_view.shownHere(ToolPointHotspots);
    if (!activeOnly && !flat && pointsShown) {
        const FhPanoramaNodeSPtr highlighted = p->highlightNode();
        for (const FhGhostHotspot *ghost : m_view.ghostHotspots()) {
            double x = 0, y = 0;
            if (!m_view.projectToScreen(ghost->pan, ghost->tilt, x, y))
                continue;
            const QString name = ghost->highlighted                            ? QStringLiteral("hotspot_grey_hover")
                                 : (highlighted && ghost->node == highlighted) ? QStringLiteral("hotspot_highlighted")
                                                                               : QStringLiteral("hotspot_grey");
            drawIconAt(overlayTexture(name), x, y, 22, 1.0f);
        }
    }
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el);
        if (!hs || !pointsShown || (activeOnly && el != active))
            continue;
        const bool isActive = el == active;
        const bool hasImage = !hs->customImage().isEmpty();
        if (hasImage && hs->use3D() && isActive && !flat) {
            if (!hs->customImageTexture())
                hs->loadCustomImageTexture(m_view.currentNode());
            draw3dHotspot(hs);
        }
        const float alpha = hasImage && !isActive && !hs->use3D() ? 0.6f : 1.0f;
        QOpenGLTexture *icon = nullptr;
        if (isActive)
            icon = elementIcon(QStringLiteral("hotspot"), true, hs->autoPlace(), hs->isHovered());
        else if (hs->isHovered())
            icon = overlayTexture(QStringLiteral("hotspot_active_hover"));
        else if (linksToHighlighted(hs, p))
            icon = overlayTexture(QStringLiteral("hotspot_highlighted"));
        else
            icon = overlayTexture(QStringLiteral("hotspot_active"));
        double x = 0, y = 0;
        if (!elementScreenPoint(flat ? hs->pan() : FhAutoPlacePosition::pan(*hs, p),
                                flat ? hs->tilt() : FhAutoPlacePosition::tilt(*hs, p), false, x, y))
            continue;
        if (hasImage && !hs->use3D()) {
            if (!hs->customImageTexture())
                hs->loadCustomImageTexture(m_view.currentNode());
        }
        if (hasImage && !hs->use3D() && hs->customImageTexture()) {
            const QRectF rect(x - hs->width() / 2.0, y - hs->height() / 2.0, hs->width(), hs->height());
            m_view.beginTexture2D(alpha);
            hs->customImageTexture()->bind();
            m_view.drawTextureRect2D(rect);
            m_view.endTexture2D();
            if (isActive && !flat) {
                const QColor blue(69, 112, 173, 255);
                m_view.beginColor2D();
                const QPoint c[4] = {rect.bottomLeft().toPoint(), rect.bottomRight().toPoint(),
                                     rect.topRight().toPoint(), rect.topLeft().toPoint()};
                for (int i = 0; i < 4; ++i)
                    m_view.drawLine2D(c[i], c[(i + 1) % 4], blue, 1.0f);
                m_view.endColor2D();
                for (const QPoint &corner : c)
                    drawIconAt(overlayTexture(QStringLiteral("resizehandle")), corner.x(), corner.y(), 8, 1.0f);
            }
        } else {
            drawIconAt(icon, x, y, 22, alpha);
        }
    }
    if (m_view.shownHere(ToolPolygonHotspots)) {
        for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
            auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(el);
            if (poly && (!activeOnly || el == active))
                drawPolygonHotspot(poly);
        }
    }
    if (!activeOnly && !flat && m_view.dropState().showAutoPlaceButtons) {
        const QString first =
            m_view.dropState().autoPlaceHovered ? QStringLiteral("autoplace_highlighted") : QStringLiteral("autoplace");
        const QString second = m_view.dropState().autoPlaceBothWaysHovered ? QStringLiteral("autoplacebothways_highlighted")
                                                               : QStringLiteral("autoplacebothways");
        const double w = m_view.width(), h = m_view.height();
        const QSizeF size = m_view.autoPlaceImage().size();
        m_view.beginTexture2D(1.0f);
        if (QOpenGLTexture *t = overlayTexture(first)) {
            t->bind();
            m_view.drawTextureRect2D(QRectF(w - size.width(), h - size.height(), size.width(), size.height()));
        }
        if (QOpenGLTexture *t = overlayTexture(second)) {
            t->bind();
            m_view.drawTextureRect2D(QRectF(w - size.width(), h - 2 * size.height(), size.width(), size.height()));
        }
        m_view.endTexture2D();
    }
}

void FhViewerPainter::draw3dHotspot(FhPanoramaElementPointHotspot *hs)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    QOpenGLTexture *texture = hs->customImageTexture();
    if (!texture || hs->height() <= 0)
        return;
    const double hsPan = FhAutoPlacePosition::pan(*hs, p), hsTilt = FhAutoPlacePosition::tilt(*hs, p);
    const double aspect = double(hs->width()) / hs->height();
    const double hsFov = hs->fov() > 0 ? hs->fov() : 100.0;
    m_view.beginTexture3D(1.0f);
    texture->bind();
    m_view.drawTexturePlane3D(hsPan, hsTilt, 0, 0, 0, hsFov, QSizeF(aspect, 1), 100, false);
    m_view.endTexture3D();
    const double xs[4] = {-aspect / 2, aspect / 2, aspect / 2, -aspect / 2};
    const double ys[4] = {0.5, 0.5, -0.5, -0.5};
    QList<FhCorner> corners;
    for (int i = 0; i < 4; ++i)
        corners.append(
            m_view.quadCorner(FhCorner{xs[i], ys[i], 0}, hsPan, hsTilt, 0, 0, 0, hsFov, QSizeF(aspect, 1), 100, false));
    drawQuadOutline(corners, false, true);
}

QColor FhViewerPainter::polygonColour(FhPanoramaElementPolyHotspot *poly, bool fill) const
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const bool isActive = p && p->activePanoramaElement() == poly;
    if (isActive)
        return poly->isHovered() ? m_view.activePolyHsColor().lighter(120) : m_view.activePolyHsColor();
    if (poly->isHovered())
        return m_view.inactivePolyHsColor().lighter(120);
    if (linksToHighlighted(poly, p)) {
        QColor c(QStringLiteral("#E8BF54"));
        if (fill)
            c.setAlpha(127);
        return c;
    }
    return m_view.inactivePolyHsColor();
}

void FhViewerPainter::drawPolygonHotspot(FhPanoramaElementPolyHotspot *poly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const bool flat = m_view.isFlatPanorama();
    const bool isActive = p && p->activePanoramaElement() == poly;
    QList<std::pair<double, double>> vertices;
    for (const FhPanoramaVertexSPtr &v : poly->vertices())
        vertices.append({v->pan, v->tilt});
    if (m_view.drag().editMode == m_view.DrawPolygon && isActive)
        vertices.append({m_view.drag().polygonRubberPan, m_view.drag().polygonRubberTilt});
    if (vertices.isEmpty())
        return;
    const QColor colour = polygonColour(poly, false);
    const QColor fillColour = polygonColour(poly, true);
    std::vector<double> points3;
    QList<QPoint> points2;
    for (const auto &[vp, vt] : vertices) {
        if (flat) {
            points2.append(m_view.flatToScreen(vp, vt));
        } else {
            const double ct = std::cos(vt * Rad);
            points3.push_back(-std::sin(vp * Rad) * ct * 0.8);
            points3.push_back(std::sin(vt * Rad) * 0.8);
            points3.push_back(-std::cos(vp * Rad) * ct * 0.8);
        }
    }
    auto draw = [&](const QColor &c, float alpha, bool outline) {
        if (flat) {
            m_view.beginColor2D();
            m_view.drawPolygon2D(points2, c, alpha, outline);
            m_view.endColor2D();
        } else {
            m_view.beginColor3D();
            m_view.drawPolygon3D(points3.data(), int(vertices.size()), c, alpha, outline);
            m_view.endColor3D();
        }
    };
    m_view.gl->glLineWidth(1.5f);
    draw(colour, 1.0f, true);
    if (poly->vertices().size() > 1) {
        // Even-odd fill through the stencil: each covering triangle of the
        // fan inverts the bit, so self-intersections and concavities fill right.
        m_view.gl->glEnable(GL_STENCIL_TEST);
        m_view.gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        m_view.gl->glStencilFunc(GL_ALWAYS, 1, 1);
        m_view.gl->glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
        draw(fillColour, 1.0f, false);
        m_view.gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_view.gl->glStencilFunc(GL_EQUAL, 1, 1);
        m_view.gl->glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
        draw(fillColour, float(fillColour.alphaF()), false);
        m_view.gl->glDisable(GL_STENCIL_TEST);
    }
    if (isActive) {
        for (const FhPanoramaVertexSPtr &v : poly->vertices()) {
            double x = 0, y = 0;
            if (elementScreenPoint(v->pan, v->tilt, false, x, y))
                drawIconAt(overlayTexture(QStringLiteral("handledisc")), x, y, 6, 1.0f);
        }
    }
}

void FhViewerPainter::drawQuadOutline(const QList<FhCorner> &corners, bool locked, bool withHandles)
{
    // Corners of media sized in pixels lie hundreds of units away, beyond the
    // overlay's far plane; moved onto the unit sphere along their own rays
    // they, and the straight edges between them, land on the same pixels.
    std::vector<double> points;
    for (const FhCorner &c : corners) {
        const double l = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        const double k = l > 0.0 ? 1.0 / l : 1.0;
        points.push_back(c.x * k);
        points.push_back(c.y * k);
        points.push_back(c.z * k);
    }
    m_view.gl->glLineWidth(1.5f);
    m_view.beginColor3D();
    m_view.drawPolygon3D(points.data(), int(corners.size()), QColor(69, 112, 173, 255), 1.0f, true);
    m_view.endColor3D();
    if (locked || !withHandles)
        return;
    for (const FhCorner &c : corners) {
        double x = 0, y = 0;
        if (m_view.projectPointToScreen(c, x, y))
            drawIconAt(overlayTexture(QStringLiteral("resizehandle")), x, y, 6, 1.0f);
    }
}

QList<FhCorner> FhViewerPainter::patchCorners(FhPanoramaElementPatch *patch) const
{
    const double aspect = patch->aspectRatio() > 0 ? patch->aspectRatio() : 1.0;
    const double xs[4] = {-aspect / 2, aspect / 2, aspect / 2, -aspect / 2};
    const double ys[4] = {0.5, 0.5, -0.5, -0.5};
    QList<FhCorner> corners;
    for (int i = 0; i < 4; ++i)
        corners.append(m_view.quadCorner(FhCorner{xs[i], ys[i], 0}, patch->pan(), patch->tilt(), 0, 0, -patch->roll(),
                                         patch->fov(), QSizeF(aspect, 1), 100, !patch->applyAfterLevelling()));
    return corners;
}

void FhViewerPainter::drawActivePatchFrame(FhPanoramaElementPatch *patch)
{
    const QList<FhCorner> corners = patchCorners(patch);
    if (patch->patchKind() == 0) {
        QOpenGLTexture *texture =
            m_view.posterTexture() ? m_view.posterTexture() : overlayTexture(QStringLiteral("video_pinning_bg"));
        if (texture) {
            const double aspect = patch->aspectRatio() > 0 ? patch->aspectRatio() : 1.0;
            m_view.beginTexture3D(0.4f);
            texture->bind();
            m_view.drawTexturePlane3D(patch->pan(), patch->tilt(), 0, 0, -patch->roll(), patch->fov(),
                                      QSizeF(aspect, 1), 100, !patch->applyAfterLevelling());
            m_view.endTexture3D();
        }
    }
    drawQuadOutline(corners, patch->locked(), true);
    double x = 0, y = 0;
    if (m_view.projectToScreen(patch->pan(), patch->tilt(), x, y, !patch->applyAfterLevelling()))
        drawIconAt(overlayTexture(QStringLiteral("rotatezhandle")), x, y, 42, 1.0f);
}

void FhViewerPainter::drawPatches(bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!m_view.currentNode() || !p || !m_view.isEditingPossible())
        return;
    FhPanoramaElement *active = p->activePanoramaElement();
    const bool shown = m_view.shownHere(ToolPatches);
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        auto *patch = qobject_cast<FhPanoramaElementPatch *>(el);
        if (!patch || (activeOnly && el != active))
            continue;
        const bool isActive = el == active;
        if (activeOnly && isActive && !patch->locked() && !m_view.isFlatPanorama())
            drawActivePatchFrame(patch);
        if (!shown)
            continue;
        double x = 0, y = 0;
        if (!elementScreenPoint(patch->pan(), patch->tilt(), !patch->applyAfterLevelling(), x, y))
            continue;
        drawIconAt(isActive ? elementIcon(QStringLiteral("patch"), true, patch->locked(), patch->isHovered())
                            : elementIcon(QStringLiteral("patch"), false, false, patch->isHovered()),
                   x, y, 24, 1.0f);
    }
}

void FhViewerPainter::drawActivePinnedMediaFrame(FhPanoramaElementPinnedMedia *media)
{
    const double w = media->size().width() > 0 ? media->size().width() : 100;
    const double h = media->size().height() > 0 ? media->size().height() : 100;
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    QList<FhCorner> corners;
    for (int i = 0; i < 4; ++i)
        corners.append(m_view.quadCorner(FhCorner{xs[i], ys[i], 0}, media->pan(), media->tilt(), media->rotX(),
                                         media->rotY(), media->rotZ(), media->fov(), QSizeF(w, h), media->stretch(),
                                         false));
    if (QOpenGLTexture *texture =
            m_view.posterTexture() ? m_view.posterTexture() : overlayTexture(QStringLiteral("video_pinning_bg"))) {
        m_view.beginTexture3D(0.4f);
        texture->bind();
        m_view.drawTexturePlane3D(media->pan(), media->tilt(), media->rotX(), media->rotY(), media->rotZ(),
                                  media->fov(), QSizeF(w, h), media->stretch(), false);
        m_view.endTexture3D();
    }
    drawQuadOutline(corners, true, false);
    if (media->locked())
        return;
    FhPanoramaVertexList &stored = media->corners();
    bool unset = stored.size() != 4;
    for (const FhPanoramaVertexSPtr &c : std::as_const(stored))
        unset = unset || !c || c->tilt == -10000.0;
    if (unset) {
        stored.clear();
        for (const FhCorner &c : corners) {
            auto v = FhPanoramaVertexSPtr::create();
            double cp = std::atan2(c.x, c.z) / Rad + 180.0;
            if (cp > 180.0)
                cp -= 360.0;
            v->pan = cp;
            v->tilt = std::atan2(c.y, std::sqrt(c.x * c.x + c.z * c.z)) / Rad;
            stored.append(v);
        }
    }
    for (const FhPanoramaVertexSPtr &c : std::as_const(stored)) {
        double x = 0, y = 0;
        if (m_view.projectToScreen(c->pan, c->tilt, x, y))
            drawIconAt(overlayTexture(QStringLiteral("resizehandle")), x, y, 6, 1.0f);
    }
    double x = 0, y = 0;
    const FhCorner top{(corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2,
                       (corners[0].z + corners[1].z) / 2};
    const FhCorner left{(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[3].y) / 2,
                        (corners[0].z + corners[3].z) / 2};
    if (m_view.projectPointToScreen(top, x, y))
        drawIconAt(overlayTexture(QStringLiteral("rotatexhandle")), x, y, 20, 1.0f);
    if (m_view.projectPointToScreen(left, x, y))
        drawIconAt(overlayTexture(QStringLiteral("rotateyhandle")), x, y, 20, 1.0f);
    if (m_view.projectToScreen(media->pan(), media->tilt(), x, y))
        drawIconAt(overlayTexture(QStringLiteral("rotatezhandle")), x, y, 42, 1.0f);
}

void FhViewerPainter::drawPinnedElements(bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!m_view.currentNode() || !p || !m_view.isEditingPossible())
        return;
    const bool flat = m_view.isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    if (activeOnly && !flat) {
        if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active); media && !media->isBackgroundSound()) {
            const int kind = media->mediaKind();
            if (kind == 0 || kind == 1) {
                switch (media->mode()) {
                case 3:
                    m_view.beginVertexColor3D();
                    m_view.drawSphereRect(m_view.soundFalloffColor(), media->pan(), media->tilt(),
                                          float(media->panSize()), float(media->tiltSize()), 15, 0.5f,
                                          float(media->fieldSize()));
                    m_view.drawSphereRect(m_view.soundCenterColor(), media->pan(), media->tilt(), float(media->panSize()),
                                          float(media->tiltSize()), 4, 0.4f, 0.0f);
                    m_view.endVertexColor3D();
                    break;
                case 4:
                    m_view.beginVertexColor3D();
                    m_view.drawSphereRect(m_view.soundCenterColor(), media->pan(), media->tilt(), float(media->panSize()),
                                          float(media->tiltSize()), 4, 0.4f, 0.0f);
                    m_view.endVertexColor3D();
                    break;
                case 5:
                    m_view.beginColor3D();
                    m_view.drawSphereDisc(m_view.soundCenterColor(), media->pan(), media->tilt(), float(media->panSize()),
                                          10, 0.4f, 0.0f);
                    m_view.drawSphereDisc(m_view.soundFalloffColor(), media->pan(), media->tilt(),
                                          float(media->panSize() + media->fieldSize()), 10, 0.5f,
                                          float(media->panSize()));
                    m_view.endColor3D();
                    break;
                case 6:
                    m_view.beginColor3D();
                    m_view.drawSphereDisc(m_view.soundCenterColor(), media->pan(), media->tilt(), float(media->panSize()),
                                          10, 0.4f, 0.0f);
                    m_view.endColor3D();
                    break;
                default: break;
                }
            }
            if (kind >= 1 && kind <= 3)
                drawActivePinnedMediaFrame(media);
        }
    }
    static const char *const families[4] = {"sound", "video", "image", "web"};
    static const int tools[4] = {ToolSounds, ToolVideos, ToolImages, ToolWebElements};
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        if (activeOnly && el != active)
            continue;
        const bool isActive = el == active;
        QString family;
        bool locked = false;
        if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el)) {
            const int kind = qBound(0, media->mediaKind(), 3);
            if (media->isBackgroundSound() || !m_view.shownHere(tools[kind]))
                continue;
            family = QString::fromLatin1(families[kind]);
            locked = media->locked();
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(el)) {
            if (!m_view.shownHere(ToolLensflares))
                continue;
            family = QStringLiteral("lensflare");
            locked = flare->locked();
        } else {
            continue;
        }
        auto *pinned = static_cast<FhPanoramaElementPinned *>(el);
        double x = 0, y = 0;
        if (!elementScreenPoint(pinned->pan(), pinned->tilt(), false, x, y))
            continue;
        drawIconAt(elementIcon(family, isActive, locked, el->isHovered()), x, y, 24, 1.0f);
    }
}

void FhViewerPainter::releaseTextures()
{
    delete m_progressCaptionTexture;
    m_progressCaptionTexture = nullptr;
}

void FhViewerPainter::forgetTextures()
{
    m_progressCaptionImage = QImage(1024, 40, QImage::Format_ARGB32);
    m_progressCaptionTexture = nullptr;
}

void FhViewerPainter::drawLoadProgress()
{
    if (!m_view.currentNode() || !m_view.currentNode()->progress() || !m_view.currentNode()->progress()->isRunning())
        return;
    const FhProgressSPtr load = m_view.currentNode()->progress();
    const double w = m_view.width();
    const int maximum = load->maximum();
    const double fraction = maximum > 0 ? qBound(0.0, double(load->value()) / maximum, 1.0) : 0.0;
    m_view.beginColor2D();
    m_view.fillRect2D(QRectF(0, 20, w, 20), QColor(Qt::black), 0.5f);
    m_view.fillRect2D(QRectF(0, 20, w * fraction, 20), QColor(Qt::white), 0.5f);
    m_view.endColor2D();
    const QString label = load->label();
    if (label != m_progressCaptionText || !m_progressCaptionTexture) {
        m_progressCaptionText = label;
        m_progressCaptionImage = progressLabelImage(label, m_view.width());
        delete m_progressCaptionTexture;
        m_progressCaptionTexture = FhPanoramaViewer::makeTexture(m_progressCaptionImage, false);
    }
    if (m_progressCaptionTexture) {
        m_view.beginTexture2D(1.0f);
        m_progressCaptionTexture->bind();
        m_view.drawTextureRect2D(QRectF(w - 10 - 512, 20, 512, 20));
        m_view.endTexture2D();
    }
}

QImage FhViewerPainter::progressLabelImage(const QString &label, int viewWidth)
{
    QImage image(1024, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int room = qMin(image.width() - 4, 2 * viewWidth - 30);
    const QString elided = QFontMetrics(font).elidedText(label, Qt::ElideRight, qMax(0, room));
    painter.drawText(QRect(2, 2, image.width() - 4, image.height() - 4), Qt::AlignRight | Qt::AlignVCenter, elided);
    return image;
}

void FhViewerPainter::drawToolPanel()
{
    if (m_view.videoPlaying())
        return;
    const int currentSize = 100;
    const double panelWidth = qMax(currentSize + 40, m_view.paletteIconSize() + m_view.paletteToggleSize() + 45);
    m_view.beginColor2D();
    m_view.fillRect2D(QRectF(0, 0, panelWidth, m_view.height()), QColor(25, 25, 25), m_view.paletteBackdropOpacity());
    m_view.endColor2D();
    const ToolPaletteEntry *current = m_view.paletteEntry(int(m_view.currentTool()));
    QOpenGLTexture *currentIcon = m_view.mapToolMode() ? overlayTexture(QStringLiteral("maptool"))
                                                     : (current ? current->largeIconTexture : nullptr);
    if (currentIcon) {
        m_view.beginTexture2D(current ? current->iconOpacity : 1.0f);
        currentIcon->bind();
        m_view.drawTextureRect2D(QRectF(20, m_view.height() - 20 - currentSize, currentSize, currentSize));
        m_view.endTexture2D();
    }
    if (!(m_view.gestures().paletteOpen || m_view.gestures().paletteOpening || m_view.gestures().paletteClosing) || m_view.mapToolMode())
        return;
    const float dim = (m_view.projection == 0 || m_view.projection == 4) ? 1.0f : 0.4f;
    for (int tool = 8; tool >= 0; --tool) {
        const ToolPaletteEntry *entry = m_view.paletteEntry(tool);
        if (!entry || entry->isCurrent || !entry->available || !entry->iconTexture)
            continue;
        const double top = m_view.height() - entry->y;
        m_view.beginTexture2D(entry->iconOpacity * dim);
        entry->iconTexture->bind();
        m_view.drawTextureRect2D(
            QRectF(entry->xOffset, top - m_view.paletteIconSize(), m_view.paletteIconSize(), m_view.paletteIconSize()));
        m_view.endTexture2D();
        if (!m_view.viewerTool(tool)->hasVisibilityToggle())
            continue;
        QOpenGLTexture *toggle =
            overlayTexture(entry->showInAllTools ? QStringLiteral("Tool_show") : QStringLiteral("Tool_hide"));
        if (!toggle)
            continue;
        m_view.beginTexture2D(entry->toggleOpacity * dim);
        toggle->bind();
        m_view.drawTextureRect2D(QRectF(entry->xOffset + m_view.paletteIconSize() + 5,
                                        top - m_view.paletteIconSize() / 2.0 - m_view.paletteToggleSize() / 2.0,
                                        m_view.paletteToggleSize(), m_view.paletteToggleSize()));
        m_view.endTexture2D();
    }
}
