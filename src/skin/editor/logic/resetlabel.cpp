/*
 * A label with a hand cursor and a hint that emits doubleClicked() after the normal double-click
 * handling.
 */
#include "resetlabel.h"

ResetLabel::ResetLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setToolTip(tr("Double-click to reset property."));
    setCursor(Qt::PointingHandCursor);
}

void ResetLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
