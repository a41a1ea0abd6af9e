// Seek bars: the creation and style lines with and without a playhead, the
// escaped media id, the sections they fill, and (run in jsdom with the real
// player) binding to media, the progress gradient and seeking by mouse.

#include "skingeneratortestsupport.h"
#include "skinscriptrunner.h"

#include "skin.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"

#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace SkinGenTest;

namespace {
// The three pure colours stand for the played, loaded and empty parts of a bar, so each stop of an
// expected gradient shows which part produced it. The rgba strings in runs_data and the "#0000ff"
// disabled background repeat these values by hand and must change with them.
const QColor Played(255, 0, 0), Loaded(0, 255, 0), Back(0, 0, 255);

// Adds a 200 by 20 bar with the id "bar" to the skin's root. The expected numbers in both tables
// are worked out from this size, and the generated names me._bar and skin._bar from this id. Only
// the media id, the playhead switch, the playhead size and the corner radius differ between
// callers.
QSharedPointer<SkinElementSeekbar> bar(const SkinSPtr &skin, const QString &media, bool playhead, int size, int radius)
{
    auto b = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("bar"));
    b->width = 200;
    b->height = 20;
    b->mediaElement = media;
    b->playheadEnabled = playhead;
    b->playheadSize = size;
    b->borderRadius = radius;
    b->borderWidth = 2;
    b->playbackProgressColor = Played;
    b->downloadProgressColor = Loaded;
    b->backgroundColor = Back;
    // The half-transparent alpha is there to check rounding: 128 / 255 is written as 0.501961 in
    // the playhead style.
    b->playheadColor = QColor(255, 255, 0, 128);
    return b;
}

// The action targets its own element, so no second element has to exist for the target id. Callers
// must add actions before prepared() builds the generator.
void addAction(const SkinElementSPtr &e, int source)
{
    auto action = SkinElementActionSPtr::create(e);
    action->actionSource = source;
    action->actionType = 34; // hide itself: any type gives the section lines
    action->actionTarget = e->id;
    e->actions << action;
}

// What the probes share: a media stand-in registered with the player that
// counts its listeners, and a bar whose width and style the probe controls.
const char prelude[] =
    "const fake = (duration, time, ranges) => { const l = {};"
    " return { duration, currentTime: time, readyState: 4, paused: true, ended: false, listeners: l,"
    "  buffered: { length: ranges.length, start: (i) => ranges[i][0], end: (i) => ranges[i][1] },"
    "  addEventListener(n, f) { (l[n] = l[n] || []).push(f); },"
    "  removeEventListener(n, f) { if (l[n]) l[n] = l[n].filter((g) => g !== f); } }; };"
    "const b = skin._bar;"
    "Object.defineProperty(b, 'clientWidth', { value: 200, configurable: true });"
    "const style = {}; Object.defineProperty(b, 'style', { value: style, configurable: true });"
    "const count = (m) => Object.fromEntries(Object.entries(m.listeners).map(([k, v]) => [k, v.length]).filter(([k, v]) => v));";
} // namespace

class TestJsSkinElementSeekbar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls private slots as tests, and a slot ending in _data fills the table for the
    // slot of the same name. Renaming one of a pair without the other leaves QFETCH with no data.
    void initTestCase();
    void creationAndStyle_data();
    void creationAndStyle();
    void sections();
    void runs_data();
    void runs();

private:
    // Shared by the tests that write scripts, and removed with its contents when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Lives in the object rather than in runs(), because runs() is entered anew for each row and
    // the count has to go on.
    int m_count = 0;
};

// A failure here makes Qt Test skip the remaining tests, so none of them has to check the
// directory again.
void TestJsSkinElementSeekbar::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestJsSkinElementSeekbar::creationAndStyle_data()
{
    QTest::addColumn<bool>("playhead");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("media");
    // The lines expected after the ones the base emitter creates, complete and in order.
    QTest::addColumn<QStringList>("tail");
    // The head is as tall as the larger of its size and the bar's height, and is centred on the
    // start of the track. Size 30 with radius 10 gives left 10 - 15 = -5 and top (20 - 30) / 2 =
    // -5. Size 7 with radius 4 grows to 20, giving left 4 - 10 = -6 and top 0. The border radius
    // is half the head's size.
    QTest::addColumn<QStringList>("playheadStyle");
    // The colour written while the bar has no usable media: the background colour if the
    // background is enabled, otherwise fully transparent.
    QTest::addColumn<QString>("disabledBackground");

    // Shared by the two rows with a playhead. The row without one expects the same kind of lines
    // minus the div.
    const QStringList withHead{"me._bar__playhead=document.createElement('div');", "me._bar.mediaEl = null;", "me._bar.fromBufferSource = false;",
                               "me._bar.fhMediaId = 'clip';"};
    // Taller than the bar: centred above and below it.
    QTest::newRow("playhead-taller-than-bar") << true << 30 << 10 << true << "clip" << withHead
        << QStringList{"var hs_playhead = 'height: 30px;';", "hs_playhead += 'width: 30px;';", "hs_playhead += 'border: 0px;';",
                       "hs_playhead += 'position: absolute;';", "hs_playhead += 'left: -5px;';", "hs_playhead += 'top: -5px;';",
                       "hs_playhead += 'border-radius: 15px;';", "hs_playhead += cssPrefix + 'border-radius: 15px;';",
                       "hs_playhead += 'background-color: rgba(255,255,0,0.501961);';"}
        << "#0000ff";
    // Smaller than the bar: as tall as the bar; no radius rests it on the left edge.
    QTest::newRow("playhead-smaller-as-tall-as-bar") << true << 10 << 0 << false << "clip" << withHead
        << QStringList{"var hs_playhead = 'height: 20px;';", "hs_playhead += 'width: 20px;';", "hs_playhead += 'border: 0px;';",
                       "hs_playhead += 'position: absolute;';", "hs_playhead += 'left: -10px;';", "hs_playhead += 'top: 0px;';",
                       "hs_playhead += 'border-radius: 10px;';", "hs_playhead += cssPrefix + 'border-radius: 10px;';",
                       "hs_playhead += 'background-color: rgba(255,255,0,0.501961);';"}
        << "rgba(0,0,0,0)";
    // Without a playhead its style is still built, never applied.
    QTest::newRow("no-playhead-escaped-id") << false << 7 << 4 << true << "it's </script>"
        << QStringList{"me._bar.mediaEl = null;", "me._bar.fromBufferSource = false;", "me._bar.fhMediaId = 'it\\'s <\\/script>';"}
        << QStringList{"var hs_playhead = 'height: 20px;';", "hs_playhead += 'width: 20px;';", "hs_playhead += 'border: 0px;';",
                       "hs_playhead += 'position: absolute;';", "hs_playhead += 'left: -6px;';", "hs_playhead += 'top: 0px;';",
                       "hs_playhead += 'border-radius: 10px;';", "hs_playhead += cssPrefix + 'border-radius: 10px;';",
                       "hs_playhead += 'background-color: rgba(255,255,0,0.501961);';"}
        << "#0000ff";
}

void TestJsSkinElementSeekbar::creationAndStyle()
{
    QFETCH(bool, playhead);
    QFETCH(int, size);
    QFETCH(int, radius);
    QFETCH(bool, background);
    QFETCH(QString, media);
    QFETCH(QStringList, tail);
    QFETCH(QStringList, playheadStyle);
    QFETCH(QString, disabledBackground);
    const SkinSPtr skin = newSkin();
    auto b = bar(skin, media, playhead, size, radius);
    b->backgroundEnabled = background;
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(b);
    const QStringList creation = emitter->creationCode();
    // The qualified call bypasses the virtual override and yields just the common element lines,
    // so the test needs no copy of them.
    const QStringList base = emitter->JsSkinElement::creationCode();
    QCOMPARE(creation.mid(0, base.size()), base);
    // Compares the whole remainder, so an extra or reordered line fails as well as a missing one.
    QCOMPARE(creation.mid(base.size()), tail);

    const QStringList block = emitter->elementProperties();
    const qsizetype style = block.indexOf(playheadStyle.first());
    // indexOf gives -1 for a missing line, so this stops the test before mid() and at() work from
    // a bad position.
    QVERIFY(style > 0);
    QCOMPARE(block.mid(style, playheadStyle.size()), playheadStyle);
    // The rectangle's declarations come after the bar's functions, then the style is applied again.
    const qsizetype functions = block.indexOf(QStringLiteral("me._bar.updatePlayback = function(args) {"));
    const qsizetype border = block.indexOf(QStringLiteral("hs+='border : 2px solid #000000;';"));
    // Order matters because the generated code builds hs step by step: the bar's functions come
    // first, then the rectangle's border, then the playhead style.
    QVERIFY(functions > 0 && border > functions && border < style);
    QCOMPARE(block.contains(QStringLiteral("hs+='background : #0000ff;';")), background);
    QCOMPARE(block.mid(0, border).contains(QStringLiteral("hs+='border : 2px solid #000000;';")), false);
    // The line right after the playhead style must apply hs to the bar; by then the rectangle's
    // declarations have been added to it.
    QCOMPARE(block.at(style + playheadStyle.size()), QStringLiteral("me._bar.setAttribute('style', hs);"));
    // These three lines touch me._bar__playhead, which creationCode makes only when the playhead
    // is enabled. Emitted without it, they would fail in the browser on an undefined object, so
    // the row without a playhead checks that they are absent.
    QCOMPARE(block.contains(QStringLiteral("me._bar.appendChild(me._bar__playhead);")), playhead);
    QCOMPARE(block.contains(QStringLiteral("me._bar__playhead.setAttribute('style', hs_playhead);")), playhead);
    QCOMPARE(block.contains(QStringLiteral("\t\tme._bar__playhead.style.visibility = 'hidden';")), playhead);
    QVERIFY(block.contains(QStringLiteral("\t\tme._bar.style.background = '%1';").arg(disabledBackground)));
    // Mouse and touch share one handler, which is why the probes in runs_data can call
    // mouseTouchHandling directly with a made-up event.
    QVERIFY(block.contains(QStringLiteral("me._bar.onmousedown = me._bar.ontouchstart = me._bar.mouseTouchHandling;")));
    // Generating the full script as well takes the row's values, including the id with a quote and
    // a closing script tag, through the complete generator.
    const QStringList script = generator->generate();
    QVERIFY(SkinScriptRunner::writeSkinScript(QDir(m_dir.path()), script));
}

void TestJsSkinElementSeekbar::sections()
{
    const SkinSPtr skin = newSkin();
    auto b = bar(skin, QStringLiteral("clip"), true, 0, 0);
    // On a plain element an action with source 17 brings in the check that compares fhIsActive
    // with its last value. With it present, the exact comparison of the changenode section proves
    // that the bar leaves that check out.
    addAction(b, 17);
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(b);
    // Drops whatever preparation has collected, so the exact comparisons below see only what the
    // next two calls add.
    emitter->sections.clear();
    emitter->eventHandlerCode();
    emitter->activeChangeCode();
    // Activation follows the media, so nothing compares the active state on node changes.
    QCOMPARE(emitter->sections.value(QStringLiteral("changenode")), QStringList{"me._bar.fhConnectToMediaEl();"});
    // The playhead is placed in pixels computed from the bar's width, so a resize has to redraw
    // it.
    QCOMPARE(emitter->sections.value(QStringLiteral("sizechanged")), QStringList{"me._bar.updatePlayback();"});
    // The bar counts as active while its media is playing, whatever its parent says. The null test
    // comes first because mediaEl is null until a medium is bound.
    QCOMPARE(emitter->isActiveCode(), (QStringList{"me._bar.fhIsActive=function() {", "\tif (me._bar.mediaEl != null) {",
                                                    "\t\treturn (me._bar.mediaEl.paused == false && me._bar.mediaEl.ended == false);",
                                                    "\t} else {", "\t\treturn false;", "\t}", "}"}));
}

void TestJsSkinElementSeekbar::runs_data()
{
    QTest::addColumn<bool>("playhead");
    // The body of a script function that runs after the prelude and can use its fake, b, style and
    // count. The value it returns is compared with the JSON text in the expected column.
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Gradient stops use the rgba form, unlike the hex form of the disabled background. The %1, %2
    // and %3 places are filled per row, so the same number can mean green in one row and blue in
    // another.
    const QString red = QStringLiteral("rgba(255,0,0,1)"), green = QStringLiteral("rgba(0,255,0,1)"), blue = QStringLiteral("rgba(0,0,255,1)");
    // Played is 20 / 100 = 20 %, and the ranges become 40-60 % and 80-90 %. Each colour ends at
    // the same percentage where the next begins, which gives hard edges, and the gaps between
    // ranges show the background.
    QTest::newRow("two-ranges-after-played-part") << false
        << "pano.registerVideoElement('clip', fake(100, 20, [[40, 60], [80, 90]])); b.fhConnectToMediaEl(); b.updatePlayback();"
           "return style.background;"
        << QStringLiteral("\"linear-gradient(90deg, %1 0%, %1 20%, %3 20%, %3 40%, %2 40%, %2 60%, %3 60%, %3 80%, %2 80%, %2 90%, %3 90%)\"")
               .arg(red, green, blue);
    // Played is 2 / 8 = 25 %. The loaded range starts at 0 but is drawn from 25 %, so it does not
    // cover the played part, and as it reaches 100 % no background stop follows.
    QTest::newRow("range-over-played-part-to-the-end") << false
        << "pano.registerVideoElement('clip', fake(8, 2, [[0, 8]])); b.fhConnectToMediaEl(); b.updatePlayback(); return style.background;"
        << QStringLiteral("\"linear-gradient(90deg, %1 0%, %1 25%, %2 25%, %2 100%)\"").arg(red, green);
    // A radius of 10 on a 200 px bar insets the played part by 5 %.
    QTest::newRow("playhead-insets-the-track") << true
        << "pano.registerVideoElement('clip', fake(10, 5, [])); b.fhConnectToMediaEl(); b.updatePlayback();"
           "return [style.background, b.fhConnected, skin._bar__playhead.style.left, skin._bar__playhead.style.visibility];"
        << QStringLiteral("[\"linear-gradient(90deg, %1 0%, %1 50%, %2 50%)\", true, \"90px\", \"inherit\"]").arg(red, blue);
    // 30 / 10 would be 300 %; the fraction stops at 1, so a single colour fills the bar.
    QTest::newRow("played-fraction-capped") << false
        << "pano.registerVideoElement('clip', fake(10, 30, [])); b.fhConnectToMediaEl(); b.updatePlayback(); return style.background;"
        << QStringLiteral("\"linear-gradient(90deg, %1 0%, %1 100%)\"").arg(red);
    // The bar still connects, because media may gain its data later, but a NaN duration gives no
    // fraction to draw. The undefined background shows that the style was not written at all.
    QTest::newRow("no-data-draws-nothing") << false
        << "const m = fake(NaN, 0, []); m.readyState = 0; pano.registerVideoElement('clip', m); b.fhConnectToMediaEl(); b.updatePlayback();"
           "return [style.background === undefined, b.fhConnected];"
        << "[true, true]";
    // Binding twice leaves one set of listeners; the activation hooks follow the media.
    QTest::newRow("rebinding-keeps-one-set-of-listeners") << false
        << "const m = fake(10, 0, []); pano.registerVideoElement('clip', m); b.fhConnectToMediaEl(); b.fhConnectToMediaEl(); return count(m);"
        << "{\"progress\": 1, \"canplay\": 1, \"timeupdate\": 1, \"play\": 2, \"pause\": 2, \"ended\": 3}";
    // Compared with the row above, progress, canplay and timeupdate are gone from the old medium,
    // and play, pause and ended are down to one listener each. The new medium has its own
    // timeupdate listener.
    QTest::newRow("moving-to-other-media-releases-the-old") << false
        << "const m = fake(10, 0, []); const n = fake(10, 0, []); pano.registerVideoElement('clip', m); pano.registerVideoElement('other', n);"
           "b.fhConnectToMediaEl(); b.fhMediaId = 'other'; b.fhConnectToMediaEl(); return [count(m), count(n).timeupdate];"
        << "[{\"play\": 1, \"pause\": 1, \"ended\": 1}, 1]";
    // Nothing is registered under the id. The bar falls back to buffer sources, finds none, and
    // takes on its disabled look with the playhead hidden.
    QTest::newRow("unknown-media-disables") << true
        << "b.fhConnectToMediaEl(); b.updatePlayback();"
           "return [b.mediaEl, b.fromBufferSource, b.fhConnected, style.background, skin._bar__playhead.style.visibility];"
        << "[null, true, false, \"#0000ff\", \"hidden\"]";
    // A video element without a media node disables its bars even while the player still knows the id.
    QTest::newRow("empty-video-element-disables") << false
        << "pano.registerVideoElement('clip', fake(10, 0, [])); b.fhConnectToMediaEl(); return [b.fhConnected, !!b.mediaEl];"
        << "[false, true]";
    // 150 of 200 px is three quarters, so 8 * 0.75 = 6. The press with buttons 2 changes nothing.
    // Releasing at 50 seeks once more, to 2, and clears both document handlers, so later mouse
    // moves no longer seek.
    QTest::newRow("click-seeks-linearly") << false
        << "const m = fake(8, 0, []); pano.registerVideoElement('clip', m); b.fhConnectToMediaEl();"
           "b.mouseTouchHandling({ buttons: 1, target: b, type: 'mousedown', offsetX: 150 }); const first = m.currentTime;"
           "b.mouseTouchHandling({ buttons: 2, target: b, type: 'mousedown', offsetX: 50 }); const right = m.currentTime;"
           "document.onmouseup({ pageX: 50 }); const released = [m.currentTime, document.onmousemove, document.onmouseup];"
           "return [first, right, released];"
        << "[6, 6, [2, null, null]]";
    // For a press on the playhead offsetX is measured from the playhead, not the bar, so it cannot
    // be turned into a time. The move uses pageX: 100 is the middle of the bar and gives 4, half
    // of the duration.
    QTest::newRow("press-on-playhead-waits-for-a-move") << true
        << "const m = fake(8, 1, []); pano.registerVideoElement('clip', m); b.fhConnectToMediaEl();"
           "b.mouseTouchHandling({ buttons: 1, target: skin._bar__playhead, type: 'mousedown', offsetX: 150 }); const pressed = m.currentTime;"
           "document.onmousemove({ pageX: 100 }); return [pressed, m.currentTime];"
        << "[1, 4]";
    // Three quarters of NaN is NaN, and a real media element throws when currentTime is set to it,
    // so the time must stay at 3.
    QTest::newRow("unknown-duration-leaves-time") << false
        << "const m = fake(NaN, 3, []); pano.registerVideoElement('clip', m); b.fhConnectToMediaEl();"
           "b.mouseTouchHandling({ buttons: 1, target: b, type: 'mousedown', offsetX: 150 }); return m.currentTime;"
        << "3";
    // A buffer sound has no media events, so the bar redraws on the player's event and ignores
    // other ids. Time 5 of 10 is 50 %, with the rest drawn as loaded. Pressing at 40 px sets the
    // drag time, 40 / 200 * 10 = 2; the release at 60 px sets the real time, 3.
    QTest::newRow("buffer-source-sound") << false
        << "const s = { id: 'clip', readyState: 0, t: 0, drag: [], set: [], bufferSoundDuration: () => 10, bufferSoundCurrentTime() { return this.t; },"
           " bufferSoundSetDragTime(x) { this.drag.push(x); }, bufferSoundSetTime(x) { this.set.push(x); } };"
           "pano.getMediaBufferSourceObject = (id) => id === 'clip' ? s : null; b.fhConnectToMediaEl();"
           "b.updatePlayback(); const sized = style.background; s.t = 5; pano.triggerEvent('bufferSoundTimeupdate', { id: 'other' });"
           "const other = style.background; pano.triggerEvent('bufferSoundTimeupdate', { id: 'clip' });"
           "b.mouseTouchHandling({ buttons: 1, target: b, type: 'mousedown', offsetX: 40 }); document.onmouseup({ pageX: 60 });"
           "return [b.fromBufferSource, sized === undefined, other === undefined, style.background, s.drag, s.set];"
        << QStringLiteral("[true, true, true, \"linear-gradient(90deg, %1 0%, %1 50%, %2 50%, %2 100%)\", [2], [3]]").arg(red, green);
}

void TestJsSkinElementSeekbar::runs()
{
    QFETCH(bool, playhead);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // Missing tools fail the test instead of skipping it, so the run checks cannot drop out
    // unnoticed.
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    // With a playhead, radius 10 leaves a track of 200 - 20 = 180 px. Half played ends at 10 + 90
    // = 100 px, which is the 50 % stop, and the 20 px head centred there has left 90px. Without a
    // playhead the track is the full width.
    auto b = bar(skin, QStringLiteral("clip"), playhead, 0, playhead ? 10 : 0);
    // Without a border, positions are plain fractions of the 200 px that the prelude reports as
    // clientWidth.
    b->borderWidth = 0;
    addAction(b, 17);
    addAction(b, 18);
    addAction(b, 21);
    // Recognised by the row's name, so the two must be renamed together. The video gets the id
    // "clip", the same as the bar's media. Comparing with a QByteArray compares the text, not the
    // pointers.
    if (QTest::currentDataTag() == QByteArrayLiteral("empty-video-element-disables")) {
        auto video = add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("clip"));
        video->visible = false;
    }
    auto generator = prepared(skin);
    // The counter gives each row its own name, bar1, bar2 and so on. The prelude goes first
    // because the probe uses its constants, and an empty result means the returned value matched.
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(QDir(m_dir.path()), QStringLiteral("bar%1").arg(++m_count), generator->generate(),
                                                                 QLatin1String(prelude) + probe, expected);
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

// Provides a main() with a core application only, as no window is opened. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestJsSkinElementSeekbar)
#include "tst_jsskinelementseekbar.moc"
