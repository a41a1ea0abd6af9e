#pragma once
// The records of the skin component library: one component package, one
// icon (with its mouse-over and active variants) and one Lottie animation,
// plus the category entries of a scan. Plain structures; the components
// toolbox owns them and hands them to its views as non-owning pointers.
// Nothing here uses widgets.

#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// What the property panel asks the toolbox to pick.
enum PickGraphicType { PickRasterImage = 0, PickSvg = 1, PickLottie = 2 };

namespace SkinLibraryTexts {
// Drag formats; the payload is the item's absolute file path as UTF-8.
inline constexpr char widgetFormat[] = "halvora/skinwidget";
inline constexpr char iconFormat[] = "halvora/skinicon";
inline constexpr char lottieFormat[] = "halvora/skinlottie";
inline constexpr char userDefined[] = "User Defined";
// Folders of other program versions begin with this and are skipped.
inline constexpr char builtInPrefix[] = "Built-in";
inline constexpr char categoryInfoFile[] = "info.json";
inline constexpr char componentXmlEntry[] = "component.xml";
inline constexpr char oldComponentXmlEntry[] = "component.fhsk";
inline constexpr char previewEntry[] = "preview.png";
inline constexpr char infoEntry[] = "info.xml";
inline constexpr char currentVersion[] = "3";
inline constexpr int currentVersionNumber = 3;
} // namespace SkinLibraryTexts

// The folder of the built-in categories inside the components folder.
QString skinBuiltInComponentsFolder();

struct SkinWidget {
    QImage preview;
    QString title;
    QString author;
    QString copyright;
    QString description;
    QString category;
    QStringList tags;
    QDomDocument skinDocument;
    QString filePath;
    QString version = QStringLiteral("0");
    bool readOnly = false;
};

struct SkinIcon {
    enum Kind { Png = 0, Jpeg = 1, Gif = 2, Svg = 3 };
    QImage preview; // the states side by side; built on first selection
    QString filePath;
    QString overFilePath;
    QString activeFilePath;
    QString category;
    int kind = Png;
    bool builtIn = false;

    // Builds the preview once: 500 x 500 per state present.
    void buildPreview();
    // Where a picture of aspect ratio r goes in a square cell of side
    // `side` starting at x = offset.
    static QRect previewCellRect(float r, int side, int offset);
    // The kind of an image file by its lower-case suffix.
    static int kindOfSuffix(const QString &suffix);
};

struct SkinLottie {
    QString name;
    QString filePath;
    QString category;
    bool builtIn = false;
};

struct ComponentCategory {
    QString name;
    bool builtIn = false;
};

// The normal, over and active files of an icon image: over is the
// "_o." or else "_over." file beside it, active the "_a." or else
// "_active." file; each empty when no such file exists.
void skinIconStateFiles(const QFileInfo &icon, QString &normal, QString &over, QString &active);

// Whether a file name's base (up to its first dot) marks a state variant.
bool isIconVariantName(const QString &fileName);
