/*
 * Turns mouse positions into grid cells and paints those cells, both with a pitch of 8 pixels: 7
 * of cell and 1 of gap. Presses and left-button drags go through pick, callers through
 * setAnchorId; both emit idChanged only when the id really changes. The centre flags limit picking
 * and painting but leave a stored id as it is.
 */
#include "fhanchorwidget.h"

#include <QMouseEvent>
#include <QPainter>

FhAnchorWidget::FhAnchorWidget(QWidget *parent) : QWidget(parent)
{
    // Three cells of 7 pixels and two gaps of 1 make 23.
    setFixedSize(23, 23);
}

void FhAnchorWidget::setAnchorId(int id)
{
    const int next = id >= 0 && id <= 8 ? id : -1;
    if (next != m_id) {
        m_id = next;
        emit idChanged(m_id);
    }
    update();
}

void FhAnchorWidget::setHorizontalCenterAllowed(bool allowed)
{
    m_horizontalCenter = allowed;
}

void FhAnchorWidget::setVerticalCenterAllowed(bool allowed)
{
    m_verticalCenter = allowed;
}

void FhAnchorWidget::pick(const QPoint &pos)
{
    // Integer division truncates toward zero, so a gap belongs to the cell up-left of it.
    int column = pos.x() / 8;
    int row = pos.y() / 8;
    if (column == 1 && !m_horizontalCenter)
        column = 0;
    if (row == 1 && !m_verticalCenter)
        row = 0;
    // The id alone cannot show a miss: x = 24, y = 0 gives column 3 and candidate 3, the id of the
    // middle-left cell. Hence column and row are checked separately, and a drag past the right or
    // bottom edge keeps the selection.
    const int candidate = column + 3 * row;
    if (column >= 0 && column < 3 && row >= 0 && row < 3 && candidate != m_id) {
        m_id = candidate;
        emit idChanged(m_id);
    }
    update();
}

void FhAnchorWidget::mousePressEvent(QMouseEvent *event)
{
    pick(event->position().toPoint());
}

void FhAnchorWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().toPoint());
}

void FhAnchorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &p = palette();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if ((column == 1 && !m_horizontalCenter) || (row == 1 && !m_verticalCenter))
                continue;
            QColor colour;
            if (!isEnabled())
                colour = p.color(QPalette::Current, QPalette::Mid);
            else if (column + 3 * row == m_id)
                colour = p.color(QPalette::Current, QPalette::WindowText);
            else
                colour = p.color(QPalette::Current, QPalette::Dark);
            painter.fillRect(QRect(8 * column, 8 * row, 7, 7), colour);
        }
    }
}
