/*
 * Each resize stretches direct child widgets over the full rectangle, skipping children that
 * aren't widgets.
 */
#include "floorplanframe.h"

#include <QResizeEvent>

void FloorplanFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child))
            w->setGeometry(0, 0, width(), height());
}
