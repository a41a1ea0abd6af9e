#pragma once
// Helpers of reading and writing the project file that stand beside the
// project class: skin file names, emptying elements, and the texts and keys
// the reader and writer use.

#include <QDir>
#include <QDomNodeList>
#include <QString>

class HlvPanoramaProject;

namespace HlvProjectFile {
inline constexpr char rootTag[] = "halvoraconfig";
inline constexpr char tourTag[] = "tour";
inline constexpr char panoramaTag[] = "panorama";
inline constexpr char startTag[] = "start";
inline constexpr char versionAttribute[] = "version";
inline constexpr char revisionAttribute[] = "rev";
// The revision this build writes.
inline constexpr char revision[] = "20014";
inline constexpr char masterId[] = "master";
inline constexpr char skinSuffix[] = ".fhsk";
inline constexpr char newProjectResource[] = ":/resources/new_project.hlvr";
} // namespace HlvProjectFile

// The user's skin folder (VR skin folder): setting "general/skin/dir"
// ("general/skin/vrdir"), by default "Skins" ("VrSkins") in the documents folder.
QDir projectSkinDir(bool vrSkin);
// Turns a stored skin file name into a full path in place.
void resolveSkinFilename(HlvPanoramaProject *project, QString &skinFileName, bool vrSkin);
// Removes every child node of each element of the list; the elements stay.
void clearElementChildren(QDomNodeList list);
