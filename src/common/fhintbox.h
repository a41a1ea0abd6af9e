#pragma once
// An integer rectangle given by its inclusive bounds (first and last column,
// first and last row), used for regions of tiles. Any bound of -1 makes the
// box empty.

class FhIntBox
{
public:
    // The empty box.
    FhIntBox() = default;
    // Note the argument order: both minima first.
    FhIntBox(int minX, int minY, int maxX, int maxY);

    bool isEmpty() const;
    bool contains(int x, int y) const;
    // An empty box becomes the point; otherwise the bounds widen to include it.
    void add(int x, int y);
    // An empty box takes the other's bounds; otherwise the bounds widen
    // (an empty other changes nothing).
    void unite(const FhIntBox &other);

    bool operator==(const FhIntBox &other) const = default;

    int x1 = -1; // min x
    int x2 = -1; // max x
    int y1 = -1; // min y
    int y2 = -1; // max y
};
