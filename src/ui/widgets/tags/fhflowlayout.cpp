/*
 * Places items left to right and starts a new line when the next one does not fit. doLayout() does
 * the work for both uses: heightForWidth() runs it as a trial, setGeometry() places the items and
 * keeps the size in m_lastSize for the size hints. The layout owns its items until takeAt() hands
 * one out.
 */
#include "fhflowlayout.h"

#include <QWidget>

FhFlowLayout::FhFlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FhFlowLayout::~FhFlowLayout()
{
    // Deletes the layout items; the widgets they hold belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FhFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FhFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FhFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FhFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

void FhFlowLayout::moveItem(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to)
        return;
    m_items.move(from, to);
    invalidate();
}

Qt::Orientations FhFlowLayout::expandingDirections() const
{
    return {};
}

bool FhFlowLayout::hasHeightForWidth() const
{
    return true;
}

int FhFlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true).height();
}

QSize FhFlowLayout::minimumSize() const
{
    // Default-constructed, so invalid, until the first setGeometry().
    return m_lastSize;
}

QSize FhFlowLayout::sizeHint() const
{
    return minimumSize();
}

void FhFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    m_lastSize = doLayout(rect, false);
}

QSize FhFlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;
    int widest = 0;
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + m_hSpacing;
        // A line that is still empty takes an item however wide, so no blank line arises. Example:
        // in width 100, without margins, with spacing 5 and items of 40 by 20, two fit; the third
        // would reach 130, past 99, and goes to y 25.
        if (x + hint.width() > effective.right() && lineHeight > 0) {
            widest = qMax(widest, x);
            x = effective.x();
            y = y + lineHeight + m_vSpacing;
            nextX = x + hint.width() + m_hSpacing;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // Includes the margins and the spacing after the last item of a line; the example above gives
    // 90 by 45.
    return QSize(qMax(widest, x) + right - rect.x(), y + lineHeight + bottom - rect.y());
}
