/*
 * Builds the component library in memory, then writes it to disk as one folder for each entry of
 * the category table. writeComponents clears the output, writes the category descriptions, icon
 * variants and Lottie animations, then packs what components() returned. To get a panel or hotspot
 * by itself, components() builds a whole skin and cuts it down with keepOnly. That destroys the
 * rest of the skin, so each component starts from a fresh one. Previews are SVG sketches put
 * together as text, which become PNG when packed. Failures are counted and summed, and the run
 * goes on past them.
 */
#include "skinbuilderlibrary.h"

#include "skinbuilder.h"
#include "skinbuilderdesigns.h"
#include "fhbuildinfo.h"
#include "fhsavefile.h"
#include "fhxmlwriting.h"
#include "hlvpanoramaprojectfile.h"
#include "lottiebuilder.h"
#include "skinelementaction.h"
#include "skinelementlottie.h"
#include "skinelementsvg.h"
#include "skinexternalizedcolor.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>
#include <QSysInfo>
#include <QTextStream>
#include <functional>

namespace FhSkinBuilder {
namespace {

// One component package "<name>.fhskc" of a category folder: the skin
// document of its elements, a preview picture and the information items.
struct Component
{
    // Folder and name together make the package path, so a name must be unique within its folder.
    // Tags are one string with "|" between them.
    QString folder, name, title, tags, description;
    SkinSPtr skin;
    QByteArray previewSvg; // drawn into the package's preview picture
};

// The library's buttons: the glyph, the component's title, the label a
// screen reader gives, and the player switch it works (none: the designer
// points it at the panel it opens).
struct LibraryButton
{
    // The icon does several jobs: "vr" picks the glyph, makes the id and file name "button_vr" and
    // becomes the second tag in "button|vr". A null `what` means that no action is attached and
    // the description asks for one instead.
    const char *icon, *title, *label, *what, *value, *value2, *target;
};

const LibraryButton libraryButtons[] = {
    {"fullscreen", "Full screen button", "Full screen", "togglefullscreen", "", "", ""},
    {"autorotate", "Auto rotate button", "Auto rotate", "toggleautorotate", "", "", ""},
    {"projection", "Projection button", "Change projection", "changeprojection", "9", "1", ""},
    {"vr", "VR button", "Enter VR", "entervr", "", "", ""},
    {"sound", "Sound button", "Sound on or off", "togglemuted", "", "", "_all"},
    {"info", "Information button", "About this view", nullptr, "", "", ""},
    {"map", "Floor plan button", "Floor plan", nullptr, "", "", ""},
    {"menu", "Menu button", "All views", nullptr, "", "", ""},
    {"language", "Language button", "Language", nullptr, "", "", ""},
    {"close", "Close button", "Close", nullptr, "", "", ""},
};

// Leaves the svg element open: callers append their shapes and the closing tag. Width and height
// equal the viewBox, so one unit is one pixel at the default size, which render() reads to get the
// proportions.
QString svgHead(int w, int h)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\">").arg(w).arg(h);
}

// The colour's alpha goes into fill-opacity, apart from the hex fill, so a translucent theme
// colour stays translucent in the sketch.
QString rect(double x, double y, double w, double h, double r, const QColor &c)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\" fill-opacity=\"%7\"/>")
        .arg(x).arg(y).arg(w).arg(h).arg(r).arg(hex(c), opacity(c));
}

// A button picture placed into a preview at x, y in a square of `size`.
QString nested(const QByteArray &svg, double x, double y, double size)
{
    // Size becomes a scale against a base of 40 units: 48 gives 1.2, 24 gives 0.6. The division is
    // in floating point because `size` is a double.
    return QString::fromUtf8(placed(svg, x, y, size / 40));
}

// A sketch of a panel of the full skin for its preview: the frame and a
// hint of what it holds (text lines, thumbnails, a radar, a close button).
QByteArray panelPreview(const QDir &icons, const Theme &t, const QString &id)
{
    // The width equals the 192 pixels that writeComponents asks of render(), so these sketches
    // come out at 192 by 120 without scaling.
    const int w = 192, h = 120;
    QString s = svgHead(w, h) + rect(2, 2, w - 4, h - 4, 10, t.panel);
    QColor faint = t.text;
    faint.setAlphaF(0.35);
    // The first line is a heading, 130 wide in the full text colour. Those after it are faint and
    // alternate between 86 and 110 wide. Rows are 14 apart, so five lines from y = 24 start at 24,
    // 38, 52, 66 and 80 and end at 87, inside the height of 120.
    const auto lines = [&](int x, int y, int n) {
        for (int i = 0; i < n; ++i)
            s += rect(x, y + 14 * i, i ? 110 - 24 * (i % 2) : 130, 7, 3, i ? faint : t.text);
    };
    // The prefix test takes in both "thumbnail_menu" and "thumbnail_strip", which share this
    // sketch. The tiles start at x = 12, 72 and 132, and the last ends at 184 of 192.
    if (id.startsWith(QLatin1String("thumbnail"))) {
        for (int i = 0; i < 3; ++i) {
            s += rect(12 + 60 * i, 22, 52, 52, 6, t.accent);
            s += rect(12 + 60 * i, 82, 44, 6, 3, t.text);
        }
    } else if (id == QLatin1String("map_panel")) {
        s += rect(12, 12, w - 24, h - 24, 4, faint);
        s += QStringLiteral("<path d=\"M96 64 L70 30 A42 42 0 0 1 122 30 Z\" fill=\"%1\" fill-opacity=\"0.6\"/>"
                            "<circle cx=\"96\" cy=\"64\" r=\"6\" fill=\"%1\"/>")
                 .arg(hex(t.accent));
    } else if (id == QLatin1String("language_menu")) {
        for (int i = 0; i < 4; ++i)
            s += rect(14, 16 + 24 * i, i == 1 ? 120 : 90, 10, 4, i == 1 ? t.accent : t.text);
    } else if (id.startsWith(QLatin1String("popup"))) {
        // The close button is common to all popups. It sits at x = 158 and is 24 wide, which
        // leaves 10 units to the right edge.
        s += nested(buttonPicture(icons, QStringLiteral("close"), t.panel, t.text, t.corner), w - 34, 8, 24);
        if (id == QLatin1String("popup_info")) {
            lines(16, 24, 5);
        } else {
            // Popup ids other than info, image and pdf get the video glyph, so a new kind of popup
            // needs its own case here.
            const QString glyphName = id == QLatin1String("popup_image") ? QStringLiteral("image")
                                    : id == QLatin1String("popup_pdf")   ? QStringLiteral("pdf")
                                                                         : QStringLiteral("video");
            s += rect(16, 36, w - 32, h - 52, 6, faint);
            s += nested(buttonPicture(icons, glyphName, t.accent, t.text, 50), w / 2 - 18, 52, 36);
        }
    } else if (id == QLatin1String("bottom_bar")) {
        // Five buttons 28 wide, 36 apart: x runs 10, 46, 82, 118, 154 and the last ends at 182.
        // The loop count must match the length of the glyph list, since at() does not allow an
        // index past the end.
        for (int i = 0; i < 5; ++i)
            s += nested(buttonPicture(icons, QStringList{"menu", "info", "autorotate", "vr", "fullscreen"}.at(i), t.accent, t.text,
                                      t.corner),
                        10 + 36 * i, h / 2 - 14, 28);
    } else {
        // Ids without a sketch of their own land here; of the panels in the library that is
        // "header", shown as a heading and two faint lines.
        lines(16, 30, 3);
    }
    return (s + QStringLiteral("</svg>")).toUtf8();
}

// A hotspot template's preview: its marker with the tooltip under it.
QByteArray hotspotPreview(const QByteArray &marker, const Theme &t)
{
    // Marker and tooltip are centred on the width of 120: 36 + 48 + 36 and 18 + 84 + 18. Scaled to
    // 192 for the package, the picture becomes 192 by 153.
    QString s = svgHead(120, 96) + nested(marker, 36, 6, 48);
    s += rect(18, 62, 84, 22, 6, t.panel);
    s += rect(30, 70, 60, 6, 3, t.text);
    return (s + QStringLiteral("</svg>")).toUtf8();
}

// Leaves only the root child `id` (with what it holds) in the skin; the
// exposed colours and the variables, which belong to the whole skin, go too.
void keepOnly(const SkinSPtr &skin, const QString &id)
{
    // The loop runs over a copy of the list, because removing a child changes the root's own list
    // during the loop. An id that no root child has leaves the skin empty, so callers must pass
    // the id of a direct child of the root.
    const QList<SkinElementSPtr> children = skin->root->children;
    for (const SkinElementSPtr &c : children) {
        if (c->id != id)
            skin->root->removeDescendant(c);
    }
    // These lists hold plain pointers, so the objects are deleted first and the lists cleared
    // straight after; otherwise the skin would keep pointers to freed objects.
    qDeleteAll(skin->externalizedColors);
    skin->externalizedColors.clear();
    qDeleteAll(skin->variables);
    skin->variables.clear();
    // What the part did to the rest of its skin (the veil under a popup,
    // the panels it takes turns with) goes too: a target left behind would
    // name nothing in the skin the designer drops it into.
    const std::function<void(const SkinElementSPtr &)> prune = [&](const SkinElementSPtr &e) {
        // An action stays if it has no target, if its target begins with "_", "%" or "#", or if
        // the target is still found in the skin. With only "header" kept, an action on "map_panel"
        // goes, while one on "_all" stays. The lookup sees what is left of the skin, so pruning
        // has to come after the other children are removed.
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                        [&](const SkinElementActionSPtr &a) {
                                            return !a->actionTarget.isEmpty() && !QStringLiteral("_%#").contains(a->actionTarget.at(0))
                                                && !skin->root->findById(a->actionTarget, false);
                                        }),
                         e->actions.end());
        for (const SkinElementSPtr &c : e->children)
            prune(c);
    };
    // Starts at the root itself, so actions attached to the root are pruned by the same rule as
    // those of the elements below it.
    prune(skin->root);
}

// The animation is generated in the given colour and stored in the element itself. Label and role
// let a screen reader announce it as progress, since the drawing carries no text.
SkinSPtr loadingIndicator(const QColor &colour)
{
    SkinSPtr skin = newSkin(200, 100);
    auto lottie = add<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("loading_indicator"), 0, 0, 48, 48, TopLeft);
    lottie->lottieData = FhLottieBuilder::loadingArc(colour);
    lottie->ariaLabel = QStringLiteral("Loading");
    lottie->ariaRole = QStringLiteral("progressbar");
    return skin;
}

// A still picture stands in for the animation: a disc, a faint full ring and a quarter arc from
// the top (48,18) to the right (78,48) around the centre (48,48). The rect is a disc because its
// corner radius, 48, is half its side.
QByteArray loadingPreview(const Theme &t)
{
    return (svgHead(96, 96) + rect(0, 0, 96, 96, 48, t.panel)
            + QStringLiteral("<circle cx=\"48\" cy=\"48\" r=\"30\" fill=\"none\" stroke=\"%1\" stroke-opacity=\"0.3\" stroke-width=\"4\"/>"
                             "<path d=\"M48 18 A30 30 0 0 1 78 48\" fill=\"none\" stroke=\"%1\" stroke-width=\"8\" stroke-linecap=\"round\"/>"
                             "</svg>")
                  .arg(hex(t.accent)))
        .toUtf8();
}

// A category of the library in one design.
struct Category
{
    const char *folder;
    // An address, not a copy: the themes are defined elsewhere, and the table can be set up before
    // they are, as long as nothing reads through the pointer until the functions run.
    const Theme *theme;
    const char *description;
    bool plain; // bare glyphs and the loading indicator only, no design of its own
};

// The bare glyphs: grey, blue when the pointer is over them.
const Theme plain{QColor(255, 255, 255, 0), QColor(60, 68, 80), QColor(40, 140, 200), 50, 40};

// The folder name is more than a label: components() compares it with "Material" to add the phone
// parts, so renaming that entry drops the thumbnail strip and touch bar unless the comparison
// changes too.
const Category categories[] = {
    {"Venis", &night, "Dark round buttons with a warm accent, the hotspot templates and panels of the <i>venis</i> skin.", false},
    {"Feather", &paper, "Light round buttons on paper white with a blue accent, hotspot templates and panels to match.", false},
    {"Material", &slate,
     "Slate squares with rounded corners and a green accent, hotspot templates and panels, "
     "and the thumbnail strip and touch bar of the phone skins.",
     false},
    {"Misc", &plain, "Plain glyphs to colour as you like, Lottie animations and a loading indicator.", true},
};

// Returns the components category by category, in table order. Each holds its own skin, not yet
// serialised; nothing is written to disk here.
QList<Component> components(const QDir &icons)
{
    QList<Component> list;
    for (const Category &c : categories) {
        const QString folder = QLatin1String(c.folder);
        const Theme &t = *c.theme;
        if (c.plain) {
            // The animation takes the plain theme's accent, but the preview is drawn with `paper`,
            // because the plain theme has a fully transparent ground that would give no disc
            // behind the ring.
            list << Component{folder, QStringLiteral("loading_indicator"), QStringLiteral("Loading indicator"),
                              QStringLiteral("loading|lottie"), QStringLiteral("An arc running round while the panorama loads (Lottie)."),
                              loadingIndicator(t.accent), loadingPreview(paper)};
            // Buttons, hotspots and panels need a design, so the plain category stops here; its
            // glyphs and other animations are written by writeIcons and writeComponents.
            continue;
        }
        for (const LibraryButton &spec : libraryButtons) {
            SkinSPtr skin = newSkin(200, 100);
            const QString id = QStringLiteral("button_%1").arg(QLatin1String(spec.icon));
            auto b = button(skin->root, icons, t, id, QLatin1String(spec.icon), QLatin1String(spec.label), 0, 0, TopLeft);
            // The projection button is wired by projectionToggle instead of act(). Its `what` is
            // still set, so its description below says that a click works the player's switch.
            if (QLatin1String(spec.icon) == QLatin1String("projection"))
                projectionToggle(b);
            else if (spec.what)
                act(b, "click", spec.what, QLatin1String(spec.value), QLatin1String(spec.value2), QLatin1String(spec.target));
            const QString use = spec.what ? QStringLiteral(" A click works the player's switch.")
                                          : QStringLiteral(" Give it a click action for the panel it opens.");
            list << Component{folder, id, QLatin1String(spec.title), QStringLiteral("button|%1").arg(QLatin1String(spec.icon)),
                              QStringLiteral("Button \"%1\" with over and pressed states, keyboard access and a screen reader label.")
                                      .arg(QLatin1String(spec.label))
                                  + use,
                              skin, b->svgNormal};
        }
        // The whole set of templates is built again for each id, because keepOnly leaves just one
        // of them in the skin.
        for (const QString &id : defaultHotspotIds()) {
            SkinSPtr skin = newSkin(200, 100);
            QStringList tips;
            hotspotTemplates(skin, icons, t, {}, tips);
            keepOnly(skin, id);
            // The cast gives null when the marker is missing or is not an SVG element; the preview
            // is then made from an empty picture instead of reading through a null pointer.
            const auto marker = skin->root->findById(id + QStringLiteral("_marker"), false).dynamicCast<SkinElementSvg>();
            // Drops the first three characters, so every default hotspot id must start with a
            // prefix of that length. The title replaces underscores in a copy, because replace()
            // works in place and `kind` is still needed unchanged for the tag.
            const QString kind = id.mid(3);
            list << Component{folder, QStringLiteral("hotspot_%1").arg(kind),
                              QStringLiteral("Hotspot %1").arg(QString(kind).replace(QLatin1Char('_'), QLatin1Char(' '))),
                              QStringLiteral("hotspot|%1").arg(kind),
                              QStringLiteral("Hotspot template \"%1\": a marker with the hotspot title as tooltip while the pointer "
                                             "is over it.")
                                  .arg(id),
                              skin, hotspotPreview(marker ? marker->svgNormal : QByteArray(), t)};
        }
        // Each id must name a root child of the skin that full() builds, or keepOnly leaves
        // nothing to pack. The same id chooses the sketch in panelPreview, so a new panel may need
        // a branch there.
        const struct {
            const char *id, *name, *title, *tags, *description;
        } panels[] = {
            {"header", "header", "Title and description", "panel|title",
             "The node title and description in a panel at the top left."},
            {"thumbnail_menu", "thumbnail_menu", "Thumbnail menu", "menu|thumbnails|cloner",
             "A scrolling menu of node thumbnails from a cloner; its tag filter is exposed to the output settings; "
             "starts hidden."},
            {"map_panel", "map_panel", "Floor plan panel", "map|floorplan|radar",
             "The tour's first floor plan with the radar of the current view; starts hidden."},
            {"language_menu", "language_menu", "Language menu", "menu|language|cloner",
             "The tour's languages from a cloner; a click changes the language; starts hidden."},
            {"popup_info", "popup_info", "Information popup", "popup|info",
             "A dialog with a text and a close button; starts hidden. A hotspot that opens it fills the text with its "
             "title and description (a Set Value action)."},
            {"popup_image", "popup_image", "Image popup", "popup|image",
             "A picture scaled to fit; starts hidden. A hotspot that opens it gives it its address (a Set Value action)."},
            {"popup_video", "popup_video", "Video popup", "popup|video",
             "A video player; starts hidden. A hotspot that opens it gives it its video (a Set Value action); closing it stops "
             "the video."},
            {"popup_pdf", "popup_pdf", "Document popup", "popup|pdf",
             "A PDF viewer; starts hidden. A hotspot that opens it gives it its document (a Set Value action)."},
        };
        for (const auto &p : panels) {
            // Cutting out one panel removes the others, so the full skin is built once per panel.
            SkinSPtr skin = full(icons, t, false);
            keepOnly(skin, QLatin1String(p.id));
            list << Component{folder, QLatin1String(p.name), QLatin1String(p.title), QLatin1String(p.tags), QLatin1String(p.description),
                              skin, panelPreview(icons, t, QLatin1String(p.id))};
        }
        if (folder == QLatin1String("Material")) {
            // In the phone skin the strip has the id "thumbnail_menu" too. The component is named
            // "thumbnail_strip" so that its package does not overwrite the thumbnail menu already
            // made for this folder from the full skin.
            SkinSPtr strip = phone(icons, t);
            keepOnly(strip, QStringLiteral("thumbnail_menu"));
            list << Component{folder, QStringLiteral("thumbnail_strip"), QStringLiteral("Thumbnail strip"),
                              QStringLiteral("menu|thumbnails|cloner|phone"),
                              QStringLiteral("A full-width strip of node thumbnails that scrolls sideways, for phones; starts hidden."), strip,
                              panelPreview(icons, t, QStringLiteral("thumbnail_strip"))};
            // A second phone skin, as the bottom bar was removed from the first when the strip was
            // cut out.
            SkinSPtr bar = phone(icons, t);
            keepOnly(bar, QStringLiteral("bottom_bar"));
            list << Component{folder, QStringLiteral("bottom_bar"), QStringLiteral("Touch bar"), QStringLiteral("bar|buttons|phone"),
                              QStringLiteral("A full-width bar along the bottom with five large touch targets."), bar,
                              panelPreview(icons, t, QStringLiteral("bottom_bar"))};
        }
        list << Component{folder, QStringLiteral("loading_indicator"), QStringLiteral("Loading indicator"),
                          QStringLiteral("loading|lottie"), QStringLiteral("An arc running round while the panorama loads (Lottie)."),
                          loadingIndicator(t.accent), loadingPreview(t)};
    }
    return list;
}

QByteArray infoXml(const Component &c)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("componentinfo"));
    document.appendChild(root);
    // Values go in as text nodes, so characters such as "&" or "<" in a title or description are
    // escaped when the document is written.
    const auto item = [&](const QString &name, const QString &value) {
        QDomElement e = document.createElement(name);
        e.appendChild(document.createTextNode(value));
        root.appendChild(e);
    };
    item(QStringLiteral("title"), c.title);
    item(QStringLiteral("author"), QStringLiteral("Halvora"));
    item(QStringLiteral("version"), QStringLiteral("3"));
    item(QStringLiteral("softwareversion"), QStringLiteral("%1 64bit").arg(QLatin1String(FhBuildInfo::version)));
    // Names the system the tool runs on, so the same library built on two systems can differ in
    // this item.
    item(QStringLiteral("osversion"), QSysInfo::prettyProductName());
    item(QStringLiteral("copyright"), QStringLiteral("Halvora; free to use, change and publish in tours"));
    item(QStringLiteral("tags"), c.tags);
    item(QStringLiteral("description"), c.description);
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + FhXmlWriting::toUtf8(document, 2);
}

// The longer side becomes `longest` and the proportions are kept: 192 by 120 at 192 stays as it
// is, 96 by 96 becomes 192 by 192. An SVG that does not load gives a transparent square of that
// size, not a null image.
QImage render(const QByteArray &svg, int longest)
{
    QSvgRenderer renderer(svg);
    QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        size = QSize(48, 48);
    size = size.scaled(longest, longest, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before drawing; the SVG need not cover
    // all of it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (renderer.isValid())
        renderer.render(&painter);
    // Painting ends before the image is returned, so no painter is still active on it when it is
    // handed over.
    painter.end();
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name with a suffix to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// Whole or not at all: a file the disk took only in part is not left under
// its name for the bundle to embed.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    return fhWriteWholeFile(path, bytes);
}

// The glyph drawn on its own, for the plain icons: `currentColor` filled in.
QByteArray plainGlyph(const QDir &icons, const QString &name, const QColor &colour)
{
    // An unreadable file gives an empty array, which writeIcons counts as a failure for each
    // variant that needed it.
    QFile file(icons.filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray svg = file.readAll().trimmed();
    svg.replace("currentColor", hex(colour).toLatin1());
    // Matches "<svg" with a space after it, so the tag must have its first attribute on the same
    // line. The 48 by 48 size goes in front of the attributes already there.
    svg.replace("<svg ", "<svg width=\"48\" height=\"48\" ");
    return svg;
}

// Every glyph of the icon folder as an icon of the category with its over
// ("_o") and pressed ("_a") variants: button pictures in the design's
// colours, or the bare glyph in the plain category.
int writeIcons(const QDir &icons, const Category &c, const QDir &folder)
{
    // Counts files, not glyphs: a glyph that cannot be drawn in any variant adds three.
    int failed = 0;
    const Theme &t = *c.theme;
    const bool plainGlyphs = c.plain;
    for (const QString &f : icons.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(f).completeBaseName();
        // Without this, "menu_a" would be treated as a glyph of its own, and its normal picture
        // would overwrite the pressed variant of "menu", which has the same file name.
        if (name.endsWith(QLatin1String("_a")))
            continue; // the pressed drawing of the glyph before it
        // With both menu.svg and menu_a.svg present, the pressed variant is drawn from menu_a;
        // without menu_a.svg it is the normal glyph in the pressed colour.
        const QString pressed = icons.exists(name + QStringLiteral("_a.svg")) ? name + QStringLiteral("_a") : name;
        const QByteArray normal = plainGlyphs ? plainGlyph(icons, name, t.text) : buttonPicture(icons, name, t.panel, t.text, t.corner);
        const QByteArray over = plainGlyphs ? plainGlyph(icons, name, t.accent) : buttonPicture(icons, name, t.accent, t.text, t.corner);
        // The plain glyph itself darkens, while a designed button keeps its text colour and gets a
        // darker accent. darker(130) divides the brightness by 1.3, darker(120) by 1.2.
        const QByteArray active = plainGlyphs ? plainGlyph(icons, pressed, t.accent.darker(130))
                                              : buttonPicture(icons, pressed, t.accent.darker(120), t.text, t.corner);
        // An empty picture is counted as failed and not written, so no blank icon file appears in
        // the folder.
        for (const auto &[suffix, svg] : {std::pair{"", normal}, std::pair{"_o", over}, std::pair{"_a", active}}) {
            if (svg.isEmpty() || !writeFile(folder.filePath(name + QLatin1String(suffix) + QStringLiteral(".svg")), svg))
                ++failed;
        }
    }
    return failed;
}

} // namespace

// Returns how many files could not be written; 0 means the whole library is there. A failure does
// not stop the run, so the folder can be incomplete when the result is not 0.
int writeComponents(const QDir &icons, const QDir &out)
{
    int failed = 0;
    // Everything below this folder is deleted on each run, so nothing kept by hand belongs in it.
    const QDir library(out.filePath(QStringLiteral("skincomponents")));
    // What an earlier run wrote goes first: the folder holds only this run's files.
    QDir(library).removeRecursively();
    for (const Category &c : categories) {
        const QDir folder(library.filePath(QLatin1String(c.folder)));
        // Creates the library folder as well as the category folder, both gone after the removal
        // above. The packages written at the end rely on these folders too.
        QDir().mkpath(folder.absolutePath());
        const QJsonObject info{{QStringLiteral("description"), QLatin1String(c.description)}};
        if (!writeFile(folder.filePath(QStringLiteral("info.json")), QJsonDocument(info).toJson()))
            ++failed;
        failed += writeIcons(icons, c, folder);
        // Every category gets the full set of animations in its own accent, the plain one
        // included.
        for (const FhLottieBuilder::Animation &a : FhLottieBuilder::all(c.theme->accent)) {
            if (!writeFile(folder.filePath(a.name + QStringLiteral(".json")), a.json))
                ++failed;
        }
    }
    for (const Component &c : components(icons)) {
        // For example "Feather/button_vr" plus the component suffix. The folder comes from the
        // category table, so the loop above has already made it.
        const QString path = library.filePath(
            QStringLiteral("%1/%2.%3").arg(c.folder, c.name, QLatin1String(HlvProjectFile::skinComponentSuffix)));
        // The skin is turned into XML only now, so the package holds it as keepOnly left it.
        SkinZipArchive package;
        package.addFile(componentXml(c.skin), QStringLiteral("component.xml"));
        package.addFile(png(render(c.previewSvg, 192)), QStringLiteral("preview.png"));
        package.addFile(infoXml(c), QStringLiteral("info.xml"));
        // The archive reports a status of its own, so a package that fails is named on stderr and
        // then counted like the other files.
        if (package.write(path) != SkinZipArchive::Ok) {
            QTextStream(stderr) << "could not write " << path << '\n';
            ++failed;
        }
    }
    return failed;
}

} // namespace FhSkinBuilder
