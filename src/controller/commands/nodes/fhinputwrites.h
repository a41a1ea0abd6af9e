#pragma once
// Writes of one input field (named by its PanoInputProperty code) from an
// FhPanoInput record into a node's input view, shared by the input commands.

#include <QSharedPointer>
#include <QString>

class FhPanoInput;
class FhPanoramaNode;
class HlvConfigPanoramaInput;
class HlvPanoramaProject;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

namespace FhInputWrites {

// The URL-safe copy name of a node's input video; empty for no file or a URL.
QString urlSafeVideoName(HlvPanoramaProject *project, const QString &videoFile);

// Writes the keys of one code (see the input commands): 0 "type", 1
// "filename", 2 the six face names, 3 "stereolr", 4 the video file with its
// URL-safe name and type, 6 "videolevel", 7 "videotype", 8 "startonload",
// 9 "startmutedmobile", 10 "videoendaction" and "nextnodeid", 11
// "targetview", 12 "hfov" (and the panorama object's field of view), 13
// pitch and roll, 14 pitch, 15 roll. Code 5 and unknown codes write nothing.
void writeField(HlvPanoramaProject *project, const FhPanoramaNodeSPtr &node, HlvConfigPanoramaInput *input,
                const FhPanoInput &record, int code);

} // namespace FhInputWrites
