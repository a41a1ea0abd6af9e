#pragma once
// Small helpers of the filters for walking tiled images: one keeps the row
// tiles of the current 512-row block of an image locked, the other keeps a
// window of rows (all columns) locked while it slides down. Both do nothing
// for an in-memory image and release what they hold when destroyed.

#include "fhimage.h"
#include "fhintbox.h"

class FhRowBlockLock
{
public:
    explicit FhRowBlockLock(FhImage *image) : m_image(image) {}
    ~FhRowBlockLock() { release(); }
    FhRowBlockLock(const FhRowBlockLock &) = delete;
    FhRowBlockLock &operator=(const FhRowBlockLock &) = delete;

    // Locks the block holding row y, releasing the previous one.
    void moveTo(int y)
    {
        const int block = y >> FhImage::TileShift;
        if (block == m_block)
            return;
        release();
        m_image->lockRowTiles(y);
        m_block = block;
    }
    void release()
    {
        if (m_block >= 0) {
            m_image->releaseRowTiles(m_block << FhImage::TileShift);
            m_block = -1;
        }
    }

private:
    FhImage *m_image;
    int m_block = -1;
};

class FhRowWindowLock
{
public:
    explicit FhRowWindowLock(FhImage *image) : m_image(image) {}
    ~FhRowWindowLock() { release(); }
    FhRowWindowLock(const FhRowWindowLock &) = delete;
    FhRowWindowLock &operator=(const FhRowWindowLock &) = delete;

    // Rows first .. last (clipped to the image), every column.
    void moveTo(int first, int last)
    {
        first = qMax(first, 0);
        last = qMin(last, m_image->height() - 1);
        FhIntBox box;
        if (first <= last && m_image->width() > 0)
            box = FhIntBox(0, first, m_image->width() - 1, last);
        m_image->moveLockedRect(m_box, box);
        m_box = box;
    }
    void release()
    {
        if (!m_box.isEmpty())
            m_image->moveLockedRect(m_box, FhIntBox());
        m_box = FhIntBox();
    }

private:
    FhImage *m_image;
    FhIntBox m_box;
};
