#pragma once

#include <QtGlobal>

// Memory a reader holds beside the tiles while it reads (a whole picture or
// its coefficients before the first row is final), taken from the tile
// budget meanwhile so the tiles and it stay within the budget together.
// Declared before a reader's setjmp, so a library error that jumps back
// still gives it back when the reader returns.
class FhHeldMemory
{
public:
    FhHeldMemory() = default;
    ~FhHeldMemory() { release(); }
    FhHeldMemory(const FhHeldMemory &) = delete;
    FhHeldMemory &operator=(const FhHeldMemory &) = delete;
    void hold(qint64 bytes);
    void release();

private:
    int m_units = 0;
};
