// Custom properties: deleting a definition with every value stored for it
// (node user data, hotspots) in one step, the definition-only types, and
// the removal of a property when its last animation track goes.

#include "controllertestfixture.h"
#include "fhanimationedits.h"
#include "fhcustompropertyedits.h"
#include "skinkeywordsfixture.h"

#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramacustompropsvalues.h"
#include "hlvconfigpanoramacustompropvalue.h"
#include "hlvconfigpanoramauserdata.h"

#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// The definition, the stored values and the key of the animation track must carry this same
// string, because the checks below match them by name.
const QString var = QStringLiteral("v");

// Definitions are looked up on the master node, whereas hasValue() looks at an ordinary node, so a
// test can check the two apart.
bool hasDefinition(const FhPanoProjectController &controller, const QString &name)
{
    return controller.project()->masterNode()->config()->customPropertyByName(name) != nullptr;
}

bool hasValue(const FhPanoramaNodeSPtr &node, const QString &name)
{
    // A null customProps() counts as having no value, so the pointer has to be tested before the
    // lookup.
    HlvConfigPanoramaCustomPropsValues *values = node->config()->userdata()->customProps();
    return values && values->valueByName(name);
}

// Appends straight to the hotspot's list without an undo command; the tests call it before the
// hotspot is handed to the controller. The order of calls sets the index: the first value gets 0,
// the next one 1.
void addHotspotValue(FhPanoramaElementHotspot *hotspot, const QString &name)
{
    auto value = FhCustomPropertyValueSPtr(new FhCustomPropertyValue);
    value->variableName = name;
    value->value = QStringLiteral("1");
    hotspot->customPropertyValues().append(value);
}

// Returns the keys of the additional tracks, which are property names such as "v", not titles such
// as "T". The index counts from 0, so 1 means "node2", and that node must already have a clip
// titled Clip01.
QStringList trackNames(const FhPanoProjectController &controller, int node)
{
    return controller.project()->nodeAt(node)->config()->clipByTitle(QStringLiteral("Clip01"))
        ->additionalTrackTitles()
        .keys();
}

// Returns -1 for an empty stack, to tell it from a step without children, which gives 0. The count
// includes undone commands, so after an undo the result still describes the newest step on the
// stack.
int lastStepChildCount(const FhPanoProjectController &controller)
{
    const QUndoStack *stack = controller.undoStack();
    return stack->count() ? stack->command(stack->count() - 1)->childCount() : -1;
}
} // namespace

class TestProjectControllerCustomProperties : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, while init() runs before every test function
    // and again for each data row.
    void initTestCase()
    {
        initEnvironment(m_settings);
        SkinKeywordsFixture::registerSkinKeywords();
    }
    void init() { reset(); }

    void slotTexts();
    void deleteUserdataProperty();
    void deleteHotspotProperty();
    // Qt Test finds the rows for deleteDefinitionOnlyTypes() through the _data suffix, so the two
    // names have to change together.
    void deleteDefinitionOnlyTypes_data();
    void deleteDefinitionOnlyTypes();
    void deleteUnknownDoesNothing();
    void lastTrackRemovesProperty();

private:
    // The directory is deleted together with the test object, so the settings location lasts for
    // the whole run.
    QTemporaryDir m_settings;
};

void TestProjectControllerCustomProperties::slotTexts()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.customPropertyEdits().slotCustomPropertiesAddProp(var, 0, QStringLiteral("d"), 0, QStringLiteral("x"));
    // Each of the two calls changes one thing only: first the description goes from d to e while x
    // stays, then the default goes from x to y while e stays. The flag is true for the description
    // and false for the default value.
    controller.customPropertyEdits().slotCustomPropertiesModifyProp(var, QStringLiteral("e"), QStringLiteral("x"),
                                                                    true);
    controller.customPropertyEdits().slotCustomPropertiesModifyProp(var, QStringLiteral("e"), QStringLiteral("y"),
                                                                    false);
    controller.customPropertyEdits().slotCustomPropertiesModifyUserdataCustomProp(QStringLiteral("node1"), var,
                                                                                  QStringLiteral("5"));
    // The extra parentheses keep the commas of the list from being read as separators between
    // macro arguments.
    QCOMPARE(history(controller),
             (QStringList{QStringLiteral("Add Custom Property"), QStringLiteral("Modify Custom Property Description"),
                          QStringLiteral("Modify Custom Property Default Value"),
                          QStringLiteral("Modify Custom Property Value")}));
}

// Only the first and the third of three nodes get a value. The node in between shows that deletion
// and undo leave nodes without a value alone.
void TestProjectControllerCustomProperties::deleteUserdataProperty()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    controller.customPropertyEdits().slotCustomPropertiesAddProp(var, 0, QString(), 0, QString());
    controller.customPropertyEdits().slotCustomPropertiesModifyUserdataCustomProp(QStringLiteral("node1"), var,
                                                                                  QStringLiteral("a"));
    controller.customPropertyEdits().slotCustomPropertiesModifyUserdataCustomProp(QStringLiteral("node3"), var,
                                                                                  QStringLiteral("c"));
    // Drops the steps of the setup, so the history below holds nothing but the deletion.
    controller.clearUndoStack();

    controller.customPropertyEdits().slotCustomPropertiesDeleteProp(var);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Delete Custom Property")});
    // The definition and one deletion per node that has a value.
    QCOMPARE(lastStepChildCount(controller), 3);
    QVERIFY(!hasDefinition(controller, var));
    QVERIFY(!hasValue(project->nodeAt(0), var));
    QVERIFY(!hasValue(project->nodeAt(2), var));
    // A single undo has to bring back the definition and both values. The second node must still
    // have none, which shows that undo restores the old state and does not fill every node.
    controller.undoStack()->undo();
    QVERIFY(hasDefinition(controller, var));
    QVERIFY(hasValue(project->nodeAt(0), var));
    QVERIFY(!hasValue(project->nodeAt(1), var));
    QVERIFY(hasValue(project->nodeAt(2), var));
}

void TestProjectControllerCustomProperties::deleteHotspotProperty()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const HlvPanoramaProjectSPtr project = controller.project();
    // The fourth argument is the property type: 1 here for hotspots, 0 above for node user data,
    // and 2 and 3 in the definition-only rows.
    controller.customPropertyEdits().slotCustomPropertiesAddProp(var, 0, QString(), 1, QString());
    auto *point = new FhPanoramaElementPointHotspot;
    point->setId(QStringLiteral("Point01"));
    addHotspotValue(point, var);
    // This value sits at index 1 behind var and must move to index 0 once var is deleted, which
    // proves that only the matching entry goes.
    addHotspotValue(point, QStringLiteral("other"));
    controller.slotCreatePanoramaElement(project->nodeAt(0), QString(), point, false);
    auto *poly = new FhPanoramaElementPolyHotspot;
    addHotspotValue(poly, var);
    controller.slotCreatePanoramaElement(project->nodeAt(1), QString(), poly, false);
    // A hotspot without a value must not add a command to the deletion step.
    auto *untouched = new FhPanoramaElementPointHotspot;
    untouched->setId(QStringLiteral("Point02"));
    controller.slotCreatePanoramaElement(project->nodeAt(1), QString(), untouched, false);
    controller.clearUndoStack();

    controller.customPropertyEdits().slotCustomPropertiesDeleteProp(var);
    // One command for the definition and one for each of the two hotspots that hold the value: 1 +
    // 2 = 3.
    QCOMPARE(lastStepChildCount(controller), 3);
    QCOMPARE(point->customPropertyIndex(var), -1);
    QCOMPARE(point->customPropertyIndex(QStringLiteral("other")), 0);
    QCOMPARE(poly->customPropertyIndex(var), -1);
    controller.undoStack()->undo();
    QVERIFY(hasDefinition(controller, var));
    // The element is fetched from the node again instead of using point, so the check covers what
    // the project holds after the undo.
    auto *restored = qobject_cast<FhPanoramaElementHotspot *>(project->nodeAt(0)->elements().first());
    QVERIFY(restored->customPropertyIndex(var) >= 0);
}

void TestProjectControllerCustomProperties::deleteDefinitionOnlyTypes_data()
{
    QTest::addColumn<int>("propertyType");
    QTest::newRow("animation") << 2;
    QTest::newRow("none") << 3;
}

void TestProjectControllerCustomProperties::deleteDefinitionOnlyTypes()
{
    QFETCH(int, propertyType);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.customPropertyEdits().slotCustomPropertiesAddProp(var, 0, QString(), propertyType, QString());
    // The clip has to exist before a track can be added to it. The track is keyed by var, so it
    // would show if the deletion reached into animation data.
    controller.slotAnimationCreateClip(QStringLiteral("node1"), QStringLiteral("Clip01"), AnimationKeyframe, QString());
    controller.animationEdits().slotAnimationAddAdditionalTrack(QStringLiteral("node1"), QStringLiteral("Clip01"),
                                                                QStringLiteral("T"), var, 0);
    controller.clearUndoStack();
    controller.customPropertyEdits().slotCustomPropertiesDeleteProp(var);
    // The single command is the one for the definition; the track named after the property stays
    // in the clip.
    QCOMPARE(lastStepChildCount(controller), 1);
    QVERIFY(!hasDefinition(controller, var));
    QVERIFY(trackNames(controller, 0).contains(var));
}

void TestProjectControllerCustomProperties::deleteUnknownDoesNothing()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(1)));
    controller.customPropertyEdits().slotCustomPropertiesDeleteProp(QStringLiteral("nothing"));
    // No step may be pushed for an unknown name, not even an empty one, as that would give the
    // user an undo entry that changes nothing.
    QVERIFY(history(controller).isEmpty());
}

void TestProjectControllerCustomProperties::lastTrackRemovesProperty()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.customPropertyEdits().slotCustomPropertiesAddProp(var, 0, QString(), 2, QString());
    // Both nodes use the property in a track, so the first removal below leaves one user and the
    // second leaves none.
    for (const QString &node : {QStringLiteral("node1"), QStringLiteral("node2")}) {
        controller.slotAnimationCreateClip(node, QStringLiteral("Clip01"), AnimationKeyframe, QString());
        controller.animationEdits().slotAnimationAddAdditionalTrack(node, QStringLiteral("Clip01"), QStringLiteral("T"),
                                                                    var, 0);
    }
    controller.clearUndoStack();

    // The macro joins the removal of the track and any removal of the definition that follows from
    // it into one undo step.
    controller.slotBeginUndoMacro(QStringLiteral("Remove Animation Track"));
    controller.animationEdits().slotAnimationRemoveAdditionalTrack(QStringLiteral("node1"), QStringLiteral("Clip01"),
                                                                   var);
    controller.slotEndUndoMacro();
    // The track on node2 still uses the property, so its definition must survive.
    QVERIFY(hasDefinition(controller, var));

    controller.slotBeginUndoMacro(QStringLiteral("Remove Animation Track"));
    controller.animationEdits().slotAnimationRemoveAdditionalTrack(QStringLiteral("node2"), QStringLiteral("Clip01"),
                                                                   var);
    controller.slotEndUndoMacro();
    QVERIFY(!hasDefinition(controller, var));
    // Undoes only the second macro. The definition and the track on node2 come back together,
    // while the track on node1 stays removed.
    controller.undoStack()->undo();
    QVERIFY(hasDefinition(controller, var));
    QVERIFY(trackNames(controller, 1).contains(var));
}

QTEST_MAIN(TestProjectControllerCustomProperties)
#include "tst_projectcontroller_customproperties.moc"
