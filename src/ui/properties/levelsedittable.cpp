/*
 * Shows the level widths of one output and turns every change into a replacement for the whole
 * output. Adding, editing and deleting each work on a deep copy and emit it with the untouched
 * original through signalAddOrModifyLevel, so nothing here writes to m_output. A single spin box
 * serves all rows: cellClicked() places it over a cell and remembers the row in m_editingRow, and
 * levelEdited() reads both back.
 */
#include "levelsedittable.h"

#include "fhedittableeditors.h"
#include "fhimage.h"
#include "fhnodeimagerenderer.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "imagetiling.h"

#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>

LevelsEditTable::LevelsEditTable(QWidget *parent) : FhEditTable(parent)
{
    rowNoun = tr("Level");
    showRowHandles = false;
    handleWidth = 1;
    addColumn(tr("Width"), 150);
    // The height of two rows until the panel shows its first output.
    rowCount = 2;
    updateHeight();
    rowCount = 0;
    m_spinBox = new EditTableSpinBox(this);
    m_spinBox->hide();
    // Return commits through the spin box's own signal, a focus loss through the editor's.
    connect(m_spinBox, &QAbstractSpinBox::editingFinished, this, &LevelsEditTable::levelEdited);
    connect(m_spinBox, &EditTableSpinBox::editingFinished, this, &LevelsEditTable::levelEdited);
}

void LevelsEditTable::setOutput(HlvConfigPanoramaOutputItem *output)
{
    m_output = output;
    rowCount = output ? int(output->levelTiles().size()) : 0;
    updateHeight();
    update();
}

int LevelsEditTable::levelWidth(int row) const
{
    if (!m_output || row < 0 || row >= m_output->levelTiles().size())
        return 0;
    return m_output->levelTiles().at(row)->width();
}

QString LevelsEditTable::cellText(int row, int)
{
    return m_output && row < m_output->levelTiles().size() ? QString::number(levelWidth(row)) : QString();
}

// Null unless the output is an HTML one. The node is cloned because DOM nodes share their data
// when copied, so without the clone a change to the copy would reach the stored output. The caller
// owns the result until it is emitted.
HlvConfigPanoramaOutputItem *LevelsEditTable::htmlCopy() const
{
    if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data()))
        return nullptr;
    return new HlvConfigPanoramaOutputHtmlCss(m_output->node().cloneNode(true));
}

// Outputs other than HTML have no limit of their own here and get 1.
int LevelsEditTable::smallestWidth() const
{
    const auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data());
    return html ? ImageTiling::smallestCubeLevelWidth(html->preview(), html->previewResolution()) : 1;
}

void LevelsEditTable::placeEditor()
{
    if (m_spinBox->isHidden())
        return;
    // The + 1 leaves one row height free above row 0.
    m_spinBox->setGeometry(columnX(0), (m_editingRow + 1) * rowHeight, columnWidth(0), rowHeight);
}

void LevelsEditTable::cellClicked(int row, int)
{
    if (!m_output || row < 0 || row >= rowCount)
        return;
    m_editingRow = row;
    // The widths stay strictly decreasing from the first level to the last.
    const int max = row == 0 ? 100000 : levelWidth(row - 1) - 1;
    // With widths 4000, 2000 and 1000, row 1 may take 1001 to 3999; the last row goes down to
    // smallestWidth() instead.
    const int min = row == rowCount - 1 ? smallestWidth() : levelWidth(row + 1) + 1;
    m_spinBox->blockSignals(true);
    // The range has to come before the value, since setValue() clamps to the current range, which
    // may still be that of another row.
    m_spinBox->setRange(min, max);
    m_spinBox->setValue(levelWidth(row));
    m_spinBox->blockSignals(false);
    m_spinBox->show();
    placeEditor();
    m_spinBox->setFocus();
    m_spinBox->selectAll();
}

void LevelsEditTable::levelEdited()
{
    // Each edit commits once: the editor hides when it commits.
    if (m_spinBox->isHidden())
        return;
    // Hidden before anything is emitted, so a second finishing signal for the same edit stops at
    // the check above.
    m_spinBox->hide();
    // The row is checked again because setOutput() can switch to an output with fewer levels while
    // the editor is open.
    if (!m_output || m_editingRow < 0 || m_editingRow >= m_output->levelTiles().size())
        return;
    const int value = m_spinBox->value();
    if (value == levelWidth(m_editingRow))
        return;
    HlvConfigPanoramaOutputItem *copy = htmlCopy();
    if (!copy)
        return;
    copy->levelTiles().at(m_editingRow)->setWidth(value);
    emit signalAddOrModifyLevel(m_output, copy, tr("Modify Multi Res Level"));
}

// Adds a level at the end, whichever row was activated. It gets half the last width, so 1000 is
// followed by 500; the first level takes its width from the project's current node.
void LevelsEditTable::activateRow(int)
{
    const FhPanoramaNodeSPtr node = m_node.toStrongRef();
    if (!node || !qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data()))
        return;
    int width = 0;
    if (!m_output->levelTiles().isEmpty()) {
        width = m_output->levelTiles().last()->width() / 2;
    } else {
        HlvPanoramaProject *project = node->project();
        const FhPanoramaNodeSPtr current = project ? project->currentNode() : FhPanoramaNodeSPtr();
        if (current) {
            // The type comes from this table's node but the size from the current one. Without a
            // current node or image the width stays 0 and goes to the minimum check below.
            const int type = node->panorama() ? node->panorama()->panoramaType() : 0;
            if (type == 3 || type == 4) {
                const FhImageSPtr image = current->panorama() ? current->panorama()->image() : FhImageSPtr();
                width = image ? image->width() : 0;
            } else {
                width = FhNodeImageRenderer::optimalCubeFaceSize(*current);
            }
        }
    }
    // Halving stops at the narrowest level the export can write.
    if (width < smallestWidth()) {
        QToolTip::showText(QCursor::pos(),
                           tr("A level narrower than %1 pixels cannot be written.").arg(smallestWidth()), this);
        return;
    }
    // Not null here, as the cast at the top has already established an HTML output.
    HlvConfigPanoramaOutputItem *copy = htmlCopy();
    copy->addLevelTile()->setWidth(width);
    emit signalAddOrModifyLevel(m_output, copy, tr("Add Multi Res Level"));
}

// Removing any row keeps the remaining widths strictly decreasing, so no other level needs
// adjusting.
void LevelsEditTable::deleteRow(int row)
{
    if (!m_output || row < 0 || row >= m_output->levelTiles().size())
        return;
    HlvConfigPanoramaOutputItem *copy = htmlCopy();
    if (!copy)
        return;
    // Taken out of the copy, the level is this table's to free.
    HlvConfigPanoramaOutputLevelTile *level = copy->levelTiles().at(row);
    copy->removeLevelTile(level);
    delete level;
    emit signalAddOrModifyLevel(m_output, copy, tr("Delete Multi Res Level"));
}

void LevelsEditTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // Set after the base class has handled the move, so that the arrow replaces any cursor chosen
    // there while the editor is open.
    if (m_spinBox->isVisible())
        setCursor(Qt::ArrowCursor);
}

void LevelsEditTable::resizeEvent(QResizeEvent *event)
{
    FhEditTable::resizeEvent(event);
    // The open editor is not in a layout, so it has to be moved to the cell's new geometry by
    // hand.
    placeEditor();
}
