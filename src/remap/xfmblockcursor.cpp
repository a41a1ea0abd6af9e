/*
 * Walks a counter of column, row and face over the block rectangle. take() copies the position out
 * and advances it under one lock, so no two workers get the same block.
 */
#include "xfmblockcursor.h"

#include <QMutexLocker>

XfmBlockCursor::XfmBlockCursor(const QRect &blocks, int faces)
    : m_blocks(blocks), m_faces(qMax(1, faces)), m_x(blocks.left()), m_y(blocks.top())
{
    // Otherwise the first take() would hand out the corner of an empty rectangle.
    if (blocks.isEmpty())
        m_done = true;
}

bool XfmBlockCursor::take(int &bx, int &by, int &face)
{
    QMutexLocker lock(&m_mutex);
    if (m_done)
        return false;
    bx = m_x;
    by = m_y;
    face = m_face;
    if (++m_x > m_blocks.right()) {
        m_x = m_blocks.left();
        if (++m_y > m_blocks.bottom()) {
            m_y = m_blocks.top();
            if (++m_face >= m_faces)
                m_done = true;
        }
    }
    return true;
}

int XfmBlockCursor::totalBlocks() const
{
    return m_blocks.width() * m_blocks.height() * m_faces;
}

int XfmBlockCursor::blocksDone() const
{
    QMutexLocker lock(&m_mutex);
    // After the last block m_face equals m_faces and x and y are back at the start, so this
    // reaches totalBlocks().
    return m_face * m_blocks.height() * m_blocks.width() + (m_y - m_blocks.top()) * m_blocks.width()
           + (m_x - m_blocks.left());
}

void XfmBlockCursor::cancel()
{
    QMutexLocker lock(&m_mutex);
    m_done = true;
}

bool XfmBlockCursor::isDone() const
{
    QMutexLocker lock(&m_mutex);
    return m_done;
}
