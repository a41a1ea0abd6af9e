// The commands on a node's runtime elements: where a new element goes, who
// owns an element outside its node, merging of continuous edits, connection
// rebuilds, full restores of hotspot edits, reordering without signals, and
// that the commands find their elements again after a snapshot undo rebuilt
// every node and element object.

#include "addnodeundocommand.h"
#include "createpanoramaelementundocommand.h"
#include "deletepanoramaelementundocommand.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "modifypanoramaelementundocommand.h"
#include "nodecommandfixture.h"
#include "rearrangepanoramaelementsundocommand.h"

#include <QMetaMethod>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace CommandFixture;

namespace {

// Counts every signal the project emits.
class SignalCounter : public QObject
{
    Q_OBJECT
public:
    // Connects through the meta object, so signals added to the sender later are counted without a
    // change here.
    explicit SignalCounter(QObject *sender)
    {
        const QMetaObject *meta = sender->metaObject();
        // The slot takes no arguments, which lets it be connected to signals with any parameter
        // list. The name must match the normalized signature exactly, or the lookup gives an
        // invalid method.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        // The index starts at 0 and methodCount includes the base classes, so inherited signals
        // are seen too. That is why the two signals of QObject are filtered out by name.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() != "destroyed"
                && method.name() != "objectNameChanged")
                connect(sender, method, this, slot);
        }
    }
    int count = 0;
public slots:
    void hit() { ++count; }
};

QString patchXml()
{
    return QStringLiteral("<imagepatch><type>image</type></imagepatch>");
}

QString lensflareXml(const QString &id)
{
    return QStringLiteral("<lensflare><id>%1</id></lensflare>").arg(id);
}

// The id is used twice: "M1" also gives the file name "M1.dat". The type is what separates images
// from videos in this one element name.
QString mediaXml(const QString &id, const QString &type)
{
    return QStringLiteral("<sound><id>%1</id><type>%2</type><filename>%1.dat</filename></sound>").arg(id, type);
}

// Returns a new element without a parent, so the caller must hand it to a command or a node. A
// kind that is none of the four tested names gives a media element.
FhPanoramaElement *newElement(const QString &kind)
{
    if (kind == QLatin1String("patch"))
        return new FhPanoramaElementPatch;
    if (kind == QLatin1String("lensflare"))
        return new FhPanoramaElementPinnedLensflare;
    if (kind == QLatin1String("poly"))
        return new FhPanoramaElementPolyHotspot;
    if (kind == QLatin1String("point"))
        return new FhPanoramaElementPointHotspot;
    auto *media = new FhPanoramaElementPinnedMedia;
    // Media kind 1 is used for "video" and 2 for anything else, here "image".
    media->setMediaKind(kind == QLatin1String("video") ? 1 : 2);
    return media;
}

// Gives null both for an index out of range, through value(), and for an element of another class,
// through the cast. Callers here use it where a point hotspot is known to be.
FhPanoramaElementPointHotspot *pointAt(const FhPanoramaNodeSPtr &n, int index)
{
    return qobject_cast<FhPanoramaElementPointHotspot *>(n->elements().value(index));
}

} // namespace

// The tests share a pattern: load a project, push a command, then step through undo and redo.
// Pushing onto a QUndoStack calls redo() at once, so the state after a push is already the edited
// one.
class TstElementCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void insertionPlace_data();
    void insertionPlace();
    void undoCreateClearsActiveElement();
    void ownershipOutsideNode_data();
    void ownershipOutsideNode();
    void deleteElement();
    void modifyMerging_data();
    void modifyMerging();
    void connectionRebuild_data();
    void connectionRebuild();
    void modifyRestoresHotspotExtras_data();
    void modifyRestoresHotspotExtras();
    void reorderEmitsNothing();
    void commandsAfterSnapshotUndo_data();
    void commandsAfterSnapshotUndo();

private:
    QTemporaryDir m_settingsDir;
};

void TstElementCommands::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    initEnvironment(m_settingsDir);
}

// Runs before each test function and again before each data row, so state left in the fakes does
// not reach the next run.
void TstElementCommands::init()
{
    resetFakes();
}

void TstElementCommands::insertionPlace_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");

    // Yields four elements in this order: two patches at 0 and 1, the hotspot H1 at 2 and the lens
    // flare L1 at 3. The expected indices below follow from that.
    const QString mixed = QStringLiteral("<input><patch>%1%1</patch></input>").arg(patchXml())
        + hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("{node2}"))})
        + QStringLiteral("<sounds>%1</sounds>").arg(lensflareXml(QStringLiteral("L1")));
    QTest::newRow("patch-after-last-patch") << mixed << "patch" << 2;
    QTest::newRow("lensflare-after-last-lensflare") << mixed << "lensflare" << 4;
    // No polygon exists yet to insert after, so the element goes to the end, at index 4.
    QTest::newRow("first-polygon-appended") << mixed << "poly" << 4;
    QTest::newRow("point-after-last-point") << mixed << "point" << 3;
    // Images and videos share a class and an XML element, so the place must depend on the media
    // kind. The order is M1, V1, M2: a video belongs after V1 at index 2, an image after M2 at
    // index 3.
    const QString media = QStringLiteral("<sounds>%1%2%3</sounds>")
                              .arg(mediaXml(QStringLiteral("M1"), QStringLiteral("image")),
                                   mediaXml(QStringLiteral("V1"), QStringLiteral("video")),
                                   mediaXml(QStringLiteral("M2"), QStringLiteral("image")));
    QTest::newRow("video-after-last-video-not-last-image") << media << "video" << 2;
    QTest::newRow("image-after-last-image") << media << "image" << 3;
}

void TstElementCommands::insertionPlace()
{
    QFETCH(QString, body);
    QFETCH(QString, kind);
    QFETCH(int, index);
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1"), QString(), body), node(QStringLiteral("node2"))});
    const FhPanoramaNodeSPtr n = project->nodeById(QStringLiteral("node1"));
    const int before = int(n->elements().size());
    // Declared after the project and the node, so the stack and its commands are destroyed before
    // them.
    QUndoStack stack;
    QSignalSpy added(project.data(), &HlvPanoramaProject::panoramaElementAdded);
    QSignalSpy removed(project.data(), &HlvPanoramaProject::panoramaElementRemoved);
    FhPanoramaElement *element = newElement(kind);

    stack.push(new CreatePanoramaElementUndoCommand(project, n, element));
    // The same pointer is looked up, so the node must hold the very object that was handed in and
    // not a copy.
    QCOMPARE(n->elements().indexOf(element), index);
    QCOMPARE(element->nodeId(), QStringLiteral("node1"));
    QCOMPARE(element->parent(), n.data());
    QCOMPARE(added.count(), 1);

    stack.undo();
    QCOMPARE(n->elements().size(), before);
    QVERIFY(!n->elements().contains(element));
    QCOMPARE(removed.count(), 1);

    // The redo must put the same object back in the same place, which also shows that the undo did
    // not destroy it.
    stack.redo();
    QCOMPARE(n->elements().indexOf(element), index);
}

void TstElementCommands::undoCreateClearsActiveElement()
{
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;
    auto *element = new FhPanoramaElementPointHotspot;
    stack.push(new CreatePanoramaElementUndoCommand(project, n, element));
    // The spy is made after this call, so the one signal it counts comes from the undo.
    project->setActivePanoramaElement(element, false);
    QSignalSpy changed(project.data(), &HlvPanoramaProject::activePanoramaElementChanged);

    stack.undo();
    QCOMPARE(project->activePanoramaElement(), nullptr);
    QCOMPARE(changed.count(), 1);
    // The second signal argument is true here, in contrast to the false passed when the element
    // was made active above.
    QCOMPARE(changed.at(0).at(1).toBool(), true);
}

// An element inside a node belongs to the node, and one outside belongs to the command. Destroying
// a command must therefore delete the element exactly when it is not in the node at that moment.
void TstElementCommands::ownershipOutsideNode_data()
{
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<bool>("undoFirst");
    QTest::addColumn<bool>("alive");

    QTest::newRow("clear-after-create-keeps-element") << false << true << false << true;
    QTest::newRow("clear-after-undone-create-deletes-element") << false << true << true << false;
    QTest::newRow("never-pushed-create-deletes-element") << false << false << false << false;
    // After a deletion the roles are reversed: the executed command holds the element, and the
    // undone one has given it back.
    QTest::newRow("clear-after-delete-deletes-element") << true << true << false << false;
    QTest::newRow("clear-after-undone-delete-keeps-element") << true << true << true << true;
}

void TstElementCommands::ownershipOutsideNode()
{
    QFETCH(bool, deletion);
    QFETCH(bool, pushed);
    QFETCH(bool, undoFirst);
    QFETCH(bool, alive);
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"), QString(), hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("{node1}"))}))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;
    // QPointer turns null when the object is deleted, so the test can ask whether the element
    // still exists without touching freed memory.
    QPointer<FhPanoramaElement> element;
    QUndoCommand *command = nullptr;
    if (deletion) {
        element = n->elements().at(0);
        command = new DeletePanoramaElementUndoCommand(project, n, element);
    } else {
        // Has no owner until the command below takes it over, even if that command is never
        // pushed.
        element = new FhPanoramaElementPointHotspot;
        command = new CreatePanoramaElementUndoCommand(project, n, element);
    }
    if (pushed)
        stack.push(command);
    else
        delete command; // built for a stack that is gone
    if (undoFirst)
        stack.undo();

    // Destroys all commands, including undone ones. For the row that was never pushed the stack is
    // already empty.
    stack.clear();
    // No event loop runs in this test, so objects released with deleteLater() would linger. This
    // call carries out such deletions before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!element.isNull(), alive);
    // For surviving elements the node must also contain them. The test of alive comes first, so a
    // deleted element is never searched for.
    QCOMPARE(alive && n->elements().contains(element.data()), alive);
}

void TstElementCommands::deleteElement()
{
    const HlvPanoramaProjectSPtr project = loadTour({node(
        QStringLiteral("node1"), QString(),
        hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("{node2}")),
                  pointHotspot(QStringLiteral("H2"), QStringLiteral("{node2}")),
                  pointHotspot(QStringLiteral("H3"), QStringLiteral("{node2}"))})),
                                                     node(QStringLiteral("node2"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    FhPanoramaElement *h2 = n->elements().at(1);
    project->setActivePanoramaElement(h2, false);
    // Builds the links once, so that the later counts of 2 and 3 show what the command itself
    // updates.
    project->updateConnections();
    QUndoStack stack;
    QSignalSpy added(project.data(), &HlvPanoramaProject::panoramaElementAdded);
    QSignalSpy removed(project.data(), &HlvPanoramaProject::panoramaElementRemoved);

    stack.push(new DeletePanoramaElementUndoCommand(project, n, h2));
    QCOMPARE(elementIds(n), (QStringList{QStringLiteral("H1"), QStringLiteral("H3")}));
    QCOMPARE(project->activePanoramaElement(), nullptr);
    // Three hotspots pointed to node2; without H2 two are left.
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 2);
    // The removed element must lose its parent, otherwise the node would delete an object that the
    // command still holds.
    QCOMPARE(h2->parent(), nullptr);
    QCOMPARE(removed.count(), 1);

    stack.undo();
    QCOMPARE(elementIds(n), (QStringList{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")}));
    // The same object comes back to its old index, so pointers to it that were taken earlier are
    // valid again.
    QCOMPARE(n->elements().at(1), h2);
    QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 3);
    QCOMPARE(project->activePanoramaElement(), nullptr); // not restored
    QCOMPARE(added.count(), 1);

    stack.redo();
    QCOMPARE(elementIds(n), (QStringList{QStringLiteral("H1"), QStringLiteral("H3")}));
}

// The last column is the number of undo steps after ten edits. Codes 13 and 27 merge into one;
// code 30 keeps each edit as its own step.
void TstElementCommands::modifyMerging_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("twoHotspots");
    QTest::addColumn<int>("entries");

    QTest::newRow("pan-code-13-ten-moves-one-step") << 13 << false << 1;
    QTest::newRow("description-code-27-merges") << 27 << false << 1;
    QTest::newRow("link-target-code-30-own-steps") << 30 << false << 10;
    // The edits alternate between two hotspots, so neighbouring commands have different targets
    // and none may merge even though the code is the same.
    QTest::newRow("same-code-on-two-hotspots-stays-apart") << 13 << true << 10;
}

void TstElementCommands::modifyMerging()
{
    QFETCH(int, code);
    QFETCH(bool, twoHotspots);
    QFETCH(int, entries);
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"), QString(),
              hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("{node2}"), QStringLiteral("node"), 5),
                        pointHotspot(QStringLiteral("H2"), QStringLiteral("{node2}"), QStringLiteral("node"), 7)})),
         node(QStringLiteral("node2"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;

    for (int i = 1; i <= 10; ++i) {
        // With two hotspots, odd rounds edit index 1 (H2) and even rounds index 0 (H1). The last
        // round, 10, therefore edits H1.
        FhPanoramaElementPointHotspot *live = pointAt(n, twoHotspots ? (i % 2) : 0);
        // Copied before the change, since the command takes the old state and the live element.
        // The copy ends with this round, so the command may not keep its address.
        FhPanoramaElementPointHotspot old(*live);
        // The pan changes whatever the code says. The code steers the merging, while the pan
        // serves to show which state an undo restores.
        live->setPan(100 + i);
        stack.push(new ModifyPanoramaElementUndoCommand(project, n, &old, live, PanoramaElementProperty(code)));
    }
    QCOMPARE(stack.count(), entries);

    // With two hotspots this takes back round 10: H1 returns to 108 from round 8, and H2 keeps 109
    // from round 9. With one hotspot, a merged step goes back to the initial 5, a separate one to
    // 109.
    stack.undo();
    if (twoHotspots) {
        QCOMPARE(pointAt(n, 0)->pan(), 108.0);
        QCOMPARE(pointAt(n, 1)->pan(), 109.0);
    } else {
        QCOMPARE(pointAt(n, 0)->pan(), entries == 1 ? 5.0 : 109.0);
    }
    stack.redo();
    QCOMPARE(pointAt(n, 0)->pan(), 110.0);
    // Undoing everything must lead back to the loaded values 5 and 7, however many steps there
    // were.
    while (stack.canUndo())
        stack.undo();
    QCOMPARE(pointAt(n, 0)->pan(), 5.0);
    QCOMPARE(pointAt(n, 1)->pan(), 7.0);
}

// Whether links are rebuilt depends on the edited property and on the link type. A title edit with
// code 26 leaves them alone for a "url" hotspot but rebuilds them for the type "unknown".
void TstElementCommands::connectionRebuild_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("linkType");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("rebuilds");

    QTest::newRow("node-link-target-code-30-rebuilds") << "{node2}" << "node" << 30 << true;
    QTest::newRow("url-hotspot-title-code-26-does-not") << "https://example.org" << "url" << 26 << false;
    QTest::newRow("unknown-link-type-rebuilds") << "{node2}" << "unknown" << 26 << true;
}

void TstElementCommands::connectionRebuild()
{
    QFETCH(QString, url);
    QFETCH(QString, linkType);
    QFETCH(int, code);
    QFETCH(bool, rebuilds);
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"), QString(), hotspots({pointHotspot(QStringLiteral("H1"), url, linkType)})),
         node(QStringLiteral("node2")), node(QStringLiteral("node3"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;
    QSignalSpy rebuilt(project.data(), &HlvPanoramaProject::connectionsChanged);
    QSignalSpy edited(project.data(), &HlvPanoramaProject::activePanoramaElementEdited);

    FhPanoramaElementPointHotspot *live = pointAt(n, 0);
    FhPanoramaElementPointHotspot old(*live);
    // The live element is edited to match the code: code 30 changes the target, the other rows
    // change the title.
    if (code == 30)
        live->setUrl(QStringLiteral("{node3}"), nullptr);
    else
        live->setTitle(QStringLiteral("Hall"));
    stack.push(new ModifyPanoramaElementUndoCommand(project, n, &old, live, PanoramaElementProperty(code)));
    // Only the fact of a rebuild is pinned, not how often the signal comes. The edit signal, by
    // contrast, must come exactly once.
    QCOMPARE(rebuilt.count() > 0, rebuilds);
    QCOMPARE(edited.count(), 1);
    if (code == 30)
        QCOMPARE(project->incomingLinkCount(QStringLiteral("node3")), 1);

    // Cleared so that the undo is judged by itself. The other spy is not cleared, so its count
    // goes on from 1 to 2.
    rebuilt.clear();
    stack.undo();
    QCOMPARE(rebuilt.count() > 0, rebuilds);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(live->url(), url);
    // The link must move back as a whole: node3 loses its incoming link and node2 has one again.
    if (code == 30) {
        QCOMPARE(project->incomingLinkCount(QStringLiteral("node3")), 0);
        QCOMPARE(project->incomingLinkCount(QStringLiteral("node2")), 1);
    }
}

void TstElementCommands::modifyRestoresHotspotExtras_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("point-hotspot") << "point";
    QTest::newRow("polygon-hotspot") << "poly";
}

void TstElementCommands::modifyRestoresHotspotExtras()
{
    QFETCH(QString, kind);
    const HlvPanoramaProjectSPtr project = loadTour({node(QStringLiteral("node1"))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    // Both kinds in the table derive from the hotspot class, which is what makes this static cast
    // valid. Another kind would need its own handling.
    auto *live = static_cast<FhPanoramaElementHotspot *>(newElement(kind));
    live->setUrlSafeUrl(QStringLiteral("old.pdf"));
    // The values are held by shared pointers, so copying the list alone would leave both copies
    // pointing to the same value. The test depends on copies that own their values.
    live->customPropertyValues().append(
        FhCustomPropertyValueSPtr::create(FhCustomPropertyValue{QStringLiteral("floor"), QStringLiteral("1")}));
    QUndoStack stack;
    stack.push(new CreatePanoramaElementUndoCommand(project, n, live));

    // Each class has to be copied by its own copy constructor to keep its full type. The cast in
    // the first branch gives both branches a common pointer type.
    std::unique_ptr<FhPanoramaElementHotspot> old(kind == QLatin1String("point")
        ? static_cast<FhPanoramaElementHotspot *>(new FhPanoramaElementPointHotspot(*qobject_cast<FhPanoramaElementPointHotspot *>(live)))
        : new FhPanoramaElementPolyHotspot(*qobject_cast<FhPanoramaElementPolyHotspot *>(live)));
    // Changes the value in place behind the pointer. The old copy must still say "1", or the undo
    // below would bring back "2".
    live->customPropertyValues().first()->value = QStringLiteral("2");
    live->setUrlSafeUrl(QStringLiteral("new.pdf"));
    // The property code names the custom value, yet the URL was changed as well. Undo and redo
    // must carry both, so the command restores more than the named property.
    stack.push(new ModifyPanoramaElementUndoCommand(project, n, old.get(), live, HotspotCustomPropertyValue));

    stack.undo();
    QCOMPARE(live->urlSafeUrl(), QStringLiteral("old.pdf"));
    QCOMPARE(live->customPropertyValues().size(), 1);
    QCOMPARE(live->customPropertyValues().first()->value, QStringLiteral("1"));

    stack.redo();
    QCOMPARE(live->urlSafeUrl(), QStringLiteral("new.pdf"));
    QCOMPARE(live->customPropertyValues().first()->value, QStringLiteral("2"));
    // The command's copies stay its own: editing the element leaves them alone.
    live->customPropertyValues().first()->value = QStringLiteral("3");
    // The "3" was set without a command, so it is overwritten: the undo returns to the command's
    // old state "1".
    stack.undo();
    QCOMPARE(live->customPropertyValues().first()->value, QStringLiteral("1"));
}

void TstElementCommands::reorderEmitsNothing()
{
    const HlvPanoramaProjectSPtr project = loadTour({node(
        QStringLiteral("node1"), QString(),
        hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("{node1}")),
                  pointHotspot(QStringLiteral("H2"), QStringLiteral("{node1}")),
                  pointHotspot(QStringLiteral("H3"), QStringLiteral("{node1}"))}))});
    const FhPanoramaNodeSPtr n = project->nodeAt(0);
    QUndoStack stack;
    // Created after loading, so signals from building the project are not counted.
    SignalCounter signalsSeen(project.data());

    // Moves H1 from index 0 to index 2. The target is the final position: H1 ends up last, after
    // H2 and H3.
    stack.push(new RearrangePanoramaElementsUndoCommand(project, n, n->elements().at(0), 2));
    QCOMPARE(elementIds(n), (QStringList{QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H1")}));
    stack.undo();
    QCOMPARE(elementIds(n), (QStringList{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")}));
    QCOMPARE(signalsSeen.count, 0);

    // The counter does see the signals of other element commands.
    stack.push(new CreatePanoramaElementUndoCommand(project, n, new FhPanoramaElementPatch));
    // Without this check, a count of 0 could also mean that the connections had failed.
    QVERIFY(signalsSeen.count > 0);
}

// The second column lists the ids after the edit. For "modify" they equal the original ones, so
// that row is judged by the pan instead.
void TstElementCommands::commandsAfterSnapshotUndo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("editedIds");

    const QStringList original{QStringLiteral("H1"), QStringLiteral("H2")};
    QTest::newRow("create-finds-new-element") << "create" << QStringList{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")};
    QTest::newRow("delete-restores-into-new-node") << "delete" << QStringList{QStringLiteral("H2")};
    QTest::newRow("modify-writes-new-element") << "modify" << original;
    QTest::newRow("rearrange-moves-new-elements") << "rearrange" << QStringList{QStringLiteral("H2"), QStringLiteral("H1")};
}

void TstElementCommands::commandsAfterSnapshotUndo()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, editedIds);
    const HlvPanoramaProjectSPtr project = loadSingle(
        node(QStringLiteral("node1"), QStringLiteral("/p/a.jpg"),
             hotspots({pointHotspot(QStringLiteral("H1"), QStringLiteral("https://a.b"), QStringLiteral("url"), 5),
                       pointHotspot(QStringLiteral("H2"), QStringLiteral("https://c.d"), QStringLiteral("url"), 7)})));
    // Enters node1 among the loaded ids of the fake backend, which the node addition further down
    // relies on.
    backend().loadedIds.insert(QStringLiteral("node1"));
    const QStringList original = elementIds(project->nodeAt(0));
    QUndoStack stack;
    // Not const, because this reference has to be released later so that the old node can go away.
    FhPanoramaNodeSPtr n = project->nodeAt(0);

    if (kind == QLatin1String("create")) {
        auto *h3 = new FhPanoramaElementPointHotspot;
        h3->setId(QStringLiteral("H3"));
        stack.push(new CreatePanoramaElementUndoCommand(project, n, h3));
    } else if (kind == QLatin1String("delete")) {
        stack.push(new DeletePanoramaElementUndoCommand(project, n, n->elements().at(0)));
    } else if (kind == QLatin1String("modify")) {
        FhPanoramaElementPointHotspot *live = pointAt(n, 0);
        // A local copy that is gone when this branch ends, well before the undo that needs the old
        // pan of 5.
        FhPanoramaElementPointHotspot old(*live);
        live->setPan(42);
        stack.push(new ModifyPanoramaElementUndoCommand(project, n, &old, live, PointHotspotPan));
    } else {
        stack.push(new RearrangePanoramaElementsUndoCommand(project, n, n->elements().at(0), 1));
    }
    QCOMPARE(elementIds(n), editedIds);

    // Adding a node to the loaded single panorama keeps a snapshot; its undo
    // replaces every node and element object.
    stack.push(new AddNodeUndoCommand(project, FhPanoramaNodeSPtr(), QStringLiteral("/p/b.jpg"), QString(), false, false));
    // Takes back the node addition alone; the element command below it on the stack stays
    // executed.
    stack.undo();
    // Drops the test's own reference to the old node. Together with the pending deletions run
    // next, this keeps old objects from hiding a command that still uses stale pointers.
    n.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(project->nodeCount(), 1);
    const FhPanoramaNodeSPtr rebuilt = project->nodeAt(0);
    // The snapshot was taken after the element edit, so the rebuilt node must show the edited
    // state and not the loaded one.
    QCOMPARE(elementIds(rebuilt), editedIds);
    if (kind == QLatin1String("modify"))
        QCOMPARE(pointAt(rebuilt, 0)->pan(), 42.0);

    // Now the element command itself is undone, against objects it has never seen. It must find
    // the node and element anew.
    stack.undo();
    QCOMPARE(elementIds(rebuilt), original);
    // Holds for each kind: H1 is first again with its loaded pan of 5, whether it was changed,
    // deleted, moved or left alone.
    QCOMPARE(pointAt(rebuilt, 0)->pan(), 5.0);
    // An element put back by the undo must belong to the rebuilt node, not to the one that was
    // replaced.
    for (FhPanoramaElement *e : rebuilt->elements())
        QCOMPARE(e->parent(), rebuilt.data());

    // Repeats the element command, not the node addition, since redo starts with the step undone
    // last.
    stack.redo();
    QCOMPARE(elementIds(rebuilt), editedIds);
    if (kind == QLatin1String("modify"))
        QCOMPARE(pointAt(rebuilt, 0)->pan(), 42.0);
    // A second round shows that the redo, too, left the command able to find its targets.
    stack.undo();
    QCOMPARE(elementIds(rebuilt), original);
}

// Needs no display, like the other test program, because the elements are used here without any
// widgets.
QTEST_GUILESS_MAIN(TstElementCommands)
#include "tst_elementcommands.moc"
