/*
 * Builds the patterns and both dialog filters from the one suffix list, so a suffix added there
 * reaches all of them.
 */
#include "fhsoundfile.h"

QStringList FhSoundFile::supportedSuffixes()
{
    return {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("ac3")};
}

QString FhSoundFile::filePatterns()
{
    return QStringLiteral("*.") + supportedSuffixes().join(QStringLiteral(" *."));
}

QString FhSoundFile::soundFilesFilter()
{
    return tr("Sound Files (%1)").arg(filePatterns());
}

QString FhSoundFile::fileDialogFilter()
{
    return soundFilesFilter() + QStringLiteral(";; All Files(*.*)");
}
