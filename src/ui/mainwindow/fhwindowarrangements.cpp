// The project window's arrangements: saved layouts, the standard layout,
// hiding all panels, floating docks of inactive windows, and the layout
// restored at the first show.

#include "fhwindowarrangements.h"

#include "dlgpanomainwindow.h"
#include "fhdockcalls.h"

#include "fhasker.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhpanoramaviewer.h"
#include "fhsettings.h"
#include "fhviewersettings.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>

namespace {

// Key of the layout that togglePanels stores before hiding. Typed titles keep only letters, digits
// and spaces, so a user's arrangement can never take this name.
const char tempArrangement[] = "__fhsw_tmp";

// The docks hidden before an arrangement is restored, and by togglePanels. The viewer settings are
// missing because they are reached through m_views and not through dock().
QStringList arrangementDockNames()
{
    return {QStringLiteral("animation"),  QStringLiteral("batchprocessing"), QStringLiteral("floorplan"),
            QStringLiteral("history"),    QStringLiteral("listview"),        QStringLiteral("output"),
            QStringLiteral("overview"),   QStringLiteral("properties"),      QStringLiteral("streetview"),
            QStringLiteral("tourbrowser")};
}

} // namespace

// Maps each dock kind to whether its dock exists, hidden or not; the viewer settings count only
// while visible. saveWindowState stores this map, and savedWindowStateSelected reads it to learn
// what to open.
QVariantMap FhWindowArrangements::dockMap() const
{
    QVariantMap map;
    for (const FhDockKind &kind : FhDockFactory::kinds())
        map.insert(kind.name, m_window.dock(kind.name) != nullptr);
    map.insert(QStringLiteral("viewersettings"), m_views.viewerSettings && m_views.viewerSettings->isVisible());
    return map;
}

void FhWindowArrangements::addSavedArrangements()
{
    const QStringList saved = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
    for (const QString &name : saved) {
        // The arrangement the window keeps for itself.
        if (name == QLatin1String(tempArrangement))
            continue;
        auto *entry = new QAction(name, &m_window);
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::savedWindowStateSelected);
        m_commands.windowArrangementsMenu->addAction(entry);
        // The count is taken after the entry was added, so it equals the entry's place: with one
        // entry before it, the first saved arrangement gets Alt+2.
        entry->setShortcut(
            QKeySequence(DlgPanoMainWindow::tr("Alt+%1").arg(m_commands.windowArrangementsMenu->actions().size())));
        // deleteWindowState looks the entry up in this list by its text.
        m_state.savedArrangementActions.append(entry);
    }
    m_state.arrangementsSeparator = m_commands.windowArrangementsMenu->addSeparator();
}

// Stores the current layout in three parts under one title: the open docks, the main window's
// state and each open dock's geometry. A new title typed by the user also gets a menu entry; the
// hide-panels action, or no sending action, writes to the private title without asking.
void FhWindowArrangements::saveWindowState(QObject *sender)
{
    auto *sent = qobject_cast<QAction *>(sender);
    QString title;
    if (sent && sent != m_window.hidePanelsAction()) {
        DlgPanoMainWindow::InputRequest request;
        request.title = DlgPanoMainWindow::tr("Save Window Arrangement");
        request.label = DlgPanoMainWindow::tr("Window Arrangement Title:");
        QString typed;
        if (!DlgPanoMainWindow::askInput(&m_window, request, typed))
            return;
        // Only ASCII letters, digits and spaces survive: "My-Desk 2!" becomes "MyDesk 2". This
        // also keeps out the slash that separates title and dock name in the geometry keys below.
        // A title with nothing left is dropped silently.
        for (const QChar c : std::as_const(typed)) {
            const ushort u = c.unicode();
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
                title += c;
        }
    } else {
        title = QLatin1String(tempArrangement);
    }
    if (title.isEmpty())
        return;
    if (title == DlgPanoMainWindow::tr("Standard")) {
        FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                         DlgPanoMainWindow::tr("You cannot overwrite the '%1' window arrangement!").arg(title));
        return;
    }
    const QVariantMap map = dockMap();
    FhSettings::setValue(FhSettingKeys::mainwindow::savedWidgetsOpen(title), map);
    // Must be read before the next line writes the key, or every title would look known and no new
    // one would get a menu entry.
    const bool known = FhSettings::contains(FhSettingKeys::mainwindow::savedWindowStates(title));
    // QMainWindow refuses a state saved under another version number, so this 0 has to match the
    // one passed to restoreState.
    FhSettings::setValue(FhSettingKeys::mainwindow::savedWindowStates(title), m_window.saveState(0));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().toBool())
            continue;
        FhDockWidget *d = m_window.dock(it.key());
        FhSettings::setValue(FhSettingKeys::mainwindow::savedWindowGeometries(title + QLatin1Char('/') + it.key()),
                             d ? d->saveGeometry() : QByteArray());
    }
    // An overwritten arrangement already has its entry, and the private one never gets any.
    if (known || title == QLatin1String(tempArrangement) || !m_commands.windowArrangementsMenu)
        return;
    QAction *save = m_window.action(QStringLiteral("Main_WindowStateSave"));
    // The old separator goes first, so that the new entry joins the saved ones and the separator
    // does not count in the index below. A fresh one is then put between the entries and Save.
    if (m_state.arrangementsSeparator) {
        m_commands.windowArrangementsMenu->removeAction(m_state.arrangementsSeparator);
        m_state.arrangementsSeparator->deleteLater();
        m_state.arrangementsSeparator = nullptr;
    }
    auto *entry = new QAction(title, &m_window);
    entry->setMenuRole(QAction::NoRole);
    // The index of Save is the new entry's place: after the standard entry and two saved ones it
    // is 3, which gives Alt+4. From the tenth place on there is no shortcut.
    const int before = int(m_commands.windowArrangementsMenu->actions().indexOf(save));
    if (before < 9)
        entry->setShortcut(QKeySequence(DlgPanoMainWindow::tr("Alt+%1").arg(before + 1)));
    m_commands.windowArrangementsMenu->insertAction(save, entry);
    m_state.arrangementsSeparator = m_commands.windowArrangementsMenu->insertSeparator(save);
    QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::savedWindowStateSelected);
    m_state.savedArrangementActions.append(entry);
    updateWindowStateDelete();
}

// Brings back the arrangement whose title is the sending action's text. The standard entry is
// built by standardWindowState instead of read from settings, and the hide-panels action or no
// action means the layout that togglePanels stored.
void FhWindowArrangements::savedWindowStateSelected(QObject *sender)
{
    auto *sent = qobject_cast<QAction *>(sender);
    if (sent && sent == m_window.action(QStringLiteral("Main_WindowStateStandard"))) {
        standardWindowState();
        m_window.raise();
        m_state.panelsHidden = false;
        return;
    }
    const bool userCommand = sent && sent != m_window.hidePanelsAction();
    const QString title = userCommand ? sent->text() : QLatin1String(tempArrangement);
    // Everything is hidden first, so that panels which are not part of the chosen arrangement stay
    // away.
    for (const QString &name : arrangementDockNames())
        if (FhDockWidget *d = m_window.dock(name))
            d->hide();
    if (m_views.viewerSettings)
        m_views.viewerSettings->hide();

    const QVariantMap map = FhSettings::value(FhSettingKeys::mainwindow::savedWidgetsOpen(title));
    // The first pass only creates missing docks, because restoreState can place only docks that
    // exist. Docks that exist already stay hidden here until restoreState shows them.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().toBool())
            continue;
        if (it.key() == QLatin1String("viewersettings")) {
            if (m_views.viewerSettings)
                m_views.viewerSettings->show();
        } else if (!m_window.dock(it.key())) {
            m_window.openDock(it.key());
        }
    }
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QByteArray geometry =
            FhSettings::value(FhSettingKeys::mainwindow::savedWindowGeometries(title + QLatin1Char('/') + it.key()));
        // Docks saved without a geometry, or not open now, are passed over.
        if (FhDockWidget *d = m_window.dock(it.key()); d && !geometry.isEmpty()) {
            d->restoreGeometry(geometry);
            if (it.key() == QLatin1String("animation"))
                d->update();
        }
    }
    // Comes last, since it sets the position and visibility of all the docks opened above.
    const QByteArray state = FhSettings::value(FhSettingKeys::mainwindow::savedWindowStates(title));
    if (!state.isEmpty())
        m_window.restoreState(state, 0);
    // For the hide-panels command the flag is left alone: togglePanels flips it after this call,
    // and clearing it here would make that flip turn it on again.
    if (userCommand)
        m_state.panelsHidden = false;
}

void FhWindowArrangements::updateWindowStateDelete()
{
    // Delete offers itself only when there is a saved arrangement to delete.
    QStringList titles = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
    // The private layout sits among the saved ones but is not the user's to delete, so it does not
    // count.
    titles.removeAll(QLatin1String(tempArrangement));
    if (QAction *remove = m_window.action(QStringLiteral("Main_WindowStateDelete")))
        remove->setEnabled(!titles.isEmpty());
}

// Asks for one of the saved titles, removes its settings and menu entry, and renumbers the
// shortcuts of the entries that remain.
void FhWindowArrangements::deleteWindowState()
{
    QStringList titles = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
    titles.removeAll(QLatin1String(tempArrangement));
    if (titles.isEmpty())
        return;
    DlgPanoMainWindow::InputRequest request;
    request.title = DlgPanoMainWindow::tr("Delete Saved Window Arrangement");
    request.label = DlgPanoMainWindow::tr("Delete Arrangement:");
    request.items = titles;
    QString title;
    if (!DlgPanoMainWindow::askInput(&m_window, request, title) || title.isEmpty())
        return;
    // These are the three keys that saveWindowState writes for a title.
    FhSettings::remove(FhSettingKeys::mainwindow::savedWindowStates(title));
    FhSettings::remove(FhSettingKeys::mainwindow::savedWidgetsOpen(title));
    FhSettings::remove(FhSettingKeys::mainwindow::savedWindowGeometries(title));
    for (QAction *entry : std::as_const(m_state.savedArrangementActions)) {
        if (entry->text() != title)
            continue;
        if (m_commands.windowArrangementsMenu)
            m_commands.windowArrangementsMenu->removeAction(entry);
        // The entry leaves the list before it is deleted, so no dangling pointer stays behind. The
        // list changes during its own loop, which is why the loop has to end with the break below.
        m_state.savedArrangementActions.removeOne(entry);
        updateWindowStateDelete();
        entry->deleteLater();
        break;
    }
    if (!m_commands.windowArrangementsMenu)
        return;
    // Closes the gap in the numbering: with Standard, A and B, deleting A moves B from Alt+3 to
    // Alt+2. The first separator ends the count, so the commands after it keep their own
    // shortcuts.
    int n = 1;
    for (QAction *item : m_commands.windowArrangementsMenu->actions()) {
        if (item == m_state.arrangementsSeparator || item->isSeparator())
            break;
        item->setShortcut(QKeySequence(DlgPanoMainWindow::tr("Alt+%1").arg(n++)));
    }
}

// Builds the default layout: properties on the left, the tour browser at the bottom, output on the
// right and the viewer settings shown. The other docks are deleted, not just hidden. windowShown
// falls back to this when no layout could be restored.
void FhWindowArrangements::standardWindowState()
{
    // Opens the dock if needed, assigns its area and docks it even if it was floating. Returns
    // null when the dock could not be opened, so callers check the result.
    auto place = [this](const QString &name, Qt::DockWidgetArea area) {
        FhDockWidget *d = m_window.openDock(name);
        if (!d)
            return d;
        m_window.addDockWidget(area, d);
        d->setFloating(false);
        return d;
    };
    FhDockWidget *properties = place(QStringLiteral("properties"), Qt::LeftDockWidgetArea);
    place(QStringLiteral("tourbrowser"), Qt::BottomDockWidgetArea);
    m_seam.deleteDock(QStringLiteral("floorplan"));
    if (m_views.viewerSettings)
        m_views.viewerSettings->show();
    for (const char *name : {"history", "overview", "batchprocessing"})
        m_seam.deleteDock(QLatin1String(name));
    FhDockWidget *output = place(QStringLiteral("output"), Qt::RightDockWidgetArea);
    for (const char *name : {"streetview", "listview", "animation"})
        m_seam.deleteDock(QLatin1String(name));
    if (properties)
        properties->raise();
    if (output) {
        output->raise();
        // resizeDocks works on docks already laid out in the main window, so it follows the
        // placing above.
        m_window.resizeDocks({output}, {400}, Qt::Horizontal);
        m_window.resizeDocks({output}, {400}, Qt::Vertical);
        output->resize(400, 400);
    }
    // Drops the settings stored for each dock, so values from an earlier layout do not outlive the
    // reset.
    for (const QString &name : FhDockFactory::saveOrder())
        FhSettings::remove(FhSettingKeys::dockwidgets::all(name));
}

// Switches between hiding the docks and bringing them back, with the private arrangement as the
// memory between the two calls.
void FhWindowArrangements::togglePanels()
{
    QAction *hide = m_window.hidePanelsAction();
    if (m_state.panelsHidden) {
        m_window.savedWindowStateSelected();
        if (hide)
            hide->setText(DlgPanoMainWindow::tr("Hide Panels"));
    } else {
        // The layout has to be saved before the loop hides the docks, or the stored state would
        // record them as hidden.
        m_window.saveWindowState();
        for (const QString &name : arrangementDockNames())
            if (FhDockWidget *d = m_window.dock(name))
                d->hide();
        if (hide)
            hide->setText(DlgPanoMainWindow::tr("Show Panels"));
    }
    m_state.panelsHidden = !m_state.panelsHidden;
}

void FhWindowArrangements::hideFloatingWindows()
{
    for (const char *name : {"animation", "history", "listview", "output", "streetview", "overview", "properties",
                             "tourbrowser", "floorplan"}) {
        FhDockWidget *d = m_window.dock(QLatin1String(name));
        // Only visible floating docks are remembered. One the user had closed is not reopened
        // later, and a second call does not add a dock twice.
        if (d && d->isFloating() && d->isVisible()) {
            d->hide();
            m_state.hiddenFloatingDocks.append(d);
        }
    }
}

void FhWindowArrangements::showFloatingWindows()
{
    // The list holds QPointers, so a dock deleted in the meantime reads as null and is skipped.
    for (const QPointer<FhDockWidget> &d : std::as_const(m_state.hiddenFloatingDocks))
        if (d)
            d->show();
    m_state.hiddenFloatingDocks.clear();
}

// Moves the window just far enough for its title bar to be reachable, on the screen that shows
// most of the bar. Nothing moves when the bar already lies fully inside the available area.
void FhWindowArrangements::keepTitleBarOnScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect frame = m_window.frameGeometry();
    // The title bar is the frame's top strip; its height is not known
    // before the window manager has framed the window.
    const int bar = qMax(frame.height() - m_window.height(), 30);
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), bar));
    QScreen *best = screens.constFirst();
    // Starting below zero lets the first screen win with area 0 when the bar is on no screen at
    // all.
    int bestArea = -1;
    for (QScreen *screen : screens) {
        const QRect part = screen->availableGeometry() & titleBar;
        const int area = part.isEmpty() ? 0 : part.width() * part.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    const QRect avail = best->availableGeometry();
    if (avail.contains(titleBar))
        return;
    QPoint topLeft = frame.topLeft();
    // QRect's bottom() is top + height - 1, hence the + 1. With an available height of 1040 from 0
    // and a 30 pixel bar, y stays within 0 to 1010. The qMax keeps the upper bound from falling
    // below the lower one on a very low screen.
    topLeft.setY(qBound(avail.top(), topLeft.y(), qMax(avail.top(), avail.bottom() + 1 - bar)));
    // At least a grip of the bar stays reachable sideways.
    const int grip = qMin(100, frame.width());
    // For an 800 pixel wide frame on a screen from 0 to 1919, x stays within -700 and 1820, so 100
    // pixels of the bar remain visible on either side.
    topLeft.setX(qBound(avail.left() - frame.width() + grip, topLeft.x(), avail.right() + 1 - grip));
    m_window.move(topLeft);
}

// Runs its restoring part once, at the first show; later shows only set the shown flag.
void FhWindowArrangements::windowShown()
{
    m_state.shown = true;
    if (m_state.geometryRestored)
        return;
    m_state.geometryRestored = true;
    const QPoint pos = FhSettings::value(FhSettingKeys::mainwindow::posv6);
    QSize fallback(800, 600);
    // Without a stored size the window takes the primary screen's available area less 100 pixels
    // each way: 1920 x 1040 gives 1820 x 940.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fallback = screen->availableGeometry().size() - QSize(100, 100);
    const QSize size = FhSettings::valueOr(FhSettingKeys::mainwindow::sizev6, fallback);
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    bool restored = false;
    // A window the application already placed (cascaded) keeps its place.
    const bool placed = m_window.testAttribute(Qt::WA_Moved);
    // Holding Shift while the window opens skips all stored geometry and state, so restored stays
    // false and the standard layout is built.
    if (!shift) {
        const QByteArray geometry = FhSettings::value(FhSettingKeys::mainwindow::geometry);
        // Noted before restoreGeometry, which moves the window; a window that was already placed
        // is put back here afterwards.
        const QPoint cascaded = m_window.pos();
        if (geometry.isEmpty() || !m_window.restoreGeometry(geometry)) {
            // Settings of versions that kept only the position and size.
            m_window.resize(size);
            if (!placed)
                m_window.move(pos);
        } else if (placed) {
            m_window.move(cascaded);
        }
        // The stored position may belong to a screen that is no longer connected.
        keepTitleBarOnScreen();
        // Follows the geometry, so that the docks are laid out in the window's final size. It
        // returns false for an empty or unusable state, which leads to the standard layout below.
        restored = m_window.restoreState(FhSettings::value(FhSettingKeys::mainwindow::windowState), 0);
    }
    if (!restored)
        standardWindowState();
}
