#pragma once
// Where the skin selectors look: the suffix of a skin file, the user's skin
// folder and the project's folder, with forward slashes as the stored names
// use them.

#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "skinfunctions.h"

#include <QDir>
#include <QSharedPointer>
#include <QString>

namespace FhSkinFolders {

inline QString skinSuffix()
{
    return QLatin1String(HlvProjectFile::skinSuffix);
}

// The mark a stored skin name starts with when it lies in the project folder.
inline QString projectFolderMark()
{
    return QLatin1String(HlvProjectFile::projectFolderMark);
}

inline QString skinFolderPath(bool vr)
{
    return QDir::fromNativeSeparators(skinDir(vr).absolutePath());
}

inline QString baseFolderOf(const QSharedPointer<HlvPanoramaProject> &project)
{
    return project ? QDir::fromNativeSeparators(project->basePath(true)) : QString();
}

} // namespace FhSkinFolders
