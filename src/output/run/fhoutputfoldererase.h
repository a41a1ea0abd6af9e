#pragma once
// Erasing an output's folder ("Erase Output Folder" in the Output dock):
// which folders must never be erased, which entries stay when the tiles are
// kept, and the erasing itself. Asks nothing; the dock asks and says.

#include "hlvpanoramaproject.h"

#include <QString>
#include <QStringList>

class HlvConfigPanoramaOutputItem;

namespace FhOutputFolderErase {

enum class EraseRefusal { None, Root, ProjectFiles, HomeFolder };
// Why a folder must not be erased: a file-system root, the project folder or
// one of its ancestors, the home folder or one of its ancestors. Paths are
// compared by whole components.
EraseRefusal eraseRefusal(const QString &folder, const QString &projectFolder, const QString &homeFolder);

// True when ancestor is folder itself or one of its parents (whole components).
bool isSameOrAncestor(const QString &ancestor, const QString &folder);

// Erases a file after giving its owner write access (read-only files).
bool removeFileForce(const QString &path);

// The folders in the output folder that hold a web output's tiles: the first
// part of its tile file name, expanded for every node of the project, each
// once. Empty for an output that is not a web output.
QStringList tileFolders(const HlvPanoramaProject &project, HlvConfigPanoramaOutputItem *item);

// Removes every entry of folder (hidden ones and read-only files too) but the
// folders named in keep; stops at the first entry that will not go and
// returns false.
bool eraseEntries(const QString &folder, const QStringList &keep);

} // namespace FhOutputFolderErase
