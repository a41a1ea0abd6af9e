#pragma once
// Every stored application setting, once: its stored name, the type it is
// read as and the value it has when nothing is stored. Users' stored
// settings rely on the names, so they never change. Code reads and writes a
// setting only by its key here, through FhSettings (ui/shell/fhsettings.h);
// the headless libraries take the values the shell reads and passes down.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QImage>
#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

template<typename T>
struct FhSettingKey
{
    QString name; // as stored: "group/name"
    T fallback{}; // the value when nothing is stored
    // Set where the default depends on the machine (its locale, say).
    T (*computedFallback)() = nullptr;

    T defaultValue() const { return computedFallback ? computedFallback() : fallback; }
};

// Settings stored one per item under a common prefix ("ignoremessage/<id>"),
// all with the same type and default.
template<typename T>
struct FhSettingFamily
{
    QString prefix; // what the item's name follows
    T fallback{};

    FhSettingKey<T> operator()(const QString &item) const { return {prefix + item, fallback}; }
};

namespace FhSettingKeys {

// Feet and miles where the system measures in imperial units, metres and
// kilometres elsewhere.
inline int localeUnits()
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
}

// The complete swap file template of the tile cache; empty for the default.
inline const FhSettingKey<QString> tempfiles{QStringLiteral("tempfiles")};

namespace animation {
inline const FhSettingKey<QString> overlaycolor{QStringLiteral("animation/overlaycolor"), QStringLiteral("#7f7f7f")};
inline const FhSettingKey<int> repeat{QStringLiteral("animation/repeat"), 0};
inline const FhSettingKey<bool> showadditional{QStringLiteral("animation/showadditional"), true};
inline const FhSettingKey<bool> showprojections{QStringLiteral("animation/showprojections"), true};
// The magic keyframes' speed, degrees per second.
inline const FhSettingKey<double> magicspeed{QStringLiteral("animation/magicspeed"), 10.0};
} // namespace animation

namespace convert {
// The conversion dialog's last choices.
inline const FhSettingKey<int> defaultformat{QStringLiteral("convert/defaultformat")};
inline const FhSettingKey<QString> cfname{QStringLiteral("convert/cfname")};
inline const FhSettingKey<QString> defaultfileformat{QStringLiteral("convert/defaultfileformat"), QStringLiteral("tif")};
inline const FhSettingKey<int> defaultquality{QStringLiteral("convert/defaultquality"), 90};
inline const FhSettingKey<bool> applypatches{QStringLiteral("convert/applypatches"), true};
inline const FhSettingKey<bool> applyleveling{QStringLiteral("convert/applyleveling"), true};
} // namespace convert

namespace defaultcomboboxes {
// The value a combo box starts with, chosen with "Set as Default", by the box's name.
inline const FhSettingFamily<QVariant> byName{QStringLiteral("defaultcomboboxes/")};
inline const FhSettingKey<QString> patchfileformat{QStringLiteral("defaultcomboboxes/patchfileformat"), QStringLiteral("psd")};
} // namespace defaultcomboboxes

namespace dockwidgets {
// One group per dock, under its dock factory name; whether a dock shows and
// where it docks by default are the factory table's.
inline const FhSettingFamily<QVariantMap> all{QStringLiteral("dockwidgets/")};
inline FhSettingKey<bool> isvisible(const QString &dock)
{
    return {QStringLiteral("dockwidgets/%1/isvisible").arg(dock)};
}
inline FhSettingKey<bool> isfloating(const QString &dock)
{
    return {QStringLiteral("dockwidgets/%1/isfloating").arg(dock), false};
}
inline FhSettingKey<QString> dockarea(const QString &dock)
{
    return {QStringLiteral("dockwidgets/%1/dockarea").arg(dock)};
}
inline FhSettingKey<QByteArray> geometry(const QString &dock)
{
    return {QStringLiteral("dockwidgets/%1/geometry").arg(dock)};
}
} // namespace dockwidgets

namespace dialog {
// The window of a dialog that keeps its place, under the dialog's settings
// name ("skineditor/geometry"); the position and size are what earlier
// versions kept.
inline FhSettingKey<QByteArray> geometry(const QString &dialog)
{
    return {dialog + QStringLiteral("/geometry")};
}
inline FhSettingKey<QPoint> pos(const QString &dialog)
{
    return {dialog + QStringLiteral("/pos")};
}
inline FhSettingKey<QSize> size(const QString &dialog)
{
    return {dialog + QStringLiteral("/size"), QSize(500, 300)};
}
} // namespace dialog

namespace dlgsettings {
inline const FhSettingKey<QByteArray> geometry{QStringLiteral("dlgsettings/geometry")};
} // namespace dlgsettings

namespace export_ {
inline const FhSettingKey<bool> openaftercreate{QStringLiteral("export/openaftercreate"), true};
} // namespace export_

namespace ffmpeg {
inline const FhSettingKey<QString> executable{QStringLiteral("ffmpeg/executable")};
} // namespace ffmpeg

namespace fhcloud {
inline const FhSettingKey<QString> termsurl{QStringLiteral("fhcloud/termsurl")};
// The cloud service's addresses and client, for a service of one's own.
inline const FhSettingKey<QString> makersiteurl{QStringLiteral("fhcloud/makersiteurl")};
inline const FhSettingKey<QString> apibaseurl{QStringLiteral("fhcloud/apibaseurl")};
inline const FhSettingKey<QString> dashboardurl{QStringLiteral("fhcloud/dashboardurl")};
inline const FhSettingKey<QString> clientid{QStringLiteral("fhcloud/clientid")};
inline const FhSettingKey<QString> clientsecret{QStringLiteral("fhcloud/clientsecret")};
inline const FhSettingKey<QString> scramblekey{QStringLiteral("fhcloud/scramblekey")};
// Where earlier versions kept the scrambled refresh tokens.
inline const FhSettingKey<QString> refresh_token{QStringLiteral("fhcloud/refresh_token")};
inline const FhSettingKey<QString> refresh_token_fhcloud{QStringLiteral("fhcloud/refresh_token_fhcloud")};
} // namespace fhcloud

namespace fhcloudbrowser {
inline const FhSettingKey<QByteArray> geometry = dialog::geometry(QStringLiteral("fhcloudbrowser"));
} // namespace fhcloudbrowser

namespace fhimage {
// One per metadata field an import may take over ("title", "gps", ...: FhMetadataSettings below names each).
inline const FhSettingFamily<bool> exif_read{QStringLiteral("fhimage/exif/read"), true};
inline const FhSettingFamily<bool> xmp_read{QStringLiteral("fhimage/xmp/read"), true};
} // namespace fhimage

namespace floorplaneditor {
inline const FhSettingKey<QString> defaultmap{QStringLiteral("floorplaneditor/defaultmap"), QStringLiteral("default/roadmap")};
inline const FhSettingKey<bool> linkbothways{QStringLiteral("floorplaneditor/linkbothways"), true};
inline const FhSettingKey<bool> linkswitchnode{QStringLiteral("floorplaneditor/linkswitchnode"), false};
inline const FhSettingKey<QString> radarcolor{QStringLiteral("floorplaneditor/radarcolor"), QStringLiteral("#ff0000")};
inline const FhSettingKey<bool> showalllinks{QStringLiteral("floorplaneditor/showalllinks"), true};
} // namespace floorplaneditor

namespace general {
inline const FhSettingKey<int> autobackupcount{QStringLiteral("general/autobackupcount"), 10};
// Empty: the project model's own backup folder (FhProject::autobackupDir).
inline const FhSettingKey<QString> autobackupfolder{QStringLiteral("general/autobackupfolder")};
inline const FhSettingKey<int> autobackupinterval{QStringLiteral("general/autobackupinterval"), 5};
inline const FhSettingKey<QVariantMap> autobackupprojects{QStringLiteral("general/autobackupprojects")};
inline const FhSettingKey<QStringList> autobackupskin{QStringLiteral("general/autobackupskin")};
// One record per skin editor with a backup: editor key to [skin file, backup file].
inline const FhSettingKey<QVariantMap> autobackupskins{QStringLiteral("general/autobackupskins")};
inline const FhSettingKey<bool> autoreload{QStringLiteral("general/autoreload"), true};
inline const FhSettingKey<bool> cacheunloadimages{QStringLiteral("general/cacheunloadimages"), false};
inline const FhSettingKey<double> captureheight{QStringLiteral("general/captureheight"), 1.8};
inline const FhSettingKey<bool> compresstiff{QStringLiteral("general/compresstiff"), false};
inline const FhSettingKey<QStringList> customcolors{QStringLiteral("general/customcolors")};
inline const FhSettingKey<bool> darktheme{QStringLiteral("general/darktheme"), true};
inline const FhSettingKey<QString> google_api_key{QStringLiteral("general/google_api_key")};
inline const FhSettingKey<QString> google_api_version{QStringLiteral("general/google_api_version"), QStringLiteral("quarterly")};
inline const FhSettingKey<QString> language{QStringLiteral("general/language")};
inline const FhSettingKey<QString> lastpath{QStringLiteral("general/lastpath")};
inline const FhSettingKey<bool> loadimagesimmediately{QStringLiteral("general/loadimagesimmediately"), true};
// The tile budget in MiB; 300 means automatic (FhTileCacheKeys::automaticMemory).
inline const FhSettingKey<int> memory{QStringLiteral("general/memory"), 300};
inline const FhSettingKey<bool> nativedialogs{QStringLiteral("general/nativedialogs"), true};
inline const FhSettingKey<QString> outputfile{QStringLiteral("general/outputfile"), QStringLiteral("pano")};
inline const FhSettingKey<QString> outputfolder{QStringLiteral("general/outputfolder"), QStringLiteral("output")};
inline const FhSettingKey<QStringList> recentfiles{QStringLiteral("general/recentfiles")};
inline const FhSettingKey<bool> systemtheme{QStringLiteral("general/systemtheme"), false};
inline const FhSettingKey<QSize> targetviewersize{QStringLiteral("general/targetviewersize")};
inline const FhSettingKey<int> units{QStringLiteral("general/units"), 0, &localeUnits};
inline const FhSettingKey<bool> usepiconvert{QStringLiteral("general/usepiconvert"), true};
inline const FhSettingKey<bool> usepioutput{QStringLiteral("general/usepioutput"), false};
inline const FhSettingKey<bool> welcomescreen{QStringLiteral("general/welcomescreen"), true};
// Empty: the translations beside the program, in the data folder or built in.
inline const FhSettingKey<QString> languagepath{QStringLiteral("general/languagepath")};
// The user's own shortcuts by action id; the table's defaults for the rest.
inline const FhSettingKey<QVariantMap> shortcuts{QStringLiteral("general/shortcuts")};
// The folders the user chose for skins, VR skins, skin components and templates; empty: the built-in ones.
inline const FhSettingKey<QString> skin_dir{QStringLiteral("general/skin/dir")};
inline const FhSettingKey<QString> skin_vrdir{QStringLiteral("general/skin/vrdir")};
inline const FhSettingKey<QString> skin_componentsdir{QStringLiteral("general/skin/componentsdir")};
// Named for the templates' major version (HtmlTemplateNames::majorVersion).
inline const FhSettingKey<QString> html_dir7{QStringLiteral("general/html/dir7")};
inline const FhSettingKey<bool> jpeg_colorsubsampling{QStringLiteral("general/jpeg/colorsubsampling"), false};
// False once the user silenced the report after a copy to tour nodes.
inline const FhSettingKey<bool> showcopymessage{QStringLiteral("general/showcopymessage"), true};
// The folder of the output templates the user keeps (named for the major version).
inline const FhSettingKey<QString> outputtemplatedir7{QStringLiteral("general/outputtemplatedir7")};
// The map tile addresses typed before, newest first; none stored: the floor plan's default one.
inline const FhSettingKey<QStringList> maptiletemplate{QStringLiteral("general/maptiletemplate")};
inline const FhSettingKey<QString> mapboxstudiourl{QStringLiteral("general/mapboxstudiourl"), QStringLiteral("https://www.mapbox.com/studio/")};
// Where the two outside style tools live, so that a moved page can be followed.
inline const FhSettingKey<QString> googlemapstyletoolurl{QStringLiteral("general/googlemapstyletoolurl"), QStringLiteral("https://mapstyle.withgoogle.com/")};
inline const FhSettingKey<QString> elevationhost{QStringLiteral("general/elevationhost"), QStringLiteral("https://maps.googleapis.com")};
} // namespace general

namespace google_oauth {
// The accounts signed in on this machine, by id; "token" is where older
// versions kept the credential handle.
inline const FhSettingFamily<QVariantMap> accounts{QStringLiteral("google_oauth/accounts/")};
inline FhSettingKey<QString> accountName(const QString &id)
{
    return {QStringLiteral("google_oauth/accounts/%1/name").arg(id)};
}
inline FhSettingKey<QImage> accountPhoto(const QString &id)
{
    return {QStringLiteral("google_oauth/accounts/%1/photo").arg(id)};
}
inline FhSettingKey<QString> accountToken(const QString &id)
{
    return {QStringLiteral("google_oauth/accounts/%1/token").arg(id)};
}
inline const FhSettingKey<QString> lastActiveId{QStringLiteral("google_oauth/lastActiveId")};
inline const FhSettingKey<QString> refreshToken{QStringLiteral("google_oauth/refreshToken")};
inline const FhSettingKey<QVariantMap> refreshTokens_7{QStringLiteral("google_oauth/refreshTokens_7")};
// The Google services' addresses and client, for a stand-in or a moved service.
inline const FhSettingKey<QString> accountbase{QStringLiteral("google_oauth/accountbase"), QStringLiteral("https://accounts.google.com")};
inline const FhSettingKey<QString> apibase{QStringLiteral("google_oauth/apibase"), QStringLiteral("https://www.googleapis.com")};
inline const FhSettingKey<QString> streetviewbase{QStringLiteral("google_oauth/streetviewbase"), QStringLiteral("https://streetviewpublish.googleapis.com")};
// Empty: the Street View address.
inline const FhSettingKey<QString> uploadbase{QStringLiteral("google_oauth/uploadbase")};
inline const FhSettingKey<QString> placesbase{QStringLiteral("google_oauth/placesbase"), QStringLiteral("https://maps.googleapis.com")};
inline const FhSettingKey<QString> clientid{QStringLiteral("google_oauth/clientid")};
inline const FhSettingKey<QString> clientsecret{QStringLiteral("google_oauth/clientsecret")};
inline const FhSettingKey<QString> scope{QStringLiteral("google_oauth/scope"), QStringLiteral("https://www.googleapis.com/auth/streetviewpublish")};
// Shorter than 45 characters: completed from the built-in one.
inline const FhSettingKey<QString> scramblekey{QStringLiteral("google_oauth/scramblekey")};
inline const FhSettingKey<QString> placesdetailskey{QStringLiteral("google_oauth/placesdetailskey")};
inline const FhSettingKey<QString> placessearchkey{QStringLiteral("google_oauth/placessearchkey")};
} // namespace google_oauth

namespace help {
// Empty: the maker's documentation site (HalvoraHelpRedirect::defaultSite).
inline const FhSettingKey<QString> documentationsite{QStringLiteral("help/documentationsite")};
} // namespace help

namespace html5 {
// A player stored for this version alone ("html5/player/<version>") wins over this one.
inline const FhSettingKey<QString> player{QStringLiteral("html5/player")};
inline const FhSettingFamily<QString> playerForVersion{QStringLiteral("html5/player/")};
} // namespace html5

namespace ignoremessage {
// Set by the "Do not show this message again" box of the copy question.
inline const FhSettingKey<bool> copytotour{QStringLiteral("ignoremessage/copytotour"), false};
// Set by a "Do not show this message again" box, one per message id.
inline const FhSettingFamily<bool> message{QStringLiteral("ignoremessage/"), false};
} // namespace ignoremessage

namespace image {
inline const FhSettingKey<bool> antialiasing{QStringLiteral("image/antialiasing"), true};
inline const FhSettingKey<int> filter{QStringLiteral("image/filter"), 12};
} // namespace image

namespace input {
inline const FhSettingKey<bool> addnewnodeondrop{QStringLiteral("input/addnewnodeondrop"), true};
} // namespace input

namespace install {
// The build whose built-in skins, components and templates were last installed.
inline const FhSettingKey<QString> version{QStringLiteral("install/version")};
} // namespace install

namespace mainwindow {
inline const FhSettingKey<QByteArray> geometry{QStringLiteral("mainwindow/geometry")};
// Saved window arrangements, by title; the geometries one per dock,
// "<title>/<dock>".
inline const FhSettingFamily<QByteArray> savedWindowStates{QStringLiteral("mainwindow/savedWindowStates/")};
inline const FhSettingFamily<QVariantMap> savedWidgetsOpen{QStringLiteral("mainwindow/savedWidgetsOpen/")};
inline const FhSettingFamily<QByteArray> savedWindowGeometries{QStringLiteral("mainwindow/savedWindowGeometries/")};
inline const FhSettingKey<QPoint> posv6{QStringLiteral("mainwindow/posv6"), QPoint(50, 5)};
// No default: the window takes a size that fits the screen.
inline const FhSettingKey<QSize> sizev6{QStringLiteral("mainwindow/sizev6")};
inline const FhSettingKey<QByteArray> windowState{QStringLiteral("mainwindow/windowState")};
// Whether a properties section is open, by its title with '_' for blanks; the default is the section's.
inline const FhSettingFamily<bool> savedPropsPanelOpen{QStringLiteral("mainwindow/savedPropsPanelOpen/")};
} // namespace mainwindow

namespace maps {
inline const FhSettingKey<QString> fallbackapikey{QStringLiteral("maps/fallbackapikey")};
// Empty: the web profile's own agent.
inline const FhSettingKey<QString> useragent{QStringLiteral("maps/useragent")};
// Empty: the map service's own address.
inline const FhSettingKey<QString> googlejshost{QStringLiteral("maps/googlejshost")};
inline const FhSettingKey<QString> geocodinghost{QStringLiteral("maps/geocodinghost")};
} // namespace maps

namespace output {
inline const FhSettingKey<bool> cacheremapcube{QStringLiteral("output/cacheremapcube"), false};
inline const FhSettingKey<bool> confirmoverwrite{QStringLiteral("output/confirmoverwrite"), true};
inline const FhSettingKey<bool> convertsrgb{QStringLiteral("output/convertsrgb"), true};
inline const FhSettingKey<bool> forceprojectfile{QStringLiteral("output/forceprojectfile"), true};
inline const FhSettingKey<bool> htmlenabled{QStringLiteral("output/htmlenabled"), true};
inline const FhSettingKey<bool> liveupdate{QStringLiteral("output/liveupdate"), true};
// The properties dock shows one panel at a time.
inline const FhSettingKey<bool> solomode{QStringLiteral("output/solomode"), true};
} // namespace output

namespace patch {
inline const FhSettingKey<QString> defaultname{QStringLiteral("patch/defaultname")};
inline const FhSettingKey<bool> openeditor{QStringLiteral("patch/openeditor"), true};
inline const FhSettingKey<bool> positionfilename{QStringLiteral("patch/positionfilename"), false};
} // namespace patch

namespace remap {
// The transformation preview's size in pixels (TransformationPreviewLabel::MediumSize).
inline const FhSettingKey<int> previewsize{QStringLiteral("remap/previewsize"), 300};
} // namespace remap

namespace services {
// The video service's data key; blanks around it are dropped.
inline const FhSettingKey<QString> youtubeapikey{QStringLiteral("services/youtubeapikey")};
} // namespace services

namespace settingsfile {
inline const FhSettingKey<bool> includeversion{QStringLiteral("settingsfile/includeversion"), false};
} // namespace settingsfile

namespace skineditor {
inline const FhSettingKey<QString> canvasbgcolor{QStringLiteral("skineditor/canvasbgcolor"), QStringLiteral("white")};
inline const FhSettingKey<QByteArray> geometry = dialog::geometry(QStringLiteral("skineditor"));
inline const FhSettingKey<bool> liveupdateonsave{QStringLiteral("skineditor/liveupdateonsave"), true};
inline const FhSettingKey<bool> previewismobile{QStringLiteral("skineditor/previewismobile"), false};
inline const FhSettingKey<bool> propertiesfloating{QStringLiteral("skineditor/propertiesfloating"), false};
inline const FhSettingKey<bool> propertiessolomode{QStringLiteral("skineditor/propertiessolomode"), false};
inline const FhSettingKey<QByteArray> propertieswindow{QStringLiteral("skineditor/propertieswindow")};
inline const FhSettingKey<bool> rememberpropertiesopen{QStringLiteral("skineditor/rememberpropertiesopen"), false};
inline const FhSettingKey<bool> showoffcanvas{QStringLiteral("skineditor/showoffcanvas"), false};
inline const FhSettingKey<bool> snaptogrid{QStringLiteral("skineditor/snaptogrid"), false};
inline const FhSettingKey<bool> snaptoguides{QStringLiteral("skineditor/snaptoguides"), false};
inline const FhSettingKey<QByteArray> splittervalue{QStringLiteral("skineditor/splittervalue")};
inline const FhSettingKey<bool> treecompactview{QStringLiteral("skineditor/treecompactview"), false};
inline const FhSettingKey<bool> treefloating{QStringLiteral("skineditor/treefloating"), false};
inline const FhSettingKey<QByteArray> treewindow{QStringLiteral("skineditor/treewindow")};
inline const FhSettingKey<QStringList> recentfiles{QStringLiteral("skineditor/recentfiles")};
// The preview sizes offered in the skin editor, each with its description, width and height.
inline const FhSettingKey<QList<QVariantMap>> skinpreviewsizes{QStringLiteral("skineditor/skinpreviewsizes")};
inline const FhSettingKey<bool> opencomponentstoolboxoncreation{QStringLiteral("skineditor/opencomponentstoolboxoncreation"), true};
// The live preview window's geometry.
inline const FhSettingKey<QByteArray> livepreview{QStringLiteral("skineditor/livepreview")};
// Whether a properties section is open, by the section's key (SkinProperties::sectionKey).
inline const FhSettingFamily<bool> section{QStringLiteral("skineditor/"), false};
} // namespace skineditor

namespace skinwidgets {
// The component library's window.
inline const FhSettingKey<int> thumbsize{QStringLiteral("skinwidgets/thumbsize"), 120};
inline const FhSettingKey<QByteArray> hsplittervalue{QStringLiteral("skinwidgets/hsplittervalue")};
inline const FhSettingKey<QByteArray> vsplittervalue{QStringLiteral("skinwidgets/vsplittervalue")};
// None stored: the first built-in category.
inline const FhSettingKey<QStringList> activecategories{QStringLiteral("skinwidgets/activecategories")};
} // namespace skinwidgets

namespace streetview {
inline const FhSettingKey<int> maxwidth{QStringLiteral("streetview/maxwidth"), 12000};
inline const FhSettingKey<int> pagesize{QStringLiteral("streetview/pagesize"), 200};
inline const FhSettingKey<int> requestlimit{QStringLiteral("streetview/requestlimit"), 25};
} // namespace streetview

namespace streetviewbrowser {
inline const FhSettingKey<QByteArray> geometry = dialog::geometry(QStringLiteral("streetviewbrowser"));
} // namespace streetviewbrowser

namespace support {
inline const FhSettingKey<QString> address{QStringLiteral("support/address"), QStringLiteral("support@halvora.example")};
} // namespace support

namespace toolbar {
inline const FhSettingKey<bool> smallicons{QStringLiteral("toolbar/smallicons"), false};
} // namespace toolbar

namespace tourbrowser {
inline const FhSettingKey<int> cellsize{QStringLiteral("tourbrowser/cellsize"), 120};
inline const FhSettingKey<bool> filterhotspots{QStringLiteral("tourbrowser/filterhotspots"), false};
inline const FhSettingKey<QByteArray> geometry{QStringLiteral("tourbrowser/geometry")};
inline const FhSettingKey<bool> maplabels{QStringLiteral("tourbrowser/maplabels"), false};
inline const FhSettingKey<QString> orientation{QStringLiteral("tourbrowser/orientation")};
inline const FhSettingKey<bool> shownodeid{QStringLiteral("tourbrowser/shownodeid"), false};
} // namespace tourbrowser

namespace versioncheck {
inline const FhSettingKey<bool> enabled{QStringLiteral("versioncheck/enabled"), true};
inline const FhSettingKey<bool> enabledalpha{QStringLiteral("versioncheck/enabledalpha"), false};
inline const FhSettingKey<bool> enabledbeta{QStringLiteral("versioncheck/enabledbeta"), false};
inline const FhSettingKey<int> skipversion{QStringLiteral("versioncheck/skipversion"), 0};
inline const FhSettingKey<QString> url_v7{QStringLiteral("versioncheck/url_v7")};
// Empty: the maker's update site.
inline const FhSettingKey<QString> site{QStringLiteral("versioncheck/site")};
// When the last automatic update check ran, in seconds since 1970.
inline const FhSettingKey<uint> lastcheck{QStringLiteral("versioncheck/lastcheck"), 0};
} // namespace versioncheck

namespace viewer {
// An RGB value stored as a signed integer (opaque yellow is -256).
inline const FhSettingKey<int> gridcolor{QStringLiteral("viewer/gridcolor"), int(QColor(Qt::gray).rgb())};
inline const FhSettingKey<int> gridlines{QStringLiteral("viewer/gridlines"), 3};
inline const FhSettingKey<bool> invertwheel{QStringLiteral("viewer/invertwheel"), false};
inline const FhSettingKey<QColor> polyactivecolor{QStringLiteral("viewer/polyactivecolor"), QColor(228, 77, 38, 127)};
inline const FhSettingKey<QColor> polyinactivecolor{QStringLiteral("viewer/polyinactivecolor"), QColor(69, 112, 173, 127)};
// The view's bits (FhViewerSettingsBits); 8192 is drag mode alone. The
// viewer settings panel shows all toggles off while nothing is stored.
inline const FhSettingKey<int> settings{QStringLiteral("viewer/settings"), 8192};
inline const FhSettingKey<QColor> soundcentercolor{QStringLiteral("viewer/soundcentercolor"), QColor(0, 255, 0, 204)};
inline const FhSettingKey<QColor> soundfalloffcolor{QStringLiteral("viewer/soundfalloffcolor"), QColor(255, 255, 0, 204)};
inline const FhSettingKey<int> tools{QStringLiteral("viewer/tools"), 1020};
} // namespace viewer

namespace webserver {
inline const FhSettingKey<bool> enabled{QStringLiteral("webserver/enabled"), true};
inline const FhSettingKey<bool> enablessl{QStringLiteral("webserver/enablessl"), false};
inline const FhSettingKey<bool> localonly{QStringLiteral("webserver/localonly"), true};
inline const FhSettingKey<int> port{QStringLiteral("webserver/port"), 0};
inline const FhSettingKey<int> portssl{QStringLiteral("webserver/portssl"), 0};
inline const FhSettingKey<int> speedlimit{QStringLiteral("webserver/speedlimit"), 0};
inline const FhSettingKey<bool> startonload{QStringLiteral("webserver/startonload"), false};
inline const FhSettingKey<int> wsport{QStringLiteral("webserver/wsport"), 0};
} // namespace webserver

namespace welcome {
// Outside addresses of the welcome screen; empty: the maker's site.
inline const FhSettingKey<QString> newsfeed{QStringLiteral("welcome/newsfeed")};
inline const FhSettingKey<QString> blog{QStringLiteral("welcome/blog")};
inline const FhSettingKey<QString> webhost{QStringLiteral("welcome/webhost")};
} // namespace welcome

} // namespace FhSettingKeys

// The members of the two fhimage families above that choose which values an
// import takes over (all default true), as the image codecs ask for them:
// "fhimage/exif/read<field>" and "fhimage/xmp/read<field>", the settings
// window's rows. Its Author row is "artist" for both readers. A reader takes
// one of these keys, never a name of its own.
namespace FhMetadataSettings {
inline const FhSettingKey<bool> exifReadTitle = FhSettingKeys::fhimage::exif_read(QStringLiteral("title"));
inline const FhSettingKey<bool> exifReadDescription = FhSettingKeys::fhimage::exif_read(QStringLiteral("description"));
inline const FhSettingKey<bool> exifReadArtist = FhSettingKeys::fhimage::exif_read(QStringLiteral("artist"));
inline const FhSettingKey<bool> exifReadCopyright = FhSettingKeys::fhimage::exif_read(QStringLiteral("copyright"));
inline const FhSettingKey<bool> exifReadDateTime = FhSettingKeys::fhimage::exif_read(QStringLiteral("datetime"));
inline const FhSettingKey<bool> exifReadGps = FhSettingKeys::fhimage::exif_read(QStringLiteral("gps"));

inline const FhSettingKey<bool> xmpReadTitle = FhSettingKeys::fhimage::xmp_read(QStringLiteral("title"));
inline const FhSettingKey<bool> xmpReadDescription = FhSettingKeys::fhimage::xmp_read(QStringLiteral("description"));
inline const FhSettingKey<bool> xmpReadCopyright = FhSettingKeys::fhimage::xmp_read(QStringLiteral("copyright"));
inline const FhSettingKey<bool> xmpReadAuthor = FhSettingKeys::fhimage::xmp_read(QStringLiteral("artist"));
inline const FhSettingKey<bool> xmpReadSource = FhSettingKeys::fhimage::xmp_read(QStringLiteral("source"));
inline const FhSettingKey<bool> xmpReadTags = FhSettingKeys::fhimage::xmp_read(QStringLiteral("tags"));
inline const FhSettingKey<bool> xmpReadGps = FhSettingKeys::fhimage::xmp_read(QStringLiteral("gps"));

// Every field a picture may fill in; each is read unless switched off.
inline const FhSettingKey<bool> *const allKeys[] = {
    &exifReadTitle, &exifReadDescription, &exifReadArtist,     &exifReadCopyright, &exifReadDateTime,
    &exifReadGps,   &xmpReadTitle,        &xmpReadDescription, &xmpReadCopyright,  &xmpReadAuthor,
    &xmpReadSource, &xmpReadTags,         &xmpReadGps,
};
} // namespace FhMetadataSettings
