#pragma once
// DockWidgetHistory: the project's undo history as a list. The view follows
// the undo stack by itself; choosing an entry undoes or redoes up to it, the
// same steps the Undo and Redo commands take.

#include "fhdockwidget.h"

class QMainWindow;
class QUndoStack;
class QUndoView;

class DockWidgetHistory : public FhDockWidget
{
    Q_OBJECT
public:
    // stack may be null: the list then stays empty.
    DockWidgetHistory(QUndoStack *stack, QMainWindow *window);
    ~DockWidgetHistory() override;

    QUndoView *undoView() const { return m_undoView; }

    // Registers the history kind with the window's dock factory.
    static void install();

private:
    QUndoView *m_undoView = nullptr;
};
