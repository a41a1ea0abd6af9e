#include "editorscrollarea.h"

#include <QMouseEvent>
#include <QScrollBar>

EditorScrollArea::EditorScrollArea(QSharedPointer<SkinModel2> document, QWidget *parent)
    : QScrollArea(parent)
    , m_document(document)
{
}

void EditorScrollArea::requestMoveCanvas(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void EditorScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Presses on the canvas itself never reach here: the canvas takes them.
    emit signalCanvasClicked();
    QScrollArea::mousePressEvent(event);
}
