/*
 * Keeps a grid cell's background in step with its selected state and judges when a mouse move has
 * become a drag.
 */
#include "comptoolboxthumbnail.h"

#include "fhwidgetresources.h"
#include "itemsthumbnailview.h"
#include "skinlibraryresources.h"

#include <QApplication>
#include <QMouseEvent>

CompToolboxThumbnail::CompToolboxThumbnail(ItemsThumbnailView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    initSkinLibraryResources();
    setAutoFillBackground(true);
    setActive(false);
}

void CompToolboxThumbnail::setActive(bool active)
{
    m_active = active;
    const bool dark = darkTheme();
    if (dark)
        setBackgroundRole(active ? QPalette::Mid : QPalette::Base);
    else
        setBackgroundRole(active ? QPalette::Window : QPalette::Dark);
    update();
}

bool CompToolboxThumbnail::dragDistanceReached(QMouseEvent *event, const QPoint &pressed) const
{
    // A held right button rules out a drag, even together with the left one.
    if (event->buttons().testFlag(Qt::RightButton))
        return false;
    if ((event->position().toPoint() - pressed).manhattanLength() < QApplication::startDragDistance())
        return false;
    // While the grid is picking, thumbnails are there to be chosen, not dragged.
    return !m_view->isPicking();
}
