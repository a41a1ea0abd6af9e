/*
 * Shows external files in two columns, type and URL, with one combo box and one line edit that
 * serve every row. A click on a cell records its row, loads the stored value and lays the matching
 * editor over the cell. When that editor reports a change, its slot finds the file through the
 * recorded row and sends a modified copy out as a signal. The row count is a cached copy of the
 * list size, so slotUpdateEditTable has to run after the list changes.
 */
#include "externalfilestable.h"

#include "fhasker.h"
#include "fhedittableeditors.h"
#include "skinvocabulary.h"

#include <QMouseEvent>

ExternalFilesTable::ExternalFilesTable(QList<SkinExternalFile *> *externalFiles, QWidget *parent)
    : FhEditTable(parent)
    , m_files(externalFiles)
    , m_type(new EditTableComboBox(this))
    , m_url(new EditTableLineEdit(this))
{
    rowNoun = tr("External File");
    addColumn(tr("Type"), 20);
    addColumn(tr("URL"), 100);
    m_type->addItem(SkinVocabulary::displayName(SkinEnum::ExternalFileType, 1), 1);
    m_type->addItem(SkinVocabulary::displayName(SkinEnum::ExternalFileType, 0), 0);
    m_type->hide();
    m_url->hide();
    connect(m_type, &QComboBox::currentIndexChanged, this, &ExternalFilesTable::slotFileTypeEdited);
    connect(m_url, &QLineEdit::editingFinished, this, &ExternalFilesTable::slotUrlEdited);
    slotUpdateEditTable();
}

// Null for a missing list or a row outside it, so the edit slots do nothing while m_editedRow is
// still -1.
SkinExternalFile *ExternalFilesTable::fileAt(int row) const
{
    if (!m_files || row < 0 || row >= m_files->size())
        return nullptr;
    return m_files->at(row);
}

void ExternalFilesTable::slotUpdateEditTable()
{
    rowCount = m_files ? int(m_files->size()) : 0;
    updateHeight();
    update();
}

QString ExternalFilesTable::cellText(int row, int column)
{
    const SkinExternalFile *file = fileAt(row);
    if (!file)
        return QString();
    if (column == 0)
        return SkinVocabulary::displayName(SkinEnum::ExternalFileType, file->fileType);
    if (column == 1)
        return file->url;
    return QString();
}

void ExternalFilesTable::placeEditor(QWidget *editor, int row, int column)
{
    // Row 0 starts one row height down: with a height of 20, row 2 sits at y = 60.
    editor->setGeometry(columnX(column), (row + 1) * rowHeight, columnWidth(column), rowHeight);
}

void ExternalFilesTable::cellClicked(int row, int column)
{
    const SkinExternalFile *file = fileAt(row);
    if (!file)
        return;
    m_editedRow = row;
    QWidget *editor = nullptr;
    if (column == 0) {
        const QSignalBlocker blocker(m_type);
        // Item order differs from the type numbers, type 1 being item 0, so the index is looked up
        // by data.
        m_type->setCurrentIndex(m_type->findData(file->fileType));
        editor = m_type;
    } else if (column == 1) {
        m_url->setText(file->url);
        editor = m_url;
    } else {
        return;
    }
    placeEditor(editor, row, column);
    editor->show();
    editor->setFocus();
}

void ExternalFilesTable::slotFileTypeEdited()
{
    const SkinExternalFile *file = fileAt(m_editedRow);
    if (!file || m_type->currentData().toInt() == file->fileType)
        return;
    auto *copy = new SkinExternalFile(*file);
    copy->fileType = m_type->currentData().toInt();
    emit signalModifyExternalFile(m_editedRow, copy, m_files);
}

void ExternalFilesTable::slotUrlEdited()
{
    const SkinExternalFile *file = fileAt(m_editedRow);
    if (!file)
        return;
    const QString url = m_url->text();
    if (url == file->url)
        return;
    // The edited row is skipped and the comparison is exact: giving row 1 the URL of row 0 warns
    // and sends nothing, while a difference in case alone passes.
    for (int i = 0; i < m_files->size(); ++i) {
        if (i != m_editedRow && m_files->at(i)->url == url) {
            FhAsker::warning(tr("Warning"), tr("Each external file can only appear once in this table."));
            return;
        }
    }
    auto *copy = new SkinExternalFile(*file);
    copy->url = url;
    emit signalModifyExternalFile(m_editedRow, copy, m_files);
}

void ExternalFilesTable::activateRow(int)
{
    auto *file = new SkinExternalFile;
    file->fileType = 1;
    emit signalAddExternalFile(file, m_files);
    slotUpdateEditTable();
}

void ExternalFilesTable::deleteRow(int row)
{
    if (SkinExternalFile *file = fileAt(row))
        emit signalRemoveExternalFile(file, m_files);
}

void ExternalFilesTable::moveRow(int from, int to)
{
    if (!fileAt(from))
        return;
    // The target is counted with the moved row still in place: in a list of 4, moving row 1 to 4
    // gives 3, while moving row 3 to 1 stays 1.
    int row = to > from ? to - 1 : to;
    row = std::clamp(row, 0, int(m_files->size()) - 1);
    emit signalRearrangeExternalFile(from, row, m_files);
}

void ExternalFilesTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // Comes after the base handler so that the arrow wins over any cursor set there while an
    // editor is open.
    if (m_type->isVisible() || m_url->isVisible())
        setCursor(Qt::ArrowCursor);
}

void ExternalFilesTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    if (m_editedRow < 0)
        return;
    placeEditor(m_type, m_editedRow, 0);
    placeEditor(m_url, m_editedRow, 1);
}
