#include "skinwindowfiles.h"

#include "dlgskinsearch.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhproject.h"
#include "fhrecentfiles.h"
#include "fhrecoveryrecords.h"
#include "fhsettings.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "fhsystem.h"
#include "hlvpanoramaprojectfile.h"
#include "skineditor2.h"
#include "skinfunctions.h"
#include "skinmodel2.h"
#include "skinpreview.h"
#include "skinproperties.h"
#include "skinwindowseams.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QUndoStack>

#include <algorithm>

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

} // namespace

SkinWindowFiles::SkinWindowFiles(SkinWindowHost &host, const SkinWindowViews &views,
                                 const SkinWindowCommands &commands, const QPointer<SkinPreview> &livePreview,
                                 SkinWindowFileState &state)
    : m_host(host)
    , m_views(views)
    , m_commands(commands)
    , m_livePreview(livePreview)
    , m_state(state)
{
    static int editors = 0;
    m_backupKey = QStringLiteral("editor-%1").arg(++editors);
}

QString SkinWindowFiles::backupFileName(const QDateTime &when, int number)
{
    const QString tail = number > 1 ? QStringLiteral("-%1").arg(number) : QString();
    return QStringLiteral("skin") + when.toString(QStringLiteral("-yyyy-MM-dd(hh-mm-ss)")) + tail + QLatin1Char('.')
        + QLatin1String(HlvProjectFile::skinSuffix);
}

bool SkinWindowFiles::isBackupFileName(const QString &name)
{
    // Only names this window writes: a user's own "skin....fhsk" in the
    // same folder is never pruned.
    static const QRegularExpression pattern(QStringLiteral("^skin-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)(-\\d+)?\\.")
                                            + QLatin1String(HlvProjectFile::skinSuffix) + QLatin1Char('$'));
    return pattern.match(name).hasMatch();
}

QString SkinWindowFiles::askSkinFile(bool save, const QString &start)
{
    FhFileDialogRequest request;
    request.kind = save ? FhFileDialogRequest::SaveFile : FhFileDialogRequest::OpenFile;
    request.caption = save ? tr("Save Skin") : tr("Open Skin");
    request.startPath = start;
    request.filter = tr("Fernhollow Skin (*.%1)").arg(QLatin1String(HlvProjectFile::skinSuffix));
    request.nativeDialog = nativeFileDialogs();
    const QString answer = askFileName(request);
    m_host.editorWindow().raise();
    return answer;
}

bool SkinWindowFiles::writeSkin(const QString &path)
{
    // The skin takes the new name only once it is written there: a failed
    // write must leave the document's saved state as it was.
    if (m_views.skinModel->save(path, false) == 0) {
        m_views.skinModel->filePath = path;
        m_fileDigest = fileDigest(path);
        // The file holds the work now: no backup of it is left to offer
        // over this save.
        dropBackupRecord();
        if (!m_views.skinModel->saveWarning.isEmpty())
            FhAsker::warning(tr("Skin Editor"), m_views.skinModel->saveWarning);
        return true;
    }
    const QFileInfo target(path);
    if (!m_views.skinModel->saveError.isEmpty())
        FhAsker::critical(tr("Error"), m_views.skinModel->saveError);
    else if (!target.absoluteDir().exists())
        FhAsker::critical(tr("Error"), tr("Error writing file '%1'. The folder '%2' does not exist.")
                                           .arg(path, QDir::toNativeSeparators(target.absolutePath())));
    else
        FhAsker::critical(tr("Error"), tr("Error writing file '%1'. Is the file write protected?").arg(path));
    return false;
}

bool SkinWindowFiles::overwriteChangedFile()
{
    if (m_fileDigest.isEmpty() || !QFileInfo::exists(m_state.currentFile))
        return true;
    if (fileDigest(m_state.currentFile) == m_fileDigest)
        return true;
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = tr("Skin Editor");
    request.text = tr("The skin file '%1' was changed on disk since this editor read it.\n"
                      "Do you want to overwrite it with the skin shown here?")
                       .arg(QDir::toNativeSeparators(m_state.currentFile));
    request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
    request.labels = {{FhAsker::Save, tr("Overwrite")}};
    // Nobody there to answer: the other version stays.
    request.defaultButton = FhAsker::Cancel;
    return FhAsker::ask(request) == FhAsker::Save;
}

bool SkinWindowFiles::showInOtherEditor(const QString &path)
{
    FhSkinEditorWindow *other = FhSkinEditorWindow::openOn(path, &m_host.editorWindow());
    if (!other)
        return false;
    other->bringToFront();
    return true;
}

bool SkinWindowFiles::hasUnsavedWork() const
{
    return !m_views.undoStack->isClean() || m_state.currentFile != m_views.skinModel->filePath
           || m_views.skinModel->changedByLoad;
}

bool SkinWindowFiles::maybeSave()
{
    if (!hasUnsavedWork())
        return true;
    if (!m_views.skinModel->elementWarnings.isEmpty() || !m_views.skinModel->variableWarnings.isEmpty()) {
        const FhAsker::Button answer = FhAsker::question(
            tr("Skin Warnings"), tr("The current skin contains warnings.\nDo you want to review them now?"),
            FhAsker::Buttons(FhAsker::Yes) | FhAsker::No);
        if (answer == FhAsker::Yes) {
            m_host.findWarnings();
            return false;
        }
    }
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Skin Editor: Unsaved changes");
    request.text = tr("Save changes in the skin?");
    request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Discard | FhAsker::Cancel;
    switch (FhAsker::ask(request)) {
    case FhAsker::Discard:
        return true;
    case FhAsker::Save:
        return saveFile();
    default:
        return false;
    }
}

bool SkinWindowFiles::saveFile()
{
    if (m_state.currentFile.isEmpty() || m_views.skinModel->changedByLoad)
        return saveAsFile() == 0;
    if (!overwriteChangedFile())
        return false;
    if (!writeSkin(m_state.currentFile)) {
        // Another name would not make it smaller.
        if (!m_views.skinModel->saveError.isEmpty())
            return false;
        const bool written = saveAsFile() == 0;
        setSkinEditorTitle();
        return written;
    }
    m_views.undoStack->setClean();
    if (m_commands.liveUpdateOnSaveAct->isChecked())
        emit m_host.editorWindow().signalSkinChanged();
    setSkinEditorTitle();
    return true;
}

int SkinWindowFiles::saveAsFile()
{
    const QString start
        = m_state.currentFile.isEmpty() ? skinDir(m_views.vrSkin).absolutePath() : m_state.currentFile;
    QString name = askSkinFile(true, start);
    if (name.isEmpty())
        return 1; // the dropped-elements guard stays: nothing was written
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
    // Onto the file it read, as Save: a file changed there since is
    // overwritten only when the user says so.
    if (isSameFile(name, m_state.currentFile) && !overwriteChangedFile())
        return 1;
    const bool written = writeSkin(name);
    if (written) {
        // The new file holds everything the skin has; the guard is done.
        m_views.skinModel->changedByLoad = false;
        m_views.undoStack->setClean();
        if (m_commands.liveUpdateOnSaveAct->isChecked())
            emit m_host.editorWindow().signalSkinChanged();
        addRecentFile(name);
        m_state.currentFile = name;
        m_host.editorWindow().setWindowFilePath(name);
    }
    setSkinEditorTitle();
    return written ? 0 : 2;
}

void SkinWindowFiles::newFile()
{
    if (!maybeSave())
        return;
    m_state.currentFile.clear();
    m_fileDigest.clear();
    m_views.skinModel->filePath.clear();
    m_views.skinModel->selectedElements.clear();
    m_views.skinModel->setActiveElement(SkinElementSPtr());
    m_views.skinModel->reset();
    if (m_views.vrSkin)
        m_views.skinModel->setSize(800, 600);
    m_views.skinModel->updateElementWarnings();
    m_views.skinModel->updateVariableWarnings();
    m_views.undoStack->clear();
    m_views.properties->slotSkinChanged();
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
    setSkinEditorTitle();
    skinChanged();
}

bool SkinWindowFiles::loadSkin(const QString &path, const QString &displayPath, bool useDisplayPath)
{
    const QString oldFilePath = m_views.skinModel->filePath;
    const int result = m_views.skinModel->loadSkin(path, true);
    if (result != 0) {
        // The loader has shown why; the old skin stays in the editor under
        // its own name, so a save cannot overwrite the unreadable file.
        m_views.skinModel->filePath = oldFilePath;
        m_views.skinModel->updateContentBounds();
        emit m_views.skinModel->changed();
        return false;
    }
    m_views.properties->slotSkinChanged();
    if (m_views.skinModel->version > 4)
        FhAsker::warning(
            tr("Warning"),
            tr("This skin file was created with a newer version of Halvora.\nSome features may not work."));
    m_state.currentFile = useDisplayPath ? displayPath : path;
    m_fileDigest = fileDigest(m_state.currentFile);
    m_views.skinModel->filePath = m_state.currentFile;
    m_host.editorWindow().setWindowFilePath(m_state.currentFile);
    setSkinEditorTitle();
    m_views.skinModel->updateContentBounds();
    emit m_views.skinModel->changed();
    m_views.undoStack->clear();
    return true;
}

void SkinWindowFiles::loadSkin(const QString &path)
{
    loadSkin(path, QString(), false);
}

void SkinWindowFiles::loadSkinAsCopy(const QString &path)
{
    loadSkin(path, QString(), true);
}

void SkinWindowFiles::openFile()
{
    const QString start = skinDir(m_views.vrSkin).absolutePath();
    if (!maybeSave())
        return;
    const QString name = askSkinFile(false, start);
    if (name.isEmpty() || showInOtherEditor(name))
        return;
    m_views.skinModel->selectedElements.clear();
    m_views.skinModel->setActiveElement(SkinElementSPtr());
    if (!loadSkin(name, QString(), false))
        return;
    addRecentFile(name);
    m_views.undoStack->clear();
    skinChanged();
}

void SkinWindowFiles::loadDroppedFile(QString fn)
{
    if (showInOtherEditor(fn) || !maybeSave())
        return;
    loadSkin(fn, QString(), false);
}

void SkinWindowFiles::slotOpenRecentFile(const QString &path)
{
    if (showInOtherEditor(path) || !maybeSave())
        return;
    if (!loadSkin(path, QString(), false)) {
        // A file that went away shows as missing, with Locate and Remove.
        m_recent->rebuild();
        return;
    }
    setSkinEditorTitle();
    skinChanged();
}

void SkinWindowFiles::addRecentFile(const QString &path)
{
    m_recent->add(path);
    m_state.recentFiles = m_recent->files();
}

void SkinWindowFiles::updateRecentFilesMenu()
{
    m_recent->rebuild();
    m_state.recentFiles = m_recent->files();
}

void SkinWindowFiles::setSkinEditorTitle()
{
    const bool modified = !m_views.undoStack->isClean();
    // The title follows every change of the saved state; back at it (undone
    // to the file's content), the backup holds work that is gone.
    if (!hasUnsavedWork())
        dropBackupRecord();
    m_host.editorWindow().setWindowFilePath(m_state.currentFile);
    const QString name = QFileInfo(m_state.currentFile).fileName();
    // Every unsaved document shows the mark, an untitled one (a new skin, a
    // copy of a built-in skin) as well as a named one.
    if (!name.isEmpty())
        m_host.editorWindow().setWindowTitle(tr("%1[*] - %2").arg(name, tr("Skin Editor")));
    else
        m_host.editorWindow().setWindowTitle(tr("%1[*]").arg(tr("Skin Editor")));
    m_host.editorWindow().setWindowModified(modified);
    if (m_livePreview)
        m_livePreview->setTitle(name, QString());
}

void SkinWindowFiles::skinChanged()
{
    if (m_livePreview)
        m_livePreview->setFilesChanged();
    if (!m_commands.liveUpdateOnSaveAct || !m_commands.liveUpdateOnSaveAct->isChecked())
        emit m_host.editorWindow().signalSkinChanged();
}

void SkinWindowFiles::autobackup()
{
    // Nothing unsaved, nothing to recover: the file holds it all, and a copy
    // would only stand to be offered over a later save.
    if (!hasUnsavedWork()) {
        dropBackupRecord();
        return;
    }
    const QString folder =
        FhSettings::valueOr(FhSettingKeys::general::autobackupfolder, FhProject::autobackupDir().absolutePath());
    // At least the copy just written is kept.
    const int keep = qMax(1, FhSettings::value(FhSettingKeys::general::autobackupcount));
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return;
    // Another editor's last copy is what a crash would offer for it: it is
    // neither written over (editors back up within the same second) nor
    // pruned. This editor's own last one goes once the new one stands.
    const QString previous = ownBackup();
    QSet<QString> recorded = FhRecoveryRecords::recordedBackups();
    recorded.remove(previous);
    const QDateTime now = QDateTime::currentDateTime();
    QString path = dir.filePath(backupFileName(now));
    for (int n = 2; recorded.contains(QFileInfo(path).absoluteFilePath()); ++n)
        path = dir.filePath(backupFileName(now, n));
    // Written without becoming the skin's own file.
    if (m_views.skinModel->save(path, false) != 0)
        return; // the older copies stay
    FhRecoveryEntry entry;
    entry.kind = FhRecoveryEntry::Skin;
    entry.owner = m_backupKey;
    entry.document = m_state.currentFile;
    entry.backup = QFileInfo(path).absoluteFilePath();
    entry.readDigest = m_state.currentFile.isEmpty() ? QByteArray() : m_fileDigest;
    entry.output = m_host.editorWindow().outputEditor;
    entry.outputProject = m_host.editorWindow().projectFileName;
    entry.outputSkin = m_host.editorWindow().outputSkin;
    entry.vr = m_views.vrSkin;
    FhRecoveryRecords::put(entry);

    QFileInfoList backups;
    const QFileInfoList found = dir.entryInfoList(
        QStringList{QStringLiteral("skin*.") + QLatin1String(HlvProjectFile::skinSuffix)}, QDir::Files, QDir::Time);
    for (const QFileInfo &info : found) {
        if (isBackupFileName(info.fileName()))
            backups << info;
    }
    // Newest first; the names sort by time where the clock gives a tie.
    std::stable_sort(backups.begin(), backups.end(), [](const QFileInfo &a, const QFileInfo &b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() > b.lastModified();
        return a.fileName() > b.fileName();
    });
    const QString written = QFileInfo(path).fileName();
    int kept = 1; // the new copy
    for (const QFileInfo &info : std::as_const(backups)) {
        if (info.fileName() == written || recorded.contains(info.absoluteFilePath()))
            continue;
        if (kept < keep)
            ++kept;
        else
            QFile::remove(info.absoluteFilePath());
    }
}

QString SkinWindowFiles::ownBackup() const
{
    for (const FhRecoveryEntry &entry : FhRecoveryRecords::own())
        if (entry.kind == FhRecoveryEntry::Skin && entry.owner == m_backupKey)
            return QFileInfo(entry.backup).absoluteFilePath();
    return QString();
}

void SkinWindowFiles::dropBackupRecord()
{
    FhRecoveryRecords::drop(FhRecoveryEntry::Skin, m_backupKey);
}

bool SkinWindowFiles::loadRecoveredSkin(const FhRecoveryEntry &entry)
{
    if (!loadSkin(entry.backup, entry.document, true))
        return false;
    // What the skin file held when the work was read: a save asks before it
    // overwrites anything else there (a save after the backup). Not known
    // (a record of an older version), any file there counts as changed.
    m_fileDigest = entry.document.isEmpty() ? QByteArray()
                   : entry.readDigest.isEmpty() ? QByteArrayLiteral("unknown")
                                                : entry.readDigest;
    // The work in the backup was never saved: it stays marked, and asked
    // about on close, until it is.
    m_views.undoStack->resetClean();
    setSkinEditorTitle();
    return true;
}

void SkinWindowFiles::attachRecentFiles(QMenu *menu)
{
    m_recent = new FhRecentFiles(FhSettingKeys::skineditor::recentfiles, 10, &m_host.editorWindow());
    m_recent->setLocateFilter(tr("Fernhollow Skin (*.%1)").arg(QLatin1String(HlvProjectFile::skinSuffix)));
    m_recent->setMenu(menu);
    m_state.recentFiles = m_recent->files();
    QObject::connect(m_recent, &FhRecentFiles::changed, &m_host.editorWindow(),
                     [this] { m_state.recentFiles = m_recent->files(); });
    QObject::connect(m_recent, &FhRecentFiles::openRequested, &m_host.editorWindow(),
                     [host = &m_host](const QString &path) { host->slotOpenRecentFile(path); });
}
