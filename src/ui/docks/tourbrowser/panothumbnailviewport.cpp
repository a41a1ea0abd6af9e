/*
 * Draws a frame and a see-through fill from the public bandRect and bandActive; it never calls
 * update() itself, so whoever changes them must ask for the repaint.
 */
#include "panothumbnailviewport.h"

#include <QPainter>

PanoThumbnailViewport::PanoThumbnailViewport(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PanoThumbnailViewport::paintEvent(QPaintEvent *)
{
    if (!bandActive)
        return;
    QPainter painter(this);
    QColor colour = palette().color(QPalette::Highlight);
    painter.setPen(QPen(colour, 2));
    painter.drawRects(&bandRect, 1);
    colour.setAlpha(100);
    painter.fillRect(bandRect, QBrush(colour, Qt::SolidPattern));
}
