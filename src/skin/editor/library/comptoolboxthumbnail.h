#pragma once
// One cell of the components toolbox's grids: a component (picture and
// title), an icon (its normal, over and active pictures) or a Lottie
// animation. A thumbnail shows a record it does not own and reports
// selection, insertion (double-click) and drags; its grid owns it.

#include "skinlibraryitems.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

class ItemsThumbnailView;
class QLabel;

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
    QPoint m_pressed;
};

class IconThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    IconThumbnail(SkinIcon *icon, ItemsThumbnailView *view, QWidget *parent);
    SkinIcon *icon() const { return m_icon; }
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
    QPixmap newStatePixmap() const;
    void renderState(QPixmap &pixmap, const QString &file) const;
    SkinIcon *m_icon;
    QLabel *m_label;
    QSize m_labelSize{105, 105};
    QPixmap m_normal;
    QPixmap m_over;
    QPixmap m_activePixmap;
    bool m_hovered = false;
    bool m_rendered = false;
    QPoint m_pressed;
};

class LottieThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    LottieThumbnail(SkinLottie *lottie, ItemsThumbnailView *view, QWidget *parent);
    SkinLottie *lottie() const { return m_lottie; }

signals:
    void activeLottieChanged(SkinLottie *lottie);
    void insertLottieIntoSkin(SkinLottie *lottie);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SkinLottie *m_lottie;
    QPixmap m_pixmap;
    QPoint m_pressed;
};
