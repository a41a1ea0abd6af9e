#pragma once
// FhControllerMedia: what the controller asks of image, video and skin files
// that libraries above it know best (readable image suffixes, image sizes,
// video frame sizes, the variables of a skin). The application registers
// their implementations at start-up; without them the fallbacks below serve
// (Qt's image readers, the QuickTime/MPEG-4 track header, no skin variables).
// Registered once on the GUI thread before the first use.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class FhControllerMedia
{
public:
    struct SkinVariable {
        QString name;
        int type = 0; // SkinVariableType
        QString description;
    };

    struct Hooks {
        std::function<QStringList()> imageSuffixes;
        std::function<QSize(const QString &)> imageSize;
        std::function<QSize(const QString &)> videoFrameSize;
        std::function<QList<SkinVariable>(const QString &)> skinVariables;
    };

    // Lower-case suffixes of the readable image formats.
    static QStringList imageSuffixes();
    // Pixel size read from the header; invalid when unknown.
    static QSize imageSize(const QString &fileName);
    // "m4v", "mp4", "mov", "webm", "mpg", "mpeg", "avi".
    static QStringList videoSuffixes();
    // Frame size of "mov", "mp4" and "m4v" files; invalid for any other file.
    static QSize videoFrameSize(const QString &fileName);
    // The skin's variables in its order; empty when it cannot be loaded.
    static QList<SkinVariable> skinVariables(const QString &skinFileName);

    // Empty members keep the fallback.
    static void setHooks(const Hooks &hooks);
};
