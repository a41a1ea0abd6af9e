#pragma once
// Hands out the destination blocks (512 x 512 pixels) of one remap run to
// the workers, face by face, row by row. Shared by the workers through a
// shared pointer; every access takes its mutex.

#include <QMutex>
#include <QRect>
#include <QSharedPointer>

class XfmBlockCursor
{
public:
    XfmBlockCursor(const QRect &blocks, int faces);

    // The next block; false once every block has been handed out or the run
    // was cancelled. The block that sets done is still handed out.
    bool take(int &bx, int &by, int &face);
    int totalBlocks() const;
    // Blocks handed out so far, read under the mutex.
    int blocksDone() const;
    // Stops the hand-out; blocks already taken are finished.
    void cancel();
    bool isDone() const;

    QRect blocks() const { return m_blocks; }
    int faceCount() const { return m_faces; }

private:
    mutable QMutex m_mutex;
    const QRect m_blocks;
    const int m_faces;
    int m_x;
    int m_y;
    int m_face = 0;
    bool m_done = false;
};

using XfmBlockCursorSPtr = QSharedPointer<XfmBlockCursor>;
