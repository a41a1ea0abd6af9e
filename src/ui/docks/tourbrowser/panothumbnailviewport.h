#pragma once
// PanoThumbnailViewport: the layer over the tour browser's grid that draws the
// rubber band; mouse events pass through it.

#include <QRect>
#include <QWidget>

class PanoThumbnailViewport : public QWidget
{
    Q_OBJECT
public:
    explicit PanoThumbnailViewport(QWidget *parent);
    QRect bandRect;
    bool bandActive = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
