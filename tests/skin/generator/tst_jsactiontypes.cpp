// The lines of every element action family, one row per action type, value
// and transition: moves, turns and scales, sizes, fades and visibility,
// layout, Set Value by target kind, map commands and media. Also the shared
// visibility, opacity and delayed update code, the page-request names of
// PDF elements, and that the lines of all rows make a valid script.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "fhenumtables.h"
#include "fhtext.h"
#include "jsactioncontext.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {

// One case of the action table, written as an aggregate, so brace lists must follow this field
// order: type, value, value2, target, time, delay. Times are in milliseconds and -1 stands for a
// transition time that is not set. A target starting with % or # is a pattern over element ids
// rather than one id.
struct Row {
    int type;
    QString value;
    QString value2;
    QString target;
    int time;
    int delay;
};

// The skin every row acts in: one element of each kind the families tell apart.
struct Fixture {
    // Declared before the generator, so it is destroyed after it: members go in reverse order, and
    // the skin still holds its elements while the generator is torn down.
    SkinSPtr skin = newSkin();
    std::unique_ptr<JavaScriptSkin> generator;

    Fixture()
    {
        // The button owns the actions. action() and code() look it up by this id, so renaming it
        // breaks both.
        add(skin->root, SkinKind::Element, QStringLiteral("btn"));
        const SkinElementSPtr box = add(skin->root, SkinKind::Element, QStringLiteral("box"));
        // The toggles return to these stored values: the rotation toggle is expected to write a=45
        // and the alpha toggle opacity 0.25. Changing them here means changing those rows as well.
        box->angle = 45;
        box->alpha = 0.25f;
        rectangle(QStringLiteral("rect"), 0, 0, 0);
        // With this width unit a size of 50/100 is expected as width 50% and height 100px, so the
        // unit of the width does not carry over to the height.
        rectangle(QStringLiteral("pct"), 0, 0, 0)->widthUnit = 1;
        rectangle(QStringLiteral("centred"), 4, 0, 0);
        // Anchor, border and offset all differ from the plain rectangle, so each adds a term to
        // the calc() text. The x of 10 shows up in left but not in top, as y is left alone.
        rectangle(QStringLiteral("bordered"), 4, 2, 10);
        auto txt = add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("txt"));
        // The auto-sized text gets its new width and height on the inner text node, while txt2
        // without this flag gets them on the outer element.
        txt->autoSize = true;
        add<SkinElementText>(skin->root, SkinKind::Text, QStringLiteral("txt2"));
        add(skin->root, SkinKind::Scrollarea, QStringLiteral("scroll"));
        // External and video elements come in pairs that differ in unloadOnHide, so the rows can
        // compare media that is dropped on hiding with media that is kept.
        add<SkinElementExternal>(skin->root, SkinKind::External, QStringLiteral("ext"))->unloadOnHide = true;
        add<SkinElementExternal>(skin->root, SkinKind::External, QStringLiteral("ext2"))->unloadOnHide = false;
        add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("vid"))->unloadOnHide = true;
        add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("vid2"))->unloadOnHide = false;
        // The backwards animation stops on its last frame instead of through stop(). lot2 is the
        // forward counterpart that the other Lottie rows use.
        add<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("lot"))->lottieBackwards = true;
        add<SkinElementLottie>(skin->root, SkinKind::Lottie, QStringLiteral("lot2"));
        add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map"))->unloadOnHide = true;
        add(skin->root, SkinKind::Timer, QStringLiteral("tmr"));
        add(skin->root, SkinKind::Seekbar, QStringLiteral("seek"));
        add<SkinElementPdf>(skin->root, SkinKind::Pdf, QStringLiteral("pdf"))->unloadOnHide = true;
        add(skin->root, SkinKind::Cloner, QStringLiteral("cl"));
        add(skin->root, SkinKind::Image, QStringLiteral("img"));
        add(skin->root, SkinKind::Container, QStringLiteral("cont"));
        // Prepared last, once all elements above are in the tree, so the generator starts out from
        // the complete skin.
        generator = prepared(skin);
    }
    // Returns the new element so that a caller can set further fields on it, as the percent
    // rectangle does with its width unit.
    QSharedPointer<SkinElementRectangle> rectangle(const QString &id, int anchor, int border, double x)
    {
        auto r = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, id);
        r->anchor = anchor;
        r->borderWidth = border;
        r->x = x;
        return r;
    }
    // Builds a new action on each call and does not add it to the button's own list. Rows can
    // therefore be generated one at a time; everyRowIsValidScript appends the actions itself when
    // it wants them in the full script.
    SkinElementActionSPtr action(const Row &row) const
    {
        const SkinElementSPtr owner = skin->root->findById(QStringLiteral("btn"), false);
        auto a = SkinElementActionSPtr::create(owner);
        a->actionSource = 3;
        a->actionType = row.type;
        a->actionValue = row.value;
        a->actionValue2 = row.value2;
        a->actionTarget = row.target;
        a->actionTransitionTime = row.time;
        a->actionTransitionDelay = row.delay;
        return a;
    }
    // Asks the main scope directly for the lines of one action, with the button as owner and the
    // root as the tree to find targets in. The result lacks the indentation it has inside a full
    // script, which is why the script check indents it before searching.
    QStringList code(const Row &row) const
    {
        const SkinElementSPtr owner = skin->root->findById(QStringLiteral("btn"), false);
        return generator->mainScope->actionCode(action(row), owner, skin->root);
    }
};

// The transition block with the default timing function (ease-out).
QStringList transition(const QString &ref, const QString &duration, const QString &delay = QStringLiteral("0ms"))
{
    // Five lines that decide at run time: a player with transitions disabled gets 'none',
    // otherwise the duration and delay apply. For 300ms and 100ms the value reads 'all 300ms
    // ease-out 100ms'.
    return {"if (player.transitionsDisabled) {", "\t" + ref + ".style.transition='none';", "} else {",
            "\t" + ref + ".style.transition='all " + duration + " ease-out " + delay + "';", "}"};
}

// The transform is rebuilt from the whole fhParameter object, so in the expected lines it follows
// the assignments to rx, ry, a, sx or sy. Placed earlier it would show the old values.
QString transform(const QString &ref)
{
    return ref + ".style.transform=parameterToTransform(" + ref + ".fhParameter);";
}

// The "set" actions switch the transition off first. Otherwise one left on the element by an
// earlier "change" action would animate a step that should be immediate.
QString none(const QString &ref)
{
    return ref + ".style.transition='none';";
}

// The walk starts at the parent, so the element itself is not laid out, and ends before divSkin or
// at null for a detached element. Cloners on the way are repositioned and scroll areas updated,
// from the inside outwards, each after a check that it has the method.
QStringList relayout(const QString &ref)
{
    return {"var p = " + ref + ".parentElement;", "while (p != null && p!==this.divSkin) {", "\tif (p.fhType && p.fhType == 'cloner') {",
            "\t\tif (p.fhAutoPosition) {", "\t\t\tp.fhAutoPosition(false);", "\t\t}", "\t}", "\tif (p.fhType && p.fhType == 'scrollarea') {",
            "\t\tif (p.fhUpdatePosition) {", "\t\t\tp.fhUpdatePosition();", "\t\t}", "\t}", "\tp = p.parentElement;", "}"};
}

// Frames the lines for the three kinds of player. The caller supplies its lines already indented
// to their depth: three tabs for youtube, two for vimeo, one for the plain sound line. The youtube
// lines sit in a function that runs at once if the player is ready and is otherwise polled for
// every 100 ms; the vimeo lines run directly.
QStringList videoBlock(const QString &r, const QStringList &youtube, const QStringList &vimeo, const QString &sound)
{
    return QStringList{"if (" + r + ".fhApiPlayer) {", "\tif (" + r + ".fhApiPlayerType == 'youtube') {",
                       "\t\tlet youtubeMediaFunction = function() {"}
        + youtube
        + QStringList{"\t\t};", "\t\tif (" + r + ".fhApiPlayerReady) {", "\t\t\tyoutubeMediaFunction();", "\t\t} else {",
                      "\t\t\tlet youtubeApiInterval = setInterval(function() {", "\t\t\t\tif (" + r + ".fhApiPlayerReady) {",
                      "\t\t\t\t\tclearInterval(youtubeApiInterval);", "\t\t\t\t\tyoutubeMediaFunction();", "\t\t\t\t}", "\t\t\t}, 100);", "\t\t}",
                      "\t} else if (" + r + ".fhApiPlayerType == 'vimeo') {"}
        + vimeo + QStringList{"\t}", "} else {", sound, "}"};
}

// The rows of the action table, kept for the script check after it.
QList<Row> &tableRows()
{
    // A function-local static is built on first use and outlives the single test calls, so rows
    // gathered by one slot can be read by a later one.
    static QList<Row> rows;
    return rows;
}

} // namespace

// Needed for Row to be a test data column and to be fetched back. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace, and after Row is
// complete.
Q_DECLARE_METATYPE(Row)

class TestJsActionTypes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the enum tables are filled before a
    // Fixture is built or a generator runs.
    void initTestCase() { initEnumTables(); }
    void actionLines_data();
    void actionLines();
    void patternTargets_data();
    void patternTargets();
    void delayedUpdates_data();
    void delayedUpdates();
    void elementReference_data();
    void elementReference();
    void visibilityMedia_data();
    void visibilityMedia();
    void opacity_data();
    void opacity();
    void pdfPageRequestNames();
    void pdfPageRequestNamesAcrossThreads();
    // Must stay behind actionLines: Qt Test runs the slots in the order of their declaration, and
    // this one reads the rows that actionLines has collected.
    void everyRowIsValidScript();
};

// Each entry pairs a row with its exact lines, including tabs, quotes and order. Where the
// expected text depends on stored element values, those come from Fixture.
void TestJsActionTypes::actionLines_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QStringList>("lines");
    const QString b = QStringLiteral("me._box");
    // The argument order differs from the fields of Row: the target comes third and value2 last,
    // so that the rarely used parts can be left out. Without further arguments the time is unset
    // (-1) and the delay 0.
    const auto row = [](int type, const QString &value, const QString &target, int time = -1, int delay = 0, const QString &value2 = {}) {
        return Row{type, value, value2, target, time, delay};
    };

    // ---- position, angle, scale ----
    QTest::newRow("setposition-two-parts") << row(16, "10/20", "box")
                                           << QStringList{none(b), "me._box.fhParameter.rx=10;me._box.fhParameter.ry=20;", transform(b)};
    // The time is unset here, so the default of the action applies, 1000ms for a move. Scale and
    // alpha changes expect 500ms instead, and a stored time of 0 stays 0ms rather than falling
    // back to the default.
    QTest::newRow("changeposition-default-1000ms") << row(17, "10/20", "box")
                                                   << transition(b, "1000ms") + QStringList{"me._box.fhParameter.rx=10;me._box.fhParameter.ry=20;", transform(b)};
    // The flag is read before anything changes and its opposite is stored at the end. On the first
    // click the property is still undefined, so the else branch moves to 10/20 and stores true;
    // the next click returns to 0/0.
    QTest::newRow("toggleposition-flag-before-transition")
        << row(18, "10/20", "box", 200)
        << QStringList{"var flag=me._box.fhPositonActive;"} + transition(b, "200ms")
               + QStringList{"if (flag) {", "\tme._box.fhParameter.rx=0;me._box.fhParameter.ry=0;", "} else {",
                             "\tme._box.fhParameter.rx=10;me._box.fhParameter.ry=20;", "}", "\t" + transform(b), "me._box.fhPositonActive=!flag;"};
    QTest::newRow("setrelativeposition-without-limits")
        << row(19, "5/0", "box") << QStringList{none(b), "me._box.fhParameter.rx+=5;me._box.fhParameter.ry+=0;", transform(b)};
    // Parts three and four are the limits for x and y, and the sign of the step picks the
    // direction of the clamp. With a step of 5 and a limit of 100, an rx of 98 becomes 103 and is
    // cut to 100. A step of 0 is not above 0, so y takes the lower-bound branch.
    QTest::newRow("setrelativeposition-limits")
        << row(19, "5/0/100/0", "box")
        << QStringList{none(b), "me._box.fhParameter.rx+=5;me._box.fhParameter.ry+=0;", "if (5>0) {",
                       "\tif (me._box.fhParameter.rx>100) me._box.fhParameter.rx=100;", "} else {",
                       "\tif (me._box.fhParameter.rx<100) me._box.fhParameter.rx=100;", "}", "if (0>0) {",
                       "\tif (me._box.fhParameter.ry>0) me._box.fhParameter.ry=0;", "} else {",
                       "\tif (me._box.fhParameter.ry<0) me._box.fhParameter.ry=0;", "}", transform(b)};
    // An empty limit part is an empty quoted string, which is used as the limit.
    QTest::newRow("changerelativeposition-empty-limit-used")
        << row(20, "-5/3//", "box", 0)
        << transition(b, "0ms")
               + QStringList{"me._box.fhParameter.rx+=-5;me._box.fhParameter.ry+=3;", "if (-5>0) {",
                             "\tif (me._box.fhParameter.rx>\"\") me._box.fhParameter.rx=\"\";", "} else {",
                             "\tif (me._box.fhParameter.rx<\"\") me._box.fhParameter.rx=\"\";", "}", "if (3>0) {",
                             "\tif (me._box.fhParameter.ry>\"\") me._box.fhParameter.ry=\"\";", "} else {",
                             "\tif (me._box.fhParameter.ry<\"\") me._box.fhParameter.ry=\"\";", "}", transform(b)};
    // The angle goes in as a quoted value expression, unlike the bare numbers of positions and
    // scales. The stored angle that the rotation toggle returns to is a bare number.
    QTest::newRow("setrotation-value-expression-unchanged")
        << row(22, "45", "box") << QStringList{none(b), "me._box.fhParameter.a=\"45\";", transform(b)};
    QTest::newRow("changerotation-time-and-delay")
        << row(23, "90", "box", 300, 100) << transition(b, "300ms", "100ms") + QStringList{"me._box.fhParameter.a=\"90\";", transform(b)};
    // Starts from the button's first click with an undefined flag, so the box turns to 90 first.
    // The 45 of the other branch is the angle the fixture gave the box.
    QTest::newRow("togglerotation-returns-to-stored-angle")
        << row(24, "90", "box")
        << QStringList{"var flag=me._box.fhAngleActive;"} + transition(b, "1000ms")
               + QStringList{"if (flag) {", "\tme._box.fhParameter.a=45;", "} else {", "\tme._box.fhParameter.a=\"90\";", "}", "\t" + transform(b),
                             "me._box.fhAngleActive=!flag;"};
    // A single number sets both factors, while 2/3 in a later row sets them apart. The plain
    // element needs the size update but no position update, as that line belongs to the scroll
    // area.
    QTest::newRow("setscale-size-update-only")
        << row(28, "2", "box") << QStringList{none(b), "me._box.fhParameter.sx=2;me._box.fhParameter.sy=2;", transform(b), "skin.updateSize(me._box);"};
    // The comma in 0,5 has to become a point, since 0,5 in JavaScript would be two expressions.
    // Without a transition the scroll area is updated at once, before the size update, and behind
    // a check that it has the method.
    QTest::newRow("setscale-scroll-area-updates-position")
        << row(28, "0,5", "scroll")
        << QStringList{none("me._scroll"), "me._scroll.fhParameter.sx=0.5;me._scroll.fhParameter.sy=0.5;", transform("me._scroll"),
                       "if (me._scroll.fhUpdatePosition) me._scroll.fhUpdatePosition();", "skin.updateSize(me._scroll);"};
    // The delayed updates take the stored time, -1 when unset, not the default duration.
    QTest::newRow("changescale-unset-time-passes-minus-one")
        << row(29, "2/3", "scroll")
        << transition("me._scroll", "500ms")
               + QStringList{"me._scroll.fhParameter.sx=2;me._scroll.fhParameter.sy=3;", transform("me._scroll"), "var that = me;",
                             "var el = me._scroll;", "setTimeout(function() {me = that; el.fhUpdatePosition();}, 49);",
                             "setTimeout(function() {skin.updateSize(me._scroll);}, 49);"};
    // The timeout is the sum of time, delay and a margin of 50: 200 + 100 + 50 = 350 ms, so the
    // size is measured after the animation has ended. The stored factors the toggle returns to are
    // 1 and 1.
    QTest::newRow("togglescale-stored-factors-flag-before-transform")
        << row(30, "2", "box", 200, 100)
        << QStringList{"var flag=me._box.fhScaleActive;"} + transition(b, "200ms", "100ms")
               + QStringList{"if (flag) {", "\tme._box.fhParameter.sx=1;me._box.fhParameter.sy=1;", "} else {",
                             "\tme._box.fhParameter.sx=2;me._box.fhParameter.sy=2;", "}", "me._box.fhScaleActive=!flag;", "\t" + transform(b),
                             "setTimeout(function() {skin.updateSize(me._box);}, 350);"};

    // ---- size ----
    QTest::newRow("setsize-pixels-top-left")
        << row(81, "200/100", "rect")
        << QStringList{none("me._rect"), "me._rect.style.width = '200px';", "me._rect.style.height = '100px';", "me._rect.fhUpdatePosition();",
                       "skin.updateSize(me._rect);"};
    // The unit comes from the element, not from the action's value: both parts are plain numbers,
    // and the width turns into a percentage because of the element's widthUnit.
    QTest::newRow("setsize-percent-width")
        << row(81, "50/100", "pct")
        << QStringList{none("me._pct"), "me._pct.style.width = '50%';", "me._pct.style.height = '100px';", "me._pct.fhUpdatePosition();",
                       "skin.updateSize(me._pct);"};
    // A centred element needs new left and top values along with its size, or it would grow to one
    // side. For 200 wide, left is half the parent less 100px. Border and offset are 0 here, so
    // their terms are left out.
    QTest::newRow("setsize-centred-shortest-calc")
        << row(81, "200/100", "centred")
        << QStringList{none("me._centred"), "me._centred.style.width = '200px';", "me._centred.style.left = 'calc(50% - (200px / 2))';",
                       "me._centred.style.height = '100px';", "me._centred.style.top = 'calc(50% - (100px / 2))';",
                       "me._centred.fhUpdatePosition();", "skin.updateSize(me._centred);"};
    // The border counts on both sides, so 2 becomes 4px. The left edge works out as 50% - 100px +
    // 2px + 10px; the top has no offset and ends after the border term.
    QTest::newRow("setsize-centred-border-and-offset")
        << row(81, "200/100", "bordered")
        << QStringList{none("me._bordered"), "me._bordered.style.width = '200px';",
                       "me._bordered.style.left = 'calc(50% - (200px / 2) + (4px / 2) + 10px)';", "me._bordered.style.height = '100px';",
                       "me._bordered.style.top = 'calc(50% - (100px / 2) + (4px / 2))';", "me._bordered.fhUpdatePosition();",
                       "skin.updateSize(me._bordered);"};
    // The value is still split at the slash, so the script part is just w and the height the
    // number 100. The expression is joined between the quotes and the unit, which keeps it
    // evaluated at run time.
    QTest::newRow("setsize-expression-spliced")
        << row(81, "javascript:w/100", "rect")
        << QStringList{none("me._rect"), "me._rect.style.width = '' + w + 'px';", "me._rect.style.height = '100px';", "me._rect.fhUpdatePosition();",
                       "skin.updateSize(me._rect);"};
    // The transition goes on the inner node, but both updates are called on the outer element. The
    // position timer gets 300 + 50 = 350 ms and the size timer 300 + 100 + 50 = 450 ms, so the
    // position update comes first.
    QTest::newRow("changesize-autosized-text-inner-node")
        << row(82, "200/100", "txt", 300, 100)
        << transition("me._txt__text", "300ms", "100ms")
               + QStringList{"me._txt__text.style.width = '200px';", "me._txt__text.style.height = '100px';", "var that = me;", "var el = me._txt;",
                             "setTimeout(function() {me = that; el.fhUpdatePosition();}, 350);",
                             "setTimeout(function() {skin.updateSize(me._txt);}, 450);"};
    // Without a transition time it animates in CSS but lays out at once.
    QTest::newRow("changesize-text-transition-inner-size-outer")
        << row(82, "200/100", "txt2")
        << transition("me._txt2__text", "1000ms")
               + QStringList{"me._txt2.style.width = '200px';", "me._txt2.style.height = '100px';", "me._txt2.fhUpdatePosition();",
                             "skin.updateSize(me._txt2);"};
    // An ordinary element has no lines for a size action; not even the transition line is left
    // over.
    QTest::newRow("setsize-plain-element-nothing") << row(81, "200/100", "box") << QStringList();

    // ---- alpha, visibility, layout ----
    QTest::newRow("setalpha-decimal-comma")
        << row(31, "0,5", "box") << QStringList{none(b), "me._box.style.opacity='0.5';", "me._box.style.visibility=me._box.fhVisible?'inherit':'hidden';"};
    // Opacity 0 also hides the element outright, whatever its fhVisible flag says. A value above 0
    // instead lets the flag decide, so fading in does not show an element that was hidden by
    // another action.
    QTest::newRow("changealpha-zero-hides")
        << row(32, "0", "box") << transition(b, "500ms") + QStringList{"me._box.style.opacity='0';", "me._box.style.visibility='hidden';"};
    // Each branch carries its own visibility line, because the two targets fall on different sides
    // of zero: 0.25 follows the fhVisible flag, 0 hides.
    QTest::newRow("togglealpha-indented-blocks")
        << row(33, "0", "box")
        << QStringList{"var flag=me._box.fhOpacitiyActive;"} + transition(b, "500ms")
               + QStringList{"if (flag) {", "\tme._box.style.opacity='0.25';", "\tme._box.style.visibility=me._box.fhVisible?'inherit':'hidden';",
                             "} else {", "\tme._box.style.opacity='0';", "\tme._box.style.visibility='hidden';", "}", "me._box.fhOpacitiyActive=!flag;"};
    QTest::newRow("changealpha-map-loads-when-shown")
        << row(32, "1", "map", 0)
        << transition("me._map", "0ms")
               + QStringList{"me._map.style.opacity='1';", "me._map.style.visibility=me._map.fhVisible?'inherit':'hidden';",
                             "if (me._map.fhMapNotLoaded && me._map.fhInitMap) {", "\tme._map.fhInitMap(false);", "\tme._map.fhInitMapMarkers(true);", "}"};
    // The media is emptied before the element is hidden. The row after it has unloadOnHide off and
    // expects the same lines without this first one.
    QTest::newRow("hide-video-unloads")
        << row(34, "", "vid")
        << QStringList{"me._vid.fhInitMedia('');", none("me._vid"), "me._vid.style.visibility='hidden';", "me._vid.fhVisible=false;"};
    QTest::newRow("hide-video-kept-loaded")
        << row(34, "", "vid2") << QStringList{none("me._vid2"), "me._vid2.style.visibility='hidden';", "me._vid2.fhVisible=false;"};
    // Written for the element ext and adapted for others by replacing the reference. An opacity
    // style that was not set is an empty string, so !opacity holds and the element counts as
    // opaque. A style of '0' is a non-empty string and not above 0, so the element stays hidden.
    const QString showExt = QStringLiteral("me._ext.style.visibility=(Number(me._ext.style.opacity)>0||!me._ext.style.opacity)?'inherit':'hidden';");
    QTest::newRow("show-external-reloads-source")
        << row(35, "", "ext")
        << QStringList{"me._ext.fhSubElement.src=me._ext.fhText;", none("me._ext"), showExt, "me._ext.fhVisible=true;",
                       "me._ext.fhSubElement.src=me._ext.fhText;"};
    // replace() changes the string it is called on, hence the QString copy of the constant. With
    // unloadOnHide off there is no source to restore, so just the transition, visibility and flag
    // lines remain.
    QTest::newRow("show-external-kept-loaded")
        << row(35, "", "ext2")
        << QStringList{none("me._ext2"), QString(showExt).replace("me._ext", "me._ext2"), "me._ext2.fhVisible=true;"};
    // The load is guarded at run time by fhPdfNotLoaded, so showing a document that is already
    // loaded does not load it again.
    QTest::newRow("show-pdf-loads")
        << row(35, "", "pdf")
        << QStringList{"if (me._pdf.fhPdfNotLoaded) {", "\tme._pdf.fhInitPdf(me._pdf.fhPdfSource);", "}", none("me._pdf"),
                       QString(showExt).replace("me._ext", "me._pdf"), "me._pdf.fhVisible=true;"};
    // Unlike the other toggles, this one flips the property first and then reads the flag, so flag
    // holds the new state. A hidden box gets true and becomes 'inherit', provided its opacity is
    // not 0.
    QTest::newRow("togglevisible-flips-first")
        << row(43, "", "box")
        << QStringList{"me._box.fhVisible = !me._box.fhVisible;", "var flag=me._box.fhVisible;", none(b),
                       "me._box.style.visibility=((flag)&&(Number(me._box.style.opacity)>0||!me._box.style.opacity))?'inherit':'hidden';"};
    // Which way the toggle goes is known only when it runs, so both the loading and the clearing
    // code are written out. The branch tests fhVisible after the flip: true means the map is about
    // to be shown.
    QTest::newRow("togglevisible-map-branches-at-run-time")
        << row(43, "", "map")
        << QStringList{"me._map.fhVisible = !me._map.fhVisible;", "var flag=me._map.fhVisible;", "if (me._map.fhVisible) {",
                       "\tif (me._map.fhMapNotLoaded && me._map.fhInitMap) {", "\t\tme._map.fhInitMap(false);", "\t\tme._map.fhInitMapMarkers(true);",
                       "\t}", "} else {", "\tif (me._map.fhClearMap) me._map.fhClearMap();", "}", none("me._map"),
                       "me._map.style.visibility=((flag)&&(Number(me._map.style.opacity)>0||!me._map.style.opacity))?'inherit':'hidden';"};
    QTest::newRow("triggerclick") << row(44, "", "box") << QStringList{"me._box.onclick.call(me._box);"};
    QTest::newRow("setzindex-value-expression") << row(85, "5", "box") << QStringList{"me._box.style.zIndex = \"5\";"};
    // Zero still gets its own call, so both axes are written whatever the value. The check on both
    // scroll methods keeps the action from failing on a target that lacks them.
    QTest::newRow("scrollby-smooth-both-axes")
        << row(75, "0/200", "scroll")
        << QStringList{"if (me._scroll.fhScrollByX && me._scroll.fhScrollByY) {", "\tme._scroll.fhScrollByXSmooth(0);",
                       "\tme._scroll.fhScrollByYSmooth(200);", "}"};
    // The offsets add up on the way from the element to the scrolling ancestor: at 10 in a parent
    // that lies at 20, scrollOffX is 30. The ancestor's own offset is not added, because the break
    // comes before the sums, and it also keeps outer scroll areas from moving.
    QTest::newRow("scrollintoview-first-scrolling-ancestor")
        << row(21, "", "box")
        << QStringList{"var scrollOffX = me._box.offsetLeft;", "var scrollOffY = me._box.offsetTop;", "var domRect = me._box.getBoundingClientRect();",
                       "var parentEl = me._box.parentElement;", "while (parentEl) {", "\tif (parentEl.fhScrollIntoView) {",
                       "\t\tparentEl.fhScrollIntoView(scrollOffX, scrollOffY, domRect.width, domRect.height);", "\t\tbreak;", "\t}",
                       "\tscrollOffX += parentEl.offsetLeft;", "\tscrollOffY += parentEl.offsetTop;", "\tparentEl = parentEl.parentElement;", "}"};
    // Adding or removing an element changes the flow inside its containers, so the change of
    // display comes first and the walk over the parents after it.
    QTest::newRow("add-relayout") << row(79, "", "box") << QStringList{"me._box.style['display']='inline';"} + relayout(b);
    QTest::newRow("remove-relayout") << row(80, "", "box") << QStringList{"me._box.style['display']='none';"} + relayout(b);

    // ---- set value ----
    QTest::newRow("setvalue-external-relative-path-gets-base") << row(45, "images/a.png", "ext")
                                                               << QStringList{"me._ext.fhSetImage(basePath + \"images\\/a.png\");"};
    // An absolute address, a path starting with a slash and one starting with a dot are taken as
    // they are; just the bare images/a.png gets basePath in front. The slashes are escaped in the
    // string literal, which leaves its value the same.
    QTest::newRow("setvalue-external-absolute-url") << row(45, "https://x.org/a.png", "ext")
                                                    << QStringList{"me._ext.fhSetImage(\"https:\\/\\/x.org\\/a.png\");"};
    QTest::newRow("setvalue-external-root-path") << row(45, "/a.png", "ext") << QStringList{"me._ext.fhSetImage(\"\\/a.png\");"};
    QTest::newRow("setvalue-external-dot-path") << row(45, "./a.png", "ext") << QStringList{"me._ext.fhSetImage(\".\\/a.png\");"};
    QTest::newRow("setvalue-external-script-expression") << row(45, "javascript:pic()", "ext") << QStringList{"me._ext.fhSetImage(pic());"};
    // A value2 of "1" switches an external element from its source to its alternative text, so the
    // value is then plain text and no path handling applies.
    QTest::newRow("setvalue-external-alt-text") << row(45, "Hi", "ext", -1, 0, "1")
                                                << QStringList{"me._ext.fhAltText = \"Hi\";", "me._ext.fhUpdateText();"};
    // An empty value is known when the code is written, so the empty list is passed directly and
    // no run-time test is needed.
    QTest::newRow("setvalue-cloner-empty") << row(45, "", "cl")
                                           << QStringList{"me._cl.fhText=\"\";", "me._cl.fhUpdate([]);", "skin.updateSize(skin.divSkin);"};
    // The test for an empty string matters because ''.split(',') in JavaScript gives a list with
    // one empty entry, not an empty list. Here "a,b" becomes two entries.
    QTest::newRow("setvalue-cloner-list")
        << row(45, "a,b", "cl")
        << QStringList{"me._cl.fhText=\"a,b\";", "if (me._cl.fhText=='') {", "\tme._cl.fhUpdate([]);", "} else {",
                       "\tme._cl.fhUpdate(me._cl.fhText.split(','));", "}", "skin.updateSize(skin.divSkin);"};
    QTest::newRow("setvalue-map-filter") << row(45, "tag1", "map") << QStringList{"me._map.fhFilter = \"tag1\";", "me._map.fhInitMapMarkers(false);"};
    // The value is in seconds and the timeout in milliseconds, so 2 gives 2000. Setting the
    // timestamp to the current time makes the new timeout count from now rather than from the
    // timer's last start.
    QTest::newRow("setvalue-timer-seconds") << row(45, "2", "tmr")
                                            << QStringList{"me._tmr.fhTimeout=Number(\"2\") * 1000.0;", "me._tmr.fhTimestamp=skin.fhCurrentTime;"};
    QTest::newRow("setvalue-video-source") << row(45, "v.mp4", "vid") << QStringList{"me._vid.fhInitMedia(\"v.mp4\");"};
    // The new media id has to be stored before the seekbar connects, and the playback state is
    // refreshed after that connection.
    QTest::newRow("setvalue-seekbar-media")
        << row(45, "vid", "seek") << QStringList{"me._seek.fhMediaId = \"vid\";", "me._seek.fhConnectToMediaEl();", "me._seek.updatePlayback();"};
    QTest::newRow("setvalue-pdf-file") << row(45, "doc.pdf", "pdf") << QStringList{"me._pdf.fhInitPdf(\"doc.pdf\");"};
    // The action replaces the element's update function and then calls it, so a later call to
    // fhUpdateText works out the new text again. The text is written only if it differs from the
    // stored one, and the scroll position goes back to the top at the end.
    QTest::newRow("setvalue-text-indented-update")
        << row(45, "Hello", "txt")
        << QStringList{"\tme._txt.fhUpdateText=function() {", "\t\tvar params = [];", "\t\tvar hs = player._(\"Hello\", params);", "\t\tif (hs!=this.fhText) {",
                       "\t\t\tthis.fhText=hs;", "\t\t\tplayer.setPageText(this.fhTextDiv, hs);", "\t\t\tif (this.fhUpdatePosition) this.fhUpdatePosition();", "\t\t}",
                       "\t}", "me._txt.fhUpdateText();", "me._txt.fhTextDiv.scrollTop = 0;"};
    // Set Value has no lines for images and containers, so the action is accepted and yields an
    // empty list.
    QTest::newRow("setvalue-image-nothing") << row(45, "x", "img") << QStringList();
    QTest::newRow("setvalue-container-nothing") << row(45, "x", "cont") << QStringList();

    // ---- maps ----
    QTest::newRow("changemap") << row(68, "osm", "map") << QStringList{"me._map.fhChangeMap(\"osm\");"};
    // The guard covers a click before the map exists, when fhMap is not set yet.
    QTest::newRow("mapzoomin") << row(69, "", "map") << QStringList{"if (me._map.fhMap) me._map.fhMap.setZoom(me._map.fhMap.getZoom() + 1);"};
    QTest::newRow("mapzoomout") << row(70, "", "map") << QStringList{"if (me._map.fhMap) me._map.fhMap.setZoom(me._map.fhMap.getZoom() - 1);"};
    QTest::newRow("mapzoombounds") << row(71, "", "map") << QStringList{"if (me._map.fhFitBounds) me._map.fhFitBounds(true);"};
    QTest::newRow("centernode-braces-dropped") << row(72, "{node5}", "map") << QStringList{"me._map.fhCenterNode('node5');"};
    QTest::newRow("centernode-plain-id") << row(72, "node5", "map") << QStringList{"me._map.fhCenterNode('node5');"};
    // The opening brace alone decides: the first and the last character are then dropped, whatever
    // the last one is. So {node5} gives node5, and {node5 gives node.
    QTest::newRow("centernode-open-brace-drops-last") << row(72, "{node5", "map") << QStringList{"me._map.fhCenterNode('node');"};
    // The quote would end the string literal, and a literal closing script tag would end an inline
    // script block in HTML, so both get a backslash. The braces are removed as in the rows above.
    QTest::newRow("centernode-quote-and-script-end-escaped")
        << row(72, "{a'b</script>}", "map") << QStringList{"me._map.fhCenterNode('a\\'b<\\/script>');"};
    QTest::newRow("mapsetzoom-integer") << row(86, "12", "map") << QStringList{"if (me._map.fhMap) me._map.fhMap.setZoom(12);"};
    // A value that does not parse as an integer becomes 0, so the generated call stays valid
    // script.
    QTest::newRow("mapsetzoom-not-integer-zero") << row(86, "near", "map") << QStringList{"if (me._map.fhMap) me._map.fhMap.setZoom(0);"};

    // ---- media ----
    QTest::newRow("playsound-sound-id") << row(46, "1", "snd1") << QStringList{"\tplayer.playSound(\"snd1\",\"1\");"};
    QTest::newRow("stopsound-sound-id") << row(47, "", "snd1") << QStringList{"\tplayer.stopSound(\"snd1\");"};
    QTest::newRow("pausesound-sound-id") << row(48, "", "snd1") << QStringList{"\tplayer.pauseSound(\"snd1\");"};
    QTest::newRow("playpausesound-sound-id") << row(49, "0", "snd1") << QStringList{"\tplayer.playPauseSound(\"snd1\",\"0\");"};
    QTest::newRow("playstopsound-sound-id") << row(63, "0", "snd1") << QStringList{"\tplayer.playStopSound(\"snd1\",\"0\");"};
    // The sign is split from the number: -5 is written as "- 5" and 2.5 as "+ 2.5". Zero falls on
    // the minus side, which gives the same position.
    QTest::newRow("seeksound-negative") << row(51, "-5", "snd1")
                                        << QStringList{"\tplayer.soundSetTime(\"snd1\", player.soundGetTime(\"snd1\") - 5);"};
    QTest::newRow("seeksound-zero-is-minus") << row(51, "0", "snd1")
                                             << QStringList{"\tplayer.soundSetTime(\"snd1\", player.soundGetTime(\"snd1\") - 0);"};
    QTest::newRow("seeksound-positive") << row(51, "2.5", "snd1")
                                        << QStringList{"\tplayer.soundSetTime(\"snd1\", player.soundGetTime(\"snd1\") + 2.5);"};
    QTest::newRow("mediaspeed-decimal-comma") << row(53, "1,5", "snd1") << QStringList{"\tplayer.soundSetPlaybackRate(\"snd1\", 1.5);"};
    // Activating a sound has a single player line even for a video target, without the block for
    // youtube and vimeo that playing or seeking a video gets.
    QTest::newRow("activatesound-video-player-line-only") << row(50, "1", "vid") << QStringList{"player.activateSound(\"vid\",\"1\");"};
    // An unset time is passed on as -1 instead of being replaced by a default duration as in the
    // transition actions.
    QTest::newRow("mediavisibility-unset-time") << row(52, "0", "snd1") << QStringList{"player.setMediaVisibility(\"snd1\",\"0\",-1);"};
    QTest::newRow("mediavisibility-time") << row(52, "1", "snd1", 400) << QStringList{"player.setMediaVisibility(\"snd1\",\"1\",400);"};
    // Each marker is filled once: a "%2" in the user's target text stays text.
    QTest::newRow("playsound-marker-in-target-kept") << row(46, "1", "a%2b") << QStringList{"\tplayer.playSound(\"a%2b\",\"1\");"};
    QTest::newRow("playsound-other-kind-player-line") << row(46, "1", "box") << QStringList{"\tplayer.playSound(\"box\",\"1\");"};
    // The player line appears in the last branch, for a video element without an API player. It is
    // the same line a plain sound id would get, tab included.
    QTest::newRow("playsound-video-block")
        << row(46, "1", "vid")
        << videoBlock("me._vid", {"\t\t\tme._vid.fhApiPlayer.playVideo();"}, {"\t\tme._vid.fhApiPlayer.play();"}, "\tplayer.playSound(\"vid\",\"1\");");
    // The number is normalised before it goes into the lines, so 1,5 reads 1.5 in all three player
    // branches.
    QTest::newRow("mediaspeed-video-all-paths")
        << row(53, "1,5", "vid")
        << videoBlock("me._vid", {"\t\t\tme._vid.fhApiPlayer.setPlaybackRate(1.5);"}, {"\t\tme._vid.fhApiPlayer.setPlaybackRate(1.5);"},
                      "\tplayer.soundSetPlaybackRate(\"vid\", 1.5);");
    // YouTube returns the current time directly, so the seek is one line. Vimeo returns a promise,
    // so the new position is worked out in its callback.
    QTest::newRow("seeksound-video-block")
        << row(51, "-5", "vid")
        << videoBlock("me._vid", {"\t\t\tme._vid.fhApiPlayer.seekTo(me._vid.fhApiPlayer.getCurrentTime() - 5, true);"},
                      {"\t\tvar promise = me._vid.fhApiPlayer.getCurrentTime();", "\t\tpromise.then(function(result) {",
                       "\t\t\tme._vid.fhApiPlayer.setCurrentTime(result - 5);", "\t\t});"},
                      "\tplayer.soundSetTime(\"vid\", player.soundGetTime(\"vid\") - 5);");
    // YouTube's state 1 means playing, so that test leads to pause and rewind. The vimeo test asks
    // the opposite question, whether the player is paused, which is why its branches stand the
    // other way round.
    QTest::newRow("playstopsound-video-block")
        << row(63, "", "vid")
        << videoBlock("me._vid",
                      {"\t\t\tif (me._vid.fhApiPlayer.getPlayerState() == 1) {", "\t\t\t\tme._vid.fhApiPlayer.pauseVideo();", "\t\t\t\tme._vid.fhApiPlayer.seekTo(0);",
                       "\t\t\t} else {", "\t\t\t\tme._vid.fhApiPlayer.playVideo();", "\t\t\t}"},
                      {"\t\tvar promise = me._vid.fhApiPlayer.getPaused();", "\t\tpromise.then(function(result) {", "\t\t\tif (result == true) {",
                       "\t\t\t\tme._vid.fhApiPlayer.play();", "\t\t\t} else {", "\t\t\t\tme._vid.fhApiPlayer.pause();",
                       "\t\t\t\tme._vid.fhApiPlayer.setCurrentTime(0);", "\t\t\t}", "\t\t});"},
                      "\tplayer.playStopSound(\"vid\",\"\");");
    // Lottie's loop counts the repeats after the first run, so 3 plays become loop = 2. In the
    // next two rows 0 and an empty value give loop = true, which repeats without end.
    QTest::newRow("playsound-lottie-plays-count") << row(46, "3", "lot2") << QStringList{"me._lot2.fhLottie.loop = 2;", "me._lot2.fhLottie.play();"};
    QTest::newRow("playsound-lottie-zero-loops") << row(46, "0", "lot2") << QStringList{"me._lot2.fhLottie.loop = true;", "me._lot2.fhLottie.play();"};
    QTest::newRow("playsound-lottie-empty-loops") << row(46, "", "lot2") << QStringList{"me._lot2.fhLottie.loop = true;", "me._lot2.fhLottie.play();"};
    // getDuration(true) asks for frames instead of seconds, and the second argument of goToAndStop
    // says the position is a frame. Both have to agree for the stop to land at the end of the
    // animation.
    QTest::newRow("stopsound-lottie-backwards-last-frame")
        << row(47, "", "lot") << QStringList{"me._lot.fhLottie.goToAndStop(me._lot.fhLottie.getDuration(true), true);"};
    QTest::newRow("stopsound-lottie") << row(47, "", "lot2") << QStringList{"me._lot2.fhLottie.stop();"};
    // Seconds turn into frames through the frame rate, with the sign kept in the number. At 30
    // frames per second and frame 45, -2 gives 45 - 60 = -15, which is raised to 0. The upper
    // bound is the last frame, and the paused state decides whether playback goes on from there.
    QTest::newRow("seeksound-lottie-signed-seconds")
        << row(51, "-2", "lot2")
        << QStringList{"let seekPosition = me._lot2.fhLottie.currentFrame + (me._lot2.fhLottie.frameRate * -2);", "seekPosition = Math.max(seekPosition, 0);",
                       "seekPosition = Math.min(seekPosition, me._lot2.fhLottie.totalFrames - 1);", "if (me._lot2.fhLottie.isPaused) {",
                       "\tme._lot2.fhLottie.goToAndStop(seekPosition, true);", "} else {", "\tme._lot2.fhLottie.goToAndPlay(seekPosition, true);", "}"};
    // Play or stop depends on the run-time paused state. Stopping takes the backwards form, so the
    // animation waits on its last frame for the next start.
    QTest::newRow("playstopsound-lottie-backwards")
        << row(63, "", "lot")
        << QStringList{"if (me._lot.fhLottie.isPaused) {", "\tme._lot.fhLottie.play();", "} else {",
                       "\tme._lot.fhLottie.goToAndStop(me._lot.fhLottie.getDuration(true), true);", "}"};
    QTest::newRow("mediaspeed-lottie") << row(53, "1,5", "lot2") << QStringList{"me._lot2.fhLottie.setSpeed(1.5);"};
    // A pattern that matches nothing still names the media id, without the loop.
    QTest::newRow("playsound-unmatched-pattern-no-loop") << row(46, "1", "%nothing") << QStringList{"\tplayer.playSound(\"%nothing\",\"1\");"};
    // This type belongs to the player commands, which this table does not cover; as an element
    // action it gives an empty list.
    QTest::newRow("player-command-type-nothing") << row(1, "5", "box") << QStringList();
}

void TestJsActionTypes::actionLines()
{
    QFETCH(Row, row);
    QFETCH(QStringList, lines);
    // Collected before the comparison, because a failed QCOMPARE leaves the function and the row
    // would be missing from the script check. If a run picks out a single table row, that check
    // sees just this one.
    tableRows() << row;
    // A new fixture for each row, so nothing the generator keeps from one action can change the
    // lines of the next.
    Fixture f;
    QCOMPARE(f.code(row), lines);
}

// Gives just the body of the loop, without indentation; the test adds one tab and checks the
// loop's frame itself. These rows fill Row directly, so value2 stands before the target.
void TestJsActionTypes::patternTargets_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QStringList>("body");
    // The opacity lines address the loop's element; the media lines of "hide"
    // the element by its own reference.
    QTest::newRow("setalpha-pattern-addresses-e")
        << Row{31, "0,5", {}, "%box", -1, 0} << QStringList{"e.style.transition='none';", "e.style.opacity='0.5';", "e.style.visibility=e.fhVisible?'inherit':'hidden';"};
    // The pattern vi. is expected to reach vid but not vid2: the one media line names me._vid.
    // That line is written per matched element when the script is generated, while the lines for e
    // work on whatever the run-time search returns.
    QTest::newRow("hide-pattern-media-by-own-reference")
        << Row{34, "", {}, "#vi.", -1, 0}
        << QStringList{"me._vid.fhInitMedia('');", "e.style.transition='none';", "e.style.visibility='hidden';", "e.fhVisible=false;"};
    // The flip and the flag also belong inside the loop, because each element found has its own
    // state.
    QTest::newRow("togglevisible-pattern-prefix-first")
        << Row{43, "", {}, "%box", -1, 0}
        << QStringList{"e.fhVisible = !e.fhVisible;", "var flag=e.fhVisible;", "e.style.transition='none';",
                       "e.style.visibility=((flag)&&(Number(e.style.opacity)>0||!e.style.opacity))?'inherit':'hidden';"};
    // The player line names the whole pattern, percent sign included, and does not use e, though
    // it still stands in the loop.
    QTest::newRow("playsound-matched-pattern-loop")
        << Row{46, "1", {}, "%box", -1, 0} << QStringList{"\tplayer.playSound(\"%box\",\"1\");"};
}

void TestJsActionTypes::patternTargets()
{
    QFETCH(Row, row);
    QFETCH(QStringList, body);
    Fixture f;
    const QStringList lines = f.code(row);
    // A # marks a regular expression and a % a plain pattern. The marker is cut off before the
    // search, so %box gives findElements("box",false) and #vi. gives findElements("vi.",true).
    const bool regex = row.target.startsWith(QLatin1Char('#'));
    QCOMPARE(lines.value(0), QStringLiteral("var list=me.findElements(\"%1\",%2);").arg(row.target.mid(1), regex ? "true" : "false"));
    QCOMPARE(lines.mid(1, 2), (QStringList{"while(list.length>0) {", "\tvar e=list.pop();"}));
    QCOMPARE(lines.mid(3, lines.size() - 4), indentLines(body, 1));
    QCOMPARE(lines.last(), QStringLiteral("}"));
}

// The timeout is the given delay plus 50 ms. A fraction survives, 1000.5 giving 1050.5, and the
// unset time of -1 goes into the sum like any other number, giving 49.
void TestJsActionTypes::delayedUpdates_data()
{
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("timeout");
    QTest::newRow("zero-waits-50ms") << 0.0 << "50";
    QTest::newRow("fraction-kept") << 1000.5 << "1050.5";
    QTest::newRow("unset-minus-one") << -1.0 << "49";
}

void TestJsActionTypes::delayedUpdates()
{
    QFETCH(double, delay);
    QFETCH(QString, timeout);
    Fixture f;
    JavaScriptSkinBase *scope = f.generator->mainScope;
    // The position update runs later, when me may refer to another object, so the code saves it
    // and puts it back inside the callback. The two code functions just take a reference as text,
    // so me._a need not exist in the skin.
    QCOMPARE(scope->delayedUpdatePositionCode(QStringLiteral("me._a"), delay),
             (QStringList{"var that = me;", "var el = me._a;", "setTimeout(function() {me = that; el.fhUpdatePosition();}, " + timeout + ");"}));
    QCOMPARE(scope->delayedUpdateSizeCode(QStringLiteral("me._a"), delay),
             QStringList{"setTimeout(function() {skin.updateSize(me._a);}, " + timeout + ");"});
}

// The same kind of element is placed in four surroundings, and the expected reference follows from
// the scope that owns it: inside a cloner it is reached through skin, in the other three through
// me.
void TestJsActionTypes::elementReference_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("reference");
    QTest::newRow("main-scope-me") << "logo" << "me._logo";
    QTest::newRow("cloner-template-skin") << "item" << "skin._item";
    QTest::newRow("hotspot-template-element-in-hotspot-me") << "spot" << "me._spot";
    QTest::newRow("marker-template-me") << "dot" << "me._dot";
}

// Builds its own skin instead of using Fixture, because the elements have to sit inside a cloner
// and a hotspot or serve as a marker's template.
void TestJsActionTypes::elementReference()
{
    QFETCH(QString, element);
    QFETCH(QString, reference);
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Video, QStringLiteral("logo"));
    const SkinElementSPtr cloner = add(skin->root, SkinKind::Cloner, QStringLiteral("cl"));
    add(cloner, SkinKind::Video, QStringLiteral("item"));
    const SkinElementSPtr hotspot = add(skin->root, SkinKind::Hotspot, QStringLiteral("ht"));
    add(hotspot, SkinKind::Video, QStringLiteral("spot"));
    auto marker = add<SkinElementMarker>(skin->root, SkinKind::Mark, QStringLiteral("m1"));
    // The id is set before an element called dot exists. That works because the link is made by
    // name and the generator is prepared after the whole tree is built.
    marker->normalCloneId = QStringLiteral("dot");
    add(skin->root, SkinKind::Video, QStringLiteral("dot"));
    auto generator = prepared(skin);
    const SkinElementSPtr e = skin->root->findById(element, false);
    // Takes the scope from the element's own emitter, not the main scope the other tests use,
    // since the scope is what determines the prefix under test.
    JavaScriptSkinBase *scope = generator->emitters.value(e)->scope;
    // A video shown: its three load lines, addressed from the element's scope.
    QCOMPARE(scope->visibilityMediaCode(e, true, false, QString()).value(0), "if (" + reference + ".fhVideoNotLoaded) {");
    QCOMPARE(scope->opacityCode(e, 0, QString()).value(0), reference + ".style.opacity='0';");
}

// The two flags choose the form: without branch there is code for one known state, loading if
// visible and unloading if not; with branch both states are written out behind a test of
// fhVisible.
void TestJsActionTypes::visibilityMedia_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("branch");
    QTest::addColumn<QStringList>("lines");
    // Media that is kept loaded has nothing to do when it is hidden, but the next row shows that
    // it still gets its load check when shown.
    QTest::newRow("video-kept-hidden-nothing") << "vid2" << false << false << QStringList();
    QTest::newRow("video-kept-shown-loads") << "vid2" << true << false
                                            << QStringList{"if (me._vid2.fhVideoNotLoaded) {", "\tme._vid2.fhInitMedia(me._vid2.fhVideoSource);", "}"};
    // The frame of the branch is written even if both arms are empty, which is still valid
    // JavaScript.
    QTest::newRow("external-kept-branch-empty") << "ext2" << true << true << QStringList{"if (me._ext2.fhVisible) {", "} else {", "}"};
    // The hidden arm replaces the page with a small inline image, so the frame lets go of its
    // content; the visible arm restores the source from fhText. Passing false for visible has no
    // influence here, as both arms are present.
    QTest::newRow("external-unloaded-branch")
        << "ext" << false << true
        << QStringList{"if (me._ext.fhVisible) {", "\tme._ext.fhSubElement.src=me._ext.fhText;", "} else {", "\tme._ext.fhSubElement.src='data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7';", "}"};
    QTest::newRow("pdf-hidden-unloads") << "pdf" << false << false << QStringList{"if (me._pdf.fhInitPdf) me._pdf.fhInitPdf();"};
    QTest::newRow("map-hidden-clears") << "map" << false << false << QStringList{"if (me._map.fhClearMap) me._map.fhClearMap();"};
    // Elements without media of their own give an empty list, even when a branch is asked for, so
    // no empty frame appears for them.
    QTest::newRow("text-nothing") << "txt" << true << true << QStringList();
    QTest::newRow("image-nothing") << "img" << false << false << QStringList();
}

void TestJsActionTypes::visibilityMedia()
{
    QFETCH(QString, element);
    QFETCH(bool, visible);
    QFETCH(bool, branch);
    QFETCH(QStringList, lines);
    Fixture f;
    QCOMPARE(f.generator->mainScope->visibilityMediaCode(f.skin->root->findById(element, false), visible, branch, QString()), lines);
}

// The expected order is opacity, visibility, media. Alpha 0 hides the element, a value above 0
// hands visibility to the fhVisible flag.
void TestJsActionTypes::opacity_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("zero-hidden") << "img" << 0.0 << QStringList{"me._img.style.opacity='0';", "me._img.style.visibility='hidden';"};
    QTest::newRow("quarter-follows-flag") << "img" << 0.25
                                          << QStringList{"me._img.style.opacity='0.25';", "me._img.style.visibility=me._img.fhVisible?'inherit':'hidden';"};
    // Fading a video to 0 counts as hiding it, so the video with unloadOnHide also drops its
    // media, after the style lines.
    QTest::newRow("video-zero-unloads") << "vid" << 0.0
                                        << QStringList{"me._vid.style.opacity='0';", "me._vid.style.visibility='hidden';", "me._vid.fhInitMedia('');"};
}

void TestJsActionTypes::opacity()
{
    QFETCH(QString, element);
    QFETCH(double, alpha);
    QFETCH(QStringList, lines);
    Fixture f;
    QCOMPARE(f.generator->mainScope->opacityCode(f.skin->root->findById(element, false), alpha, QString()), lines);
}

namespace {
// The numbers of the page-request intervals in the lines.
QList<int> pageRequestNumbers(const QStringList &lines)
{
    // Anchored to the declaration with its indentation, so the clearInterval line that uses the
    // same name is not counted as well. Two threads call this function; C++ guarantees that the
    // static is initialised once.
    static const QRegularExpression re(QStringLiteral("^\\s*let pdfInterval_(\\d+) = setInterval"));
    QList<int> numbers;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch())
            numbers << m.captured(1).toInt();
    }
    return numbers;
}

// Two Set Value actions ask for pages 2 and 5, and each leads to one page request, so a generated
// script contains two numbered intervals. The value2 of "1" selects the page; without it, the
// value of a PDF target is the file to load.
SkinSPtr pdfSkin()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr btn = add(skin->root, SkinKind::Element, QStringLiteral("btn"));
    add(skin->root, SkinKind::Pdf, QStringLiteral("pdf"));
    for (const QString &page : {QStringLiteral("2"), QStringLiteral("5")}) {
        auto a = SkinElementActionSPtr::create(btn);
        a->actionSource = 3;
        a->actionType = 45;
        a->actionValue = page;
        a->actionValue2 = QStringLiteral("1");
        a->actionTarget = QStringLiteral("pdf");
        btn->actions << a;
    }
    return skin;
}
} // namespace

void TestJsActionTypes::pdfPageRequestNames()
{
    const QStringList first = script(pdfSkin());
    const QList<int> a = pageRequestNumbers(first);
    QCOMPARE(a.size(), 2);
    // Only the distance is checked, not the starting number, because the count runs on through the
    // whole process and earlier tests may have used it. If the first script has 7 and 8, the
    // second must have 9 and 10.
    QCOMPARE(a.at(1), a.at(0) + 1);
    // A later generation in the same process goes on counting.
    const QList<int> b = pageRequestNumbers(script(pdfSkin()));
    QCOMPARE(b, (QList<int>{a.at(1) + 1, a.at(1) + 2}));
    // Each request sets the page from the value once the viewer is ready,
    // then clears its own interval.
    const qsizetype at = first.indexOf(QRegularExpression(QStringLiteral("^\\s*let pdfInterval_%1 = .*").arg(a.at(0))));
    // Has to come before the lines below, which use the position as an index; -1 would read the
    // wrong entries.
    QVERIFY(at >= 0);
    QVERIFY(first.at(at + 1).endsWith(QStringLiteral("me._pdf__pdf.contentWindow.PDFViewerApplication.pdfViewer._pageViewsReady) {")));
    QVERIFY(first.at(at + 2).endsWith(QStringLiteral("\t\tme._pdf.fhSetCurrentPage(Number(\"2\"));")));
    QVERIFY(first.at(at + 3).endsWith(QStringLiteral("\t\tclearInterval(pdfInterval_%1);").arg(a.at(0))));
    // The line at +4 is skipped, as it just closes the condition. The check repeats every 50 ms
    // until the viewer is ready.
    QVERIFY(first.at(at + 5).endsWith(QStringLiteral("}, 50);")));
}

void TestJsActionTypes::pdfPageRequestNamesAcrossThreads()
{
    // Two generators on two threads, as the output writer and the skin
    // editor's preview run them: no number is handed out twice.
    QList<int> numbers[2];
    // Each thread writes to its own list, so no lock is needed around them. What the threads share
    // is the numbering inside the generator, and that is what the test is about.
    const auto work = [&numbers](int slot) {
        for (int i = 0; i < 40; ++i)
            numbers[slot] << pageRequestNumbers(script(pdfSkin()));
    };
    std::thread one(work, 0);
    std::thread two(work, 1);
    // Both threads must have ended before their lists are read; the comparisons also stay on the
    // main thread.
    one.join();
    two.join();
    const QList<int> all = numbers[0] + numbers[1];
    // Two threads with 40 scripts of two requests each make 160 numbers. The count is checked
    // first, since a lost number would not show up in the comparison with the set, which finds
    // duplicates. The order is left open, as the threads may interleave.
    QCOMPARE(all.size(), 160);
    QCOMPARE(QSet<int>(all.begin(), all.end()).size(), all.size());
}

void TestJsActionTypes::everyRowIsValidScript()
{
    // Every row of the action table as a click action of one element: the
    // whole script they make together passes node's syntax check.
    if (tableRows().isEmpty())
        QSKIP("runs after actionLines, whose rows it checks");
    Fixture f;
    const SkinElementSPtr btn = f.skin->root->findById(QStringLiteral("btn"), false);
    // The actions must hang on the button before generate() runs, because the script is built from
    // the element's own list, while code() is handed its action directly.
    for (const Row &row : std::as_const(tableRows()))
        btn->actions << f.action(row);
    const QStringList lines = f.generator->generate();
    for (const Row &row : std::as_const(tableRows())) {
        // Generates the lines a second time and looks for them as one connected block, three tabs
        // deep. This suits rows whose lines are the same each time; a PDF page request would get a
        // new number here and not be found.
        const QStringList own = f.code(row);
        // Rows without lines are left out, as an empty text is contained in any script and the
        // check would say nothing.
        if (!own.isEmpty())
            QVERIFY2(lines.join(QLatin1Char('\n')).contains(indentLines(own, 3).join(QLatin1Char('\n'))), qPrintable(own.join('\n')));
    }
    // The directory and the script in it are removed when the object goes out of scope, so it has
    // to live until the syntax check is done.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = SkinScriptRunner::writeFile(QDir(dir.path()), QStringLiteral("skin.js"), lines.join(QLatin1Char('\n')));
    // The script is parsed but not run, so names such as pic() or w from the rows need no
    // definition.
    QVERIFY(SkinScriptRunner::syntaxOk(path));
}

// Runs with a core application and no GUI, so no display is needed. The moc file is included below
// because the test class with its Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestJsActionTypes)
#include "tst_jsactiontypes.moc"
