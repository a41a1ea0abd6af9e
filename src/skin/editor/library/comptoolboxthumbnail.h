#pragma once
// The base of a cell of the components toolbox's grids (components, icons,
// Lottie animations). A thumbnail shows a record it does not own and reports
// selection, insertion (double-click) and drags; its grid owns it.

#include "skinlibraryitems.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

class ItemsThumbnailView;

class CompToolboxThumbnail : public QWidget
{
    Q_OBJECT
public:
    CompToolboxThumbnail(ItemsThumbnailView *view, QWidget *parent);
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    // Whether a move from the press position starts a drag.
    bool dragDistanceReached(QMouseEvent *event, const QPoint &pressed) const;
    ItemsThumbnailView *m_view;
    bool m_active = false;
    QSize m_thumbnailSize;
    int m_margin = 5;
};
