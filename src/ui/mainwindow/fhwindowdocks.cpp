// The project window's docks: each made on first use through the dock
// factory (the window makes none itself) and placed where it was last, tabbed
// with a partner in its area, the one made last raised; the toggle actions
// follow them, and closing one lets its name go at once.

#include "fhwindowdocks.h"

#include "dlgpanomainwindow.h"
#include "fhviewersettings.h"
#include "fhwindowapplication.h"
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

void FhWindowDocks::connectDock(const QString &name, FhDockWidget *dock)
{
    // The toggle action follows the dock (for properties through the slot
    // that also lets go of the focus). What else a kind connects to the
    // project, the view and the window its maker does, beside the dock it
    // builds; a kind without a maker is an empty stand-in with nothing to wire.
    if (name == QLatin1String("properties")) {
        QObject::connect(dock, &QDockWidget::visibilityChanged, &m_window,
                         &DlgPanoMainWindow::propertiesVisibilityChanged, Qt::UniqueConnection);
        return;
    }
    if (QAction *toggle = m_window.action(FhDockFactory::kind(name).toggleKey))
        QObject::connect(dock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked, Qt::UniqueConnection);
}

void FhWindowDocks::openProperties() { openDock(QStringLiteral("properties")); }

void FhWindowDocks::openTourBrowser() { openDock(QStringLiteral("tourbrowser")); }

void FhWindowDocks::openFloorplan() { openDock(QStringLiteral("floorplan")); }

void FhWindowDocks::openHistory() { openDock(QStringLiteral("history")); }

void FhWindowDocks::openOverview() { openDock(QStringLiteral("overview")); }

void FhWindowDocks::openBatchProcessing() { openDock(QStringLiteral("batchprocessing")); }

void FhWindowDocks::openOutput() { openDock(QStringLiteral("output")); }

void FhWindowDocks::openListView() { openDock(QStringLiteral("listview")); }

void FhWindowDocks::openStreetView() { openDock(QStringLiteral("streetview")); }

void FhWindowDocks::openAnimation() { openDock(QStringLiteral("animation")); }

void FhWindowDocks::propertiesVisibilityChanged(bool visible)
{
    if (QAction *toggle = m_window.action(QStringLiteral("Main_Properties")))
        toggle->setChecked(visible);
    // A hidden panel must not keep typing into its fields.
    if (!visible)
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
}

void FhWindowDocks::closeDockWidget(QDockWidget *dw)
{
    if (!dw)
        return;
    for (auto it = m_state.docks.begin(); it != m_state.docks.end(); ++it) {
        if (it.value() == dw) {
            m_state.docks.erase(it);
            break;
        }
    }
    m_state.dockList.removeAll(static_cast<FhDockWidget *>(dw));
    m_seam.dockClosed(static_cast<FhDockWidget *>(dw));
    if (m_state.dockToRaise == dw)
        m_state.dockToRaise = nullptr;
    // Nameless until it is gone, so a layout restored meanwhile finds the
    // dock that replaces it, not this one.
    dw->setObjectName(QString());
    dw->close();
    dw->deleteLater();
}

void FhWindowDocks::deleteDock(const QString &name)
{
    if (FhDockWidget *d = m_state.docks.value(name)) {
        m_window.removeDockWidget(d);
        closeDockWidget(d);
    }
}

void FhWindowDocks::openDocksAtStart()
{
    QMap<QString, bool> visible;
    for (const QString &name :
         {QStringLiteral("properties"), QStringLiteral("tourbrowser"), QStringLiteral("floorplan"),
          QStringLiteral("viewersettings"), QStringLiteral("history"), QStringLiteral("overview"),
          QStringLiteral("output"), QStringLiteral("streetview"), QStringLiteral("listview"),
          QStringLiteral("animation")}) {
        const bool fallback =
            name == QLatin1String("viewersettings") ? true : FhDockFactory::kind(name).visibleByDefault;
        visible.insert(name, FhSettings::valueOr(FhSettingKeys::dockwidgets::isvisible(name), fallback));
    }
    m_state.restoringDocks = true;
    for (const QString &name : FhDockFactory::startOrder())
        if (visible.value(name))
            openDock(name);
    m_views.viewerSettings->setVisible(visible.value(QStringLiteral("viewersettings")));
    if (FhSettings::value(FhSettingKeys::webserver::startonload))
        if (FhWindowApplication *app = FhWindowApplication::instance())
            app->ensureHelpServer();
    m_state.restoringDocks = false;
}

FhDockWidget *FhWindowDocks::openDock(const QString &name)
{
    // Docks whose current selection follows the project (the focused ones)
    // refresh it on every open.
    if (FhDockWidget *existing = m_state.docks.value(name)) {
        existing->show();
        existing->raise();
        existing->activateWindow();
        if (FhFocusedDock *focused = m_window.dockCalls<FhFocusedDock>(name))
            focused->slotFocusIn();
        return existing;
    }
    FhDockWidget *dock = FhDockFactory::create(name, m_window);
    if (!dock)
        return nullptr;
    m_state.docks.insert(name, dock);
    m_state.dockList.append(dock);
    connectDock(name, dock);
    const FhDockKind kind = FhDockFactory::kind(name);
    const bool floating = FhSettings::value(FhSettingKeys::dockwidgets::isfloating(name));
    const QString area =
        FhSettings::valueOr(FhSettingKeys::dockwidgets::dockarea(name), FhDockFactory::areaName(kind.area));
    const QByteArray geometry = FhSettings::value(FhSettingKeys::dockwidgets::geometry(name));
    stackDockWidget(dock, area, floating, geometry);
    dock->show();
    if (FhFocusedDock *focused = m_window.dockCalls<FhFocusedDock>(name))
        focused->slotFocusIn();
    return dock;
}

void FhWindowDocks::stackDockWidget(FhDockWidget *dockWidget, QString dockarea, bool floating, QByteArray dwGeometry)
{
    if (!dockWidget)
        return;
    if (floating) {
        dockWidget->setFloating(true);
        dockWidget->show();
        if (!dwGeometry.isEmpty())
            dockWidget->restoreGeometry(dwGeometry);
        return;
    }
    const Qt::DockWidgetArea area = FhDockFactory::areaFromName(dockarea);
    if (area != Qt::NoDockWidgetArea)
        m_window.addDockWidget(area, dockWidget);
    dockWidget->setFloating(false);
    FhDockWidget *history = m_state.docks.value(QStringLiteral("history"));
    if (dockWidget == history || area == Qt::NoDockWidgetArea)
        return;
    for (FhDockWidget *partner : std::as_const(m_state.dockList)) {
        if (partner == dockWidget || partner == history)
            continue;
        if (m_window.dockWidgetArea(partner) == area) {
            m_window.tabifyDockWidget(partner, dockWidget);
            if (!m_state.restoringDocks) {
                m_state.dockToRaise = dockWidget;
                m_state.raiseTimer.start();
            }
            break;
        }
    }
}

void FhWindowDocks::raiseDockWidget()
{
    if (m_state.dockToRaise && m_state.dockList.contains(m_state.dockToRaise))
        m_state.dockToRaise->raiseAndFlash();
    m_state.dockToRaise = nullptr;
}

void FhWindowDocks::toggleDockWidgets(QObject *sender)
{
    m_seam.panelsShownByHand();
    auto *toggle = qobject_cast<QAction *>(sender);
    if (!toggle)
        return;
    for (const FhDockKind &kind : FhDockFactory::kinds()) {
        if (kind.toggleKey.isEmpty() || m_window.action(kind.toggleKey) != toggle)
            continue;
        // The state the user asked for: a dock made now and tabbed behind
        // another reports itself hidden, which unchecks the action meanwhile.
        const bool wanted = toggle->isChecked();
        if (wanted)
            openDock(kind.name);
        if (FhDockWidget *dock = m_state.docks.value(kind.name))
            dock->setVisible(wanted);
        toggle->setChecked(wanted);
        return;
    }
}
