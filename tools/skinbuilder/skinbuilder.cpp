#include "skinbuilder.h"

#include "fhbuildinfo.h"
#include "fhenumtables.h"
#include "hlvconfigskin.h"
#include "lottiebuilder.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QSysInfo>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>

namespace FhSkinBuilder {
namespace {

// Action sources and types of the skin vocabulary, by keyword so that a
// renumbering cannot silently change a skin.
int source(const char *keyword) { return SkinVocabulary::value(SkinEnum::ActionSource, keyword, 0); }
int type(const char *keyword) { return SkinVocabulary::value(SkinEnum::ActionType, keyword, 0); }

// The look of a design; every skin takes one.
struct Theme
{
    QColor panel;  // panels and button discs
    QColor text;   // texts and glyphs
    QColor accent; // hover, active states, radar
    int corner;    // 50: round buttons; less: rounded squares (percent of the size)
    int button;    // button size in pixels
};

// The anchor cells: column + 3 * row.
enum Anchor { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 6, BottomCenter = 7, BottomRight = 8 };

template<class Kind = SkinElement>
QSharedPointer<Kind> add(const SkinElementSPtr &parent, int kind, const QString &id, double x, double y, float w, float h,
                         int anchor = TopLeft)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    e->id = id;
    e->x = x;
    e->y = y;
    e->anchor = anchor;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->width = w;
        sized->height = h;
    }
    parent->appendChild(e);
    return e.template dynamicCast<Kind>();
}

void act(const SkinElementSPtr &e, const char *on, const char *what, const QString &value = QString(),
         const QString &value2 = QString(), const QString &target = QString())
{
    auto a = SkinElementActionSPtr::create(e);
    a->actionSource = source(on);
    a->actionType = type(what);
    a->actionValue = value;
    a->actionValue2 = value2;
    a->actionTarget = target;
    e->actions << a;
}

QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// As the skin editor's colour scan writes and reads it, so that a picture's
// fill reads back as exactly the colour of the scheme.
QString opacity(const QColor &c)
{
    return QString::number(c.alpha() / 255.0, 'g', 6);
}

// An SVG picture drawn as a group at x, y, scaled: its root's presentation
// attributes go to the group. Flat, because the skin editor's and the
// library's renderer draw no nested "svg" elements.
QByteArray placed(const QByteArray &svg, double x, double y, double scale)
{
    static const QRegularExpression root(QStringLiteral("^\\s*<svg([^>]*)>(.*)</svg>\\s*$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression own(QStringLiteral("\\s(xmlns|viewBox|width|height)=\"[^\"]*\""));
    const QRegularExpressionMatch m = root.match(QString::fromUtf8(svg));
    if (!m.hasMatch())
        return QByteArray();
    const QString attributes = m.captured(1).remove(own);
    return QStringLiteral("<g transform=\"translate(%1 %2) scale(%3)\"%4>%5</g>")
        .arg(x).arg(y).arg(scale).arg(attributes, m.captured(2))
        .toUtf8();
}

// A glyph of the icon folder with its colour filled in; the glyphs draw in
// "currentColor" on a 24-unit grid.
QByteArray glyph(const QDir &icons, const QString &name, const QColor &colour)
{
    QFile file(icons.filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "missing icon " << file.fileName() << '\n';
        return QByteArray();
    }
    QByteArray svg = file.readAll().trimmed();
    svg.replace("currentColor", hex(colour).toLatin1());
    // Placed inside the disc: the glyph takes the middle 60 percent.
    return placed(svg, 8, 8, 1);
}

// A button picture: a disc (or rounded square) with a glyph on it.
QByteArray buttonPicture(const QDir &icons, const QString &name, const QColor &disc, const QColor &colour, int corner)
{
    const QString r = QString::number(40.0 * corner / 100.0);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\" width=\"40\" height=\"40\">"
                          "<rect width=\"40\" height=\"40\" rx=\"%1\" fill=\"%2\" fill-opacity=\"%3\"/>")
               .arg(r, hex(disc), opacity(disc))
               .toUtf8()
        + glyph(icons, name, colour) + "</svg>";
}

// A button with its normal, over and pressed drawings; `pressed` names the
// "_a" glyph where the button toggles a state. Keyboard users reach it by tab.
QSharedPointer<SkinElementSvg> button(const SkinElementSPtr &parent, const QDir &icons, const Theme &t, const QString &id,
                                      const QString &icon, const QString &label, double x, double y, int anchor)
{
    auto b = add<SkinElementSvg>(parent, SkinKind::Svg, id, x, y, t.button, t.button, anchor);
    const QString pressed = QFile::exists(icons.filePath(icon + QStringLiteral("_a.svg"))) ? icon + QStringLiteral("_a") : icon;
    b->svgNormal = buttonPicture(icons, icon, t.panel, t.text, t.corner);
    b->svgOver = buttonPicture(icons, icon, t.accent, t.text, t.corner);
    b->svgActive = buttonPicture(icons, pressed, t.accent, t.text, t.corner);
    b->handCursor = true;
    b->ariaLabel = label;
    b->ariaRole = QStringLiteral("button");
    b->altText = label;
    b->tabIndex = 0;
    return b;
}

QSharedPointer<SkinElementText> text(const SkinElementSPtr &parent, const Theme &t, const QString &id, const QString &content,
                                     double x, double y, float w, float h, int size, int anchor = TopLeft)
{
    auto e = add<SkinElementText>(parent, SkinKind::Text, id, x, y, w, h, anchor);
    e->text = content;
    e->textColor = t.text;
    e->backgroundEnabled = false;
    e->borderWidth = 0;
    e->fontSize = size;
    e->padding = 4;
    e->elide = true;
    return e;
}

// A panel's text of any length: it wraps, and what does not fit scrolls by wheel, touch and
// keys.
void scrolls(const QSharedPointer<SkinElementText> &e)
{
    e->wordWrap = true;
    e->elide = false;
    e->scrollBar = true;
}

// A size that follows the parent's, less a margin of pixels.
void widthLess(const QSharedPointer<SkinElementResizable> &e, int pixels)
{
    e->useWidthCSS = true;
    e->widthCSS = QStringLiteral("calc(100% - %1px)").arg(pixels);
}

void heightLess(const QSharedPointer<SkinElementResizable> &e, int pixels)
{
    e->useHeightCSS = true;
    e->heightCSS = QStringLiteral("calc(100% - %1px)").arg(pixels);
}

QSharedPointer<SkinElementRectangle> panel(const SkinElementSPtr &parent, const Theme &t, const QString &id, double x, double y,
                                           float w, float h, int anchor, int radius = 8)
{
    auto e = add<SkinElementRectangle>(parent, SkinKind::Rectangle, id, x, y, w, h, anchor);
    e->backgroundColor = t.panel;
    e->borderWidth = 0;
    e->borderRadius = radius;
    return e;
}

void percentWidth(const QSharedPointer<SkinElementResizable> &e)
{
    e->widthUnit = SkinUnit::Percent;
}

// The preview time of node pictures: fixed, so that a skin read back writes
// the same document (an unset time is read back as the epoch).
QDateTime previewTime()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

SkinSPtr newSkin(int width, int height)
{
    // The skin file names enumerations by keyword (a node image's projection
    // among them): without the tables they would be written empty.
    static const bool tables = (initEnumTables(), true);
    Q_UNUSED(tables);
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    skin->setSize(width, height);
    return skin;
}

SkinVariable *variable(const SkinSPtr &skin, const QString &name, int kind, const QString &init, const QString &description)
{
    auto *v = new SkinVariable;
    v->name = name;
    v->variableType = kind;
    v->initValue = init;
    v->description = description;
    skin->variables << v;
    return v;
}

// Exposes one colour of the scheme: the elements listed take it in the
// categories given (rectangle background 1, text background 5, text 9,
// map radar 24).
void exposeColour(const SkinSPtr &skin, const QString &title, const QColor &c, const QList<QPair<int, QStringList>> &uses)
{
    auto *x = new SkinExternalizedColor;
    x->title = title;
    x->withAlpha = c.alpha() != 255;
    auto *master = new SkinExternalizedSubColor;
    master->color = c;
    x->subColors << master;
    for (const auto &use : uses) {
        auto *s = new SkinExternalizedSubColor;
        s->color = c;
        s->colorCategory = use.first;
        s->skinElements = use.second;
        x->subColors << s;
    }
    skin->externalizedColors << x;
}

// The button and marker pictures take the scheme too: every exposed colour
// (and the accent, exposed here when the design has not yet) names the
// pictures that fill (discs) or stroke (glyphs) with it, as the skin
// editor's colour scan finds them.
void exposeSvgColours(const SkinSPtr &skin, const Theme &t)
{
    const bool accent = std::any_of(skin->externalizedColors.cbegin(), skin->externalizedColors.cend(),
                                    [](const SkinExternalizedColor *x) { return x->title == QLatin1String("Accent"); });
    if (!accent)
        exposeColour(skin, QStringLiteral("Accent"), t.accent, {});
    QList<SkinElementSvg *> pictures;
    const std::function<void(const SkinElementSPtr &)> walk = [&](const SkinElementSPtr &e) {
        if (auto *svg = dynamic_cast<SkinElementSvg *>(e.data()))
            pictures << svg;
        for (const SkinElementSPtr &c : e->children)
            walk(c);
    };
    walk(skin->root);
    for (SkinExternalizedColor *x : std::as_const(skin->externalizedColors)) {
        const QColor c = x->subColors.first()->color;
        const QByteArray fill = QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"").arg(hex(c), opacity(c)).toUtf8();
        const QByteArray stroke = QStringLiteral("stroke=\"%1\"").arg(hex(c)).toUtf8();
        QStringList fills, strokes;
        for (const SkinElementSvg *svg : std::as_const(pictures)) {
            const QByteArray all = svg->svgNormal + svg->svgOver + svg->svgActive;
            if (all.contains(fill))
                fills << svg->id;
            if (c.alpha() == 255 && all.contains(stroke))
                strokes << svg->id;
        }
        for (const auto &[category, ids] : {std::pair{30, fills}, std::pair{31, strokes}}) {
            if (ids.isEmpty())
                continue;
            auto *sub = new SkinExternalizedSubColor;
            sub->color = c;
            sub->colorCategory = category;
            sub->skinElements = ids;
            x->subColors << sub;
        }
    }
}

// One test of a logic block or an action filter: trigger, comparison, value.
struct Test
{
    const char *trigger, *comparison;
    QString value;
    QString variable = {}; // the skin variable a "variable" test reads
};

SkinElementLogicConditionSPtr condition(const Test &test)
{
    auto c = SkinElementLogicConditionSPtr::create(SkinElementLogicExpressionSPtr());
    c->logicTrigger = SkinVocabulary::value(SkinEnum::LogicTrigger, test.trigger, 0);
    c->logicComparison = SkinVocabulary::value(SkinEnum::LogicComparison, test.comparison, 0);
    c->compareValue = test.value;
    c->variableName = test.variable;
    return c;
}

// The element's block of a logic property, made on first use; a position
// block adds up the shifts of every state that holds.
SkinElementLogicBlockSPtr logicBlock(const SkinElementSPtr &e, const char *property)
{
    const int id = SkinVocabulary::value(SkinEnum::LogicProperty, property, 0);
    if (SkinElementLogicBlockSPtr block = e->logicBlock(id))
        return block;
    auto block = SkinElementLogicBlockSPtr::create(e, id);
    block->additiveMode = id == SkinLogicProperty::Position;
    e->logicBlocks << block;
    return block;
}

// Shifts `e` by dx, dy (in its own units) while the test holds: a logic
// block, so the skin editor shows and edits it.
void shiftWhenAll(const SkinElementSPtr &e, const QList<Test> &tests, double dx, double dy);
void shiftWhen(const SkinElementSPtr &e, const Test &test, double dx, double dy)
{
    shiftWhenAll(e, {test}, dx, dy);
}

// Shifts `e` by dx, dy while all the tests hold.
void shiftWhenAll(const SkinElementSPtr &e, const QList<Test> &tests, double dx, double dy)
{
    const SkinElementLogicBlockSPtr block = logicBlock(e, "position");
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->newValue = QStringLiteral("%1/%2").arg(dx).arg(dy);
    for (const Test &test : tests)
        expression->appendCondition(condition(test));
    block->appendExpression(expression);
}

// Moves `e` to x, y while the player is narrower than `width` pixels.
void whenNarrow(const SkinElementSPtr &e, int width, double x, double y)
{
    shiftWhen(e, {"playerwidth", "lower", QString::number(width)}, x - e->x, y - e->y);
}

// Shows or hides `e` while the test holds (else it keeps its design).
void visibleWhen(const SkinElementSPtr &e, const Test &test, bool visible)
{
    const SkinElementLogicBlockSPtr block = logicBlock(e, "visible");
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->newValue = visible ? QStringLiteral("true") : QStringLiteral("false");
    expression->appendCondition(condition(test));
    block->appendExpression(expression);
}

// An action that runs only while the test holds.
void actWhen(const SkinElementSPtr &e, const Test &test, const char *on, const char *what, const QString &value = QString(),
             const QString &value2 = QString(), const QString &target = QString())
{
    act(e, on, what, value, value2, target);
    const SkinElementActionSPtr a = e->actions.last();
    auto filter = SkinElementLogicExpressionSPtr::create(&a->filterExpressions, e);
    filter->appendCondition(condition(test));
    a->filterExpressions << filter;
}

// The projection button goes to the little planet and, pressed again, back
// to the flat view: the test reads the projection before either change,
// which keeps it until its blend is over.
void projectionToggle(const SkinElementSPtr &b)
{
    actWhen(b, {"projection", "equal", QStringLiteral("9")}, "click", "changeprojection", QStringLiteral("4"), QStringLiteral("1"));
    actWhen(b, {"projection", "notequal", QStringLiteral("9")}, "click", "changeprojection", QStringLiteral("9"), QStringLiteral("1"));
}

// The panels of a skin that take turns: opening one closes the others.
// Dialogs also raise the veil, a shade under them that closes them all on a
// tap beside them and on Escape.
struct Panels
{
    QStringList all;
    QStringList dialogs;
    QString veil;
};

void opens(const SkinElementSPtr &e, const QString &id, const Panels &panels, bool toggle)
{
    for (const QString &other : panels.all) {
        if (other != id)
            act(e, "click", "hide", QString(), QString(), other);
    }
    act(e, "click", toggle ? "togglevisible" : "show", QString(), QString(), id);
    if (!panels.veil.isEmpty() && panels.dialogs.contains(id))
        act(e, "click", "show", QString(), QString(), panels.veil);
}

SkinElementSPtr veil(const SkinElementSPtr &parent, const Panels &panels)
{
    auto shade = add<SkinElementRectangle>(parent, SkinKind::Rectangle, panels.veil, 0, 0, 100, 100);
    shade->widthUnit = SkinUnit::Percent;
    shade->heightUnit = SkinUnit::Percent;
    shade->backgroundColor = QColor(0, 0, 0, 80);
    shade->borderWidth = 0;
    shade->visible = false;
    shade->zIndex = 9;
    shade->ariaHidden = true;
    shade->keyCode = Qt::Key_Escape;
    for (const QString &id : panels.all)
        act(shade, "click", "hide", QString(), QString(), id);
    act(shade, "click", "hide", QString(), QString(), panels.veil);
    return shade;
}

// What the VR button says where the browser cannot show VR; the button
// enters VR where it can and shows this where it cannot.
SkinElementSPtr vrMessage(const SkinElementSPtr &parent, const Theme &t, double x, double y, int anchor)
{
    auto message = text(parent, t, QStringLiteral("vr_message"),
                        QStringLiteral("VR needs a headset and a browser that supports WebXR."), x, y, 260, 52, 14, anchor);
    message->backgroundEnabled = true;
    message->backgroundColor = t.panel;
    message->borderRadius = 8;
    message->wordWrap = true;
    message->elide = false;
    message->padding = 8;
    message->visible = false;
    message->zIndex = 10;
    message->ariaRole = QStringLiteral("status");
    act(message, "click", "hide", QString(), QString(), QStringLiteral("vr_message"));
    return message;
}

void vrButton(const SkinElementSPtr &b, const Panels &panels)
{
    actWhen(b, {"vravailable", "equal", QStringLiteral("true")}, "click", "entervr");
    for (const QString &other : panels.all) {
        if (other != QLatin1String("vr_message"))
            actWhen(b, {"vravailable", "equal", QStringLiteral("false")}, "click", "hide", QString(), QString(), other);
    }
    actWhen(b, {"vravailable", "equal", QStringLiteral("false")}, "click", "togglevisible", QString(), QString(),
            QStringLiteral("vr_message"));
}

// The sound button shows whether the visitor muted the tour: the muted glyph
// lies over it while the player says so, kept in step by a line of code that
// follows the player's mute state.
void soundState(const SkinSPtr &skin, const SkinElementSPtr &b, const QDir &icons, const Theme &t)
{
    variable(skin, QStringLiteral("sound_muted"), 2, QStringLiteral("false"), QStringLiteral("Whether the visitor muted the tour"));
    auto mark = add<SkinElementSvg>(b, SkinKind::Svg, QStringLiteral("sound_muted_mark"), 0, 0, t.button, t.button);
    mark->svgNormal = buttonPicture(icons, QStringLiteral("sound_a"), t.panel, t.text, t.corner);
    mark->svgOver = buttonPicture(icons, QStringLiteral("sound_a"), t.accent, t.text, t.corner);
    mark->svgActive = mark->svgOver;
    mark->permeable = true;
    mark->ariaHidden = true;
    mark->visible = false;
    visibleWhen(mark, {"variable", "equal", QStringLiteral("true"), QStringLiteral("sound_muted")}, true);
    auto code = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("sound_state"), 0, 0, 0, 0);
    code->permeable = true;
    code->code = QStringLiteral("var fhSoundState = function() { player.setVariableValue('sound_muted', player.isMuted()); };"
                                "player.addListener('mutedchanged', fhSoundState); fhSoundState();");
}

// A switch of the gyroscope, shown only where the device reports its orientation.
void gyroButton(const SkinElementSPtr &b)
{
    visibleWhen(b, {"gyroavailable", "equal", QStringLiteral("false")}, false);
    act(b, "click", "gyro", QStringLiteral("2"));
}

// The menu of the tour's languages, from a cloner.
QSharedPointer<SkinElementRectangle> languageMenu(const SkinElementSPtr &root, const Theme &t, double x, double y, int anchor)
{
    auto languages = panel(root, t, QStringLiteral("language_menu"), x, y, 160, 140, anchor);
    languages->visible = false;
    languages->ariaRole = QStringLiteral("menu");
    auto languageCloner = add<SkinElementCloner>(languages, SkinKind::Cloner, QStringLiteral("language_cloner"), 4, 4, 152, 28);
    languageCloner->clonerSource = SkinVocabulary::value(SkinEnum::ClonerSource, "translations", 2);
    languageCloner->clonerDirection = 1;
    auto languageItem = text(languageCloner, t, QStringLiteral("language_item"), QStringLiteral("$ctitle"), 0, 0, 152, 28, 14);
    languageItem->handCursor = true;
    languageItem->ariaRole = QStringLiteral("menuitem");
    languageItem->tabIndex = 0;
    act(languageItem, "click", "changelanguage", QStringLiteral("$ctag"));
    // A pick is the menu's end.
    act(languageItem, "click", "hide", QString(), QString(), QStringLiteral("language_menu"));
    return languages;
}

// The floor plan panel with the radar of the current view; the plan sits in
// the middle of it, the panel's colour beside a plan of another aspect.
QSharedPointer<SkinElementRectangle> floorPlan(const SkinElementSPtr &root, const Theme &t, double x, double y, float w, float h, int anchor)
{
    auto mapPanel = panel(root, t, QStringLiteral("map_panel"), x, y, w, h, anchor);
    mapPanel->visible = false;
    // A landmark for assistive technology, named as its button is.
    mapPanel->ariaRole = QStringLiteral("region");
    mapPanel->ariaLabel = QStringLiteral("Floor plan");
    auto plan = add<SkinElementMap>(mapPanel, SkinKind::Map, QStringLiteral("floorplan"), 6, 6, w - 12, h - 12);
    plan->mapId = QStringLiteral("_firstfloorplan");
    plan->isFloorplan = true;
    plan->simpleFloorplan = true;
    plan->radarEnabled = true;
    plan->radarColor = t.accent;
    plan->radarSize = 60;
    plan->borderWidth = 0;
    plan->backgroundEnabled = false;
    plan->floorplanAlignment = 4;
    plan->ariaRole = QStringLiteral("group");
    plan->ariaLabel = QStringLiteral("Floor plan");
    return mapPanel;
}

// A frame under a thumbnail in the accent colour, shown on the current node.
void currentMark(const SkinElementSPtr &cloner, const Theme &t, double x, double y, float w, float h, int radius)
{
    auto mark = add<SkinElementRectangle>(cloner, SkinKind::Rectangle, QStringLiteral("thumbnail_current"), x, y, w, h);
    mark->backgroundColor = t.accent;
    mark->borderWidth = 0;
    mark->borderRadius = radius;
    mark->visible = false;
    mark->permeable = true;
    visibleWhen(mark, {"active", "equal", QStringLiteral("true")}, true);
}

QString hotspotIcon(const QString &id)
{
    if (id == QLatin1String("ht_node"))
        return QStringLiteral("node");
    if (id == QLatin1String("ht_url"))
        return QStringLiteral("url");
    if (id == QLatin1String("ht_info"))
        return QStringLiteral("info");
    if (id == QLatin1String("ht_image"))
        return QStringLiteral("image");
    if (id == QLatin1String("ht_pdf"))
        return QStringLiteral("pdf");
    return QStringLiteral("video");
}

// What a click on a hotspot of a popup kind opens in the full skin.
struct Popups
{
    QString info, image, video, pdf; // element ids; empty: none
    Panels panels;                   // the popups take turns with these
    // What the popups show; the click fills them from its own hotspot, so
    // that they do not depend on a hover first (a tap, a key) and a hidden
    // popup asks for nothing while the pointer crosses other hotspots.
    QString infoText, imageFile, videoPlayer, pdfViewer;
};

bool isServiceVideo(const QString &id)
{
    return id == QLatin1String("ht_video_youtube") || id == QLatin1String("ht_video_vimeo");
}

// One template per default skin id: a marker, the hotspot title as a tooltip
// while the pointer is over it, and the click the kind calls for.
void hotspotTemplates(const SkinSPtr &skin, const QDir &icons, const Theme &t, const Popups &popups, QStringList &tipIds)
{
    for (const QString &id : defaultHotspotIds()) {
        auto hotspot = add(skin->root, SkinKind::Hotspot, id, 0, 0, 0, 0);
        const int size = std::max(32, t.button);
        auto marker = add<SkinElementSvg>(hotspot, SkinKind::Svg, id + QStringLiteral("_marker"), -size / 2, -size / 2, size, size);
        marker->svgNormal = buttonPicture(icons, hotspotIcon(id), t.panel, t.text, 50);
        marker->svgOver = buttonPicture(icons, hotspotIcon(id), t.accent, t.text, 50);
        marker->handCursor = true;
        marker->ariaRole = QStringLiteral("button");
        marker->ariaLabel = QStringLiteral("$hs");
        marker->tabIndex = 0;
        const QString tipId = id + QStringLiteral("_tooltip");
        auto tip = text(hotspot, t, tipId, QStringLiteral("$hs"), -100, size / 2 + 4, 200, 26, 14);
        tip->backgroundEnabled = true;
        tip->backgroundColor = t.panel;
        tip->borderRadius = 4;
        tip->textAlign = 1;
        tip->visible = false;
        tip->ariaHidden = true;
        tipIds << tipId;
        act(marker, "enter", "show", QString(), QString(), tipId);
        act(marker, "leave", "hide", QString(), QString(), tipId);
        // A tap leaves no pointer that could leave the marker.
        act(marker, "click", "hide", QString(), QString(), tipId);
        if (id == QLatin1String("ht_node")) {
            act(marker, "click", "gotonext", QStringLiteral("$hu"), QStringLiteral("$ht"));
        } else if (id == QLatin1String("ht_url")) {
            act(marker, "click", "gotourl", QStringLiteral("$hu"), QStringLiteral("$ht"));
        } else {
            const bool info = id == QLatin1String("ht_info");
            const QString popup = info ? popups.info
                                : id == QLatin1String("ht_image") ? popups.image
                                : id == QLatin1String("ht_pdf") ? popups.pdf
                                : isServiceVideo(id) ? QString()
                                                     : popups.video;
            const QString content = info ? popups.infoText
                                  : id == QLatin1String("ht_image") ? popups.imageFile
                                  : id == QLatin1String("ht_pdf") ? popups.pdfViewer
                                                                   : popups.videoPlayer;
            if (!popup.isEmpty()) {
                if (!content.isEmpty())
                    act(marker, "click", "settext", info ? QStringLiteral("<b>$hs</b><br>$hd") : QStringLiteral("$hu"), QString(),
                        content);
                opens(marker, popup, popups.panels, false);
            } else if (!info)
                act(marker, "click", "gotourl", QStringLiteral("$hu"), QStringLiteral("_blank"));
        }
    }
}

// On very large players (a 4K screen at one pixel per CSS pixel) the
// interface grows with them: everything but the hotspot templates moves into
// a container that fills the player and that, from 2560 pixels wide, is half
// as large and drawn twice as large from its top left corner. The container
// lets the pointer through to the panorama.
SkinSPtr largeScreens(const SkinSPtr &skin)
{
    auto ui = QSharedPointer<SkinElementContainer>(
        SkinElement::create(SkinKind::Container, skin).dynamicCast<SkinElementContainer>());
    ui->id = QStringLiteral("ui");
    ui->width = 100;
    ui->height = 100;
    ui->widthUnit = SkinUnit::Percent;
    ui->heightUnit = SkinUnit::Percent;
    ui->center = TopLeft;
    ui->permeable = true;
    const QList<SkinElementSPtr> children = skin->root->children;
    skin->root->insertChildAt(0, ui);
    for (const SkinElementSPtr &c : children) {
        if (c->kind() != SkinKind::Hotspot)
            c->setParent(ui, -1);
    }
    const auto whenWide = [&](const char *property, const QString &value) {
        auto block = SkinElementLogicBlockSPtr::create(ui, SkinVocabulary::value(SkinEnum::LogicProperty, property, 0));
        auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
        expression->newValue = value;
        auto condition = SkinElementLogicConditionSPtr::create(SkinElementLogicExpressionSPtr());
        condition->logicTrigger = SkinVocabulary::value(SkinEnum::LogicTrigger, "playerwidth", 0);
        condition->logicComparison = SkinVocabulary::value(SkinEnum::LogicComparison, "greaterequal", 3);
        condition->compareValue = QStringLiteral("2560");
        expression->appendCondition(condition);
        block->appendExpression(expression);
        ui->logicBlocks << block;
    };
    whenWide("size", QStringLiteral("50/50"));
    whenWide("scaling", QStringLiteral("2/2"));
    return skin;
}

// A round button row along one edge; returns the ids.
struct Row
{
    int anchor;
    double x, y, step; // first place and distance (negative: leftwards)
    int n = 0;
    double nextX() { return x + step * n++; }
};

// ---- the designs ---------------------------------------------------------

// Minimal: the node title and a few round buttons in a corner.
SkinSPtr minimal(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(1024, 600);
    const SkinElementSPtr root = skin->root;
    auto title = text(root, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 12, 12, 60, 32, 18);
    percentWidth(title);
    title->ariaRole = QStringLiteral("heading");
    title->backgroundEnabled = true;
    title->backgroundColor = t.panel;
    title->borderRadius = 6;
    title->autoSize = true;
    // As wide as its text, up to the player's width beside the margins; a longer one ends in "…".
    title->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
    title->cssStylesInner = QStringLiteral("text-overflow: ellipsis;");
    Row row{BottomRight, 12, 12, t.button + 8.0};
    auto full = button(root, icons, t, QStringLiteral("button_fullscreen"), QStringLiteral("fullscreen"), QStringLiteral("Full screen"),
                       row.nextX(), 12, BottomRight);
    act(full, "click", "togglefullscreen");
    auto rotate = button(root, icons, t, QStringLiteral("button_autorotate"), QStringLiteral("autorotate"),
                         QStringLiteral("Auto rotate"), row.nextX(), 12, BottomRight);
    act(rotate, "click", "toggleautorotate");
    auto info = button(root, icons, t, QStringLiteral("button_info"), QStringLiteral("info"), QStringLiteral("About this view"),
                       row.nextX(), 12, BottomRight);
    gyroButton(button(root, icons, t, QStringLiteral("button_gyro"), QStringLiteral("gyro"), QStringLiteral("Gyroscope"), row.nextX(), 12,
                      BottomRight));
    const Panels panels{{QStringLiteral("info_panel"), QStringLiteral("hotspot_panel")},
                        {QStringLiteral("info_panel"), QStringLiteral("hotspot_panel")},
                        QStringLiteral("popup_veil")};
    veil(root, panels);
    // The node's information from its button, a hotspot's own from the hotspot.
    const auto dialog = [&](const QString &id, const QString &textId, const QString &content, const QString &label) {
        auto box = panel(root, t, id, 12, 12 + t.button + 12, 320, 140, BottomRight);
        // On a phone narrower than the box it keeps the window's margins.
        box->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
        box->visible = false;
        box->zIndex = 10;
        box->ariaRole = QStringLiteral("dialog");
        box->ariaLabel = label;
        auto words = text(box, t, textId, content, 8, 8, 304 - t.button - 8, 124, 14);
        widthLess(words, 24 + t.button);
        scrolls(words);
        act(box, "click", "hide", QString(), QString(), id);
        act(box, "click", "hide", QString(), QString(), panels.veil);
        // A keyboard visitor closes it as every dialog closes.
        auto close = button(box, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
        close->zIndex = 1;
        act(close, "click", "hide", QString(), QString(), id);
        act(close, "click", "hide", QString(), QString(), panels.veil);
    };
    dialog(QStringLiteral("info_panel"), QStringLiteral("info_text"), QStringLiteral("$ut<br>$ud"), QStringLiteral("About this view"));
    dialog(QStringLiteral("hotspot_panel"), QStringLiteral("hotspot_text"), QString(), QStringLiteral("Information"));
    opens(info, QStringLiteral("info_panel"), panels, false);
    QStringList tips;
    Popups popups{QStringLiteral("hotspot_panel"), {}, {}, {}, panels};
    popups.infoText = QStringLiteral("hotspot_text");
    hotspotTemplates(skin, icons, t, popups, tips);
    exposeColour(skin, QStringLiteral("Panel"), t.panel, {{5, QStringList{"node_title"} + tips}, {1, {"info_panel", "hotspot_panel"}}});
    exposeColour(skin, QStringLiteral("Text"), t.text, {{9, QStringList{"node_title", "info_text", "hotspot_text"} + tips}});
    exposeSvgColours(skin, t);
    return skin;
}

// A popup in the middle of the window with a close button; `content` adds
// what it shows.
SkinElementSPtr popup(const SkinElementSPtr &root, const QDir &icons, const Theme &t, const QString &id, const QString &label,
                      const QString &veilId)
{
    auto frame = panel(root, t, id, 0, 0, 80, 70, TopLeft, 10);
    frame->widthUnit = SkinUnit::Percent;
    frame->heightUnit = SkinUnit::Percent;
    frame->x = 10;
    frame->y = 15;
    frame->setXUnit(SkinUnit::Percent);
    frame->setYUnit(SkinUnit::Percent);
    frame->visible = false;
    frame->ariaRole = QStringLiteral("dialog");
    frame->ariaLabel = label;
    frame->zIndex = 10;
    auto close = button(frame, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
    // Above what the popup shows, so a long title cannot cover it.
    close->zIndex = 1;
    act(close, "click", "hide", QString(), QString(), id);
    act(close, "click", "hide", QString(), QString(), veilId);
    return frame;
}

// Full: title and description, thumbnails, floor plan with radar, popups and
// every player switch. `index` puts the thumbnails in a column on the left.
// The sound, language and floor-plan buttons show only on a tour that has
// what they open, and the row closes up behind them.
SkinSPtr full(const QDir &icons, const Theme &t, bool index)
{
    SkinSPtr skin = newSkin(1280, 720);
    const SkinElementSPtr root = skin->root;
    variable(skin, QStringLiteral("vis_thumbnails"), 2, QStringLiteral("false"), QStringLiteral("Whether the thumbnail menu is open"));
    const Panels panels{{QStringLiteral("language_menu"), QStringLiteral("map_panel"), QStringLiteral("thumbnail_menu"),
                         QStringLiteral("vr_message"), QStringLiteral("popup_info"), QStringLiteral("popup_node_info"),
                         QStringLiteral("popup_image"), QStringLiteral("popup_video"), QStringLiteral("popup_pdf")},
                        {QStringLiteral("popup_info"), QStringLiteral("popup_node_info"), QStringLiteral("popup_image"),
                         QStringLiteral("popup_video"), QStringLiteral("popup_pdf")},
                        QStringLiteral("popup_veil")};

    // Narrow enough for the smallest phones beside its margin.
    auto header = panel(root, t, QStringLiteral("header"), 12, 12, 336, 64, TopLeft);
    header->cssStyles = QStringLiteral("max-width: calc(100% - 24px);");
    auto title = text(header, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 8, 6, 320, 28, 20);
    widthLess(title, 16);
    title->ariaRole = QStringLiteral("heading");
    title->fontWeight = SkinVocabulary::value(SkinEnum::FontWeight, "bold", title->fontWeight);
    auto description = text(header, t, QStringLiteral("node_description"), QStringLiteral("$ud"), 8, 34, 320, 24, 14);
    widthLess(description, 16);
    description->textColor = t.text.darker(115);

    // Buttons along the bottom right, those a tour may lack last; the menu
    // of languages opens above its button.
    Row row{BottomRight, 12, 12, t.button + 8.0};
    struct Spec { const char *id, *icon, *label; };
    const Spec specs[] = {
        {"button_fullscreen", "fullscreen", "Full screen"},
        {"button_autorotate", "autorotate", "Auto rotate"},
        {"button_projection", "projection", "Change projection"},
        {"button_vr", "vr", "Enter VR"},
        {"button_info", "info", "About this view"},
        {"button_thumbnails", "menu", "All views"},
        {"button_sound", "sound", "Sound on or off"},
        {"button_language", "language", "Language"},
        {"button_map", "map", "Floor plan"},
        {"button_gyro", "gyro", "Gyroscope"},
    };
    QMap<QString, SkinElementSPtr> buttons;
    for (const Spec &s : specs) {
        auto b = button(root, icons, t, QLatin1String(s.id), QLatin1String(s.icon), QLatin1String(s.label), row.nextX(), 12, BottomRight);
        buttons.insert(QLatin1String(s.id), b);
    }
    // Where the row does not fit, its last four buttons make a second row
    // above the first, and what opens above the row moves up with it.
    const int narrow = 24 + int(std::size(specs) * row.step);
    const double lift = row.step;
    for (int i = 5; i < int(std::size(specs)); ++i)
        whenNarrow(buttons[QLatin1String(specs[i].id)], narrow, 12 + (i - 5) * row.step, 12 + lift);
    const Test silent{"hassounds", "equal", QStringLiteral("false")};
    const Test oneLanguage{"numtranslations", "equal", QStringLiteral("0")};
    const Test noPlan{"hasfloorplan", "equal", QStringLiteral("false")};
    visibleWhen(buttons["button_sound"], silent, false);
    visibleWhen(buttons["button_language"], oneLanguage, false);
    visibleWhen(buttons["button_map"], noPlan, false);
    // A list of one node is no menu: a single node's tour has none, and the row closes up.
    const Test oneNode{"nodescount", "lowerequal", QStringLiteral("1")};
    visibleWhen(buttons["button_thumbnails"], oneNode, false);
    for (const char *after : {"button_sound", "button_language", "button_map", "button_gyro"})
        shiftWhen(buttons[QLatin1String(after)], oneNode, -row.step, 0);
    shiftWhen(buttons["button_language"], silent, -row.step, 0);
    shiftWhen(buttons["button_map"], silent, -row.step, 0);
    shiftWhen(buttons["button_map"], oneLanguage, -row.step, 0);
    for (const Test &missing : {silent, oneLanguage, noPlan})
        shiftWhen(buttons["button_gyro"], missing, -row.step, 0);
    gyroButton(buttons["button_gyro"]);
    // The VR button shows only where VR can start; the row closes up behind
    // it, the second row of a narrow player apart.
    const Test noVr{"vravailable", "equal", QStringLiteral("false")};
    visibleWhen(buttons["button_vr"], noVr, false);
    shiftWhen(buttons["button_info"], noVr, -row.step, 0);
    for (int i = 5; i < int(std::size(specs)); ++i)
        shiftWhenAll(buttons[QLatin1String(specs[i].id)], {noVr, {"playerwidth", "greaterequal", QString::number(narrow)}}, -row.step, 0);
    act(buttons["button_fullscreen"], "click", "togglefullscreen");
    act(buttons["button_autorotate"], "click", "toggleautorotate");
    projectionToggle(buttons["button_projection"]);
    vrButton(buttons["button_vr"], panels);
    act(buttons["button_sound"], "click", "togglemuted", QString(), QString(), QStringLiteral("_all"));
    soundState(skin, buttons["button_sound"], icons, t);
    auto message = vrMessage(root, t, 12, 12 + t.button + 12, BottomRight);
    whenNarrow(message, narrow, message->x, message->y + lift);

    auto languages = languageMenu(root, t, 12 + 5 * row.step, 12 + t.button + 8, BottomRight);
    opens(buttons["button_language"], QStringLiteral("language_menu"), panels, true);
    whenNarrow(languages, narrow, 12, languages->y + lift);

    auto mapPanel = floorPlan(root, t, 12, 12 + t.button + 12, 300, 220, BottomRight);
    opens(buttons["button_map"], QStringLiteral("map_panel"), panels, true);
    whenNarrow(mapPanel, narrow, mapPanel->x, mapPanel->y + lift);

    // Thumbnails of the nodes; the cloner's tag filter is exposed, so the
    // output settings choose which nodes it lists.
    auto menu = panel(root, t, QStringLiteral("thumbnail_menu"), 12, 12 + t.button + 12, 0, 0, index ? TopLeft : BottomLeft);
    if (index) {
        menu->y = 88;
        menu->width = 148;
        menu->height = 60;
        menu->heightUnit = SkinUnit::Percent;
    } else {
        menu->width = 70;
        menu->widthUnit = SkinUnit::Percent;
        menu->height = 112;
    }
    menu->visible = false;
    menu->ariaRole = QStringLiteral("menu");
    menu->ariaLabel = QStringLiteral("All views");
    if (!index)
        whenNarrow(menu, narrow, menu->x, menu->y + lift);
    auto scroll = add<SkinElementScrollarea>(menu, SkinKind::Scrollarea, QStringLiteral("thumbnail_scroll"), 4, 4, 100, 100);
    scroll->widthUnit = SkinUnit::Percent;
    scroll->heightUnit = SkinUnit::Percent;
    scroll->borderWidth = 0;
    scroll->backgroundEnabled = false;
    scroll->scrollbarsWidth = 6;
    auto cloner = add<SkinElementCloner>(scroll, SkinKind::Cloner, QStringLiteral("thumbnail_cloner"), 0, 0, 136, 100);
    cloner->clonerSource = 0;
    cloner->clonerDirection = index ? 1 : 0;
    cloner->clonerExpose = true;
    cloner->clonerExposeDescription = QStringLiteral("Tags of the nodes in the thumbnail menu (empty: all)");
    currentMark(cloner, t, 1, 1, 134, 78, 8);
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("thumbnail_image"), 4, 4, 128, 72);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 6;
    thumb->handCursor = true;
    thumb->ariaRole = QStringLiteral("menuitem");
    thumb->ariaLabel = QStringLiteral("$ut");
    thumb->tabIndex = 0;
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    // As high as a line of its size with the padding, so that it cuts no letters.
    auto thumbTitle = text(cloner, t, QStringLiteral("thumbnail_title"), QStringLiteral("$ut"), 4, 76, 128, 24, 12);
    thumbTitle->ariaHidden = true;
    opens(buttons["button_thumbnails"], QStringLiteral("thumbnail_menu"), panels, true);

    // Popups of the hotspots: information, picture, video and document.
    // What they show starts below their close button.
    veil(root, panels);
    auto info = popup(root, icons, t, QStringLiteral("popup_info"), QStringLiteral("Information"), panels.veil);
    auto infoText = text(info, t, QStringLiteral("popup_info_text"), QString(), 16, 56, 90, 70, 16);
    infoText->widthUnit = SkinUnit::Percent;
    widthLess(infoText, 32);
    heightLess(infoText, 72);
    scrolls(infoText);
    opens(buttons["button_info"], QStringLiteral("popup_node_info"), panels, false);
    auto nodeInfo = popup(root, icons, t, QStringLiteral("popup_node_info"), QStringLiteral("About this view"), panels.veil);
    auto nodeText = text(nodeInfo, t, QStringLiteral("popup_node_text"), QStringLiteral("<b>$ut</b><br>$ud<br>$ui"), 16, 56, 90, 70, 16);
    nodeText->widthUnit = SkinUnit::Percent;
    widthLess(nodeText, 32);
    heightLess(nodeText, 72);
    scrolls(nodeText);
    auto imagePopup = popup(root, icons, t, QStringLiteral("popup_image"), QStringLiteral("Picture"), panels.veil);
    auto picture = add<SkinElementExternal>(imagePopup, SkinKind::External, QStringLiteral("popup_image_file"), 16, 56, 90, 70);
    picture->widthUnit = SkinUnit::Percent;
    picture->heightUnit = SkinUnit::Percent;
    picture->externalScaling = SkinVocabulary::value(SkinEnum::ScalingMode, "min", 1);
    picture->borderWidth = 0;
    picture->backgroundEnabled = false;
    picture->altText = QStringLiteral("$hs");
    auto videoPopup = popup(root, icons, t, QStringLiteral("popup_video"), QStringLiteral("Video"), panels.veil);
    // The hotspot's video, with the browser's controls; closing the popup
    // takes it away, so that it stops.
    auto video = add<SkinElementVideo>(videoPopup, SkinKind::Video, QStringLiteral("popup_video_player"), 16, 56, 90, 70);
    video->widthUnit = SkinUnit::Percent;
    video->heightUnit = SkinUnit::Percent;
    video->videoType = SkinVocabulary::value(SkinEnum::VideoType, "url", 1);
    video->videoControls = true;
    video->autoplay = true;
    video->ariaLabel = QStringLiteral("Video");
    auto pdfPopup = popup(root, icons, t, QStringLiteral("popup_pdf"), QStringLiteral("Document"), panels.veil);
    // The hotspot's document in the document viewer the tour brings along.
    auto pdf = add<SkinElementPdf>(pdfPopup, SkinKind::Pdf, QStringLiteral("popup_pdf_viewer"), 16, 56, 90, 70);
    pdf->widthUnit = SkinUnit::Percent;
    pdf->heightUnit = SkinUnit::Percent;
    pdf->borderWidth = 0;
    pdf->ariaLabel = QStringLiteral("Document");
    for (const SkinElementSPtr &stop : {root->findById(QStringLiteral("popup_video_close"), false), root->findById(panels.veil, false)})
        act(stop, "click", "settext", QString(), QString(), QStringLiteral("popup_video_player"));

    QStringList tips;
    Popups popups{QStringLiteral("popup_info"), QStringLiteral("popup_image"), QStringLiteral("popup_video"), QStringLiteral("popup_pdf"),
                  panels};
    popups.infoText = QStringLiteral("popup_info_text");
    popups.imageFile = QStringLiteral("popup_image_file");
    popups.videoPlayer = QStringLiteral("popup_video_player");
    popups.pdfViewer = QStringLiteral("popup_pdf_viewer");
    hotspotTemplates(skin, icons, t, popups, tips);
    const QStringList panelIds{"header", "language_menu", "map_panel", "thumbnail_menu", "popup_info", "popup_node_info",
                               "popup_image", "popup_video", "popup_pdf"};
    exposeColour(skin, QStringLiteral("Panel"), t.panel, {{1, panelIds}, {5, QStringList{"vr_message"} + tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text,
                 {{9, QStringList{"node_title", "thumbnail_title", "language_item", "popup_info_text", "popup_node_text", "vr_message"}
                          + tips}});
    exposeColour(skin, QStringLiteral("Accent"), t.accent, {{24, {"floorplan"}}, {1, {"thumbnail_current"}}});
    exposeSvgColours(skin, t);
    return skin;
}

// Phone first: a bar along the bottom with large touch targets and a
// scrolling strip of thumbnails above it.
SkinSPtr phone(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(390, 844);
    const SkinElementSPtr root = skin->root;
    const Panels panels{{QStringLiteral("thumbnail_menu"), QStringLiteral("info_sheet"), QStringLiteral("hotspot_sheet"),
                         QStringLiteral("vr_message"), QStringLiteral("language_menu"), QStringLiteral("map_panel")},
                        {QStringLiteral("info_sheet"), QStringLiteral("hotspot_sheet")},
                        QStringLiteral("popup_veil")};
    auto top = panel(root, t, QStringLiteral("title_bar"), 0, 0, 100, 52, TopLeft, 0);
    top->widthUnit = SkinUnit::Percent;
    auto title = text(top, t, QStringLiteral("node_title"), QStringLiteral("$ut"), 5, 10, 90, 32, 18);
    title->setXUnit(SkinUnit::Percent);
    title->widthUnit = SkinUnit::Percent;
    title->ariaRole = QStringLiteral("heading");
    auto bar = panel(root, t, QStringLiteral("bottom_bar"), 0, 0, 100, t.button + 16, BottomLeft, 0);
    bar->widthUnit = SkinUnit::Percent;
    // Five targets spread over the bar.
    struct Spec { const char *id, *icon, *label; double percent; };
    const Spec specs[] = {{"button_thumbnails", "menu", "All views", 10},
                          {"button_info", "info", "About this view", 30},
                          {"button_autorotate", "autorotate", "Auto rotate", 50},
                          {"button_vr", "vr", "Enter VR", 70},
                          {"button_fullscreen", "fullscreen", "Full screen", 90}};
    QMap<QString, SkinElementSPtr> buttons;
    for (const Spec &s : specs) {
        auto b = button(bar, icons, t, QLatin1String(s.id), QLatin1String(s.icon), QLatin1String(s.label), 0, 8, TopLeft);
        b->xPosCSS = QStringLiteral("calc(%1% - %2px)").arg(s.percent).arg(t.button / 2);
        b->useXPosCSS = true;
        buttons.insert(QLatin1String(s.id), b);
    }
    act(buttons["button_fullscreen"], "click", "togglefullscreen");
    act(buttons["button_autorotate"], "click", "toggleautorotate");
    vrButton(buttons["button_vr"], panels);
    // Only where VR can start; the node menu only on a tour of more than one node.
    visibleWhen(buttons["button_vr"], {"vravailable", "equal", QStringLiteral("false")}, false);
    visibleWhen(buttons["button_thumbnails"], {"nodescount", "lowerequal", QStringLiteral("1")}, false);
    vrMessage(root, t, 0, t.button + 28, BottomCenter);

    // What a tour may have, in a column below the title on the right: each
    // button shows only where the tour has what it opens, and the column
    // closes up behind the missing ones.
    const double step = t.button + 8.0;
    struct Side { const char *id, *icon, *label; };
    const Side side[] = {{"button_sound", "sound", "Sound on or off"},
                         {"button_language", "language", "Language"},
                         {"button_map", "map", "Floor plan"},
                         {"button_gyro", "gyro", "Gyroscope"}};
    for (int i = 0; i < int(std::size(side)); ++i)
        buttons.insert(QLatin1String(side[i].id), button(root, icons, t, QLatin1String(side[i].id), QLatin1String(side[i].icon),
                                                         QLatin1String(side[i].label), 12, 64 + i * step, TopRight));
    const Test silent{"hassounds", "equal", QStringLiteral("false")};
    const Test oneLanguage{"numtranslations", "equal", QStringLiteral("0")};
    const Test noPlan{"hasfloorplan", "equal", QStringLiteral("false")};
    const std::pair<const char *, Test> lacks[] = {{"button_sound", silent}, {"button_language", oneLanguage}, {"button_map", noPlan}};
    for (int i = 0; i < int(std::size(lacks)); ++i) {
        visibleWhen(buttons[QLatin1String(lacks[i].first)], lacks[i].second, false);
        for (int j = i + 1; j < int(std::size(side)); ++j)
            shiftWhen(buttons[QLatin1String(side[j].id)], lacks[i].second, 0, -step);
    }
    act(buttons["button_sound"], "click", "togglemuted", QString(), QString(), QStringLiteral("_all"));
    soundState(skin, buttons["button_sound"], icons, t);
    gyroButton(buttons["button_gyro"]);
    languageMenu(root, t, 12 + step, 64, TopRight);
    opens(buttons["button_language"], QStringLiteral("language_menu"), panels, true);
    auto mapSheet = floorPlan(root, t, 0, t.button + 16, 390, 300, BottomLeft);
    mapSheet->widthUnit = SkinUnit::Percent;
    mapSheet->width = 100;
    // A phone held sideways has less height than the sheet: it stays below the title bar.
    mapSheet->cssStyles = QStringLiteral("max-height: calc(100% - %1px);").arg(top->height + bar->height + 4);
    const SkinElementSPtr sheetPlan = mapSheet->children.first();
    if (auto plan = sheetPlan.dynamicCast<SkinElementMap>()) {
        plan->cssStyles = QStringLiteral("max-height: calc(100% - 12px);");
        plan->widthUnit = SkinUnit::Percent;
        plan->width = 96;
        plan->x = 2;
        plan->setXUnit(SkinUnit::Percent);
    }
    opens(buttons["button_map"], QStringLiteral("map_panel"), panels, true);

    auto strip = panel(root, t, QStringLiteral("thumbnail_menu"), 0, t.button + 16, 100, 112, BottomLeft, 0);
    strip->widthUnit = SkinUnit::Percent;
    strip->visible = false;
    strip->ariaRole = QStringLiteral("menu");
    strip->ariaLabel = QStringLiteral("All views");
    auto scroll = add<SkinElementScrollarea>(strip, SkinKind::Scrollarea, QStringLiteral("thumbnail_scroll"), 0, 0, 100, 112);
    scroll->widthUnit = SkinUnit::Percent;
    scroll->borderWidth = 0;
    scroll->backgroundEnabled = false;
    scroll->verticalScrollbar = 0;
    scroll->scrollbarsWidth = 4;
    auto cloner = add<SkinElementCloner>(scroll, SkinKind::Cloner, QStringLiteral("thumbnail_cloner"), 0, 0, 144, 112);
    cloner->clonerSource = 0;
    cloner->clonerExpose = true;
    cloner->clonerExposeDescription = QStringLiteral("Tags of the nodes in the thumbnail strip (empty: all)");
    currentMark(cloner, t, 5, 5, 134, 78, 10);
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("thumbnail_image"), 8, 8, 128, 72);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 8;
    thumb->handCursor = true;
    thumb->ariaRole = QStringLiteral("menuitem");
    thumb->ariaLabel = QStringLiteral("$ut");
    thumb->tabIndex = 0;
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    text(cloner, t, QStringLiteral("thumbnail_title"), QStringLiteral("$ut"), 8, 82, 128, 24, 13)->ariaHidden = true;
    opens(buttons["button_thumbnails"], QStringLiteral("thumbnail_menu"), panels, true);

    veil(root, panels);
    // The node's information from its button, a hotspot's own from the hotspot.
    const auto sheet = [&](const QString &id, const QString &textId, const QString &content, const QString &label) {
        auto box = panel(root, t, id, 0, t.button + 16, 100, 40, BottomLeft, 12);
        box->widthUnit = SkinUnit::Percent;
        box->heightUnit = SkinUnit::Percent;
        box->visible = false;
        box->zIndex = 10;
        box->ariaRole = QStringLiteral("dialog");
        box->ariaLabel = label;
        auto close = button(box, icons, t, id + QStringLiteral("_close"), QStringLiteral("close"), QStringLiteral("Close"), 8, 8, TopRight);
        close->zIndex = 1;
        act(close, "click", "hide", QString(), QString(), id);
        act(close, "click", "hide", QString(), QString(), panels.veil);
        auto words = text(box, t, textId, content, 16, 56, 90, 65, 16);
        words->widthUnit = SkinUnit::Percent;
        widthLess(words, 32);
        heightLess(words, 64);
        scrolls(words);
    };
    sheet(QStringLiteral("info_sheet"), QStringLiteral("info_text"), QStringLiteral("<b>$ut</b><br>$ud<br>$ui"), QStringLiteral("About this view"));
    sheet(QStringLiteral("hotspot_sheet"), QStringLiteral("hotspot_text"), QString(), QStringLiteral("Information"));
    opens(buttons["button_info"], QStringLiteral("info_sheet"), panels, false);

    QStringList tips;
    Popups popups{QStringLiteral("hotspot_sheet"), {}, {}, {}, panels};
    popups.infoText = QStringLiteral("hotspot_text");
    hotspotTemplates(skin, icons, t, popups, tips);
    exposeColour(skin, QStringLiteral("Panel"), t.panel,
                 {{1, {"title_bar", "bottom_bar", "thumbnail_menu", "info_sheet", "hotspot_sheet", "language_menu", "map_panel"}},
                  {5, QStringList{"vr_message"} + tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text,
                 {{9, QStringList{"node_title", "thumbnail_title", "info_text", "hotspot_text", "vr_message", "language_item"} + tips}});
    exposeColour(skin, QStringLiteral("Accent"), t.accent, {{24, {"floorplan"}}, {1, {"thumbnail_current"}}});
    exposeSvgColours(skin, t);
    return skin;
}

// VR: hotspot markers large enough for controller rays and a node menu, a
// row of node pictures, that the player shows in front of the viewer.
SkinSPtr vr(const QDir &icons, const Theme &t)
{
    SkinSPtr skin = newSkin(1024, 512);
    const SkinElementSPtr root = skin->root;
    // Low enough to leave the hotspots near the horizon free for the rays.
    auto menu = panel(root, t, QStringLiteral("vr_node_menu"), 0, 0, 90, 184, BottomCenter, 16);
    menu->widthUnit = SkinUnit::Percent;
    menu->x = 0;
    menu->ariaRole = QStringLiteral("menu");
    // One row that pages: the arrows beside it go a page forwards and back.
    auto cloner = add<SkinElementCloner>(menu, SkinKind::Cloner, QStringLiteral("vr_node_cloner"), 80, 8, 208, 168);
    cloner->clonerSource = 0;
    cloner->clonerDirection = 2;
    const struct { const char *id, *icon, *label; int anchor, sign; } arrows[] = {
        {"vr_node_prev", "prev", "Previous views", TopLeft, -1}, {"vr_node_next", "next", "Next views", TopRight, 1}};
    for (const auto &a : arrows) {
        Theme large = t;
        large.button = 56;
        auto arrow = button(menu, icons, large, QLatin1String(a.id), QLatin1String(a.icon), QLatin1String(a.label), 12, 64, a.anchor);
        act(arrow, "click", "scrollby", QStringLiteral("%1/0").arg(a.sign), QString(), QStringLiteral("vr_node_cloner"));
        visibleWhen(arrow, {"variable", "equal", QStringLiteral("false"),
                            a.sign > 0 ? QStringLiteral("vr_node_cloner_hasUp") : QStringLiteral("vr_node_cloner_hasDown")}, false);
    }
    auto thumb = add<SkinElementNodeImage>(cloner, SkinKind::NodeImage, QStringLiteral("vr_node_image"), 8, 8, 192, 120);
    thumb->timestamp = previewTime();
    thumb->imageBorderRadius = 12;
    thumb->handCursor = true;
    thumb->ariaLabel = QStringLiteral("$ut");
    act(thumb, "click", "gotonext", QStringLiteral("{$cnode}"));
    text(cloner, t, QStringLiteral("vr_node_title"), QStringLiteral("$ut"), 8, 132, 192, 32, 20);
    Theme large = t;
    large.button = 64;
    QStringList tips;
    hotspotTemplates(skin, icons, large, {}, tips);
    exposeColour(skin, QStringLiteral("Panel"), t.panel, {{1, {"vr_node_menu"}}, {5, tips}});
    exposeColour(skin, QStringLiteral("Text"), t.text, {{9, QStringList{"vr_node_title"} + tips}});
    exposeSvgColours(skin, t);
    return skin;
}

// The colour schemes of the built-in set.
const Theme night{QColor(20, 24, 32, 200), QColor(245, 246, 248), QColor(255, 170, 60), 50, 40};
const Theme paper{QColor(250, 248, 242, 220), QColor(40, 44, 52), QColor(40, 140, 200), 50, 40};
const Theme slate{QColor(36, 46, 60, 215), QColor(236, 240, 244), QColor(90, 200, 160), 20, 40};
const Theme ink{QColor(12, 12, 14, 210), QColor(255, 255, 255), QColor(230, 60, 90), 28, 44};
const Theme dusk{QColor(46, 30, 62, 215), QColor(250, 236, 250), QColor(255, 140, 120), 50, 52};
const Theme leaf{QColor(24, 48, 36, 210), QColor(240, 250, 240), QColor(170, 220, 90), 50, 52};

// ---- the component library ----------------------------------------------

// One component package "<name>.fhskc" of a category folder: the skin
// document of its elements, a preview picture and the information items.
struct Component
{
    QString folder, name, title, tags, description;
    SkinSPtr skin;
    QByteArray previewSvg; // drawn into the package's preview picture
};

// The library's buttons: the glyph, the component's title, the label a
// screen reader gives, and the player switch it works (none: the designer
// points it at the panel it opens).
struct LibraryButton
{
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

QString svgHead(int w, int h)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\">").arg(w).arg(h);
}

QString rect(double x, double y, double w, double h, double r, const QColor &c)
{
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\" fill-opacity=\"%7\"/>")
        .arg(x).arg(y).arg(w).arg(h).arg(r).arg(hex(c), opacity(c));
}

// A button picture placed into a preview at x, y in a square of `size`.
QString nested(const QByteArray &svg, double x, double y, double size)
{
    return QString::fromUtf8(placed(svg, x, y, size / 40));
}

// A sketch of a panel of the full skin for its preview: the frame and a
// hint of what it holds (text lines, thumbnails, a radar, a close button).
QByteArray panelPreview(const QDir &icons, const Theme &t, const QString &id)
{
    const int w = 192, h = 120;
    QString s = svgHead(w, h) + rect(2, 2, w - 4, h - 4, 10, t.panel);
    QColor faint = t.text;
    faint.setAlphaF(0.35);
    const auto lines = [&](int x, int y, int n) {
        for (int i = 0; i < n; ++i)
            s += rect(x, y + 14 * i, i ? 110 - 24 * (i % 2) : 130, 7, 3, i ? faint : t.text);
    };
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
        s += nested(buttonPicture(icons, QStringLiteral("close"), t.panel, t.text, t.corner), w - 34, 8, 24);
        if (id == QLatin1String("popup_info")) {
            lines(16, 24, 5);
        } else {
            const QString glyphName = id == QLatin1String("popup_image") ? QStringLiteral("image")
                                    : id == QLatin1String("popup_pdf")   ? QStringLiteral("pdf")
                                                                         : QStringLiteral("video");
            s += rect(16, 36, w - 32, h - 52, 6, faint);
            s += nested(buttonPicture(icons, glyphName, t.accent, t.text, 50), w / 2 - 18, 52, 36);
        }
    } else if (id == QLatin1String("bottom_bar")) {
        for (int i = 0; i < 5; ++i)
            s += nested(buttonPicture(icons, QStringList{"menu", "info", "autorotate", "vr", "fullscreen"}.at(i), t.accent, t.text,
                                      t.corner),
                        10 + 36 * i, h / 2 - 14, 28);
    } else {
        lines(16, 30, 3);
    }
    return (s + QStringLiteral("</svg>")).toUtf8();
}

// A hotspot template's preview: its marker with the tooltip under it.
QByteArray hotspotPreview(const QByteArray &marker, const Theme &t)
{
    QString s = svgHead(120, 96) + nested(marker, 36, 6, 48);
    s += rect(18, 62, 84, 22, 6, t.panel);
    s += rect(30, 70, 60, 6, 3, t.text);
    return (s + QStringLiteral("</svg>")).toUtf8();
}

// Leaves only the root child `id` (with what it holds) in the skin; the
// exposed colours and the variables, which belong to the whole skin, go too.
void keepOnly(const SkinSPtr &skin, const QString &id)
{
    const QList<SkinElementSPtr> children = skin->root->children;
    for (const SkinElementSPtr &c : children) {
        if (c->id != id)
            skin->root->removeDescendant(c);
    }
    qDeleteAll(skin->externalizedColors);
    skin->externalizedColors.clear();
    qDeleteAll(skin->variables);
    skin->variables.clear();
    // What the part did to the rest of its skin (the veil under a popup,
    // the panels it takes turns with) goes too: a target left behind would
    // name nothing in the skin the designer drops it into.
    const std::function<void(const SkinElementSPtr &)> prune = [&](const SkinElementSPtr &e) {
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                        [&](const SkinElementActionSPtr &a) {
                                            return !a->actionTarget.isEmpty() && !QStringLiteral("_%#").contains(a->actionTarget.at(0))
                                                && !skin->root->findById(a->actionTarget, false);
                                        }),
                         e->actions.end());
        for (const SkinElementSPtr &c : e->children)
            prune(c);
    };
    prune(skin->root);
}

SkinSPtr loadingIndicator(const QColor &colour)
{
    SkinSPtr skin = newSkin(200, 100);
    auto lottie = add<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("loading_indicator"), 0, 0, 48, 48, TopLeft);
    lottie->lottieData = FhLottieBuilder::loadingArc(colour);
    lottie->ariaLabel = QStringLiteral("Loading");
    lottie->ariaRole = QStringLiteral("progressbar");
    return skin;
}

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
    const Theme *theme;
    const char *description;
    bool plain; // bare glyphs and the loading indicator only, no design of its own
};
// The bare glyphs: grey, blue when the pointer is over them.
const Theme plain{QColor(255, 255, 255, 0), QColor(60, 68, 80), QColor(40, 140, 200), 50, 40};
const Category categories[] = {
    {"Venis", &night, "Dark round buttons with a warm accent, the hotspot templates and panels of the <i>venis</i> skin.", false},
    {"Feather", &paper, "Light round buttons on paper white with a blue accent, hotspot templates and panels to match.", false},
    {"Material", &slate,
     "Slate squares with rounded corners and a green accent, hotspot templates and panels, "
     "and the thumbnail strip and touch bar of the phone skins.",
     false},
    {"Misc", &plain, "Plain glyphs to colour as you like, Lottie animations and a loading indicator.", true},
};

QList<Component> components(const QDir &icons)
{
    QList<Component> list;
    for (const Category &c : categories) {
        const QString folder = QLatin1String(c.folder);
        const Theme &t = *c.theme;
        if (c.plain) {
            list << Component{folder, QStringLiteral("loading_indicator"), QStringLiteral("Loading indicator"),
                              QStringLiteral("loading|lottie"), QStringLiteral("An arc running round while the panorama loads (Lottie)."),
                              loadingIndicator(t.accent), loadingPreview(paper)};
            continue;
        }
        for (const LibraryButton &spec : libraryButtons) {
            SkinSPtr skin = newSkin(200, 100);
            const QString id = QStringLiteral("button_%1").arg(QLatin1String(spec.icon));
            auto b = button(skin->root, icons, t, id, QLatin1String(spec.icon), QLatin1String(spec.label), 0, 0, TopLeft);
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
        for (const QString &id : defaultHotspotIds()) {
            SkinSPtr skin = newSkin(200, 100);
            QStringList tips;
            hotspotTemplates(skin, icons, t, {}, tips);
            keepOnly(skin, id);
            const auto marker = skin->root->findById(id + QStringLiteral("_marker"), false).dynamicCast<SkinElementSvg>();
            const QString kind = id.mid(3);
            list << Component{folder, QStringLiteral("hotspot_%1").arg(kind),
                              QStringLiteral("Hotspot %1").arg(QString(kind).replace(QLatin1Char('_'), QLatin1Char(' '))),
                              QStringLiteral("hotspot|%1").arg(kind),
                              QStringLiteral("Hotspot template \"%1\": a marker with the hotspot title as tooltip while the pointer "
                                             "is over it.")
                                  .arg(id),
                              skin, hotspotPreview(marker ? marker->svgNormal : QByteArray(), t)};
        }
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
            SkinSPtr skin = full(icons, t, false);
            keepOnly(skin, QLatin1String(p.id));
            list << Component{folder, QLatin1String(p.name), QLatin1String(p.title), QLatin1String(p.tags), QLatin1String(p.description),
                              skin, panelPreview(icons, t, QLatin1String(p.id))};
        }
        if (folder == QLatin1String("Material")) {
            SkinSPtr strip = phone(icons, t);
            keepOnly(strip, QStringLiteral("thumbnail_menu"));
            list << Component{folder, QStringLiteral("thumbnail_strip"), QStringLiteral("Thumbnail strip"),
                              QStringLiteral("menu|thumbnails|cloner|phone"),
                              QStringLiteral("A full-width strip of node thumbnails that scrolls sideways, for phones; starts hidden."), strip,
                              panelPreview(icons, t, QStringLiteral("thumbnail_strip"))};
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
    const auto item = [&](const QString &name, const QString &value) {
        QDomElement e = document.createElement(name);
        e.appendChild(document.createTextNode(value));
        root.appendChild(e);
    };
    item(QStringLiteral("title"), c.title);
    item(QStringLiteral("author"), QStringLiteral("Halvora"));
    item(QStringLiteral("version"), QStringLiteral("3"));
    item(QStringLiteral("softwareversion"), QStringLiteral("%1 64bit").arg(QLatin1String(FhBuildInfo::version)));
    item(QStringLiteral("osversion"), QSysInfo::prettyProductName());
    item(QStringLiteral("copyright"), QStringLiteral("Halvora; free to use, change and publish in tours"));
    item(QStringLiteral("tags"), c.tags);
    item(QStringLiteral("description"), c.description);
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + document.toByteArray(2);
}

QImage render(const QByteArray &svg, int longest)
{
    QSvgRenderer renderer(svg);
    QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        size = QSize(48, 48);
    size = size.scaled(longest, longest, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (renderer.isValid())
        renderer.render(&painter);
    painter.end();
    return image;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The glyph drawn on its own, for the plain icons: `currentColor` filled in.
QByteArray plainGlyph(const QDir &icons, const QString &name, const QColor &colour)
{
    QFile file(icons.filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray svg = file.readAll().trimmed();
    svg.replace("currentColor", hex(colour).toLatin1());
    svg.replace("<svg ", "<svg width=\"48\" height=\"48\" ");
    return svg;
}

// Every glyph of the icon folder as an icon of the category with its over
// ("_o") and pressed ("_a") variants: button pictures in the design's
// colours, or the bare glyph in the plain category.
int writeIcons(const QDir &icons, const Category &c, const QDir &folder)
{
    int failed = 0;
    const Theme &t = *c.theme;
    const bool plainGlyphs = c.plain;
    for (const QString &f : icons.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(f).completeBaseName();
        if (name.endsWith(QLatin1String("_a")))
            continue; // the pressed drawing of the glyph before it
        const QString pressed = icons.exists(name + QStringLiteral("_a.svg")) ? name + QStringLiteral("_a") : name;
        const QByteArray normal = plainGlyphs ? plainGlyph(icons, name, t.text) : buttonPicture(icons, name, t.panel, t.text, t.corner);
        const QByteArray over = plainGlyphs ? plainGlyph(icons, name, t.accent) : buttonPicture(icons, name, t.accent, t.text, t.corner);
        const QByteArray active = plainGlyphs ? plainGlyph(icons, pressed, t.accent.darker(130))
                                              : buttonPicture(icons, pressed, t.accent.darker(120), t.text, t.corner);
        for (const auto &[suffix, svg] : {std::pair{"", normal}, std::pair{"_o", over}, std::pair{"_a", active}}) {
            if (svg.isEmpty() || !writeFile(folder.filePath(name + QLatin1String(suffix) + QStringLiteral(".svg")), svg))
                ++failed;
        }
    }
    return failed;
}

int writeComponents(const QDir &icons, const QDir &out)
{
    int failed = 0;
    const QDir library(out.filePath(QStringLiteral("skincomponents")));
    // What an earlier run wrote goes first: the folder holds only this run's files.
    QDir(library).removeRecursively();
    for (const Category &c : categories) {
        const QDir folder(library.filePath(QLatin1String(c.folder)));
        QDir().mkpath(folder.absolutePath());
        const QJsonObject info{{QStringLiteral("description"), QLatin1String(c.description)}};
        if (!writeFile(folder.filePath(QStringLiteral("info.json")), QJsonDocument(info).toJson()))
            ++failed;
        failed += writeIcons(icons, c, folder);
        for (const FhLottieBuilder::Animation &a : FhLottieBuilder::all(c.theme->accent)) {
            if (!writeFile(folder.filePath(a.name + QStringLiteral(".json")), a.json))
                ++failed;
        }
    }
    for (const Component &c : components(icons)) {
        const QString path = library.filePath(QStringLiteral("%1/%2.fhskc").arg(c.folder, c.name));
        SkinZipArchive package;
        package.addFile(componentXml(c.skin), QStringLiteral("component.xml"));
        package.addFile(png(render(c.previewSvg, 192)), QStringLiteral("preview.png"));
        package.addFile(infoXml(c), QStringLiteral("info.xml"));
        if (package.write(path) != SkinZipArchive::Ok) {
            QTextStream(stderr) << "could not write " << path << '\n';
            ++failed;
        }
    }
    return failed;
}

} // namespace

// The component's skin document as the skin editor writes one: "skin" with
// the elements and then the variables it brings along.
QByteArray componentXml(const SkinSPtr &skin)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("skin"));
    document.appendChild(root);
    root.appendChild(document.createElement(QStringLiteral("elements")));
    HlvConfigSkin view(root);
    int counter = -1;
    skin->root->save(view.elements(), nullptr, counter);
    for (const SkinVariable *v : std::as_const(skin->variables))
        v->save(view.addVariable());
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + document.toByteArray(2);
}

QStringList defaultHotspotIds()
{
    return {QStringLiteral("ht_node"),        QStringLiteral("ht_url"),          QStringLiteral("ht_info"),
            QStringLiteral("ht_image"),       QStringLiteral("ht_video"),        QStringLiteral("ht_video_file"),
            QStringLiteral("ht_video_url"),   QStringLiteral("ht_video_youtube"), QStringLiteral("ht_video_vimeo"),
            QStringLiteral("ht_pdf")};
}

const QList<BuiltinSkin> &builtinSkins()
{
    static const QList<BuiltinSkin> skins{
        {QStringLiteral("skins/venis.fhsk"), [](const QDir &i) { return largeScreens(full(i, night, false)); }},
        {QStringLiteral("skins/feather_box.fhsk"), [](const QDir &i) { return largeScreens(full(i, slate, false)); }},
        {QStringLiteral("skins/feather_orb.fhsk"), [](const QDir &i) { return largeScreens(minimal(i, paper)); }},
        {QStringLiteral("skins/material_index.fhsk"), [](const QDir &i) { return largeScreens(full(i, ink, true)); }},
        {QStringLiteral("skins/material_dart.fhsk"), [](const QDir &i) { return largeScreens(phone(i, leaf)); }},
        {QStringLiteral("skins/material_dusk.fhsk"), [](const QDir &i) { return largeScreens(phone(i, dusk)); }},
        {QStringLiteral("skins/neto.fhsk"), [](const QDir &i) { return largeScreens(minimal(i, night)); }},
        {QStringLiteral("vrskins/venis_vr.fhsk"), [](const QDir &i) { return vr(i, night); }},
        {QStringLiteral("vrskins/feather_vr.fhsk"), [](const QDir &i) { return vr(i, paper); }},
    };
    return skins;
}

int writeAll(const QDir &icons, const QDir &out)
{
    int failed = 0;
    for (const BuiltinSkin &b : builtinSkins()) {
        const QString path = out.filePath(b.fileName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const SkinSPtr skin = b.build(icons);
        if (!skin || skin->save(path, false) != 0) {
            QTextStream(stderr) << "could not write " << path << '\n';
            ++failed;
        }
    }
    failed += writeComponents(icons, out);
    // The resource list of everything written, for the bundle.
    QFile qrc(out.filePath(QStringLiteral("halvora_builtin_skins.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return failed + 1;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/resources\">\n";
    QStringList files;
    for (const QString &folder : {QStringLiteral("skins"), QStringLiteral("vrskins"), QStringLiteral("skincomponents")}) {
        QDirIterator it(out.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << out.relativeFilePath(it.next());
    }
    files.sort();
    for (const QString &f : files)
        list << "    <file alias=\"" << f << "\">" << out.filePath(f) << "</file>\n";
    list << "  </qresource>\n</RCC>\n";
    return failed;
}

} // namespace FhSkinBuilder
