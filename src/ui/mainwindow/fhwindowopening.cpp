// The project window's opening road: new, open, recent projects, files by
// suffix, drops and additions. Every road loads into the window's one
// project; edits go through the controller.

#include "fhwindowopening.h"

#include "dlgpanomainwindow.h"
#include "fhnodeimport.h"
#include "fhprojectmerge.h"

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
#include "fhpanotourimport.h"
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

// One hook for the whole program, shared by the project windows. As a static inside a function it
// is made at first use, and it stays empty until setOpenedProjectHook fills it.
DlgPanoMainWindow::OpenedProjectHook &openedHook()
{
    static DlgPanoMainWindow::OpenedProjectHook hook;
    return hook;
}

constexpr char projectFilter[] = QT_TRANSLATE_NOOP("DlgPanoMainWindow", "Halvora project file (*.hlvr)");
// The outside tour tool whose project files are imported.
constexpr char panotourFilter[] = QT_TRANSLATE_NOOP("DlgPanoMainWindow", "PanoTour Pro project file (*.kpt)");

// Alt held while a project is opened suspends the loading of node images; openFile and
// openRecentFile read it.
bool altHeld() { return QGuiApplication::keyboardModifiers() & Qt::AltModifier; }

// The common part of the questions for one file and for several. Caption and filter arrive
// translated.
FhFileDialogRequest openRequest(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.startPath = start;
    request.filter = filter;
    request.nativeDialog = nativeFileDialogs();
    return request;
}

QString askOpen(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return askFileName(openRequest(parent, caption, start, filter));
}

// Several files: the application services answer one name per line.
QStringList askOpenMany(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    return askFileNames(openRequest(parent, caption, start, filter));
}

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace

void FhWindowOpening::setOpenedProjectHook(std::function<void(DlgPanoMainWindow &)> hook)
{
    // Replaces the hook set before; an empty function turns it off, since showLoadedProject tests
    // it before the call.
    openedHook() = std::move(hook);
}

// Answers a path and creates its folder on the way, but does not promise that the file exists;
// newFile checks that.
QString FhWindowOpening::defaultProjectFile()
{
    QDir dir = appDataFolder();
    const QString company = QStringLiteral("FernhollowSoftware");
    // Made before the cd below, which fails and stays in the parent folder if the directory is
    // missing.
    dir.mkpath(company);
    dir.cd(company);
    return dir.absoluteFilePath(QStringLiteral("new_pano_project.hlvr"));
}

// Goes from the most to the least specific place: the project's own file, its base folder, the
// folder last opened from, the documents folder. The first that is not empty is taken.
QString FhWindowOpening::fileDialogStart() const
{
    const HlvPanoramaProjectSPtr p = m_window.project();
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

void FhWindowOpening::newFile()
{
    // Asked before anything is changed, so a user who cancels keeps the open project as it is.
    if (!m_window.checkModifiedSave())
        return;
    // A default project that exists in the application's data folder takes the place of the
    // built-in template.
    QString file = defaultProjectFile();
    if (!QFileInfo::exists(file))
        file = HlvPanoramaProject::newProjectTemplatePath();
    // Not added to the recent files, which also leaves the last used folder as it was.
    openProjectFile(file, false, QString());
    const HlvPanoramaProjectSPtr p = m_window.project();
    // The project forgets the file it was loaded from, so that a later save does not write over
    // the template or the default project.
    p->setFileName(QString());
    p->markUnmodified();
    m_window.updateLabels();
    m_window.dockController()->cleanUndoStack();
    p->emitPanoramaProjectInitialized();
    if (m_window.dockViewer()) {
        // Marks the view set below as a placeholder. loadDroppedFile looks at this flag and moves
        // the view to 0, 0, 100 when the first pictures arrive.
        m_state.freshView = true;
        p->setCurrentView(20.0, 10.0, 120.0);
        m_window.dockViewer()->setCurrentView(20.0, 10.0, 120.0);
    }
}

void FhWindowOpening::openFile()
{
    const QString start = fileDialogStart();
    if (!m_window.checkModifiedSave())
        return;
    const QString file = askOpen(&m_window, DlgPanoMainWindow::tr("Open File"), start,
                                 DlgPanoMainWindow::tr(projectFilter) + QStringLiteral(";;") +
                                     DlgPanoMainWindow::tr("Fernhollow Package (*.fhpkg)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // A skin or an output package named in the dialog opens as it does
    // when dropped or handed over by the desktop.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String(HlvProjectFile::skinSuffix) || suffix == QLatin1String("fhpkg")) {
        openHlvrFile(file);
        return;
    }
    // Set at each opening: Alt held now suspends the images, and Alt not held lifts a suspension
    // left from an earlier project. It has to come before the load, which looks at it.
    m_window.project()->setImageLoadingSuspended(altHeld());
    openProjectFile(file, true, QString());
    m_window.dockController()->clearUndoStack();
}

// Sorts by suffix, in upper or lower case. Just the project file asks about unsaved changes,
// because it replaces the window's project; a skin goes to its editor and a package to the
// browser. Another suffix does nothing.
void FhWindowOpening::openHlvrFile(QString filename)
{
    const QString suffix = QFileInfo(filename).suffix().toLower();
    if (suffix == QLatin1String("hlvr")) {
        if (m_window.checkModifiedSave()) {
            openProjectFile(filename, true, QString());
            m_window.dockController()->clearUndoStack();
        }
    } else if (suffix == QLatin1String(HlvProjectFile::skinSuffix)) {
        m_window.openSkinEditorFile(filename, false);
    } else if (suffix == QLatin1String("fhpkg")) {
        m_window.openPackageInBrowser(filename);
    }
}

// The common road of the openings. It returns 0 on success, -1 without a project, and otherwise
// the code the project's own open gives. It does not ask about unsaved changes; a caller that
// wants the question puts it first. An originalFilename that is not empty leaves the opened
// project marked as unsaved.
int FhWindowOpening::openProjectFile(QString fn, bool addRecent, QString originalFilename)
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return -1;
    if (p->isImageLoadingSuspended())
        FhAsker::warning(DlgPanoMainWindow::tr("Node images"),
                         DlgPanoMainWindow::tr("Loading node images is disabled!"));
    // The view lets go of its panorama before the project's nodes are replaced under it.
    if (m_window.dockViewer())
        m_window.dockViewer()->setupPanorama(QSharedPointer<HlvPanorama>());
    if (p->filter())
        p->filter()->clear();
    FhDockWidget *browser = m_window.dock(QStringLiteral("tourbrowser"));
    // The tiles are cleared and painting is held back while the nodes change, so the browser does
    // not redraw at each step of the load.
    if (browser) {
        refreshTourBrowser();
        browser->setUpdatesEnabled(false);
    }
    // A refusal names the file; the open project stays untouched.
    m_state.openingProjectFile = fn;
    // Emptied first, so that the messages read below belong to this opening and not to an earlier
    // one.
    m_state.openingMessages.clear();
    const int result = p->open(fn, m_status.progress, originalFilename);
    m_state.openingProjectFile.clear();
    // Notices of an open that succeeded are said as they are; only a refusal
    // says the project could not be opened.
    const QList<QPair<QString, bool>> messages = std::exchange(m_state.openingMessages, {});
    for (const auto &[text, critical] : messages)
        m_window.slotShowProjectErrorMessage(result != 0
                                                 ? DlgPanoMainWindow::tr("The project '%1' could not be opened.\n%2")
                                                       .arg(QDir::toNativeSeparators(fn), text)
                                                 : text,
                                             critical);
    // Turned on again before the result is looked at, so that a refused project leaves the browser
    // painting too.
    if (browser)
        browser->setUpdatesEnabled(true);
    if (result != 0) {
        m_status.progress->stop();
        // The project that stays open is shown whole again: its tiles and its node.
        if (auto *d = dynamic_cast<FhTourBrowserDockCalls *>(browser)) {
            d->showThumbnails(p->nodeList());
        }
        if (m_window.dockViewer())
            m_window.dockViewer()->currentNodeChanged();
        return result;
    }
    // A node of a video without its still picture gets its poster, as when
    // the video is opened: the project then has a change to save.
    const int posters = m_window.dockController()->nodeImport().givePostersToVideoNodes();
    // A plain opening that added no poster counts as saved. With an original file name, or with 2
    // posters added, the project counts as changed.
    m_window.dockController()->setUnsavedChanges(!originalFilename.isEmpty() || posters > 0);
    // Two windows on one file: said, and each save asks before it overwrites
    // what the other saved.
    if (!p->fileName().isEmpty()) {
        // Both names are made absolute before they are compared, so a relative and an absolute
        // spelling of one path match.
        const QString opened = QFileInfo(p->fileName()).absoluteFilePath();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *other = qobject_cast<DlgPanoMainWindow *>(widget);
            // Top-level widgets that are no project window fail the cast and, like this window
            // itself, give an empty project, which the next test passes over.
            const HlvPanoramaProjectSPtr theirs = other && other != &m_window ? other->project() : HlvPanoramaProjectSPtr();
            if (theirs && !theirs->fileName().isEmpty() && QFileInfo(theirs->fileName()).absoluteFilePath() == opened) {
                FhAsker::warning(DlgPanoMainWindow::tr("Project open twice"),
                                 DlgPanoMainWindow::tr("The project '%1' is open in another window as well. A save in "
                                                       "either window asks before it overwrites what the other "
                                                       "saved.")
                                     .arg(QDir::toNativeSeparators(p->fileName())));
                // One warning is enough, however many other windows show the same file.
                break;
            }
        }
    }
    // False for the template roads, newFile and the import, whose file is not one the user picked.
    if (addRecent) {
        m_window.dockController()->addRecentFile(p->fileName());
        // Built-in resources are no folder to start a dialog in.
        if (!p->fileName().isEmpty() && !p->fileName().startsWith(QLatin1String(":/")))
            FhSettings::setValue(FhSettingKeys::general::lastpath, QFileInfo(p->fileName()).absolutePath());
    }
    recoverInterruptedOutputs();
    showLoadedProject();
    return 0;
}

// Brings the window in line with the project as it is now. An import runs it twice: once for the
// template inside openProjectFile, and again after the imported tour is built.
void FhWindowOpening::showLoadedProject()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (auto *d = m_window.dockCalls<FhPropertiesDockCalls>(QStringLiteral("properties")))
        d->updateValues();
    m_window.updateLabels();
    // The pictures are loaded before the Overview is asked for its values, which depend on their
    // sizes.
    m_window.loadProjectImages(false);
    // Tested first, since calling an empty std::function throws.
    if (openedHook())
        openedHook()(m_window);
    if (auto *d = m_window.dockCalls<FhOverviewDockCalls>(QStringLiteral("overview")))
        d->updateValues();
    p->emitTourPixelsChanged();
    p->emitBasePathChanged();
    if (m_window.dockViewer())
        m_window.dockViewer()->currentNodeChanged();
}

void FhWindowOpening::openPtpFile()
{
    const QString start = fileDialogStart();
    if (!m_window.checkModifiedSave())
        return;
    const QString file =
        askOpen(&m_window, DlgPanoMainWindow::tr("Open File"), start, DlgPanoMainWindow::tr(panotourFilter));
    if (file.isEmpty())
        return;
    // Lets waiting events run, such as the repaint after the dialog has closed, before the import
    // takes over the thread.
    QCoreApplication::processEvents();
    // A file that cannot be imported changes nothing, its History neither.
    if (loadPtPFile(file) != 0)
        return;
    m_window.dockController()->clearUndoStack();
    // A step that changes nothing: the History shows the import, and the
    // imported project counts as unsaved.
    m_window.dockController()->slotAddUndoDummy(DlgPanoMainWindow::tr("Panotour Pro import"));
}

// Reads the foreign file completely, then loads the template and builds the tour into it. A
// refused file is reported and its code returned while the window still shows its old project.
int FhWindowOpening::loadPtPFile(QString fn)
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return FhPanotourImport::CannotOpen;
    // Read and weighed before anything of the window's project changes.
    FhPanotourImport import;
    if (const int refused = import.read(fn); refused != FhPanotourImport::Imported) {
        emit p->showErrorMessage(import.errorText(), true);
        return refused;
    }
    if (m_window.dockViewer())
        m_window.dockViewer()->setupPanorama(QSharedPointer<HlvPanorama>());
    if (p->filter())
        p->filter()->clear();
    refreshTourBrowser();
    // The template gives the import a fresh project to build on. A result other than 0 means it
    // did not open, and nothing is built.
    if (const int opened = openProjectFile(HlvPanoramaProject::newProjectTemplatePath(), false, QString()))
        return opened;
    // As in newFile, the template's name is dropped, so that a save of the imported tour does not
    // go to the template's path.
    p->setFileName(QString());
    p->markUnmodified();
    import.build(*p, m_status.progress);
    // Notices are sent as not critical, unlike the refusal above, because the import goes on after
    // them.
    for (const QString &notice : import.notices())
        emit p->showErrorMessage(notice, false);
    // Needed a second time: the call inside openProjectFile showed the bare template, before the
    // tour was built.
    showLoadedProject();
    return FhPanotourImport::Imported;
}

// The outputs are read from the master node's configuration. Each folder they write to is checked
// once for leftovers of an interrupted run, and the user is told just when something was put back.
void FhWindowOpening::recoverInterruptedOutputs()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanoramaOutput *outputs = master && master->config() ? master->config()->output() : nullptr;
    if (!outputs)
        return;
    // The folders an output writes are those its files lie in.
    const FhExportRun run(p, outputs->items());
    // Files in /out and /out/images give two folders, however many files lie in each. The list
    // keeps the order in which the folders were met.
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
    // The text already has quotes around %1, so the separator closes one and opens the next: two
    // folders read as '/a', '/b'.
    const QString said =
        DlgPanoMainWindow::tr("A Generate of this project was interrupted before it finished. The files it had "
                              "replaced in '%1' were put back as they were before it.")
            .arg(recovered.join(QStringLiteral("', '")));
    FhAsker::information(DlgPanoMainWindow::tr("Open Project"), said);
}

// Decides by suffix first and asks for a folder last, so a folder whose name ends in .hlvr is
// treated as a project file. A skin component is copied to its category and still answers false.
bool FhWindowOpening::openFileByType(QString path, QString originalFilename)
{
    addDebugMessage(QStringLiteral("Loading file ") + path);
    // Turned to forward slashes before the path is taken apart, so that Windows spellings are
    // split the same way.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QStringList images = supportedImageSuffixes();
    const QStringList videos = FhVideoFile::videoSuffixes();
    if (suffix == QLatin1String("hlvr"))
        return openProjectFile(path, true, originalFilename) == 0;
    // Turned away quietly, without the debug message that other unknown suffixes get at the end.
    if (suffix == QLatin1String("xkd"))
        return false;
    if (suffix == QLatin1String(HlvProjectFile::skinSuffix) || suffix == QLatin1String("fhpkg")) {
        openHlvrFile(path);
        return true;
    }
    if (suffix == QLatin1String(HlvProjectFile::skinComponentSuffix)) {
        m_window.copySkinComponentToCategory(path);
        return false;
    }
    const bool video = videos.contains(suffix);
    if (images.contains(suffix) || video || suffix == QLatin1String("fakeimg")) {
        const HlvPanoramaProjectSPtr p = m_window.project();
        if (!p->currentNode())
            return true;
        QString imagePath = path;
        QString videoPath;
        bool cubeStrip = false;
        if (video) {
            imagePath = path;
            // The video's own path goes in as the image path. What the three variables hold after
            // the call is what the new node is made from.
            m_window.dockController()->nodeImport().prepareVideoPanorama(imagePath, videoPath, cubeStrip);
        }
        // A single node without a picture is the empty place of a new project: the file fills it.
        // In other cases a null node is passed and the file becomes a further node.
        const bool replace = p->nodeCount() == 1 && p->nodeAt(0)->isImageNull();
        if (replace)
            m_window.dockController()->nodeImport().slotAddNode(p->currentNode(), imagePath, videoPath, cubeStrip,
                                                                true);
        else
            m_window.dockController()->nodeImport().slotAddNode(FhPanoramaNodeSPtr(), imagePath, videoPath, cubeStrip,
                                                                false);
        // The node just added is the last one: with 3 nodes index 2 becomes current, and after
        // filling the single empty node index 0.
        p->setCurrentNodeIndex(p->nodeCount() - 1);
        return true;
    }
    if (info.isDir()) {
        m_window.dockController()->nodeImport().addNodesFromPaths(path, FhProgressSPtr());
        m_window.updateLabels();
        return true;
    }
    addDebugMessage(QStringLiteral("unknown extention '") + suffix + QLatin1Char('\''));
    return false;
}

// The road for dropped files and for Add Panoramas. Files and folders are sorted out, gathered
// into one list and added as one undo step; entries that are neither a picture, a video nor a
// folder are left out.
void FhWindowOpening::loadDroppedFile(QStringList fileList, bool fromViewer)
{
    if (fileList.isEmpty())
        return;
    const HlvPanoramaProjectSPtr p = m_window.project();
    // Taken before the nodes are added, because afterwards the project no longer looks empty; the
    // map is fitted by it at the end.
    const bool wasEmpty = p->nodeCount() == 1 && (!p->nodeAt(0)->panorama() || p->nodeAt(0)->panorama()->isNull());
    // Just a view still at the placeholder pan from newFile is reset; one the user has turned
    // stays. The flag is cleared in both cases, so later additions leave the view alone.
    if (m_state.freshView) {
        // The view's own north arithmetic may leave the placeholder a rounding step off 20.
        if (m_window.dockViewer() && qFuzzyCompare(normalizePan(m_window.dockViewer()->pan()), 20.0)) {
            p->setCurrentView(0.0, 0.0, 100.0);
            m_window.dockViewer()->setCurrentView(0.0, 0.0, 100.0);
        }
        m_state.freshView = false;
    }
    if (m_status.progress) {
        m_status.progress->setProcessEvents(true);
        // A single file gets neither a count nor a label here.
        if (fileList.size() > 1) {
            m_status.progress->setMaximum(int(fileList.size()));
            m_status.progress->setLabel(DlgPanoMainWindow::tr("Adding Nodes"));
        }
    }
    // From here to slotEndUndoMacro there is no early return, and none may be added: a macro left
    // open would swallow later edits into this step.
    m_window.dockController()->slotBeginUndoMacro(DlgPanoMainWindow::tr("Adding Nodes"));
    // Held back while the nodes come in, and switched on again before the macro ends, so that
    // anything pushed by the switch still belongs to the same undo step.
    m_window.dockController()->slotIgnoreConnectionUpdates(true);
    const QStringList images = supportedImageSuffixes();
    const QStringList videos = FhVideoFile::videoSuffixes();
    QStringList files;
    QStringList folders;
    for (const QString &entry : std::as_const(fileList)) {
        const QFileInfo info(entry);
        const QString suffix = info.suffix().toLower();
        // Preview pictures are no panoramas of their own: room.jpg is taken, room.preview.jpg is
        // passed over. The same test is made below for files found in folders.
        if ((images.contains(suffix) || videos.contains(suffix)) &&
            !info.fileName().contains(QLatin1String(".preview.")))
            files << info.absoluteFilePath();
        else if (info.isDir())
            folders << entry;
    }
    // Files out of folders follow the files dropped singly, whatever order they had in the drop.
    for (const QString &folder : std::as_const(folders))
        for (const QString &file : m_window.dockController()->nodeImport().collectDroppedImageFiles(folder))
            if (!QFileInfo(file).fileName().contains(QLatin1String(".preview.")))
                files << file;
    m_window.dockController()->nodeImport().addNodesFromFiles(files, m_status.progress, fromViewer);
    m_window.dockController()->slotIgnoreConnectionUpdates(false);
    m_window.dockController()->slotEndUndoMacro();
    // A filter still set could hide the nodes just added.
    if (p->filter())
        p->filter()->clear();
    // The map is fitted for the first nodes of a project; later additions leave the part of the
    // map the user is looking at.
    if (wasEmpty)
        if (FhMapDockCalls *map = m_window.dockCalls<FhMapDockCalls>(QStringLiteral("floorplan")))
            map->fitMap();
    m_window.enableVideoPanoActions();
}

void FhWindowOpening::addPanoramas()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const QString start = p && !p->fileName().isEmpty() ? p->basePath(true) : documentsFolder();
    // Both patterns go in by one arg() call, which fills %1 and %2 at both of their places, so a
    // pattern containing a percent sign is not filled again.
    const QString filter = DlgPanoMainWindow::tr("All (%1 %2);;Images (%1);;Videos (%2)")
                               .arg(imageSuffixPatterns(), FhVideoFile::videoWildcards());
    const QStringList files = askOpenMany(&m_window, DlgPanoMainWindow::tr("Add Panoramas"), start, filter);
    if (!files.isEmpty())
        loadDroppedFile(files, false);
}

// Merges into the open project and does not replace it, so there is no question about unsaved
// changes. An empty name from a cancelled dialog does nothing.
void FhWindowOpening::addProject()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    const QString start = p && !p->fileName().isEmpty() ? p->basePath(true) : documentsFolder();
    const QString file =
        askOpen(&m_window, DlgPanoMainWindow::tr("Add Project"), start, DlgPanoMainWindow::tr(projectFilter));
    if (!file.isEmpty())
        m_window.dockController()->projectMerge().addProject(m_status.progress, file);
}

void FhWindowOpening::openRecentFile(const QString &path)
{
    if (!m_window.checkModifiedSave())
        return;
    // Comes before the load, because openProjectFile looks at the suspension and warns that the
    // images stay out.
    m_window.project()->setImageLoadingSuspended(altHeld());
    openProjectFile(path, true, QString());
}

// The list object is made at the first call that finds a menu, and the window owns it. A menu it
// does not have yet is handed to it, while the same menu is just filled again.
void FhWindowOpening::updateRecentFiles()
{
    if (!m_commands.recentProjectsMenu)
        return;
    if (!m_recentProjects) {
        m_recentProjects =
            new FhRecentFiles(FhSettingKeys::general::recentfiles, FhPanoProjectController::MaxRecentFiles, &m_window);
        m_recentProjects->setLocateFilter(DlgPanoMainWindow::tr(projectFilter));
        QObject::connect(m_recentProjects, &FhRecentFiles::openRequested, &m_window,
                         &DlgPanoMainWindow::openRecentFile);
    }
    if (m_recentProjects->menu() != m_commands.recentProjectsMenu)
        m_recentProjects->setMenu(m_commands.recentProjectsMenu);
    else
        m_recentProjects->rebuild();
}

// Printed without quoting, so that paths appear as they are and not in quotes with escaped
// characters.
void FhWindowOpening::addDebugMessage(QString msg) { qDebug().noquote() << msg; }

bool FhWindowOpening::isUntouched() const
{
    // Without a controller the answer is false, so a window not yet set up does not count as
    // untouched.
    return m_window.dockController() && m_window.dockController()->isProjectUntouched();
}

// Clears the tiles and puts none back; after a refused opening openProjectFile shows them again
// itself. Without the dock it does nothing.
void FhWindowOpening::refreshTourBrowser()
{
    if (auto *d = m_window.dockCalls<FhTourBrowserDockCalls>(QStringLiteral("tourbrowser")))
        d->clearThumbnails();
}
