/*
 * Shows a list of asset paths as table rows, which grows through a menu, file dialogs or dropped
 * files and shrinks when a row is deleted. These edits follow one path: copy m_assets, change the
 * copy, hand it to setAssets(), then emit signalAssetsChanged(). setAssets() itself sends no
 * signal, so a list can be loaded from outside without counting as an edit. New paths pass through
 * relativeToProject() before they are stored, and duplicates are kept.
 */
#include "assetsedittable.h"

#include "fhdroppedfiles.h"
#include "fhfiledialogs.h"
#include "fhsettings.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

AssetsEditTable::AssetsEditTable(QSharedPointer<HlvPanoramaProject> project, QWidget *parent)
    : FhEditTable(parent), m_project(project)
{
    showRowHandles = false;
    handleWidth = 1;
    addColumn(tr("Files or Folders"), 100);
    setAcceptDrops(true);
    updateHeight();
}

void AssetsEditTable::setAssets(const QStringList &assets)
{
    m_assets = assets;
    // rowCount has to match the list, because activateRow() tells the add row from an asset row by
    // it.
    rowCount = int(m_assets.size());
    updateHeight();
    update();
}

QString AssetsEditTable::cellText(int row, int)
{
    // value() gives an empty string for a row past the end, such as the add row.
    return m_assets.value(row);
}

QString AssetsEditTable::relativeToProject(const QString &path) const
{
    // The table does not keep the project alive; once it is gone, paths are stored unchanged.
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    return p ? p->relativeFilename(path) : path;
}

void AssetsEditTable::activateRow(int row)
{
    // Only the add button; a double click on a row changes nothing.
    if (row < rowCount)
        return;
    QMenu menu(this);
    // The actions are kept in members so that chooseFilesOrFolder() can compare them with
    // sender(); the QPointers turn null when the menu is destroyed.
    m_addFiles = menu.addAction(tr("Add Files"));
    m_addFolder = menu.addAction(tr("Add Folder"));
    connect(m_addFiles, &QAction::triggered, this, &AssetsEditTable::chooseFilesOrFolder);
    connect(m_addFolder, &QAction::triggered, this, &AssetsEditTable::chooseFilesOrFolder);
    menu.exec(QCursor::pos());
}

void AssetsEditTable::chooseFilesOrFolder()
{
    const QString start = FhSettings::value(FhSettingKeys::general::lastpath);
    QStringList chosen;
    if (sender() == m_addFolder) {
        FhFileDialogRequest request;
        request.kind = FhFileDialogRequest::Folder;
        request.parent = this;
        request.caption = tr("Choose Folder");
        request.startPath = start;
        const QString folder = askFileName(request);
        if (!folder.isEmpty())
            chosen << folder;
    } else {
        FhFileDialogRequest request;
        request.kind = FhFileDialogRequest::OpenFile;
        request.parent = this;
        request.caption = tr("Choose Files");
        request.startPath = start;
        request.nativeDialog = nativeFileDialogs();
        chosen = askFileNames(request);
    }
    QStringList list = m_assets;
    for (const QString &path : std::as_const(chosen))
        list << relativeToProject(path);
    setAssets(list);
    emit signalAssetsChanged();
}

void AssetsEditTable::deleteRow(int row)
{
    if (row < 0 || row >= m_assets.size())
        return;
    QStringList list = m_assets;
    list.removeAt(row);
    setAssets(list);
    emit signalAssetsChanged();
}

void AssetsEditTable::dragEnterEvent(QDragEnterEvent *event)
{
    // Assets are files copied with the tour; addresses are left out.
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AssetsEditTable::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    QStringList list = m_assets;
    // Paths are made absolute first, so the project's relative form does not depend on the current
    // directory.
    for (const QString &file : files)
        list << relativeToProject(QFileInfo(file).absoluteFilePath());
    setAssets(list);
    emit signalAssetsChanged();
    event->acceptProposedAction();
}
