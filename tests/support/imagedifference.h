#pragma once
// How far two pictures of one size are apart: the largest difference of one
// colour channel (and of alpha, when asked) over all their pixels, for the
// tests that allow a road "within one level" of another.

#include <QImage>
#include <algorithm>
#include <cstdlib>

inline int maxChannelDifference(const QImage &a, const QImage &b, bool withAlpha = false)
{
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), withAlpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0});
        }
    return worst;
}
