/*
 * Builds the translated sentences for loading a skin file, refusing it or not writing it. The
 * functions keep no state: they look up whole sentences in the context "Skin" and only then fill
 * in paths, numbers or reasons, so the lookup text does not vary with the file. Some results fit
 * into others: a nestedTooDeeply clause into notWritten, a parseError or shapeError text into
 * documentError.
 */
#include "skinfiletexts.h"

#include <QCoreApplication>

namespace SkinFileTexts {

QString loadingSkinTitle()
{
    return QCoreApplication::translate("Skin", "Loading Skin");
}

QString parseError(const QString &message, int line, int column)
{
    return QCoreApplication::translate("Skin", "Skin error: %1\nLine %2, Column %3")
        .arg(message)
        .arg(line)
        .arg(column);
}

QString shapeError(const QString &message)
{
    return QCoreApplication::translate("Skin", "Skin error: %1").arg(message);
}

QString swfRemoved()
{
    return QCoreApplication::translate("Skin",
                                       "This skin contains SWF elements which are no longer supported.\n"
                                       "SWF elements will be removed from the skin when you save it.");
}

QString olderMapSettings()
{
    // Two separate lookups joined by a line break, so each part needs its own translation.
    return QCoreApplication::translate("Skin",
                                       "Your skin has been created with an older version of Halvora and some "
                                       "properties of your skin maps may not be applicable for the current version "
                                       "and may have changed.")
        + QLatin1Char('\n') + QCoreApplication::translate("Skin", "Please check your skin map elements settings!");
}

QString archiveError(const QString &path, const QString &why)
{
    // Both texts go in with one arg call, so a path such as "a%2.skin" keeps its "%2"; with a
    // second call the reason would land there as well.
    return QCoreApplication::translate("Skin", "Skin error: '%1': %2").arg(path, why);
}

QString notWritten(const QString &path, const QString &why)
{
    return QCoreApplication::translate("Skin", "The skin '%1' is not written: %2.").arg(path, why);
}

QString nestedTooDeeply(int depth, int cap)
{
    // A clause without a full stop, since notWritten adds one: 70 and 64 give "its document would
    // nest 70 levels deep, more than the 64 a skin file may hold".
    return QCoreApplication::translate("Skin", "its document would nest %1 levels deep, more than the %2 a skin file may hold")
        .arg(depth)
        .arg(cap);
}

QString cannotOpen(const QString &path)
{
    return QCoreApplication::translate("Skin", "Skin error: '%1' cannot be opened.").arg(path);
}

QString missing(const QString &path)
{
    return QCoreApplication::translate("Skin", "Skin error: '%1' does not exist.").arg(path);
}

QString notAnArchive(const QString &path)
{
    return QCoreApplication::translate("Skin", "Skin error: '%1' is not a skin file: it is no ZIP archive.").arg(path);
}

QString noDocument(const QString &path)
{
    // The entry name is filled in after the lookup, so changing documentEntry leaves the
    // translations valid.
    return QCoreApplication::translate("Skin", "Skin error: '%1' holds no %2.")
        .arg(path, QLatin1String(documentEntry));
}

QString cutOff(const QString &path)
{
    return QCoreApplication::translate("Skin", "Skin error: '%1' is cut off before its %2.")
        .arg(path, QLatin1String(documentEntry));
}

QString documentError(const QString &path, const QString &fault)
{
    return QCoreApplication::translate("Skin", "'%1': the %2 in it is broken.\n%3")
        .arg(path, QLatin1String(documentEntry), fault);
}

QString unknownKinds(const QString &path, const QStringList &kinds)
{
    // Kinds "a" and "b" are listed as "a, b"; an empty list would leave nothing before the full
    // stop.
    return QCoreApplication::translate("Skin",
                                       "'%1' contains elements of a kind this version does not know: %2.\n"
                                       "They are kept and saved as they are, but their own content is neither "
                                       "shown nor generated; the elements inside them are.")
        .arg(path, kinds.join(QStringLiteral(", ")));
}

QString unsafeFileName(const QString &name)
{
    return QCoreApplication::translate("Skin", "The file name \"%1\" would lead outside the target folder.").arg(name);
}

} // namespace SkinFileTexts
