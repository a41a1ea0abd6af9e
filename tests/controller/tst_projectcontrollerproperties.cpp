// Node property slots of the controller (input, viewing parameters, user
// data with its built undo text, project settings, tour background sound)
// and the copy-to-tour slots with their questions, scope and report.

#include "controllertestfixture.h"
#include "fhpropertyedits.h"

#include "fhpanoinput.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhprojectsettings.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace ControllerFixture;

namespace {
// Answers the asker by the request's title and keeps every request.
struct Asker
{
    // The handler holds a pointer to this object, so an asker must stay in place and outlive every
    // slot call that may ask. Each request is stored before its answer is chosen, so a cancelled
    // question shows up in the list as well.
    Asker()
    {
        FhAsker::setHandler([this](const FhAsker::Request &request) {
            seen.append(request);
            // The scope question is recognised by its title and the confirmation by its text. What
            // matches neither, such as the closing report, gets Ok at the end.
            if (request.title == QLatin1String("Copy to selection"))
                return scope;
            if (request.text == QLatin1String("Copy data to tour?"))
                return confirm;
            return FhAsker::Ok;
        });
    }
    // Without this reset, a question asked by a later test would call into a destroyed object.
    ~Asker() { FhAsker::setHandler({}); }

    // Texts come in the order they were asked, so a whole dialog sequence compares in one go and
    // the last entry is the closing report.
    QStringList texts() const
    {
        QStringList list;
        for (const FhAsker::Request &r : seen)
            list << r.text;
        return list;
    }

    // The defaults let a copy go through: Yes to the scope question means all nodes, No means just
    // the selected ones. Tests override them before calling the slot.
    FhAsker::Button scope = FhAsker::Yes;
    FhAsker::Button confirm = FhAsker::Ok;
    QList<FhAsker::Request> seen;
};

// Compared character by character with the question asked, so the line break is part of the
// expected text.
const char scopeText[] = "Do you want to copy to all nodes in the tour\nor just the currently selected nodes?";

// The starting values matter to the undo text rows: a field counts as modified only when it
// differs from what is given here, for instance the tags "inside|ground" or the altitude 500.
QString hallNode()
{
    return QStringLiteral("<id>node1</id><userdata><title>Hall</title><author>Ann</author>"
                          "<latitude>48.1</latitude><longitude>11.5</longitude><altitude>500</altitude>"
                          "<tags>inside|ground</tags></userdata>");
}

double panNorth(const HlvPanoramaProjectSPtr &project, int index)
{
    return HlvConfigPanoramaViewingparameter::panNorthOf(project->nodeAt(index)->config()->viewingparameter());
}

// One entry per node in tour order, which lets a single comparison also catch a node that was
// changed by mistake.
QList<double> northOffsets(const HlvPanoramaProjectSPtr &project)
{
    QList<double> list;
    for (int i = 0; i < project->nodeCount(); ++i)
        list << panNorth(project, i);
    return list;
}

// Returns a new element for the caller to hand to the controller. Only the level varies, so a test
// can tell by it whose sound a node ended up with.
FhPanoramaElementPinnedMedia *backgroundSound(double level)
{
    auto *sound = new FhPanoramaElementPinnedMedia;
    sound->setId(QStringLiteral("_background"));
    sound->setPan(-1.0);
    sound->setTilt(-1.0);
    sound->setLevel(level);
    return sound;
}
} // namespace

class TestProjectControllerProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Qt Test calls this before each test function and again before each data row, so rows do not
    // build on one another.
    void init() { reset(); }

    void userdataUndoText_data();
    void userdataUndoText();
    void userdataApplyUndoRedo();
    void inputSlotsBuildOneCommand_data();
    void inputSlotsBuildOneCommand();
    void viewingParametersAndSettings();

    void copyScope_data();
    void copyScope();
    void copyReport_data();
    void copyReport();
    void copyReportSilenced();
    void copyInputAndUserdata();
    void copyBackgroundSound();
    void copyBackgroundSoundLevel();
    void copyHotspotTarget();
    void copyCustomPropertyValue();

private:
    // As a member it lives as long as the test object, so the settings folder exists through all
    // the tests and is removed at the end.
    QTemporaryDir m_settings;
};

// ---- node properties --------------------------------------------------------------

void TestProjectControllerProperties::userdataUndoText_data()
{
    // The field column is a key that userdataUndoText() turns into edits of the record. The value
    // column stays empty where the edit is fixed in that function, as for the altitude and the
    // capture time.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("title-only") << "title" << "Lobby" << "Modify User Data Title";
    QTest::newRow("author-and-tags") << "author+tags" << "Bob" << "Modify User Data Author, Tags";
    // Changing both coordinates gives one joint name, while the next row changes the latitude
    // alone and gets the name of that single field.
    QTest::newRow("lat-and-lng-node-position") << "latlng" << "" << "Modify User Data Node Position";
    QTest::newRow("latitude-only") << "latitude" << "48.2" << "Modify User Data Latitude";
    // An unchanged record still pushes a step. Its text keeps the trailing space, because the list
    // of field names after the prefix is empty.
    QTest::newRow("nothing-changed") << "" << "" << "Modify User Data ";
    // The order of tags does not count: "ground|inside" equals the stored "inside|ground". The
    // next row shows that upper and lower case do count.
    QTest::newRow("tags-reordered-no-change") << "tags" << "ground|inside" << "Modify User Data ";
    QTest::newRow("tag-case-changed") << "tags" << "Inside|ground" << "Modify User Data Tags";
    // The altitude goes from 500 to not-a-number. NaN is unequal to any number, itself included,
    // so this row pins that the change is still reported.
    QTest::newRow("altitude-nan") << "altitude" << "" << "Modify User Data Altitude";
    QTest::newRow("capture-time") << "capture" << "" << "Modify User Data Capture Date and Time";
    // The title changes here too, but a text passed by the caller replaces the built one.
    QTest::newRow("caller-text-kept") << "title+text" << "Lobby" << "Rename";
}

void TestProjectControllerProperties::userdataUndoText()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, text);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {hallNode()}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // Starting from a copy of the node's user data makes the edited field the only difference,
    // which is what the built text depends on. The record is created on the heap and handed to the
    // slot; the test does not delete it.
    auto *record = new FhUserdata(node->config()->userdata());
    QString callerText;
    // The prefix match serves both the "title" and the "title+text" rows, which make the same edit
    // and differ only in the caller's text.
    if (field.startsWith(QLatin1String("title")))
        record->title = value;
    if (field == QLatin1String("title+text"))
        callerText = QStringLiteral("Rename");
    // Two fields change at once, the tags by dropping "ground", to check that the names are joined
    // with a comma.
    if (field == QLatin1String("author+tags")) {
        record->author = value;
        record->tags = QStringLiteral("inside");
    }
    if (field == QLatin1String("latlng")) {
        record->latitude = QStringLiteral("1");
        record->longitude = QStringLiteral("2");
    }
    if (field == QLatin1String("latitude"))
        record->latitude = value;
    if (field == QLatin1String("tags"))
        record->tags = value;
    if (field == QLatin1String("altitude"))
        record->altitude = std::nan("");
    if (field == QLatin1String("capture"))
        record->captureDateTime = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    // The text argument is left out rather than passed empty, so these rows use the slot's default
    // and get the built text.
    if (callerText.isEmpty())
        controller.propertyEdits().slotModifyUserdata(node, record);
    else
        controller.propertyEdits().slotModifyUserdata(node, record, callerText);
    QCOMPARE(history(controller), QStringList{text});
}

void TestProjectControllerProperties::userdataApplyUndoRedo()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {hallNode()}));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    // The spy has to be connected before the slot runs, or the update signal would be missed.
    QSignalSpy updated(controller.project().data(), &HlvPanoramaProject::userdataUpdated);
    auto *record = new FhUserdata(node->config()->userdata());
    record->title = QStringLiteral("Lobby");
    controller.propertyEdits().slotModifyUserdata(node, record);
    QCOMPARE(node->config()->userdata()->title(), QStringLiteral("Lobby"));
    // At least one signal is required, but the exact number is left open.
    QVERIFY(updated.count() >= 1);
    controller.undoStack()->undo();
    QCOMPARE(node->config()->userdata()->title(), QStringLiteral("Hall"));
    controller.undoStack()->redo();
    QCOMPARE(node->config()->userdata()->title(), QStringLiteral("Lobby"));
}

void TestProjectControllerProperties::inputSlotsBuildOneCommand_data()
{
    // The same edits run through both entry points, the single-property slot of the controller and
    // the set slot of the property edits, and both must leave the same history and values.
    QTest::addColumn<bool>("asSet");
    QTest::newRow("one-property") << false;
    QTest::newRow("one-element-set") << true;
}

void TestProjectControllerProperties::inputSlotsBuildOneCommand()
{
    QFETCH(bool, asSet);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const FhPanoramaNodeSPtr node = controller.project()->nodeAt(0);
    HlvConfigPanoramaInput *input = node->config()->input();
    // Read from the loaded node instead of being written as a number, so the undo check does not
    // depend on the default level.
    const double before = input->videoLevel();
    // Two edits are needed to see merging. After 0.5 and then 0.25 there is one step, and its undo
    // must go back to the level before the first edit, not to 0.5.
    for (double level : {0.5, 0.25}) {
        // Each pass needs a record of its own, since each is handed to a slot. The second one is
        // built from the input after the first edit, so it starts at 0.5.
        auto *record = new FhPanoInput(input);
        record->videoLevel = level;
        if (asSet)
            controller.propertyEdits().slotModifyInputSet(node, record, PanoInputPropertySet{PanoInputVideoLevel},
                                                          QStringLiteral("Video Level"));
        else
            controller.slotModifyInput(node, record, PanoInputVideoLevel, QStringLiteral("Video Level"));
    }
    // Consecutive level edits merge into one step either way.
    QCOMPARE(history(controller), QStringList{QStringLiteral("Video Level")});
    QCOMPARE(input->videoLevel(), 0.25);
    controller.undoStack()->undo();
    // The input is fetched again through the node, so the check does not rely on the earlier
    // pointer still being the node's current input after an undo.
    QCOMPARE(node->config()->input()->videoLevel(), before);
    controller.undoStack()->redo();
    QCOMPARE(node->config()->input()->videoLevel(), 0.25);
}

void TestProjectControllerProperties::viewingParametersAndSettings()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const HlvPanoramaProjectSPtr project = controller.project();
    const FhPanoramaNodeSPtr node = project->nodeAt(1);
    auto *vp = new FhViewingParameters;
    // Reading the current values first means that only the north offset differs from the node when
    // the record is applied.
    vp->readFromConfig(node->config()->viewingparameter());
    vp->panNorth = 33.0;
    QSignalSpy vpChanged(project.data(), &HlvPanoramaProject::viewingParametersChanged);
    // The property argument names the value being edited, and the text passed here becomes the
    // undo step's text.
    controller.slotModifyViewingParameters(node, vp, ViewingPanNorth, QStringLiteral("North"));
    QCOMPARE(panNorth(project, 1), 33.0);
    QCOMPARE(vpChanged.count(), 1);

    auto *settings = new FhProjectSettings;
    // Project settings are read from the master node, not from one of the tour's nodes.
    settings->readFromConfig(project->masterNode());
    settings->title = QStringLiteral("My Tour");
    QSignalSpy settingsChanged(project.data(), &HlvPanoramaProject::projectSettingsChanged);
    controller.propertyEdits().slotModifyProjectSettings(settings);
    QCOMPARE(settingsChanged.count(), 1);

    auto *sound = new FhPanoramaElementPinnedMedia;
    sound->setFilename(QStringLiteral("music.mp3"), nullptr);
    controller.propertyEdits().slotModifyProjectBgSound(sound, QStringLiteral("Tour Sound"), MediaLoop);
    QVERIFY(project->backgroundSoundElement());

    // Three different kinds of edit stay three separate steps. The middle text comes from the
    // slot, as the test passes none, while the other two are the caller's.
    QCOMPARE(history(controller), (QStringList{"North", "Modify Project Settings", "Tour Sound"}));
    // Reads the settings afresh on each call, so it shows the project's state after the latest
    // undo or redo rather than a stored copy.
    auto title = [&] {
        FhProjectSettings read;
        read.readFromConfig(project->masterNode());
        return read.title;
    };
    QCOMPARE(title(), QStringLiteral("My Tour"));
    // Undo runs backwards through the history: first the sound goes, then the title becomes empty,
    // then the north offset returns to 0.
    controller.undoStack()->undo();
    QVERIFY(!project->backgroundSoundElement());
    controller.undoStack()->undo();
    QCOMPARE(title(), QString());
    controller.undoStack()->undo();
    QCOMPARE(panNorth(project, 1), 0.0);
    // Three redos replay the whole history, after which all three edits must be in place again.
    controller.undoStack()->redo();
    controller.undoStack()->redo();
    controller.undoStack()->redo();
    QCOMPARE(panNorth(project, 1), 33.0);
    QCOMPARE(title(), QStringLiteral("My Tour"));
    QVERIFY(project->backgroundSoundElement());
}

// ---- copy to tour nodes -------------------------------------------------------------

void TestProjectControllerProperties::copyScope_data()
{
    // Answers are stored as int and cast back to buttons in copyScope(). The questions column
    // lists the expected dialogs in order, the report included, so an extra or a missing question
    // fails the row.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("silenced");
    QTest::addColumn<int>("scopeAnswer");
    QTest::addColumn<int>("confirmAnswer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<double>>("norths");
    QTest::addColumn<QStringList>("history");

    const QList<double> none{0, 0, 0, 0, 0};
    // The first entry stays 0 because node1 is the source: the 45 in the record goes to the other
    // nodes only.
    const QList<double> allButSource{0, 45, 45, 45, 45};
    const QString confirm = QStringLiteral("Copy data to tour?");
    const QString report = QStringLiteral("North offset has been copied to all tour nodes.");
    QTest::newRow("no-selection-asks-confirm")
        << QStringList() << false << int(FhAsker::Yes) << int(FhAsker::Ok) << QStringList{confirm, report}
        << allButSource << QStringList{"Copy North offset to All Tour Nodes"};
    // One selected node is not enough to bring up the scope question, so this runs like the row
    // without a selection.
    QTest::newRow("one-selected-no-scope")
        << QStringList{"node3"} << false << int(FhAsker::Yes) << int(FhAsker::Ok)
        << QStringList{confirm, report} << allButSource << QStringList{"Copy North offset to All Tour Nodes"};
    // With all five nodes selected both scopes would mean the same, and the plain confirmation is
    // asked instead.
    QTest::newRow("all-selected-no-scope")
        << QStringList{"node1", "node2", "node3", "node4", "node5"} << false << int(FhAsker::Yes) << int(FhAsker::Ok)
        << QStringList{confirm, report} << allButSource << QStringList{"Copy North offset to All Tour Nodes"};
    // The confirm answer is set to Cancel on purpose. The copy still goes through, which proves
    // that the question was skipped and not merely answered.
    QTest::newRow("confirm-silenced") << QStringList() << true << int(FhAsker::Yes) << int(FhAsker::Cancel)
                                      << QStringList{report} << allButSource
                                      << QStringList{"Copy North offset to All Tour Nodes"};
    QTest::newRow("confirm-declined") << QStringList() << false << int(FhAsker::Yes) << int(FhAsker::Cancel)
                                      << QStringList{confirm} << none << QStringList();
    // Cancelling the scope question ends the copy: no confirmation, no report and no undo step
    // follow.
    QTest::newRow("scope-cancelled") << QStringList{"node2", "node4"} << false << int(FhAsker::Cancel)
                                     << int(FhAsker::Ok) << QStringList{scopeText} << none << QStringList();
    // Answering the scope question also stands for the confirmation, so only the report comes
    // after it.
    QTest::newRow("scope-all") << QStringList{"node2", "node4"} << false << int(FhAsker::Yes) << int(FhAsker::Ok)
                               << QStringList{scopeText, report} << allButSource
                               << QStringList{"Copy North offset to All Tour Nodes"};
    // The source node1 is part of the selection but is still skipped. Of node1 and node4 only
    // node4 gets 45, hence 0, 0, 0, 45, 0.
    QTest::newRow("scope-selected-source-skipped")
        << QStringList{"node1", "node4"} << false << int(FhAsker::No) << int(FhAsker::Ok)
        << QStringList{scopeText, "North offset has been copied to all currently selected tour nodes."}
        << QList<double>{0, 0, 0, 45, 0} << QStringList{"Copy North offset to Selected Tour Nodes"};
}

void TestProjectControllerProperties::copyScope()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, silenced);
    QFETCH(int, scopeAnswer);
    QFETCH(int, confirmAnswer);
    QFETCH(QStringList, questions);
    QFETCH(QList<double>, norths);
    QFETCH(QStringList, history);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(5)));
    const HlvPanoramaProjectSPtr project = controller.project();
    selectNodes(project, selected);
    if (silenced) {
        // The current options are copied, changed in one flag and set again, so the other options
        // keep their values.
        FhControllerOptions options = FhControllerOptions::current();
        options.ignoreCopyToTour = true;
        FhControllerOptions::setCurrent(options);
    }
    // Created after loading and selecting, so it records only what the copy slot asks.
    Asker asker;
    asker.scope = FhAsker::Button(scopeAnswer);
    asker.confirm = FhAsker::Button(confirmAnswer);
    // This record lives on the stack and stays with the test, unlike the heap records given to the
    // modify slots. Its 45 was never applied to the source node, so the copied value must come
    // from the record, not from the node.
    FhViewingParameters record;
    record.panNorth = 45.0;
    controller.propertyEdits().slotCopyViewingParameterToTourNodes(project->nodeAt(0), &record, ViewingPanNorth,
                                                                   QStringLiteral("North offset"));
    QCOMPARE(asker.texts(), questions);
    QCOMPARE(northOffsets(project), norths);
    // The namespace is spelled out because the fetched column named history hides the fixture's
    // function in this scope.
    QCOMPARE(ControllerFixture::history(controller), history);
    // Rows that were cancelled pushed nothing, so there is no step to undo or redo.
    if (history.isEmpty())
        return;
    // One undo must restore all the nodes together, so the copy is a single step however many
    // nodes it reached.
    controller.undoStack()->undo();
    QCOMPARE(northOffsets(project), (QList<double>{0, 0, 0, 0, 0}));
    controller.undoStack()->redo();
    QCOMPARE(northOffsets(project), norths);
}

void TestProjectControllerProperties::copyReport_data()
{
    // All rows pass the same name, "Fly-in values", so the choice between "has" and "have" must
    // follow from the property code: 18 gives "has", 20 gives "have".
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("selectedOnly");
    QTest::addColumn<QString>("report");
    QTest::newRow("fly-in-plural") << 20 << false << "Fly-in values have been copied to all tour nodes.";
    QTest::newRow("default-view-plural-selected")
        << 1 << true << "Fly-in values have been copied to all currently selected tour nodes.";
    QTest::newRow("north-singular") << 18 << false << "Fly-in values has been copied to all tour nodes.";
    QTest::newRow("pan-singular-selected")
        << 2 << true << "Fly-in values has been copied to all currently selected tour nodes.";
}

void TestProjectControllerProperties::copyReport()
{
    QFETCH(int, code);
    QFETCH(bool, selectedOnly);
    QFETCH(QString, report);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(4)));
    // Two of the four nodes are selected, which is enough for the scope question to come up.
    // Without a selection the plain confirmation is asked and the default Ok answers it.
    if (selectedOnly)
        selectNodes(controller.project(), {QStringLiteral("node2"), QStringLiteral("node3")});
    Asker asker;
    asker.scope = FhAsker::No;
    // Left at its defaults, because only the wording of the report is checked here, not the copied
    // values.
    FhViewingParameters record;
    controller.propertyEdits().slotCopyViewingParameterToTourNodes(
        controller.project()->nodeAt(0), &record, ViewingParametersProperty(code), QStringLiteral("Fly-in values"));
    QCOMPARE(asker.texts().last(), report);
    // The report is sent through the asker like a question and is told apart by its icon.
    QCOMPARE(asker.seen.last().icon, FhAsker::Information);
}

void TestProjectControllerProperties::copyReportSilenced()
{
    FhControllerOptions options = FhControllerOptions::current();
    // This switches off the closing report only. The confirmation is still asked and the copy
    // still makes its one step.
    options.showCopyMessage = false;
    FhControllerOptions::setCurrent(options);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    Asker asker;
    FhViewingParameters record;
    controller.propertyEdits().slotCopyViewingParameterToTourNodes(controller.project()->nodeAt(0), &record,
                                                                   ViewingPanNorth, QStringLiteral("North"));
    QCOMPARE(asker.texts(), QStringList{QStringLiteral("Copy data to tour?")});
    QCOMPARE(controller.undoStack()->count(), 1);
}

void TestProjectControllerProperties::copyInputAndUserdata()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    Asker asker;
    // A local record built from node1's input. Turning the flag off here does not change the node,
    // which is why node1 must still have it on after the copy.
    FhPanoInput input(project->nodeAt(0)->config()->input());
    input.stereoLR = false;
    controller.propertyEdits().slotCopyInputParameterToTourNodes(project->nodeAt(0), &input, PanoInputStereoLR,
                                                                 QStringLiteral("Stereo"));
    QVERIFY(project->nodeAt(0)->config()->input()->stereoLR());
    QVERIFY(!project->nodeAt(1)->config()->input()->stereoLR());
    QVERIFY(!project->nodeAt(2)->config()->input()->stereoLR());
    QCOMPARE(asker.texts().last(), QStringLiteral("Stereo has been copied to all tour nodes."));

    // The source is now node2, which shows that the source is skipped wherever it stands in the
    // tour: node1 and node3 get the position and node2 keeps its empty one.
    FhUserdata userdata(project->nodeAt(1)->config()->userdata());
    userdata.latitude = QStringLiteral("10");
    userdata.longitude = QStringLiteral("20");
    // One property value covers latitude and longitude together. It also makes the report use
    // "have", where the stereo copy uses "has".
    controller.propertyEdits().slotCopyUserdataToTourNodes(project->nodeAt(1), &userdata, UserdataLatLong,
                                                           QStringLiteral("GPS Coordinates"));
    QCOMPARE(project->nodeAt(0)->config()->userdata()->latitude(), QStringLiteral("10"));
    QCOMPARE(project->nodeAt(2)->config()->userdata()->longitude(), QStringLiteral("20"));
    QVERIFY(project->nodeAt(1)->config()->userdata()->latitude().isEmpty());
    QCOMPARE(asker.texts().last(), QStringLiteral("GPS Coordinates have been copied to all tour nodes."));
    QCOMPARE(history(controller),
             (QStringList{"Copy Stereo to All Tour Nodes", "Copy GPS Coordinates to All Tour Nodes"}));
    // The position copy was pushed last, so it is undone first and the stereo flag comes back with
    // the second undo.
    controller.undoStack()->undo();
    QVERIFY(project->nodeAt(0)->config()->userdata()->latitude().isEmpty());
    controller.undoStack()->undo();
    QVERIFY(project->nodeAt(1)->config()->input()->stereoLR());
}

void TestProjectControllerProperties::copyBackgroundSound()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    Asker asker;
    // Without a sound on the source, nothing is asked.
    controller.propertyEdits().slotCopyBGSoundToTourNodes(project->nodeAt(0));
    // The slot returns before the confirmation, so not even a request is recorded.
    QVERIFY(asker.seen.isEmpty());

    // The three nodes cover the cases of the copy: node1 is the source with 0.7, node2 has no
    // sound and must gain one, and node3 has 0.2 and must have it replaced.
    controller.slotCreatePanoramaElement(project->nodeAt(0), QString(), backgroundSound(0.7), false);
    controller.slotCreatePanoramaElement(project->nodeAt(2), QString(), backgroundSound(0.2), false);
    // Creating the sounds is not part of what is tested. With the stack cleared, the history holds
    // the copy alone.
    controller.clearUndoStack();
    controller.propertyEdits().slotCopyBGSoundToTourNodes(project->nodeAt(0));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy Background Sound to All Tour Nodes")});
    QCOMPARE(project->nodeAt(1)->backgroundSoundElement()->level(), 0.7);
    QCOMPARE(project->nodeAt(2)->backgroundSoundElement()->level(), 0.7);
    // A single element proves that the old sound was replaced and not joined by a second one.
    QCOMPARE(project->nodeAt(2)->elements().size(), 1);
    QCOMPARE(asker.texts().last(), QStringLiteral("The background sound has been copied to all nodes."));
    controller.undoStack()->undo();
    // Undo treats the nodes differently: the sound added to node2 disappears, while node3 gets its
    // former one back at 0.2.
    QVERIFY(!project->nodeAt(1)->backgroundSoundElement());
    QCOMPARE(project->nodeAt(2)->backgroundSoundElement()->level(), 0.2);
    controller.undoStack()->redo();
    QCOMPARE(project->nodeAt(1)->backgroundSoundElement()->level(), 0.7);
}

void TestProjectControllerProperties::copyBackgroundSoundLevel()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Same setup as for the full copy, but the level can only go where a sound exists: node3
    // changes from 0.2 to 0.7 and node2 stays without one.
    controller.slotCreatePanoramaElement(project->nodeAt(0), QString(), backgroundSound(0.7), false);
    controller.slotCreatePanoramaElement(project->nodeAt(2), QString(), backgroundSound(0.2), false);
    controller.clearUndoStack();
    Asker asker;
    controller.propertyEdits().slotCopyBGSoundLevelToTourNodes(project->nodeAt(0));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy Background Sound Level to All Tour Nodes")});
    // Copying the level must not create a sound on a node that has none.
    QVERIFY(!project->nodeAt(1)->backgroundSoundElement());
    QCOMPARE(project->nodeAt(2)->backgroundSoundElement()->level(), 0.7);
    QCOMPARE(asker.texts().last(), QStringLiteral("The background sound level has been copied to all nodes."));
    controller.undoStack()->undo();
    QCOMPARE(project->nodeAt(2)->backgroundSoundElement()->level(), 0.2);
    controller.undoStack()->redo();
    QCOMPARE(project->nodeAt(2)->backgroundSoundElement()->level(), 0.7);
}

void TestProjectControllerProperties::copyHotspotTarget()
{
    FhPanoProjectController controller;
    // The markers stand for id, url, link type and target, filled in that order by one call. The
    // outer node text has its own markers, which take the finished hotspots.
    const QString hs = QStringLiteral("<hotspot><type>point</type><id>%1</id><url>%2</url><linktype>%3</linktype>"
                                      "<target>%4</target></hotspot>");
    // S is the source. T on the same node and U on another node are node links and must take its
    // target, while W links to a url and must be left alone.
    QVERIFY(loadTour(controller,
                     {QStringLiteral("<id>node1</id><hotspots>%1%2</hotspots>")
                          .arg(hs.arg("S", "{node2}", "node", "$fwd"), hs.arg("T", "{node3}", "node", "")),
                      QStringLiteral("<id>node2</id><hotspots>%1%2</hotspots>")
                          .arg(hs.arg("U", "{node1}", "node", ""), hs.arg("W", "http://x", "url", "")),
                      QStringLiteral("<id>node3</id>")}));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Gives null when the id is missing or is not a point hotspot. The checks use the result
    // directly, so they must ask only for ids from the tour above. Searching anew each time avoids
    // keeping element pointers across undo and redo.
    auto find = [&](int node, const QString &id) -> FhPanoramaElementPointHotspot * {
        for (FhPanoramaElement *e : project->nodeAt(node)->elements()) {
            if (e->id() == id)
                return qobject_cast<FhPanoramaElementPointHotspot *>(e);
        }
        return nullptr;
    };
    FhPanoramaElementPointHotspot *source = find(0, "S");
    // Set on the element itself and not through the controller, so it makes no undo step. It shows
    // that the copy carries the next pan along with the target.
    source->setNextPan(12.0);
    Asker asker;
    controller.propertyEdits().slotCopyHotspotTarget(source);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy Hotspot Target")});
    QCOMPARE(find(0, "T")->target(), QStringLiteral("$fwd"));
    QCOMPARE(find(0, "T")->nextPan(), 12.0);
    QCOMPARE(find(1, "U")->target(), QStringLiteral("$fwd"));
    QCOMPARE(find(1, "W")->target(), QString());
    // One step holds one child command per changed hotspot: T and U make two, while the source S
    // and the url link W add none.
    QCOMPARE(controller.undoStack()->command(0)->childCount(), 2);
    QCOMPARE(asker.texts().last(),
             QStringLiteral("The hotspot target has been copied to point hotspots in all nodes."));
    controller.undoStack()->undo();
    QCOMPARE(find(0, "T")->target(), QString());
    QCOMPARE(find(1, "U")->nextPan(), 0.0);
    // The source was not part of the command, so undo must leave its target as loaded.
    QCOMPARE(find(0, "S")->target(), QStringLiteral("$fwd"));
    controller.undoStack()->redo();
    QCOMPARE(find(1, "U")->target(), QStringLiteral("$fwd"));
}

void TestProjectControllerProperties::copyCustomPropertyValue()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Two of three nodes are selected, so the scope question is asked, and the answer No below
    // limits the copy to node1 and node3.
    selectNodes(project, {QStringLiteral("node1"), QStringLiteral("node3")});
    Asker asker;
    asker.scope = FhAsker::No;
    // The slot takes a name and a value but no source node, so there is none to skip and the
    // selected node1 gets the value too.
    controller.propertyEdits().slotCustomPropertiesCopyUserdataCustomPropToTour(QStringLiteral("floor"),
                                                                                QStringLiteral("2"));
    // A dash stands for a node without the property, which keeps a missing value apart from an
    // empty one.
    auto value = [&](int i) {
        auto *v = project->nodeAt(i)->config()->userdata()->customProps()->valueByName(QStringLiteral("floor"));
        return v ? v->propValue() : QStringLiteral("-");
    };
    QCOMPARE(value(0), QStringLiteral("2"));
    QCOMPARE(value(1), QStringLiteral("-"));
    QCOMPARE(value(2), QStringLiteral("2"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Copy Custom Property Value to Selected Tour Nodes")});
    QCOMPARE(asker.texts().last(),
             QStringLiteral("Custom property value has been copied to all currently selected tour nodes."));
    controller.undoStack()->undo();
    // Undo removes the property altogether rather than leaving it with an empty value.
    QCOMPARE(value(0), QStringLiteral("-"));
    controller.undoStack()->redo();
    QCOMPARE(value(2), QStringLiteral("2"));
}

QTEST_MAIN(TestProjectControllerProperties)
#include "tst_projectcontrollerproperties.moc"
