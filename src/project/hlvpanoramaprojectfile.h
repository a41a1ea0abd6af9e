#pragma once
// Helpers of reading and writing the project file that stand beside the
// project class: skin file names, emptying elements, and the texts and keys
// the reader and writer use.

#include <QDir>
#include <QSharedPointer>
#include <QDomNodeList>
#include <QString>

class FhPanoramaNode;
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
// The suffix of a skin file, without its dot.
inline constexpr char skinSuffix[] = "fhsk";
// The suffix of a skin component package, without its dot.
inline constexpr char skinComponentSuffix[] = "fhskc";
// The mark a stored file name starts with when it lies in the project folder;
// the project expands it to the folder when a name is read.
inline constexpr char projectFolderMark[] = "$d/";
inline constexpr char skinsFolder[] = "Skins";
inline constexpr char vrSkinsFolder[] = "VrSkins";
inline constexpr char newProjectResource[] = ":/resources/new_project.hlvr";
} // namespace HlvProjectFile

// The user's skin folder (VR skin folder), where the built-in skins are
// installed: setting "general/skin/dir" ("general/skin/vrdir"), by default
// "Skins" ("VrSkins") in the vendor folder of the application data.
QDir projectSkinDir(bool vrSkin);
// The one resolution of a stored skin file name, in place: "\" read as "/",
// variables expanded with the node (else the project's current node, else the
// project), a relative name taken from projectSkinDir(), ".fhsk" added when
// the name has no suffix. An empty name stays empty.
void resolveSkinFilename(HlvPanoramaProject *project, QString &skinFileName, bool vrSkin,
                         const QSharedPointer<FhPanoramaNode> &node = {});
// Removes every child node of each element of the list; the elements stay.
void clearElementChildren(QDomNodeList list);
