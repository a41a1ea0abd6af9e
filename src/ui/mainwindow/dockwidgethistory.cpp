/*
 * Shows an undo stack as a list inside a dock and registers a maker under the name "history",
 * through which the dock factory can build the dock for a given window.
 */
#include "dockwidgethistory.h"

#include "dlgpanomainwindow.h"
#include "fhdockfactory.h"
#include "fhpanoprojectcontroller.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QUndoView>
#include <QVBoxLayout>

DockWidgetHistory::DockWidgetHistory(QUndoStack *stack, QMainWindow *window)
    : FhDockWidget(tr("History"), QStringLiteral(":/images/Toolbar_History.png"), window)
{
    setObjectName(QStringLiteral("dockWidgetHistory"));
    m_undoView = new QUndoView(stack);
    auto *scroll = new QScrollArea;
    setWidget(scroll);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget(this);
    auto *layout = new QVBoxLayout(inner);
    layout->addWidget(m_undoView);
    scroll->setWidget(inner);
}

DockWidgetHistory::~DockWidgetHistory() = default;

void DockWidgetHistory::install()
{
    // The static's initialiser runs once per process, so repeated calls to install() register the
    // maker a single time.
    static const bool done = [] {
        FhDockFactory::registerMaker(QStringLiteral("history"), [](DlgPanoMainWindow &window) -> FhDockWidget * {
            // Without a controller the stack is null, and the view then shows an empty list.
            QUndoStack *stack = window.controller ? window.controller->undoStack() : nullptr;
            return new DockWidgetHistory(stack, &window);
        });
        return true;
    }();
    Q_UNUSED(done);
}
