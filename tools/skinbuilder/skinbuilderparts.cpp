/*
 * Builds the pieces that skins share: themed button pictures, panels, texts, menus, hotspot
 * templates and the click and visibility rules between them. An icon file runs through glyph() and
 * placed() into buttonPicture(), whose SVG text becomes the states of a button. A Test becomes a
 * condition inside an expression, which goes either into a logic block of the element or into the
 * filter of one action. Elements address each other by id strings, so an id given to an element
 * must match the one used in the actions aimed at it. exposeSvgColours() and largeScreens() work
 * on the tree as it stands when they are called, so they belong after the parts are in place.
 */
#include "skinbuilderparts.h"

#include "skinbuilder.h"
#include "fhenumtables.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace FhSkinBuilder {
namespace {

// Action sources and types of the skin vocabulary, by keyword so that a
// renumbering cannot silently change a skin.
int source(const char *keyword) { return SkinVocabulary::value(SkinEnum::ActionSource, keyword, 0); }

int type(const char *keyword) { return SkinVocabulary::value(SkinEnum::ActionType, keyword, 0); }

// The condition is created with an empty owning expression; callers hand it to appendCondition()
// of the expression it is meant for.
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
    // Reusing the block keeps all expressions for one property together, so a second visibleWhen()
    // or shiftWhen() on an element extends the first instead of competing with it.
    if (SkinElementLogicBlockSPtr block = e->logicBlock(id))
        return block;
    auto block = SkinElementLogicBlockSPtr::create(e, id);
    block->additiveMode = id == SkinLogicProperty::Position;
    e->logicBlocks << block;
    return block;
}

// An action that runs only while the test holds.
void actWhen(const SkinElementSPtr &e, const Test &test, const char *on, const char *what, const QString &value = QString(),
             const QString &value2 = QString(), const QString &target = QString())
{
    act(e, on, what, value, value2, target);
    // act() appends to the end of the list, so the last action is the one just made. Anything that
    // changed the order there would put the filter on the wrong action.
    const SkinElementActionSPtr a = e->actions.last();
    auto filter = SkinElementLogicExpressionSPtr::create(&a->filterExpressions, e);
    filter->appendCondition(condition(test));
    a->filterExpressions << filter;
}

QString hotspotIcon(const QString &id)
{
    if (id == hotspotDefaultSkinId(HotspotLinkNode))
        return QStringLiteral("node");
    if (id == hotspotDefaultSkinId(HotspotLinkUrl))
        return QStringLiteral("url");
    if (id == hotspotDefaultSkinId(HotspotLinkInfo))
        return QStringLiteral("info");
    if (id == hotspotDefaultSkinId(HotspotLinkImage))
        return QStringLiteral("image");
    if (id == hotspotDefaultSkinId(HotspotLinkPdf))
        return QStringLiteral("pdf");
    // The fallback for every id not matched above, which includes the YouTube and Vimeo video
    // hotspots.
    return QStringLiteral("video");
}

// These two hotspots point to a video service instead of a plain video, so hotspotTemplates()
// gives them no popup and opens their address in a new tab.
bool isServiceVideo(const QString &id)
{
    return id == hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoYoutube)
        || id == hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoVimeo);
}

} // namespace

// Actions are appended, and several callers depend on that order, for example to hide a tooltip
// before the hotspot's own action.
void act(const SkinElementSPtr &e, const char *on, const char *what, const QString &value,
         const QString &value2, const QString &target)
{
    auto a = SkinElementActionSPtr::create(e);
    a->actionSource = source(on);
    a->actionType = type(what);
    a->actionValue = value;
    a->actionValue2 = value2;
    a->actionTarget = target;
    e->actions << a;
}

// Gives "#rrggbb" without the alpha, which opacity() supplies separately for the SVG attribute.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Maps alpha 0 to 255 onto 0 to 1 with six significant digits: 255 gives "1", 204 gives "0.8", 80
// gives "0.313725". buttonPicture() writes this text and exposeSvgColours() searches for it, so
// the precision has to stay the same for both.
QString opacity(const QColor &c)
{
    return QString::number(c.alpha() / 255.0, 'g', 6);
}

// Turns a whole SVG document into a group that can sit inside another SVG. The root tag is
// dropped, but its remaining attributes, such as a stroke or fill meant for all shapes, move to
// the group. Text that does not begin with the svg tag, for instance after an XML declaration,
// does not match and gives an empty array.
QByteArray placed(const QByteArray &svg, double x, double y, double scale)
{
    static const QRegularExpression root(QStringLiteral("^\\s*<svg([^>]*)>(.*)</svg>\\s*$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // The leading white space in the pattern matters: it lets " width" match while "stroke-width"
    // stays, since the latter has a hyphen before "width".
    static const QRegularExpression own(QStringLiteral("\\s(xmlns|viewBox|width|height)=\"[^\"]*\""));
    const QRegularExpressionMatch m = root.match(QString::fromUtf8(svg));
    if (!m.hasMatch())
        return QByteArray();
    const QString attributes = m.captured(1).remove(own);
    // The last arg() call fills both strings in one pass, so a percent sign followed by a digit
    // inside the icon's markup is not mistaken for a place marker.
    return QStringLiteral("<g transform=\"translate(%1 %2) scale(%3)\"%4>%5</g>")
        .arg(x).arg(y).arg(scale).arg(attributes, m.captured(2))
        .toUtf8();
}

QByteArray glyph(const QDir &icons, const QString &name, const QColor &colour)
{
    // A missing icon is reported but does not stop the build: the empty result leaves
    // buttonPicture() with a valid picture that shows the disc alone.
    QFile file(icons.filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "missing icon " << file.fileName() << '\n';
        return QByteArray();
    }
    QByteArray svg = file.readAll().trimmed();
    // The colour is written into the markup as a literal value, which is what later lets
    // exposeSvgColours() find strokes by their text.
    svg.replace("currentColor", hex(colour).toLatin1());
    // Placed inside the disc: the glyph takes the middle 60 percent.
    return placed(svg, 8, 8, 1);
}

// Draws on a 40 by 40 canvas whatever size the element has. The corner is a percentage of that
// side: 50 gives a radius of 20 and so a full circle, 10 gives a radius of 4. The glyph starts at
// 8, which leaves 24 units between equal margins, so an icon drawn on a 24 unit grid comes out
// centred.
QByteArray buttonPicture(const QDir &icons, const QString &name, const QColor &disc, const QColor &colour, int corner)
{
    const QString r = QString::number(40.0 * corner / 100.0);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\" width=\"40\" height=\"40\">"
                          "<rect width=\"40\" height=\"40\" rx=\"%1\" fill=\"%2\" fill-opacity=\"%3\"/>")
               .arg(r, hex(disc), opacity(disc))
               .toUtf8()
        + glyph(icons, name, colour) + "</svg>";
}

QSharedPointer<SkinElementSvg> button(const SkinElementSPtr &parent, const QDir &icons, const Theme &t, const QString &id,
                                      const QString &icon, const QString &label, double x, double y, int anchor)
{
    auto b = add<SkinElementSvg>(parent, SkinKind::Svg, id, x, y, t.button, t.button, anchor);
    // Icons with an "_a" variant show it while active; the others keep their normal glyph and
    // change only the disc colour.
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

// Defaults to a single line that is cut off with an ellipsis, without background or border.
// Callers that need several lines must switch both wordWrap and elide, as scrolls() and
// vrMessage() do.
QSharedPointer<SkinElementText> text(const SkinElementSPtr &parent, const Theme &t, const QString &id, const QString &content,
                                     double x, double y, float w, float h, int size, int anchor)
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

// Wrapping replaces eliding here, since text that can be scrolled must not be cut short.
void scrolls(const QSharedPointer<SkinElementText> &e)
{
    e->wordWrap = true;
    e->elide = false;
    e->scrollBar = true;
}

// Makes the width follow the parent minus a fixed margin: 40 gives "calc(100% - 40px)". The
// percent sign after 100 is followed by a space, so arg() leaves it alone.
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
                                           float w, float h, int anchor, int radius)
{
    auto e = add<SkinElementRectangle>(parent, SkinKind::Rectangle, id, x, y, w, h, anchor);
    e->backgroundColor = t.panel;
    e->borderWidth = 0;
    e->borderRadius = radius;
    return e;
}

// Changes the unit but not the number, so the width already set is read as a percentage: an
// element created 100 wide then fills its parent.
void percentWidth(const QSharedPointer<SkinElementResizable> &e)
{
    e->widthUnit = SkinUnit::Percent;
}

// A constant instead of the current time, so whatever is stamped with it stays the same from run
// to run.
QDateTime previewTime()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// The static makes initEnumTables() run once per process, on the first call; the comma expression
// only provides a value to store.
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
    // The language the texts of the built-in skins are written in.
    skin->language = QStringLiteral("en");
    return skin;
}

// The returned pointer is the same object the skin's list holds, so a caller can go on setting
// fields but must not delete it.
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

// The first sub-colour is the master, with neither category nor elements; exposeSvgColours() reads
// the colour from that position, so it has to be added before the uses. Each use then pairs a
// category with the ids of the elements it applies to. Alpha is offered only when the colour is
// not fully opaque.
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

// Links each exposed colour to the SVG elements that contain it, by searching their markup for the
// text buttonPicture() writes. Call it once, after all pictures and all exposeColour() calls:
// later pictures would not be found, and a second call would add the same links again.
void exposeSvgColours(const SkinSPtr &skin, const Theme &t)
{
    const bool accent = std::any_of(skin->externalizedColors.cbegin(), skin->externalizedColors.cend(),
                                    [](const SkinExternalizedColor *x) { return x->title == QLatin1String("Accent"); });
    // The hover and pressed discs use the accent, so it needs an entry even if no element property
    // does. It starts with the master alone and gets its elements in the loop below.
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
        // Must match the attribute order and spacing in buttonPicture() exactly. For #202020 with
        // alpha 204 it looks for fill="#202020" fill-opacity="0.8", so the same colour at another
        // opacity is not taken for it.
        const QByteArray fill = QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"").arg(hex(c), opacity(c)).toUtf8();
        const QByteArray stroke = QStringLiteral("stroke=\"%1\"").arg(hex(c)).toUtf8();
        QStringList fills, strokes;
        for (const SkinElementSvg *svg : std::as_const(pictures)) {
            // One search over the three states together, so a colour that appears only on hover
            // still counts and an element is listed once.
            const QByteArray all = svg->svgNormal + svg->svgOver + svg->svgActive;
            if (all.contains(fill))
                fills << svg->id;
            // The stroke text carries no opacity, so only a fully opaque colour can be identified
            // by it.
            if (c.alpha() == 255 && all.contains(stroke))
                strokes << svg->id;
        }
        for (const auto &[category, ids] : {std::pair{30, fills}, std::pair{31, strokes}}) {
            // Skips empty groups, so a colour that no picture uses keeps only the entries it had.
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

void shiftWhen(const SkinElementSPtr &e, const Test &test, double dx, double dy)
{
    shiftWhenAll(e, {test}, dx, dy);
}

// Puts all tests into one expression with a single shift, written as "dx/dy". Separate shiftWhen()
// calls instead make separate expressions, whose shifts add up when several hold.
void shiftWhenAll(const SkinElementSPtr &e, const QList<Test> &tests, double dx, double dy)
{
    const SkinElementLogicBlockSPtr block = logicBlock(e, "position");
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->newValue = QStringLiteral("%1/%2").arg(dx).arg(dy);
    for (const Test &test : tests)
        expression->appendCondition(condition(test));
    block->appendExpression(expression);
}

// Converts a target position into the shift that a position block expects: an element at x 100
// that should stand at 20 gets -80. It reads the element's current x and y, so place the element
// first. The target is reached only while no other shift on the element holds. The limit itself is
// excluded: with 600, the shift applies up to 599.
void whenNarrow(const SkinElementSPtr &e, int width, double x, double y)
{
    shiftWhen(e, {"playerwidth", "lower", QString::number(width)}, x - e->x, y - e->y);
}

// The value applies while the test holds; otherwise the element's own visible flag counts. An
// element that should appear on a condition therefore starts with visible set to false, as the
// marks below do.
void visibleWhen(const SkinElementSPtr &e, const Test &test, bool visible)
{
    const SkinElementLogicBlockSPtr block = logicBlock(e, "visible");
    auto expression = SkinElementLogicExpressionSPtr::create(block.data(), block->logicProperty);
    expression->newValue = visible ? QStringLiteral("true") : QStringLiteral("false");
    expression->appendCondition(condition(test));
    block->appendExpression(expression);
}

// The two tests are opposites, so one holds for any current projection: 9 goes to 4, and
// everything else goes to 9.
void projectionToggle(const SkinElementSPtr &b)
{
    actWhen(b, {"projection", "equal", QStringLiteral("9")}, "click", "changeprojection", QStringLiteral("4"), QStringLiteral("1"));
    actWhen(b, {"projection", "notequal", QStringLiteral("9")}, "click", "changeprojection", QStringLiteral("9"), QStringLiteral("1"));
}

// Makes panels exclusive: a click first hides the others, then opens the wanted one.
void opens(const SkinElementSPtr &e, const QString &id, const Panels &panels, bool toggle)
{
    for (const QString &other : panels.all) {
        // The panel itself is left out because hiding it before "togglevisible" would make each
        // click show it again, and it could not be closed with its own button.
        if (other != id)
            act(e, "click", "hide", QString(), QString(), other);
    }
    act(e, "click", toggle ? "togglevisible" : "show", QString(), QString(), id);
    // The shade appears only for panels listed as dialogs; others open without covering the tour.
    if (!panels.veil.isEmpty() && panels.dialogs.contains(id))
        act(e, "click", "show", QString(), QString(), panels.veil);
}

// A hidden shade over the whole parent, black at about 31 percent (80 of 255). A click on it
// closes every panel and then the shade itself, so it must know all panel ids.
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
    // One above the veil's 9.
    message->zIndex = 10;
    message->ariaRole = QStringLiteral("status");
    act(message, "click", "hide", QString(), QString(), QStringLiteral("vr_message"));
    return message;
}

// Enters VR where it is available; elsewhere the same click closes the other panels and toggles
// the explanation.
void vrButton(const SkinElementSPtr &b, const Panels &panels)
{
    actWhen(b, {"vravailable", "equal", QStringLiteral("true")}, "click", "entervr");
    for (const QString &other : panels.all) {
        // The message must not be hidden first, or the toggle at the end would show it again on
        // each click instead of closing it.
        if (other != QLatin1String("vr_message"))
            actWhen(b, {"vravailable", "equal", QStringLiteral("false")}, "click", "hide", QString(), QString(), other);
    }
    actWhen(b, {"vravailable", "equal", QStringLiteral("false")}, "click", "togglevisible", QString(), QString(),
            QStringLiteral("vr_message"));
}

// Call this after button(), which fills svgActive with the "_a" picture when there is one; here
// that picture belongs to the silent state instead. The crossed-out speaker is a child of the same
// size as the button, laid over it while the variable "sound_muted" is true. That name appears in
// the variable, the visibility test and the script, and has to be changed in all three.
void soundState(const SkinSPtr &skin, const SkinElementSPtr &b, const QDir &icons, const Theme &t)
{
    // Pressed while the tour sounds: the speaker that sounds, in the accent; silent, the
    // crossed-out speaker over it.
    if (auto svg = b.dynamicCast<SkinElementSvg>())
        svg->svgActive = buttonPicture(icons, QStringLiteral("sound"), t.accent, t.text, t.corner);
    variable(skin, QStringLiteral("sound_muted"), 2, QStringLiteral("false"),
             QStringLiteral("Whether the tour is silent: muted, or waiting for the browser to let it sound"));
    auto mark = add<SkinElementSvg>(b, SkinKind::Svg, QStringLiteral("sound_muted_mark"), 0, 0, t.button, t.button);
    mark->svgNormal = buttonPicture(icons, QStringLiteral("sound_a"), t.panel, t.text, t.corner);
    mark->svgOver = buttonPicture(icons, QStringLiteral("sound_a"), t.accent, t.text, t.corner);
    mark->svgActive = mark->svgOver;
    // Lets clicks through to the button underneath, which would otherwise be covered while the
    // tour is silent.
    mark->permeable = true;
    mark->ariaHidden = true;
    mark->visible = false;
    visibleWhen(mark, {"variable", "equal", QStringLiteral("true"), QStringLiteral("sound_muted")}, true);
    auto code = add<SkinElementCode>(skin->root, SkinKind::Code, QStringLiteral("sound_state"), 0, 0, 0, 0);
    code->permeable = true;
    // The tour counts as silent if it is muted or if the browser does not permit sound yet, so an
    // unmuted tour waiting for permission also gives true. The final call sets the variable at the
    // start, before either event has fired.
    code->code = QStringLiteral("var fhSoundState = function() { player.setVariableValue('sound_muted', player.isMuted() || !player.getSoundsPermitted()); };"
                                "player.addListener('mutedchanged', fhSoundState); player.addListener('soundspermittedchanged', fhSoundState); fhSoundState();");
}

// Hides the button only when the gyroscope is reported as unavailable; the element's own visible
// flag decides otherwise.
void gyroButton(const SkinElementSPtr &b)
{
    visibleWhen(b, {"gyroavailable", "equal", QStringLiteral("false")}, false);
    act(b, "click", "gyro", QStringLiteral("2"));
}

// The menu starts hidden, so the caller has to add the button that opens "language_menu". One text
// item serves as the template for the cloner, with "$ctitle" as its label and "$ctag" as the value
// passed to the language change. The rows are 152 wide: 160 less a margin of 4 on either side.
QSharedPointer<SkinElementRectangle> languageMenu(const SkinElementSPtr &root, const Theme &t, double x, double y, int anchor)
{
    auto languages = panel(root, t, QStringLiteral("language_menu"), x, y, 160, 140, anchor);
    languages->visible = false;
    languages->ariaRole = QStringLiteral("menu");
    languages->ariaLabel = QStringLiteral("Language");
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

QSharedPointer<SkinElementRectangle> floorPlan(const SkinElementSPtr &root, const Theme &t, double x, double y, float w, float h, int anchor)
{
    auto mapPanel = panel(root, t, QStringLiteral("map_panel"), x, y, w, h, anchor);
    mapPanel->visible = false;
    // A landmark for assistive technology, named as its button is.
    mapPanel->ariaRole = QStringLiteral("region");
    mapPanel->ariaLabel = QStringLiteral("Floor plan");
    // Inset by 6 on each side, so a panel 300 wide holds a plan 288 wide.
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

// Must be a child of the cloner's template, because the "active" test concerns the clone it sits
// in. It lets clicks through to the thumbnail.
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

// Adds one template for each default hotspot id, with a round marker, a tooltip and the click
// action that suits the type. The tooltip ids are appended to tipIds for the caller; earlier
// entries stay.
void hotspotTemplates(const SkinSPtr &skin, const QDir &icons, const Theme &t, const Popups &popups, QStringList &tipIds)
{
    for (const QString &id : defaultHotspotIds()) {
        auto hotspot = add(skin->root, SkinKind::Hotspot, id, 0, 0, 0, 0);
        const int size = std::max(32, t.button);
        // The hotspot has no size of its own, so the marker is moved back by half its size to
        // centre on the point: 40 gives -20. Small themes still get a marker of 32.
        auto marker = add<SkinElementSvg>(hotspot, SkinKind::Svg, id + QStringLiteral("_marker"), -size / 2, -size / 2, size, size);
        marker->svgNormal = buttonPicture(icons, hotspotIcon(id), t.panel, t.text, 50);
        marker->svgOver = buttonPicture(icons, hotspotIcon(id), t.accent, t.text, 50);
        marker->handCursor = true;
        marker->ariaRole = QStringLiteral("button");
        marker->ariaLabel = QStringLiteral("$hs");
        marker->tabIndex = 0;
        const QString tipId = id + QStringLiteral("_tooltip");
        // Centred under the marker: 200 wide from -100, and 4 below its lower edge.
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
        if (id == hotspotDefaultSkinId(HotspotLinkNode)) {
            act(marker, "click", "gotonext", QStringLiteral("$hu"), QStringLiteral("$ht"));
        } else if (id == hotspotDefaultSkinId(HotspotLinkUrl)) {
            act(marker, "click", "gotourl", QStringLiteral("$hu"), QStringLiteral("$ht"));
        } else {
            const bool info = id == hotspotDefaultSkinId(HotspotLinkInfo);
            // An empty popup id means that the skin has none for this type. The service videos get
            // one on purpose, so they fall through to the new tab below.
            const QString popup = info ? popups.info
                                : id == hotspotDefaultSkinId(HotspotLinkImage) ? popups.image
                                : id == hotspotDefaultSkinId(HotspotLinkPdf) ? popups.pdf
                                : isServiceVideo(id) ? QString()
                                                     : popups.video;
            const QString content = info ? popups.infoText
                                  : id == hotspotDefaultSkinId(HotspotLinkImage) ? popups.imageFile
                                  : id == hotspotDefaultSkinId(HotspotLinkPdf) ? popups.pdfViewer
                                                                   : popups.videoPlayer;
            if (!popup.isEmpty()) {
                // The content is set before the popup opens, so it does not show what the previous
                // hotspot left there. An info popup takes title and description, the others take
                // the hotspot's address.
                if (!content.isEmpty())
                    act(marker, "click", "settext", info ? QStringLiteral("<b>$hs</b><br>$hd") : QStringLiteral("$hu"), QString(),
                        content);
                // Shows instead of toggling: clicking a second hotspot of the same type while its
                // popup is open should change the content, not close it.
                opens(marker, popup, popups.panels, false);
            } else if (!info)
                act(marker, "click", "gotourl", QStringLiteral("$hu"), QStringLiteral("_blank"));
        }
    }
}

// Moves everything except the hotspots into one container that is doubled in size on players at
// least 2560 wide. Call it last, since elements added to the root afterwards would not be scaled.
SkinSPtr largeScreens(const SkinSPtr &skin)
{
    auto ui = QSharedPointer<SkinElementContainer>(
        SkinElement::create(SkinKind::Container, skin).dynamicCast<SkinElementContainer>());
    ui->id = QStringLiteral("ui");
    ui->width = 100;
    ui->height = 100;
    ui->widthUnit = SkinUnit::Percent;
    ui->heightUnit = SkinUnit::Percent;
    // The scaling must start at the top left corner; from any other point the doubled half-size
    // container would not line up with the player.
    ui->center = TopLeft;
    ui->permeable = true;
    // A copy, because setParent() takes elements out of the root's list while the loop runs.
    const QList<SkinElementSPtr> children = skin->root->children;
    skin->root->insertChildAt(0, ui);
    for (const SkinElementSPtr &c : children) {
        // Hotspot templates stay directly under the root, outside the container and its scaling.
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
    // The two rules work only as a pair. At 2560 the container is laid out 1280 wide and doubled,
    // which fills the player again. Size alone would leave it covering a quarter of the area, and
    // scaling alone would push it beyond the edges.
    whenWide("size", QStringLiteral("50/50"));
    whenWide("scaling", QStringLiteral("2/2"));
    return skin;
}

} // namespace FhSkinBuilder
