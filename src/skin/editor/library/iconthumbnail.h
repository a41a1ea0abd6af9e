/*
 * Declares a cell that reports clicks and double clicks by signals and renders its pictures
 * lazily. It keeps a plain pointer to an icon it does not own.
 */
#pragma once
// A cell of the icon grid: an icon's normal, over and active pictures.

#include "comptoolboxthumbnail.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

class ItemsThumbnailView;
class QLabel;

class IconThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    IconThumbnail(SkinIcon *icon, ItemsThumbnailView *view, QWidget *parent);
    SkinIcon *icon() const { return m_icon; }
    // Call this before the first show, because the state pictures take their resolution from the
    // label size.
    void setThumbnailSize(QSize size);
    QLabel *label() const { return m_label; }
    bool isRendered() const { return m_rendered; }

signals:
    void activeIconChanged(SkinIcon *icon);
    void insertIconIntoSkin(SkinIcon *icon);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Gives a transparent pixmap of the label's size, ready for renderState.
    QPixmap newStatePixmap() const;
    void renderState(QPixmap &pixmap, const QString &file) const;
    SkinIcon *m_icon;
    QLabel *m_label;
    // This default holds only until setThumbnailSize replaces it with the cell size less 20 pixels
    // each way.
    QSize m_labelSize{105, 105};
    QPixmap m_normal;
    QPixmap m_over;
    QPixmap m_activePixmap;
    // Tells the release handler whether to go back to the over or the normal picture.
    bool m_hovered = false;
    bool m_rendered = false;
    // Where the last press other than a right one happened, in cell coordinates; the drag distance
    // is measured from it.
    QPoint m_pressed;
};
