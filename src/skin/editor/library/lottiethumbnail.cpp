/*
 * Paints one animation as a picture with its title below and turns mouse input into signals or a
 * drag. The picture is the same resource image for each animation; only the title and the tooltip
 * tell cells apart. A press records the starting point that a later move is measured from, and a
 * release announces the animation unless it is already active.
 */
#include "lottiethumbnail.h"

#include "comptoolboxthumbnail.h"
#include "fhiconpixmap.h"
#include "itemsthumbnailview.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

LottieThumbnail::LottieThumbnail(SkinLottie *lottie, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_lottie(lottie)
{
    // Loaded at 256 pixels, so both the cell and the 100 pixel drag picture draw from this one
    // pixmap.
    m_pixmap = iconPixmapFromFile(this, QStringLiteral(":/images/lottie.png"), QSize(256, 256));
}

bool LottieThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), QFileInfo(m_lottie->filePath).fileName(),
                           this);
        return true;
    }
    return CompToolboxThumbnail::event(event);
}

void LottieThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        m_pressed = event->position().toPoint();
}

void LottieThumbnail::mouseReleaseEvent(QMouseEvent *)
{
    // Any button counts here, so a right click activates the animation as well.
    if (!m_active)
        emit activeLottieChanged(m_lottie);
}

void LottieThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertLottieIntoSkin(m_lottie);
}

void LottieThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragDistanceReached(event, m_pressed))
        return;
    auto *data = new QMimeData;
    // The path travels as UTF-8 under the Lottie format, which tells this drag from an icon's.
    data->setData(QLatin1String(SkinLibraryTexts::lottieFormat), m_lottie->filePath.toUtf8());
    // The animation's own picture, scaled to the drag size.
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(0, 0, 100, 100), m_pixmap);
    }
    ItemsThumbnailView::startDrag(this, data, pixmap, QPoint(0, 0));
}

void LottieThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int m = m_margin;
    // The picture is a square that ends 15 pixels plus the margin above the bottom. In a 120 by
    // 120 cell, a margin of 5 would give s = 95 and a left edge of 5 + 15 / 2 = 12 in whole
    // numbers. A cell too low for it shows just the title.
    const int s = H - (2 * m + 15);
    if (s > 0)
        painter.drawPixmap(QRect(m + (W - 2 * m - s) / 2, m, s, s), m_pixmap);
    painter.setPen(palette().color(QPalette::WindowText));
    // Long names end in an ellipsis, so they stay within the margins.
    const QString name = painter.fontMetrics().elidedText(m_lottie->name, Qt::ElideRight, W - 2 * m);
    painter.drawText(QRect(m, H - 20, W - 2 * m, 20), Qt::AlignCenter, name);
}
