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
    // The node's thumbnail while the cell is on screen or was lately (see
    // PanoThumbnailView::keepRecentThumbnails); null otherwise.
    QImage image;
    // The image is missing or older than the node's preview: it is made
    // when the cell is next shown.
    bool imageStale = true;
    // When the cell was last laid out on screen (the view's count).
    quint64 seenStamp = 0;
    QPoint pressPos;
    bool showWarning = true;
    bool hovered = false;
    int dropSide = 4; // 0 top, 1 left, 2 bottom, 3 right, 4 none

    QString nodeId() const;
    int innerWidth() const;
    int innerHeight() const;
    bool isInPreview(int x, int y) const;
    void updateToolTip();
    // Lets go of the thumbnail; it is made again when the cell is shown.
    void dropImage();

signals:
    void signalPanoSelected(QString id);
    void signalShiftClicked(QString id);
    void signalCtrlClicked(QString id);
    void signalChangeTags(FhPanoramaNodeSPtr node, QStringList tags);
    void signalSetStartPano(FhPanoramaNodeSPtr node);

public slots:
    // Makes the thumbnail of a cell on screen; one off screen only notes
    // that its thumbnail is to be made when it is shown.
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
