/*
 * Declares a cell that borrows one SkinWidget and tells its surroundings about activation and
 * insertion through signals.
 */
#pragma once
// A cell of the component grid: a component's picture and title.

#include "comptoolboxthumbnail.h"

#include <QPoint>
#include <QWidget>

class ItemsThumbnailView;

class WidgetThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    WidgetThumbnail(SkinWidget *widget, ItemsThumbnailView *view, QWidget *parent);
    SkinWidget *widget() const { return m_widget; }
    bool isOverImage(int x, int y) const;

signals:
    void activeWidgetChanged(SkinWidget *widget);
    void insertWidgetIntoSkin(SkinWidget *widget);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int pictureBoxHeight() const;
    SkinWidget *m_widget;
    // Drag origin in cell coordinates, set by a press over the picture with a button other than
    // the right one.
    QPoint m_pressed;
};
