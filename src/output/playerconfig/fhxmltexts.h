#pragma once
// Messages, folder names and template variable names of the player
// configuration writer, kept in one place so that tests compare them exactly.

#include <QCoreApplication>
#include <QString>

namespace FhXmlTexts {

// Translation contexts of build errors and progress labels.
inline constexpr char exportContext[] = "Export";
inline constexpr char progressContext[] = "TourExport";

inline constexpr char sourceNotFound[] = "Source file '%1' not found";
inline constexpr char cannotCopy[] = "Cannot copy file '%1' to '%2'";
// A name from project or skin data that would place a file outside the output folder.
inline constexpr char nameOutsideOutput[] = "File name '%1' leaves the output folder and was not written";
// A node hotspot whose target the project does not have ("%1" node, "%2" hotspot, "%3" target).
inline constexpr char missingLinkTarget[] = "Hotspot '%2' of node '%1' leads to node '%3', which the project does not have";
inline constexpr char nodeProgress[] = "Node: %1";
inline constexpr char addingFiles[] = "Adding Files";

inline constexpr char mediaFolder[] = "media/";
inline constexpr char videoFolder[] = "videos/";
// Embedded players of video links to the two video services ("%1" the stored id).
inline constexpr char youtubeEmbed[] = "https://www.youtube.com/embed/%1?autoplay=true";
inline constexpr char vimeoEmbed[] = "https://player.vimeo.com/video/%1?autoplay=true";
inline constexpr char fileListVariable[] = "_fh_filelist";

inline QString exportText(const char *text)
{
    return QCoreApplication::translate(exportContext, text);
}

} // namespace FhXmlTexts
