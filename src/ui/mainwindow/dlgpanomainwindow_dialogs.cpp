// Windows and dialogs the project window opens: preferences, the web
// server window, skin editors, help, the cloud browser and dashboard,
// support packages, the current output, and copying skin components into
// a category. Windows of libraries above this one open through hooks the
// window start-up sets.

#include "dlgpanomainwindow.h"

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

// Each accessor in this group holds its hook in a function-local static, built empty on the first
// call, so a setter can run early in start-up without depending on the order in which globals are
// made. The hook is shared by all project windows. Callers test it first: while it is empty the
// command does nothing, except for the skin loader, which has a fallback.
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
DlgPanoMainWindow::SkinDisplayLoader &skinDisplayLoader()
{
    static DlgPanoMainWindow::SkinDisplayLoader loader;
    return loader;
}
// One preferences dialog at a time in the whole application.
bool g_settingsOpen = false;

// Handling an event can post further ones, as hiding a window leads to repaints, so several passes
// let such chains run out. Passes over an empty queue return at once; a caller that needs real
// time to go by has to sleep as well.
void processEvents(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// A setter replaces whatever was set before, for every window at once, and passing an empty hook
// turns the command off again.
void DlgPanoMainWindow::setSettingsDialogHook(SettingsDialogHook hook) { settingsHook() = std::move(hook); }
void DlgPanoMainWindow::setSupportPackageHook(SupportPackageHook hook) { supportHook() = std::move(hook); }
void DlgPanoMainWindow::setDropletDialogHook(DropletDialogHook hook) { dropletHook() = std::move(hook); }
void DlgPanoMainWindow::setWebServerHook(WebServerHook hook) { webServerHook() = std::move(hook); }
void DlgPanoMainWindow::setPackageServerHook(PackageServerHook hook) { packageServerHook() = std::move(hook); }
void DlgPanoMainWindow::setCloudBrowserHook(CloudBrowserHook hook) { cloudBrowserHook() = std::move(hook); }
void DlgPanoMainWindow::setSkinDisplayLoader(SkinDisplayLoader loader) { skinDisplayLoader() = std::move(loader); }

// Remembers a few settings, runs the dialog, then compares and tells only the panels whose setting
// changed. The hook must have written the new values to FhSettings by the time it returns true,
// because everything below reads them from there.
void DlgPanoMainWindow::openSettings()
{
    if (g_settingsOpen || !settingsHook())
        return;
    // Taken before the dialog runs, since afterwards the old values can no longer be read.
    const bool mapLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    const bool filterHotspots = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
    const int units = FhSettings::value(FhSettingKeys::general::units);
    const QString templates = FhSettings::value(FhSettingKeys::general::outputtemplatedir7);
    // Set around the call because a dialog runs its own event loop, in which another project
    // window could ask for the preferences too. It is cleared before the result is looked at, so a
    // cancelled dialog can be opened again.
    g_settingsOpen = true;
    const bool accepted = settingsHook()(*this);
    g_settingsOpen = false;
    if (!accepted)
        return;
    // The new budget first: the pictures read again below keep to it.
    applyMemoryHint();
    // Images load again under the new settings: the others when next
    // shown, the current one now. The others are read again (their pixels
    // follow as for a freshly opened project), not merely unloaded: a node
    // left without its size counts as having no picture, and loses its label
    // and its tiles in the next Generate.
    if (const HlvPanoramaProjectSPtr p = project()) {
        // The current node is left to reloadImage() below, so it is not read twice; nodes without
        // a panorama have nothing to read.
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            if (node != p->currentNode() && node->panorama())
                FhNodeImageLoader::loadImage(*node, false, FhProgressSPtr(), false);
        reloadImage();
    }
    // Labels, shortcuts and the wheel setting are renewed after every accepted dialog; no earlier
    // value is kept to compare them with.
    updateLabels();
    addActionsShortcuts();
    if (viewer)
        viewer->readWheelSetting();
    const bool mapLabelsNow = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    const bool filterNow = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
    const bool unitsChanged = FhSettings::value(FhSettingKeys::general::units) != units;
    // The hotspot filter has two users, the viewer here and the floor plan further down, and both
    // must follow or they would show different sets of nodes.
    if (filterNow != filterHotspots && viewer)
        viewer->setTourFilter();
    // Panels are reached by dock name through a small interface, and a null result, as for a dock
    // that is not there, just skips the update.
    if (unitsChanged)
        if (auto *d = dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
            d->applyUnits();
    if (mapLabelsNow != mapLabels)
        if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->updateMapLabels();
    if (filterNow != filterHotspots)
        if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->setTourFilter();
    if (FhSettings::value(FhSettingKeys::general::outputtemplatedir7) != templates)
        if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
            output->updateTemplateMenus();
    if (unitsChanged)
        if (auto *d = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
            d->changeUnits();
}

// Hands the hook the folder of the saved project: a project stored as /tours/house/plan gives
// /tours/house. With no project, or one never saved, the folder is empty, and the hook has to
// accept that.
void DlgPanoMainWindow::openWebServer()
{
    if (!webServerHook())
        return;
    const HlvPanoramaProjectSPtr p = project();
    const QString folder = p && !p->fileName().isEmpty() ? QFileInfo(p->fileName()).absolutePath() : QString();
    webServerHook()(*this, folder);
}

// The server window is opened first, then the package hook is asked for an address to show. The
// path is made absolute so that it does not depend on the working directory. If the address comes
// back empty or invalid no browser opens, but the server window stays.
void DlgPanoMainWindow::openPackageInBrowser(QString path)
{
    openWebServer();
    if (!packageServerHook())
        return;
    const QUrl address = packageServerHook()(QFileInfo(path).absoluteFilePath());
    if (address.isValid() && !address.isEmpty())
        openInBrowser(address);
}

// An empty file name means no skin is loaded: a new editor starts without one, and an editor that
// is merely brought forward keeps the skin it has.
void DlgPanoMainWindow::openSkinEditor(bool newWindow)
{
    openSkinEditorFile(QString(), newWindow);
}

// There are three outcomes, tried in order: an editor already showing the file comes to the front,
// a new editor is made if asked for or if this window has none, or this window's first editor is
// reused.
void DlgPanoMainWindow::openSkinEditorFile(const QString &fileName, bool newWindow)
{
    // Entries of destroyed editors have turned null by themselves. They must go before isEmpty()
    // and constFirst() are used below, which would otherwise count or return an editor that no
    // longer exists.
    skinEditors.removeAll(QPointer<FhSkinEditorWindow>());
    // A skin already open in an editor of any window is shown there, so
    // that one editor saves it.
    if (FhSkinEditorWindow *open = FhSkinEditorWindow::openOn(fileName)) {
        open->bringToFront();
        return;
    }
    if (newWindow || skinEditors.isEmpty()) {
        // Creation can fail with null; nothing has been connected or listed at that point, so
        // leaving is enough.
        FhSkinEditorWindow *editor = FhSkinEditorWindow::create(project(), false, false);
        if (!editor)
            return;
        connect(editor, &FhSkinEditorWindow::signalSupportPackage, this, &DlgPanoMainWindow::slotSupportPackage);
        connect(editor, &FhSkinEditorWindow::signalNewWindow, this,
                qOverload<bool>(&DlgPanoMainWindow::openSkinEditor));
        connect(editor, &QObject::destroyed, this, &DlgPanoMainWindow::skinEditorClosed);
        // Loaded before show(), so the window first appears with its skin in place.
        if (!fileName.isEmpty())
            editor->loadSkin(fileName);
        editor->show();
        skinEditors.append(editor);
        return;
    }
    // Not null here: dead entries were swept above and an empty list took the branch before.
    FhSkinEditorWindow *editor = skinEditors.constFirst();
    // The skin it shows is replaced: its unsaved changes are asked about first.
    if (!fileName.isEmpty()) {
        // False means the user kept the present skin, so the requested file is not loaded and the
        // editor only comes forward to show what is still unsaved.
        if (!editor->maybeSave()) {
            editor->bringToFront();
            return;
        }
        editor->loadSkin(fileName);
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
}

// Makes a new editor on every call, without looking for one that already shows the file. The
// display name reaches only the loader hook; without that hook the file is loaded by its name and
// the display name is not used.
void DlgPanoMainWindow::openSkinEditorWindow(const QString &fileName, const QString &displayName)
{
    skinEditors.removeAll(QPointer<FhSkinEditorWindow>());
    FhSkinEditorWindow *editor = FhSkinEditorWindow::create(project(), false, false);
    if (!editor)
        return;
    connect(editor, &FhSkinEditorWindow::signalSupportPackage, this, &DlgPanoMainWindow::slotSupportPackage);
    connect(editor, &FhSkinEditorWindow::signalNewWindow, this, qOverload<bool>(&DlgPanoMainWindow::openSkinEditor));
    connect(editor, &QObject::destroyed, this, &DlgPanoMainWindow::skinEditorClosed);
    if (skinDisplayLoader())
        skinDisplayLoader()(editor, fileName, displayName);
    else
        editor->loadSkin(fileName);
    editor->show();
    skinEditors.append(editor);
}

void DlgPanoMainWindow::openOutputSkinEditor()
{
    if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->openSkinEditor();
}

// Nothing needs doing, because the list entry turns null by itself and is swept before the next
// editor opens. If code is added, the argument must not be used as an editor: when destroyed is
// emitted, only its QObject part is left.
void DlgPanoMainWindow::skinEditorClosed(QObject *)
{
}

void DlgPanoMainWindow::openHelp(QString topic)
{
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(topic, QString());
}

void DlgPanoMainWindow::openOnlineHelp()
{
    openHelp(QString());
}

// The two-argument arg() fills both places in one pass: version 1.2.3 gives a path ending in
// /tutorial/5/1.2.3.
void DlgPanoMainWindow::openOnlineTutorials()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://%1/tutorial/5/%2")
                                       .arg(QLatin1String(FhMakerDomain::domain), QCoreApplication::applicationVersion())));
}

// The dialog is made at the first call and reused later. If the hook gives back null, nothing is
// shown and the next call tries again.
void DlgPanoMainWindow::cloudBrowser()
{
    if (!cloudBrowserDialog && cloudBrowserHook())
        cloudBrowserDialog = cloudBrowserHook()(*this);
    if (cloudBrowserDialog) {
        cloudBrowserDialog->show();
        cloudBrowserDialog->raise();
    }
}

// This and the two commands below go to the application object, so the window keeps no cloud state
// of its own; without that object they do nothing.
void DlgPanoMainWindow::cloudDashboard()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->openCloudDashboard();
}

void DlgPanoMainWindow::cloudLogin()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->openCloudLogin();
}

void DlgPanoMainWindow::cloudLogout()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->logOutOfCloud();
}

void DlgPanoMainWindow::createSupportPackage()
{
    slotSupportPackage(this, project());
}

// Shared by the window's own command and the skin editors' signal. The parameter hides the member
// function project(), so the package is made for the project passed in, which need not be asked of
// this window again.
void DlgPanoMainWindow::slotSupportPackage(QWidget *parent, HlvPanoramaProjectSPtr project)
{
    if (supportHook())
        supportHook()(parent, project);
}

void DlgPanoMainWindow::showDropletDialog()
{
    if (dropletHook())
        dropletHook()(this, project());
}

// Paints the chosen windows into one picture at their relative desktop positions. Windows at
// (100,100) sized 800x600 and (700,500) sized 400x300 give a 1000x700 picture, with the second
// drawn at (600,400). Returns false if there is nothing to draw or the file cannot be written.
bool DlgPanoMainWindow::grabWidgetToFile(QWidget *widget, const QString &fileName)
{
    // Let a dialog hidden just before leave the screen first.
    processEvents(1000);
    // The passes around this pause handle only the program's own events; the window system needs
    // real time to take a hidden dialog away.
    QThread::msleep(100);
    processEvents(1000);
    // Only this program's own windows: never what other programs show.
    QList<QWidget *> windows;
    if (widget)
        windows << widget->window();
    else
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip &&
                w->windowType() != Qt::Popup)
                windows << w;
    // Starts as a null rectangle, which a union ignores, so the desktop origin is not drawn into
    // the bounds.
    QRect bounds;
    for (QWidget *w : std::as_const(windows))
        bounds |= w->geometry();
    if (windows.isEmpty() || bounds.isEmpty())
        return false;
    // A new QImage has undefined pixels, so it is filled first; gaps between windows stay black.
    // grab() renders each widget itself, so parts covered on screen are drawn too, while window
    // frames are absent, in keeping with geometry(), which leaves them out.
    QImage picture(bounds.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QWidget *w : std::as_const(windows))
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    // Painting has to be finished before the image is saved.
    painter.end();
    return picture.save(fileName);
}

// An edit still open in a field is committed first, so the output is generated with the typed
// value. The dock is opened if needed and its interface fetched only afterwards, because before
// that there may be no dock to ask.
void DlgPanoMainWindow::generateCurrentOutput()
{
    commitOpenEdit();
    if (!dock(QStringLiteral("output")))
        openOutput();
    if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->generateActiveOutput();
}

// A category is a folder directly below the components folder. The user picks one or creates one,
// and the file is copied there under its own name.
void DlgPanoMainWindow::copySkinComponentToCategory(QString componentFile)
{
    QDir components = skinComponentsDir();
    const QString userDefined = QStringLiteral("User Defined");
    // Made on demand, so the choice normally offers a category besides the entry for a new one.
    if (!components.exists(userDefined))
        components.mkpath(userDefined);
    QStringList categories = components.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Built-in categories are taken out of the choice in both spellings, so components are not
    // copied into them from here.
    categories.erase(std::remove_if(categories.begin(), categories.end(),
                                    [](const QString &c) {
                                        return c.startsWith(QLatin1String("Built-In")) ||
                                               c.startsWith(QLatin1String("Built-in"));
                                    }),
                     categories.end());
    // The choice comes back as text and is compared with the same translated string below, so both
    // tr() calls must keep identical source text.
    categories << tr("New...");
    InputRequest choose;
    choose.title = tr("Copy Component into Category");
    choose.label = tr("Choose a category:");
    choose.items = categories;
    QString category;
    if (!askInput(this, choose, category))
        return;
    if (category == tr("New...")) {
        // Letters, digits and white space stay and everything else is dropped, so "My/Set.1"
        // becomes "MySet1". Without slashes and dots a title cannot name a folder elsewhere.
        static const QRegularExpression notAllowed(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
        for (;;) {
            InputRequest name;
            name.title = tr("Create New Category");
            name.label = tr("Category Title:");
            QString typed;
            if (!askInput(this, name, typed))
                return;
            typed.remove(notAllowed);
            // A title such as "..." is empty after the filter, so the user is asked again. The
            // loop ends only with a usable new title or a cancel, which copies nothing.
            if (typed.isEmpty()) {
                FhAsker::warning(tr("Warning"), tr("This is not a valid category title."));
                continue;
            }
            if (categories.contains(typed)) {
                FhAsker::warning(tr("Warning"), tr("This category title is already used!"));
                continue;
            }
            // The result is not tested here: if the folder could not be made, the copy below fails
            // and is reported.
            components.mkpath(typed);
            category = typed;
            break;
        }
    }
    const QString target = components.absoluteFilePath(category + QLatin1Char('/') +
                                                       QFileInfo(componentFile).fileName());
    // QFile::copy() does not overwrite. A component of the same name already in the category stays
    // as it is and the call returns false, hence the hint in the warning.
    if (QFile::copy(componentFile, target))
        FhAsker::information(tr("Information"), tr("Component successfully copied!"));
    else
        FhAsker::warning(tr("Warning"), tr("Error copying the component to the desired category!\nMaybe this "
                                           "category already contains a component with the same name."));
}
