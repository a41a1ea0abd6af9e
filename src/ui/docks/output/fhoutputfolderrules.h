#pragma once
// Rules of the Output dock that need no widget: template names, the size
// line, which folder the preview server serves for a generated page, and the
// names of rendered frames and videos. Which folders may be erased is
// FhOutputFolderErase's.

#include <QString>
#include <QStringList>

class HlvConfigPanoramaOutputItem;

namespace FhOutputRules {

// The kind of an output: 1 web, 2 transformation, 3 animation, 0 none.
int kindOf(const HlvConfigPanoramaOutputItem *item);

// A template name is one or more ASCII letters, digits or underscores.
bool isValidTemplateName(const QString &name);

// "%L1 kB" up to 1000000 bytes, "%L1 MB" above, right-aligned in ten places.
QString formatOutputSize(qint64 bytes);

// The folder served for a page: climbing from the page's folder, the first
// folder that holds the configuration file's folder, but never above the
// project folder; else the page's folder.
QString serveRoot(const QString &pageFolder, const QString &configFolder, const QString &projectFolder);

// The name of one rendered frame: "-" and the frame number in six digits
// before the last "." of the output's file name (frame.jpg -> frame-000012.jpg).
QString frameFileName(const QString &fileName, int frame);
// The name filter that lists the rendered frames of a file name ("frame-*.jpg").
QString frameNameFilter(const QString &fileName);
// The first frame outside [rangeStart, rangeEnd] whose file is not among
// `present` (case-sensitive); -1 when every one is there. A video is
// encoded from all frames, so rendering only a range needs the others.
int firstMissingFrame(const QStringList &present, const QString &fileName, int frameCount, int rangeStart,
                      int rangeEnd);

// An animation output's video names start from its expanded file name cut
// before the last "." (unless that is the first character).
QString videoBase(const QString &expandedFileName);
// The key of a clip's own video: node id, "-", the clip title without
// anything but ASCII letters and digits ("node3", "Intro #1" -> "node3-Intro1").
QString clipVideoKey(const QString &nodeId, const QString &clipTitle);
// The clip title as it appears in clip video names and menu entries.
QString cleanClipTitle(const QString &clipTitle);

} // namespace FhOutputRules
