#pragma once
// What the naming parts of the elements, the node and the project share:
// numbered ids and titles, and URL-safe names derived with a fallback base.

#include "fhurlsafenames.h"
#include "hlvpanoramaproject.h"

#include <QString>

namespace FhPanoramaElementNaming {

inline QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The first of prefix01, prefix02, ... that taken refuses.
template<class Taken>
inline QString firstFreeNumbered(const QString &prefix, Taken taken)
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + twoDigits(n);
        if (!taken(candidate))
            return candidate;
    }
}

// Steps 1 to 4 of deriving a URL-safe name, with the fallback base for a
// name whose every character is reserved.
inline QString deriveUrlSafeName(HlvPanoramaProject *project, const QString &name, const QString &fallback)
{
    if (!project || name.isEmpty())
        return QString();
    return FhUrlSafeNames(project).derive(name, fallback);
}

// The fallback of custom images and previews.
inline QString imageFallback()
{
    return QStringLiteral("image");
}

} // namespace FhPanoramaElementNaming
