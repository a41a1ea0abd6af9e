// The hotspot panel inside the real Properties dock on a real tour: the user
// types into its fields, switches the link type and steps the spin boxes;
// the cases check the undo steps and their merge ids, the hotspot stored in
// the project document, and undo and redo.

#include "../../../ui/widgets/standinserver.h"
#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhautoplaceposition.h"
#include "fhaddcustompropbutton.h"
#include "fhcustompropedit.h"
#include "fhcustomproplabel.h"
#include "fhcustompropswidgets.h"
#include "fhfocusdoublespinbox.h"
#include "fhfilelabel.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhtournodescombobox.h"
#include "fhtourtargetcombobox.h"
#include "fhvideoidedit.h"
#include "hotspotpropertieswidget.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "propertypanels.h"
#include "skin.h"
#include "skinelement.h"
#include "skinvocabulary.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A skin file whose hotspot templates carry these ids; an id with a "/" is a
// hotspot inside a container of the first part's name.
bool writeSkin(const QString &path, const QStringList &templateIds)
{
    // Builds the skin in memory and saves it, so a case can vary the templates without fixture
    // files. The skin is created, given its selfRef and reset before elements go in, because the
    // loop hangs them on skin->root and hands the skin to SkinElement::create().
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    for (const QString &id : templateIds) {
        SkinElementSPtr parent = skin->root;
        QString name = id;
        // One level of nesting is supported: "menu/ht_info_small" gives a container "menu" holding
        // a hotspot "ht_info_small". With two slashes, the part after the first one, slash
        // included, would become the hotspot's id. Two ids with the same prefix give two
        // containers of that name, since no existing container is looked up.
        if (id.contains(QLatin1Char('/'))) {
            SkinElementSPtr container = SkinElement::create(SkinKind::Container, skin);
            container->id = id.section(QLatin1Char('/'), 0, 0);
            skin->root->appendChild(container);
            parent = container;
            name = id.section(QLatin1Char('/'), 1);
        }
        SkinElementSPtr hotspot = SkinElement::create(SkinKind::Hotspot, skin);
        hotspot->id = name;
        parent->appendChild(hotspot);
    }
    // save() reports success as 0, so the comparison turns it into the true that the callers check
    // with QVERIFY.
    return skin->save(path, false) == 0;
}

// A custom property definition of the project (master node).
QString definition(const QString &name, const QString &type, const QString &description,
                   const QString &defaultValue, const QString &propertyType = QStringLiteral("hotspot"))
{
    // The markers are bound by number, not by position, so propertyType is the fifth argument
    // although %5 stands before %3 in the text. The values go into the XML unescaped; a caller
    // with a "<" or "&" in a value has to pass it already escaped.
    return QStringLiteral("<customproperty><variablename>%1</variablename><type>%2</type>"
                          "<propertytype>%5</propertytype><description>%3</description>"
                          "<defaultvalue>%4</defaultvalue></customproperty>")
        .arg(name, type, description, defaultValue, propertyType);
}

// Two hotspot properties and one of the node user data, which hotspots never show.
QString hotspotDefinitions()
{
    // The order matters to the cases: "spot" has to come first and "weight" second, because they
    // address the panel's rows as 0 and 1. "room" differs in its property type alone, so a panel
    // that did not filter by that type would show a third row.
    return definition(QStringLiteral("spot"), QStringLiteral("text"), QStringLiteral("Spot"), QStringLiteral("none"))
           + definition(QStringLiteral("weight"), QStringLiteral("number"), QStringLiteral("Weight"),
                        QStringLiteral("1"))
           + definition(QStringLiteral("room"), QStringLiteral("text"), QStringLiteral("Room"), QStringLiteral("Hall"),
                        QStringLiteral("userdata"));
}

// A point hotspot linking to n2 with stored custom values ("name=value|...").
QString hotspotWithValues(const QString &id, const QString &values)
{
    // "weight=2.5|spot=Door" gives two custompropvalue elements in that order. An empty string
    // gives none, because empty parts are skipped, so the hotspot then has an empty customprops
    // element. A value may contain "=", as the name ends at the first one, but not "|".
    QString props;
    for (const QString &pair : values.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        props += QStringLiteral("<custompropvalue><variablename>%1</variablename><propvalue>%2</propvalue>"
                                "</custompropvalue>")
                     .arg(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return QStringLiteral("<hotspot><type>point</type><id>%1</id><url>{n2}</url><linktype>node</linktype>"
                          "<customprops>%2</customprops></hotspot>")
        .arg(id, props);
}

} // namespace

// The usual course of a case is load() for a tour with its dock, show() for the panel of one
// hotspot, an action on the panel's widgets, and then checks against the undo stack and the
// document through stored() or storedValues(). Cases that need hotspots on the second node, node
// coordinates or a clip build the tour and the dock themselves, in the same order as load(). The
// tour and the dock last for one case or data row.
class TstHotspotPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idEditIsOneStepOnTheCurrentNode();
    void masterHotspotGoesToTheMasterNode();
    void linkTypeSwitch_data();
    void linkTypeSwitch();
    void polygonOffersUrlAndNodeOnly();
    void distanceInFeetKeepsTheStoredMetres();
    void panStepsMergeIntoOneStep();
    void targetViewText_data();
    void targetViewText();
    void duplicateIdIsFlaggedAndMadeUnique();
    void skinTemplatesOfAllOutputsListedOnce();
    void titleChoiceOfNodeLinks_data();
    void titleChoiceOfNodeLinks();
    void titleEditorOfOtherLinks();
    void descriptionTypingIsOneStep();
    void otherEditsKeepTheStoredDescription_data();
    void otherEditsKeepTheStoredDescription();
    void uniqueIdCountsOnFromTheWholeId_data();
    void uniqueIdCountsOnFromTheWholeId();
    void copyTargetGoesToTheToursNodeLinks();
    void customImageGivesItsSize_data();
    void customImageGivesItsSize();
    void autoPlacedPositionIsShownNotStored();
    void animatedPositionIsLocked_data();
    void animatedPositionIsLocked();
    void videoSourceSwitch_data();
    void videoSourceSwitch();
    void onlineVideoTitle_data();
    void onlineVideoTitle();
    void customPropertyRowsFollowTheHotspot();
    void customPropertyValueIsOneStep_data();
    void customPropertyValueIsOneStep();
    void customPropertyValueSentAsItComes();
    void customPropertyDefinitionsThroughTheRows_data();
    void customPropertyDefinitionsThroughTheRows();

private:
    // Meant for one call per case: it assigns a new dock to m_dock without deleting an earlier
    // one. masterExtra is raw XML put behind the master node's hotspots, used for outputs and
    // custom property definitions.
    void load(const QStringList &nodeHotspots, const QStringList &masterHotspots = {},
              const QString &masterExtra = {});
    // Null means that there is no hotspot panel or that the dock shows another one, so callers
    // check the result before using it.
    HotspotPropertiesWidget *show(FhPanoramaElement *element);
    // The child text of the stored hotspot with this id.
    QString stored(const QString &id, const QString &path) const;
    void typeInto(QLineEdit *edit, const QString &text);
    // The stored custom values of a hotspot as "name=value|...", in order.
    QString storedValues(const QString &id) const;
    FhPanoramaElementHotspot *hotspot(const QString &nodeId, const QString &id) const;
    // The merge id of the last step; an id change of a point hotspot is a
    // macro whose first step carries it.
    int lastCommandId() const
    {
        // count() also covers steps that were undone and can still be redone, so right after an
        // undo this still reports the undone step. On an empty stack the index is -1, command()
        // gives null and the result is -2, which differs from the -1 that QUndoCommand::id()
        // returns for a command without a merge id.
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        if (!c)
            return -2;
        return c->childCount() > 0 ? c->child(0)->id() : c->id();
    }

    FhTest::IsolatedSettings m_settings;
    // Owns the window, controller, project and undo stack a case works on; init() makes a new one,
    // so no step or hotspot is carried into the next case.
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Belongs to the tour's window once it is docked there, yet cleanup() deletes it by hand,
    // ahead of the tour.
    DockWidgetProperties *m_dock = nullptr;
};

// QtTest runs this before each test function and, for data-driven ones, before each row, so rows
// can't influence one another.
void TstHotspotPropertiesWidget::init()
{
    m_settings.clear();
    // Custom property definitions read their type keywords through the skin vocabulary.
    skinVocabularyTables();
    // 0 is the setting the metric cases rely on. The case about feet writes 1 before it loads its
    // tour, and this line takes that back for the cases that follow.
    QSettings().setValue(QStringLiteral("general/units"), 0);
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstHotspotPropertiesWidget::cleanup()
{
    // The dock has to go before the tour, while the controller it was built with still exists.
    // Deleting it also takes it out of the window's children, so the window's destructor does not
    // delete it a second time. If a case stopped before it made a dock, the pointer is null and
    // the delete does nothing.
    delete m_dock;
    m_dock = nullptr;
    // Counterpart of the registration in init(), which runs again for the next case.
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstHotspotPropertiesWidget::load(const QStringList &nodeHotspots, const QStringList &masterHotspots,
                                      const QString &masterExtra)
{
    using namespace DockFixture;
    // Without master hotspots no hotspot list is written for the master node; the extra XML is
    // added in either case.
    const QString master = (masterHotspots.isEmpty() ? QString() : hotspots(masterHotspots)) + masterExtra;
    // The hotspots under test are on n1. n2 stays bare and serves as the target that "{n2}" links
    // can resolve to.
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), hotspots(nodeHotspots)), node(QStringLiteral("n2"))},
                                 master)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 820);
    m_tour->window.show();
    // isVisible() is true only when the window around a widget is shown too, so the visibility
    // checks of the cases depend on this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
}

// Makes the element the active one in the project and leaves it to the dock to change its panel,
// the way a selection in the program would. The panel is then fetched from the dock and accepted
// only if it is the dock's current widget, so a dock that did not follow the selection makes the
// caller's QVERIFY fail.
HotspotPropertiesWidget *TstHotspotPropertiesWidget::show(FhPanoramaElement *element)
{
    m_tour->project()->setActivePanoramaElement(element, true);
    auto *panel = qobject_cast<HotspotPropertiesWidget *>(m_dock->panel(PropertiesPanelHotspot));
    if (panel && m_dock->currentWidget() != panel)
        return nullptr;
    return panel;
}

QString TstHotspotPropertiesWidget::stored(const QString &id, const QString &path) const
{
    // Edits change the element objects; this call brings them into the DOM. Without it the lookup
    // below could read the state before the edit.
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("hotspot"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement h = list.at(i).toElement();
        if (h.firstChildElement(QStringLiteral("id")).text() != id)
            continue;
        QDomElement e = h;
        for (const QString &part : path.split(QLatin1Char('/')))
            e = e.firstChildElement(part);
        return e.isNull() ? QStringLiteral("<none>") : e.text();
    }
    return QStringLiteral("<no hotspot>");
}

// Keeps document order, which lets a case tell a value replaced in place from one appended at the
// end. A hotspot without values gives an empty string, whether customprops is empty or missing; an
// unknown id gives "<no hotspot>".
QString TstHotspotPropertiesWidget::storedValues(const QString &id) const
{
    m_tour->project()->writeElementsToConfig();
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("hotspot"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement h = list.at(i).toElement();
        if (h.firstChildElement(QStringLiteral("id")).text() != id)
            continue;
        QStringList pairs;
        const QDomElement props = h.firstChildElement(QStringLiteral("customprops"));
        for (QDomElement v = props.firstChildElement(QStringLiteral("custompropvalue")); !v.isNull();
             v = v.nextSiblingElement(QStringLiteral("custompropvalue")))
            pairs << v.firstChildElement(QStringLiteral("variablename")).text() + QLatin1Char('=')
                         + v.firstChildElement(QStringLiteral("propvalue")).text();
        return pairs.join(QLatin1Char('|'));
    }
    return QStringLiteral("<no hotspot>");
}

// Looks among the elements of one node, unlike stored(), which searches the whole document. The
// master node is reached with the id "master". If two hotspots of the node share an id, the first
// is returned.
FhPanoramaElementHotspot *TstHotspotPropertiesWidget::hotspot(const QString &nodeId, const QString &id) const
{
    const FhPanoramaNodeSPtr n = m_tour->project()->nodeById(nodeId);
    if (!n)
        return nullptr;
    for (FhPanoramaElement *e : n->elements())
        if (auto *h = qobject_cast<FhPanoramaElementHotspot *>(e); h && h->id() == id)
            return h;
    return nullptr;
}

// Selecting everything first makes the typed text replace the old one, and Return then commits it.
// An empty text can't clear a field this way: no key is sent, the old text stays selected and
// Return commits it unchanged.
void TstHotspotPropertiesWidget::typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TstHotspotPropertiesWidget::idEditIsOneStepOnTheCurrentNode()
{
    load({DockFixture::point(QStringLiteral("Point01"), QStringLiteral("https://a.example"), QStringLiteral("url"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Point01"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspotpropertieswidget"));

    // Leaving the field untouched sends nothing.
    typeInto(panel->idEdit(), QStringLiteral("Point01"));
    QVERIFY(m_tour->undoTexts().isEmpty());

    typeInto(panel->idEdit(), QStringLiteral("Door"));
    QCOMPARE(m_tour->undoTexts().value(0), QStringLiteral("Modify Hotspot"));
    QCOMPARE(m_tour->undoTexts().size(), 1);
    // For a point hotspot the id change is a macro, so this value comes from the macro's first
    // child command and not from the macro itself.
    QCOMPARE(lastCommandId(), 24);
    // Finding the hotspot under "Door" shows that the document has the new id, and the url shows
    // that the rest of the hotspot came through the edit.
    QCOMPARE(stored(QStringLiteral("Door"), QStringLiteral("url")), QStringLiteral("https://a.example"));

    // Undo and redo go straight to the stack, past the panel. The id field still has to follow,
    // which shows that the panel refreshes on changes it did not send itself.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("linktype")), QStringLiteral("url"));
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Point01"));
    m_tour->undo()->redo();
    QCOMPARE(stored(QStringLiteral("Door"), QStringLiteral("id")), QStringLiteral("Door"));
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Door"));
}

// n1 is the current node here while the hotspot belongs to the master node. A step aimed at the
// current node would miss it, so both the element and the document are checked for the new id.
void TstHotspotPropertiesWidget::masterHotspotGoesToTheMasterNode()
{
    load({}, {DockFixture::point(QStringLiteral("m1"), QStringLiteral("{n2}"))});
    FhPanoramaElement *h = m_tour->element(QStringLiteral("master"), 0);
    QVERIFY(h);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    typeInto(panel->idEdit(), QStringLiteral("m2"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    // h was fetched before the edit, so this also shows that the step changes the existing element
    // instead of replacing it.
    QCOMPARE(h->id(), QStringLiteral("m2"));
    QCOMPARE(stored(QStringLiteral("m2"), QStringLiteral("url")), QStringLiteral("{n2}"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("m1"), QStringLiteral("url")), QStringLiteral("{n2}"));
}

void TstHotspotPropertiesWidget::linkTypeSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("toName");
    QTest::addColumn<QString>("toKeyword");
    QTest::addColumn<QString>("url");
    // URL and Info keep a link in both directions, as this row and the third one show. The other
    // two rows switch to types for which a web address has no use, and there the link has to go.
    QTest::newRow("URL to Info keeps the URL") << "url" << "Info" << "info" << "https://a.example";
    QTest::newRow("URL to Tour Node empties it") << "url" << "Tour Node" << "node" << "";
    QTest::newRow("Info to URL keeps the URL") << "info" << "URL" << "url" << "https://a.example";
    QTest::newRow("URL to Image empties it") << "url" << "Image" << "image" << "";
}

void TstHotspotPropertiesWidget::linkTypeSwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, toName);
    QFETCH(QString, toKeyword);
    QFETCH(QString, url);
    load({DockFixture::point(QStringLiteral("h1"), QStringLiteral("https://a.example"), from)});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QComboBox *type = panel->typeBox();
    const int index = type->findText(toName);
    QVERIFY(index >= 0);
    // The user opens the box and picks the entry with the keyboard.
    type->setFocus();
    // setCurrentIndex() emits currentIndexChanged but not activated, so the panel has to listen to
    // the former for a step to appear. No signal would come if the entry were already the current
    // one; in the data rows the new type differs from the old one.
    type->setCurrentIndex(index);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 28);
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("linktype")), toKeyword);
    // An empty url is left out of the stored hotspot.
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("url")), url.isEmpty() ? QStringLiteral("<none>") : url);
    // The link and the type were changed by a single step, so one undo has to restore both, even
    // where the switch had emptied the url.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("linktype")), from);
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("url")), QStringLiteral("https://a.example"));
}

void TstHotspotPropertiesWidget::polygonOffersUrlAndNodeOnly()
{
    load({DockFixture::polygon(QStringLiteral("poly1"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QStringList items;
    for (int i = 0; i < panel->typeBox()->count(); ++i)
        items << panel->typeBox()->itemText(i);
    // The box is filled by the kind of hotspot: Info and Image, which linkTypeSwitch() picks for a
    // point hotspot, must not be on offer for a polygon.
    QCOMPARE(items, (QStringList{"URL", "Tour Node"}));
    QVERIFY(panel->useDefaultColor()->isVisible());
    QVERIFY(!panel->panSpin()->isVisible());
    // The default colours are in use at first, so a colour of the polygon's own can't be picked
    // until the check box below is cleared.
    QVERIFY(!panel->backgroundButton()->isEnabled());

    // Turning the default colours off is one colour step and opens the buttons.
    QTest::mouseClick(panel->useDefaultColor(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 35);
    QVERIFY(panel->backgroundButton()->isEnabled());
    // The flag is stored as a number inside the polygon element, hence the two-part path and the
    // "0".
    QCOMPARE(stored(QStringLiteral("poly1"), QStringLiteral("polygon/usedefaultcolor")), QStringLiteral("0"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspotpropertieswidget-polygon"));
}

void TstHotspotPropertiesWidget::distanceInFeetKeepsTheStoredMetres()
{
    // Set before load(), so that the dock and its panel come up in feet.
    QSettings().setValue(QStringLiteral("general/units"), 1);
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>d1</id><url>{n2}</url><linktype>node</linktype>"
                                       "<distance>10</distance><distanceauto>0</distanceauto></hotspot>");
    load({xml});
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(h);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QCOMPARE(panel->distanceSpin()->suffix(), QStringLiteral("ft"));
    // The hotspot stores 10 metres: 10 * 3.28084 = 32.8084, shown with two decimals as 32.81. The
    // tour itself stays metric whatever the setting.
    QCOMPARE(panel->distanceSpin()->text(), QStringLiteral("32.81ft"));
    QVERIFY(panel->distanceSpin()->isEnabled());

    // Another edit sends what the spin box shows: the metres stay exact.
    typeInto(panel->idEdit(), QStringLiteral("d2"));
    QCOMPARE(lastCommandId(), 24);
    // Converting the displayed value back would give 32.81 / 3.28084, about 10.0005 metres, and
    // each unrelated edit could shift the distance. The comparison is close enough to notice that,
    // so the edit has to keep the stored number as long as the user has not changed the feet.
    QCOMPARE(h->distance(), 10.0);

    // A real change of the feet is stored in metres.
    panel->distanceSpin()->setFocus();
    // On a spin box this leaves the suffix out of the selection, so the typed digits replace the
    // number and "ft" stays.
    panel->distanceSpin()->selectAll();
    QTest::keyClicks(panel->distanceSpin(), QStringLiteral("50"));
    QTest::keyClick(panel->distanceSpin(), Qt::Key_Return);
    QCOMPARE(lastCommandId(), 16);
    // 50 ft are about 15.24 m. The narrow tolerance demands the plain quotient, not a value
    // rounded to the two decimals of the display.
    QVERIFY(qAbs(h->distance() - 50 / 3.28084) < 1e-9);
}

void TstHotspotPropertiesWidget::panStepsMergeIntoOneStep()
{
    // The last argument is the pan the hotspot starts with, in this case 10.
    load({DockFixture::point(QStringLiteral("p1"), QStringLiteral("https://a.example"), QStringLiteral("url"), 10)});
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QDoubleSpinBox *pan = panel->panSpin();
    pan->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
    // The three key presses take the pan from 10 to 11, 12 and 13 and send a change each time.
    // Because the commands share a merge id, the stack folds them into one step, and the undo
    // below returns to 10 and not to 12.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 13);
    QCOMPARE(h->pan(), 13.0);
    QCOMPARE(stored(QStringLiteral("p1"), QStringLiteral("position/pan")), QStringLiteral("13"));
    m_tour->undo()->undo();
    QCOMPARE(h->pan(), 10.0);
    QCOMPARE(pan->value(), 10.0);

    // With automatic placement the spin boxes are locked and the pan stays.
    QTest::mouseClick(panel->autoPlace(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!pan->isEnabled());
    // Pushing this step discards the undone pan step from the stack, so the last command is the
    // change of placement.
    QCOMPARE(lastCommandId(), 18);
    // Automatic placement replaces what is shown, not what is stored; the hotspot's own pan has to
    // remain for the time when placement is switched off again.
    QCOMPARE(h->pan(), 10.0);
}

void TstHotspotPropertiesWidget::targetViewText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("view");
    QTest::addColumn<bool>("byReturn");
    // Three numbers are read as pan, tilt and field of view and copied into the hotspot's next
    // view.
    QTest::newRow("three numbers") << "" << "10/-5/70" << QList<double>{10, -5, 70} << false;
    // With the third number missing the text is still stored as the target, but the view keeps the
    // 1, 2 and 3 that the hotspot's XML gives it.
    QTest::newRow("two numbers keep the view") << "" << "10/-5" << QList<double>{1, 2, 3} << false;
    // This row starts with a target, because an empty box that stays empty would not be a change.
    // Clearing it sets the three view numbers to 0.
    QTest::newRow("empty clears the view") << "1.0/2.0/3.0" << "" << QList<double>{0, 0, 0} << false;
    QTest::newRow("return commits") << "" << "10/-5/70" << QList<double>{10, -5, 70} << true;
}

void TstHotspotPropertiesWidget::targetViewText()
{
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QList<double>, view);
    QFETCH(bool, byReturn);
    // The next view gets 1, 2 and 3 apart from the target text, so a view left alone can be told
    // from one that was written or zeroed.
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>t1</id><url>{n2}</url><linktype>node</linktype>"
                                       "<target>%1</target><next><pan>1</pan><tilt>2</tilt><fov>3</fov></next>"
                                       "</hotspot>")
                            .arg(start);
    load({xml});
    auto *h = qobject_cast<FhPanoramaElementHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QCOMPARE(panel->linkLabel()->text(), QStringLiteral("Tour Node:"));
    QCOMPARE(panel->targetLabel()->text(), QStringLiteral("Target View:"));
    QVERIFY(panel->nodePicker()->isNodeSelected());
    FhTourTargetCombobox *target = panel->targetBox();
    QVERIFY(target->isEditable());
    // The target box takes its text on Return or when the user leaves it.
    target->setFocus();
    target->lineEdit()->selectAll();
    QTest::keyClicks(target->lineEdit(), text);
    // Typing an empty text sends no key at all, so the selected text has to be removed explicitly.
    if (text.isEmpty())
        QTest::keyClick(target->lineEdit(), Qt::Key_Delete);
    if (byReturn) {
        QTest::keyClick(target->lineEdit(), Qt::Key_Return);
        // The focus must still be in the box here. Otherwise the step could come from leaving the
        // field, and the row would not show that Return commits on its own.
        QVERIFY(target->hasFocus());
    } else {
        panel->idEdit()->setFocus();
    }
    if (start == text) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        return;
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 31);
    QCOMPARE(h->target(), text);
    // The text and the three numbers derived from it belong to the same step, so they are checked
    // together after a single entry on the stack.
    QCOMPARE((QList<double>{h->nextPan(), h->nextTilt(), h->nextFov()}), view);
    QCOMPARE(stored(QStringLiteral("t1"), QStringLiteral("next/fov")), QString::number(view.at(2)));
}

void TstHotspotPropertiesWidget::duplicateIdIsFlaggedAndMadeUnique()
{
    using DockFixture::point;
    // The first two share an id, which raises the warning. The third occupies "Point01-1", the
    // first candidate for a replacement, so the click has to go on to "Point01-2".
    load({point(QStringLiteral("Point01"), QStringLiteral("a"), QStringLiteral("url")),
          point(QStringLiteral("Point01"), QStringLiteral("b"), QStringLiteral("url")),
          point(QStringLiteral("Point01-1"), QStringLiteral("c"), QStringLiteral("url"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QVERIFY(panel->idWarning()->isVisible());
    QTest::mouseClick(panel->idWarning(), Qt::LeftButton);
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Point01-2"));
    QCOMPARE(m_tour->element(QStringLiteral("n1"), 0)->id(), QStringLiteral("Point01-2"));
    // One of the two hotspots was renamed and the other still has "Point01". That is now unique,
    // so the warning disappears.
    QVERIFY(!panel->idWarning()->isVisible());
}

void TstHotspotPropertiesWidget::skinTemplatesOfAllOutputsListedOnce()
{
    QTemporaryDir dir;
    QVERIFY(writeSkin(dir.filePath(QStringLiteral("a.fhsk")),
                      {QStringLiteral("ht_node_big"), QStringLiteral("menu/ht_info_small")}));
    QVERIFY(writeSkin(dir.filePath(QStringLiteral("b.fhsk")),
                      {QStringLiteral("ht_node_big"), QStringLiteral("ht_url_red")}));
    // Three outputs name a skin each, and "gone.fhsk" is deliberately not written to the
    // directory. The missing file stands between the two others, so giving up at it would lose the
    // templates of the second skin.
    QString outputs;
    for (const char *skin : {"a.fhsk", "gone.fhsk", "b.fhsk"})
        outputs += QStringLiteral("<htmlcss><filename>out/index.html</filename><skinfile>%1</skinfile></htmlcss>")
                       .arg(dir.filePath(QLatin1String(skin)));
    load({DockFixture::point(QStringLiteral("Point01"), QStringLiteral("https://a.example"), QStringLiteral("url"))},
         {}, QStringLiteral("<output>%1</output>").arg(outputs));
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    // Expected from the two skins: an empty entry first, then "ht_node_big" and "ht_info_small"
    // from the first one, the latter without its container's name. The second skin adds only
    // "ht_url_red", because "ht_node_big" is already listed. That puts "ht_url_red" at index 3,
    // which is picked below.
    QComboBox *box = panel->skinIdBox();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Breadth first per skin, a template named in two skins once, a missing skin skipped.
    QCOMPARE(items, (QStringList{QString(), QStringLiteral("ht_node_big"), QStringLiteral("ht_info_small"),
                                 QStringLiteral("ht_url_red")}));
    // With no template chosen the field hints at a name that follows from the link type;
    // videoSourceSwitch() checks the same hint for the video sources.
    QCOMPARE(box->lineEdit()->placeholderText(), QStringLiteral("ht_url"));

    // Picking a template is one step; listing again keeps what the box shows.
    box->setCurrentIndex(3);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 25);
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("skinid")), QStringLiteral("ht_url_red"));
    // Refilling a combo box alters its current text on the way. The method has to put the choice
    // back and must not let these changes through as an edit, hence the check that the stack still
    // has one step.
    panel->readHotspotTemplates();
    QCOMPARE(box->currentText(), QStringLiteral("ht_url_red"));
    QCOMPARE(m_tour->undoTexts().size(), 1);
}

void TstHotspotPropertiesWidget::titleChoiceOfNodeLinks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("editable");
    // "$(ut)" stands for the target node's title. Going over to a custom title writes out what it
    // resolves to, "n2", so the user starts from the visible text and not from the placeholder.
    QTest::newRow("custom title starts from the target's title") << "$(ut)" << "Custom Title" << "n2" << true;
    QTest::newRow("user data title of the target") << "My title" << "User Data Title (Target)" << "$(ut)" << false;
    // "$ut" has to be recognised as the same choice as "$(ut)", otherwise the box would show it as
    // a custom title.
    QTest::newRow("old form reads as the user data title") << "$ut" << "Custom Title" << "n2" << true;
}

void TstHotspotPropertiesWidget::titleChoiceOfNodeLinks()
{
    QFETCH(QString, title);
    QFETCH(QString, choice);
    // This local has the name of the member function, so the calls below need this-> to reach the
    // function.
    QFETCH(QString, stored);
    QFETCH(bool, editable);
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>t1</id><title>%1</title><url>{n2}</url>"
                                       "<linktype>node</linktype></hotspot>")
                            .arg(title);
    load({xml});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QComboBox *box = panel->titleBox();
    QVERIFY(box->isVisible());
    QVERIFY(panel->titleEditButton()->isVisible());
    QVERIFY(!panel->titleEditor()->isVisible());
    // A title that starts with "$" is a placeholder in these rows: the box then shows a fixed
    // entry and can't be edited, and the button for the text dialog is disabled with it.
    const bool userDataTitle = title.startsWith(QLatin1Char('$'));
    QCOMPARE(box->currentText(), userDataTitle ? QStringLiteral("User Data Title (Target)") : title);
    QCOMPARE(box->isEditable(), !userDataTitle);
    QCOMPARE(panel->titleEditButton()->isEnabled(), !userDataTitle);

    box->setCurrentIndex(box->findText(choice));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 26);
    QCOMPARE(this->stored(QStringLiteral("t1"), QStringLiteral("title")), stored);
    QCOMPARE(box->isEditable(), editable);
    QCOMPARE(panel->titleEditButton()->isEnabled(), editable);
    if (!editable)
        return;
    // The new line edit of the box reports typed titles too.
    box->lineEdit()->selectAll();
    // Where the box was not editable before, QComboBox has made a fresh QLineEdit on becoming
    // editable. Signal connections to an earlier line edit do not carry over, so without new ones
    // the text typed here would not reach the hotspot.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Hall"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(this->stored(QStringLiteral("t1"), QStringLiteral("title")), QStringLiteral("Hall"));

    // The editor dialog opens on the box's title; an unchanged text sends nothing.
    for (const QString &text : {QStringLiteral("Hall"), QStringLiteral("Great **Hall**")}) {
        // Counted anew in each round, so the check after the dialog measures what this round added
        // and not the steps before it.
        const int steps = m_tour->undo()->count();
        // The watcher has to be in place before the click, since a modal dialog keeps the click
        // from returning until it is closed. The text is captured by value because the function
        // runs later, from inside the dialog's event loop.
        auto watch = FhTest::onNextModal([text](QWidget *modal) {
            auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Enter Title"));
            QCOMPARE(dialog->plainEdit()->toPlainText(), QStringLiteral("Hall"));
            dialog->plainEdit()->setPlainText(text);
            QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
        });
        QTest::mouseClick(panel->titleEditButton(), Qt::LeftButton);
        // The checks on the dialog sit inside the callback. If no dialog opened they would simply
        // not run, and this line turns that into a failure.
        QVERIFY(watch.fired());
        // "Hall" equals the title already set and adds nothing. "Great **Hall**" must add a step
        // of its own and not be merged into the typed title before it.
        QCOMPARE(m_tour->undo()->count(), steps + (text == QLatin1String("Hall") ? 0 : 1));
    }
    QCOMPARE(this->stored(QStringLiteral("t1"), QStringLiteral("title")), QStringLiteral("Great **Hall**"));
    QCOMPARE(box->currentText(), QStringLiteral("Great **Hall**"));
}

// Links that don't lead to a node have no target title to offer, so the plain title editor takes
// the place of the combo box and its button.
void TstHotspotPropertiesWidget::titleEditorOfOtherLinks()
{
    load({DockFixture::point(QStringLiteral("Point01"), QStringLiteral("https://a.example"), QStringLiteral("url"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QVERIFY(panel->titleEditor()->isVisible());
    QVERIFY(!panel->titleBox()->isVisible());
    QVERIFY(!panel->titleEditButton()->isVisible());
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("Point01 title"));
    // Return on an unchanged title commits nothing; the empty stack afterwards also shows that
    // filling the panel sent no step.
    typeInto(panel->titleEdit(), QStringLiteral("Point01 title"));
    QVERIFY(m_tour->undoTexts().isEmpty());
    typeInto(panel->titleEdit(), QStringLiteral("Kitchen"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 26);
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("title")), QStringLiteral("Kitchen"));
    m_tour->undo()->undo();
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("Point01 title"));
}

void TstHotspotPropertiesWidget::descriptionTypingIsOneStep()
{
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>d1</id><url>https://a.example</url>"
                                       "<linktype>url</linktype><description>Hall</description></hotspot>");
    load({xml});
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("d1")));
    QVERIFY(panel);
    FhMarkdownHtmlLineEdit *editor = panel->descriptionEditor();
    auto *field = qobject_cast<QPlainTextEdit *>(editor->editField());
    QVERIFY(field);
    QVERIFY(field->isVisible());
    QCOMPARE(field->toPlainText(), QStringLiteral("Hall"));

    // Every keystroke is sent; together they are one step.
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral(" east"));
    // In this field Return is part of the text and inserts a line break; it does not commit as it
    // does in the single-line fields.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("x"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 27);
    QCOMPARE(stored(QStringLiteral("d1"), QStringLiteral("description")), QStringLiteral("Hall east\nx"));
    // The refresh after each step leaves the text and the cursor alone.
    QCOMPARE(field->toPlainText(), QStringLiteral("Hall east\nx"));
    // "Hall east\nx" has 11 characters, so the cursor stands at 11. If the refresh after a
    // keystroke set the text again, the cursor would jump back and the next character would land
    // in the wrong place.
    QCOMPARE(field->textCursor().position(), field->toPlainText().size());

    m_tour->undo()->undo();
    // Undo goes back to the text before the first keystroke, since the seven key presses were
    // merged into one step.
    QCOMPARE(stored(QStringLiteral("d1"), QStringLiteral("description")), QStringLiteral("Hall"));
    QCOMPARE(field->toPlainText(), QStringLiteral("Hall"));
    m_tour->undo()->redo();
    QCOMPARE(editor->value(), QStringLiteral("Hall east\nx"));

    // The editor dialog takes Markdown; the field then shows its preview.
    auto watch = FhTest::onNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
        QVERIFY(dialog);
        // The leading marker declares the text to be Markdown; the checks below expect it to stay
        // in front of the stored description and the editor to count as marked.
        dialog->plainEdit()->setPlainText(QStringLiteral("<!-- /md -->**Hall**"));
        QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::mouseClick(editor->editButton(), Qt::LeftButton);
    QVERIFY(watch.fired());
    // Still one step: the dialog's text is merged into the typing before it, unlike a title from
    // the dialog, which gets a step of its own.
    QCOMPARE(m_tour->undoTexts().size(), 1);
    QCOMPARE(stored(QStringLiteral("d1"), QStringLiteral("description")).startsWith(QLatin1String("<!-- /m")),
             true);
    QVERIFY(editor->isMarked());
    QVERIFY(!field->isVisible());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspotpropertieswidget-description"));
}

void TstHotspotPropertiesWidget::otherEditsKeepTheStoredDescription_data()
{
    // The first column is the text as it is written into the tour's XML, with character
    // references; the second is what the XML parser makes of it and what has to be in the hotspot
    // before and after the edit.
    QTest::addColumn<QString>("storedXml");
    QTest::addColumn<QString>("description");
    QTest::newRow("plain text") << "Two words" << "Two words";
    // A plain text field reads these back as ordinary blanks.
    QTest::newRow("non-breaking spaces") << "Gate&#160;3&#160;north" << QStringLiteral("Gate\u00a03\u00a0north");
    QTest::newRow("tabs and lines") << "a\tb&#10;c" << "a\tb\nc";
    QTest::newRow("Markdown") << "&lt;!-- /md --&gt;**Gate**" << "<!-- /md -->**Gate**";
}

void TstHotspotPropertiesWidget::otherEditsKeepTheStoredDescription()
{
    QFETCH(QString, storedXml);
    QFETCH(QString, description);
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>d1</id><url>https://a.example</url>"
                                       "<linktype>url</linktype><description>%1</description></hotspot>")
                            .arg(storedXml);
    load({xml});
    FhPanoramaElementHotspot *h = hotspot(QStringLiteral("n1"), QStringLiteral("d1"));
    QVERIFY(h);
    // Checked before the edit, so that a difference further down can be blamed on the edit and not
    // on the loading.
    QCOMPARE(h->description(), description);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    // An id edit must not pick the description up again from its text field. "Gate 3 north" with
    // non-breaking spaces would come back with ordinary blanks, and the user would have changed
    // the description without touching it.
    typeInto(panel->idEdit(), QStringLiteral("d2"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 24);
    QCOMPARE(h->description(), description);
    QCOMPARE(stored(QStringLiteral("d2"), QStringLiteral("description")), description);
}

void TstHotspotPropertiesWidget::uniqueIdCountsOnFromTheWholeId_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("unique");
    // The trailing "-1" counts as part of the id, so a new number is appended to the whole of
    // "Point01-1". Counting the existing number up instead would give "Point01-3".
    QTest::newRow("numbered id") << QStringList{"Point01-1", "Point01-1", "Point01-2"} << "Point01-1-1";
    // An empty id that occurs twice is a duplicate as well; the number is appended to nothing,
    // which gives "-1".
    QTest::newRow("empty id") << QStringList{"", ""} << "-1";
    // "a-1" and "a-2" are in use, so the count goes on to 3.
    QTest::newRow("taken numbers skipped") << QStringList{"a", "a", "a-1", "a-2"} << "a-3";
}

void TstHotspotPropertiesWidget::uniqueIdCountsOnFromTheWholeId()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, unique);
    QStringList xml;
    for (const QString &id : ids)
        xml << DockFixture::point(id, QStringLiteral("https://a.example"), QStringLiteral("url"));
    load(xml);
    FhPanoramaElement *first = m_tour->element(QStringLiteral("n1"), 0);
    HotspotPropertiesWidget *panel = show(first);
    QVERIFY(panel);
    QVERIFY(panel->idWarning()->isVisible());
    QTest::mouseClick(panel->idWarning(), Qt::LeftButton);
    // The first hotspot is the selected one, so it is the one renamed; its twin keeps the shared
    // id, which is unique from then on.
    QCOMPARE(first->id(), unique);
    QCOMPARE(lastCommandId(), 24);
    QVERIFY(!panel->idWarning()->isVisible());
}

void TstHotspotPropertiesWidget::copyTargetGoesToTheToursNodeLinks()
{
    using namespace DockFixture;
    // Builds a point hotspot that links to a node, with its target view text as the last argument;
    // an empty text leaves the target element empty.
    const auto link = [](const QString &id, const QString &url, const QString &target) {
        return QStringLiteral("<hotspot><type>point</type><id>%1</id><url>%2</url><linktype>node</linktype>"
                              "<target>%3</target></hotspot>")
            .arg(id, url, target);
    };
    // load() can't be used, because n2 needs hotspots too: "back", a node link that should receive
    // "$fwd", and "web", a web link that must be passed over.
    QVERIFY(m_tour->load(tourXml(
        {node(QStringLiteral("n1"), hotspots({link(QStringLiteral("here"), QStringLiteral("{n2}"),
                                                   QStringLiteral("$fwd"))})),
         node(QStringLiteral("n2"), hotspots({link(QStringLiteral("back"), QStringLiteral("{n1}"), QString()),
                                              point(QStringLiteral("web"), QStringLiteral("https://a.example"),
                                                    QStringLiteral("url"))}))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("here")));
    QVERIFY(panel);
    QVERIFY(panel->copyTargetButton()->isEnabled());
    // Requests recorded earlier would be counted with those of this click, and the size check
    // below needs the exact number.
    FhAsker::clearRecorded();
    QTest::mouseClick(panel->copyTargetButton(), Qt::LeftButton);

    // Asked and reported by the controller; a node link on another node takes it.
    QStringList asked;
    for (const FhAsker::Request &r : FhAsker::recorded())
        asked << r.text;
    QCOMPARE(asked.value(0), QStringLiteral("Copy data to tour?"));
    // Two requests: the question before the copy and the report after it.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Copy Hotspot Target")});
    QCOMPARE(stored(QStringLiteral("back"), QStringLiteral("target")), QStringLiteral("$fwd"));
    QCOMPARE(stored(QStringLiteral("web"), QStringLiteral("target")), QStringLiteral("<none>"));
    m_tour->undo()->undo();
    // "back" had no target before the copy, so undo has to remove the element again and not leave
    // an older or empty text behind.
    QCOMPARE(stored(QStringLiteral("back"), QStringLiteral("target")), QStringLiteral("<none>"));
}

void TstHotspotPropertiesWidget::customImageGivesItsSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("code");
    // Width and height say 12 by 8, the view box 120 by 80. The two differ on purpose, so that the
    // row shows which one is taken.
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" "
                           "height=\"8\" viewBox=\"0 0 120 80\"><rect width=\"120\" height=\"80\"/></svg>";
    // The content is a marker, not image data: the case draws a real 40 by 30 image when it finds
    // this text. In the code column 23 is expected where the file could be measured and 19 where
    // it could not.
    QTest::newRow("raster image") << "pin.png" << QByteArray("png 40x30") << QSize(40, 30) << 23;
    QTest::newRow("SVG by its view box") << "pin.svg" << svg << QSize(120, 80) << 23;
    // Without a view box the width and height attributes count, and the unit in "64px" has to be
    // dropped to get 64.
    QTest::newRow("SVG without a view box")
        << "bare.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64px\" height=\"48\"></svg>")
        << QSize(64, 48) << 23;
    // No file to measure: the size stays, the image change is the step.
    QTest::newRow("missing file keeps the size") << "gone.png" << QByteArray() << QSize(7, 9) << 19;
    // An empty name leaves the custom image empty but keeps 7 by 9 in the hotspot.
    QTest::newRow("cleared field keeps the size") << "" << QByteArray() << QSize(7, 9) << 19;
}

void TstHotspotPropertiesWidget::customImageGivesItsSize()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(int, code);
    QTemporaryDir dir;
    QString path = file.isEmpty() ? QString() : dir.filePath(file);
    if (content == "png 40x30") {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
    } else if (!content.isEmpty()) {
        // Other contents are written as they are. For the missing file the content is empty, so
        // nothing is created at its path.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // The hotspot begins with an image name whose file does not exist and a size of 7 by 9 that
    // none of the images has. A size of 7 by 9 afterwards therefore means that it was left alone.
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>c1</id><url>https://a.example</url>"
                                       "<linktype>url</linktype><customimage>%1</customimage>"
                                       "<width>7</width><height>9</height></hotspot>")
                            .arg(dir.filePath(QStringLiteral("start.png")));
    load({xml});
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(hotspot(QStringLiteral("n1"), QStringLiteral("c1")));
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QVERIFY(panel->widthSpin()->isVisible());

    // The user edits the file name by a double click on the field.
    FhTest::TextAnswers prompt({path.isNull() ? QStringLiteral("") : path});
    QTest::mouseDClick(panel->customImage(), Qt::LeftButton);
    // The prompt holds one prepared answer and was set up before the double click that asks for
    // it; exactly one request must have arrived.
    QCOMPARE(prompt.requests.size(), 1);
    // A new image can change the name, the width and the height, and these still have to make up
    // one step.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), code);
    QCOMPARE(QSize(h->width(), h->height()), size);
    QCOMPARE(stored(QStringLiteral("c1"), QStringLiteral("width")), QString::number(size.width()));
    // This is the size measured from the file, not the size of the hotspot. It is empty when there
    // is nothing to measure, while the hotspot keeps its 7 by 9.
    QCOMPARE(panel->customImageSize(), path.isEmpty() || content.isEmpty() ? QSize() : size);
    // Without an image there is nothing to distort or size.
    QCOMPARE(panel->distorted()->isEnabled(), !path.isEmpty());
    QCOMPARE(panel->widthSpin()->isVisible(), !path.isEmpty());
}

void TstHotspotPropertiesWidget::autoPlacedPositionIsShownNotStored()
{
    using namespace DockFixture;
    // Writes a node with coordinates, which the automatic placement is computed from; the nodes
    // that load() builds are not given any here.
    const auto placed = [](const QString &id, const QString &lat, const QString &lon, const QString &more) {
        return QStringLiteral("<id>%1</id><userdata><title>%1</title><latitude>%2</latitude>"
                              "<longitude>%3</longitude></userdata>%4")
            .arg(id, lat, lon, more);
    };
    const QString spot = QStringLiteral("<hotspot><type>point</type><id>a1</id><url>{n2}</url>"
                                        "<linktype>node</linktype><autoplace>1</autoplace>"
                                        "<position><pan>10</pan><tilt>4</tilt></position></hotspot>");
    // Both nodes are at latitude 48.0 and n2 is 0.001 degrees further east, so the link from n1
    // has a clear direction that differs from the stored pan.
    QVERIFY(m_tour->load(tourXml({placed(QStringLiteral("n1"), QStringLiteral("48.0"), QStringLiteral("11.0"),
                                         hotspots({spot})),
                                  placed(QStringLiteral("n2"), QStringLiteral("48.0"), QStringLiteral("11.001"),
                                         QString())})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(hotspot(QStringLiteral("n1"), QStringLiteral("a1")));
    QVERIFY(h);
    const double placedPan = FhAutoPlacePosition::pan(*h, m_tour->project());
    // A precondition of the case: if the computed pan were near the stored 10, the checks below
    // could not tell which of the two is shown.
    QVERIFY(qAbs(placedPan - 10) > 1);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    // The spin box keeps two decimals, so the computed pan is rounded the same way before the
    // comparison.
    QCOMPARE(panel->panSpin()->value(), std::round(placedPan * 100) / 100);
    QVERIFY(!panel->panSpin()->isEnabled());

    // An unrelated edit keeps the stored position.
    typeInto(panel->idEdit(), QStringLiteral("a2"));
    QCOMPARE(lastCommandId(), 24);
    // An id edit must not store the position on display. Writing the computed pan would overwrite
    // the user's 10, which has to come back when automatic placement is switched off.
    QCOMPARE(h->pan(), 10.0);
    QCOMPARE(stored(QStringLiteral("a2"), QStringLiteral("position/pan")), QStringLiteral("10"));
}

void TstHotspotPropertiesWidget::animatedPositionIsLocked_data()
{
    QTest::addColumn<QString>("trackId");
    QTest::addColumn<bool>("locked");
    // The clip contains a track in both rows; what differs is whether its id is that of the
    // hotspot on display.
    QTest::newRow("tracks of this hotspot") << "p1" << true;
    QTest::newRow("tracks of another hotspot") << "p9" << false;
}

void TstHotspotPropertiesWidget::animatedPositionIsLocked()
{
    QFETCH(QString, trackId);
    QFETCH(bool, locked);
    using namespace DockFixture;
    // A track is tied to its hotspot by the id attribute alone. The value is 0 and plays no part
    // in the checks.
    const QString clip = QStringLiteral("<clip><title>Clip01</title><additionaltracktypes><value id=\"%1\">0</value>"
                                        "</additionaltracktypes></clip>")
                             .arg(trackId);
    QVERIFY(m_tour->load(tourXml(
        {node(QStringLiteral("n1"), hotspots({point(QStringLiteral("p1"), QStringLiteral("https://a.example"),
                                                    QStringLiteral("url"), 10)}) + clip),
         node(QStringLiteral("n2"))})));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    // The lock depends on the tracks of the active clip, so the clip has to be made current before
    // the panel is shown. The check after it catches a title that matches no clip.
    m_tour->project()->setCurrentClip(QStringLiteral("Clip01"));
    QVERIFY(m_tour->project()->currentClip());
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("p1")));
    QVERIFY(panel);
    QCOMPARE(panel->panSpin()->isEnabled(), !locked);
    QCOMPARE(panel->tiltSpin()->isEnabled(), !locked);
    // The button switches between creating and deleting tracks, and its tool tip has to name the
    // action that a click would request in the present state.
    QCOMPARE(panel->positionButton()->toolTip(),
             locked ? QStringLiteral("Delete animation tracks for this hotspot in the currently active clip.")
                    : QStringLiteral("Create animation tracks for this hotspot in the currently active clip."));
    // Switching automatic placement off does not open animated positions.
    QTest::mouseClick(panel->autoPlace(), Qt::LeftButton, {}, QPoint(5, 5));
    // The first click switched automatic placement on, this one switches it off again. Unlocking
    // the spin boxes at this point must still respect the animation tracks. The click position is
    // near the left edge, because a check box stretched wider than its text does not react to a
    // click in the middle.
    QTest::mouseClick(panel->autoPlace(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(panel->panSpin()->isEnabled(), !locked);

    // A spy records what is emitted after its creation, so both are made before the click.
    QSignalSpy toggled(panel, &HotspotPropertiesWidget::toggleAnimationTracks);
    // The dock passes the request on to the window's animation dock.
    QSignalSpy passed(m_dock, &DockWidgetProperties::signalToggleHotspotAnimTracks);
    QTest::mouseClick(panel->positionButton(), Qt::LeftButton);
    // The panel asks for the change and hands over the hotspot's id; it does so in both rows,
    // whether tracks exist or not.
    QCOMPARE(toggled.size(), 1);
    QCOMPARE(toggled.at(0).at(0).toString(), QStringLiteral("p1"));
    QCOMPARE(passed.size(), 1);
    QCOMPARE(passed.at(0).at(0).toString(), QStringLiteral("p1"));
}

void TstHotspotPropertiesWidget::videoSourceSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("file to YouTube") << "videofile" << "media/a.mp4" << "YouTube" << "videoyoutube" << "YouTube ID:"
                                     << "ht_video_youtube";
    QTest::newRow("file to URL") << "videofile" << "media/a.mp4" << "URL" << "videourl" << "Video URL:"
                                 << "ht_video_url";
    QTest::newRow("YouTube to Vimeo") << "videoyoutube" << "abc123" << "Vimeo" << "videovimeo" << "Vimeo ID:"
                                      << "ht_video_vimeo";
    QTest::newRow("URL to file") << "videourl" << "https://a.example/v.mp4" << "File" << "videofile"
                                 << "Video File:" << "ht_video_file";
}

void TstHotspotPropertiesWidget::videoSourceSwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, url);
    QFETCH(QString, to);
    QFETCH(QString, keyword);
    QFETCH(QString, label);
    QFETCH(QString, placeholder);
    // Answers in place of the online video services and lists the requests it gets, so the case
    // can check that none was made.
    StandInServer server;
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>v1</id><url>%1</url><linktype>video</linktype>"
                                       "<linksubtype>%2</linksubtype></hotspot>")
                            .arg(url, from);
    load({xml});
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("v1")));
    QVERIFY(panel);
    QComboBox *source = panel->sourceBox();
    QVERIFY(source->isVisible());
    source->setFocus();
    // The rows start from a different source than the one picked, so the index really changes and
    // the panel gets its signal.
    source->setCurrentIndex(source->findText(to));

    // The old source's link goes; the source change is the step.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 29);
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("url")), QStringLiteral("<none>"));
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("linksubtype")), keyword);
    QCOMPARE(panel->linkLabel()->text(), label);
    QCOMPARE(panel->skinIdBox()->lineEdit()->placeholderText(), placeholder);
    // One of three link editors is shown for a source: the file field for File, the address field
    // for URL, and a common id field for YouTube and Vimeo.
    QCOMPARE(panel->linkFile()->isVisible(), to == QLatin1String("File"));
    QCOMPARE(panel->videoUrlEdit()->isVisible(), to == QLatin1String("URL"));
    QCOMPARE(panel->videoIdEdit()->isVisible(), to == QLatin1String("YouTube") || to == QLatin1String("Vimeo"));
    // An emptied link asks no service for a title.
    QVERIFY(server.asked.isEmpty());
    // The link was emptied by the source change itself, so a single undo has to bring back the old
    // link together with the old source.
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("url")), url);
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("linksubtype")), from);
}

void TstHotspotPropertiesWidget::onlineVideoTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an empty title takes the video's") << "" << "Cellar";
    QTest::newRow("an own title asks nothing") << "Mine" << "Mine";
}

void TstHotspotPropertiesWidget::onlineVideoTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    StandInServer server;
    // The prepared answer is for video 77 alone. The hotspot starts with id 12, so a request for
    // the old id would not get this title.
    server.answer("/api/v2/video/77.json", 200, R"([{"id":77,"title":"Cellar","description":"Dark"}])");
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>v1</id><title>%1</title><url>12</url>"
                                       "<linktype>video</linktype><linksubtype>videovimeo</linksubtype></hotspot>")
                            .arg(title);
    load({xml});
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("v1")));
    QVERIFY(panel);
    FhVideoIdEdit *id = panel->videoIdEdit();
    QVERIFY(id->isVisible());
    // A whole link is typed, and the field has to reduce it to the id: the stored url is "77" and
    // not the address.
    typeInto(id->lineEdit(), QStringLiteral("https://vimeo.com/77"));
    QCOMPARE(lastCommandId(), 30);
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("url")), QStringLiteral("77"));
    if (title.isEmpty()) {
        // The title arrives from the server through the event loop, some time after the edit, so
        // the comparison is repeated until it holds or times out.
        QTRY_COMPARE(panel->titleEdit()->text(), shown);
        QCOMPARE(server.asked.size(), 1);
    } else {
        // The hotspot has a title, so no request may be sent. Asking first and ignoring the answer
        // would already fail here.
        QVERIFY(server.asked.isEmpty());
        QCOMPARE(panel->titleEdit()->text(), shown);
    }
    // The fetched title is no step of its own.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    // The fetched title has to be in the document although it made no step, so reading the edit
    // field alone would not be enough.
    QCOMPARE(stored(QStringLiteral("v1"), QStringLiteral("title")), shown);
}

void TstHotspotPropertiesWidget::customPropertyRowsFollowTheHotspot()
{
    // The values are stored as weight, then spot, the reverse of the definitions. The rows must
    // follow the definitions, which the expected order of names shows.
    load({hotspotWithValues(QStringLiteral("Point01"), QStringLiteral("weight=2.5|spot=Door")),
          hotspotWithValues(QStringLiteral("Point02"), QString())},
         {}, hotspotDefinitions());
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("Point01")));
    QVERIFY(panel);
    FhCustomPropsWidgets *rows = panel->customProperties();
    QStringList names;
    for (const FhCustomPropEdit *edit : rows->edits())
        names << edit->varName();
    // "room" is missing because it is defined for node user data and not for hotspots.
    QCOMPARE(names, (QStringList{"spot", "weight"}));
    for (FhCustomPropEdit *edit : rows->edits())
        QTRY_VERIFY(edit->isVisible() && edit->height() > 0);
    // The label is the description with a colon, not the variable name "spot".
    QCOMPARE(rows->labels().at(0)->text(), QStringLiteral("Spot:"));
    QCOMPARE(rows->edits().at(0)->textEditor()->value(), QStringLiteral("Door"));
    QCOMPARE(rows->edits().at(1)->numberEditor()->value(), 2.5);
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspotpropertieswidget-customproperties"));

    // A hotspot without values shows the defaults, not the last hotspot's values.
    QVERIFY(show(hotspot(QStringLiteral("n1"), QStringLiteral("Point02"))));
    // The rows are fetched from the same container after the change of hotspot. "none" and 1 are
    // the default values from the definitions; "Door" or 2.5 here would be left over from Point01.
    QCOMPARE(rows->edits().at(0)->textEditor()->value(), QStringLiteral("none"));
    QCOMPARE(rows->edits().at(1)->numberEditor()->value(), 1.0);
    // Filling the rows for two hotspots must not count as editing them.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstHotspotPropertiesWidget::customPropertyValueIsOneStep_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The three rows cover where a value can end up: in the place of the old one, behind the
    // existing values, or as the first one in a hotspot that had none.
    QTest::newRow("stored value replaced in place") << "n1" << "spot=Door|weight=2.5" << "spot=Gate|weight=2.5";
    QTest::newRow("missing value appended") << "n1" << "weight=2.5" << "weight=2.5|spot=Gate";
    QTest::newRow("hotspot of the master node") << "master" << "" << "spot=Gate";
}

void TstHotspotPropertiesWidget::customPropertyValueIsOneStep()
{
    QFETCH(QString, owner);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString spot = hotspotWithValues(QStringLiteral("h1"), before);
    const bool onMaster = owner == QLatin1String("master");
    // The hotspot goes either to n1 or to the master node, never to both, because storedValues()
    // would otherwise read whichever comes first in the document.
    load(onMaster ? QStringList() : QStringList{spot}, onMaster ? QStringList{spot} : QStringList(),
         hotspotDefinitions());
    FhPanoramaElementHotspot *h = hotspot(owner, QStringLiteral("h1"));
    QVERIFY(h);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    // value(0) gives null for an empty list where at(0) would assert, so missing rows fail in the
    // check on the next line.
    FhCustomPropEdit *row = panel->customProperties()->edits().value(0);
    QVERIFY(row && row->varName() == QLatin1String("spot"));
    // New rows get their place and size from the event loop, so the case waits for that before it
    // types into one.
    QTRY_VERIFY(row->isVisible() && row->height() > 0);
    typeInto(row->textEditor()->lineEdit(), QStringLiteral("Gate"));

    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 38);
    QCOMPARE(storedValues(QStringLiteral("h1")), after);
    QCOMPARE(row->textEditor()->value(), QStringLiteral("Gate"));
    m_tour->undo()->undo();
    QCOMPARE(storedValues(QStringLiteral("h1")), before);
    // The row is looked up again after the undo instead of using the earlier pointer. Where the
    // hotspot had no value of its own before the edit, the row has to fall back to the default
    // "none".
    QCOMPARE(panel->customProperties()->edits().value(0)->textEditor()->value(),
             before.contains(QLatin1String("spot")) ? QStringLiteral("Door") : QStringLiteral("none"));
    m_tour->undo()->redo();
    QCOMPARE(storedValues(QStringLiteral("h1")), after);
}

void TstHotspotPropertiesWidget::customPropertyValueSentAsItComes()
{
    // The stored value is the same "Door" that is reported below, so the document alone could not
    // show whether the panel reacted; the step on the stack does.
    load({hotspotWithValues(QStringLiteral("h1"), QStringLiteral("spot=Door"))}, {}, hotspotDefinitions());
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("h1")));
    QVERIFY(panel);
    FhCustomPropsWidgets *rows = panel->customProperties();
    // The rows decide what counts as a change; the panel sends what they report.
    emit rows->signalPropertyValueEdited(QStringLiteral("spot"), QStringLiteral("Door"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 38);
    QCOMPARE(storedValues(QStringLiteral("h1")), QStringLiteral("spot=Door"));
}

void TstHotspotPropertiesWidget::customPropertyDefinitionsThroughTheRows_data()
{
    // Apart from "add", the action is the text of the entry in the label's context menu, so it
    // must match the menu word for word.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("undoText");
    QTest::newRow("add through the dialog") << "add" << "Add Custom Property";
    QTest::newRow("edit the description") << "Edit Description" << "Modify Custom Property Description";
    QTest::newRow("edit the default value") << "Edit Default Value" << "Modify Custom Property Default Value";
    QTest::newRow("delete") << "Delete Custom Property" << "Delete Custom Property";
}

void TstHotspotPropertiesWidget::customPropertyDefinitionsThroughTheRows()
{
    QFETCH(QString, action);
    QFETCH(QString, undoText);
    load({hotspotWithValues(QStringLiteral("h1"), QStringLiteral("spot=Door"))}, {}, hotspotDefinitions());
    HotspotPropertiesWidget *panel = show(hotspot(QStringLiteral("n1"), QStringLiteral("h1")));
    QVERIFY(panel);
    // Adding, deleting and undoing a definition changes which rows there are. With this connection
    // the dock updates its panel whenever the position in the undo stack changes.
    connect(m_tour->undo(), &QUndoStack::indexChanged, m_dock, &DockWidgetProperties::updateValues);
    FhCustomPropsWidgets *rows = panel->customProperties();
    // The definitions are held by the master node for the whole tour, so they are checked there
    // and not on the hotspot.
    HlvConfigPanorama *master = m_tour->project()->masterNode()->config();
    // Reads the rows at the time of the call, so QTRY_COMPARE can call it repeatedly until the
    // rows have been rebuilt.
    const auto rowNames = [rows] {
        QStringList names;
        for (const FhCustomPropEdit *edit : rows->edits())
            names << edit->varName();
        return names;
    };
    FhAsker::clearRecorded();

    if (action == QLatin1String("add")) {
        // Installed before the click for the same reason as with the title dialog: the click does
        // not return while the modal dialog is open. The input fields are found by object name, so
        // renaming one in the dialog breaks this case.
        auto watch = FhTest::onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            QVERIFY(dialog);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("description")), QStringLiteral("Colour"));
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("variableName")), QStringLiteral("colour"));
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("defaultText")), QStringLiteral("red"));
            QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
        });
        QTest::mouseClick(panel->addCustomPropertyButton(), Qt::LeftButton);
        QVERIFY(watch.fired());
        QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
        const HlvConfigPanoramaCustomProperty *added = master->customPropertyByName(QStringLiteral("colour"));
        QVERIFY(added);
        // A property of hotspots, shown as a row of this panel.
        QCOMPARE(added->propertyType(), 1);
        QCOMPARE(added->defaultValue(), QStringLiteral("red"));
        // A new definition goes to the end of the list, so its row comes after the two existing
        // ones.
        QTRY_COMPARE(rowNames(), (QStringList{"spot", "weight", "colour"}));
        m_tour->undo()->undo();
        QVERIFY(!master->customPropertyByName(QStringLiteral("colour")));
        QTRY_COMPARE(rowNames(), (QStringList{"spot", "weight"}));
        return;
    }

    FhCustomPropLabel *label = rows->labels().value(0);
    QVERIFY(label && label->varName() == QLatin1String("spot"));
    QTRY_VERIFY(label->isVisible());
    FhTest::TextAnswers prompt({QStringLiteral("Place")});
    // The menu blocks like a dialog does, so its entry is chosen from a callback. Making the
    // action active and pressing Return goes the way of a keyboard user and also closes the menu;
    // an action that is not in the menu would leave the undo stack empty and fail below.
    FhTest::ModalWatcher menuWatcher = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        QVERIFY(menu);
        for (QAction *a : menu->actions()) {
            if (a->text() == action) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
    });
    // The event is sent to the label directly, with the local position and the matching global
    // one. sendEvent() handles it before it returns and does not take ownership, so the event can
    // be a local variable and the menu has been dealt with by the next line.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(label, &event);
    QVERIFY(menuWatcher.fired());
    QCOMPARE(m_tour->undoTexts().value(0), undoText);
    QCOMPARE(m_tour->undoTexts().size(), 1);

    // Looked up after the action, since deleting removes the definition; null is the expected
    // result in that row.
    const HlvConfigPanoramaCustomProperty *spot = master->customPropertyByName(QStringLiteral("spot"));
    if (action == QLatin1String("Delete Custom Property")) {
        QVERIFY(!spot);
        QTRY_COMPARE(rowNames(), QStringList{"weight"});
        // The hotspot's values go with the definition.
        QCOMPARE(storedValues(QStringLiteral("h1")), QString());
        m_tour->undo()->undo();
        // Searched for again, because the pointer from before the undo is null.
        QVERIFY(master->customPropertyByName(QStringLiteral("spot")));
        // Undo brings the definition back at the end of the list.
        QTRY_VERIFY(rowNames().contains(QStringLiteral("spot")) && rowNames().size() == 2);
        // One undo restores the definition and the value that the hotspot lost with it, as both
        // went in the same step.
        QCOMPARE(storedValues(QStringLiteral("h1")), QStringLiteral("spot=Door"));
        return;
    }
    QVERIFY(spot);
    // The prepared answer "Place" must land in the field that was chosen, while the other one
    // keeps its old text. Checking both catches an entry that writes to the wrong field.
    const bool description = action == QLatin1String("Edit Description");
    QCOMPARE(spot->description(), description ? QStringLiteral("Place") : QStringLiteral("Spot"));
    QCOMPARE(spot->defaultValue(), description ? QStringLiteral("none") : QStringLiteral("Place"));
    if (description)
        QTRY_COMPARE(rows->labels().value(0)->text(), QStringLiteral("Place:"));
    // The hotspot keeps its own value.
    QCOMPARE(storedValues(QStringLiteral("h1")), QStringLiteral("spot=Door"));
}

// Creates the application object and runs the private slots as test functions, with the _data
// slots supplying their rows. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TstHotspotPropertiesWidget)
#include "tst_hotspotpropertieswidget.moc"
