/*
 * Draws one cell, with the scaled preview centred in an upper box and the title in a strip below,
 * and turns mouse input into signals. A press over the picture stores the drag origin, a move far
 * enough from it starts a drag, a release activates the widget and a double click asks for
 * insertion. pictureBoxHeight() defines the box that painting and hit testing share, so both
 * change together.
 */
#include "widgetthumbnail.h"

#include "comptoolboxthumbnail.h"
#include "fhiconpixmap.h"
#include "itemsthumbnailview.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

// The widget pointer is only stored; it must be non-null and outlive the cell, because painting,
// tooltips and dragging all read through it.
WidgetThumbnail::WidgetThumbnail(SkinWidget *widget, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_widget(widget)
{
}

int WidgetThumbnail::pictureBoxHeight() const
{
    const int bw = width() - 2 * m_margin;
    // The cast truncates and the factor is just under 0.75, so a box width of 100 gives 59, not
    // 60. Widths of 20 or less give zero or a negative height, which paintEvent() tests for.
    return int(bw * 0.7499999776482589 - 15);
}

bool WidgetThumbnail::isOverImage(int x, int y) const
{
    const int bw = width() - 2 * m_margin;
    const int bh = pictureBoxHeight();
    return m_margin < x && x < m_margin + bw && m_margin < y && y < bh + m_margin;
}

bool WidgetThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (isOverImage(help->pos().x(), help->pos().y())) {
            const QString text = m_widget->description.isEmpty()
                                     ? QStringLiteral("<b>%1</b>").arg(m_widget->title)
                                     : QStringLiteral("<b>%1</b><br>%2").arg(m_widget->title, m_widget->description);
            QToolTip::showText(help->globalPos(), text, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return CompToolboxThumbnail::event(event);
}

void WidgetThumbnail::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::RightButton && isOverImage(p.x(), p.y()))
        m_pressed = p;
}

void WidgetThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && !m_active)
        emit activeWidgetChanged(m_widget);
}

void WidgetThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertWidgetIntoSkin(m_widget);
}

void WidgetThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragDistanceReached(event, m_pressed))
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(SkinLibraryTexts::widgetFormat), m_widget->filePath.toUtf8());
    QImage picture = m_widget->preview.isNull()
                         ? QImage(100, 70, QImage::Format_ARGB32_Premultiplied)
                         : m_widget->preview.scaled(100, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so the blank picture has to be cleared before
    // anything is painted on it.
    if (m_widget->preview.isNull())
        picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted to a pixmap.
        QPainter painter(&picture);
        // DestinationIn scales the picture by the fill's alpha: 150 of 255 leaves an opaque pixel
        // at about 59 percent.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 150));
    }
    const QPixmap pixmap = QPixmap::fromImage(picture);
    ItemsThumbnailView::startDrag(this, data, pixmap, QPoint(pixmap.width() / 2, pixmap.height() / 2));
}

void WidgetThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int m = m_margin;
    const int bw = W - 2 * m;
    const int bh = pictureBoxHeight();
    const QImage &image = m_widget->preview;
    if (!image.isNull() && image.height() > 0 && bh > 0) {
        // A 200x100 image in a 115x71 box has ratio 2 against 1.62, so the width is the limit: w
        // is 115 and h is 57. A square image takes the other branch and becomes 71x71.
        const float r = float(image.width()) / float(image.height());
        int w, h;
        if (r > float(bw) / float(bh)) {
            w = bw;
            h = int(bw / r);
        } else {
            h = bh;
            w = int(bh * r);
        }
        // Very long or very flat images can truncate to zero on one side; nothing is drawn for
        // them.
        if (w > 0 && h > 0) {
            const QPixmap pixmap = iconPixmap(this, image, QSize(w, h));
            painter.drawPixmap(QRect((bw - w) / 2 + m, (bh - h) / 2 + m, w, h), pixmap);
        }
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QString title = painter.fontMetrics().elidedText(m_widget->title, Qt::ElideRight, W - 2 * m);
    painter.drawText(QRect(m, H - 20, W - 2 * m, 20), Qt::AlignCenter, title);
}
