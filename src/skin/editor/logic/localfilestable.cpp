/*
 * Lists local files by name in a single column, renames them through one line edit laid over the
 * clicked cell, and adds new ones from disk. A rename sends out a changed copy. Adding reads each
 * chosen file completely into a new object and sends one signal per file, grouped into one undo
 * macro while the controller is alive. The list itself is only read here, and slotUpdateEditTable
 * brings the cached row count back in line with it.
 */
#include "localfilestable.h"

#include "fhedittableeditors.h"
#include "fhfiledialogs.h"
#include "fhsettings.h"
#include "fhskincontroller.h"

#include <QFile>
#include <QFileInfo>

namespace {
// One chooser shared by all tables, so setFileChooser affects every instance; while it is empty,
// askFileNames is used.
LocalFilesTable::FileChooser &chooser()
{
    static LocalFilesTable::FileChooser c;
    return c;
}
} // namespace

LocalFilesTable::LocalFilesTable(QWeakPointer<FhSkinController> controller, QList<SkinLocalFile *> *localFiles,
                                 QWidget *parent)
    : FhEditTable(parent)
    , m_controller(controller)
    , m_files(localFiles)
    , m_name(new EditTableLineEdit(this))
{
    rowNoun = tr("Local File");
    showRowHandles = false;
    addColumn(tr("File"), 100);
    m_name->hide();
    connect(m_name, &QLineEdit::editingFinished, this, &LocalFilesTable::slotFileEdited);
    slotUpdateEditTable();
}

void LocalFilesTable::setFileChooser(FileChooser c) { chooser() = std::move(c); }

SkinLocalFile *LocalFilesTable::fileAt(int row) const
{
    if (!m_files || row < 0 || row >= m_files->size())
        return nullptr;
    return m_files->at(row);
}

void LocalFilesTable::slotUpdateEditTable()
{
    rowCount = m_files ? int(m_files->size()) : 0;
    updateHeight();
    update();
}

QString LocalFilesTable::cellText(int row, int column)
{
    const SkinLocalFile *file = fileAt(row);
    return file && column == 0 ? file->fileName : QString();
}

void LocalFilesTable::placeEditor(int row)
{
    m_name->setGeometry(columnX(0), (row + 1) * rowHeight, columnWidth(0), rowHeight);
}

void LocalFilesTable::cellClicked(int row, int column)
{
    const SkinLocalFile *file = fileAt(row);
    if (!file || column != 0)
        return;
    // Set before the editor is shown, as slotFileEdited and resizeEvent find their row through it.
    m_editedRow = row;
    m_name->setText(file->fileName);
    placeEditor(row);
    m_name->show();
    m_name->setFocus();
}

void LocalFilesTable::slotFileEdited()
{
    const SkinLocalFile *file = fileAt(m_editedRow);
    if (!file || m_name->text() == file->fileName)
        return;
    auto *copy = new SkinLocalFile(*file);
    copy->fileName = m_name->text();
    emit signalModifyLocalFile(m_editedRow, copy, m_files);
}

void LocalFilesTable::activateRow(int row)
{
    // Only a row past the last file opens the dialog: with 3 files, rows 0 to 2 do nothing here.
    if (row < rowCount)
        return;
    const QString start = FhSettings::value(FhSettingKeys::general::lastpath);
    const QString title = tr("Choose Files");
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = title;
    request.startPath = start;
    request.nativeDialog = nativeFileDialogs();
    const QStringList chosen = chooser() ? chooser()(this, title, start) : askFileNames(request);
    if (chosen.isEmpty())
        return;
    // The strong reference is held until the macro is closed, so the controller cannot vanish
    // between begin and end. Without a controller the files are still added, just not grouped.
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (controller)
        controller->slotBeginUndoMacro(chosen.size() == 1 ? tr("Add Local File") : tr("Add Local Files"));
    for (const QString &path : chosen) {
        QFile in(path);
        // A file that cannot be read is left out; the others still go in.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        auto *file = new SkinLocalFile;
        // The folder is dropped: /tmp/a/logo.png is stored as logo.png.
        file->fileName = QFileInfo(path).fileName();
        file->data = in.readAll();
        emit signalAddLocalFile(file, m_files);
    }
    if (controller)
        controller->slotEndUndoMacro();
    // Directly connected receivers have run by now, so the count includes what they added.
    slotUpdateEditTable();
}

void LocalFilesTable::deleteRow(int row)
{
    if (SkinLocalFile *file = fileAt(row))
        emit signalRemoveLocalFile(file, m_files);
}

void LocalFilesTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    if (m_editedRow >= 0)
        placeEditor(m_editedRow);
}
