/*
 * Edits the text and URL of an output's menu links in a two-column table. A click fills both line
 * editors from the link and shows one; when it commits, linkEdited compares both values with the
 * link. Changes, additions, deletions and moves each start from htmlCopy, alter the copy's link
 * list and emit the original with the copy. The table does not apply the result itself: rowCount
 * changes when setOutput is called again.
 */
#include "menulinksedittable.h"

#include "fhedittableeditors.h"
#include "fhedittablerows.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"

MenuLinksEditTable::MenuLinksEditTable(QWidget *parent) : FhEditTable(parent)
{
    rowNoun = tr("Menu Link");
    addColumn(tr("Text"), 200);
    addColumn(tr("URL"), 200);
    // The height of two rows until the panel shows its first output.
    rowCount = 2;
    // The height is computed from rowCount as it stands, so the count is set back to 0 only
    // afterwards. The table then keeps its height without having rows.
    updateHeight();
    rowCount = 0;
    m_textEdit = new EditTableLineEdit(this);
    m_urlEdit = new EditTableLineEdit(this);
    for (EditTableLineEdit *edit : {m_textEdit, m_urlEdit}) {
        edit->hide();
        connect(edit, &QLineEdit::editingFinished, this, &MenuLinksEditTable::linkEdited);
    }
}

void MenuLinksEditTable::setOutput(HlvConfigPanoramaOutputItem *output)
{
    m_output = output;
    // A null output, or one that is no player, fails this cast and leaves the table empty.
    auto *player = dynamic_cast<HlvConfigPanoramaOutputPlayer *>(output);
    rowCount = player ? int(player->menuLinks().size()) : 0;
    updateHeight();
    update();
}

QString MenuLinksEditTable::cellText(int row, int column)
{
    auto *player = dynamic_cast<HlvConfigPanoramaOutputPlayer *>(m_output.data());
    if (!player || row < 0 || row >= player->menuLinks().size())
        return QString();
    const HlvConfigPanoramaOutputMenuLink *link = player->menuLinks().at(row);
    return column == 0 ? link->text() : link->url();
}

// Returns null unless the output is an HtmlCss one, so the links of another player output can be
// shown but not edited. The caller owns the copy until it is emitted, and must delete it when it
// gives up earlier.
HlvConfigPanoramaOutputItem *MenuLinksEditTable::htmlCopy() const
{
    if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data()))
        return nullptr;
    // The deep clone gives the copy its own node tree, so changing its links leaves the shown
    // output as it was.
    return new HlvConfigPanoramaOutputHtmlCss(m_output->node().cloneNode(true));
}

void MenuLinksEditTable::placeEditors()
{
    const int y = (m_editingRow + 1) * rowHeight;
    m_textEdit->setGeometry(columnX(0), y, columnWidth(0), rowHeight);
    m_urlEdit->setGeometry(columnX(1), y, columnWidth(1), rowHeight);
}

void MenuLinksEditTable::cellClicked(int row, int column)
{
    auto *player = dynamic_cast<HlvConfigPanoramaOutputPlayer *>(m_output.data());
    if (!player || row < 0 || row >= player->menuLinks().size())
        return;
    m_editingRow = row;
    const HlvConfigPanoramaOutputMenuLink *link = player->menuLinks().at(row);
    // Both editors are filled, whichever is shown, because linkEdited writes text and URL
    // together.
    m_textEdit->setText(link->text());
    m_urlEdit->setText(link->url());
    placeEditors();
    EditTableLineEdit *editor = column == 0 ? m_textEdit : m_urlEdit;
    editor->show();
    editor->setFocus();
}

void MenuLinksEditTable::linkEdited()
{
    // Each edit commits once: the editor hides when it commits.
    if (auto *editor = qobject_cast<QWidget *>(sender())) {
        if (editor->isHidden())
            return;
        editor->hide();
    }
    auto *player = dynamic_cast<HlvConfigPanoramaOutputPlayer *>(m_output.data());
    if (!player || m_editingRow < 0 || m_editingRow >= player->menuLinks().size())
        return;
    const HlvConfigPanoramaOutputMenuLink *link = player->menuLinks().at(m_editingRow);
    // Losing focus without a change also ends an edit and must not produce a modified output.
    if (link->text() == m_textEdit->text() && link->url() == m_urlEdit->text())
        return;
    // The static_cast holds because htmlCopy returns either null or an
    // HlvConfigPanoramaOutputHtmlCss.
    auto *copy = static_cast<HlvConfigPanoramaOutputHtmlCss *>(htmlCopy());
    if (!copy)
        return;
    HlvConfigPanoramaOutputMenuLink *edited = copy->menuLinks().at(m_editingRow);
    edited->setText(m_textEdit->text());
    edited->setUrl(m_urlEdit->text());
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Modify Menu Link"));
}

void MenuLinksEditTable::activateRow(int row)
{
    // Adding needs the mouse over the add row as well, so a call with the right row but another
    // hoverRow does nothing.
    if (row != rowCount || hoverRow != rowCount)
        return;
    auto *copy = static_cast<HlvConfigPanoramaOutputHtmlCss *>(htmlCopy());
    if (!copy)
        return;
    copy->addMenuLink();
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Add Menu Link"));
}

void MenuLinksEditTable::deleteRow(int row)
{
    auto *copy = static_cast<HlvConfigPanoramaOutputHtmlCss *>(htmlCopy());
    if (!copy)
        return;
    // The range is checked on the copy, so a refused row has to free that copy before returning.
    if (row < 0 || row >= copy->menuLinks().size()) {
        delete copy;
        return;
    }
    // Taken out of the copy, the link is this table's to free.
    HlvConfigPanoramaOutputMenuLink *link = copy->menuLinks().at(row);
    copy->removeMenuLink(link);
    delete link;
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Delete Menu Link"));
}

void MenuLinksEditTable::moveRow(int from, int to)
{
    auto *copy = static_cast<HlvConfigPanoramaOutputHtmlCss *>(htmlCopy());
    if (!copy)
        return;
    if (from < 0 || from >= copy->menuLinks().size()) {
        delete copy;
        return;
    }
    HlvConfigPanoramaOutputMenuLink *link = copy->menuLinks().at(from);
    // Text and URL are taken out before the link is deleted, since the move is done by removing
    // the link and adding a new one with the same values.
    const QString text = link->text();
    const QString url = link->url();
    copy->removeMenuLink(link);
    delete link;
    // rowCount still holds the number of links before the removal.
    copy->addMenuLinkWithText(FhEditTableRows::insertionIndex(from, to, rowCount), text, url);
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Rearrange Menu Link"));
}

void MenuLinksEditTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    // Before the first click no row is being edited, so there is nothing to place.
    if (m_editingRow >= 0)
        placeEditors();
}
