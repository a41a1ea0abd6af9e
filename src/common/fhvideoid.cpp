/*
 * Drops leading path segments one by one until an all-digit one heads the rest; "987/abc" is
 * therefore returned whole, as numeric.
 */
#include "fhvideoid.h"

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString extractVideoId(const QString &path, bool *numeric)
{
    bool isNumeric = false;
    QString rest = path;
    while (rest.contains(QLatin1Char('/'))) {
        const int slash = int(rest.indexOf(QLatin1Char('/')));
        const QString head = rest.left(slash);
        // allDigits() accepts an empty text, so without the first test the leading slash of
        // "/channels/987" would end the search at once.
        if (!head.isEmpty() && allDigits(head)) {
            isNumeric = true;
            break;
        }
        rest = rest.mid(slash + 1);
    }
    if (!isNumeric && allDigits(rest))
        isNumeric = true;
    if (numeric)
        *numeric = isNumeric;
    return rest;
}
