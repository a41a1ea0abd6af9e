/*
 * Grows a box of inclusive bounds from points or other boxes, testing for emptiness before any
 * bounds are compared because -1 marks the empty state.
 */
#include "fhintbox.h"

#include <algorithm>

FhIntBox::FhIntBox(int minX, int minY, int maxX, int maxY)
    : x1(minX)
    , x2(maxX)
    , y1(minY)
    , y2(maxY)
{
}

bool FhIntBox::isEmpty() const
{
    return x1 == -1 || x2 == -1 || y1 == -1 || y2 == -1;
}

bool FhIntBox::contains(int x, int y) const
{
    return !isEmpty() && x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void FhIntBox::add(int x, int y)
{
    if (isEmpty()) {
        // A minimum taken against the -1 markers would stay -1, so the first point sets all four
        // bounds: (5, 3) gives columns 5 to 5 and rows 3 to 3.
        x1 = x2 = x;
        y1 = y2 = y;
        return;
    }
    x1 = std::min(x1, x);
    x2 = std::max(x2, x);
    y1 = std::min(y1, y);
    y2 = std::max(y2, y);
}

void FhIntBox::unite(const FhIntBox &other)
{
    if (isEmpty()) {
        *this = other;
        return;
    }
    // An empty other adds nothing; taking its -1 bounds as minima would
    // empty this box.
    if (other.isEmpty())
        return;
    x1 = std::min(x1, other.x1);
    x2 = std::max(x2, other.x2);
    y1 = std::min(y1, other.y1);
    y2 = std::max(y2, other.y2);
}
