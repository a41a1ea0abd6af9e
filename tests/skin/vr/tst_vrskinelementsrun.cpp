// VR element kinds as they run: a skin with text panels, cloners, a marker,
// videos and a timer, written as "skin_vr.js", checked by node and played
// in node with the tours' three.js against a stand-in player, a recording
// canvas and stand-in video elements; the values are read off the objects.

#include "vrskintestsupport.h"

#include "fhenumtables.h"
#include "jsskinelement.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementmarker.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace SkinTest;
using namespace VrTest;

namespace {

// Appends to the owner's list, so a second call adds an action and leaves the first in place. The
// target is kept as an id string, not a pointer: it may name an element created later, and a
// misspelt id still compiles.
void clickAction(const SkinElementSPtr &owner, int type, const QString &target)
{
    auto a = SkinElementActionSPtr::create(owner);
    a->actionType = type;
    a->actionSource = 3;
    a->actionTarget = target;
    owner->actions << a;
}

// Gives a panel at the origin with fixed looks, so the painted values can be foretold: the blue
// set here is the "rgba(0, 0, 255, 1)" that run() expects as its first fill. Callers change single
// fields on the returned pointer afterwards, as "txt" does with its border.
QSharedPointer<SkinElementText> text(const SkinElementSPtr &parent, const QString &id, float w, float h, const QString &value)
{
    auto t = sized<SkinElementText>(parent, SkinKind::Text, id, 0, 0, w, h);
    t->text = value;
    t->textAlign = 0;
    t->borderWidth = 0;
    t->backgroundColor = QColor(0, 0, 255);
    t->textColor = QColor(255, 255, 255);
    return t;
}

// A borderless 100 by 50 rectangle, the same size as the "strip" and "all" cloners that hold one.
// It also serves as the marker's two looks.
QSharedPointer<SkinElementRectangle> cell(const SkinElementSPtr &parent, const QString &id)
{
    auto r = sized<SkinElementRectangle>(parent, SkinKind::Rectangle, id, 0, 0, 100, 50);
    r->borderWidth = 0;
    return r;
}

} // namespace

// Qt Test calls initTestCase() first and then the other slots in the order of their declaration.
// The two tests share only the temporary directory and write different file names into it, so
// neither depends on the other having run.
class TestVrSkinElementsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void syntaxOfEveryVariant();
    void run();

private:
    // Static because it needs nothing from the test object: each call builds a fresh skin.
    static SkinSPtr elementsSkin();
    // Lives as long as the test object and deletes its contents with it, so the written scripts
    // are still there when node reads them.
    QTemporaryDir dir;
};

// A failure or skip in this slot keeps Qt Test from running the tests at all, so neither has to
// check the directory or three.js again.
void TestVrSkinElementsRun::initTestCase()
{
    initEnumTables();
    QVERIFY(dir.isValid());
    if (!QFile::exists(QStringLiteral(HALVORA_THREE_JS)))
        QSKIP("three.js of the tours is not built");
}

// The ids, sizes and texts chosen here come back as expected values in run(): "txt" gives
// "txt_borderMesh", and its 200 by 100 size gives the canvas size. A change here usually needs one
// there too.
SkinSPtr TestVrSkinElementsRun::elementsSkin()
{
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr root = skin->root;
    auto txt = text(root, QStringLiteral("txt"), 200, 100, QStringLiteral("a\nb"));
    txt->wordWrap = true;
    // A border is what makes "txt_borderMesh" appear among the children. It does not shift the
    // text: the expected x of the first line is 4, the padding alone, not 6.
    txt->borderWidth = 2;
    txt->padding = 4;
    sized(txt, SkinKind::Container, QStringLiteral("badge"), 0, 0, 10, 10);
    // Twelve words wrapped at a width of 100 need more than the 50 of height, so there is
    // something to scroll. With a shorter text the checks on paging would have nothing to move.
    auto longText = text(root, QStringLiteral("long"), 100, 50, QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
    longText->wordWrap = true;
    longText->scrollBar = true;
    // Eight letters do not fit a width of 40, and run() expects "a..." for them. The next panel is
    // the limit case: at a width of 5 not even "W" stays, and only "..." is left.
    text(root, QStringLiteral("eli"), 40, 20, QStringLiteral("abcdefgh"))->elide = true;
    text(root, QStringLiteral("one"), 5, 20, QStringLiteral("W"))->elide = true;

    // The frame sets the page size: 300 wide over cells of 100 gives three clones a page. Seven
    // nodes thus make the pages n1 to n3, n4 to n6 and n7 alone, which is what run() checks.
    auto frame = sized(root, SkinKind::Container, QStringLiteral("frame"), 0, 200, 300, 100);
    auto strip = sized<SkinElementCloner>(frame, SkinKind::Cloner, QStringLiteral("strip"), 0, 0, 100, 50);
    strip->clonerDirection = 2;
    cell(strip, QStringLiteral("cell"));
    auto row = sized(root, SkinKind::Container, QStringLiteral("row"), 150, 400, 800, 100);
    auto all = sized<SkinElementCloner>(row, SkinKind::Cloner, QStringLiteral("all"), 0, 0, 100, 50);
    all->clonerDirection = 1;
    all->clonerRepeatUnit = 3;
    all->clonerRepeat = 8;
    // Inverting changes which node each clone gets, not how the clones are numbered: run() expects
    // "n7" first, yet indices still rising from 0 to 6.
    all->clonerInvertOrder = true;
    cell(all, QStringLiteral("allcell"));
    // Cloners over the tour's translations, the node's point hotspots (those of one
    // template) and its floor plans, reversed.
    auto list = sized(root, SkinKind::Container, QStringLiteral("list"), 0, 0, 800, 600);
    auto langs = sized<SkinElementCloner>(list, SkinKind::Cloner, QStringLiteral("langs"), 0, 0, 100, 20);
    langs->clonerSource = 2;
    cell(langs, QStringLiteral("langcell"));
    auto spots = sized<SkinElementCloner>(list, SkinKind::Cloner, QStringLiteral("spots"), 0, 100, 100, 20);
    spots->clonerSource = 3;
    // Names the hotspot template "ht", which is added further down; this works because the link is
    // only an id. run() expects the hotspots h1 and h3 to come through.
    spots->clonerFilterHsSkinId = QStringLiteral("ht");
    cell(spots, QStringLiteral("spotcell"));
    auto plans = sized<SkinElementCloner>(list, SkinKind::Cloner, QStringLiteral("plans"), 0, 200, 100, 20);
    plans->clonerSource = 4;
    plans->clonerInvertOrder = true;
    cell(plans, QStringLiteral("plancell"));

    // The node id is written with braces, and run() sees it in both forms: "n2" as the marker's
    // node id, "{n2}" as the node that is opened. The two looks are named by id and are plain
    // cells added to the root just below.
    auto mk = add<SkinElementMarker>(root, SkinKind::Mark, QStringLiteral("mk"));
    mk->nodeId = QStringLiteral("{n2}");
    mk->normalCloneId = QStringLiteral("mlook");
    mk->activeCloneId = QStringLiteral("alook");
    cell(root, QStringLiteral("mlook"));
    cell(root, QStringLiteral("alook"));

    auto vid = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("vid"), 0, 0, 320, 180);
    // Only the file name survives into the address: "clips/o'clock.mp4" is expected as
    // "media_vr/o%27clock.mp4", with the folder replaced and the quote percent-encoded.
    vid->fileOrUrl = QStringLiteral("clips/o'clock.mp4");
    auto vid2 = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("vid2"), 0, 0, 320, 180);
    vid2->fileOrUrl = QStringLiteral("clips/later.mp4");
    // Starting hidden is the point of this second video: run() counts one video at first, finds
    // this one's address still pending, and counts two after it has been shown. "shower" and
    // "hider" below are the elements that act on it.
    vid2->visible = false;
    clickAction(sized(root, SkinKind::Container, QStringLiteral("shower"), 0, 0, 10, 10), 35, QStringLiteral("vid2"));
    clickAction(sized(root, SkinKind::Container, QStringLiteral("hider"), 0, 0, 10, 10), 34, QStringLiteral("vid2"));

    // YouTube and Vimeo: the poster (or black) in their place, a click opens the video's page.
    auto tube = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("tube"), 0, 0, 160, 90);
    tube->videoType = 2;
    // The quote and the ampersand are there on purpose: run() expects the id unchanged at the end
    // of the watch address. The poster becomes "media_vr/tube.jpg", while "meo" has no poster and
    // gives a JSON null in that place.
    tube->videoId = QStringLiteral("abc'd&t=30");
    tube->posterFile = QStringLiteral("posters/tube.jpg");
    auto meo = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("meo"), 0, 0, 160, 90);
    meo->videoType = 3;
    meo->videoId = QStringLiteral("76979871");

    add(root, SkinKind::Hotspot, QStringLiteral("ht"));
    auto tm = sized<SkinElementTimer>(root, SkinKind::Timer, QStringLiteral("tm"), 0, 0, 10, 10);
    tm->timerStart = 0;
    tm->timerRepeat = 0;
    tm->timeout = 2000;
    // Its end fades a flag.
    sized(root, SkinKind::Container, QStringLiteral("flag"), 0, 0, 10, 10);
    // Built by hand because clickAction() fixes the source to 3, whereas this action has to fire
    // when the timer deactivates.
    auto ends = SkinElementActionSPtr::create(tm);
    ends->actionType = 32;
    ends->actionSource = JsSkinElement::SourceDeactivate;
    ends->actionTarget = QStringLiteral("flag");
    ends->actionValue = QStringLiteral("0");
    ends->actionTransitionTime = -1;
    tm->actions << ends;
    return skin;
}

// Puts many rarely used settings into one skin, writes its script and tests it in two steps: node
// first parses it, then the runner builds it. The values matter less than the branches they
// select, so a new variant can be added here without touching run().
void TestVrSkinElementsRun::syntaxOfEveryVariant()
{
    // The branches the run does not take, each once, in one script.
    const SkinSPtr skin = newSkin();
    const SkinElementSPtr root = skin->root;
    auto x = sized<SkinElementExternal>(root, SkinKind::External, QStringLiteral("ext"), 0, 0, 100, 100);
    x->url = QStringLiteral("pics/$(node).png");
    x->imageBorderRadius = 10;
    x->externalScaling = 5;
    x->externalEnlarge = false;
    x->borderRadius = 8;
    auto x2 = sized<SkinElementExternal>(root, SkinKind::External, QStringLiteral("ext2"), 0, 0, 100, 100);
    x2->url = QStringLiteral("https://example.org/a.png");
    x2->externalScaling = 2;
    x2->externalAlignment = 6;
    auto auto1 = text(root, QStringLiteral("auto"), 100, 40, QStringLiteral("<b>auto</b> $(node)"));
    auto1->autoSize = true;
    auto1->textAlign = 2;
    auto1->borderWidth = 3;
    auto1->splitBorderRadius = true;
    auto1->borderRadiusSplitValues = {0, 6, 0, 0};
    auto1->textAlignVert = 2;
    // After C++ has read the literal, the text holds a single quote, double quotes, a slash, one
    // backslash and a real tab. Any of these written unescaped into a script string could end or
    // alter it.
    auto mid = text(root, QStringLiteral("mid"), 100, 40, QStringLiteral("it's \"quoted\" / \\ \t"));
    mid->textAlignVert = 1;
    mid->scrollBar = true;
    mid->textAlign = 1;
    text(root, QStringLiteral("script"), 100, 40, QStringLiteral("javascript:'x' + 1"));
    auto table = sized<SkinElementCloner>(root, SkinKind::Cloner, QStringLiteral("table"), 0, 0, 100, 50);
    table->clonerSource = 1;
    table->clonerDirection = 3;
    table->clonerCenter = true;
    // The second entry begins with a bar, so its first field is empty; the first entry fills all
    // three.
    table->clonerTableContent = {QStringLiteral("a|A|x"), QStringLiteral("|All")};
    text(table, QStringLiteral("cellText"), 100, 50, QStringLiteral("$(node)"));
    auto centred = sized<SkinElementCloner>(root, SkinKind::Cloner, QStringLiteral("centred"), 0, 0, 100, 50);
    centred->clonerDirection = 2;
    centred->clonerCenter = true;
    // A double quote inside a filter tag tests escaping in the cloner's settings, as the "mid"
    // panel does for text.
    centred->clonerFilterTags = {QStringLiteral("a\"b")};
    // A cloner inside a cloner, so the inner one is built within each clone of the outer one and
    // takes on its tags.
    auto inner = sized<SkinElementCloner>(centred, SkinKind::Cloner, QStringLiteral("inner"), 0, 0, 100, 50);
    inner->clonerDirection = 0;
    inner->clonerInvert = true;
    inner->clonerRepeatUnit = 0;
    inner->clonerInheritTags = true;
    // Has no child, which covers a cloner with nothing to repeat.
    auto other = sized<SkinElementCloner>(root, SkinKind::Cloner, QStringLiteral("translations"), 0, 0, 100, 50);
    other->clonerSource = 2;
    auto yt = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("yt"), 0, 0, 160, 90);
    yt->videoType = 2;
    sized(yt, SkinKind::Container, QStringLiteral("underYt"), 0, 0, 10, 10);
    auto url = sized<SkinElementVideo>(root, SkinKind::Video, QStringLiteral("url"), 0, 0, 160, 90);
    url->videoType = 1;
    url->fileOrUrl = QStringLiteral("https://example.org/it's.mp4");
    url->posterFile = QStringLiteral("https://example.org/p.jpg");
    url->muted = true;
    auto toggle = sized<SkinElementTimer>(root, SkinKind::Timer, QStringLiteral("toggle"), 0, 0, 10, 10);
    toggle->timerRepeat = 1;
    toggle->timerStart = 3;
    toggle->permeable = false;
    auto ht = add(root, SkinKind::Hotspot, QStringLiteral("ht"));
    text(ht, QStringLiteral("htText"), 100, 20, QStringLiteral("$(node)"));
    auto mk = add<SkinElementMarker>(root, SkinKind::Mark, QStringLiteral("mk"));
    // A quote in the node reference, and no active look set, unlike the marker in elementsSkin().
    // Its normal look holds a text of its own, so a nested element is covered too.
    mk->nodeId = QStringLiteral("tag'1");
    mk->normalCloneId = QStringLiteral("look");
    text(cell(root, QStringLiteral("look")), QStringLiteral("lookText"), 50, 20, QStringLiteral("$(node)"));
    const QStringList lines = script(skin);
    // Needed before the syntax check: an empty file is valid JavaScript, and node would accept it.
    QVERIFY(!lines.isEmpty());
    const QString path = dir.filePath(QStringLiteral("variants_vr.js"));
    {
        // The inner block closes the file at its end, which flushes it to disk. Without that, node
        // could read a script that is cut short.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join('\n').toUtf8());
    }
    QProcess check;
    // With --check node parses the script and does not run it, so this step finds syntax errors
    // only; errors at run time are left to the runner below.
    check.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral("--check"), path});
    // False when node did not start or overran the minute, so the exit code is read only for a
    // process that has ended.
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    // Built in VR, through the usual player events, without a script error.
    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE),
               {QStringLiteral(HALVORA_VR_ELEMENTS_RUNNER), QStringLiteral(HALVORA_THREE_JS), path, QStringLiteral("--build-only")});
    QVERIFY(node.waitForFinished(120000));
    QVERIFY2(node.exitCode() == 0, node.readAllStandardError().constData());
    // Also guards against bad output: text that is not JSON gives an empty object, a missing
    // "built" reads as 0, and 0 fails the comparison.
    QVERIFY(QJsonDocument::fromJson(node.readAllStandardOutput()).object().value("built").toInt() > 10);
    // A YouTube video stands in with its poster, and what it holds is built.
    QVERIFY(lines.join('\n').contains(QStringLiteral("el.userData.fhId=\"underYt\";")));
}

// One run of the runner plays the whole skin and prints a single JSON object; everything after
// that only compares its values. The first mismatch ends the slot, so later groups go unreported
// until it is mended.
void TestVrSkinElementsRun::run()
{
    const SkinSPtr skin = elementsSkin();
    const QStringList lines = script(skin);
    QVERIFY(!lines.isEmpty());
    const QString path = dir.filePath(QStringLiteral("skin_vr.js"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join('\n').toUtf8());
    }
    QProcess check;
    check.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral("--check"), path});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

    QProcess node;
    node.start(QStringLiteral(HALVORA_NODE_EXE), {QStringLiteral(HALVORA_VR_ELEMENTS_RUNNER), QStringLiteral(HALVORA_THREE_JS), path});
    QVERIFY(node.waitForFinished(120000));
    // Reading empties the channel, so the text is kept in a variable: both the exit code check and
    // the check for an empty result show it.
    const QByteArray err = node.readAllStandardError();
    QVERIFY2(node.exitCode() == 0, err.constData());
    const QJsonObject r = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    QVERIFY2(!r.isEmpty(), err.constData());

    // Text panel: "a", a line feed and "b" are two lines, drawn at the left
    // inset (padding 4) one line advance apart, on the background colour.
    QCOMPARE(r.value("txtLines").toArray(), (QJsonArray{"a", "b"}));
    const QJsonObject paint = r.value("txtPaint").toObject();
    const QJsonArray texts = paint.value("texts").toArray();
    QCOMPARE(texts.size(), 2);
    // In each text entry index 1 is x and index 2 is y. The second line is expected at 7 + 16.8 =
    // 23.8; QCOMPARE compares doubles with a tolerance, so rounding in the sum does no harm.
    QCOMPARE(texts.at(0).toArray().at(1).toDouble(), 4.0);
    QCOMPARE(texts.at(0).toArray().at(2).toDouble(), 7.0);
    QCOMPARE(texts.at(1).toArray().at(2).toDouble(), 7.0 + 16.8);
    QCOMPARE(paint.value("fills").toArray().at(0).toArray().at(4).toString(), QStringLiteral("rgba(0, 0, 255, 1)"));
    QCOMPARE(r.value("txtCanvas").toArray(), (QJsonArray{200, 100}));
    QVERIFY(r.value("txtMap").toBool());
    // The border and the child element survive a new render.
    const QJsonArray before = r.value("txtChildrenBefore").toArray();
    QVERIFY(before.contains(QJsonValue("txt_borderMesh")));
    QVERIFY(before.contains(QJsonValue("badge")));
    // Arrays compare item by item, so this asks for the same children in the same order, with none
    // lost and none doubled.
    QCOMPARE(r.value("txtChildrenAfter").toArray(), before);
    // The skin sets blue, so red shows that a colour changed while the script was running reached
    // the new render.
    QCOMPARE(r.value("txtFillStyle").toString(), QStringLiteral("rgba(255, 0, 0, 1)"));

    // Scrolling: a page moves the text up; a new render starts at the top
    // and keeps exactly one scroll bar.
    QVERIFY(r.value("longHasScrollbar").toBool());
    QVERIFY(r.value("longScrolled").toDouble() > 0);
    // The canvas y axis points down, so a smaller y for the first line means that the text has
    // moved up.
    QVERIFY(r.value("longFirstYAfterPage").toDouble() < r.value("longFirstY").toDouble());
    QCOMPARE(r.value("longBack").toDouble(), 0.0);
    QCOMPARE(r.value("longScrollbarMeshes").toInt(), 4);

    QCOMPARE(r.value("elided").toString(), QStringLiteral("a..."));
    QCOMPARE(r.value("oneChar").toString(), QStringLiteral("..."));

    // Cloner paging: three of seven, then the seventh alone, then back.
    QCOMPARE(r.value("stripFirst").toInt(), 3);
    QCOMPARE(r.value("stripNodes").toArray(), (QJsonArray{"n1", "n2", "n3"}));
    QCOMPARE(r.value("stripLast").toInt(), 1);
    QCOMPARE(r.value("stripLastNodes").toArray(), (QJsonArray{"n7"}));
    QCOMPARE(r.value("hasDown").toBool(), true);
    QCOMPARE(r.value("hasUp").toBool(), false);
    QCOMPARE(r.value("stripBack").toArray(), (QJsonArray{"n4", "n5", "n6"}));
    QCOMPARE(r.value("hasUpBack").toBool(), true);

    QCOMPARE(r.value("allInstances").toInt(), 7);
    QCOMPARE(r.value("allShown").toInt(), 6);
    QCOMPARE(r.value("allIndices").toArray(), (QJsonArray{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(r.value("allFirst").toString(), QStringLiteral("n7"));
    // The other sources give their items in VR as on the page.
    QCOMPARE(r.value("langs").toArray(), (QJsonArray{QJsonArray{"en", "English"}, QJsonArray{"de", "Deutsch"}}));
    QCOMPARE(r.value("spots").toArray(), (QJsonArray{QJsonArray{"h1", "Spot h1"}, QJsonArray{"h3", "Spot h3"}}));
    QCOMPARE(r.value("plans").toArray(), (QJsonArray{QJsonArray{"fp2", "Plan fp2"}, QJsonArray{"fp1", "Plan fp1"}}));
    QCOMPARE(r.value("listShown").toArray(), (QJsonArray{2, 2, 2}));

    QCOMPARE(r.value("markerBefore").toArray(), (QJsonArray{true, false, false}));
    QCOMPARE(r.value("markerAfter").toArray(), (QJsonArray{false, true, true}));
    QCOMPARE(r.value("markerNodeId").toString(), QStringLiteral("n2"));
    QCOMPARE(r.value("opened").toArray(), (QJsonArray{"{n2}"}));

    // Videos: a quote in the file name neither breaks the script nor the address.
    QCOMPARE(r.value("videoCount").toInt(), 1);
    QCOMPARE(r.value("videoSource").toString(), QStringLiteral("media_vr/o%27clock.mp4"));
    QCOMPARE(r.value("videoRegistered").toArray(), (QJsonArray{"vid"}));
    QVERIFY(r.value("videoTexture").toBool());
    QCOMPARE(r.value("hiddenPending").toArray(), (QJsonArray{true, "media_vr/later.mp4"}));
    QCOMPARE(r.value("afterShows").toInt(), 2);
    QCOMPARE(r.value("afterHide").toString(), QString());
    QCOMPARE(r.value("afterShowAgain").toString(), QStringLiteral("media_vr/later.mp4"));
    QCOMPARE(r.value("videosAtEnd").toInt(), 4);
    QCOMPARE(r.value("tube").toArray(), (QJsonArray{true, "media_vr/tube.jpg", "https://www.youtube.com/watch?v=abc'd&t=30"}));
    QCOMPARE(r.value("meo").toArray(), (QJsonArray{true, QJsonValue(), "https://vimeo.com/76979871"}));

    QCOMPARE(r.value("timerStandBy").toInt(), 3600000);
    QCOMPARE(r.value("timerTimeout").toInt(), 2000);
    QVERIFY(r.value("timerActive").toBool());
    QVERIFY(r.value("timerOutsideVr").toBool());
    QVERIFY(!r.value("timerInVr").toBool());
    // Its end starts the fade of the flag, on the VR clock only.
    QCOMPARE(r.value("flagOutsideVr").toInt(), 0);
    QCOMPARE(r.value("flagInVr").toInt(), 1);

    QCOMPARE(r.value("hotspotNodes").toArray(), (QJsonArray{"n7", "n2"}));
}

// Starts a core application without a GUI, which is enough for QProcess and needs no display. The
// .moc include after it is required because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestVrSkinElementsRun)
#include "tst_vrskinelementsrun.moc"
