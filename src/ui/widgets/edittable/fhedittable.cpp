/*
 * Paints and operates a table inside a single widget, without an item model: cell contents are
 * asked for through cellText, cellPixmap and cellCheckState whenever they are painted. Mouse and
 * key handlers turn input into a row index and call activateRow, deleteRow, moveRow or
 * cellClicked. From left to right lie the handle strip, the columns and the button strip, together
 * tableWidth wide. Row r is painted at (r + 1) * rowHeight, below the header, and index rowCount
 * stands for the add row, which is never put in the selection. Layout code has to keep the column
 * widths and tableWidth in step, as painting and hit tests both use them.
 */
#include "fhedittable.h"

#include "fhdisconnectchildren.h"
#include "fhfocusframe.h"
#include "fhimagehelpers.h"
#include "fhtext.h"
#include "fhwidgetresources.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace {

const QColor markedColour("#E8BF54");

QImage fadedImage(const QImage &image)
{
    // Converting gives the copy an alpha channel to scale, and the passed image stays as it is.
    QImage faded = image.convertToFormat(QImage::Format_ARGB32);
    scaleImageAlpha(faded, 0.5f);
    return faded;
}

// Placement 1 is at the left, and 4 is at the left beside text but centred in a cell without text;
// iconOffset puts any other value at the right.
bool iconAtLeft(int placement, bool hasText)
{
    return placement == 1 || (placement == 4 && hasText);
}

} // namespace

FhEditTable::FhEditTable(QWidget *parent)
    : QWidget(parent), scrollParentWidget(parent), rowNoun(QStringLiteral("Row"))
{
    initWidgetResources();
    scrollTimer = new QTimer(this);
    scrollTimer->setInterval(100);
    connect(scrollTimer, &QTimer::timeout, this, &FhEditTable::scrollParent);
    m_handle = QImage(QStringLiteral(":/images/rowhandle.png"));
    // The faded copies are made once here, as the row being dragged is repainted on every mouse
    // move.
    m_handleFaded = fadedImage(m_handle);
    m_delete = QImage(QStringLiteral(":/images/deleterow_inactive.png"));
    m_deleteFaded = fadedImage(m_delete);
    m_deleteActive = QImage(QStringLiteral(":/images/deleterow_active.png"));
    m_add = QImage(QStringLiteral(":/images/addrow_inactive.png"));
    m_addActive = QImage(QStringLiteral(":/images/addrow_active.png"));
    setMinimumWidth(100);
    setMinimumHeight(rowHeight);
    // Without tracking, Qt reports moves only while a button is held, and the hover colour, cursor
    // and tool tips would not follow the mouse.
    setMouseTracking(true);
    // A Tab stop: the arrows pick a row (the last one adds), Enter edits or
    // adds, Delete removes, as the mouse does.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhEditTable::showContextMenu);
}

FhEditTable::~FhEditTable()
{
    // The child widgets are deleted later, by the base class destructor, so this has to happen
    // while the table is still whole.
    disconnectChildrenFrom(this);
    qDeleteAll(columns);
}

// ---------------------------------------------------------------- defaults

void FhEditTable::showContextMenu(const QPoint &) {}
bool FhEditTable::isRowMarked(int) { return false; }

QPixmap FhEditTable::cellPixmap(int, int, int &, QString &)
{
    // A null pixmap means that the cell has no icon.
    return QPixmap();
}

// -1 means no check box, 1 a checked one and any other value an unchecked one.
int FhEditTable::cellCheckState(int, int) { return -1; }
bool FhEditTable::isCellCheckable(int, int) { return true; }
void FhEditTable::moveRow(int, int) {}
void FhEditTable::cellClicked(int, int) {}
void FhEditTable::pixmapClicked(int, int) {}

// ------------------------------------------------------------------ columns

void FhEditTable::addColumn(const QString &title, int width)
{
    ++columnCount;
    tableWidth += width;
    columns.append(new Column{width, 0.0f, title});
    recomputeWidths();
}

void FhEditTable::insertColumn(const QString &title, int width, int index)
{
    ++columnCount;
    // An index out of range is pulled to the nearest end.
    columns.insert(std::clamp(index, 0, int(columns.size())), new Column{width, 0.0f, title});
    recomputeWidths();
}

void FhEditTable::removeColumn(int index)
{
    if (index < 0 || index >= columns.size())
        return;
    --columnCount;
    delete columns.takeAt(index);
    recomputeWidths();
}

// Treats the current widths as proportions and scales them to the room between the handle and
// button strips. Widths of 100 and 300 give shares of 0.25 and 0.75, so with 200 pixels available
// they become 50 and 150. The shares are kept for resizeEvent.
void FhEditTable::recomputeWidths()
{
    int sum = 0;
    for (const Column *c : columns)
        sum += c->width;
    // Also covers a table without columns, and avoids a division by zero.
    if (sum <= 0)
        return;
    const int available = tableWidth - buttonWidth - handleWidth;
    for (Column *c : columns) {
        c->share = float(c->width) / float(sum);
        c->width = int(float(available) * c->share);
    }
}

int FhEditTable::columnWidth(int column) const
{
    return column >= 0 && column < columns.size() ? columns.at(column)->width : 0;
}

int FhEditTable::columnX(int column) const
{
    int x = handleWidth;
    for (int c = 0; c < column && c < columns.size(); ++c)
        x += columns.at(c)->width;
    return x;
}

int FhEditTable::columnAt(int x) const
{
    int left = handleWidth;
    for (int c = 0; c < columns.size(); ++c) {
        const int right = left + columns.at(c)->width;
        // Half-open ranges give a pixel on a boundary to the right-hand column only. The handle
        // and button strips yield -1.
        if (x >= left && x < right)
            return c;
        left = right;
    }
    return -1;
}

int FhEditTable::borderAt(int x) const
{
    int border = handleWidth;
    // Leaves out the right edge of the last column: a resize trades width with that column, so it
    // has no border of its own to drag. A hit is at most 2 pixels off.
    for (int c = 0; c + 1 < columns.size(); ++c) {
        border += columns.at(c)->width;
        if (std::abs(x - border) < 3)
            return c;
    }
    return -1;
}

int FhEditTable::iconOffset(int width, int iconWidth, int placement, bool hasText) const
{
    // An icon that does not fit moves left into the padding. Were cellPadding 4, a 16 pixel icon
    // in an 18 pixel cell would start at 4 - 2 = 2.
    if (iconAtLeft(placement, hasText))
        return cellPadding - std::max(0, iconWidth + cellPadding - width);
    if (placement == 4)
        return std::max(0, (width - iconWidth) / 2);
    return std::max(0, width - cellPadding - iconWidth);
}

void FhEditTable::updateHeight()
{
    // The header always counts as one row. Three rows with an add row make 3 + 2 = 5 row heights,
    // plus 2 pixels.
    int extra = 1;
    if (showAddRow)
        ++extra;
    if (rowCount == 0 && showEmptyRow)
        ++extra;
    setFixedHeight((rowCount + extra) * rowHeight + 2);
    update();
}

void FhEditTable::clearHover()
{
    // No row matches -1, so this also ends the highlight of a hovered button, even though
    // hoverOnButton stays set.
    hoverRow = -1;
    update();
}

// -------------------------------------------------------------------- mouse

void FhEditTable::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    hoverRow = rowAt(pos.y());
    if (event->button() == Qt::RightButton) {
        // A right click inside the selection keeps it, so that a context menu can act on several
        // rows; elsewhere it selects the row under the mouse.
        if (hoverRow >= 0 && hoverRow < rowCount && !selection.contains(hoverRow)) {
            selection = {hoverRow};
            update();
        }
        return;
    }
    if (!showAddRow && hoverRow >= rowCount)
        return;
    const int x = pos.x();
    // Only real rows can be dragged; the header and the add row have no handle.
    if (x < handleWidth && hoverRow >= 0 && hoverRow < rowCount) {
        m_dragging = true;
        m_dragRow = hoverRow;
        m_dragPressY = pos.y();
        m_dragY = pos.y();
        return;
    }
    if (x > tableWidth - buttonWidth && pos.y() >= rowHeight && pos.y() < (rowCount + 2) * rowHeight) {
        // actionRow is set only while the call runs, so code called from here can tell which row's
        // button was pressed.
        actionRow = hoverRow;
        if (hoverRow == rowCount) {
            activateRow(rowCount);
        } else if (showDeleteButtons) {
            // Taken out of the selection first, because after the deletion the index would name
            // another row or none.
            selection.removeAll(hoverRow);
            deleteRow(hoverRow);
        }
        actionRow = -1;
        update();
        return;
    }
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // On a plain row a click belongs to the cell, so column borders react only in the header or
    // the add row, or with Ctrl or Shift held.
    if (modified || hoverRow < 0 || hoverRow >= rowCount) {
        const int border = borderAt(x);
        if (border >= 0) {
            m_resizing = true;
            m_resizeColumn = border;
            m_resizePressX = x;
            // Both start widths are kept, and each move is worked out from them and the press
            // position rather than from the previous move.
            m_resizeStartWidth = columns.at(border)->width;
            m_resizeLastStartWidth = columns.last()->width;
        }
        return;
    }
    const int column = columnAt(x);
    if (column < 0)
        return;
    int placement = 0;
    QString tip;
    const QPixmap pixmap = cellPixmap(hoverRow, column, placement, tip);
    if (!pixmap.isNull()) {
        const int w = columns.at(column)->width;
        // Pixmap sizes are in device pixels: 32 pixels at a ratio of 2 cover 16 on the widget.
        const int p = int(pixmap.width() / pixmap.devicePixelRatio());
        const int iconX = columnX(column) + iconOffset(w, p, placement, !cellText(hoverRow, column).isEmpty());
        if (x > iconX && x < iconX + p) {
            pixmapClicked(hoverRow, column);
            return;
        }
    }
    cellClicked(hoverRow, column);
}

void FhEditTable::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    hoverRow = rowAt(pos.y());
    // Below the last row there is nothing to point at, but a drag or resize in progress must still
    // be followed there.
    if (!showAddRow && hoverRow >= rowCount && !m_dragging && !m_resizing) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (m_dragging) {
        m_dragY = pos.y();
        update();
        if (auto *area = qobject_cast<QScrollArea *>(scrollParentWidget)) {
            const QPoint inArea = area->mapFromGlobal(event->globalPosition().toPoint());
            // Outside the scroll area the timer takes over, so scrolling goes on while the mouse
            // rests; the distance outside sets its speed.
            if (inArea.y() < 0) {
                scrollUp = true;
                scrollDown = false;
                scrollDistance = -inArea.y();
            } else if (inArea.y() > area->height()) {
                scrollDown = true;
                scrollUp = false;
                scrollDistance = inArea.y() - area->height();
            } else {
                scrollUp = scrollDown = false;
                scrollTimer->stop();
                return;
            }
            if (!scrollTimer->isActive())
                scrollTimer->start();
        }
        return;
    }
    if (m_resizing) {
        const int dx = pos.x() - m_resizePressX;
        // Dragging moves width between this column and the last one, and leaves each at least 20.
        // From 100 and 60, a move of 90 to the right is cut to 40 and gives 140 and 20.
        const int change = dx < 0 ? -std::min(-dx, m_resizeStartWidth - 20)
                                  : std::min(dx, m_resizeLastStartWidth - 20);
        columns.at(m_resizeColumn)->width = m_resizeStartWidth + change;
        columns.last()->width = m_resizeLastStartWidth - change;
        recomputeWidths();
        update();
        return;
    }
    // Worked out anew on each move, so a button's tool tip and highlight do not linger once the
    // mouse has left it.
    hoverOnButton = false;
    setToolTip(QString());
    const int x = pos.x();
    const bool onRow = hoverRow >= 0 && hoverRow < rowCount;
    const bool onAddRow = showAddRow && hoverRow == rowCount;
    if (x < handleWidth && onRow) {
        setCursor(Qt::SizeVerCursor);
    } else if (x > tableWidth - buttonWidth && (onRow || onAddRow)) {
        hoverOnButton = true;
        setCursor(Qt::PointingHandCursor);
        setToolTip(onAddRow ? tr("Add ") + rowNoun : tr("Delete ") + rowNoun);
    } else {
        setCursor(borderAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    update();
}

void FhEditTable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    hoverRow = rowAt(pos.y());
    setCursor(Qt::ArrowCursor);
    if (m_resizing) {
        m_resizing = false;
        return;
    }
    if (m_dragging) {
        // The target is an insertion index counted before the row is taken out. With five rows,
        // dropping row 1 on row 3 gives 4, before the old row 4, while dropping row 3 on row 1
        // gives 1.
        int target = hoverRow;
        if (target > m_dragRow)
            ++target;
        // Insertion indices end at rowCount: a drop on the add row or below
        // it means "to the end", never past it.
        target = std::clamp(target, 0, rowCount);
        // Neither dropping a row on itself nor dropping the last row at the end changes the order,
        // so moveRow is not called.
        const bool lastToEnd = m_dragRow == rowCount - 1 && target >= rowCount;
        if (target != m_dragRow && !lastToEnd)
            moveRow(m_dragRow, target);
        m_dragging = false;
        m_dragRow = -1;
        scrollTimer->stop();
        scrollUp = scrollDown = false;
        update();
        return;
    }
    const int x = pos.x();
    // Releases over the strips belong to the handles and buttons and leave the selection alone.
    if (x <= handleWidth || x >= tableWidth - buttonWidth)
        return;
    const int row = hoverRow;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (row < 0 || row >= rowCount) {
        // The selection is cleared by a click on the header or the add row.
        selection.clear();
    } else if ((mods & Qt::ShiftModifier) && multiSelection && anchorRow >= 0) {
        // The range replaces the selection and the anchor stays. With anchor 2, Shift and row 5
        // select 2 to 5, and then Shift and row 0 select 0 to 2.
        selection.clear();
        for (int r = std::min(anchorRow, row); r <= std::max(anchorRow, row); ++r)
            selection.append(r);
    } else if ((mods & Qt::ControlModifier) && multiSelection) {
        if (selection.contains(row))
            selection.removeAll(row);
        else
            selection.append(row);
        // The anchor moves only when this row is now the only one selected.
        if (selection.size() == 1 && selection.first() == row)
            anchorRow = row;
    } else {
        selection = {row};
        anchorRow = row;
    }
    emit selectionChanged();
    update();
}

void FhEditTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    hoverRow = rowAt(pos.y());
    // The press took the focus, so a table without it has since lost it, for example to an editor
    // opened by the first click.
    if (!hasFocus())
        return;
    if (!showAddRow && hoverRow >= rowCount)
        return;
    // rowCount itself is let through: a double click on the add row adds.
    if (hoverRow < 0 || hoverRow > rowCount)
        return;
    if (pos.x() <= handleWidth || pos.x() >= tableWidth - buttonWidth)
        return;
    if (selection.size() > 1)
        return;
    actionRow = hoverRow;
    activateRow(hoverRow);
    actionRow = -1;
}

void FhEditTable::scrollParent()
{
    auto *area = qobject_cast<QScrollArea *>(scrollParentWidget);
    if (!area)
        return;
    // Runs on every 100 ms tick: 10 per tick up to 50 pixels outside the area, 20 beyond that. The
    // scroll bar keeps the value within its range.
    const int step = scrollDistance <= 50 ? 10 : 20;
    QScrollBar *bar = area->verticalScrollBar();
    if (scrollUp)
        bar->setValue(bar->value() - step);
    if (scrollDown)
        bar->setValue(bar->value() + step);
}

// The row the keys act on: the only selected one, rowCount for the add row, or -1 when no row or
// several are selected.
int FhEditTable::keyRow() const
{
    if (selection.size() == 1)
        return selection.first();
    return m_keyAddRow && showAddRow ? rowCount : -1;
}

void FhEditTable::setKeyRow(int row)
{
    // With three rows and an add row, Down from row 2 reaches index 3, the add row; without one
    // the clamp keeps row 2.
    const int last = showAddRow ? rowCount : rowCount - 1;
    // An empty table without an add row has nothing to move to.
    if (last < 0)
        return;
    row = std::clamp(row, 0, last);
    selection.clear();
    m_keyAddRow = row == rowCount;
    if (!m_keyAddRow)
        selection << row;
    // The add row cannot start a range, so a later Shift click selects just the clicked row.
    anchorRow = m_keyAddRow ? -1 : row;
    emit selectionChanged();
    update();
}

void FhEditTable::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // The cell editors are children: their keys are watched, so that one
    // they leave to the table (Return ends an edit) is not the table's too.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool FhEditTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != this)
        m_editorKey = true;
    // The key is only noted; the editor still receives it.
    return QWidget::eventFilter(watched, event);
}

void FhEditTable::keyPressEvent(QKeyEvent *event)
{
    if (std::exchange(m_editorKey, false) || !hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = keyRow();
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row, Up starts at the bottom and Down at the top. Steps past either end
        // are caught by the clamp in setKeyRow.
        setKeyRow(row < 0 ? (showAddRow ? rowCount : rowCount - 1) : row - 1);
        break;
    case Qt::Key_Down:
        setKeyRow(row < 0 ? 0 : row + 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (row >= 0 && row < rowCount) {
            activateRow(row);
        } else if (showAddRow) {
            // No row picked, or the add row: the "+".
            actionRow = rowCount;
            activateRow(rowCount);
            actionRow = -1;
        }
        break;
    case Qt::Key_Insert:
    case Qt::Key_Plus:
        if (showAddRow) {
            actionRow = rowCount;
            activateRow(rowCount);
            actionRow = -1;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (showDeleteButtons && row >= 0 && row < rowCount) {
            selection.removeAll(row);
            deleteRow(row);
            update();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FhEditTable::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void FhEditTable::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Reset before the early return, so the add row loses its keyboard mark even when the
    // selection is kept.
    m_keyAddRow = false;
    if (contextMenuOpen || keepSelectionOnFocusOut)
        return;
    selection.clear();
    update();
}

void FhEditTable::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    clearHover();
}

// Applies the stored shares to the new width without changing them, so repeated resizing does not
// shift the proportions.
void FhEditTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int available = width() - buttonWidth - handleWidth;
    int used = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (c + 1 < columns.size()) {
            columns.at(c)->width = int(float(available) * columns.at(c)->share);
            used += columns.at(c)->width;
        } else {
            // The last column takes what rounding leaves: three equal shares of 100 pixels become
            // 33, 33 and 34.
            columns.at(c)->width = available - used;
        }
    }
    tableWidth = width();
}

bool FhEditTable::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int x = help->pos().x();
        const int row = rowAt(help->pos().y());
        if (x <= tableWidth - buttonWidth && row >= 0 && row < rowCount) {
            int column = columnAt(x);
            // Over the handle strip the first column's tip is shown.
            if (column < 0)
                column = 0;
            if (column < columns.size()) {
                const QString text = cellText(row, column);
                int placement = 0;
                QString iconTip;
                const QPixmap pixmap = cellPixmap(row, column, placement, iconTip);
                const int w = columns.at(column)->width;
                const int p = pixmap.isNull() ? 0 : int(pixmap.width() / pixmap.devicePixelRatio());
                // The icon's own tip comes first; otherwise the cell text is shown, and only if it
                // is too long for its cell.
                if (!pixmap.isNull() && !iconTip.isEmpty()) {
                    const int iconX = columnX(column) + iconOffset(w, p, placement, !text.isEmpty());
                    if (x > iconX && x < iconX + p) {
                        QToolTip::showText(help->globalPos(), iconTip, this);
                        return true;
                    }
                }
                const int room = w - 2 * cellPadding - (pixmap.isNull() ? 0 : p + cellPadding);
                const QString elided = fontMetrics().elidedText(text, Qt::ElideRight, room);
                if (elided != text) {
                    QToolTip::showText(help->globalPos(), text, this);
                    return true;
                }
            }
        }
    }
    // Other tool tip requests end here, where QWidget shows the text that mouseMoveEvent set for
    // the buttons.
    return QWidget::event(event);
}

// ----------------------------------------------------------------- painting

void FhEditTable::paintCells(QPainter &painter, int row, int y, bool dragged)
{
    const QColor grid(Qt::lightGray);
    int left = handleWidth;
    for (int c = 0; c < columns.size(); ++c) {
        const int w = columns.at(c)->width;
        const int check = cellCheckState(row, c);
        // A check box takes the place of text and icon; a cell that is not checkable is drawn as
        // text even if it has a check state.
        if (check != -1 && isCellCheckable(row, c)) {
            QStyleOptionButton option;
            option.initFrom(this);
            const int iw = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
            const int ih = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
            option.rect = QRect(left + w / 2 - 6, y + (rowHeight - ih) / 2, iw, ih);
            option.state = QStyle::State_Enabled | (check == 1 ? QStyle::State_On : QStyle::State_Off);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        } else {
            QString text = cellText(row, c);
            int placement = 0;
            QString tip;
            const QPixmap pixmap = cellPixmap(row, c, placement, tip);
            int textX = cellPadding;
            int room = w - 2 * cellPadding;
            if (!pixmap.isNull()) {
                const int p = int(pixmap.width() / pixmap.devicePixelRatio());
                // Larger icons are scaled down to 19 pixels.
                const int size = std::min(p, 19);
                const int offset = iconOffset(w, p, placement, !text.isEmpty());
                painter.drawPixmap(QRect(left + offset, y + (rowHeight - size) / 2, size, size), pixmap);
                room -= size + cellPadding;
                // Only an icon at the left pushes the text aside; in other cells the text starts
                // at the normal padding.
                if (iconAtLeft(placement, !text.isEmpty()))
                    textX = size + 2 * cellPadding;
            }
            elideText(text, room, &painter);
            painter.setPen(dragged ? QColor(Qt::black) : palette().color(QPalette::Text));
            painter.drawText(QRect(left + textX, y, std::max(0, room), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             text);
        }
        left += w;
        painter.setPen(grid);
        painter.drawLine(left, y, left, y + rowHeight);
    }
}

void FhEditTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor grid(Qt::lightGray);
    const int cellsRight = tableWidth - buttonWidth;
    // Header.
    painter.setPen(grid);
    painter.drawLine(0, 0, tableWidth, 0);
    painter.drawLine(handleWidth - 1, 0, handleWidth - 1, rowHeight);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    int left = handleWidth;
    for (const Column *c : columns) {
        QString title = c->title;
        elideText(title, c->width, &painter);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(left, 0, c->width, rowHeight), Qt::AlignCenter, title);
        left += c->width;
        painter.setPen(grid);
        painter.drawLine(left, 0, left, rowHeight);
    }
    painter.drawLine(0, rowHeight, tableWidth, rowHeight);
    painter.setFont(font());

    const int lastRow = showAddRow ? rowCount : rowCount - 1;
    // An empty table can still show one blank row: the loop then runs once with r = 0, which is
    // not a real row. If lastRow is -1 otherwise, no row is drawn.
    const int rowsDrawn = (rowCount == 0 && showEmptyRow && !showAddRow) ? 0 : lastRow;
    for (int r = 0; r <= rowsDrawn; ++r) {
        const int y = (r + 1) * rowHeight;
        const bool real = r < rowCount;
        const QRect handleRect(0, y, handleWidth, rowHeight);
        const QRect buttonRect(cellsRight, y, buttonWidth, rowHeight);
        if (real && showRowHandles) {
            painter.drawImage(handleRect, m_handle);
        } else {
            painter.setPen(grid);
            painter.drawLine(handleWidth - 1, y, handleWidth - 1, y + rowHeight);
        }
        QColor fill = palette().color(QPalette::Base);
        // The order sets the priority: selection over hover, and hover over the mark.
        if (real && selection.contains(r))
            fill = palette().color(QPalette::Highlight);
        else if (r == hoverRow && !m_dragging)
            fill = palette().color(QPalette::Base).lighter(150);
        else if (real && isRowMarked(r))
            fill = markedColour;
        painter.fillRect(QRectF(handleWidth - 0.5, y + 0.5, cellsRight - handleWidth, rowHeight), fill);
        painter.setPen(grid);
        painter.drawLine(0, y + rowHeight, tableWidth, y + rowHeight);
        if (real) {
            // All rows fade during a drag, so the moving copy painted last stands out.
            painter.setOpacity(m_dragging ? 0.2 : 1.0);
            paintCells(painter, r, y, false);
            painter.setOpacity(1.0);
        } else {
            int x = handleWidth;
            for (const Column *c : columns) {
                x += c->width;
                painter.setPen(grid);
                painter.drawLine(x, y, x, y + rowHeight);
            }
        }
        // The add button also lights up when the keys have reached the add row, as no selection
        // colour shows it.
        const bool active = (r == hoverRow && hoverOnButton) || (hasFocus() && !real && m_keyAddRow);
        if (real && showDeleteButtons)
            painter.drawImage(buttonRect, active ? m_deleteActive : m_delete);
        else if (!real && showAddRow && r == rowCount)
            painter.drawImage(buttonRect, active ? m_addActive : m_add);
    }

    // Painted after the rows so that it lies on top of them.
    if (m_dragging && m_dragRow >= 0 && m_dragRow < rowCount) {
        const int target = std::clamp(hoverRow, 0, std::max(0, rowCount - 1));
        const int ty = (target + 1) * rowHeight;
        painter.setPen(Qt::black);
        painter.drawLine(0, ty, tableWidth, ty);
        painter.drawLine(0, ty + rowHeight, tableWidth, ty + rowHeight);
        // The copy follows the mouse by the distance moved since the press: row 2 pressed at 95
        // and now at 120 sits 25 below its place. It stays between the first row and the place
        // just after the last.
        const int top = std::clamp((m_dragRow + 1) * rowHeight + m_dragY - m_dragPressY, rowHeight,
                                   (rowCount + 1) * rowHeight);
        painter.fillRect(QRect(handleWidth, top, cellsRight - handleWidth, rowHeight), palette().color(QPalette::Base));
        painter.drawImage(QRect(0, top, handleWidth, rowHeight), m_handleFaded);
        painter.drawImage(QRect(cellsRight, top, buttonWidth, rowHeight), m_deleteFaded);
        paintCells(painter, m_dragRow, top, true);
        painter.setPen(grid);
        painter.drawLine(0, top, tableWidth, top);
        painter.drawLine(0, top + rowHeight, tableWidth, top + rowHeight);
    }
    fhPaintFocusFrame(painter, *this);
}
