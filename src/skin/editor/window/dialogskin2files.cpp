// Skin files: new, open, drop, save, save as, the questions before the skin
// is replaced, the title, the recent files and the automatic backups.

#include "dialogskin2.h"

#include "fhsettings.h"
#include "hlvpanoramaprojectfile.h"
#include "skinpreview.h"

#include "dlgskinsearch.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhproject.h"
#include "fhrecentfiles.h"
#include "fhskincontroller.h"
#include "skineditor2.h"
#include "skinproperties.h"
#include "skinfunctions.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QUndoStack>

#include <algorithm>

namespace {

// Keeps the skin in the model and its file on disk in step through currentFile,
// skinModel->filePath, m_fileDigest and the clean mark of the undo stack. New, open, drop and
// recent files first call maybeSave, which can run saveFile and from there saveAsFile; a false
// answer stops them before the loaded skin is touched. The loadSkin functions ask nothing
// themselves, so their caller has to. Writes to the skin's own file pass through writeSkin, which
// renews the digest that overwriteChangedFile compares later, while autobackup writes a separate
// copy and leaves that state alone.
QByteArray fileDigest(const QString &path)
{
    // An empty path and a file that cannot be opened both give an empty array, which
    // overwriteChangedFile reads as nothing to compare with when it is the stored digest. A
    // readable file of zero length still has a full SHA-1 digest.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

} // namespace

// The time 09:05:07 becomes "(09-05-07)". The zero-padded fields run from year to second, so names
// sort by time, which autobackup uses to break ties, and they hold no colon, which Windows refuses
// in file names.
QString DialogSkin2::backupFileName(const QDateTime &when)
{
    return QStringLiteral("skin") + when.toString(QStringLiteral("-yyyy-MM-dd(hh-mm-ss)")) + QLatin1Char('.')
        + QLatin1String(HlvProjectFile::skinSuffix);
}

// Has to stay in step with backupFileName: autobackup prunes only names that match here, so a
// format changed on one side alone would let the copies pile up.
bool DialogSkin2::isBackupFileName(const QString &name)
{
    // Only names this window writes: a user's own "skin....fhsk" in the
    // same folder is never pruned.
    static const QRegularExpression pattern(QStringLiteral("^skin-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)\\.")
                                            + QLatin1String(HlvProjectFile::skinSuffix) + QLatin1Char('$'));
    return pattern.match(name).hasMatch();
}

// Returns an empty string when no file was chosen, which the callers take as a cancel. The name
// comes back as answered; saveAsFile adds a missing suffix itself.
QString DialogSkin2::askSkinFile(bool save, const QString &start)
{
    FhFileDialogRequest request;
    request.kind = save ? FhFileDialogRequest::SaveFile : FhFileDialogRequest::OpenFile;
    request.caption = save ? tr("Save Skin") : tr("Open Skin");
    request.startPath = start;
    request.filter = tr("Fernhollow Skin (*.%1)").arg(QLatin1String(HlvProjectFile::skinSuffix));
    request.nativeDialog = nativeFileDialogs();
    const QString answer = askFileName(request);
    raise();
    return answer;
}

// Sets the model's path and the digest, but leaves currentFile, the clean mark and the title to
// the callers. On failure the user has already been told when false comes back.
bool DialogSkin2::writeSkin(const QString &path)
{
    // The skin takes the new name only once it is written there: a failed
    // write must leave the document's saved state as it was.
    if (skinModel->save(path, false) == 0) {
        skinModel->filePath = path;
        // Taken from the file just written, so that the next save does not mistake this window's
        // own write for a change made elsewhere.
        m_fileDigest = fileDigest(path);
        return true;
    }
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        FhAsker::critical(tr("Error"), tr("Error writing file '%1'. The folder '%2' does not exist.")
                                           .arg(path, QDir::toNativeSeparators(target.absolutePath())));
    else
        FhAsker::critical(tr("Error"), tr("Error writing file '%1'. Is the file write protected?").arg(path));
    return false;
}

// True means the save may go ahead, either because there is nothing foreign to lose or because the
// user agreed.
bool DialogSkin2::overwriteChangedFile()
{
    // Without a stored digest there is nothing to compare, and a file deleted meanwhile holds
    // nothing to overwrite.
    if (m_fileDigest.isEmpty() || !QFileInfo::exists(currentFile))
        return true;
    // Contents are compared, not file times, so a file rewritten with the same bytes raises no
    // question. A file that exists but cannot be read gives an empty digest, which differs from
    // the stored one, and the user is asked.
    if (fileDigest(currentFile) == m_fileDigest)
        return true;
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = tr("Skin Editor");
    request.text = tr("The skin file '%1' was changed on disk since this editor read it.\n"
                      "Do you want to overwrite it with the skin shown here?")
                       .arg(QDir::toNativeSeparators(currentFile));
    request.buttons = FhAsker::Buttons(FhAsker::Save) | FhAsker::Cancel;
    request.labels = {{FhAsker::Save, tr("Overwrite")}};
    // Nobody there to answer: the other version stays.
    request.defaultButton = FhAsker::Cancel;
    return FhAsker::ask(request) == FhAsker::Save;
}

// True means another window already has this file and was brought to the front; the caller must
// then stop and not load it here as well.
bool DialogSkin2::showInOtherEditor(const QString &path)
{
    FhSkinEditorWindow *other = openOn(path, this);
    if (!other)
        return false;
    other->bringToFront();
    return true;
}

// True lets the caller replace the skin; false means it has to leave everything as it is.
bool DialogSkin2::maybeSave()
{
    // A clean undo stack is not enough: a current file that differs from the model's path, or a
    // skin that loading itself altered, also counts as unsaved.
    if (undoStack->isClean() && currentFile == skinModel->filePath && !skinModel->changedByLoad)
        return true;
    // Choosing to review the warnings opens the search window and gives up the caller's action, so
    // the user has to start that action again afterwards.
    if (!skinModel->elementWarnings.isEmpty() || !skinModel->variableWarnings.isEmpty()) {
        const FhAsker::Button answer =
            FhAsker::question(tr("Skin Warnings"), tr("The current skin contains warnings.\nDo you want to review them now?"),
                              FhAsker::Buttons(FhAsker::Yes) | FhAsker::No);
        if (answer == FhAsker::Yes) {
            findWarnings();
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

// Returns true only when the skin reached a file, whether under its own name or under one chosen
// in the dialog.
bool DialogSkin2::saveFile()
{
    // An untitled skin has no target yet. A skin altered by loading goes to the dialog too, so
    // that a plain save does not replace its source file unasked.
    if (currentFile.isEmpty() || skinModel->changedByLoad)
        return saveAsFile() == 0;
    if (!overwriteChangedFile())
        return false;
    // writeSkin has already reported the error, so the dialog follows directly and offers another
    // place for the skin.
    if (!writeSkin(currentFile)) {
        const bool written = saveAsFile() == 0;
        setSkinEditorTitle();
        return written;
    }
    undoStack->setClean();
    if (liveUpdateOnSaveAct->isChecked())
        emit signalSkinChanged();
    setSkinEditorTitle();
    return true;
}

// Returns 0 when written, 1 when the user cancelled and 2 when the write failed; maybeSave and
// saveFile treat only 0 as success.
int DialogSkin2::saveAsFile()
{
    const QString start = currentFile.isEmpty() ? skinDir(vrSkin).absolutePath() : currentFile;
    QString name = askSkinFile(true, start);
    if (name.isEmpty())
        return 1; // the dropped-elements guard stays: nothing was written
    // "menu" gets the skin suffix, while "menu.v2" stays as typed because "v2" already counts as a
    // suffix.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
    const bool written = writeSkin(name);
    if (written) {
        // The new file holds everything the skin has; the guard is done.
        skinModel->changedByLoad = false;
        undoStack->setClean();
        if (liveUpdateOnSaveAct->isChecked())
            emit signalSkinChanged();
        addRecentFile(name);
        currentFile = name;
        setWindowFilePath(name);
    }
    setSkinEditorTitle();
    return written ? 0 : 2;
}

void DialogSkin2::newFile()
{
    if (!maybeSave())
        return;
    // With both names and the digest empty, the next save goes to the dialog, and maybeSave sees
    // the two paths as equal.
    currentFile.clear();
    m_fileDigest.clear();
    skinModel->filePath.clear();
    // The selection and the active element are dropped before the reset, so neither still points
    // to an element of the old skin.
    skinModel->selectedElements.clear();
    skinModel->setActiveElement(SkinElementSPtr());
    skinModel->reset();
    if (vrSkin)
        skinModel->setSize(800, 600);
    skinModel->updateElementWarnings();
    skinModel->updateVariableWarnings();
    // The old commands refer to elements of the skin just removed. Clearing also makes the stack
    // clean, so this has to come before the title is set.
    undoStack->clear();
    properties->slotSkinChanged();
    skinModel->updateContentBounds();
    emit skinModel->changed();
    setSkinEditorTitle();
    skinChanged();
}

// With useDisplayPath the content comes from path but the skin is named displayPath.
// loadSkinAsCopy passes an empty one, which leaves an untitled skin whose first save asks for a
// name.
bool DialogSkin2::loadSkin(const QString &path, const QString &displayPath, bool useDisplayPath)
{
    const QString oldFilePath = skinModel->filePath;
    const int result = skinModel->loadSkin(path, true);
    if (result != 0) {
        // The loader has shown why; the old skin stays in the editor under
        // its own name, so a save cannot overwrite the unreadable file.
        skinModel->filePath = oldFilePath;
        skinModel->updateContentBounds();
        emit skinModel->changed();
        return false;
    }
    properties->slotSkinChanged();
    // Only a warning: a skin of version 5, for example, is still loaded and can be edited.
    if (skinModel->version > 4)
        FhAsker::warning(tr("Warning"),
                         tr("This skin file was created with a newer version of Halvora.\nSome features may not work."));
    currentFile = useDisplayPath ? displayPath : path;
    m_fileDigest = fileDigest(currentFile);
    skinModel->filePath = currentFile;
    setWindowFilePath(currentFile);
    setSkinEditorTitle();
    skinModel->updateContentBounds();
    emit skinModel->changed();
    undoStack->clear();
    return true;
}

void DialogSkin2::loadSkin(const QString &path)
{
    loadSkin(path, QString(), false);
}

void DialogSkin2::loadSkinAsCopy(const QString &path)
{
    loadSkin(path, QString(), true);
}

void DialogSkin2::openFile()
{
    const QString start = skinDir(vrSkin).absolutePath();
    if (!maybeSave())
        return;
    const QString name = askSkinFile(false, start);
    if (name.isEmpty() || showInOtherEditor(name))
        return;
    skinModel->selectedElements.clear();
    skinModel->setActiveElement(SkinElementSPtr());
    if (!loadSkin(name, QString(), false))
        return;
    // Reached only after a successful load, so an unreadable file is not added to the recent list.
    addRecentFile(name);
    undoStack->clear();
    skinChanged();
}

void DialogSkin2::loadDroppedFile(QString fn)
{
    // The other windows are checked first, so the user is not asked to save a skin that would stay
    // open here anyway.
    if (showInOtherEditor(fn) || !maybeSave())
        return;
    loadSkin(fn, QString(), false);
}

void DialogSkin2::slotOpenRecentFile(const QString &path)
{
    if (showInOtherEditor(path) || !maybeSave())
        return;
    if (!loadSkin(path, QString(), false))
        return;
    setSkinEditorTitle();
    skinChanged();
}

void DialogSkin2::addRecentFile(const QString &path)
{
    // recentFiles is a copy of the list held by m_recent and has to be fetched again after each
    // change to it.
    m_recent->add(path);
    recentFiles = m_recent->files();
}

void DialogSkin2::updateRecentFilesMenu()
{
    m_recent->rebuild();
    recentFiles = m_recent->files();
}

void DialogSkin2::setSkinEditorTitle()
{
    const bool modified = !undoStack->isClean();
    setWindowFilePath(currentFile);
    const QString name = QFileInfo(currentFile).fileName();
    // Every unsaved document shows the mark, an untitled one (a new skin, a
    // copy of a built-in skin) as well as a named one.
    if (!name.isEmpty())
        setWindowTitle(tr("%1[*] - %2").arg(name, tr("Skin Editor")));
    else
        setWindowTitle(tr("%1[*]").arg(tr("Skin Editor")));
    // Qt replaces the "[*]" in the title with its modified mark while this is true, so both titles
    // above need that placeholder.
    setWindowModified(modified);
    if (livePreview)
        livePreview->setTitle(name, QString());
}

void DialogSkin2::skinChanged()
{
    if (livePreview)
        livePreview->setFilesChanged();
    // With update on save checked, the signal waits for saveFile or saveAsFile. A missing action
    // counts as unchecked.
    if (!liveUpdateOnSaveAct || !liveUpdateOnSaveAct->isChecked())
        emit signalSkinChanged();
}

void DialogSkin2::autobackup()
{
    const QString folder =
        FhSettings::valueOr(FhSettingKeys::general::autobackupfolder, FhProject::autobackupDir().absolutePath());
    // At least the copy just written is kept.
    const int keep = qMax(1, FhSettings::value(FhSettingKeys::general::autobackupcount));
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return;
    const QString path = dir.filePath(backupFileName(QDateTime::currentDateTime()));
    // Written without becoming the skin's own file.
    if (skinModel->save(path, false) != 0)
        return; // the older copies stay
    // Pairs the skin's own file with its newest copy; the first entry is empty for an untitled
    // skin.
    FhSettings::setValue(FhSettingKeys::general::autobackupskin, QStringList{currentFile, path});

    QFileInfoList backups;
    // This wildcard also catches a user's own files that begin with "skin", so the list is
    // narrowed by isBackupFileName before anything is removed.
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
        // The new copy is already counted in kept, so it survives even if another file carries a
        // later time.
        if (info.fileName() == written)
            continue;
        // With keep at 3 and three older copies, kept goes from 1 to 2 to 3 for the two newest,
        // and the third is removed.
        if (kept < keep)
            ++kept;
        else
            QFile::remove(info.absoluteFilePath());
    }
}
