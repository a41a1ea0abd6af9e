// Windows and dialogs the project window opens: preferences, the web
// server window, help, the cloud browser and dashboard, support packages,
// droplets and the current output. Windows of libraries above this one open
// through hooks the window start-up sets.

#include "fhwindowdialogs.h"

#include "dlgpanomainwindow.h"
#include "fhsavefile.h"

#include "fhdockcalls.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhexternallink.h"
#include "fhmakerdomain.h"
#include "fhnodeimageloader.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhskineditorwindow.h"
#include "fhwindowapplication.h"
#include "skinfunctions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

namespace {

// Each of these accessors holds one hook for the whole program, made empty on the first call. It
// is returned by reference, so the setter and the code that calls the hook share the same object,
// and an empty hook tests false.
DlgPanoMainWindow::SettingsDialogHook &settingsHook()
{
    static DlgPanoMainWindow::SettingsDialogHook hook;
    return hook;
}
DlgPanoMainWindow::SupportPackageHook &supportHook()
{
    static DlgPanoMainWindow::SupportPackageHook hook;
    return hook;
}
DlgPanoMainWindow::DropletDialogHook &dropletHook()
{
    static DlgPanoMainWindow::DropletDialogHook hook;
    return hook;
}
DlgPanoMainWindow::WebServerHook &webServerHook()
{
    static DlgPanoMainWindow::WebServerHook hook;
    return hook;
}
DlgPanoMainWindow::PackageServerHook &packageServerHook()
{
    static DlgPanoMainWindow::PackageServerHook hook;
    return hook;
}
DlgPanoMainWindow::CloudBrowserHook &cloudBrowserHook()
{
    static DlgPanoMainWindow::CloudBrowserHook hook;
    return hook;
}
// One preferences dialog at a time in the whole application.
bool g_settingsOpen = false;

// The argument counts passes over the event queue, not milliseconds.
void processEvents(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Sets the hook for all project windows at once. Passing an empty one makes openSettings return
// without doing anything.
void FhWindowDialogs::setSettingsDialogHook(DlgPanoMainWindow::SettingsDialogHook hook)
{
    settingsHook() = std::move(hook);
}
void FhWindowDialogs::setSupportPackageHook(DlgPanoMainWindow::SupportPackageHook hook)
{
    supportHook() = std::move(hook);
}
void FhWindowDialogs::setDropletDialogHook(DlgPanoMainWindow::DropletDialogHook hook)
{
    dropletHook() = std::move(hook);
}
void FhWindowDialogs::setWebServerHook(DlgPanoMainWindow::WebServerHook hook) { webServerHook() = std::move(hook); }
void FhWindowDialogs::setPackageServerHook(DlgPanoMainWindow::PackageServerHook hook)
{
    packageServerHook() = std::move(hook);
}
void FhWindowDialogs::setCloudBrowserHook(DlgPanoMainWindow::CloudBrowserHook hook)
{
    cloudBrowserHook() = std::move(hook);
}
void FhWindowDialogs::openSettings()
{
    // The flag is set around the hook call below, so a request that arrives while the dialog is
    // still running, from this window or another, ends here.
    if (g_settingsOpen || !settingsHook())
        return;
    // These values are read before the dialog runs, because afterwards the settings hold the new
    // ones. If units reads 0 here and 1 later, unitsChanged is true and the docks showing units
    // are refreshed.
    const bool mapLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    const bool filterHotspots = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
    const int units = FhSettings::value(FhSettingKeys::general::units);
    const QString templates = FhSettings::value(FhSettingKeys::general::outputtemplatedir7);
    g_settingsOpen = true;
    const bool accepted = settingsHook()(m_window);
    g_settingsOpen = false;
    if (!accepted)
        return;
    // The new budget first: the pictures read again below keep to it.
    m_window.applyMemoryHint();
    // Images load again under the new settings: the others when next
    // shown, the current one now. The others are read again (their pixels
    // follow as for a freshly opened project), not merely unloaded: a node
    // left without its size counts as having no picture, and loses its label
    // and its tiles in the next Generate.
    if (const HlvPanoramaProjectSPtr p = m_window.project()) {
        // The current node is left out because reloadImage below handles it, and nodes without a
        // panorama have nothing to read.
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            if (node != p->currentNode() && node->panorama())
                FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false);
        m_window.reloadImage();
    }
    m_window.updateLabels();
    m_seam.reloadShortcuts();
    if (m_window.dockViewer())
        m_window.dockViewer()->readWheelSetting();
    const bool mapLabelsNow = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    const bool filterNow = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
    const bool unitsChanged = FhSettings::value(FhSettingKeys::general::units) != units;
    if (filterNow != filterHotspots && m_window.dockViewer())
        m_window.dockViewer()->setTourFilter();
    if (unitsChanged)
        if (auto *d = m_window.dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
            d->applyUnits();
    if (mapLabelsNow != mapLabels)
        if (FhMapDockCalls *map = m_window.dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->updateMapLabels();
    // The hotspot filter applies to both the viewer and the map. They are updated separately,
    // since either can be absent.
    if (filterNow != filterHotspots)
        if (FhMapDockCalls *map = m_window.dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->setTourFilter();
    if (FhSettings::value(FhSettingKeys::general::outputtemplatedir7) != templates)
        if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
            output->updateTemplateMenus();
    if (unitsChanged)
        if (auto *d = m_window.dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
            d->changeUnits();
}

void FhWindowDialogs::openWebServer()
{
    if (!webServerHook())
        return;
    const HlvPanoramaProjectSPtr p = m_window.project();
    // With no project, or one that has no file name yet, the hook gets an empty folder. A project
    // saved as /tours/a.hlvr gives /tours.
    const QString folder = p && !p->fileName().isEmpty() ? QFileInfo(p->fileName()).absolutePath() : QString();
    webServerHook()(m_window, folder);
}

void FhWindowDialogs::openPackageInBrowser(QString path)
{
    openWebServer();
    if (!packageServerHook())
        return;
    // The path is made absolute first, so a relative one is resolved against this process's
    // current directory. An empty or invalid address in return means no browser is opened.
    const QUrl address = packageServerHook()(QFileInfo(path).absoluteFilePath());
    if (address.isValid() && !address.isEmpty())
        openInBrowser(address);
}

void FhWindowDialogs::openHelp(QString topic)
{
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(topic, QString());
}

void FhWindowDialogs::openOnlineHelp() { openHelp(QString()); }

void FhWindowDialogs::openOnlineTutorials()
{
    // Both placeholders are filled in a single arg call, so a percent sign in the first value
    // could not be taken for a placeholder. Version 1.2 gives a path ending in tutorial/5/1.2.
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("https://%1/tutorial/5/%2")
                 .arg(QLatin1String(FhMakerDomain::domain), QCoreApplication::applicationVersion())));
}

void FhWindowDialogs::cloudBrowser()
{
    // The QPointer turns null when the dialog is destroyed, so the next call makes a new one. If
    // the hook returns null, nothing is shown and the next call tries again.
    if (!cloudBrowserDialog && cloudBrowserHook())
        cloudBrowserDialog = cloudBrowserHook()(m_window);
    if (cloudBrowserDialog) {
        cloudBrowserDialog->show();
        cloudBrowserDialog->raise();
    }
}

void FhWindowDialogs::cloudDashboard()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->openCloudDashboard();
}

void FhWindowDialogs::cloudLogin()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->openCloudLogin();
}

void FhWindowDialogs::cloudLogout()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->logOutOfCloud();
}

// The project is passed on as it is, null included, so the hook must cope with a window that has
// none.
void FhWindowDialogs::createSupportPackage() { slotSupportPackage(&m_window, m_window.project()); }

void FhWindowDialogs::slotSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project)
{
    if (supportHook())
        supportHook()(parent, project);
}

void FhWindowDialogs::showDropletDialog()
{
    if (dropletHook())
        dropletHook()(&m_window, m_window.project());
}

// Draws the windows from their widgets rather than copying the screen. Returns false when there is
// nothing to draw, otherwise the result of the save.
bool FhWindowDialogs::grabWidgetToFile(QWidget *widget, const QString &fileName)
{
    // Let a dialog hidden just before leave the screen first.
    processEvents(1000);
    // The pause blocks this thread while the window system catches up, and the second round of
    // events handles the repaints that arrive meanwhile.
    QThread::msleep(100);
    processEvents(1000);
    // Only this program's own windows: never what other programs show.
    QList<QWidget *> windows;
    // A child widget stands for the whole window it sits in.
    if (widget)
        windows << widget->window();
    else
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
                windows << w;
    // Starts as a null rectangle, which leaves the first union equal to that window's geometry.
    // Windows at (100,50) sized 800x600 and at (700,400) sized 400x500 give bounds of 1000x850 at
    // (100,50), and the second is painted at (600,350).
    QRect bounds;
    for (QWidget *w : std::as_const(windows))
        bounds |= w->geometry();
    if (windows.isEmpty() || bounds.isEmpty())
        return false;
    QImage picture(bounds.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so gaps between windows would otherwise show
    // garbage.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Where windows overlap, the later one in the list covers the earlier, whatever their order on
    // the screen.
    for (QWidget *w : std::as_const(windows))
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    // The painter is still in scope, so it has to be ended before the picture is read for saving.
    painter.end();
    return fhSaveImage(picture, fileName);
}

void FhWindowDialogs::generateCurrentOutput()
{
    // A value still being edited must reach the project first, or the output would be generated
    // without it.
    m_seam.commitOpenEdit();
    if (!m_window.dock(QStringLiteral("output")))
        m_window.openOutput();
    // Asked for only after the dock has been opened. If there is still none, nothing is generated.
    if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->generateActiveOutput();
}
