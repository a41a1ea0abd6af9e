/*
 * Emits signalResize after the base class has handled the resize, so receivers find the new
 * layout.
 */
#include "resizescrollarea.h"

void ResizeScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    emit signalResize();
}
