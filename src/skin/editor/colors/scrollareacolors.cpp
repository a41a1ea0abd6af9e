/*
 * Emits deselectColors() for presses that reach the area without Ctrl, then passes the event on to
 * QScrollArea.
 */
#include "scrollareacolors.h"

#include "dlgskincolors.h"
#include "fhskincolorwidget.h"

#include <QMouseEvent>

ScrollAreaColors::ScrollAreaColors(QWidget *parent)
    : QScrollArea(parent)
{
}

void ScrollAreaColors::mousePressEvent(QMouseEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        emit deselectColors();
    QScrollArea::mousePressEvent(event);
}
