/*
 * Edits a list of cloner tags in a three-column table, with each row stored as one
 * "tag|title|description" string. tableContent is the master copy; tags, titles and descriptions
 * are parsed from it and must be parsed again after each change, which changed() does before it
 * emits the signal. One set of three editor widgets serves all rows, and m_editedRow tells the
 * finishing slots which row to write. Operations that alter the number of rows must also call
 * slotUpdateEditTable.
 */
#include "clonertagstable.h"

#include "fhasker.h"
#include "fhedittableeditors.h"
#include "fhpanoramaprojectfilter.h"
#include "skinfunctions.h"

#include <QMouseEvent>

namespace {
QString entry(const QString &tag, const QString &title, const QString &description)
{
    // Passing all three texts in one arg call replaces the markers in a single pass, so a title
    // containing "%3" stays as typed.
    return QStringLiteral("%1|%2|%3").arg(tag, title, description);
}
} // namespace

ClonerTagsTable::ClonerTagsTable(QSharedPointer<HlvPanoramaProject> project, QWidget *parent)
    : FhEditTable(parent)
    , m_project(project)
    , m_tag(new EditTableComboBox(this))
    , m_title(new EditTableLineEdit(this))
    , m_description(new EditTableLineEdit(this))
{
    rowNoun = tr("Cloner Tag");
    addColumn(tr("Tag"), 100);
    addColumn(tr("Title"), 100);
    addColumn(tr("Description"), 100);
    m_tag->setEditable(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_tag, m_title, m_description})
        w->hide();
    connect(m_tag, &EditTableComboBox::editingFinished, this, &ClonerTagsTable::slotTagEdited);
    connect(m_title, &QLineEdit::editingFinished, this, &ClonerTagsTable::slotTitleEdited);
    connect(m_description, &QLineEdit::editingFinished, this, &ClonerTagsTable::slotDescriptionEdited);
}

ClonerTagsTable::~ClonerTagsTable() = default;

void ClonerTagsTable::installForOutputs()
{
    // The factory creates the table without a parent, so whoever receives it has to place it and
    // own it.
    FhMenuTableEditor::setFactory(
        [](QSharedPointer<HlvPanoramaProject> project) { return new ClonerTagsTable(project, nullptr); });
}

void ClonerTagsTable::setTableContent(const QStringList &content)
{
    // Replacing the content from outside does not emit signalTableContentChanged; only edits made
    // in the table do.
    tableContent = content;
    parseTableContent();
    slotUpdateEditTable();
}

void ClonerTagsTable::parseTableContent()
{
    tags.clear();
    titles.clear();
    descriptions.clear();
    for (const QString &e : std::as_const(tableContent)) {
        tags.append(clonerTagEntryTag(e));
        titles.append(clonerTagEntryTitle(e));
        descriptions.append(clonerTagEntryDescription(e));
    }
}

void ClonerTagsTable::slotUpdateEditTable()
{
    rowCount = int(tableContent.size());
    updateHeight();
}

void ClonerTagsTable::changed()
{
    // Parsing comes first so that a listener reading the cells already gets the new texts.
    parseTableContent();
    emit signalTableContentChanged();
    update();
}

QString ClonerTagsTable::cellText(int row, int column)
{
    if (row < 0 || row >= tags.size())
        return QString();
    switch (column) {
    case 0:
        return tags.at(row);
    case 1:
        return titles.at(row);
    case 2:
        return descriptions.at(row);
    default:
        return QString();
    }
}

void ClonerTagsTable::placeEditor(QWidget *editor, int row, int column)
{
    // The header takes the first row height, hence the added one: with a height of 20, row 2
    // starts at 60.
    editor->setGeometry(columnX(column), (row + 1) * rowHeight, columnWidth(column), rowHeight);
}

void ClonerTagsTable::cellClicked(int row, int column)
{
    if (row < 0 || row >= tableContent.size())
        return;
    m_editedRow = row;
    QWidget *editor = nullptr;
    if (column == 0) {
        const QSignalBlocker block(m_tag);
        m_tag->clear();
        QStringList suggestions;
        // The project is held weakly. If it is gone, the list stays empty and the tag can still be
        // typed.
        if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef()) {
            suggestions = skinTagSuggestions(project.data());
            // Tags already in the table are not offered again. This row's own tag is dropped too,
            // so it is normally set as edit text below.
            for (const QString &t : std::as_const(tags))
                suggestions.removeOne(t);
            suggestions.sort(Qt::CaseSensitive);
        }
        m_tag->addItems(suggestions);
        const int index = m_tag->findText(tags.at(row), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Adding items to an empty combo box selects the first one, so the row's own tag must be
        // put back, even when it is empty.
        if (index >= 0)
            m_tag->setCurrentIndex(index);
        else
            m_tag->setEditText(tags.at(row));
        editor = m_tag;
    } else if (column == 1) {
        m_title->setText(titles.at(row));
        editor = m_title;
    } else if (column == 2) {
        m_description->setText(descriptions.at(row));
        editor = m_description;
    } else {
        return;
    }
    placeEditor(editor, row, column);
    editor->setFocus();
    editor->show();
}

void ClonerTagsTable::slotTagEdited()
{
    const int row = m_editedRow;
    if (row < 0 || row >= tableContent.size())
        return;
    const QString tag = m_tag->currentText();
    if (tag == tags.at(row))
        return;
    // Empty tags may repeat, since each new row starts with one. Other tags are compared with
    // case: next to "a", a second "a" is refused but "A" is accepted. A refusal leaves the stored
    // row unchanged.
    if (!tag.isEmpty()) {
        for (int i = 0; i < tags.size(); ++i) {
            if (i != row && tags.at(i) == tag) {
                FhAsker::warning(tr("Warning"), tr("Each tag can only appear once in this list."));
                return;
            }
        }
    }
    tableContent[row] = entry(tag, titles.at(row), descriptions.at(row));
    changed();
}

void ClonerTagsTable::slotTitleEdited()
{
    const int row = m_editedRow;
    if (row < 0 || row >= tableContent.size())
        return;
    tableContent[row] = entry(tags.at(row), m_title->text(), descriptions.at(row));
    changed();
}

void ClonerTagsTable::slotDescriptionEdited()
{
    const int row = m_editedRow;
    if (row < 0 || row >= tableContent.size())
        return;
    tableContent[row] = entry(tags.at(row), titles.at(row), m_description->text());
    changed();
}

void ClonerTagsTable::activateRow(int)
{
    // A new row is always added at the end, whichever row was activated, and its three texts are
    // empty.
    tableContent.append(QStringLiteral("||"));
    changed();
    slotUpdateEditTable();
}

void ClonerTagsTable::deleteRow(int row)
{
    if (row < 0 || row >= tableContent.size())
        return;
    tableContent.removeAt(row);
    changed();
    slotUpdateEditTable();
}

void ClonerTagsTable::moveRow(int from, int to)
{
    if (from < 0 || from >= tableContent.size())
        return;
    const QString moved = tableContent.takeAt(from);
    // The target counts positions before the row is taken out, so moving down needs one less. In A
    // B C D, moving 0 to 3 inserts at 2 and gives B C A D; moving 3 to 1 gives A D B C. The clamp
    // turns a target past the end into the last place.
    int index = to > from ? to - 1 : to;
    index = std::clamp(index, 0, int(tableContent.size()));
    tableContent.insert(index, moved);
    changed();
}

void ClonerTagsTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // The base class handles the move first, so the arrow set here replaces any cursor it chose.
    if (m_tag->isVisible() || m_title->isVisible())
        setCursor(Qt::ArrowCursor);
}

void ClonerTagsTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    if (m_editedRow < 0)
        return;
    // Column positions and widths may have changed, so the editors are placed again. Hidden ones
    // are moved as well, which does not show them.
    placeEditor(m_tag, m_editedRow, 0);
    placeEditor(m_title, m_editedRow, 1);
    placeEditor(m_description, m_editedRow, 2);
}
