/*
 * Shows a project's undo stack in a dock and registers the maker that builds it. install() has to
 * run before the factory creates the "history" kind, which otherwise opens as an empty dock.
 */
#include "dockwidgethistory.h"

#include "fhdockcontext.h"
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
    // The undo view is a list view that scrolls by itself, so the outer bars stay off.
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
    // The static's initialiser runs once, so repeated calls do not register the maker again.
    static const bool done = [] {
        FhDockFactory::registerDock(QStringLiteral("history"), [](FhDockContext &context) -> FhDockWidget * {
            const QSharedPointer<FhPanoProjectController> controller = context.dockController();
            // Without a controller the view gets a null stack and lists nothing.
            QUndoStack *stack = controller ? controller->undoStack() : nullptr;
            return new DockWidgetHistory(stack, context.dockWindow());
        });
        return true;
    }();
    Q_UNUSED(done);
}
