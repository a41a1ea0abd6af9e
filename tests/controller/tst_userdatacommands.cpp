// User data and custom property commands: which notices a user data edit
// sends (and that undo sends the same), the connection rebuild when a node
// gains or loses its location, merging of altitude edits, copying one field
// to another node, and the definitions and values of custom properties.

#include "addcustompropertyundocommand.h"
#include "commandtestproject.h"
#include "fhcommandsupport.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhpanoramaelement.h"
#include "modifyuserdataundocommand.h"

#include <QTest>
#include <QUndoStack>

using namespace CommandTestProject;

namespace {

// The node's own notices, in order.
class NodeLog
{
public:
    // The lambdas capture this and are tied to m_context, so they are disconnected when the log
    // goes away, even if the node lives on. Create the log before the edit it should see, as
    // earlier signals are lost.
    explicit NodeLog(FhPanoramaNode *node)
    {
        QObject::connect(node, &FhPanoramaNode::userdataUpdated, &m_context, [this] { names << "userdataUpdated"; });
        QObject::connect(node, &FhPanoramaNode::titleUpdated, &m_context, [this] { names << "titleUpdated"; });
        QObject::connect(node, &FhPanoramaNode::tagsUpdated, &m_context, [this] { names << "tagsUpdated"; });
        QObject::connect(node, &FhPanoramaNode::locationUpdated, &m_context, [this] { names << "locationUpdated"; });
        QObject::connect(node, &FhPanoramaNode::customNodeIdUpdated, &m_context,
                         [this] { names << "customNodeIdUpdated"; });
    }
    // Grows across push, undo and redo. A test that compares single steps has to clear it in
    // between; one that does not must expect running totals.
    QStringList names;

private:
    // Declared after names and so destroyed before it: the connections are gone before the list
    // they write to. As a QObject it also keeps the log from being copied, which would leave the
    // lambdas pointing at the first object.
    QObject m_context;
};

// A field name not listed here leaves the record as it was, without an error, so a mistyped row
// turns into an edit that changes nothing. Altitude is the one number: "510" becomes 510.0, and
// text that is no number becomes 0.
void setField(FhUserdata &record, const QString &field, const QString &value)
{
    if (field == QLatin1String("title"))
        record.title = value;
    else if (field == QLatin1String("description"))
        record.description = value;
    else if (field == QLatin1String("tags"))
        record.tags = value;
    else if (field == QLatin1String("latitude"))
        record.latitude = value;
    else if (field == QLatin1String("longitude"))
        record.longitude = value;
    else if (field == QLatin1String("customnodeid"))
        record.customNodeId = value;
    else if (field == QLatin1String("altitude"))
        record.altitude = value.toDouble();
}

// Title and tags have accessors of their own; any other field is looked up by its name as a key. A
// field without a value compares equal to an empty string, which the location test relies on after
// its last undo.
QString storedField(const HlvPanoramaProjectSPtr &project, const QString &nodeId, const QString &field)
{
    HlvConfigPanoramaUserdata *view = FhCommandSupport::userdataView(project->nodeById(nodeId));
    if (field == QLatin1String("title"))
        return view->title();
    if (field == QLatin1String("tags"))
        return view->tags();
    return view->getString(field.toLatin1());
}

// Copies all of the node's current user data and replaces one field. Call it right before the
// push: a record built ahead of another edit would still hold the older values of the other
// fields. The command gets the record, and the tests do not delete it.
ModifyUserdataUndoCommand *editOf(const HlvPanoramaProjectSPtr &project, const QString &nodeId, const QString &field,
                                  const QString &value)
{
    const FhPanoramaNodeSPtr node = project->nodeById(nodeId);
    auto *record = new FhUserdata(FhCommandSupport::userdataView(node));
    setField(*record, field, value);
    return new ModifyUserdataUndoCommand(project, node, record);
}

// Definitions belong to the project as a whole and are read from its master node. List order is
// kept, because deleting a definition and undoing that can change it.
QStringList definitionNames(const HlvPanoramaProjectSPtr &project)
{
    QStringList names;
    for (const HlvConfigPanoramaCustomProperty *p : project->masterNode()->config()->customProperties())
        names << p->variableName();
    return names;
}

// The values of one property on a node, in list order.
QStringList valuesOf(const HlvPanoramaProjectSPtr &project, const QString &nodeId, const QString &name)
{
    // Returns a list and not one value, so that a node without the property gives an empty list
    // and a second entry under the same name would show up as two values.
    QStringList values;
    HlvConfigPanoramaUserdata *userdata = FhCommandSupport::userdataView(project->nodeById(nodeId));
    for (const HlvConfigPanoramaCustomPropValue *v : userdata->customProps()->values()) {
        if (v->variableName() == name)
            values << v->propValue();
    }
    return values;
}

// Keeps order and repeats, so a notice sent twice still fails a comparison that expects it once.
// Names outside the kept list are ignored, which lets a test watch a few project signals among
// many.
QStringList only(const QStringList &names, const QStringList &kept)
{
    QStringList out;
    for (const QString &n : names) {
        if (kept.contains(n))
            out << n;
    }
    return out;
}

} // namespace

// The tests load their project afresh from the same sample file, so the rows rely on its contents:
// node1 has a full location and a floor value, node2 has neither, and node3 lacks just the
// longitude.
class TestUserdataCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEnvironment(m_settings); }

    void notices_data();
    void notices();
    void locationCompletedInTwoEdits();
    void altitudeEditsMerge_data();
    void altitudeEditsMerge();
    void copyField_data();
    void copyField();
    void customPropertyDefinitions_data();
    void customPropertyDefinitions();
    void customPropertyValues_data();
    void customPropertyValues();
    void nothingHappensWithoutProject();

private:
    // Has to outlive the tests, as the directory is removed together with this object.
    QTemporaryDir m_settings;
};

void TestUserdataCommands::notices_data()
{
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("nodeNotices");
    QTest::addColumn<QStringList>("projectNotices");

    // The node's list must match in full and in order; the project's list holds just the four
    // names that notices() watches.
    const QString updated = QStringLiteral("userdataUpdated");
    QTest::newRow("description-only-updates-the-node") << "node1" << "description" << "Main hall"
                                                       << QStringList{updated} << QStringList{updated};
    QTest::newRow("title-change-renames") << "node1" << "title" << "Lobby" << QStringList{updated, "titleUpdated"}
                                          << QStringList{updated};
    QTest::newRow("tags-change-recolours")
        << "node1" << "tags" << "inside" << QStringList{updated, "tagsUpdated"}
        << QStringList{updated, "tagsUpdated", "tagColorsChanged"};
    // node2 has no longitude, so it has no location before the edit and none after it. The node
    // reports the changed field, but the connections stay as they are.
    QTest::newRow("latitude-without-longitude-does-not-rebuild")
        << "node2" << "latitude" << "48.2" << QStringList{updated, "locationUpdated"} << QStringList{updated};
    // node3 already has its latitude, so this value turns half a location into a whole one. The
    // opposite step, losing a whole location, rebuilds as well, as the next row shows.
    QTest::newRow("longitude-completing-a-location-rebuilds")
        << "node3" << "longitude" << "11.4" << QStringList{updated, "locationUpdated"}
        << QStringList{updated, "connectionsChanged"};
    QTest::newRow("clearing-latitude-loses-the-location")
        << "node1" << "latitude" << "" << QStringList{updated, "locationUpdated"}
        << QStringList{updated, "connectionsChanged"};
    QTest::newRow("custom-node-id") << "node1" << "customnodeid" << "lobby"
                                    << QStringList{updated, "customNodeIdUpdated"} << QStringList{updated};
}

void TestUserdataCommands::notices()
{
    QFETCH(QString, nodeId);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, nodeNotices);
    QFETCH(QStringList, projectNotices);

    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    // Taken from the file rather than from the row, so undo is checked against what was really
    // stored.
    const QString before = storedField(project, nodeId, field);
    // Both logs have to exist before the push, because the push already runs redo and sends the
    // notices.
    NodeLog nodeLog(project->nodeById(nodeId).data());
    SignalLog projectLog(project.data());
    const QStringList watched{"userdataUpdated", "tagsUpdated", "tagColorsChanged", "connectionsChanged"};
    QUndoStack stack;

    stack.push(editOf(project, nodeId, field, value));
    QCOMPARE(storedField(project, nodeId, field), value);
    QCOMPARE(nodeLog.names, nodeNotices);
    QCOMPARE(only(projectLog.names, watched), projectNotices);

    // Without clearing, the lists would still hold the notices of the push, and undo could not be
    // compared with the same expected lists.
    nodeLog.names.clear();
    projectLog.clear();
    stack.undo();
    QCOMPARE(storedField(project, nodeId, field), before);
    QCOMPARE(nodeLog.names, nodeNotices);
    QCOMPARE(only(projectLog.names, watched), projectNotices);

    stack.redo();
    QCOMPARE(storedField(project, nodeId, field), value);
}

// The rebuild depends on whether the node has a location before and after an edit, not on which
// field is edited. The counters are never cleared here, so the figures are running totals.
void TestUserdataCommands::locationCompletedInTwoEdits()
{
    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    SignalLog log(project.data());
    NodeLog nodeLog(project->nodeById(QStringLiteral("node2")).data());
    QUndoStack stack;

    stack.push(editOf(project, QStringLiteral("node2"), QStringLiteral("latitude"), QStringLiteral("48.2")));
    QCOMPARE(nodeLog.names.count("locationUpdated"), 1);
    QCOMPARE(log.count("connectionsChanged"), 0);
    QVERIFY(!project->nodeById(QStringLiteral("node2"))->hasGeoLocation());

    // The second edit completes the pair: locationUpdated goes from 1 to 2, while
    // connectionsChanged goes from 0 to 1.
    stack.push(editOf(project, QStringLiteral("node2"), QStringLiteral("longitude"), QStringLiteral("11.6")));
    QCOMPARE(nodeLog.names.count("locationUpdated"), 2);
    QCOMPARE(log.count("connectionsChanged"), 1);
    QVERIFY(project->nodeById(QStringLiteral("node2"))->hasGeoLocation());

    // Taking the longitude away breaks the pair, which is a second rebuild.
    stack.undo();
    QCOMPARE(log.count("connectionsChanged"), 2);
    QVERIFY(!project->nodeById(QStringLiteral("node2"))->hasGeoLocation());
    // Now the latitude goes too, but the node had no location before this step either, so the
    // total stays at 2.
    stack.undo();
    QCOMPARE(log.count("connectionsChanged"), 2);
    QCOMPARE(storedField(project, QStringLiteral("node2"), QStringLiteral("latitude")), QString());
}

void TestUserdataCommands::altitudeEditsMerge_data()
{
    QTest::addColumn<QStringList>("edits"); // node:field=value
    QTest::addColumn<int>("steps");

    QTest::newRow("three-altitude-edits-of-one-node-are-one-step")
        << QStringList{"node1:altitude=510", "node1:altitude=520", "node1:altitude=530"} << 1;
    QTest::newRow("altitude-then-title-are-two-steps") << QStringList{"node1:altitude=510", "node1:title=Lobby"} << 2;
    // A command can merge just with the one on top of the stack. The third edit finds the edit of
    // node2 there, so it cannot join the first edit of node1, and three steps remain.
    QTest::newRow("altitude-of-another-node-starts-a-step")
        << QStringList{"node1:altitude=510", "node2:altitude=30", "node1:altitude=520"} << 3;
    QTest::newRow("title-edits-never-merge") << QStringList{"node1:title=A", "node1:title=B"} << 2;
}

void TestUserdataCommands::altitudeEditsMerge()
{
    QFETCH(QStringList, edits);
    QFETCH(int, steps);

    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    // The whole project text is compared, not just the edited field, so an empty element left
    // behind by undo would be noticed too.
    const QString savedBefore = saved(project);
    QUndoStack stack;
    for (const QString &edit : std::as_const(edits)) {
        // The text "node1:altitude=510" is cut at the colon into "node1" and "altitude=510", and
        // the second part at the equals sign into field and value. Sections without an end index
        // run to the end of the text.
        const QString nodeId = edit.section(QLatin1Char(':'), 0, 0);
        const QString assignment = edit.section(QLatin1Char(':'), 1);
        stack.push(editOf(project, nodeId, assignment.section(QLatin1Char('='), 0, 0),
                          assignment.section(QLatin1Char('='), 1)));
    }
    QCOMPARE(stack.count(), steps);
    const QString savedAfter = saved(project);

    // In the row with three merged edits this is a single undo, which must lead from 530 back to
    // the altitude before 510, not to 520.
    while (stack.canUndo())
        stack.undo();
    QCOMPARE(saved(project), savedBefore);
    // A merged step must also redo to its last value, so the text has to equal the one saved after
    // all edits.
    while (stack.canRedo())
        stack.redo();
    QCOMPARE(saved(project), savedAfter);
}

void TestUserdataCommands::copyField_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("changedKeys");

    QTest::newRow("title") << 0 << QStringList{"title"};
    QTest::newRow("source") << 5 << QStringList{"source"};
    // One code can stand for two fields. Altitude is not among them, and copyField() checks that
    // it stays.
    QTest::newRow("latitude-and-longitude-leave-altitude") << 9 << QStringList{"latitude", "longitude"};
    // A code without a field must still give a command that can be pushed, undone and redone
    // without writing.
    QTest::newRow("unknown-code-writes-nothing") << 12 << QStringList();
}

void TestUserdataCommands::copyField()
{
    QFETCH(int, code);
    QFETCH(QStringList, changedKeys);

    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    // Holds more keys than any row changes, so a write to a field that was not asked for is seen
    // as well. The keys named in the rows must all be in this list, since their position in it
    // serves as an index below.
    const QStringList keys{"title", "source", "latitude", "longitude", "altitude", "description"};
    auto read = [&](const QString &nodeId) {
        QStringList values;
        for (const QString &key : keys)
            values << storedField(project, nodeId, key);
        return values;
    };
    const QStringList source = read(QStringLiteral("node1"));
    const QStringList targetBefore = read(QStringLiteral("node2"));
    // The expected result is the target's own data with the copied fields laid over it. For code 9
    // the entries at 2 and 3, latitude and longitude, come from node1 and the other four stay
    // those of node2.
    QStringList targetAfter = targetBefore;
    for (const QString &key : std::as_const(changedKeys))
        targetAfter[keys.indexOf(key)] = source.at(keys.indexOf(key));

    // Lives on the stack and is passed by address. It is declared before the undo stack and so
    // destroyed after it, which keeps the pointer valid for as long as the command exists.
    FhUserdata record(FhCommandSupport::userdataView(project->nodeById(QStringLiteral("node1"))));
    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(new CopyUserdataToTourNodesUndoCommand(project, project->nodeById(QStringLiteral("node2")), &record,
                                                      UserdataProperty(code)));
    QCOMPARE(read(QStringLiteral("node2")), targetAfter);
    stack.undo();
    QCOMPARE(read(QStringLiteral("node2")), targetBefore);
    stack.redo();
    QCOMPARE(read(QStringLiteral("node2")), targetAfter);
    // Unlike an edit made by ModifyUserdataUndoCommand, a copy sends no notices. The log was never
    // cleared, so this covers push, undo and redo together.
    QCOMPARE(log.names, QStringList());
    QCOMPARE(read(QStringLiteral("node1")), source);
}

void TestUserdataCommands::customPropertyDefinitions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("namesAfterRedo");
    QTest::addColumn<QStringList>("redoNotices");
    QTest::addColumn<QStringList>("undoNotices");
    QTest::addColumn<QStringList>("namesAfterUndo");

    // A change to a user data property is announced by the first notice, a change to a hotspot
    // property by the second.
    const QString userdata = QStringLiteral("userdataUpdated");
    const QString element = QStringLiteral("activePanoramaElementEdited");
    const QStringList before{"floor", "info"};
    QTest::newRow("add-user-data-property") << "add-userdata" << "room" << QStringList{"floor", "info", "room"}
                                            << QStringList{userdata} << QStringList{userdata} << before;
    QTest::newRow("add-hotspot-property") << "add-hotspot" << "link" << QStringList{"floor", "info", "link"}
                                          << QStringList{element} << QStringList{element} << before;
    QTest::newRow("modify-writes-both-texts") << "modify" << "info" << QStringList{"floor", "info"}
                                              << QStringList{element} << QStringList{element} << before;
    // A definition brought back by undo goes after the others.
    QTest::newRow("delete-user-data-property-notifies-on-undo")
        << "delete" << "floor" << QStringList{"info"} << QStringList() << QStringList{userdata}
        << QStringList{"info", "floor"};
    // Unlike the row above, a hotspot property is announced on redo as well as on undo, and it
    // returns to its old place because it was the last one.
    QTest::newRow("delete-hotspot-property-notifies-on-redo")
        << "delete" << "info" << QStringList{"floor"} << QStringList{element} << QStringList{element} << before;
    QTest::newRow("delete-missing-changes-nothing")
        << "delete" << "nothing" << QStringList{"floor", "info"} << QStringList() << QStringList() << before;
}

void TestUserdataCommands::customPropertyDefinitions()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QStringList, namesAfterRedo);
    QFETCH(QStringList, redoNotices);
    QFETCH(QStringList, undoNotices);
    QFETCH(QStringList, namesAfterUndo);

    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    // Guards the premise of the rows: if the sample file had other definitions, the expected lists
    // below would mean nothing.
    QCOMPARE(definitionNames(project), (QStringList{"floor", "info"}));
    const QStringList watched{"userdataUpdated", "activePanoramaElementEdited"};
    // Puts all four parts of a definition into one text, so one comparison covers them. A missing
    // definition gives an empty string, which also checks that undo of an addition and redo of a
    // deletion leave nothing under the name. The two texts go in with one call, so a percent sign
    // in the first is not taken as a place marker.
    auto definition = [&]() -> QString {
        const HlvConfigPanoramaCustomProperty *p = project->customPropertyByName(name);
        return p ? QStringLiteral("%1|%2|%3|%4").arg(p->valueType()).arg(p->propertyType())
                       .arg(p->description(), p->defaultValue())
                 : QString();
    };
    const QString definitionBefore = definition();

    QUndoCommand *command = nullptr;
    if (action == QLatin1String("add-userdata"))
        command = new AddCustomPropertyUndoCommand(project, name, 0, QStringLiteral("Room"), 0, QStringLiteral("A"));
    else if (action == QLatin1String("add-hotspot"))
        command = new AddCustomPropertyUndoCommand(project, name, 3, QStringLiteral("Link"), 1, QString());
    else if (action == QLatin1String("modify"))
        command = new ModifyCustomPropertyUndoCommand(project, name, QStringLiteral("More info"), QStringLiteral("-"));
    else
        command = new DeleteCustomPropertyUndoCommand(project, name);

    // Connected after the command is built and before it is pushed, so it records what redo sends.
    SignalLog log(project.data());
    QUndoStack stack;
    stack.push(command);
    QCOMPARE(definitionNames(project), namesAfterRedo);
    QCOMPARE(only(log.names, watched), redoNotices);
    // The two leading numbers are the type codes info already had; a modification replaces the
    // description and the default value and must leave the types alone.
    if (action == QLatin1String("modify"))
        QCOMPARE(definition(), QStringLiteral("0|1|More info|-"));
    const QString definitionAfter = definition();

    log.clear();
    stack.undo();
    QCOMPARE(definitionNames(project), namesAfterUndo);
    // After undo of a deletion all four parts must be back, not just the name.
    QCOMPARE(definition(), definitionBefore);
    QCOMPARE(only(log.names, watched), undoNotices);

    stack.redo();
    QCOMPARE(definitionNames(project), namesAfterRedo);
    QCOMPARE(definition(), definitionAfter);
}

void TestUserdataCommands::customPropertyValues_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("afterRedo");

    // Undo has to remove the value again, not set it to an empty text: the list before the edit is
    // empty.
    QTest::newRow("set-on-a-node-without-value-creates-it") << "set" << "node2" << QStringList() << QStringList{"3"};
    QTest::newRow("set-existing-value") << "set" << "node1" << QStringList{"1"} << QStringList{"3"};
    QTest::newRow("delete-existing-value") << "delete" << "node1" << QStringList{"1"} << QStringList();
    QTest::newRow("delete-missing-value-changes-nothing") << "delete" << "node2" << QStringList() << QStringList();
}

void TestUserdataCommands::customPropertyValues()
{
    QFETCH(QString, action);
    QFETCH(QString, nodeId);
    QFETCH(QStringList, before);
    QFETCH(QStringList, afterRedo);

    const HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    const QString name = QStringLiteral("floor");
    // Checks that the sample file matches the row before anything is pushed.
    QCOMPARE(valuesOf(project, nodeId, name), before);
    QUndoStack stack;
    if (action == QLatin1String("set"))
        stack.push(new ModifyUserdataCustomPropertyValueUndoCommand(project, nodeId, name, QStringLiteral("3")));
    else
        stack.push(new DeleteUserdataCustomPropertyValueUndoCommand(project, nodeId, name));

    // The push has already run redo, so a round starts in the edited state and ends there too. The
    // second round shows that a redo after an undo gives the same result as the first run.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(valuesOf(project, nodeId, name), afterRedo);
        // Looks in the saved text for value elements that the node lists do not account for.
        // Setting node2 while node1 keeps its value gives 1 + 1 = 2 elements; deleting the value
        // of node1 gives 0. The sum holds as long as floor is the one property with values in the
        // sample file.
        QVERIFY(saved(project).count(QStringLiteral("<propvalue>")) == (valuesOf(project, QStringLiteral("node1"), name).size()
                                                                       + valuesOf(project, QStringLiteral("node2"), name).size()));
        stack.undo();
        QCOMPARE(valuesOf(project, nodeId, name), before);
        stack.redo();
    }
}

// Nothing is compared after the project has gone: the test passes by reaching its end.
void TestUserdataCommands::nothingHappensWithoutProject()
{
    HlvPanoramaProjectSPtr project = load(QStringLiteral("userdata.hlvr"));
    QVERIFY(project);
    QUndoStack stack;
    stack.push(editOf(project, QStringLiteral("node1"), QStringLiteral("title"), QStringLiteral("Lobby")));
    stack.push(new ModifyUserdataCustomPropertyValueUndoCommand(project, QStringLiteral("node2"),
                                                                QStringLiteral("floor"), QStringLiteral("4")));
    stack.push(new DeleteCustomPropertyUndoCommand(project, QStringLiteral("floor")));
    // Two of the three steps are undone while the project is open, so that one applied and two
    // undone commands are left when it closes. The undo and the three redos that follow then reach
    // all three command classes.
    stack.undo();
    stack.undo();
    // Gives up the test's own reference, which is why this pointer is not const as in the other
    // tests.
    project.reset();
    // The commands outlive their project: undo and redo change nothing and crash nothing.
    stack.undo();
    stack.redo();
    stack.redo();
    stack.redo();
    // Destroys the commands as well, so their destructors also run without a project.
    stack.clear();
}

QTEST_GUILESS_MAIN(TestUserdataCommands)
#include "tst_userdatacommands.moc"
