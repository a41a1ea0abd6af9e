/*
 * Builds one reusable frame and, on request, picks its text by trying the hit tests in a fixed
 * order: a marker, the zoom notice corner, the buttons below the active marker, then the search
 * pin. If none gives a text, the frame is left as it was. Showing a tip sets m_shown, which
 * pointerMoved() uses up to schedule one delayed hide through the canvas, so a stream of mouse
 * moves starts a single timer per tip. Positions arrive in canvas pixels and become global only
 * when the frame is moved.
 */
#include "floorplantooltip.h"

#include "fhgeometry.h"
#include "floorplanwidget.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

FloorplanTooltip::FloorplanTooltip(FloorplanWidget &canvas, FloorplanCanvasSeam &seam)
    : m_canvas(canvas), m_seam(seam)
{
    m_frame = new QFrame(&canvas, Qt::ToolTip);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto *tipLayout = new QVBoxLayout(m_frame);
    m_titleLabel = new QLabel(m_frame);
    m_imageLabel = new QLabel(m_frame);
    tipLayout->addWidget(m_titleLabel);
    tipLayout->addWidget(m_imageLabel);
    m_frame->hide();
}

void FloorplanTooltip::showAt(QPoint pos)
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    const MapToolMode mode = m_canvas.toolMode();
    if (!p
        || !(mode == MapToolMode::None || mode == MapToolMode::Link || mode == MapToolMode::Geolocate
             || mode == MapToolMode::Limits))
        return;
    QString text;
    bool picture = false;
    const bool geolocate = mode == MapToolMode::Geolocate;
    const bool web = m_canvas.displayKind() == CanvasDisplayKind::WebMap;
    const int webZoom = m_canvas.webZoom();
    const MarkerItemSPtr active = m_canvas.activeMarker();
    if (const MarkerItemSPtr marker = m_seam.gestures().markerAt(pos.x(), pos.y())) {
        if (const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId)) {
            text = node->nodeTitle(50);
            picture = true;
        }
    } else if ((web || geolocate) && pos.x() > m_canvas.width() - 42 && pos.y() < 42
               && (webZoom >= m_canvas.unavailableZoomLevel() || webZoom > 19)) {
        text = FloorplanWidget::tr("At this zoom level, the map provider cannot provide map tiles.\nTherefore map "
                                   "tiles of a lower zoom level are enlarged and appear pixelated.");
    } else if (!geolocate && active && m_seam.gestures().markerButtonsShown()) {
        const QPointF at = m_canvas.markerWidgetPos(active);
        const QPoint point(int(at.x()), int(at.y()));
        // The hit area has a radius of 10 pixels, compared as squares: an offset of (6, 7) gives
        // 85 and hits, (8, 7) gives 113 and misses.
        if (squaredDistance(pos, point + QPoint(0, 15)) < 100)
            text = FloorplanWidget::tr("Activate Link Mode");
        else if (!web && m_canvas.floorplanHasGeoReference() && squaredDistance(pos, point + QPoint(0, 35)) < 100)
            text = FloorplanWidget::tr("GPS from Map");
    }
    if (text.isEmpty() && web && !geolocate && m_seam.gestures().searchPinHit(pos.x(), pos.y()))
        text = m_canvas.searchLabel;
    if (text.isEmpty())
        return;
    m_titleLabel->setText(text);
    m_imageLabel->setVisible(picture && !m_imageLabel->pixmap().isNull());
    m_frame->adjustSize();
    const QSize hint = m_frame->sizeHint();
    QPoint at = pos + QPoint(20, 20);
    // Keeps the tip inside the canvas: with a canvas width of 400, a tip width of 150 and the
    // pointer at 300, 320 is pulled back to 250. The outer max wins for a tip wider than the
    // canvas, giving 0.
    at.setX(std::max(0, std::min(at.x(), m_canvas.width() - hint.width())));
    at.setY(std::max(0, std::min(at.y(), m_canvas.height() - hint.height())));
    m_frame->move(m_canvas.mapToGlobal(at));
    m_frame->show();
    m_shown = true;
}

void FloorplanTooltip::hide()
{
    m_frame->hide();
}

void FloorplanTooltip::pointerMoved()
{
    if (!m_shown)
        return;
    m_shown = false;
    QTimer::singleShot(500, &m_canvas, &FloorplanWidget::hideTooltip);
}

void FloorplanTooltip::forget()
{
    m_shown = false;
    hide();
}
