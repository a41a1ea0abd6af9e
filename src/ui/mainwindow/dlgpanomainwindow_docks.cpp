// The project window's docks beyond making them: the wiring of each kind,
// the open slots, closing a dock for good, and the window arrangements
// (saved layouts, the standard layout, hiding all panels, floating docks
// of inactive windows, the layout restored at the first show).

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

// Title under which hiding the panels stores the layout. saveWindowState() strips underscores from
// typed titles, so typing this very text saves "fhswtmp" and a user's arrangement cannot overwrite
// the temporary one.
const char tempArrangement[] = "__fhsw_tmp";

// The docks that are hidden when panels are hidden or an arrangement is switched. The viewer
// settings window is missing because it is not kept in m_docks; the callers that need it handle it
// separately.
QStringList arrangementDockNames()
{
    return {QStringLiteral("animation"), QStringLiteral("batchprocessing"), QStringLiteral("floorplan"),
            QStringLiteral("history"),   QStringLiteral("listview"),        QStringLiteral("output"),
            QStringLiteral("overview"),  QStringLiteral("properties"),      QStringLiteral("streetview"),
            QStringLiteral("tourbrowser")};
}

} // namespace

// The parent widget is not used. With items in the request the user chooses from a list, without
// them types free text. Callers take false as a cancel and leave everything unchanged.
bool DlgPanoMainWindow::askInput(QWidget *, const InputRequest &request, QString &answer)
{
    return FhAsker::askText({request.title, request.label, QString(), request.items, 0}, answer);
}

// ---- wiring and open slots ---------------------------------------------------------

void DlgPanoMainWindow::connectDock(const QString &name, FhDockWidget *dock)
{
    // The toggle action follows the dock (for properties through the slot
    // that also lets go of the focus). What else a kind connects to the
    // project, the view and the window its maker does, beside the dock it
    // builds; a kind without a maker is an empty stand-in with nothing to wire.
    if (name == QLatin1String("properties")) {
        // The unique connection keeps a repeated call for the same dock from running the slot
        // twice per change.
        connect(dock, &QDockWidget::visibilityChanged, this, &DlgPanoMainWindow::propertiesVisibilityChanged,
                Qt::UniqueConnection);
        // The slot connected above already sets the toggle, so the general connection below would
        // only do it again.
        return;
    }
    // A kind whose toggle action does not exist in this window is left unconnected.
    if (QAction *toggle = action(FhDockFactory::kind(name).toggleKey))
        connect(dock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked, Qt::UniqueConnection);
}

// The name is the key in m_docks and also in the saved arrangements, so renaming a dock here would
// leave arrangements already stored asking for the old name.
void DlgPanoMainWindow::openProperties() { openDock(QStringLiteral("properties")); }
void DlgPanoMainWindow::openTourBrowser() { openDock(QStringLiteral("tourbrowser")); }
void DlgPanoMainWindow::openFloorplan() { openDock(QStringLiteral("floorplan")); }
void DlgPanoMainWindow::openHistory() { openDock(QStringLiteral("history")); }
void DlgPanoMainWindow::openOverview() { openDock(QStringLiteral("overview")); }
void DlgPanoMainWindow::openBatchProcessing() { openDock(QStringLiteral("batchprocessing")); }
void DlgPanoMainWindow::openOutput() { openDock(QStringLiteral("output")); }
void DlgPanoMainWindow::openListView() { openDock(QStringLiteral("listview")); }
void DlgPanoMainWindow::openStreetView() { openDock(QStringLiteral("streetview")); }
void DlgPanoMainWindow::openAnimation() { openDock(QStringLiteral("animation")); }

// Qt sends this signal for tabbed docks as well: when another tab covers the properties panel, it
// counts as hidden, the toggle is unchecked and the focus is given up.
void DlgPanoMainWindow::propertiesVisibilityChanged(bool visible)
{
    if (QAction *toggle = action(QStringLiteral("Main_Properties")))
        toggle->setChecked(visible);
    // A hidden panel must not keep typing into its fields.
    if (!visible)
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
}

// Every reference the window holds is dropped before the dock is closed, so code that runs because
// of the closing no longer finds it. A null pointer is accepted and ignored.
void DlgPanoMainWindow::closeDockWidget(QDockWidget *dw)
{
    if (!dw)
        return;
    // Searched by value because only the pointer is known. Erasing invalidates the iterator, so
    // the loop has to stop right there.
    for (auto it = m_docks.begin(); it != m_docks.end(); ++it) {
        if (it.value() == dw) {
            m_docks.erase(it);
            break;
        }
    }
    m_dockList.removeAll(static_cast<FhDockWidget *>(dw));
    hiddenFloatingDocks.removeAll(static_cast<FhDockWidget *>(dw));
    // This would otherwise go on pointing at a dock about to be deleted.
    if (dockToRaise == dw)
        dockToRaise = nullptr;
    // Nameless until it is gone, so a layout restored meanwhile finds the
    // dock that replaces it, not this one.
    dw->setObjectName(QString());
    dw->close();
    // Deleted only once control is back in the event loop, since the call may come from a signal
    // of the dock itself.
    dw->deleteLater();
}

// Takes the dock out of the main window's layout before closing it for good. A name with no open
// dock does nothing.
void DlgPanoMainWindow::deleteDock(const QString &name)
{
    if (FhDockWidget *d = m_docks.value(name)) {
        removeDockWidget(d);
        closeDockWidget(d);
    }
}

// ---- window arrangements --------------------------------------------------------------

QVariantMap DlgPanoMainWindow::dockMap() const
{
    // A dock counts as open when it exists, even if it is hidden at the moment, whereas the viewer
    // settings count only while visible. saveWindowState() stores this map and
    // savedWindowStateSelected() reads it back.
    QVariantMap map;
    for (const FhDockKind &kind : FhDockFactory::kinds())
        map.insert(kind.name, m_docks.value(kind.name) != nullptr);
    map.insert(QStringLiteral("viewersettings"), viewerSettings && viewerSettings->isVisible());
    return map;
}

// The sender decides the title: an ordinary menu action asks for one, while the Hide Panels
// action, or a call without a sender, uses the temporary title. togglePanels() calls this
// directly, and sender() then still names the action that triggered togglePanels().
void DlgPanoMainWindow::saveWindowState()
{
    auto *sent = qobject_cast<QAction *>(sender());
    QString title;
    if (sent && sent != hidePanelsAction()) {
        InputRequest request;
        request.title = tr("Save Window Arrangement");
        request.label = tr("Window Arrangement Title:");
        QString typed;
        if (!askInput(this, request, typed))
            return;
        // Only plain letters, digits and spaces are kept, so "Plan/2" becomes "Plan2". The slash
        // has to go because it separates title and dock name in the geometry keys below.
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
    // Compared after the filter, so "Standard!" is refused too. The name belongs to the built-in
    // arrangement, which is built by code and not stored.
    if (title == tr("Standard")) {
        FhAsker::warning(tr("Warning"), tr("You cannot overwrite the '%1' window arrangement!").arg(title));
        return;
    }
    const QVariantMap map = dockMap();
    FhSettings::setValue(FhSettingKeys::mainwindow::savedWidgetsOpen(title), map);
    // Must be asked before the next line writes the entry, or it would be true for a new title as
    // well. A known title already has its menu entry, so only its stored data is replaced.
    const bool known = FhSettings::contains(FhSettingKeys::mainwindow::savedWindowStates(title));
    // The version number 0 must match the one given to restoreState(), which otherwise refuses the
    // data.
    FhSettings::setValue(FhSettingKeys::mainwindow::savedWindowStates(title), saveState(0));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().toBool())
            continue;
        FhDockWidget *d = m_docks.value(it.key());
        // The viewer settings have no dock in m_docks, so they get an empty geometry, which is
        // skipped when the arrangement is restored.
        FhSettings::setValue(FhSettingKeys::mainwindow::savedWindowGeometries(title + QLatin1Char('/') + it.key()),
                             d ? d->saveGeometry() : QByteArray());
    }
    if (known || title == QLatin1String(tempArrangement) || !windowArrangementsMenu)
        return;
    QAction *save = action(QStringLiteral("Main_WindowStateSave"));
    // The separator belongs between the last saved entry and the Save command. It is taken out
    // first, so that it is neither counted for the shortcut nor left in front of the new entry.
    if (arrangementsSeparator) {
        windowArrangementsMenu->removeAction(arrangementsSeparator);
        arrangementsSeparator->deleteLater();
        arrangementsSeparator = nullptr;
    }
    auto *entry = new QAction(title, this);
    // Without this, macOS could move an entry into the application menu because of its text, for
    // instance an arrangement called "Setup".
    entry->setMenuRole(QAction::NoRole);
    // The index of Save equals the number of items before it. With three items there, the new one
    // gets Alt+4; from the tenth item on there is no shortcut, as no single digit is left.
    const int before = int(windowArrangementsMenu->actions().indexOf(save));
    if (before < 9)
        entry->setShortcut(QKeySequence(tr("Alt+%1").arg(before + 1)));
    windowArrangementsMenu->insertAction(save, entry);
    arrangementsSeparator = windowArrangementsMenu->insertSeparator(save);
    connect(entry, &QAction::triggered, this, &DlgPanoMainWindow::savedWindowStateSelected);
    // Kept so that deleteWindowState() can find the entry by its text. That text is also the key
    // savedWindowStateSelected() loads by, so it must stay equal to the title.
    savedArrangementActions.append(entry);
    updateWindowStateDelete();
}

// Serves the Standard action, the saved entries and, through togglePanels(), the return of hidden
// panels. Current docks are hidden, missing ones made, geometries set and the main window's state
// applied last.
void DlgPanoMainWindow::savedWindowStateSelected()
{
    auto *sent = qobject_cast<QAction *>(sender());
    if (sent && sent == action(QStringLiteral("Main_WindowStateStandard"))) {
        standardWindowState();
        raise();
        panelsHidden = false;
        return;
    }
    const bool userCommand = sent && sent != hidePanelsAction();
    const QString title = userCommand ? sent->text() : QLatin1String(tempArrangement);
    for (const QString &name : arrangementDockNames())
        if (FhDockWidget *d = m_docks.value(name))
            d->hide();
    if (viewerSettings)
        viewerSettings->hide();

    const QVariantMap map = FhSettings::value(FhSettingKeys::mainwindow::savedWidgetsOpen(title));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value().toBool())
            continue;
        if (it.key() == QLatin1String("viewersettings")) {
            if (viewerSettings)
                viewerSettings->show();
        } else if (!m_docks.value(it.key())) {
            // restoreState() can place only docks that exist, matching them by object name, so
            // missing ones are made before it runs. Docks that exist but were hidden above are
            // left to it to show.
            openDock(it.key());
        }
    }
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QByteArray geometry =
            FhSettings::value(FhSettingKeys::mainwindow::savedWindowGeometries(title + QLatin1Char('/') + it.key()));
        // Done before restoreState(), which therefore has the last word on where a dock goes.
        if (FhDockWidget *d = m_docks.value(it.key()); d && !geometry.isEmpty()) {
            d->restoreGeometry(geometry);
            if (it.key() == QLatin1String("animation"))
                d->update();
        }
    }
    const QByteArray state = FhSettings::value(FhSettingKeys::mainwindow::savedWindowStates(title));
    if (!state.isEmpty())
        restoreState(state, 0);
    // A user's choice ends the hidden state. When togglePanels() is the caller the flag must stay
    // true, because it flips the flag itself: cleared here, it would be flipped back to true and
    // the panels would count as hidden.
    if (userCommand)
        panelsHidden = false;
}

void DlgPanoMainWindow::updateWindowStateDelete()
{
    // Delete offers itself only when there is a saved arrangement to delete.
    QStringList titles = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
    // The layout kept for hidden panels is no arrangement of the user's and must not enable the
    // command.
    titles.removeAll(QLatin1String(tempArrangement));
    if (QAction *remove = action(QStringLiteral("Main_WindowStateDelete")))
        remove->setEnabled(!titles.isEmpty());
}

// Offers the saved titles, removes the stored entries of the chosen one, then its menu entry, and
// renumbers the shortcuts. A cancel or an empty answer changes nothing.
void DlgPanoMainWindow::deleteWindowState()
{
    QStringList titles = FhSettings::items(FhSettingKeys::mainwindow::savedWindowStates);
    titles.removeAll(QLatin1String(tempArrangement));
    if (titles.isEmpty())
        return;
    InputRequest request;
    request.title = tr("Delete Saved Window Arrangement");
    request.label = tr("Delete Arrangement:");
    request.items = titles;
    QString title;
    if (!askInput(this, request, title) || title.isEmpty())
        return;
    FhSettings::remove(FhSettingKeys::mainwindow::savedWindowStates(title));
    FhSettings::remove(FhSettingKeys::mainwindow::savedWidgetsOpen(title));
    FhSettings::remove(FhSettingKeys::mainwindow::savedWindowGeometries(title));
    // Changing the list inside the loop works only because the loop is left straight afterwards;
    // entry is a copy of the pointer and stays usable after removeOne().
    for (QAction *entry : std::as_const(savedArrangementActions)) {
        if (entry->text() != title)
            continue;
        if (windowArrangementsMenu)
            windowArrangementsMenu->removeAction(entry);
        savedArrangementActions.removeOne(entry);
        updateWindowStateDelete();
        entry->deleteLater();
        break;
    }
    if (!windowArrangementsMenu)
        return;
    // Closes the gap a deleted entry leaves: if the one with Alt+3 goes, the former Alt+4 becomes
    // Alt+3. Counting stops at the first separator, so the commands behind it get no number.
    int n = 1;
    for (QAction *item : windowArrangementsMenu->actions()) {
        if (item == arrangementsSeparator || item->isSeparator())
            break;
        item->setShortcut(QKeySequence(tr("Alt+%1").arg(n++)));
    }
}

// Brings three docks to fixed places and deletes the others. It is also the fallback of
// showEvent() when no stored layout can be used.
void DlgPanoMainWindow::standardWindowState()
{
    // Adding the dock to the area moves it there even if it was docked elsewhere, and ending the
    // floating state puts a free window back into the frame. A dock that could not be opened gives
    // null, which the callers below check.
    auto place = [this](const QString &name, Qt::DockWidgetArea area) {
        FhDockWidget *d = openDock(name);
        if (!d)
            return d;
        addDockWidget(area, d);
        d->setFloating(false);
        return d;
    };
    FhDockWidget *properties = place(QStringLiteral("properties"), Qt::LeftDockWidgetArea);
    place(QStringLiteral("tourbrowser"), Qt::BottomDockWidgetArea);
    // Deleted, not just hidden, so dockMap() no longer reports it as open.
    deleteDock(QStringLiteral("floorplan"));
    if (viewerSettings)
        viewerSettings->show();
    for (const char *name : {"history", "overview", "batchprocessing"})
        deleteDock(QLatin1String(name));
    FhDockWidget *output = place(QStringLiteral("output"), Qt::RightDockWidgetArea);
    for (const char *name : {"streetview", "listview", "animation"})
        deleteDock(QLatin1String(name));
    if (properties)
        properties->raise();
    if (output) {
        output->raise();
        // resizeDocks() works in one direction per call, hence one call for the width and one for
        // the height.
        resizeDocks({output}, {400}, Qt::Horizontal);
        resizeDocks({output}, {400}, Qt::Vertical);
        output->resize(400, 400);
    }
    // Settings stored per dock are dropped too, so they do not outlast the return to the standard
    // layout.
    for (const QString &name : FhDockFactory::saveOrder())
        FhSettings::remove(FhSettingKeys::dockwidgets::all(name));
}

// Hiding saves the layout under the temporary title and hides the docks without closing them; the
// next call restores that layout. Saving has to come first, because the state stored after hiding
// would have the docks hidden.
void DlgPanoMainWindow::togglePanels()
{
    QAction *hide = hidePanelsAction();
    if (panelsHidden) {
        savedWindowStateSelected();
        if (hide)
            hide->setText(tr("Hide Panels"));
    } else {
        saveWindowState();
        for (const QString &name : arrangementDockNames())
            if (FhDockWidget *d = m_docks.value(name))
                d->hide();
        if (hide)
            hide->setText(tr("Show Panels"));
    }
    panelsHidden = !panelsHidden;
}

// Hides the floating docks named here and remembers them for showFloatingWindows(). Only visible
// ones are recorded, so docks the user had hidden do not come back, and a second call in a row
// adds no duplicates.
void DlgPanoMainWindow::hideFloatingWindows()
{
    for (const char *name : {"animation", "history", "listview", "output", "streetview", "overview", "properties",
                             "tourbrowser", "floorplan"}) {
        FhDockWidget *d = m_docks.value(QLatin1String(name));
        if (d && d->isFloating() && d->isVisible()) {
            d->hide();
            hiddenFloatingDocks.append(d);
        }
    }
}

void DlgPanoMainWindow::showFloatingWindows()
{
    // A dock may have been deleted since it was hidden; its pointer is then null and is passed
    // over.
    for (const QPointer<FhDockWidget> &d : std::as_const(hiddenFloatingDocks))
        if (d)
            d->show();
    hiddenFloatingDocks.clear();
}

// Picks the screen that shows most of the title bar and moves the window just far enough for the
// bar to be reachable there. A bar that already lies wholly inside that screen's free area is left
// where it is.
void DlgPanoMainWindow::keepTitleBarOnScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect frame = frameGeometry();
    // The title bar is the frame's top strip; its height is not known
    // before the window manager has framed the window.
    const int bar = qMax(frame.height() - height(), 30);
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), bar));
    // If no screen shows any of the bar, every area is 0 and the first screen stays chosen, so a
    // window lost outside all screens returns to that one.
    QScreen *best = screens.constFirst();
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
    // With free rows 0 to 1079 and a bar of 30, y is kept within 0 to 1050, so 1070 becomes 1050.
    // The +1 is needed as bottom() is the last row inside. The inner qMax keeps the upper limit
    // from falling below the lower one on a very low screen.
    topLeft.setY(qBound(avail.top(), topLeft.y(), qMax(avail.top(), avail.bottom() + 1 - bar)));
    // At least a grip of the bar stays reachable sideways.
    const int grip = qMin(100, frame.width());
    // With free columns 0 to 1919, a frame 800 wide and a grip of 100, x may run from -700 to
    // 1820, which leaves 100 pixels of the bar on screen at either end.
    topLeft.setX(qBound(avail.left() - frame.width() + grip, topLeft.x(), avail.right() + 1 - grip));
    move(topLeft);
}

void DlgPanoMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    shown = true;
    if (geometryRestored)
        return;
    // Set before the restoring starts, so a show event raised by it, or by a later hide and show,
    // does not restore again over the user's changes.
    geometryRestored = true;
    const QPoint pos = FhSettings::value(FhSettingKeys::mainwindow::posv6);
    QSize fallback(800, 600);
    // Leaves 100 pixels free in each direction: a free area of 1920x1040 gives 1820x940. The
    // 800x600 stays only when there is no screen to ask.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fallback = screen->availableGeometry().size() - QSize(100, 100);
    const QSize size = FhSettings::valueOr(FhSettingKeys::mainwindow::sizev6, fallback);
    // Holding Shift while the window first opens skips the stored layout and gives the standard
    // one. The keyboard is queried directly because keyboardModifiers() knows only the state of
    // the last event received.
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    bool restored = false;
    // A window the application already placed (cascaded) keeps its place.
    const bool placed = testAttribute(Qt::WA_Moved);
    if (!shift) {
        const QByteArray geometry = FhSettings::value(FhSettingKeys::mainwindow::geometry);
        // Remembered because restoreGeometry() also moves the window; a window already placed
        // takes the stored size but is put back here afterwards.
        const QPoint cascaded = this->pos();
        if (geometry.isEmpty() || !restoreGeometry(geometry)) {
            // Settings of versions that kept only the position and size.
            resize(size);
            if (!placed)
                move(pos);
        } else if (placed) {
            move(cascaded);
        }
        // The stored position may belong to a screen that is no longer connected, so it is checked
        // after either way of placing the window.
        keepTitleBarOnScreen();
        restored = restoreState(FhSettings::value(FhSettingKeys::mainwindow::windowState), 0);
    }
    // Reached with Shift held, or when the stored state is missing or refused, as at the very
    // first start.
    if (!restored)
        standardWindowState();
}
