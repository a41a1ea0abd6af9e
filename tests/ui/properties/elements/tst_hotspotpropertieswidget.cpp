// The hotspot panel inside the real Properties dock on a real tour: the user
// types into its fields, switches the link type and steps the spin boxes;
// the cases check the undo steps and their merge ids, the hotspot stored in
// the project document, and undo and redo.

#include "../../mainwindow/docktestfixture.h"
#include "dockwidgetproperties.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhtournodescombobox.h"
#include "fhtourtargetcombobox.h"
#include "hotspotpropertieswidget.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhmultilineinputdialog.h"
#include "propertypanels.h"
#include "skin.h"
#include "skinelement.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A skin file whose hotspot templates carry these ids; an id with a "/" is a
// hotspot inside a container of the first part's name.
bool writeSkin(const QString &path, const QStringList &templateIds)
{
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    skin->selfRef = skin;
    skin->reset();
    for (const QString &id : templateIds) {
        SkinElementSPtr parent = skin->root;
        QString name = id;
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
    return skin->save(path, false) == 0;
}

} // namespace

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

private:
    void load(const QStringList &nodeHotspots, const QStringList &masterHotspots = {},
              const QString &masterExtra = {});
    HotspotPropertiesWidget *show(FhPanoramaElement *element);
    // The child text of the stored hotspot with this id.
    QString stored(const QString &id, const QString &path) const;
    void typeInto(QLineEdit *edit, const QString &text);
    // The merge id of the last step; an id change of a point hotspot is a
    // macro whose first step carries it.
    int lastCommandId() const
    {
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        if (!c)
            return -2;
        return c->childCount() > 0 ? c->child(0)->id() : c->id();
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    DockWidgetProperties *m_dock = nullptr;
};

void TstHotspotPropertiesWidget::init()
{
    m_settings.clear();
    QSettings().setValue(QStringLiteral("general/units"), 0);
    m_tour = std::make_unique<DockFixture::Tour>();
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
}

void TstHotspotPropertiesWidget::cleanup()
{
    delete m_dock;
    m_dock = nullptr;
    for (int n = 0; n <= 14; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
    m_tour.reset();
}

void TstHotspotPropertiesWidget::load(const QStringList &nodeHotspots, const QStringList &masterHotspots,
                                      const QString &masterExtra)
{
    using namespace DockFixture;
    const QString master = (masterHotspots.isEmpty() ? QString() : hotspots(masterHotspots)) + masterExtra;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), hotspots(nodeHotspots)), node(QStringLiteral("n2"))},
                                 master)));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 820);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
}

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
    QCOMPARE(lastCommandId(), 24);
    QCOMPARE(stored(QStringLiteral("Door"), QStringLiteral("url")), QStringLiteral("https://a.example"));

    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("linktype")), QStringLiteral("url"));
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Point01"));
    m_tour->undo()->redo();
    QCOMPARE(stored(QStringLiteral("Door"), QStringLiteral("id")), QStringLiteral("Door"));
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Door"));
}

void TstHotspotPropertiesWidget::masterHotspotGoesToTheMasterNode()
{
    load({}, {DockFixture::point(QStringLiteral("m1"), QStringLiteral("{n2}"))});
    FhPanoramaElement *h = m_tour->element(QStringLiteral("master"), 0);
    QVERIFY(h);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    typeInto(panel->idEdit(), QStringLiteral("m2"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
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
    type->setCurrentIndex(index);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 28);
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("linktype")), toKeyword);
    // An empty url is left out of the stored hotspot.
    QCOMPARE(stored(QStringLiteral("h1"), QStringLiteral("url")), url.isEmpty() ? QStringLiteral("<none>") : url);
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
    QCOMPARE(items, (QStringList{"URL", "Tour Node"}));
    QVERIFY(panel->useDefaultColor()->isVisible());
    QVERIFY(!panel->panSpin()->isVisible());
    QVERIFY(!panel->backgroundButton()->isEnabled());

    // Turning the default colours off is one colour step and opens the buttons.
    QTest::mouseClick(panel->useDefaultColor(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 35);
    QVERIFY(panel->backgroundButton()->isEnabled());
    QCOMPARE(stored(QStringLiteral("poly1"), QStringLiteral("polygon/usedefaultcolor")), QStringLiteral("0"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("hotspotpropertieswidget-polygon"));
}

void TstHotspotPropertiesWidget::distanceInFeetKeepsTheStoredMetres()
{
    QSettings().setValue(QStringLiteral("general/units"), 1);
    const QString xml = QStringLiteral("<hotspot><type>point</type><id>d1</id><url>{n2}</url><linktype>node</linktype>"
                                       "<distance>10</distance><distanceauto>0</distanceauto></hotspot>");
    load({xml});
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(h);
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QCOMPARE(panel->distanceSpin()->suffix(), QStringLiteral("ft"));
    QCOMPARE(panel->distanceSpin()->text(), QStringLiteral("32.81ft"));
    QVERIFY(panel->distanceSpin()->isEnabled());

    // Another edit sends what the spin box shows: the metres stay exact.
    typeInto(panel->idEdit(), QStringLiteral("d2"));
    QCOMPARE(lastCommandId(), 24);
    QCOMPARE(h->distance(), 10.0);

    // A real change of the feet is stored in metres.
    panel->distanceSpin()->setFocus();
    panel->distanceSpin()->selectAll();
    QTest::keyClicks(panel->distanceSpin(), QStringLiteral("50"));
    QTest::keyClick(panel->distanceSpin(), Qt::Key_Return);
    QCOMPARE(lastCommandId(), 16);
    QVERIFY(qAbs(h->distance() - 50 / 3.28084) < 1e-9);
}

void TstHotspotPropertiesWidget::panStepsMergeIntoOneStep()
{
    load({DockFixture::point(QStringLiteral("p1"), QStringLiteral("https://a.example"), QStringLiteral("url"), 10)});
    auto *h = qobject_cast<FhPanoramaElementPointHotspot *>(m_tour->element(QStringLiteral("n1"), 0));
    HotspotPropertiesWidget *panel = show(h);
    QVERIFY(panel);
    QDoubleSpinBox *pan = panel->panSpin();
    pan->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pan, Qt::Key_Up);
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
    QCOMPARE(lastCommandId(), 18);
    QCOMPARE(h->pan(), 10.0);
}

void TstHotspotPropertiesWidget::targetViewText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("view");
    QTest::newRow("three numbers") << "" << "10/-5/70" << QList<double>{10, -5, 70};
    QTest::newRow("two numbers keep the view") << "" << "10/-5" << QList<double>{1, 2, 3};
    QTest::newRow("empty clears the view") << "1.0/2.0/3.0" << "" << QList<double>{0, 0, 0};
}

void TstHotspotPropertiesWidget::targetViewText()
{
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QList<double>, view);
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
    // The target box takes its text when the user leaves it.
    target->setFocus();
    target->lineEdit()->selectAll();
    QTest::keyClicks(target->lineEdit(), text);
    if (text.isEmpty())
        QTest::keyClick(target->lineEdit(), Qt::Key_Delete);
    panel->idEdit()->setFocus();
    if (start == text) {
        QVERIFY(m_tour->undoTexts().isEmpty());
        return;
    }
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 31);
    QCOMPARE(h->target(), text);
    QCOMPARE((QList<double>{h->nextPan(), h->nextTilt(), h->nextFov()}), view);
    QCOMPARE(stored(QStringLiteral("t1"), QStringLiteral("next/fov")), QString::number(view.at(2)));
}

void TstHotspotPropertiesWidget::duplicateIdIsFlaggedAndMadeUnique()
{
    using DockFixture::point;
    load({point(QStringLiteral("Point01"), QStringLiteral("a"), QStringLiteral("url")),
          point(QStringLiteral("Point01"), QStringLiteral("b"), QStringLiteral("url")),
          point(QStringLiteral("Point01-1"), QStringLiteral("c"), QStringLiteral("url"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QVERIFY(panel->idWarning()->isVisible());
    QTest::mouseClick(panel->idWarning(), Qt::LeftButton);
    QCOMPARE(panel->idEdit()->text(), QStringLiteral("Point01-2"));
    QCOMPARE(m_tour->element(QStringLiteral("n1"), 0)->id(), QStringLiteral("Point01-2"));
    QVERIFY(!panel->idWarning()->isVisible());
}

void TstHotspotPropertiesWidget::skinTemplatesOfAllOutputsListedOnce()
{
    QTemporaryDir dir;
    QVERIFY(writeSkin(dir.filePath(QStringLiteral("a.fhsk")),
                      {QStringLiteral("ht_node_big"), QStringLiteral("menu/ht_info_small")}));
    QVERIFY(writeSkin(dir.filePath(QStringLiteral("b.fhsk")),
                      {QStringLiteral("ht_node_big"), QStringLiteral("ht_url_red")}));
    QString outputs;
    for (const char *skin : {"a.fhsk", "gone.fhsk", "b.fhsk"})
        outputs += QStringLiteral("<htmlcss><filename>out/index.html</filename><skinfile>%1</skinfile></htmlcss>")
                       .arg(dir.filePath(QLatin1String(skin)));
    load({DockFixture::point(QStringLiteral("Point01"), QStringLiteral("https://a.example"), QStringLiteral("url"))},
         {}, QStringLiteral("<output>%1</output>").arg(outputs));
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QComboBox *box = panel->skinIdBox();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Breadth first per skin, a template named in two skins once, a missing skin skipped.
    QCOMPARE(items, (QStringList{QString(), QStringLiteral("ht_node_big"), QStringLiteral("ht_info_small"),
                                 QStringLiteral("ht_url_red")}));
    QCOMPARE(box->lineEdit()->placeholderText(), QStringLiteral("ht_url"));

    // Picking a template is one step; listing again keeps what the box shows.
    box->setCurrentIndex(3);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 25);
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("skinid")), QStringLiteral("ht_url_red"));
    QVERIFY(QMetaObject::invokeMethod(panel, "readHotspotTemplates"));
    QCOMPARE(box->currentText(), QStringLiteral("ht_url_red"));
    QCOMPARE(m_tour->undoTexts().size(), 1);
}

void TstHotspotPropertiesWidget::titleChoiceOfNodeLinks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("editable");
    QTest::newRow("custom title starts from the target's title") << "$(ut)" << "Custom Title" << "n2" << true;
    QTest::newRow("user data title of the target") << "My title" << "User Data Title (Target)" << "$(ut)" << false;
    QTest::newRow("old form reads as the user data title") << "$ut" << "Custom Title" << "n2" << true;
}

void TstHotspotPropertiesWidget::titleChoiceOfNodeLinks()
{
    QFETCH(QString, title);
    QFETCH(QString, choice);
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
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Hall"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(this->stored(QStringLiteral("t1"), QStringLiteral("title")), QStringLiteral("Hall"));

    // The editor dialog opens on the box's title; an unchanged text sends nothing.
    for (const QString &text : {QStringLiteral("Hall"), QStringLiteral("Great **Hall**")}) {
        const int steps = m_tour->undo()->count();
        auto watch = FhTest::onNextModal([text](QWidget *modal) {
            auto *dialog = qobject_cast<FhMultiLineInputDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Enter Title"));
            QCOMPARE(dialog->plainEdit()->toPlainText(), QStringLiteral("Hall"));
            dialog->plainEdit()->setPlainText(text);
            QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
        });
        QTest::mouseClick(panel->titleEditButton(), Qt::LeftButton);
        QVERIFY(watch.fired());
        QCOMPARE(m_tour->undo()->count(), steps + (text == QLatin1String("Hall") ? 0 : 1));
    }
    QCOMPARE(this->stored(QStringLiteral("t1"), QStringLiteral("title")), QStringLiteral("Great **Hall**"));
    QCOMPARE(box->currentText(), QStringLiteral("Great **Hall**"));
}

void TstHotspotPropertiesWidget::titleEditorOfOtherLinks()
{
    load({DockFixture::point(QStringLiteral("Point01"), QStringLiteral("https://a.example"), QStringLiteral("url"))});
    HotspotPropertiesWidget *panel = show(m_tour->element(QStringLiteral("n1"), 0));
    QVERIFY(panel);
    QVERIFY(panel->titleEditor()->isVisible());
    QVERIFY(!panel->titleBox()->isVisible());
    QVERIFY(!panel->titleEditButton()->isVisible());
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("Point01 title"));
    typeInto(panel->titleEdit(), QStringLiteral("Point01 title"));
    QVERIFY(m_tour->undoTexts().isEmpty());
    typeInto(panel->titleEdit(), QStringLiteral("Kitchen"));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Hotspot")});
    QCOMPARE(lastCommandId(), 26);
    QCOMPARE(stored(QStringLiteral("Point01"), QStringLiteral("title")), QStringLiteral("Kitchen"));
    m_tour->undo()->undo();
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("Point01 title"));
}

QTEST_MAIN(TstHotspotPropertiesWidget)
#include "tst_hotspotpropertieswidget.moc"
