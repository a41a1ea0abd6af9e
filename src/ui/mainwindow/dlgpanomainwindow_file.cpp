// The project window's file road: new, open, recent projects, files by
// suffix, drops and additions; saving, the unsaved-changes question,
// closing, the default project and automatic backups. Every road loads into
// the window's one project; edits go through the controller.

#include "dlgpanomainwindow.h"

#include "fhsettings.h"
#include "hlvpanoramaprojectfile.h"
#include "panothumbnailview.h"
#include "fhasker.h"
#include "fhdockcalls.h"
#include "fhexportrun.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhfiledialogs.h"
#include "fhgeometry.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhrecentfiles.h"
#include "fhsystem.h"
#include "fhvideofile.h"
#include "fhviewersettings.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <utility>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUndoStack>

namespace {

// The hook lives in a function-local static, so it is shared by every window of the process and is
// built at the first call. It stays empty until setOpenedProjectHook fills it, which is why
// openProjectFile tests it before calling.
DlgPanoMainWindow::OpenedProjectHook &openedHook()
{
    static DlgPanoMainWindow::OpenedProjectHook hook;
    return hook;
}

// QT_TRANSLATE_NOOP only marks the text for translation; the dialogs translate it at the point of
// use with tr(projectFilter). The context given here has to stay the class name, or that tr()
// finds no translation.
constexpr char projectFilter[] = QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Halvora project file (*.hlvr)");

// Reads the keyboard at the moment of the call. In openFile that is after the file dialog has
// closed, so Alt has to be down then, not when the menu entry was chosen.
bool altHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::AltModifier;
}

// Callers read an empty answer as nothing chosen and stop there.
QString askOpen(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.startPath = start;
    request.filter = filter;
    request.nativeDialog = nativeFileDialogs();
    return askFileName(request);
}

// Several files: the application services answer one name per line.
QStringList askOpenMany(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.startPath = start;
    request.filter = filter;
    request.nativeDialog = nativeFileDialogs();
    // When the services take the request, their answer is final: an empty one splits into an empty
    // list and no Qt dialog follows. The dialog below is reached only without services or when
    // chooseFile returns false.
    if (FhApplicationServices *services = FhApplicationServices::instance()) {
        QString answer;
        if (services->chooseFile(request, answer))
            return answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const QFileDialog::Options options =
        request.nativeDialog ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontUseNativeDialog);
    return QFileDialog::getOpenFileNames(parent, caption, start, filter, nullptr, options);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

void DlgPanoMainWindow::setOpenedProjectHook(OpenedProjectHook hook)
{
    openedHook() = std::move(hook);
}

// Makes the folder if it is missing but not the file, so a returned path does not mean a default
// exists; newFile checks for that itself. saveAsDefault and deleteDefault work on the same path.
QString DlgPanoMainWindow::defaultProjectFile()
{
    QDir dir = appDataFolder();
    const QString company = QStringLiteral("FernhollowSoftware");
    dir.mkpath(company);
    dir.cd(company);
    return dir.absoluteFilePath(QStringLiteral("new_pano_project.hlvr"));
}

// Two separate marks count, the controller's saved state and the project's own flag; either one is
// enough. Without a controller or a project there is nothing to lose, and the answer is false.
bool DlgPanoMainWindow::projectIsUnsaved() const
{
    const HlvPanoramaProjectSPtr p = project();
    return controller && p && (!controller->isSaved() || p->hasUnsavedChanges());
}

// Goes from the most specific place to the most general: the project's own file, its base folder,
// the folder of the last opened project, then the documents folder. The first that is not empty
// wins.
QString DlgPanoMainWindow::fileDialogStart() const
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return documentsFolder();
    if (!p->fileName().isEmpty())
        return p->fileName();
    const QString base = p->basePath(true);
    if (!base.isEmpty())
        return base;
    const QString last = FhSettings::value(FhSettingKeys::general::lastpath);
    return last.isEmpty() ? documentsFolder() : last;
}

// ---- opening ----------------------------------------------------------------------

void DlgPanoMainWindow::newFile()
{
    // Asked before anything is loaded, because openProjectFile replaces the content of the one
    // project object.
    if (!checkModifiedSave())
        return;
    QString file = defaultProjectFile();
    if (!QFileInfo::exists(file))
        file = HlvPanoramaProject::newProjectTemplatePath();
    // The default file or the built-in template serves only as a pattern, so it is kept out of the
    // recent list, and the project loses its file name right after loading. Otherwise the new
    // project would still carry the name of the default file.
    openProjectFile(file, false, QString());
    const HlvPanoramaProjectSPtr p = project();
    p->setFileName(QString());
    p->markUnmodified();
    updateLabels();
    controller->cleanUndoStack();
    p->emitPanoramaProjectInitialized();
    if (viewer) {
        // 20, 10, 120 is a placeholder view. freshView tells loadDroppedFile that it may swap this
        // view for 0, 0, 100 when the first panoramas arrive.
        freshView = true;
        p->setCurrentView(20.0, 10.0, 120.0);
        viewer->setCurrentView(20.0, 10.0, 120.0);
    }
}

void DlgPanoMainWindow::openFile()
{
    const QString start = fileDialogStart();
    // Discard merely returns true and alters nothing, so cancelling the file dialog afterwards
    // leaves the open project with its edits intact.
    if (!checkModifiedSave())
        return;
    const QString file =
        askOpen(this, tr("Open File"), start, tr(projectFilter) + QStringLiteral(";;") + tr("Fernhollow Package (*.fhpkg)"));
    if (file.isEmpty())
        return;
    // A skin or an output package named in the dialog opens as it does
    // when dropped or handed over by the desktop.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String(HlvProjectFile::skinSuffix) || suffix == QLatin1String("fhpkg")) {
        openHlvrFile(file);
        return;
    }
    // Has to precede openProjectFile, which reads the flag to warn that images are not loaded.
    // Setting it without Alt also lifts a suspension left by an earlier open.
    project()->setImageLoadingSuspended(altHeld());
    openProjectFile(file, true, QString());
    controller->clearUndoStack();
}

// Only the project branch asks about unsaved changes, since a skin or a package does not replace
// the open project. The suffix is compared in lower case, and a file with another suffix is passed
// over silently.
void DlgPanoMainWindow::openHlvrFile(QString filename)
{
    const QString suffix = QFileInfo(filename).suffix().toLower();
    if (suffix == QLatin1String("hlvr")) {
        if (checkModifiedSave()) {
            openProjectFile(filename, true, QString());
            controller->clearUndoStack();
        }
    } else if (suffix == QLatin1String(HlvProjectFile::skinSuffix)) {
        openSkinEditorFile(filename, false);
    } else if (suffix == QLatin1String("fhpkg")) {
        openPackageInBrowser(filename);
    }
}

// Returns 0 on success, -1 without a project, otherwise the code of HlvPanoramaProject::open. It
// does not ask about unsaved changes; the caller has to settle that first. A non-empty
// originalFilename is passed on to the load and makes the project start out as unsaved.
int DlgPanoMainWindow::openProjectFile(QString fn, bool addRecent, QString originalFilename)
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return -1;
    if (p->isImageLoadingSuspended())
        FhAsker::warning(tr("Node images"), tr("Loading node images is disabled!"));
    // The viewer lets go of its panorama before the project's content is exchanged. Both ways out,
    // refusal and success, therefore end with currentNodeChanged to give it a node again.
    if (viewer)
        viewer->setupPanorama(QSharedPointer<HlvPanorama>());
    if (p->filter())
        p->filter()->clear();
    FhDockWidget *browser = dock(QStringLiteral("tourbrowser"));
    if (browser) {
        // The tiles are cleared before the outcome is known, so the refusal branch below has to
        // put them back. Painting stays off during the load and is turned on again before the
        // result is examined, so that neither branch can leave the dock frozen.
        refreshTourBrowser();
        browser->setUpdatesEnabled(false);
    }
    // A refusal names the file; the open project stays untouched.
    openingProjectFile = fn;
    openingMessages.clear();
    const int result = p->open(fn, progress, originalFilename);
    // The name is set only while open() runs, and is gone before the gathered messages are shown.
    // The list is moved out of the member first, so the loop works on its own copy even if showing
    // a message leads to new ones.
    openingProjectFile.clear();
    // Notices of an open that succeeded are said as they are; only a refusal
    // says the project could not be opened.
    const QList<QPair<QString, bool>> messages = std::exchange(openingMessages, {});
    for (const auto &[text, critical] : messages)
        slotShowProjectErrorMessage(
            result != 0 ? tr("The project '%1' could not be opened.\n%2").arg(QDir::toNativeSeparators(fn), text)
                        : text,
            critical);
    if (browser)
        browser->setUpdatesEnabled(true);
    if (result != 0) {
        progress->stop();
        // The project that stays open is shown whole again: its tiles and its node.
        if (auto *d = dynamic_cast<FhTourBrowserDockCalls *>(browser)) {
            d->showThumbnails(p->nodeList());
        }
        if (viewer)
            viewer->currentNodeChanged();
        return result;
    }
    // With an original name given, checkModifiedSave will ask before this project is replaced or
    // closed, even if nobody has edited it. An ordinary open starts as saved.
    controller->setUnsavedChanges(!originalFilename.isEmpty());
    if (addRecent) {
        controller->addRecentFile(p->fileName());
        // Built-in resources are no folder to start a dialog in.
        if (!p->fileName().isEmpty() && !p->fileName().startsWith(QLatin1String(":/")))
            FhSettings::setValue(FhSettingKeys::general::lastpath, QFileInfo(p->fileName()).absolutePath());
    }
    // Runs only after a successful load, because the folders to look at come from the output
    // settings of the new project's master node.
    recoverInterruptedOutputs();
    if (auto *d = dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        d->updateValues();
    updateLabels();
    loadProjectImages(false);
    // The hook sees a project that is loaded and labelled, but the viewer has not been told of its
    // node yet; that follows at the end.
    if (openedHook())
        openedHook()(*this);
    if (auto *d = dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
    p->emitTourPixelsChanged();
    p->emitBasePathChanged();
    if (viewer)
        viewer->currentNodeChanged();
    return 0;
}

// Collects the folders the project's outputs write to and has the write journal put back what an
// interrupted run left there. Without a master node, its configuration or its output settings
// there is nothing to look through.
void DlgPanoMainWindow::recoverInterruptedOutputs()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaOutput *outputs = master && master->config() ? master->config()->output() : nullptr;
    if (!outputs)
        return;
    // The folders an output writes are those its files lie in.
    const FhExportRun run(p, outputs->items());
    // A folder is kept once however many files lie in it: ten files in one folder lead to a single
    // recovery call there.
    QStringList folders;
    for (HlvConfigPanoramaOutputItem *item : outputs->items())
        for (const QString &file : run.writtenFiles(item))
            if (const QString folder = QFileInfo(file).absolutePath(); !folders.contains(folder))
                folders << folder;
    QStringList recovered;
    for (const QString &folder : std::as_const(folders))
        if (FhWriteJournal::recoverLeftovers(folder) > 0)
            recovered << QDir::toNativeSeparators(folder);
    if (recovered.isEmpty())
        return;
    // The separator closes one quotation and opens the next, so the quotes in the sentence fit any
    // number of folders: a and b come out as 'a', 'b'.
    const QString said = tr("A Generate of this project was interrupted before it finished. The files it had "
                            "replaced in '%1' were put back as they were before it.")
                             .arg(recovered.join(QStringLiteral("', '")));
    // A batch run opens files that are not the author's project; it says
    // what it wrote at its end.
    if (!batchRunning)
        FhAsker::information(tr("Open Project"), said);
}

// Sorts a path by its suffix, then checks whether it is a folder. The result is not plain success:
// a skin component is copied yet answers false, and a skin or package answers true whatever came
// of it. Projects open without the question about unsaved changes, so the caller has to have asked
// it.
bool DlgPanoMainWindow::openFileByType(QString path, QString originalFilename)
{
    addDebugMessage(QStringLiteral("Loading file ") + path);
    // Paths with backslashes are brought to Qt's form first, so that QFileInfo splits off name and
    // suffix alike on every platform.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QStringList images = supportedImageSuffixes();
    const QStringList videos = FhVideoFile::videoSuffixes();
    if (suffix == QLatin1String("hlvr"))
        return openProjectFile(path, true, originalFilename) == 0;
    if (suffix == QLatin1String("xkd"))
        return false;
    if (suffix == QLatin1String(HlvProjectFile::skinSuffix) || suffix == QLatin1String("fhpkg")) {
        openHlvrFile(path);
        return true;
    }
    if (suffix == QLatin1String("fhskc")) {
        copySkinComponentToCategory(path);
        return false;
    }
    const bool video = videos.contains(suffix);
    if (images.contains(suffix) || video || suffix == QLatin1String("fakeimg")) {
        // Without a current node nothing is added, yet the file counts as handled.
        const HlvPanoramaProjectSPtr p = project();
        if (!p->currentNode())
            return true;
        QString imagePath = path;
        QString videoPath;
        bool cubeStrip = false;
        // A video goes in under its own path, and prepareVideoPanorama settles the image, the
        // video path and the strip flag for the node. A still image skips this and keeps an empty
        // video path.
        if (video) {
            imagePath = path;
            controller->prepareVideoPanorama(imagePath, videoPath, cubeStrip);
        }
        // A project holding just one node without an image is treated as blank: the file fills
        // that node instead of standing beside an empty one.
        const bool replace = p->nodeCount() == 1 && p->nodeAt(0)->isImageNull();
        if (replace)
            controller->slotAddNode(p->currentNode(), imagePath, videoPath, cubeStrip, true);
        else
            controller->slotAddNode(FhPanoramaNodeSPtr(), imagePath, videoPath, cubeStrip, false);
        // The last index suits both cases: a filled blank project selects index 0, while a project
        // of three nodes grows to four and selects index 3.
        p->setCurrentNodeIndex(p->nodeCount() - 1);
        return true;
    }
    if (info.isDir()) {
        controller->addNodesFromPaths(path, FhProgressSPtr());
        updateLabels();
        return true;
    }
    addDebugMessage(QStringLiteral("unknown extention '") + suffix + QLatin1Char('\''));
    return false;
}

// Takes files and folders from drops and from the Add Panoramas dialog, and adds what they hold as
// one undo step. Entries that are neither a supported image or video nor a folder are left out
// without a message.
void DlgPanoMainWindow::loadDroppedFile(QStringList fileList, bool fromViewer)
{
    if (fileList.isEmpty())
        return;
    const HlvPanoramaProjectSPtr p = project();
    // Noted before anything is added, since the answer changes with the first node. It decides at
    // the end whether the map is fitted, so adding to a filled project does not move the map.
    const bool wasEmpty = p->nodeCount() == 1 && (!p->nodeAt(0)->panorama() || p->nodeAt(0)->panorama()->isNull());
    // Only a view still at the placeholder pan is reset; one the user has already turned is kept.
    // The flag drops either way, so later additions leave the view alone.
    if (freshView) {
        // The view's own north arithmetic may leave the placeholder a rounding step off 20.
        if (viewer && qFuzzyCompare(normalizePan(viewer->pan()), 20.0)) {
            p->setCurrentView(0.0, 0.0, 100.0);
            viewer->setCurrentView(0.0, 0.0, 100.0);
        }
        freshView = false;
    }
    if (progress) {
        progress->setProcessEvents(true);
        // The maximum counts the entries handed over, not the files later found inside folders; a
        // single dropped folder therefore sets neither maximum nor label here.
        if (fileList.size() > 1) {
            progress->setMaximum(int(fileList.size()));
            progress->setLabel(tr("Adding Nodes"));
        }
    }
    // The macro makes the whole addition one undo step, and connection updates are held back while
    // nodes come in. Both are switched back below in reverse order; an early return put between
    // them would leave the macro open and the updates off.
    controller->slotBeginUndoMacro(tr("Adding Nodes"));
    controller->slotIgnoreConnectionUpdates(true);
    const QStringList images = supportedImageSuffixes();
    const QStringList videos = FhVideoFile::videoSuffixes();
    QStringList files;
    QStringList folders;
    // Files named directly go ahead of those from folders, whatever the order of the drop: folder
    // A followed by x.jpg gives x.jpg first, then the content of A. Names such as pano.preview.jpg
    // are skipped here and again for folder content.
    for (const QString &entry : std::as_const(fileList)) {
        const QFileInfo info(entry);
        const QString suffix = info.suffix().toLower();
        if ((images.contains(suffix) || videos.contains(suffix)) &&
            !info.fileName().contains(QLatin1String(".preview.")))
            files << info.absoluteFilePath();
        else if (info.isDir())
            folders << entry;
    }
    for (const QString &folder : std::as_const(folders))
        for (const QString &file : controller->collectDroppedImageFiles(folder))
            if (!QFileInfo(file).fileName().contains(QLatin1String(".preview.")))
                files << file;
    controller->addNodesFromFiles(files, progress, fromViewer);
    controller->slotIgnoreConnectionUpdates(false);
    controller->slotEndUndoMacro();
    // A filter still set could keep the nodes just added out of sight.
    if (p->filter())
        p->filter()->clear();
    if (wasEmpty)
        if (FhMapDockCalls *map = dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->fitMap();
    enableVideoPanoActions();
}

// Starts in the project's folder only once the project has a file; an unsaved one starts in the
// documents folder. The chosen files take the same road as a drop, with fromViewer false.
void DlgPanoMainWindow::addPanoramas()
{
    const HlvPanoramaProjectSPtr p = project();
    const QString start = p && !p->fileName().isEmpty() ? p->basePath(true) : documentsFolder();
    const QString filter =
        tr("All (%1 %2);;Images (%1);;Videos (%2)").arg(imageSuffixPatterns(), FhVideoFile::videoWildcards());
    const QStringList files = askOpenMany(this, tr("Add Panoramas"), start, filter);
    if (!files.isEmpty())
        loadDroppedFile(files, false);
}

void DlgPanoMainWindow::addProject()
{
    const HlvPanoramaProjectSPtr p = project();
    const QString start = p && !p->fileName().isEmpty() ? p->basePath(true) : documentsFolder();
    const QString file = askOpen(this, tr("Add Project"), start, tr(projectFilter));
    if (!file.isEmpty())
        controller->addProject(progress, file);
}

// The same order as in openFile: the question first, then the Alt state, then the load that reads
// it.
void DlgPanoMainWindow::openRecentFile(const QString &path)
{
    if (!checkModifiedSave())
        return;
    project()->setImageLoadingSuspended(altHeld());
    openProjectFile(path, true, QString());
}

// Can be called repeatedly and before the menu exists, when it does nothing. The helper is made
// once, with the window as its parent and so its owner. A changed menu is handed to it; the same
// menu is only rebuilt.
void DlgPanoMainWindow::updateRecentFiles()
{
    if (!recentProjectsMenu)
        return;
    if (!m_recentProjects) {
        m_recentProjects =
            new FhRecentFiles(FhSettingKeys::general::recentfiles, FhPanoProjectController::MaxRecentFiles, this);
        m_recentProjects->setLocateFilter(tr(projectFilter));
        connect(m_recentProjects, &FhRecentFiles::openRequested, this, &DlgPanoMainWindow::openRecentFile);
    }
    if (m_recentProjects->menu() != recentProjectsMenu)
        m_recentProjects->setMenu(recentProjectsMenu);
    else
        m_recentProjects->rebuild();
}

void DlgPanoMainWindow::addDebugMessage(QString msg)
{
    qDebug().noquote() << msg;
}

bool DlgPanoMainWindow::isUntouched() const
{
    return controller && controller->isProjectUntouched();
}

// Only empties the tiles; filling them is left to others, as openProjectFile does after a refusal.
// Without the dock it does nothing.
void DlgPanoMainWindow::refreshTourBrowser()
{
    if (auto *d = dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        d->clearThumbnails();
}

// ---- saving and closing --------------------------------------------------------------

void DlgPanoMainWindow::commitOpenEdit()
{
    // A guarded pointer, because losing the focus can delete the widget, as happens with an editor
    // inside a list or table. It is tested again before the focus is given back.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Walks up the parents, so fields in floating docks or in dialogs owned by this window count
    // too. A field belonging to another main window is left alone.
    bool ours = false;
    for (QWidget *w = focused; w && !ours; w = w->parentWidget())
        ours = w == this;
    if (!ours)
        return;
    // Fields commit when they lose the focus; a save by its key leaves it
    // where it is.
    focused->clearFocus();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

// True means the caller may replace or close the project. The open field is committed first, since
// that commit may be the very change that makes the project unsaved. Choosing Save gives true only
// if the save went through, so a failed save stops the caller as Cancel does.
bool DlgPanoMainWindow::checkModifiedSave()
{
    commitOpenEdit();
    if (!projectIsUnsaved())
        return true;
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Unsaved changes");
    request.text = tr("Save changes?");
    request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Discard | FhAsker::Cancel;
    // No default: a box closed without a choice counts as Cancel.
    request.defaultButton = FhAsker::Cancel;
    switch (FhAsker::ask(request)) {
    case FhAsker::Save: return saveFile();
    case FhAsker::Discard: return true;
    default: return false;
    }
}

bool DlgPanoMainWindow::saveFile()
{
    commitOpenEdit();
    if (!controller->save())
        return false;
    if (viewer)
        viewer->setFocus();
    updateLabels();
    return true;
}

// Returns 0 for saved and 1 for not saved, the reverse of saveFile's bool. The overview and output
// docks are refreshed because the project may now have another file name.
int DlgPanoMainWindow::saveAsFile()
{
    commitOpenEdit();
    if (viewer)
        viewer->setFocus();
    if (!controller->saveAs())
        return 1;
    updateLabels();
    if (auto *d = dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
    if (FhOutputDockCalls *output = dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->projectChanged();
    return 0;
}

void DlgPanoMainWindow::closeWindow()
{
    close();
}

void DlgPanoMainWindow::closeEvent(QCloseEvent *event)
{
    // The question about unsaved changes runs its own event loop, in which a second close request
    // can arrive; the flag keeps that one from asking again. It is lowered only when the user
    // stays, so it remains set after an accepted close.
    if (closing)
        return;
    closing = true;
    if (viewer)
        viewer->setFocus();
    // Asks running work to stop before the question appears. If the user decides to stay, the mark
    // is taken back below, or later work would find itself cancelled.
    if (progress)
        progress->setCanceled(true);
    bool agreed = true;
    // Skin editor windows of this window join here once the window opens them.
    if (agreed && checkModifiedSave()) {
        // Has to come before the floor plan is hidden and closed, or the plan would be recorded as
        // invisible and be missing at the next start.
        saveCloseState();
        if (const HlvPanoramaProjectSPtr p = project())
            p->setCurrentNodeIndex(-1);
        if (FhDockWidget *plan = dock(QStringLiteral("floorplan"))) {
            plan->hide();
            plan->close();
            plan->deleteLater();
        }
        event->accept();
        return;
    }
    if (progress)
        progress->setCanceled(false);
    event->ignore();
    closing = false;
}

void DlgPanoMainWindow::saveCloseState()
{
    // The geometry with its frame: a position alone is read back as the
    // client area's under some window managers, and the window crept up.
    FhSettings::setValue(FhSettingKeys::mainwindow::geometry, saveGeometry());
    FhSettings::setValue(FhSettingKeys::mainwindow::posv6, pos());
    FhSettings::setValue(FhSettingKeys::mainwindow::sizev6, size());
    FhSettings::setValue(FhSettingKeys::mainwindow::windowState, saveState());
    for (const QString &name : FhDockFactory::saveOrder()) {
        FhDockWidget *d = dock(name);
        // A dock this window never made (or the standard arrangement took
        // away) stays away at the next start, instead of opening by default.
        if (!d) {
            FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(name), false);
            continue;
        }
        // The area is written only for a docked widget whose area has a name. A floating dock
        // leaves the stored area as it was, so its last docked place is not lost.
        FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(name), d->isVisible());
        FhSettings::setValue(FhSettingKeys::dockwidgets::isfloating(name), d->isFloating());
        const QString area = FhDockFactory::areaName(dockWidgetArea(d));
        if (!d->isFloating() && !area.isEmpty())
            FhSettings::setValue(FhSettingKeys::dockwidgets::dockarea(name), area);
        FhSettings::setValue(FhSettingKeys::dockwidgets::geometry(name), d->saveGeometry());
    }
    if (viewerSettings)
        FhSettings::setValue(FhSettingKeys::dockwidgets::isvisible(QStringLiteral("viewersettings")), viewerSettings->isVisible());
    // Only this process's backup record goes: another running instance may
    // still need its own after an unclean exit.
    QVariantMap record = FhSettings::value(FhSettingKeys::general::autobackupprojects);
    // The record is keyed by process id, so this takes out one entry and leaves the others. When
    // the last one goes, the whole key is removed rather than stored as an empty map.
    record.remove(QString::number(QCoreApplication::applicationPid()));
    if (record.isEmpty())
        FhSettings::remove(FhSettingKeys::general::autobackupprojects);
    else
        FhSettings::setValue(FhSettingKeys::general::autobackupprojects, record);
}

void DlgPanoMainWindow::saveAsDefault()
{
    const HlvPanoramaProjectSPtr p = project();
    if (p->isTour()) {
        FhAsker::critical(tr("Save as Default"),
                          tr("A tour cannot be saved as a default. Please create a single-node project."));
        return;
    }
    const FhPanoramaNodeSPtr master = p->masterNode();
    if (!master || !master->config())
        return;
    // The default is meant to hold settings, not a picture, so the input file name is blanked
    // while the file is written. It is put back afterwards whether or not the write succeeded, so
    // the open project keeps its image.
    HlvConfigPanoramaInput *input = master->config()->input();
    const QString inputFile = input ? input->getString("filename", QString()) : QString();
    if (input)
        input->setString("filename", QString());
    p->writeProjectFile(defaultProjectFile());
    if (input)
        input->setString("filename", inputFile);
}

// With the file gone, newFile falls back to the built-in template. If there was no default, the
// removal simply has no effect.
void DlgPanoMainWindow::deleteDefault()
{
    if (FhAsker::question(tr("Reset Default Settings"),
                          tr("Do you really want to reset your default settings to the system default settings?"),
                          FhAsker::Buttons(FhAsker::Yes) | FhAsker::No) == FhAsker::Yes)
        QFile::remove(defaultProjectFile());
}

void DlgPanoMainWindow::saveAsDroplet()
{
    if (project()->isTour()) {
        FhAsker::critical(tr("Droplet"), tr("You cannot create a droplet from a tour! Please create just a single "
                                            "node project!"));
        return;
    }
    showDropletDialog();
}

// isBackupFileName has to recognise exactly this form; change both together, or old backups are no
// longer cleared away. The time uses hyphens because Windows allows no colons in file names. Two
// backups within one second share a name.
QString DlgPanoMainWindow::backupFileName(const QDateTime &time)
{
    return QStringLiteral("project") + time.toString(QStringLiteral("-yyyy-MM-dd(HH-mm-ss)")) +
           QStringLiteral(".hlvr");
}

bool DlgPanoMainWindow::isBackupFileName(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^project-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)\\.hlvr$"));
    return pattern.match(fileName).hasMatch();
}

// Clears the gathered messages at the start and at the end alike, so takeBatchMessages has to be
// called before the run is declared over. The flag is already down when autobackup is called, so
// the delayed backup passes its guard; several that fell due during the batch become one.
void DlgPanoMainWindow::setBatchRunning(bool running)
{
    batchRunning = running;
    batchMessages.clear();
    if (!running && std::exchange(backupDue, false))
        autobackup();
}

QStringList DlgPanoMainWindow::takeBatchMessages()
{
    return std::exchange(batchMessages, {});
}

// Writes a dated copy of the project, trims the older copies and records the new one under this
// process's id. The project keeps its own file name for the record, and the order matters: a
// failed write returns before anything is deleted or recorded.
void DlgPanoMainWindow::autobackup()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // The project holds a batch item now, not the author's project: a backup
    // of it would be offered at the next start in place of theirs.
    if (batchRunning) {
        backupDue = true;
        return;
    }
    commitOpenEdit();
    QString folder = FhSettings::value(FhSettingKeys::general::autobackupfolder);
    if (folder.isEmpty())
        folder = FhProject::autobackupDir().absolutePath();
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    // At least one backup is kept, even if the setting says 0 or less.
    const int count = qMax(1, FhSettings::value(FhSettingKeys::general::autobackupcount));
    const QString file = dir.absoluteFilePath(backupFileName(QDateTime::currentDateTime()));
    // Older backups go only once the new one is safely written, and only
    // files this program named: a user's "project-notes.hlvr" stays.
    if (p->writeProjectFile(file) != 0)
        return; // the project has reported it; the record keeps naming a backup that exists
    {
        QFileInfoList backups;
        for (const QFileInfo &info :
             dir.entryInfoList({QStringLiteral("project*.hlvr")}, QDir::Files, QDir::Time))
            if (isBackupFileName(info.fileName()))
                backups << info;
        // The list is sorted newest first, so the last entry is the oldest. With a count of 3 and
        // five backups including the new one, the two oldest go. The new file is spared even if
        // its time stamp sorts it last; it has then left the list all the same, so the loop still
        // ends.
        while (backups.size() > count) {
            const QFileInfo oldest = backups.takeLast();
            if (oldest.absoluteFilePath() != file)
                QFile::remove(oldest.absoluteFilePath());
        }
    }
    QVariantMap record = FhSettings::value(FhSettingKeys::general::autobackupprojects);
    // The entry holds the project's file name, empty if it was never saved, and then the backup.
    // saveCloseState removes it on an orderly close, so an entry that remains points to a session
    // that did not end that way, or to one still running.
    record.insert(QString::number(QCoreApplication::applicationPid()), QStringList{p->fileName(), file});
    FhSettings::setValue(FhSettingKeys::general::autobackupprojects, record);
}
