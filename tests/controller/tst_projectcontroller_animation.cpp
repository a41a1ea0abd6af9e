// Animation slots: what each macro holds (clip creation, retitling through
// every sequence, removal from the back), merging length changes, keyframe
// texts, SRT timecodes and cues as hold keyframes, and the track menu.

#include "controllertestfixture.h"
#include "fhanimationedits.h"
#include "fhcustompropertyedits.h"
#include "skinkeywordsfixture.h"

#include "fhcontrollermedia.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
const QString n1 = QStringLiteral("node1");
const QString clip1 = QStringLiteral("Clip01");

// Counts the direct children of the step pushed last. 0 stands for a plain command without a
// macro, so an empty stack gives -1 to stay distinct. The stack's index plays no part: a step that
// has been undone but is still on the stack counts too.
int lastStepChildCount(const FhPanoProjectController &controller)
{
    const QUndoStack *stack = controller.undoStack();
    return stack->count() ? stack->command(stack->count() - 1)->childCount() : -1;
}

// Sequences are looked up in the config of the master node, whereas clips belong to the config of
// their own node, see clip(). Callers dereference the result at once, so the title must exist.
HlvConfigPanoramaAnimation *animation(const FhPanoProjectController &controller, const QString &title)
{
    return controller.project()->masterNode()->config()->animationByTitle(title);
}

// "node:clip" of every step of the sequence.
QStringList steps(const FhPanoProjectController &controller, const QString &title)
{
    // Keeps the order of the sequence and its repeated entries: a clip used three times appears
    // three times.
    QStringList list;
    for (const auto *e : animation(controller, title)->sequenceElements())
        list << e->nodeId() + QLatin1Char(':') + e->clipTitle();
    return list;
}

// Needs node and title together, because two nodes can each hold a clip called Clip01. The result
// is null when the node has no such clip, which the removal test relies on. The node itself must
// exist, as it is dereferenced unchecked.
HlvConfigPanoramaAnimationClip *clip(const FhPanoProjectController &controller, const QString &node,
                                     const QString &title)
{
    return controller.project()->nodeById(node)->config()->clipByTitle(title);
}

// Time -> value text of the additional track's keyframes.
QMap<int, QString> trackKeys(const HlvConfigPanoramaAnimationClip *c, const QString &track)
{
    // The map sorts by time and holds one text per time, so two keyframes at the same time would
    // show up as one. Tests that care about doubles also have to look at the number of undo steps.
    QMap<int, QString> map;
    for (const auto *k : c->keyframes()) {
        if (k->keyframeProperty() == 4 && k->additionalTrackId() == track)
            map.insert(k->time(), k->valueString());
    }
    return map;
}

// Returning destroys the QFile, which flushes and closes it, so the controller reads the complete
// text. The name is fixed: a second call with the same directory overwrites the first file. If the
// file can't be opened the path comes back empty.
QString writeSrt(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("subs.srt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}
} // namespace

class TestProjectControllerAnimation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initEnvironment(m_settings);
        SkinKeywordsFixture::registerSkinKeywords();
    }
    void init() { reset(); }

    void createClipMacro_data();
    void createClipMacro();
    void retitleReachesEverySequence();
    void typeOnlyChangeIsOneCommand();
    void removeClipFromTheBack();
    void removeClipOfUnknownNode();
    void lengthChangesMerge();
    void keyframeTexts();

    void srtTimecode_data();
    void srtTimecode();
    void srtCues_data();
    void srtCues();
    void srtChangesExistingKeyframe();
    void srtMissingFileWarns();

    void trackMenu();
    void trackMenuSkinVariables();

private:
    QTemporaryDir m_settings;
};

void TestProjectControllerAnimation::createClipMacro_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<bool>("flyIn");
    QTest::addColumn<bool>("videoPano");
    QTest::addColumn<int>("children");
    // Two children are the new clip and its sequence element. One child means the clip alone,
    // still wrapped in a macro; a bare command would report 0.
    QTest::newRow("appended-to-sequence") << "A" << false << false << 2;
    QTest::newRow("no-sequence") << "" << false << false << 1;
    // This row and the next name sequence A just like the first one, so only the flag keeps the
    // clip out of the sequence.
    QTest::newRow("fly-in-never-appended") << "A" << true << false << 1;
    QTest::newRow("video-never-appended") << "A" << false << true << 1;
}

void TestProjectControllerAnimation::createClipMacro()
{
    QFETCH(QString, sequence);
    QFETCH(bool, flyIn);
    QFETCH(bool, videoPano);
    QFETCH(int, children);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    // The sequence has to exist before a clip can be appended to it. Adding it makes a step of its
    // own, which is why only the last history entry is compared below.
    controller.animationEdits().slotAnimationAddAnimation(QStringLiteral("A"));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, sequence, flyIn, videoPano, 30);
    QCOMPARE(history(controller).last(), QStringLiteral("Create Animation Clip"));
    QCOMPARE(lastStepChildCount(controller), children);
    QVERIFY(clip(controller, n1, clip1));
}

void TestProjectControllerAnimation::retitleReachesEverySequence()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.animationEdits().slotAnimationAddAnimation(QStringLiteral("A"));
    controller.animationEdits().slotAnimationAddAnimation(QStringLiteral("B"));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    // Same title on another node. The retitling must match on node and title together, or this
    // clip's entry in A would change as well.
    controller.slotAnimationCreateClip(QStringLiteral("node2"), clip1, AnimationKeyframe, QString());
    for (int i = 0; i < 3; ++i)
        controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), n1, clip1, TransitionType(0));
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), QStringLiteral("node2"), clip1,
                                                                TransitionType(0));
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("B"), n1, clip1, TransitionType(0));
    // Drops the steps of the setup, so the history below holds the retitling only.
    controller.clearUndoStack();

    controller.animationEdits().slotAnimationModifyClip(n1, clip1, QStringLiteral("Walk"), AnimationKeyframe, true);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Modify Animation Clip")});
    // One command for the clip and four for the sequence elements that name it: three in A and one
    // in B. The entry of node2 in A is not among them.
    QCOMPARE(lastStepChildCount(controller), 5);
    QCOMPARE(steps(controller, QStringLiteral("A")),
             (QStringList{QStringLiteral("node1:Walk"), QStringLiteral("node1:Walk"), QStringLiteral("node1:Walk"),
                          QStringLiteral("node2:Clip01")}));
    QCOMPARE(steps(controller, QStringLiteral("B")), QStringList{QStringLiteral("node1:Walk")});
    QVERIFY(clip(controller, n1, QStringLiteral("Walk"))->loop());
    // One undo has to bring back the clip and all four references together; otherwise a sequence
    // would name a clip that doesn't exist.
    controller.undoStack()->undo();
    QCOMPARE(steps(controller, QStringLiteral("A")).first(), QStringLiteral("node1:Clip01"));
    QCOMPARE(steps(controller, QStringLiteral("B")), QStringList{QStringLiteral("node1:Clip01")});
    QVERIFY(clip(controller, n1, clip1));
}

void TestProjectControllerAnimation::typeOnlyChangeIsOneCommand()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.animationEdits().slotAnimationAddAnimation(QStringLiteral("A"));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QStringLiteral("A"));
    controller.clearUndoStack();
    // Old and new title are equal, so the entry in sequence A needs no rewrite and the macro holds
    // a single child, the change of the clip itself.
    controller.animationEdits().slotAnimationModifyClip(n1, clip1, clip1, AnimationSimple, false);
    QCOMPARE(lastStepChildCount(controller), 1);
    QCOMPARE(clip(controller, n1, clip1)->animationType(), int(AnimationSimple));
}

void TestProjectControllerAnimation::removeClipFromTheBack()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const QString n2 = QStringLiteral("node2");
    controller.animationEdits().slotAnimationAddAnimation(QStringLiteral("A"));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    controller.slotAnimationCreateClip(n2, clip1, AnimationKeyframe, QString());
    controller.slotAnimationCreateClip(n2, QStringLiteral("Clip02"), AnimationKeyframe, QString());
    // The clip sits at indexes 1 and 3.
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), n2, clip1, TransitionType(0));
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), n1, clip1, TransitionType(0));
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), n2, QStringLiteral("Clip02"),
                                                                TransitionType(0));
    controller.animationEdits().slotAnimationAddSequenceElement(QStringLiteral("A"), n1, clip1, TransitionType(0));
    controller.clearUndoStack();

    // The entries must go from the highest index down. Taking out index 1 first would move the
    // second entry from 3 to 2, and a removal at the remembered 3 would miss it. Removing 3 and
    // then 1 leaves the pending index valid.
    controller.animationEdits().slotAnimationRemoveClip(n1, clip1);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Remove Animation Clip")});
    // Two sequence elements and the clip itself.
    QCOMPARE(lastStepChildCount(controller), 3);
    QCOMPARE(steps(controller, QStringLiteral("A")),
             (QStringList{QStringLiteral("node2:Clip01"), QStringLiteral("node2:Clip02")}));
    QVERIFY(!clip(controller, n1, clip1));
    controller.undoStack()->undo();
    // Undo runs the children in reverse, so index 1 is filled before index 3 and the mixed order
    // of four entries returns exactly.
    QCOMPARE(steps(controller, QStringLiteral("A")),
             (QStringList{QStringLiteral("node2:Clip01"), QStringLiteral("node1:Clip01"),
                          QStringLiteral("node2:Clip02"), QStringLiteral("node1:Clip01")}));
    QVERIFY(clip(controller, n1, clip1));
}

void TestProjectControllerAnimation::removeClipOfUnknownNode()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    // Not even an empty macro may be left in the history when the node is unknown.
    controller.animationEdits().slotAnimationRemoveClip(QStringLiteral("node9"), clip1);
    QVERIFY(history(controller).isEmpty());
}

void TestProjectControllerAnimation::lengthChangesMerge()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    controller.clearUndoStack();
    controller.animationEdits().slotAnimationChangeClipLength(n1, clip1, 120);
    // The second change is merged into the first, so 100 to 120 and 120 to 150 become one step
    // from 100 to 150. The merged step must keep the older starting value, or the undo below would
    // stop at 120 instead of 100, the length the clip was created with.
    controller.animationEdits().slotAnimationChangeClipLength(n1, clip1, 150);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Change Clip Duration")});
    QCOMPARE(clip(controller, n1, clip1)->length(), 150);
    controller.undoStack()->undo();
    QCOMPARE(clip(controller, n1, clip1)->length(), 100);
}

void TestProjectControllerAnimation::keyframeTexts()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    controller.clearUndoStack();
    FhKeyframe key;
    key.time = 20;
    key.value = 5;
    controller.animationEdits().slotAnimationCreateKeyframe(n1, clip1, &key);
    // A copy that differs from key only in its value, 9 instead of 5; time and property stay, so
    // both describe the same place on the clip.
    FhKeyframe moved = key;
    moved.value = 9;
    controller.animationEdits().slotAnimationModifyKeyframe(QStringLiteral("Move Keyframe"), n1, clip1, &key, &moved);
    // Changes the value back from 9 to 5, so key describes the stored keyframe again when it is
    // deleted next. The empty text is passed on as it is and gives an empty history entry. Four
    // entries also show that the two modifications are not merged.
    controller.animationEdits().slotAnimationModifyKeyframe(QString(), n1, clip1, &moved, &key);
    controller.animationEdits().slotAnimationDeleteKeyframe(n1, clip1, &key);
    QCOMPARE(history(controller), (QStringList{QStringLiteral("Create Keyframe"), QStringLiteral("Move Keyframe"),
                                               QString(), QStringLiteral("Delete Keyframe")}));
}

void TestProjectControllerAnimation::srtTimecode_data()
{
    QTest::addColumn<QString>("timecode");
    QTest::addColumn<int>("tenths");
    // Times are counted in tenths of a second, so one second is 10.
    QTest::newRow("one-second") << "00:00:01,000" << 10;
    // 55 hundredths round up to 6 tenths, giving 10 + 6. In the next row 54 round down to 5,
    // giving 15.
    QTest::newRow("hundredths-55-round-up") << "00:00:01,550" << 16;
    QTest::newRow("hundredths-54-round-down") << "00:00:01,540" << 15;
    // 99 hundredths round to 10 tenths, which carries into the next second: 10 + 10.
    QTest::newRow("hundredths-99-carry") << "00:00:01,990" << 20;
    // 1 hour is 36000, 2 minutes are 1200, 3 seconds are 30 and the fraction adds 4.
    QTest::newRow("hours-minutes-seconds") << "01:02:03,400" << 37234;
    // Without a comma the fraction is read from the hours.
    QTest::newRow("dot-fraction-reads-hours") << "10:00:04.500" << 360041;
    // Parts that are not numbers count as 0 each and raise no error.
    QTest::newRow("garbage-counts-zero") << "ab:cd:ef,gh" << 0;
}

void TestProjectControllerAnimation::srtTimecode()
{
    QFETCH(QString, timecode);
    QFETCH(int, tenths);
    QCOMPARE(FhPanoProjectController::getTimeFromSRTTimecode(timecode), tenths);
}

void TestProjectControllerAnimation::srtCues_data()
{
    QTest::addColumn<QByteArray>("srt");
    QTest::addColumn<QStringList>("expected"); // "time=text"
    // The text is held from its keyframe onwards, so the end of a cue needs a keyframe of its own
    // with an empty text to take it away again.
    QTest::newRow("cue-gives-start-and-end")
        << QByteArray("1\n00:00:01,000 --> 00:00:04,000\nHello\n\n")
        << QStringList{QStringLiteral("10=Hello"), QStringLiteral("40=")};
    QTest::newRow("lines-joined-without-separator")
        << QByteArray("1\n00:00:01,000 --> 00:00:04,000\nHello\nworld\n\n")
        << QStringList{QStringLiteral("10=Helloworld"), QStringLiteral("40=")};
    // The first cue ends at 40 and the second starts there. Only one keyframe may stand at that
    // time and it carries B. The count of steps in srtCues() is 3 for this row, so the empty text
    // isn't written first and then replaced in a step of its own.
    QTest::newRow("next-cue-replaces-empty-end")
        << QByteArray("1\n00:00:01,000 --> 00:00:04,000\nA\n\n2\n00:00:04,000 --> 00:00:06,000\nB\n\n")
        << QStringList{QStringLiteral("10=A"), QStringLiteral("40=B"), QStringLiteral("60=")};
    // No blank line parts the cues here; the line holding just the number 2 closes the first one.
    // The pause from 20 to 30 keeps its empty keyframe.
    QTest::newRow("digit-line-ends-cue")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\n")
        << QStringList{QStringLiteral("10=A"), QStringLiteral("20="), QStringLiteral("30=B"), QStringLiteral("40=")};
    // The end of the file has to close the cue as well, or the last subtitle would be lost.
    QTest::newRow("last-cue-without-newline")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nEnd")
        << QStringList{QStringLiteral("10=End"), QStringLiteral("20=")};
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, so the 1 would become part of the last escape. The mark must not spoil the
    // first cue number, nor the carriage returns the text.
    QTest::newRow("crlf-and-bom")
        << QByteArray("\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\nX\r\n\r\n")
        << QStringList{QStringLiteral("10=X"), QStringLiteral("20=")};
    // A cue without text leaves nothing, not even the empty keyframe at its end.
    QTest::newRow("no-text-no-keyframes") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\n") << QStringList();
}

void TestProjectControllerAnimation::srtCues()
{
    QFETCH(QByteArray, srt);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    controller.clearUndoStack();

    // The directory object stays alive until the test returns, so the file still exists while the
    // slot reads it.
    controller.animationEdits().slotAnimationCreateKeyframesFromSRTFile(n1, clip1, QStringLiteral("subs"),
                                                                        writeSrt(dir, srt));
    QStringList got;
    const QMap<int, QString> keys = trackKeys(clip(controller, n1, clip1), QStringLiteral("subs"));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        got << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    QCOMPARE(got, expected);
    // Each keyframe is a step of its own, with no macro around the import. This also catches
    // doubles at one time, which the map in trackKeys() would hide.
    QCOMPARE(history(controller).size(), expected.size());
    // The clip may hold keyframes outside this track, so they are filtered before the type is
    // checked.
    for (const auto *k : clip(controller, n1, clip1)->keyframes()) {
        if (k->additionalTrackId() == QLatin1String("subs"))
            QCOMPARE(k->keyframeType(), 3);
    }
}

void TestProjectControllerAnimation::srtChangesExistingKeyframe()
{
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    // Matches the start of the cue below in time, property and track: 1 second is time 10. The
    // import should therefore find it and change it rather than add a second keyframe beside it.
    FhKeyframe existing;
    existing.time = 10;
    existing.property = 4;
    existing.type = 3;
    existing.valueString = QStringLiteral("old");
    existing.additionalTrackId = QStringLiteral("subs");
    controller.animationEdits().slotAnimationCreateKeyframe(n1, clip1, &existing);
    controller.clearUndoStack();

    controller.animationEdits().slotAnimationCreateKeyframesFromSRTFile(
        n1, clip1, QStringLiteral("subs"), writeSrt(dir, "1\n00:00:01,000 --> 00:00:02,000\nNew\n\n"));
    // The change of the existing keyframe comes first and has an empty text; the end of the cue at
    // 20 is new and is named as a creation.
    QCOMPARE(history(controller), (QStringList{QString(), QStringLiteral("Create Keyframe")}));
    const QMap<int, QString> keys = trackKeys(clip(controller, n1, clip1), QStringLiteral("subs"));
    QCOMPARE(keys.value(10), QStringLiteral("New"));
    QCOMPARE(keys.size(), 2);
}

void TestProjectControllerAnimation::srtMissingFileWarns()
{
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    // The directory is new, so the file can't exist. No clip is created in this test either: the
    // missing file alone has to end the call with one warning and no step.
    controller.animationEdits().slotAnimationCreateKeyframesFromSRTFile(n1, clip1, QStringLiteral("subs"),
                                                                        dir.filePath(QStringLiteral("none.srt")));
    QVERIFY(history(controller).isEmpty());
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
    QCOMPARE(FhAsker::recorded().first().text, QStringLiteral("Error opening SRT file."));
}

void TestProjectControllerAnimation::trackMenu()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    // Of the four properties only speed and alpha should be offered. The clip gets a track for
    // used further down, so that one is left out, and so is nodeonly, whose fourth argument is 0
    // where the others pass 2.
    controller.customPropertyEdits().slotCustomPropertiesAddProp(QStringLiteral("speed"), 1, QStringLiteral("Speed"), 2,
                                                                 QString());
    controller.customPropertyEdits().slotCustomPropertiesAddProp(QStringLiteral("alpha"), 1, QString(), 2, QString());
    controller.customPropertyEdits().slotCustomPropertiesAddProp(QStringLiteral("used"), 0, QString(), 2, QString());
    controller.customPropertyEdits().slotCustomPropertiesAddProp(QStringLiteral("nodeonly"), 0, QString(), 0,
                                                                 QString());
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());
    controller.animationEdits().slotAnimationAddAdditionalTrack(n1, clip1, QStringLiteral("U"), QStringLiteral("used"),
                                                                0);

    QMap<QAction *, int> menu;
    // Without a clip nothing may be offered. The same map is filled again in the next line, so
    // leftovers would show in the list below.
    QCOMPARE(controller.fillAdditionalTrackMenu(menu, nullptr).size(), 0);
    controller.fillAdditionalTrackMenu(menu, clip(controller, n1, clip1));
    // The map is ordered by the addresses of the actions, which differ from run to run. Sorting by
    // text gives a fixed order to compare.
    const QList<QAction *> sorted = FhPanoProjectController::sortActionsByText(menu);
    QStringList texts;
    for (QAction *a : sorted)
        texts << a->text();
    // A title is added in brackets after the name, and a property without one shows the bare name.
    // The data of the action holds the name only, so code that adds the track doesn't have to
    // parse the label.
    QCOMPARE(texts, (QStringList{QStringLiteral("alpha"), QStringLiteral("speed (Speed)")}));
    QCOMPARE(sorted.last()->data().toString(), QStringLiteral("speed"));
    QCOMPARE(sorted.last()->toolTip(), QStringLiteral("Speed"));
    // The map's value is the type the property was added with, 1 for speed.
    QCOMPARE(menu.value(sorted.last()), 1);
    // The test deletes the actions itself, since the map only holds pointers.
    qDeleteAll(menu.keys());
}

void TestProjectControllerAnimation::trackMenuSkinVariables()
{
    QTemporaryDir dir;
    const QString skinA = dir.filePath(QStringLiteral("a.fhsk"));
    const QString skinB = dir.filePath(QStringLiteral("b.fhsk"));
    // The files only have to exist and can stay empty, because the hook below supplies the
    // variables. The third path used in the outputs is deliberately never created.
    for (const QString &path : {skinA, skinB}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FhControllerMedia::Hooks hooks;
    hooks.skinVariables = [&](const QString &path) {
        QList<FhControllerMedia::SkinVariable> list;
        // The lists overlap on purpose: speed is also a custom property of type 1, and title is in
        // both skins with the types 0 and 2. Only extra is unique to the second skin.
        if (path == skinA)
            list = {{QStringLiteral("speed"), 0, QStringLiteral("Skin speed")}, {QStringLiteral("title"), 0, QString()}};
        else if (path == skinB)
            list = {{QStringLiteral("title"), 2, QStringLiteral("B")}, {QStringLiteral("extra"), 1, QString()}};
        return list;
    };
    FhControllerMedia::setHooks(hooks);
    // The missing skin stands between the other two, so the test also shows that the reading goes
    // on after it. The call of arg() with three strings fills all places in one pass, so a percent
    // sign in a temporary path can't be taken for a place marker.
    const QString outputs = QStringLiteral("<output><htmlcss><skinfile>%1</skinfile></htmlcss>"
                                           "<htmlcss><skinfile>%2</skinfile></htmlcss>"
                                           "<htmlcss><skinfile>%3</skinfile></htmlcss></output>")
                                .arg(skinA, dir.filePath(QStringLiteral("missing.fhsk")), skinB);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1), outputs));
    controller.customPropertyEdits().slotCustomPropertiesAddProp(QStringLiteral("speed"), 1, QStringLiteral("Prop"), 2,
                                                                 QString());
    controller.slotAnimationCreateClip(n1, clip1, AnimationKeyframe, QString());

    QMap<QAction *, int> menu;
    controller.fillAdditionalTrackMenu(menu, clip(controller, n1, clip1));
    // The hook captures local variables by reference and must not stay installed after the test
    // returns.
    FhControllerMedia::setHooks({});
    QStringList texts;
    for (QAction *a : FhPanoProjectController::sortActionsByText(menu))
        texts << a->text() + QLatin1Char('/') + QString::number(menu.value(a));
    // A name is offered once and the first source wins. For speed the skin comes before the
    // property, giving type 0 and the text of the skin; for title the first skin comes before the
    // second, giving type 0 and no description.
    QCOMPARE(texts, (QStringList{QStringLiteral("extra/1"), QStringLiteral("speed (Skin speed)/0"),
                                 QStringLiteral("title/0")}));
    qDeleteAll(menu.keys());
}

QTEST_MAIN(TestProjectControllerAnimation)
#include "tst_projectcontroller_animation.moc"
