#pragma once
// The scroll area around the skin canvas: a press on the dark area beside
// the canvas deselects and gives the canvas the focus, and the canvas asks it to scroll by a distance
// while panning or dragging past the edge.
//
// Holds the document weakly, for the canvas's sake of knowing whether it
// is still there. GUI thread only.

#include "skinmodel2.h"

#include <QScrollArea>
#include <QWeakPointer>

class EditorScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit EditorScrollArea(QSharedPointer<SkinModel2> document, QWidget *parent = nullptr);

signals:
    void signalCanvasClicked();

public slots:
    void requestMoveCanvas(int dx, int dy);

protected:
    // The focus leaves or enters the one large widget inside without the
    // area scrolling to that widget's corner: it shows what it shows.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWeakPointer<SkinModel2> m_document;
};
