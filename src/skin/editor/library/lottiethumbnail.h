/*
 * Declares a cell that paints itself, without child widgets, and reports clicks and double clicks
 * by signals.
 */
#pragma once
// A cell of the Lottie grid: an animation's preview and title.

#include "comptoolboxthumbnail.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class ItemsThumbnailView;

class LottieThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    // The record is kept as a plain pointer and must outlive the cell.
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
    // Set by presses other than right ones, in cell coordinates, as the origin of a drag.
    QPoint m_pressed;
};
