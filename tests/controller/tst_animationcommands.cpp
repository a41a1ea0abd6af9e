// Animation commands: moves and removals in an animation's sequence, a new
// keyframe clip taking the node's default view, merged clip length edits, and
// additional tracks (an edit that changed nothing undoes to nothing).

#include "addanimationundocommand.h"
#include "createanimclipundocommand.h"
#include "createkeyframeundocommand.h"
#include "nodecommandfixture.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// The fixture writes this title into the XML and animation() searches by it, so a test that
// renames or removes the animation sees the lookup turn null.
const char *const Anim = "Tour";

// Node K with a default view and a clip "C1" that already has a track "P".
HlvPanoramaProjectSPtr animationProject()
{
    // The numbers here are the ones newKeyframeClipTakesDefaultView expects in the keyframes of a
    // new clip: 30, -10 and 70, in that order.
    const QString view = QStringLiteral(
        "<viewingparameter><pan><start>30</start></pan><tilt><start>-10</start></tilt><fov><start>70</start></fov>"
        "<projection>stereo</projection></viewingparameter>");
    // The two keyframes share time and property and differ only in value, so a lookup has to
    // compare values to reach the second one. Their order matters too: a lookup by time and
    // property alone stops at 99. The track's title and type sit in two separate maps joined by
    // the id "P", and track commands have to keep both in step.
    const QString clip = QStringLiteral(
        "<clip><title>C1</title><length>250</length>"
        "<keyframe><time>50</time><property>pan</property><value>99</value><type>linear</type></keyframe>"
        "<keyframe><time>50</time><property>pan</property><value>10.004</value><type>linear</type></keyframe>"
        "<additionaltracktitles><value id=\"P\">Pan of Point01</value>"
        "</additionaltracktitles><additionaltracktypes><value id=\"P\">3</value></additionaltracktypes></clip>");
    QString sequence;
    // L alone gets a transition keyword outside the vocabulary, which
    // removeAnimationRestoresSequence relies on. The other two keep a known one, so a correct
    // round trip can be told from a fallback.
    for (const char *id : {"K", "L", "M"})
        sequence += QStringLiteral("<sequenceelement><nodeid>%1</nodeid><cliptitle>C1</cliptitle>"
                                   "<transitiontype>%2</transitiontype></sequenceelement>")
                        .arg(QLatin1String(id), QLatin1String(*id == 'L' ? "swirl" : "crossdissolve"));
    // The animation belongs to the master node and the clip to node K. The result is null when the
    // XML does not load, which is why the tests verify the project before using it.
    return loadTour({node("K", QString(), view + clip), node("L"), node("M")},
                    QStringLiteral("<animation><title>%1</title>%2</animation>").arg(QLatin1String(Anim), sequence));
}

// Returns the first animation with the title, in list order, or null. With two of the same title
// the earlier one wins, and addAnimationWithTakenTitle builds on that.
HlvConfigPanoramaAnimation *animation(const HlvPanoramaProjectSPtr &project)
{
    for (HlvConfigPanoramaAnimation *a : project->masterNode()->config()->animations()) {
        if (a->title() == QLatin1String(Anim))
            return a;
    }
    return nullptr;
}

// Node ids as the model's list has them, such as "K,L,M". The animation must exist, because the
// lookup result is used without a check.
QString sequence(const HlvPanoramaProjectSPtr &project)
{
    QStringList ids;
    for (const HlvConfigPanoramaAnimationSequenceElement *e : animation(project)->sequenceElements())
        ids << e->nodeId();
    return ids.join(QLatin1Char(','));
}

// The sequence as the saved document has it.
QString savedSequence(const HlvPanoramaProjectSPtr &project)
{
    QStringList ids;
    // Walks the DOM below the animation instead of the model's list. A command that reorders only
    // one of the two shows up as a difference between this text and sequence().
    QDomElement a = animation(project)->node().toElement();
    for (QDomElement e = a.firstChildElement(QStringLiteral("sequenceelement")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("sequenceelement")))
        ids << e.firstChildElement(QStringLiteral("nodeid")).text();
    return ids.join(QLatin1Char(','));
}

// First clip of the node with that title, or null when there is none. The node itself must exist.
// Tests use the null result as proof that a clip was removed or renamed.
HlvConfigPanoramaAnimationClip *clip(const HlvPanoramaProjectSPtr &project, const QString &nodeId, const QString &title)
{
    for (HlvConfigPanoramaAnimationClip *c : project->nodeById(nodeId)->config()->clips()) {
        if (c->title() == title)
            return c;
    }
    return nullptr;
}

// QVariantMap iterates in key order, so the text does not depend on the order of insertion: tracks
// P and V always read "P=...,V=...". An empty map gives an empty string.
QString mapText(const QVariantMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    return parts.join(QLatin1Char(','));
}

} // namespace

// Every test loads its own project and declares it before its QUndoStack, so the stack and the
// commands it owns are destroyed first. Pushing a command runs its redo at once, which is why the
// checks follow the push directly. Pushing after an undo also discards the undone command.
class TstAnimationCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // The fakes and captured log lines are function statics that outlive a test. Qt Test calls
    // this before each test function and each data row, so nothing carries over between rows.
    void init() { resetFakes(); }

    void addAnimationWithTakenTitle();
    void removeAnimationRestoresSequence();
    void retitleAnimation();
    void copyDeleteAndRetitleClips();
    void rearrangeSequence_data();
    void rearrangeSequence();
    void removeSequenceElement();
    void newKeyframeClipTakesDefaultView();
    void lengthEditsMerge();
    void additionalTracks_data();
    void additionalTracks();
    void createKeyframeHandles_data();
    void createKeyframeHandles();
    void modifyKeyframeLookup_data();
    void modifyKeyframeLookup();
    void deleteKeyframeComesBackLast();
    void renameTrack();

private:
    // The settings paths point into this directory, so it has to live as long as the test object.
    // It is deleted with it.
    QTemporaryDir m_settings;
};

void TstAnimationCommands::addAnimationWithTakenTitle()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    // Kept as a pointer because the title cannot tell the two animations apart after the push.
    HlvConfigPanoramaAnimation *original = animation(project);
    const qsizetype count = project->masterNode()->config()->animations().size();
    QUndoStack stack;
    stack.push(new AddAnimationUndoCommand(project, QLatin1String(Anim)));
    QCOMPARE(project->masterNode()->config()->animations().size(), count + 1);
    // Undo takes out the animation it added, not the older one of that title.
    stack.undo();
    QCOMPARE(project->masterNode()->config()->animations().size(), count);
    // An undo that searched by title would take out the first match, which is the older animation.
    // Comparing the pointer catches that, while the count alone would not.
    QCOMPARE(animation(project), original);
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
}

void TstAnimationCommands::removeAnimationRestoresSequence()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    QUndoStack stack;
    // Undo before a redo that found the animation changes nothing.
    stack.push(new RemoveAnimationUndoCommand(project, QStringLiteral("Nothing")));
    // Counted after the push, so the comparison below is about what undo does on its own.
    const qsizetype count = project->masterNode()->config()->animations().size();
    stack.undo();
    QCOMPARE(project->masterNode()->config()->animations().size(), count);

    stack.push(new RemoveAnimationUndoCommand(project, QLatin1String(Anim)));
    QVERIFY(!animation(project));
    stack.undo();
    QVERIFY(animation(project));
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
    QStringList transitions;
    // Reads the keyword of each restored element, since the node ids alone would not show whether
    // the transitions came back.
    for (const HlvConfigPanoramaAnimationSequenceElement *e : animation(project)->sequenceElements())
        transitions << e->getString("transitiontype");
    // A keyword outside the vocabulary comes back as "cut".
    QCOMPARE(transitions, (QStringList{"crossdissolve", "cut", "crossdissolve"}));
}

void TstAnimationCommands::retitleAnimation()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new ModifyAnimationTitleUndoCommand(project, QLatin1String(Anim), QStringLiteral("Evening")));
    // The lookup uses the old title, so null here means the rename took effect.
    QVERIFY(!animation(project));
    stack.undo();
    QVERIFY(animation(project));
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
}

void TstAnimationCommands::copyDeleteAndRetitleClips()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new CopyAnimClipUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), QStringLiteral("C3")));
    HlvConfigPanoramaAnimationClip *copy = clip(project, QStringLiteral("K"), QStringLiteral("C3"));
    QVERIFY(copy);
    // Length, keyframes and track types must all come along with the copy, not just the new title.
    QCOMPARE(copy->length(), 250);
    QVERIFY(!copy->flyIn());
    QCOMPARE(copy->keyframes().size(), 2);
    QCOMPARE(mapText(copy->additionalTrackTypes()), QStringLiteral("P=3"));
    stack.undo();
    QVERIFY(!clip(project, QStringLiteral("K"), QStringLiteral("C3")));

    // The first command has been undone, so this push drops it and the clip is again the fixture's
    // C1. The last argument is the one seen in loop() below.
    stack.push(new ModifyAnimClipUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), QStringLiteral("Intro"), 0,
                                             true));
    QVERIFY(clip(project, QStringLiteral("K"), QStringLiteral("Intro")));
    QVERIFY(clip(project, QStringLiteral("K"), QStringLiteral("Intro"))->loop());
    stack.undo();
    QVERIFY(clip(project, QStringLiteral("K"), QStringLiteral("C1")));
    QVERIFY(!clip(project, QStringLiteral("K"), QStringLiteral("C1"))->loop());

    stack.push(new DeleteAnimClipUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1")));
    QVERIFY(!clip(project, QStringLiteral("K"), QStringLiteral("C1")));
    // Searches the whole saved project. The sequence elements still name C1, but inside
    // "cliptitle" tags, which do not contain the text "<title>", so only the clip itself can
    // match.
    QVERIFY(!project->projectToString().contains(QStringLiteral("<title>C1</title>")));
    stack.undo();
    QVERIFY(clip(project, QStringLiteral("K"), QStringLiteral("C1")));
    QVERIFY(project->projectToString().contains(QStringLiteral("<title>C1</title>")));
}

void TstAnimationCommands::rearrangeSequence_data()
{
    // "to" is a gap in the sequence counted before the element is taken out, so it runs up to the
    // element count. Moving K from 0 to gap 3 puts it behind M. Moving L from 1 to gap 2 puts it
    // right behind its own place, and nothing changes.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("afterRedo");

    QTest::newRow("first-to-the-end") << 0 << 3 << "L,M,K";
    QTest::newRow("last-to-the-front") << 2 << 0 << "M,K,L";
    QTest::newRow("middle-behind-itself-stays") << 1 << 2 << "K,L,M";
}

void TstAnimationCommands::rearrangeSequence()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, afterRedo);

    const HlvPanoramaProjectSPtr project = animationProject();
    // The animation is checked here because sequence() and savedSequence() need it to exist.
    QVERIFY(project && animation(project));
    QUndoStack stack;
    stack.push(new RearrangeAnimSequenceUndoCommand(project, QLatin1String(Anim), from, to));
    QCOMPARE(sequence(project), afterRedo);
    QCOMPARE(savedSequence(project), afterRedo);
    stack.undo();
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
    QCOMPARE(savedSequence(project), QStringLiteral("K,L,M"));
    // A second redo starts from the restored order, so it fails if undo left the list or the
    // command's own state different from before.
    stack.redo();
    QCOMPARE(sequence(project), afterRedo);
}

void TstAnimationCommands::removeSequenceElement()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project && animation(project));
    QUndoStack stack;
    // Index 1 is L, the middle element, so undo has to insert it between the others and not just
    // append it.
    stack.push(new RemoveAnimSequenceUndoCommand(project, QLatin1String(Anim), 1));
    QCOMPARE(sequence(project), QStringLiteral("K,M"));
    stack.undo();
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
    QCOMPARE(savedSequence(project), QStringLiteral("K,L,M"));

    // An index outside the sequence removes nothing and undoes nothing.
    stack.push(new RemoveAnimSequenceUndoCommand(project, QLatin1String(Anim), 7));
    stack.undo();
    QCOMPARE(sequence(project), QStringLiteral("K,L,M"));
}

void TstAnimationCommands::newKeyframeClipTakesDefaultView()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    QUndoStack stack;
    stack.push(new CreateAnimClipUndoCommand(project, QStringLiteral("K"), QStringLiteral("C2"), 0, false, false, 0));
    HlvConfigPanoramaAnimationClip *created = clip(project, QStringLiteral("K"), QStringLiteral("C2"));
    QVERIFY(created);
    // The new clip does not take over the 250 of the existing clip C1.
    QCOMPARE(created->length(), 100);
    QList<double> values;
    // All starting keyframes must sit at time 0 and have type 0, the type that
    // createKeyframeHandles_data names linear.
    for (const HlvConfigPanoramaAnimationKeyframe *k : created->keyframes()) {
        QCOMPARE(k->time(), 0);
        QCOMPARE(k->keyframeType(), 0);
        values << k->value();
    }
    // Comparing the whole list also fixes the number of keyframes and their order. The first three
    // values are the fixture's pan, tilt and fov starts. The fixture gives no number for the
    // fourth, as it names the projection by keyword.
    QCOMPARE(values, (QList<double>{30.0, -10.0, 70.0, 9.0}));

    stack.undo();
    QVERIFY(!clip(project, QStringLiteral("K"), QStringLiteral("C2")));
    stack.redo();
    QVERIFY(clip(project, QStringLiteral("K"), QStringLiteral("C2")));
}

void TstAnimationCommands::lengthEditsMerge()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    QUndoStack stack;
    // Each push applies its length and is then merged into the command before it. The single
    // command left must keep the oldest length for undo and the newest for redo.
    for (int length : {300, 320, 340})
        stack.push(new ChangeAnimLengthUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), length));
    QCOMPARE(stack.count(), 1);
    QCOMPARE(clip(project, QStringLiteral("K"), QStringLiteral("C1"))->length(), 340);
    stack.undo();
    // Back to 250, the length before the first edit, and not to 320, the one before the last.
    QCOMPARE(clip(project, QStringLiteral("K"), QStringLiteral("C1"))->length(), 250);
}

void TstAnimationCommands::additionalTracks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("trackId");
    QTest::addColumn<QString>("titlesAfterRedo");
    QTest::addColumn<QString>("typesAfterRedo");

    const QString before = QStringLiteral("P=Pan of Point01");
    // V sorts behind P, so the new track ends up at the end of both texts. Its type 2 is the
    // constant passed in additionalTracks().
    QTest::newRow("add-new-track") << "add" << "V" << before + ",V=Volume" << "P=3,V=2";
    // The id is taken: nothing changes, and undo must not remove the track.
    QTest::newRow("add-existing-id-keeps-track-on-undo") << "add" << "P" << before << "P=3";
    // P is the only track, so both maps become empty and their texts too.
    QTest::newRow("remove-track") << "remove" << "P" << "" << "";
    QTest::newRow("remove-absent-track") << "remove" << "Z" << before << "P=3";
}

void TstAnimationCommands::additionalTracks()
{
    QFETCH(QString, action);
    QFETCH(QString, trackId);
    QFETCH(QString, titlesAfterRedo);
    QFETCH(QString, typesAfterRedo);

    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    // The pointer is used across push, undo and redo, so the track commands have to change this
    // clip in place and not replace it.
    HlvConfigPanoramaAnimationClip *c = clip(project, QStringLiteral("K"), QStringLiteral("C1"));
    QVERIFY(c);
    const QString titlesBefore = mapText(c->additionalTrackTitles());
    const QString typesBefore = mapText(c->additionalTrackTypes());
    QCOMPARE(typesBefore, QStringLiteral("P=3"));

    QUndoStack stack;
    // Title "Volume" and type 2 are the same for all add rows. In the row with the taken id P they
    // must not overwrite the stored title or type.
    if (action == QLatin1String("add"))
        stack.push(new AddAdditionalTrackUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"),
                                                     QStringLiteral("Volume"), trackId, 2));
    else
        stack.push(new RemoveAdditionalTrackUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), trackId));
    QCOMPARE(mapText(c->additionalTrackTitles()), titlesAfterRedo);
    QCOMPARE(mapText(c->additionalTrackTypes()), typesAfterRedo);
    stack.undo();
    QCOMPARE(mapText(c->additionalTrackTitles()), titlesBefore);
    QCOMPARE(mapText(c->additionalTrackTypes()), typesBefore);
    stack.redo();
    QCOMPARE(mapText(c->additionalTrackTitles()), titlesAfterRedo);
}

void TstAnimationCommands::createKeyframeHandles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("handles");

    QTest::newRow("linear-writes-no-handles") << 0 << false;
    QTest::newRow("bezier-writes-both-handles") << 1 << true;
}

void TstAnimationCommands::createKeyframeHandles()
{
    QFETCH(int, type);
    QFETCH(bool, handles);

    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    FhKeyframe record;
    // Time 80 keeps the new keyframe apart from the two at 50.
    record.time = 80;
    record.property = 1;
    record.type = type;
    record.value = -5;
    record.inTime = -3;
    record.inValue = 1;
    record.outTime = 3;
    record.outValue = 2;
    QUndoStack stack;
    stack.push(new CreateKeyframeUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), &record, true));
    HlvConfigPanoramaAnimationClip *c = clip(project, QStringLiteral("K"), QStringLiteral("C1"));
    QCOMPARE(c->keyframes().size(), 3);
    // The new keyframe is expected at the end of the list.
    HlvConfigPanoramaAnimationKeyframe *k = c->keyframes().last();
    QCOMPARE(k->keyframeProperty(), 1);
    QCOMPARE(k->value(), -5.0);
    // Looks at the document, since the point is whether handles are written. On a null element
    // firstChildElement() gives null again, so a missing "valuein" and an empty one both count as
    // no handles.
    const QDomElement in = k->node().firstChildElement(QStringLiteral("valuein"));
    QCOMPARE(!in.firstChildElement(QStringLiteral("time")).isNull(), handles);
    if (handles) {
        QCOMPARE(k->valueIn()->time(), -3.0);
        QCOMPARE(k->valueOut()->value(), 2.0);
    }
    stack.undo();
    QCOMPARE(c->keyframes().size(), 2);
}

void TstAnimationCommands::modifyKeyframeLookup_data()
{
    QTest::addColumn<double>("oldValue");
    QTest::addColumn<int>("newProperty");
    QTest::addColumn<int>("changedIndex");

    // Two pan keyframes at time 50 store 99 and 10.004.
    QTest::newRow("whole-record-within-tolerance") << 10.0 << 0 << 1;
    // The stored value is 10.004. The old value 10.0 is 0.004 away and still matches it, giving
    // index 1. Here 10.02 is 0.016 away and does not, so the search uses time and property only
    // and stops at the first keyframe, the one with 99.
    QTest::newRow("outside-tolerance-falls-back-to-time-and-property") << 10.02 << 0 << 0;
    QTest::newRow("other-property-in-new-record-is-kept-and-undone") << 10.0 << 2 << 1;
}

void TstAnimationCommands::modifyKeyframeLookup()
{
    QFETCH(double, oldValue);
    QFETCH(int, newProperty);
    QFETCH(int, changedIndex);

    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    HlvConfigPanoramaAnimationClip *c = clip(project, QStringLiteral("K"), QStringLiteral("C1"));
    const QList<double> before{99.0, 10.004};
    // Reads the clip anew on each call, so the same lambda serves before and after the command.
    auto values = [c] {
        QList<double> v;
        for (const HlvConfigPanoramaAnimationKeyframe *k : c->keyframes())
            v << k->value();
        return v;
    };
    QCOMPARE(values(), before);
    FhKeyframe oldRecord;
    // The property stays at its default, which has to agree with the fixture's pan for the
    // keyframe to be found. The new record starts as a copy, so it differs only in what is set
    // below.
    oldRecord.time = 50;
    oldRecord.value = oldValue;
    FhKeyframe newRecord = oldRecord;
    newRecord.value = 42;
    newRecord.time = 60;
    newRecord.property = newProperty;

    QUndoStack stack;
    stack.push(new ModifyKeyframeUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), &oldRecord, &newRecord,
                                             true));
    QList<double> expected = before;
    // Only the keyframe at this index may change. The comparison of the full list also shows that
    // the other one at the same time was left alone.
    expected[changedIndex] = 42;
    QCOMPARE(values(), expected);
    HlvConfigPanoramaAnimationKeyframe *changed = c->keyframes().at(changedIndex);
    QCOMPARE(changed->time(), 60);
    // The property stays pan even in the row whose new record says 2; only time and value are
    // taken over.
    QCOMPARE(changed->keyframeProperty(), 0);
    stack.undo();
    QCOMPARE(changed->time(), 50);
    // Undo writes back the value of the old record, not the one stored before. So 10.004 comes
    // back as 10.0, and in the fallback row 99 comes back as 10.02.
    QCOMPARE(changed->value(), oldValue);
}

void TstAnimationCommands::deleteKeyframeComesBackLast()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    HlvConfigPanoramaAnimationClip *c = clip(project, QStringLiteral("K"), QStringLiteral("C1"));
    HlvConfigPanoramaAnimationKeyframe *first = c->keyframes().first();
    FhKeyframe record;
    // Only the time is set, and both keyframes have it. The test expects the first one, with value
    // 99, to be removed.
    record.time = 50;
    QUndoStack stack;
    stack.push(new DeleteKeyframeUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), &record));
    QCOMPARE(c->keyframes().size(), 1);
    stack.undo();
    QCOMPARE(c->keyframes().size(), 2);
    // The same object returns, so the command must hold on to the removed keyframe and not build a
    // new one. It goes to the end of the list instead of its old first place.
    QCOMPARE(c->keyframes().last(), first);
    // QDomElement compares by node identity, so this shows that the original element is back and
    // that document order agrees with the list.
    QCOMPARE(c->node().lastChildElement(QStringLiteral("keyframe")), first->node().toElement());
}

void TstAnimationCommands::renameTrack()
{
    const HlvPanoramaProjectSPtr project = animationProject();
    QVERIFY(project);
    HlvConfigPanoramaAnimationClip *c = clip(project, QStringLiteral("K"), QStringLiteral("C1"));
    QUndoStack stack;
    // The id changes from P to Q along with the title. Both maps are keyed by id, so the type 3
    // has to move to the new key as well, and undo has to move both back.
    stack.push(new EditAdditionalTrackUndoCommand(project, QStringLiteral("K"), QStringLiteral("C1"), QStringLiteral("P"),
                                                  QStringLiteral("Pan of Point07"), QStringLiteral("Q")));
    QCOMPARE(mapText(c->additionalTrackTitles()), QStringLiteral("Q=Pan of Point07"));
    QCOMPARE(mapText(c->additionalTrackTypes()), QStringLiteral("Q=3"));
    stack.undo();
    QCOMPARE(mapText(c->additionalTrackTitles()), QStringLiteral("P=Pan of Point01"));
    QCOMPARE(mapText(c->additionalTrackTypes()), QStringLiteral("P=3"));
}

// Runs the tests with a QCoreApplication, without a GUI. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstAnimationCommands)
#include "tst_animationcommands.moc"
