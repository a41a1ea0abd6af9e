#include "editorscrollarea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

EditorScrollArea::EditorScrollArea(QSharedPointer<SkinModel2> document, QWidget *parent)
    : QScrollArea(parent)
    , m_document(document)
{
}

void EditorScrollArea::requestMoveCanvas(int dx, int dy)
{
    // A bar that is hidden (the canvas fits that way) stays where it is.
    if (horizontalScrollBar()->isVisible())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void EditorScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Presses on the canvas itself never reach here: the canvas takes them.
    Q_UNUSED(event);
    // The area itself takes no focus (Tab goes from the canvas to the tree),
    // so a press beside the canvas hands it to the canvas: the arrow keys
    // work after any click in the pane.
    if (QWidget *canvas = widget())
        canvas->setFocus(Qt::MouseFocusReason);
    emit signalCanvasClicked();
}

void EditorScrollArea::keyPressEvent(QKeyEvent *event)
{
    const SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    // With elements selected the arrow keys belong to them, not to scrolling.
    if (document->selectedElements.isEmpty())
        QScrollArea::keyPressEvent(event);
    event->ignore();
}
