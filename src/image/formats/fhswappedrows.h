#pragma once
// FhSwappedRows: rows of a fixed size that a reader must hold all at once
// before its first output row is final (a progressive JPEG's coefficients,
// an interlaced PNG's passes). A window of them stays in memory; beyond the
// window they go to the tile cache's swap file, so that such a picture keeps
// to the memory budget as one read in bands does. Rows never written read
// as zeros. Used by one thread at a time; the swap slots it took go back
// when it goes.

#include <QtGlobal>

#include <vector>

class FhSwappedRows
{
public:
    // `rowsInMemory` is raised to `minimumWindow` and lowered to `rows`.
    FhSwappedRows(qint64 rowBytes, qint64 rows, qint64 rowsInMemory, qint64 minimumWindow = 1);
    ~FhSwappedRows();
    FhSwappedRows(const FhSwappedRows &) = delete;
    FhSwappedRows &operator=(const FhSwappedRows &) = delete;

    // False when the window's memory could not be had.
    bool isValid() const { return m_window != nullptr; }
    // Brings rows [first, first + count) into the window (count at most the
    // window's rows) and returns the place of `first` in it; -1 when the
    // swap file could not be written or read. A writable access marks the
    // rows as written.
    qint64 bring(qint64 first, qint64 count, bool writable);
    uchar *windowRow(qint64 index) const { return m_window + index * m_rowBytes; }
    qint64 rowsInMemory() const { return m_inMemory; }
    qint64 windowBytes() const { return m_inMemory * m_rowBytes; }
    bool swaps() const { return m_inMemory < m_rows; }

    // The rows of a window that keeps `allowance` bytes, of an array of
    // `rows` rows of `rowBytes`: all of them when they fit.
    static qint64 windowRows(qint64 rowBytes, qint64 rows, qint64 allowance);

private:
    // Writes or reads the window's written rows.
    bool transfer(bool write);

    qint64 m_rowBytes = 0;
    qint64 m_rows = 0;
    qint64 m_inMemory = 0;
    qint64 m_start = 0;
    // Rows from here on were never written.
    qint64 m_written = 0;
    bool m_dirty = false;
    uchar *m_window = nullptr;
    // The swap slot of each piece of the rows' bytes laid end to end; -1
    // for a piece not written yet.
    std::vector<qint64> m_slots;
};
