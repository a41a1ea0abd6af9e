// Video elements: the loader's lines by video type (files, addresses,
// YouTube, Vimeo), the escaped ids and sources, the bound seek bars, the
// start-up lines and the live preview; then the loader run in jsdom with the
// real player and recording stand-ins of the YouTube and Vimeo players.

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
// Names for the numbers that videoType holds. File and Url play in an HTML video node, the other
// two in an embedded player.
constexpr int File = 0, Url = 1, YouTube = 2, Vimeo = 3;

// Gives the element an action on itself. The tests vary only the source, the event that sets the
// action off, because the loader's event lines depend on it.
void addAction(const SkinElementSPtr &e, int source)
{
    auto action = SkinElementActionSPtr::create(e);
    action->actionSource = source;
    action->actionType = 34;
    action->actionTarget = e->id;
    e->actions << action;
}

// The source belongs in a different field by type: a file or address in fileOrUrl, a service's id
// in videoId. The conditional yields the field itself, so the assignment writes to the chosen one.
QSharedPointer<SkinElementVideo> video(const SkinElementSPtr &parent, const QString &id, int type, const QString &source)
{
    auto v = add<SkinElementVideo>(parent, SkinKind::Video, id);
    v->videoType = type;
    (type == File || type == Url ? v->fileOrUrl : v->videoId) = source;
    v->width = 320;
    v->height = 180;
    return v;
}

// Finds lines by a part of their text, where QStringList::contains() needs the whole line. The
// order is kept, which the seek bar check relies on.
QStringList linesWith(const QStringList &lines, const QString &part)
{
    QStringList found;
    for (const QString &line : lines) {
        if (line.contains(part))
            found << line;
    }
    return found;
}
} // namespace

class TestJsSkinElementVideo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loader_data();
    void loader();
    void seekbarsAndEscaping();
    void startAndPreview_data();
    void startAndPreview();
    void runs_data();
    void runs();
    void seekbarIdNoPattern();

private:
    // Shared by all tests of the class for the generated scripts; the folder is removed together
    // with the test object.
    QTemporaryDir m_dir;
    // Numbers the probe scripts across runs() and seekbarIdNoPattern(), so that each gets a name
    // of its own in the shared folder.
    int m_count = 0;
};

void TestJsSkinElementVideo::initTestCase()
{
    // When this fails, Qt Test runs none of the other tests, so they may rely on the folder.
    QVERIFY(m_dir.isValid());
}

// The rows give only the type, the source and the event sources. Autoplay, muting, permeability
// and the poster are the same for all and are set in loader().
void TestJsSkinElementVideo::loader_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<bool>("usesYouTube");
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Only the bare name of a file counts: "clips/my clip.mp4" becomes media/my%20clip.mp4, and
    // the poster loses its folder in the same way.
    QTest::newRow("file-bare-name-percent-encoded") << File << "clips/my clip.mp4" << QList<int>{} << false
        << "me._v.fhInitMedia('media/my%20clip.mp4');"
        << QStringList{"\tme._v__vid=document.createElement('video');", "\tme._v__vid.setAttribute('autoplay', '');",
                       "\tme._v__vid.muted = true;", "\tme._v__vid.volume = 0.0;", "\tme._v__vid.setAttribute('poster', 'media/first%20frame.jpg');",
                       "\tvar videoEl = player.registerVideoElement('v', me._v__vid);", "\tvideoEl.autoplay = true;",
                       "\tplayer.changeVolume('v', 0.0);", "\tnotifySeekbars();", "\tif (me._v__vid) {", "\tvar mediaObj = player.getMediaObject('v');"}
        << QStringList{"fhApiPlayer", "'controls', ''", "'loop', ''", "pointer-events"};
    // Without a file the media folder itself was asked for.
    QTest::newRow("file-not-set-asks-for-nothing") << File << "" << QList<int>{} << false << "me._v.fhInitMedia('');"
        << QStringList{"\tme._v__vid=document.createElement('video');", "\tvar videoEl = player.registerVideoElement('v', me._v__vid);"}
        << QStringList{"fhApiPlayer"};
    // The address keeps its query and gets no media folder. The \/ is only script escaping and
    // reads as a plain slash. The 'ended' event has two listeners, one that deactivates and one
    // that runs the media-ended code.
    QTest::newRow("url-unchanged") << Url << "https://example.org/a.mp4?x=1&y=2" << QList<int>{17, 18, 21} << false
        << "me._v.fhInitMedia('https:\\/\\/example.org\\/a.mp4?x=1&y=2');"
        << QStringList{"\tme._v__vid.setAttribute('poster', 'posters\\/first frame.jpg');", "\tif (me._v.fhActivate) {",
                       "\t\tme._v__vid.addEventListener('play', me._v.fhActivate);", "\t\tme._v__vid.addEventListener('ended', me._v.fhDeactivate);",
                       "\t\tme._v__vid.addEventListener('pause', me._v.fhDeactivate);", "\t\tme._v__vid.addEventListener('ended', me._v.fhMediaEnded);"}
        << QStringList{"fhApiPlayer", "youtube"};
    // Neither 3 nor 22 is an event that the embedded player must report, so the interface stays
    // off: enablejsapi=0, no YT.Player and no node id for it.
    QTest::newRow("youtube-without-interface") << YouTube << "abc&t=30" << QList<int>{3, 22} << false << "me._v.fhInitMedia('abc&t=30');"
        << QStringList{"\tme._v.fhYoutubeApiReady = function() { skin.fhYoutubeApiLoaded = true;}",
                       "\tvar fhVideoParams = '?' + fhTimeParam + 'autoplay=1&controls=0&loop=0&enablejsapi=0&rel=0';",
                       "\tme._v__vid.setAttribute('style', 'border:none; pointer-events:none;; ;');",
                       "\tif (skin.fhYoutubeApiLoaded && skin.fhYoutubeApiLoaded == true) {me._v.fhYoutubeApiReady();}"}
        << QStringList{"youtube-video", "fhApiPlayer", "registerVideoElement", "__vid.pause"};
    // Source 21 alone is enough to turn the interface on.
    QTest::newRow("youtube-with-interface") << YouTube << "abc" << QList<int>{21} << true << "me._v.fhInitMedia('abc');"
        << QStringList{"\tvar fhVideoParams = '?' + fhTimeParam + 'autoplay=1&controls=0&loop=0&enablejsapi=1&rel=0';",
                       "\tme._v__vid.id = 'youtube-video';", "\t\tme._v.fhApiPlayer = new YT.Player(me._v__vid, {", "\tif (me._v.fhMediaEnded) {"}
        << QStringList{"me._v.fhApiPlayer.on(", "addEventListener('ended'"};
    // The time goes last in the address because it is a fragment, and whatever follows the # no
    // longer belongs to the query. With source 21 as the only event, the 'ended' hook is expected
    // and the 'play' hook is not.
    QTest::newRow("vimeo-media-ended") << Vimeo << "76979871#t=30s" << QList<int>{21} << false << "me._v.fhInitMedia('76979871#t=30s');"
        << QStringList{"\tvar fhVideoParams = '?autoplay=1&loop=0&rel=0';",
                       "\tvar fhVideoUrl = 'https://player.vimeo.com/video/' + fhVimeoMedia + fhVideoParams + fhTimeParam;",
                       "\tme._v.fhApiPlayerType = 'vimeo';", "\tme._v.fhApiPlayer = new Vimeo.Player(me._v__vid);",
                       "\t\tme._v.fhApiPlayer.on('ended', me._v.fhMediaEnded);"}
        << QStringList{"fhApiPlayer.on('play'", "YT.Player", "fhYoutubeApiReady"};
}

void TestJsSkinElementVideo::loader()
{
    QFETCH(int, type);
    QFETCH(QString, source);
    QFETCH(QList<int>, sources);
    QFETCH(bool, usesYouTube);
    QFETCH(QString, startup);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const SkinSPtr skin = newSkin();
    auto v = video(skin->root, QStringLiteral("v"), type, source);
    v->autoplay = true;
    v->muted = true;
    v->permeable = true;
    v->posterFile = QStringLiteral("posters/first frame.jpg");
    for (int s : std::as_const(sources))
        addAction(v, s);
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(v);
    const QStringList lines = emitter->creationCode();
    const QStringList base = emitter->JsSkinElement::creationCode();
    // The loader comes after the lines common to all elements, starts with the empty seek bar list
    // and ends with its closing brace.
    QCOMPARE(lines.mid(0, base.size()), base);
    QCOMPARE(lines.value(base.size()), QStringLiteral("me._v.seekbars = [];"));
    QCOMPARE(lines.last(), QStringLiteral("}"));
    for (const QString &line : std::as_const(present))
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString &part : std::as_const(absent))
        QVERIFY2(linesWith(lines, part).isEmpty(), qPrintable(part));
    // The same flag decides whether the whole script gets onYouTubeIframeAPIReady(), which is
    // checked further down.
    QCOMPARE(generator->usesYouTube, usesYouTube);
    // Seek bars cannot drive embedded videos: only HTML videos tell them after loading.
    QCOMPARE(lines.count(QStringLiteral("\tnotifySeekbars();")), type == File || type == Url ? 1 : 0);
    // Emptied so that the count below covers only what the next two calls add.
    emitter->sections.clear();
    emitter->eventHandlerCode();
    emitter->activeChangeCode();
    QCOMPARE(emitter->sections.value(QStringLiteral("_lateinit")), QStringList{startup});
    // The start call is all there is: the media events are hooked up inside the loader and need no
    // section of their own.
    QCOMPARE(emitter->sections.size(), 1);

    // The base activity for embedded videos; playing or not for HTML videos.
    const QStringList active = emitter->isActiveCode();
    QCOMPARE(active.contains(QStringLiteral("\t\treturn (me._v__vid.paused == false && me._v__vid.ended == false);")), type == File || type == Url);
    const QStringList script = generator->generate();
    QCOMPARE(script.contains(QStringLiteral("function onYouTubeIframeAPIReady() {")), usesYouTube);
    QVERIFY(SkinScriptRunner::writeSkinScript(QDir(m_dir.path()), script));
}

void TestJsSkinElementVideo::seekbarsAndEscaping()
{
    const SkinSPtr skin = newSkin();
    // The apostrophe would end a single-quoted literal and the tag would end a script block, so
    // both must come out escaped wherever the id is written.
    const QString id = QStringLiteral("it's </script>");
    // Added before the bar at the top level, so that plain document order and breadth-first order
    // give different results.
    auto group = add(skin->root, SkinKind::Container, QStringLiteral("group"));
    auto deep = add<SkinElementSeekbar>(group, SkinKind::Seekbar, QStringLiteral("deep \"bar\""));
    deep->mediaElement = id;
    auto v = video(skin->root, id, Url, QStringLiteral("a'b</script>.mp4"));
    v->posterFile = QStringLiteral("p'.jpg");
    auto top = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("top"));
    top->mediaElement = id;
    auto other = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("other"));
    // Differs from the video's id in letter case alone. Were it bound, it would come between 'top'
    // and 'deep' in the breadth-first list and break the comparison of the first three lines.
    other->mediaElement = QStringLiteral("IT'S </SCRIPT>");
    auto generator = prepared(skin);
    JsSkinElement *emitter = generator->emitters.value(v);
    // The id can't serve as a script name as it stands, so the test asks for the name in use and
    // builds the expected lines from it.
    const QString name = emitter->elementId();
    const QStringList lines = emitter->creationCode();
    // Breadth first: the bar at the top level before the one in the group; letter case counts.
    QCOMPARE(linesWith(lines, QStringLiteral(".seekbars")).mid(0, 3),
             (QStringList{QStringLiteral("me._%1.seekbars = [];").arg(name), QStringLiteral("me._%1.seekbars.push('top');").arg(name),
                          QStringLiteral("me._%1.seekbars.push('deep \\\"bar\\\"');").arg(name)}));
    QVERIFY(lines.contains(QStringLiteral("\tvar videoEl = player.registerVideoElement('it\\'s <\\/script>', me._%1__vid);").arg(name)));
    QVERIFY(lines.contains(QStringLiteral("\tvar mediaObj = player.getMediaObject('it\\'s <\\/script>');")));
    QVERIFY(lines.contains(QStringLiteral("\tme._%1__vid.setAttribute('poster', 'p\\'.jpg');").arg(name)));
    emitter->sections.clear();
    emitter->eventHandlerCode();
    // The address takes the same escaping as the id when it is passed to the loader.
    QCOMPARE(emitter->sections.value(QStringLiteral("_lateinit")), QStringList{QStringLiteral("me._%1.fhInitMedia('a\\'b<\\/script>.mp4');").arg(name)});
    QVERIFY(SkinScriptRunner::writeSkinScript(QDir(m_dir.path()), generator->generate()));
}

void TestJsSkinElementVideo::startAndPreview_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QStringList>("startup");
    // Instead of calling the loader, these lines keep the source and note that it is still to be
    // loaded, so a video nobody sees fetches nothing.
    const QStringList deferred{"me._v.fhVideoSource = 'media/a.mp4';", "me._v.fhVideoNotLoaded = true;"};
    QTest::newRow("hidden-waits-for-show") << false << false << 1.0 << QStringList{} << deferred;
    // An alpha of 0 counts as hidden even though the element is marked visible.
    QTest::newRow("transparent-waits-for-show") << false << true << 0.0 << QStringList{} << deferred;
    // The loader is replaced by an empty function, so the start call that is still written finds
    // something to call.
    QTest::newRow("preview-loads-nothing") << true << true << 1.0 << QStringList{"me._v.fhInitMedia = function() {};"}
                                           << QStringList{"me._v.fhInitMedia('');"};
}

void TestJsSkinElementVideo::startAndPreview()
{
    QFETCH(bool, preview);
    QFETCH(bool, visible);
    QFETCH(double, alpha);
    QFETCH(QStringList, tail);
    QFETCH(QStringList, startup);
    const SkinSPtr skin = newSkin();
    auto v = video(skin->root, QStringLiteral("v"), File, QStringLiteral("a.mp4"));
    v->visible = visible;
    v->alpha = float(alpha);
    auto bar = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("bar"));
    bar->mediaElement = QStringLiteral("v");
    auto generator = prepared(skin, preview);
    JsSkinElement *emitter = generator->emitters.value(v);
    const QStringList lines = emitter->creationCode();
    const QStringList base = emitter->JsSkinElement::creationCode();
    // In the preview the tail is compared as a whole, so the bound bar must leave no line.
    // Otherwise the bar is listed at creation, even though the video loads later.
    if (preview)
        QCOMPARE(lines.mid(base.size()), tail);
    else
        QVERIFY(lines.contains(QStringLiteral("me._v.seekbars.push('bar');")));
    emitter->sections.clear();
    emitter->eventHandlerCode();
    QCOMPARE(emitter->sections.value(QStringLiteral("_lateinit")), startup);
}

void TestJsSkinElementVideo::runs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("source");
    // Script that runs against the generated skin in jsdom; the value it returns is compared with
    // the JSON in the next column.
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Loading builds and registers the node and binds the bar; unloading empties the node,
    // disables the bar and keeps the source for the next show.
    QTest::newRow("file-load-and-unload") << File << "clips/a b.mp4"
        << "window.HTMLMediaElement.prototype.pause = function() {}; const v = skin._v; const before = [v.fhVideoNotLoaded, v.fhVideoSource, v.hasChildNodes(), v.fhIsActive()];"
           "v.fhInitMedia(v.fhVideoSource); const node = skin._v__vid;"
           "const loaded = [node.tagName, skin._v__source.getAttribute('src'), pano.getMediaObject('v') === node, node.autoplay,"
           " skin._bar.fhConnected, skin._bar.mediaEl === node, v.fhIsActive(), v.fhVideoNotLoaded];"
           "v.fhInitMedia(''); return [before, loaded, [v.hasChildNodes(), skin._bar.fhConnected, v.fhVideoNotLoaded, v.fhVideoSource, node.autoplay]];"
        << "[[true, \"media/a%20b.mp4\", false, false], [\"VIDEO\", \"media/a%20b.mp4\", true, true, true, true, false, false],"
           " [false, false, true, \"media/a%20b.mp4\", false]]";
    // The query reaches the service as separate keys; the interface's states run the element's code.
    QTest::newRow("youtube-interface") << YouTube << "abc&t=30"
        << "window.YT = { Player: function(node, options) { window.ytMade = { node: node === skin._v__vid, options }; } };"
           "const calls = []; const v = skin._v; v.fhActivate = () => calls.push('on'); v.fhDeactivate = () => calls.push('off');"
           "v.fhMediaEnded = () => calls.push('end'); v.fhInitMedia(v.fhVideoSource);"
           "const url = new URL(skin._v__vid.getAttribute('src')); const made = !!window.ytMade; v.fhYoutubeApiReady();"
           "const events = window.ytMade.options.events; events.onReady({}); events.onStateChange({ data: 1 });"
           "events.onStateChange({ data: 2 }); events.onStateChange({ data: 0 });"
           "return [url.pathname, Object.fromEntries(url.searchParams), skin._v__vid.id, made, window.ytMade.node, v.fhApiPlayerType,"
           " v.fhApiPlayerReady, skin.fhYoutubeApiLoaded === true, calls];"
        << "[\"/embed/abc\", {\"start\": \"30\", \"autoplay\": \"1\", \"controls\": \"0\", \"loop\": \"0\", \"enablejsapi\": \"1\", \"rel\": \"0\"},"
           " \"youtube-video\", false, true, \"youtube\", true, false, [\"on\", \"off\", \"end\", \"off\"]]";
    QTest::newRow("vimeo-interface") << Vimeo << "76979871#t=30s"
        << "const hooks = {}; window.Vimeo = { Player: function(node) { this.node = node; this.on = (n, f) => (hooks[n] = hooks[n] || []).push(f); } };"
           "const calls = []; const v = skin._v; v.fhActivate = () => calls.push('on'); v.fhDeactivate = () => calls.push('off');"
           "v.fhMediaEnded = () => calls.push('end'); v.fhInitMedia(v.fhVideoSource);"
           "hooks.play.forEach((f) => f()); hooks.pause.forEach((f) => f()); hooks.ended.forEach((f) => f());"
           "const url = new URL(skin._v__vid.getAttribute('src'));"
           "return [url.pathname, url.search, url.hash, v.fhApiPlayer.node === skin._v__vid, v.fhApiPlayerType, calls, skin._bar.fhConnected];"
        << "[\"/video/76979871\", \"?autoplay=0&loop=1&rel=0\", \"#t=30s\", true, \"vimeo\", [\"on\", \"off\", \"off\", \"end\"], false]";
}

void TestJsSkinElementVideo::runs()
{
    QFETCH(int, type);
    QFETCH(QString, source);
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // Missing tools make the test fail instead of being skipped, so a broken setup can't pass
    // unnoticed.
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    auto v = video(skin->root, QStringLiteral("v"), type, source);
    // Hidden, so the probe loads it once its stand-ins are in place.
    v->visible = false;
    // Vimeo gets the opposite settings from the others, so the embedded rows cover both values:
    // autoplay=1 and loop=0 for YouTube, autoplay=0 and loop=1 for Vimeo.
    v->autoplay = type != Vimeo;
    v->loop = type == Vimeo;
    // With all three sources present, the loader hooks up the play, pause and end events that the
    // probes set off.
    for (int s : {17, 18, 21})
        addAction(v, s);
    // Bound in every row, so the file row can see it connect and the Vimeo row can see that it
    // doesn't.
    auto bar = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("bar"));
    bar->mediaElement = QStringLiteral("v");
    auto generator = prepared(skin);
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(QDir(m_dir.path()), QStringLiteral("video%1").arg(++m_count), generator->generate(),
                                                                 probe, expected);
    // An empty result means that the values agree; otherwise the text becomes the failure message.
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

// A seek bar whose id is no valid pattern ("a(b") is found and bound all the
// same when its video loads.
void TestJsSkinElementVideo::seekbarIdNoPattern()
{
    QVERIFY2(SkinScriptRunner::toolsPresent(), "the player runtime and jsdom are built with the tests");
    const SkinSPtr skin = newSkin();
    auto v = video(skin->root, QStringLiteral("v"), File, QStringLiteral("a.mp4"));
    v->visible = false;
    // The open parenthesis starts a group that never closes, so a regular expression built from
    // this id would throw.
    auto bar = add<SkinElementSeekbar>(skin->root, SkinKind::Seekbar, QStringLiteral("a(b"));
    bar->mediaElement = QStringLiteral("v");
    auto generator = prepared(skin);
    // A parenthesis can't stand in a script name either, so the probe reaches the bar through the
    // name that its emitter uses.
    const QString barName = generator->emitters.value(bar)->elementId();
    // jsdom plays no media, so pause() is replaced by an empty function before the video is
    // loaded.
    const QString probe = QStringLiteral("window.HTMLMediaElement.prototype.pause = function() {}; const v = skin._v;"
                                         "v.fhInitMedia(v.fhVideoSource); const b = skin._%1;"
                                         "return [b.fhConnected, b.mediaEl === skin._v__vid];").arg(barName);
    // Both values must be true: the bar is connected, and the node it holds is the very one that
    // the loader made.
    const QByteArray mismatch = SkinScriptRunner::probeMismatch(QDir(m_dir.path()), QStringLiteral("video%1").arg(++m_count), generator->generate(),
                                                                probe, QStringLiteral("[true, true]"));
    QVERIFY2(mismatch.isEmpty(), mismatch.constData());
}

QTEST_GUILESS_MAIN(TestJsSkinElementVideo)
#include "tst_jsskinelementvideo.moc"
