#pragma once
// The scrolling area of the skin tree: its context menu, and the sound files
// dropped on it.

#include <QScrollArea>
#include <QWeakPointer>
#include <QWidget>

class FhSkinController;
class QMenu;

class TreeScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    TreeScrollArea(QSharedPointer<FhSkinController> controller, QWidget *window);

    // The menu below the last row ("Add sound", paste of elements); null
    // above it. The caller owns it.
    QMenu *buildContextMenu(const QPoint &position);

signals:
    void signalDeselect();
    void signalScrollPosChanged(int position);

public slots:
    void slotScrollToYPos(int y);

private slots:
    void showContextMenu(const QPoint &position);

protected:
    // The focus leaves or enters the one large widget inside without the
    // area scrolling to that widget's corner: it shows what it shows.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWeakPointer<FhSkinController> m_controller;
};
