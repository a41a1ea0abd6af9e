#pragma once
// What the records of the skin component library share: the drag formats
// and file names, the built-in folder and the icon state files; and the
// records themselves (component, icon, Lottie animation, category), plain
// structures in files of their own. The components toolbox owns them and hands them to its views as non-owning pointers.
// Nothing here uses widgets.

#include "componentcategory.h"
#include "skinicon.h"
#include "skinlottie.h"
#include "skinwidget.h"

#include <QFileInfo>
#include <QString>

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

// The normal, over and active files of an icon image: over is the
// "_o." or else "_over." file beside it, active the "_a." or else
// "_active." file; each empty when no such file exists.
void skinIconStateFiles(const QFileInfo &icon, QString &normal, QString &over, QString &active);

// Whether a file name's base (up to its first dot) marks a state variant.
bool isIconVariantName(const QString &fileName);
