// The input and viewing parameter commands: which edits merge, the type
// change with its file names, alternative videos, levelling stamps, copies to
// other nodes, the pan range that follows a default pan, flat panoramas, and
// the north offset's connection rebuild.

#include "copyinputparametertotournodesundocommand.h"
#include "copyviewingparametertotournodesundocommand.h"
#include "fhpanoramaelementpatch.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modifyinputundocommand.h"
#include "modifyviewingparametersundocommand.h"
#include "nodecommandfixture.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

// QTest::addColumn and QFETCH carry the set in a QVariant, which needs this declaration. It has to
// stand outside the namespace and before the first table that uses the type.
Q_DECLARE_METATYPE(PanoInputPropertySet)

namespace {

// Lets a data row name properties by number, such as codes({12, 14}). The cast checks no range, so
// a wrong number is found only by the expectations of the row.
PanoInputPropertySet codes(std::initializer_list<int> list)
{
    PanoInputPropertySet set;
    for (int code : list)
        set.insert(PanoInputProperty(code));
    return set;
}

// The looked-up node is used without a null check, so the id has to be one that the test has
// loaded.
HlvConfigPanoramaViewingparameter *viewing(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    return project->nodeById(id)->config()->viewingparameter();
}

// Starts from the values the node has now, so a test changes one or two fields and leaves the rest
// as stored. The caller gets a raw pointer: after a push to the modify command the tests leave it
// alone, while after the copy command northRebuildsConnections deletes it.
FhViewingParameters *viewingRecord(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    auto *values = new FhViewingParameters;
    values->readFromConfig(viewing(project, id));
    return values;
}

// node1 with further input children and further node children, node2 plain.
HlvPanoramaProjectSPtr twoNodes(const QString &node1Input = QString(), const QString &node1More = QString())
{
    // Both texts go in through a single arg() call, which replaces %1 and %2 in one pass, so a
    // percent sign in the first text cannot be taken for the second place marker.
    return loadTour({QStringLiteral("<id>node1</id><input><filename>/p/1.jpg</filename>%1</input>%2")
                         .arg(node1Input, node1More),
                     node(QStringLiteral("node2"), QStringLiteral("/p/2.jpg"))});
}

} // namespace

// Every test loads its own project and pushes commands on a local QUndoStack. push() runs redo()
// at once, so the checks right after it see the edited configuration and those after undo() see
// the restored one.
class TstInputViewingCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row. backend() and
    // services() are reached without naming a project, so their contents are not tied to the
    // project of one row.
    void init();

    void inputMerging_data();
    void inputMerging();
    void inputTypeChange();
    void alternativeVideos();
    void videoFile();
    void levellingUndoStampsPatches();
    void copyInput_data();
    void copyInput();
    void panRangeShift_data();
    void panRangeShift();
    void defaultViewTimestamp_data();
    void defaultViewTimestamp();
    void copyViewingToFlatNode_data();
    void copyViewingToFlatNode();
    void northRebuildsConnections_data();
    void northRebuildsConnections();

private:
    // A member, so that the directory outlives all tests; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_settingsDir;
};

void TstInputViewingCommands::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the test functions, so none runs without a
    // settings directory.
    QVERIFY(m_settingsDir.isValid());
    initEnvironment(m_settingsDir);
}

void TstInputViewingCommands::init()
{
    resetFakes();
}

// "entries" is the length of the undo stack after one push of "first" and "laterPushes" pushes of
// "later".
void TstInputViewingCommands::inputMerging_data()
{
    QTest::addColumn<PanoInputPropertySet>("first");
    QTest::addColumn<PanoInputPropertySet>("later");
    QTest::addColumn<int>("laterPushes");
    QTest::addColumn<int>("entries");

    // The first push sets 100 and nine more set 101 to 109: ten values, one undo step.
    QTest::newRow("fov-drag-ten-values-one-step") << codes({12}) << codes({12}) << 9 << 1;
    QTest::newRow("set-12-14-merges-with-12-14") << codes({12, 14}) << codes({12, 14}) << 1 << 1;
    // Sharing a property is not enough to merge: {12, 14} and {12} overlap but differ, so two
    // steps stay.
    QTest::newRow("set-12-14-apart-from-12") << codes({12, 14}) << codes({12}) << 1 << 2;
    QTest::newRow("set-12-14-apart-from-14-3") << codes({12, 14}) << codes({14, 3}) << 1 << 2;
    // Equal sets are not enough either: code 3 stays apart from itself, so that each switch can be
    // undone alone.
    QTest::newRow("stereo-order-twice-two-steps") << codes({3}) << codes({3}) << 1 << 2;
    QTest::newRow("empty-sets-merge") << codes({}) << codes({}) << 1 << 1;
}

void TstInputViewingCommands::inputMerging()
{
    QFETCH(PanoInputPropertySet, first);
    QFETCH(PanoInputPropertySet, later);
    QFETCH(int, laterPushes);
    QFETCH(int, entries);
    const HlvPanoramaProjectSPtr project = twoNodes(QStringLiteral("<hfov>360</hfov>"));
    const FhPanoramaNodeSPtr n = project->nodeById(QStringLiteral("node1"));
    QUndoStack stack;

    auto edit = [&](const PanoInputPropertySet &set, double value) {
        // The record gets new values for three properties whatever the set holds. The set passed
        // to the command has to decide which of them reach the configuration.
        auto *record = new FhPanoInput(n);
        record->hFov = value;
        record->levelPitch = value / 10;
        record->stereoLR = !record->stereoLR;
        stack.push(new ModifyInputUndoCommand(project, n, record, set));
    };
    edit(first, 100);
    for (int i = 1; i <= laterPushes; ++i)
        edit(later, 100 + i);
    // QUndoStack::push() offers the new command to the one on top and drops it after a merge, so a
    // merged push does not raise the count.
    QCOMPARE(stack.count(), entries);

    if (first.contains(PanoInputHFov)) {
        // With {12, 14} followed by {14, 3} the second record holds 101, but its set leaves the
        // angle out, so 100 has to stay. With nine later pushes of {12} the last value is 100 + 9
        // = 109.
        const double last = later.contains(PanoInputHFov) ? 100.0 + laterPushes : 100.0;
        QCOMPARE(input(project, QStringLiteral("node1"))->hFov(), last);
        // The angle also has to reach the services fake under the node's id, not just the
        // configuration.
        QCOMPARE(services().hfovs.value(QStringLiteral("node1")), last);
    }
    // Undoing until the stack is empty fits merged and separate steps alike. A merged step has to
    // go back to the value before its first edit: after 100 to 109 one undo gives 360, not 108.
    while (stack.canUndo())
        stack.undo();
    QCOMPARE(input(project, QStringLiteral("node1"))->hFov(), 360.0);
    // QCOMPARE compares doubles relative to their size, so against 0.0 the pitch has to be exactly
    // zero.
    QCOMPARE(input(project, QStringLiteral("node1"))->levelPitch(), 0.0);
    QVERIFY(input(project, QStringLiteral("node1"))->stereoLR());
}

void TstInputViewingCommands::inputTypeChange()
{
    QTemporaryDir dir;
    // The order matters: position i in this list is the face index i checked below.
    const QStringList suffixes{QStringLiteral("front"), QStringLiteral("right"), QStringLiteral("back"),
                               QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("bottom")};
    QStringList faces;
    for (const QString &suffix : suffixes) {
        faces << dir.filePath(QStringLiteral("hall_%1.jpg").arg(suffix));
        // The files are empty but exist on disk before the type change. The project is given the
        // front face alone, so the other five names have to be found by the change itself.
        QFile file(faces.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1"), faces.at(0), QString()), node(QStringLiteral("node2"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;
    QSignalSpy typeChanged(project.data(), &HlvPanoramaProject::inputTypeChanged);

    auto *record = new FhPanoInput(n);
    // The new type goes into the record first: the configuration passed to applyInputTypeChange
    // still has the old one, since nothing has been pushed yet.
    record->type = 6;
    record->applyInputTypeChange(n->config()->input(), n);
    stack.push(new ModifyInputUndoCommand(project, n, record, codes({0})));
    HlvConfigPanoramaInput *view = n->config()->input();
    QCOMPARE(view->inputType(), InputTypeCubeFaces);
    // The single file name moves to face 0 and must not stay behind in its old place.
    QVERIFY(view->filename().isEmpty());
    for (int face = 0; face < 6; ++face)
        QCOMPARE(view->cubeFaceFileName(face), faces.at(face));
    QCOMPARE(typeChanged.count(), 1);
    // The signal carries the type that applies after the step, so on undo it names the earlier
    // type again.
    QCOMPARE(typeChanged.at(0).at(0).value<HlvConfigPanoramaInput::InputType>(), InputTypeCubeFaces);
    QCOMPARE(project->changedInputNodeIds(), QStringList{QStringLiteral("node1")});

    stack.undo();
    QCOMPARE(view->inputType(), InputTypeAuto);
    QCOMPARE(view->filename(), faces.at(0));
    // Undo has to clear the faces it had filled, not just restore the single file name.
    QVERIFY(view->cubeFaceFileName(1).isEmpty());
    QCOMPARE(typeChanged.count(), 2);
    QCOMPARE(typeChanged.at(1).at(0).value<HlvConfigPanoramaInput::InputType>(), InputTypeAuto);
}

void TstInputViewingCommands::alternativeVideos()
{
    // The node starts with one alternative video under both its real and its URL-safe name, so
    // undo has two values to bring back.
    const HlvPanoramaProjectSPtr project = twoNodes(
        QStringLiteral("<altvideo><filename>/v/old.mp4</filename></altvideo>"
                       "<urlsafealtvideo><filename>old.mp4</filename></urlsafealtvideo>"));
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    HlvConfigPanoramaInput *view = n->config()->input();
    QUndoStack stack;

    auto *record = new FhPanoInput(n);
    // The empty entry in the middle is dropped and the next one moves up: three entries go in, two
    // are stored, and c.webm goes from index 2 to index 1.
    record->altVideoFiles = QStringList{QStringLiteral("/v/(a).mp4"), QString(), QStringLiteral("/v/c.webm")};
    stack.push(new ModifyInputUndoCommand(project, n, record, codes({5})));
    QCOMPARE(view->altVideos().size(), 2);
    QCOMPARE(view->altVideoFileName(0), QStringLiteral("/v/(a).mp4"));
    QCOMPARE(view->altVideoFileName(1), QStringLiteral("/v/c.webm"));
    // The URL-safe name loses the folder and the brackets: "/v/(a).mp4" becomes "a.mp4". The real
    // path keeps both.
    QCOMPARE(view->urlSafeAltVideoFileName(0), QStringLiteral("a.mp4"));
    QCOMPARE(view->urlSafeAltVideoFileName(1), QStringLiteral("c.webm"));

    stack.undo();
    // After undo the list has three entries although one was loaded: the old name at index 0 and
    // two empty ones. The length of the list is therefore no count of videos.
    QCOMPARE(view->altVideos().size(), 3);
    QCOMPARE(view->altVideoFileName(0), QStringLiteral("/v/old.mp4"));
    QCOMPARE(view->urlSafeAltVideoFileName(0), QStringLiteral("old.mp4"));
    QVERIFY(view->altVideoFileName(1).isEmpty() && view->altVideoFileName(2).isEmpty());
}

void TstInputViewingCommands::videoFile()
{
    const HlvPanoramaProjectSPtr project = twoNodes();
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    HlvConfigPanoramaInput *view = n->config()->input();
    QUndoStack stack;

    auto *record = new FhPanoInput(n);
    record->videoFile = QStringLiteral("/v/(intro).mp4");
    // File and type travel together under code 4; the number 14 is stored as the text "video3x2".
    record->videoType = 14;
    stack.push(new ModifyInputUndoCommand(project, n, record, codes({4})));
    QCOMPARE(view->videoFile(), QStringLiteral("/v/(intro).mp4"));
    QCOMPARE(view->urlSafeVideoFile(), QStringLiteral("intro.mp4"));
    QCOMPARE(view->getString("videotype"), QStringLiteral("video3x2"));

    // A URL is played from where it is: no copy name.
    auto *url = new FhPanoInput(n);
    url->videoFile = QStringLiteral("https://example.org/v.mp4");
    stack.push(new ModifyInputUndoCommand(project, n, url, codes({4})));
    // The first edit left "intro.mp4" here, so the second has to clear the name, not merely leave
    // it unwritten.
    QVERIFY(view->urlSafeVideoFile().isEmpty());

    // Two calls are right whether or not the two edits merged, as undo() on a stack with nothing
    // left to undo does nothing.
    stack.undo();
    stack.undo();
    QVERIFY(view->videoFile().isEmpty());
    QCOMPARE(view->videoType(), 1);
}

void TstInputViewingCommands::levellingUndoStampsPatches()
{
    // The two patches differ in the levelling flag alone, so a different result for them can come
    // from nothing else.
    const QString patches = QStringLiteral(
        "<patch><imagepatch><applyafterlevelling>1</applyafterlevelling></imagepatch>"
        "<imagepatch><applyafterlevelling>0</applyafterlevelling></imagepatch></patch>");
    const HlvPanoramaProjectSPtr project = twoNodes(patches);
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    auto *applied = qobject_cast<FhPanoramaElementPatch *>(n->elements().at(0));
    auto *plain = qobject_cast<FhPanoramaElementPatch *>(n->elements().at(1));
    // Serves as the start value of both patches: neither has a time in the loaded text, and the
    // check on "plain" below relies on their starting alike.
    const QDateTime stamp = applied->lastModified();
    QUndoStack stack;
    QSignalSpy levelled(project.data(), &HlvPanoramaProject::levelingChanged);
    const QDateTime start = QDateTime::currentDateTime();

    auto *record = new FhPanoInput(n);
    record->levelPitch = 2.5;
    stack.push(new ModifyInputUndoCommand(project, n, record, codes({14})));
    QCOMPARE(input(project, QStringLiteral("node1"))->levelPitch(), 2.5);
    // The second of slack allows for a time kept in whole seconds: an edit at 05.700 stored as 05
    // would otherwise lie before "start".
    QVERIFY(input(project, QStringLiteral("node1"))->levelTimestamp() >= start.addSecs(-1));
    // Redo stamps the input itself but leaves the patch alone; the patch gets its new time when
    // the levelling is undone.
    QCOMPARE(applied->lastModified(), stamp);
    QCOMPARE(levelled.count(), 1);

    stack.undo();
    QCOMPARE(input(project, QStringLiteral("node1"))->levelPitch(), 0.0);
    QVERIFY(applied->lastModified() >= start.addSecs(-1));
    // The patch that is not applied after levelling keeps its time through undo as well.
    QCOMPARE(plain->lastModified(), stamp);
    QCOMPARE(levelled.count(), 2);

    const QDateTime afterUndo = applied->lastModified();
    stack.redo();
    // A second redo behaves like the first push and leaves the patch at the time set by undo.
    QCOMPARE(applied->lastModified(), afterUndo);
}

// "changedKeys" lists the stored keys that the copy may change; copyInput expects each other key
// in its list to keep its text.
void TstInputViewingCommands::copyInput_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("changedKeys");

    QTest::newRow("stereo-order-writes-only-stereolr") << 3 << QStringList{QStringLiteral("stereolr")};
    QTest::newRow("levelling-writes-pitch-and-roll-no-stamp")
        << 13 << QStringList{QStringLiteral("levelpitch"), QStringLiteral("levelroll")};
    QTest::newRow("fov-writes-hfov") << 12 << QStringList{QStringLiteral("hfov")};
    // The source has a video level of 0.5, yet for code 6 no key at all may change.
    QTest::newRow("video-level-is-not-copied") << 6 << QStringList();
}

void TstInputViewingCommands::copyInput()
{
    QFETCH(int, code);
    QFETCH(QStringList, changedKeys);
    const HlvPanoramaProjectSPtr project = twoNodes();
    const FhPanoramaNodeSPtr target = project->nodeAt(1);
    // The source lives on the stack and only its address is passed on, so the copy command must
    // not delete it. It is declared before the undo stack and so outlives the commands in it.
    FhPanoInput source(project->nodeAt(0));
    // The fields set here differ from what the target holds, so a property copied by mistake shows
    // up.
    source.stereoLR = false;
    source.levelPitch = 3;
    source.levelRoll = -2;
    source.hFov = 120;
    source.videoLevel = 0.5;
    source.filename = QStringLiteral("/p/other.jpg");
    HlvConfigPanoramaInput *view = target->config()->input();
    const QStringList keys{QStringLiteral("stereolr"), QStringLiteral("levelpitch"), QStringLiteral("levelroll"),
                           QStringLiteral("hfov"), QStringLiteral("videolevel"), QStringLiteral("filename"),
                           QStringLiteral("leveltimestamp")};
    // Runs parallel to "keys", so a key added there needs its value at the same index here. The
    // last entry is empty because no row expects the levelling time to be copied.
    const QStringList copied{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("-2"), QStringLiteral("120"),
                             QStringLiteral("0.5"), QStringLiteral("/p/other.jpg"), QString()};
    // Compares the stored text, not the typed getters, so that a key newly written with just its
    // default value is noticed too.
    auto stored = [&] {
        QStringList values;
        for (const QString &key : keys)
            values << view->getString(key.toLatin1());
        return values;
    };
    const QStringList before = stored();
    QUndoStack stack;
    QSignalSpy levelled(project.data(), &HlvPanoramaProject::levelingChanged);

    stack.push(new CopyInputParameterToTourNodesUndoCommand(project, target, &source, PanoInputProperty(code)));
    const QStringList after = stored();
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(after.at(i), changedKeys.contains(keys.at(i)) ? copied.at(i) : before.at(i));
    // Copying levelling to another node sends no signal, unlike the edit in
    // levellingUndoStampsPatches, which sends one for redo and one for undo.
    QCOMPARE(levelled.count(), 0);

    stack.undo();
    QVERIFY(view->stereoLR());
    QCOMPARE(view->levelPitch(), 0.0);
    QCOMPARE(view->levelRoll(), 0.0);
    QCOMPARE(view->hFov(), 360.0);
    QCOMPARE(view->filename(), QStringLiteral("/p/2.jpg"));
}

void TstInputViewingCommands::panRangeShift_data()
{
    QTest::addColumn<QString>("limits");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");

    const QString narrow = QStringLiteral("<pan><min>-90</min><max>90</max></pan>");
    // 350 lies above the limit of 90, so both limits move up one full turn: -90 + 360 = 270 and 90
    // + 360 = 450. The width of 180 stays.
    QTest::newRow("pan-350-shifts-limits-up") << narrow << 2 << 350.0 << 270.0 << 450.0;
    // A pan below the minimum moves both limits down one turn: -90 - 360 = -450 and 90 - 360 =
    // -270.
    QTest::newRow("pan-minus-200-shifts-limits-down") << narrow << 2 << -200.0 << -450.0 << -270.0;
    QTest::newRow("default-view-code-1-shifts-too") << narrow << 1 << 350.0 << 270.0 << 450.0;
    QTest::newRow("pan-inside-limits-no-shift") << narrow << 2 << 45.0 << -90.0 << 90.0;
    // With no limits stored the node reports 0 to 360, which holds 350 already.
    QTest::newRow("full-circle-never-shifts") << QString() << 2 << 350.0 << 0.0 << 360.0;
    QTest::newRow("tilt-code-3-never-shifts") << narrow << 3 << 350.0 << -90.0 << 90.0;
}

void TstInputViewingCommands::panRangeShift()
{
    QFETCH(QString, limits);
    QFETCH(int, code);
    QFETCH(double, pan);
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    const HlvPanoramaProjectSPtr project =
        twoNodes(QString(), QStringLiteral("<viewingparameter>%1</viewingparameter>").arg(limits));
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    // Read before the push, so that the undo checks fit the rows with stored limits as well as the
    // one without.
    const double oldMin = viewing(project, QStringLiteral("node1"))->pan()->minimum();
    const double oldMax = viewing(project, QStringLiteral("node1"))->pan()->maximum();
    QUndoStack stack;
    QSignalSpy changed(project.data(), &HlvPanoramaProject::viewingParametersChanged);

    FhViewingParameters *record = viewingRecord(project, QStringLiteral("node1"));
    // The limits in the record stay as they were; the shifted ones have to come from the command.
    record->panStart = pan;
    stack.push(new ModifyViewingParametersUndoCommand(project, n, record, ViewingParametersProperty(code)));
    // Holds for the row with code 3 too: the start pan is written there although the limits stay,
    // so the code does not hold back the other changed fields of the record.
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->start(), pan);
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->minimum(), newMin);
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->maximum(), newMax);
    // One signal for the step, even when the start and both limits change.
    QCOMPARE(changed.count(), 1);

    stack.undo();
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->start(), 0.0);
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->minimum(), oldMin);
    QCOMPARE(viewing(project, QStringLiteral("node1"))->pan()->maximum(), oldMax);
    QCOMPARE(changed.count(), 2);
}

// The property code decides on the time stamp, and redo and undo are decided separately: code 4
// stamps on redo but not on undo.
void TstInputViewingCommands::defaultViewTimestamp_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("stampedOnRedo");
    QTest::addColumn<bool>("stampedOnUndo");

    QTest::newRow("default-view-code-1-both") << 1 << true << true;
    QTest::newRow("default-fov-code-4-redo-only") << 4 << true << false;
    QTest::newRow("max-fov-code-13-never") << 13 << false << false;
}

void TstInputViewingCommands::defaultViewTimestamp()
{
    QFETCH(int, code);
    QFETCH(bool, stampedOnRedo);
    QFETCH(bool, stampedOnUndo);
    const HlvPanoramaProjectSPtr project = twoNodes();
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    HlvConfigPanoramaViewingparameter *view = viewing(project, QStringLiteral("node1"));
    // The stored text itself, read as any node's (the view keeps its
    // generic getters to itself).
    const FhConfigNode *stored = view;
    QUndoStack stack;

    FhViewingParameters *record = viewingRecord(project, QStringLiteral("node1"));
    record->fovStart = 80;
    record->fovMax = 130;
    stack.push(new ModifyViewingParametersUndoCommand(project, n, record, ViewingParametersProperty(code)));
    QCOMPARE(!stored->getString("defaultviewtimestamp").isEmpty(), stampedOnRedo);
    // Expected in all rows, also for codes 1 and 4: the record is written whole, and the code
    // steers the stamp.
    QCOMPARE(view->fov()->maximum(), 130.0);

    // Takes away the stamp left by redo. Without this the row with code 4 would still find it
    // after undo, and the row with code 1 could not show that undo stamps by itself.
    view->setString("defaultviewtimestamp", QString());
    stack.undo();
    QCOMPARE(!stored->getString("defaultviewtimestamp").isEmpty(), stampedOnUndo);
    QCOMPARE(view->fov()->maximum(), 140.0);
    QCOMPARE(view->fov()->start(), 100.0);
}

// Only some properties are held back from a flat node: projection (19) and fly-in (20) are, the
// default pan (2) is written all the same.
void TstInputViewingCommands::copyViewingToFlatNode_data()
{
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("written");

    QTest::newRow("projection-to-flat-node-unchanged") << 4 << 19 << false;
    QTest::newRow("fly-in-to-flat-node-unchanged") << 4 << 20 << false;
    QTest::newRow("projection-to-equirectangular-node-written") << 1 << 19 << true;
    QTest::newRow("default-pan-to-flat-node-written") << 4 << 2 << true;
}

void TstInputViewingCommands::copyViewingToFlatNode()
{
    QFETCH(int, panoramaType);
    QFETCH(int, code);
    QFETCH(bool, written);
    const HlvPanoramaProjectSPtr project = twoNodes(
        QString(), QStringLiteral("<viewingparameter><projection>stereo</projection><flyinprojection>fisheye</flyinprojection>"
                       "<pan><start>33</start></pan><flyinstart><pan>12</pan></flyinstart></viewingparameter>"));
    // The panorama type comes from the fake backend, not from the loaded text, and has to be there
    // before the push, which runs the copy at once.
    backend().types.insert(QStringLiteral("node2"), panoramaType);
    const FhPanoramaNodeSPtr target = project->nodeAt(1);
    FhViewingParameters source;
    source.readFromConfig(viewing(project, QStringLiteral("node1")));
    HlvConfigPanoramaViewingparameter *view = viewing(project, QStringLiteral("node2"));
    QUndoStack stack;
    QSignalSpy changed(project.data(), &HlvPanoramaProject::viewingParametersChanged);

    stack.push(new CopyViewingParameterToTourNodesUndoCommand(project, target, &source, ViewingParametersProperty(code)));
    // Looks at the value that belongs to the copied code. A value not written stays at what an
    // empty node reports, for example projection 4 instead of the 9 read from "stereo".
    switch (code) {
    case 2:
        QCOMPARE(view->pan()->start(), written ? 33.0 : 0.0);
        break;
    case 19:
        QCOMPARE(view->projection(), written ? 9 : 4);
        break;
    case 20:
        QCOMPARE(view->flyInProjection(), written ? 12 : 9);
        // Code 20 covers the projection and the start view of the fly-in together, so the pan of
        // 12 comes along.
        QCOMPARE(view->flyInStart()->pan(), written ? 12.0 : 0.0);
        break;
    }
    // Runs for all rows, so that copying another property is shown to leave the fly-in projection
    // alone.
    QCOMPARE(view->flyInProjection() == 12, written && code == 20);
    QCOMPARE(changed.count(), 0);

    stack.undo();
    QCOMPARE(view->pan()->start(), 0.0);
    QCOMPARE(view->projection(), 4);
    QCOMPARE(view->flyInProjection(), 9);
    QCOMPARE(view->flyInStart()->pan(), 0.0);
}

void TstInputViewingCommands::northRebuildsConnections_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("rebuilds");

    QTest::newRow("north-edit-rebuilds") << false << true;
    QTest::newRow("north-copied-to-nodes-does-not") << true << false;
}

void TstInputViewingCommands::northRebuildsConnections()
{
    QFETCH(bool, copy);
    QFETCH(bool, rebuilds);
    const HlvPanoramaProjectSPtr project = twoNodes();
    const FhPanoramaNodeSPtr n = project->nodeAt(1);
    QUndoStack stack;
    QSignalSpy rebuilt(project.data(), &HlvPanoramaProject::connectionsChanged);

    FhViewingParameters *record = viewingRecord(project, QStringLiteral("node2"));
    record->panNorth = 25;
    if (copy) {
        stack.push(new CopyViewingParameterToTourNodesUndoCommand(project, n, record, ViewingPanNorth));
        // The copy command leaves the record to the caller. It is gone before undo() runs, so undo
        // must not depend on it.
        delete record;
    } else {
        stack.push(new ModifyViewingParametersUndoCommand(project, n, record, ViewingPanNorth));
    }
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(viewing(project, QStringLiteral("node2"))), 25.0);
    // An edit rebuilds the connections once for redo and once more for undo, while the copy leaves
    // the signal count at 0 throughout.
    QCOMPARE(rebuilt.count(), rebuilds ? 1 : 0);
    stack.undo();
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(viewing(project, QStringLiteral("node2"))), 0.0);
    QCOMPARE(rebuilt.count(), rebuilds ? 2 : 0);
}

// Creates a QCoreApplication only, so nothing run by these tests may need widgets or a screen.
QTEST_GUILESS_MAIN(TstInputViewingCommands)
#include "tst_inputviewingcommands.moc"
