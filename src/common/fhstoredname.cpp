/*
 * Turns backslashes into '/' unless the name holds "://" or has none; read() and same() share that
 * conversion, so converting a name twice changes nothing more.
 */
#include "fhstoredname.h"

namespace FhStoredName {

namespace {
bool isUrl(const QString &name)
{
    return name.contains(QLatin1String("://"));
}
} // namespace

QString of(const QString &path)
{
    if (isUrl(path) || !path.contains(QLatin1Char('\\')))
        return path;
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString read(const QString &stored)
{
    return of(stored);
}

bool same(const QString &a, const QString &b)
{
    return of(a) == of(b);
}

} // namespace FhStoredName
