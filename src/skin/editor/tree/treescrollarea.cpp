/*
 * Shows the skin tree in a scrolling viewport and serves the empty space below its rows. A context
 * menu there adds a sound or pastes elements, and dropped mp3 files go to the controller in one
 * call. The scroll position is reported by signal, and each resize is passed to the tree, which
 * has to be set with setWidget() first; without it the resize and menu code do nothing. The
 * controller is held weakly and locked anew for each action.
 */
#include "treescrollarea.h"

#include "fhdroppedfiles.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "skintree.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

TreeScrollArea::TreeScrollArea(QSharedPointer<FhSkinController> controller, QWidget *window)
    : QScrollArea(window)
    , m_controller(controller)
{
    setAcceptDrops(true);
    setBackgroundRole(QPalette::Window);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeScrollArea::showContextMenu);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TreeScrollArea::signalScrollPosChanged);
}

QMenu *TreeScrollArea::buildContextMenu(const QPoint &position)
{
    auto *tree = qobject_cast<SkinTree *>(widget());
    // The position is in viewport coordinates, so the scroll offset is taken off the height of the
    // rows. With 720 pixels of rows scrolled by 300, they end at 420: a click at 419 gives null,
    // one at 420 the menu.
    if (!tree || position.y() < tree->contentHeight() - verticalScrollBar()->value())
        return nullptr;
    auto *menu = new QMenu(this);
    // Builds the handler for either entry. The controller is locked when the entry is clicked, not
    // when the menu is built, so a menu left open does not keep it alive.
    auto call = [this](bool paste) {
        return [this, paste] {
            if (const QSharedPointer<FhSkinController> c = m_controller.toStrongRef()) {
                if (paste)
                    c->slotPaste(true);
                else
                    c->slotAddSound();
            }
        };
    };
    connect(menu->addAction(QIcon(QStringLiteral(":/images/skin_sound.png")), tr("Add sound")),
            &QAction::triggered, this, call(false));
    const QString paste = SkinTree::pasteText(true);
    if (!paste.isEmpty()) {
        menu->addSeparator();
        connect(menu->addAction(QIcon(QStringLiteral(":/images/paste.png")), paste), &QAction::triggered, this,
                call(true));
    }
    return menu;
}

void TreeScrollArea::showContextMenu(const QPoint &position)
{
    QMenu *menu = buildContextMenu(position);
    if (!menu)
        return;
    // exec() returns after the chosen action has run, so the menu can be deleted right away;
    // otherwise each one would stay as a child of the area.
    menu->exec(viewport()->mapToGlobal(position));
    delete menu;
}

void TreeScrollArea::slotScrollToYPos(int y)
{
    // Zero margins scroll by the least amount that brings y into view, and not at all when it
    // already shows. The x of 1 keeps the view at the left edge.
    ensureVisible(1, y, 0, 0);
}

void TreeScrollArea::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit signalDeselect();
}

void TreeScrollArea::resizeEvent(QResizeEvent *event)
{
    // The tree is sized before the base class runs, because the base class works out the scroll
    // bar ranges from the size of the inner widget.
    if (auto *tree = qobject_cast<SkinTree *>(widget()))
        tree->fitToViewport(event->size());
    QScrollArea::resizeEvent(event);
}

// What the element tree and the empty space below it take by drag and drop.
// Files dropped on a row become elements inside that row's element, placed
// at its top-left corner with a 5-pixel cascade; the toolbox's components,
// icons and animations go to the window by signal. The space below the rows
// takes only sounds.

void TreeScrollArea::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // value(0) gives an empty string for an empty list, so a drag without local files is simply
    // not accepted.
    const QString first = droppedLocalFiles(mime).value(0);
    if (!first.isEmpty() && SkinTree::lowerSuffix(first) == QLatin1String("mp3")) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TreeScrollArea::dropEvent(QDropEvent *event)
{
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    QStringList sounds;
    for (const QString &file : droppedLocalFiles(event->mimeData())) {
        if (SkinTree::lowerSuffix(file) == QLatin1String("mp3"))
            sounds << file;
    }
    if (controller && !sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
