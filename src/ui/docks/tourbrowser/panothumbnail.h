#pragma once
// PanoThumbnail: the tile of one tour node in the tour browser's grid. It
// paints the node's picture, title and marks, tells the project which node
// the mouse is over, turns clicks on its preview into the view's selection
// slots, starts node drags and takes tag chips dropped on its preview.

#include "fhpanoramanode.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class PanoThumbnailView;

class PanoThumbnail : public QWidget
{
    Q_OBJECT
public:
    PanoThumbnail(PanoThumbnailView *view, QWidget *parent);

    FhPanoramaNodeWPtr node;
    PanoThumbnailView *view;
    QImage image;
    QPoint pressPos;
    bool showWarning = true;
    bool hovered = false;
    int dropSide = 4; // 0 top, 1 left, 2 bottom, 3 right, 4 none

    QString nodeId() const;
    int innerWidth() const;
    int innerHeight() const;
    bool isInPreview(int x, int y) const;
    void updateToolTip();

signals:
    void signalPanoSelected(QString id);
    void signalShiftClicked(QString id);
    void signalCtrlClicked(QString id);
    void signalChangeTags(FhPanoramaNodeSPtr node, QStringList tags);
    void signalSetStartPano(FhPanoramaNodeSPtr node);

public slots:
    void updateImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDrag();
};
