// The map panel inside the real Properties dock on a real tour with a floor
// plan and web maps: the user types ids, titles and coordinates, steps spin
// boxes, picks providers, styles and files, switches to several layers and
// clears the limits; the cases check the rows shown, the undo steps and
// their merge ids, the stored map, undo and redo, and the refusals.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhapplicationservices.h"
#include "fhcolorbutton.h"
#include "fhfilelabel.h"
#include "fhtagswidget.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanoramafloorplans.h"
#include "maplayersedittable.h"
#include "mappropertieswidget.h"
#include "propertypanels.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Maps loaded without a template of their own are expected to show this one, and it is the only
// entry offered while the template history is empty. It is also what undo and refused edits go
// back to.
const QString OsmTemplate = QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png");

// The id also gives the title and the file, so plan1 is titled "plan1 title" and uses
// plans/plan1.png, one of the images load() creates. The extra XML goes in as further children of
// the map.
QString plan(const QString &id, const QString &more = QString())
{
    return QStringLiteral("<floorplan><id>%1</id><type>file</type><floorplantitle>%1 title</floorplantitle>"
                          "<floorplanfilename>plans/%1.png</floorplanfilename>%2</floorplan>")
        .arg(id, more);
}

// Takes the stored provider keyword, such as googlemap, not the name shown in the box, such as
// Google Maps. Both arguments are filled in one pass, so percent signs inside the extra XML are
// left alone.
QString web(const QString &id, const QString &provider, const QString &more = QString())
{
    return QStringLiteral("<floorplan><id>%1</id><type>web</type><floorplantitle>%1 title</floorplantitle>"
                          "<mapprovider>%2</mapprovider>%3</floorplan>")
        .arg(id, provider, more);
}

// The zoom is filled in a second pass, which replaces the lowest marker still present. Name and
// style must therefore not contain a percent sign followed by a digit.
QString layer(const QString &name, const QString &style, int zoom = 18)
{
    return QStringLiteral("<maplayer><name>%1</name><templateorstyle>%2</templateorstyle><maxzoom>%3</maxzoom>"
                          "</maplayer>")
        .arg(name, style)
        .arg(zoom);
}

// Answers the file dialogs of the shared widgets from a queue.
struct FileAnswers : FhApplicationServices
{
    QString buildRevision() const override { return QStringLiteral("1"); }
    int units() const override { return 0; }
    bool chooseFile(const FhFileDialogRequest &, QString &answer) override
    {
        // Each dialog consumes one answer in order. An empty queue yields an empty path, since
        // takeFirst() must not be called on an empty list.
        answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return true;
    }
    // A case queues its answers before the click that opens the dialog; init() empties the queue
    // so that a failed case leaves nothing behind for the next one.
    QStringList answers;
};

// Replaces the whole text as a user would and finishes the edit with Return, which is what makes
// the panel take the value.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no keys, so the selected old text would stay. Delete is what
    // really empties the field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Works for non-empty text only, as it has no Delete step. The digits arrive one by one, so typing
// 275 can pass through 2 and 27 before the final value; the north case checks that this still
// makes one undo step.
void typeIntoSpin(QAbstractSpinBox *spin, const QString &text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

QStringList layerTexts(HlvConfigPanoramaFloorplanItem *map)
{
    QStringList list;
    for (const HlvConfigPanoramaMapLayer *l : map->mapLayers())
        list << QStringLiteral("%1|%2|%3").arg(l->name(), l->templateOrStyle()).arg(l->maxZoom());
    return list;
}

// Keeps the order of the box, so the comparisons also fail when entries are merely rearranged.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Returns the texts asked since load() cleared the record, in order. Comparing the whole list
// catches an extra or repeated warning as well as a missing one.
QStringList warnings()
{
    QStringList texts;
    for (const FhAsker::Request &r : FhAsker::recorded())
        texts << r.text;
    return texts;
}

} // namespace

// A case loads maps written by plan() and web(), edits the active one through the panel's own
// widgets, lets the event loop turn with settle() and then compares the undo stack, the XML read
// by stored() and the recorded warnings. Slots ending in _data supply the rows for the slot of the
// same name; the values in a row must follow the order of its columns.
class TstMapPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void floorplanEditsAreOneStepEach_data();
    void floorplanEditsAreOneStepEach();
    void floorplanFileIsPickedOrRefused_data();
    void floorplanFileIsPickedOrRefused();
    void webMapRowsFollowProvider_data();
    void webMapRowsFollowProvider();
    void webMapEditsAreOneStepEach_data();
    void webMapEditsAreOneStepEach();
    void refusedEditsRestoreTheStoredValue_data();
    void refusedEditsRestoreTheStoredValue();
    void mapboxWithoutTokenWarnsAndStillApplies_data();
    void mapboxWithoutTokenWarnsAndStillApplies();
    void acceptedTemplatesJoinTheHistory_data();
    void acceptedTemplatesJoinTheHistory();
    void pickedTemplateAppliesWhenTheEditFinishes();
    void switchingToSeveralLayersSeedsTheFirst_data();
    void switchingToSeveralLayersSeedsTheFirst();
    void clearingTheLimits();
    void stepsMergeOnlyWithinOneMap();
    void toolButtonsAskTheTourMap();

private:
    // The first argument is the XML of one or more maps joined together, the second the id of the
    // one to show. Extra XML is placed ahead of the maps in the same list. Null means the panel
    // did not come up for that map.
    MapPropertiesWidget *load(const QString &maps, const QString &active, const QString &floorplansExtra = {});
    QString stored(const QString &id, const QString &key) const;
    // Looks the map up by id on each call, so a pointer is not kept across edits and undo.
    HlvConfigPanoramaFloorplanItem *map(const QString &id) const
    {
        return m_tour->project()->floorplanById(id);
    }
    int lastCommandId() const
    {
        // On an empty stack the index is -1 and the command null, giving -2, which no comparison
        // here expects. For a macro this is the id of the macro itself, not of its children.
        const QUndoCommand *c = m_tour->undo()->command(m_tour->undo()->count() - 1);
        return c ? c->id() : -2;
    }
    // The dock refreshes the panel after each step on the next turn of the loop.
    void settle() { QTest::qWait(1); }

    FhTest::IsolatedSettings m_settings;
    // Holds the tour's file name and the plan images; its destructor removes the folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // A child of the tour's window, created in load() and deleted in cleanup() ahead of that
    // window.
    DockWidgetProperties *m_dock = nullptr;
    // A plain member, so it outlives each case. It serves as the application services only between
    // init() and cleanup().
    FileAnswers m_files;
};

void TstMapPropertiesWidget::init()
{
    m_settings.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_tour = std::make_unique<DockFixture::Tour>();
    // Has to come before load(), which constructs the dock that hands out the panels.
    registerPropertyPanels(&DockWidgetProperties::registerPanel);
    FhApplicationServices::setInstance(&m_files);
    m_files.answers.clear();
}

void TstMapPropertiesWidget::cleanup()
{
    // The order matters: the dock uses the tour's controller and window, and the tour's file name
    // points into the temporary folder, so they go in the sequence dock, tour, folder.
    delete m_dock;
    m_dock = nullptr;
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
    m_dir.reset();
    // Takes the services pointer back so that it does not refer to this object after the case.
    FhApplicationServices::setInstance(nullptr);
}

MapPropertiesWidget *TstMapPropertiesWidget::load(const QString &maps, const QString &active,
                                                 const QString &floorplansExtra)
{
    using namespace DockFixture;
    const QString master = QStringLiteral("<floorplans>%1%2</floorplans>").arg(floorplansExtra, maps);
    if (!m_tour->load(tourXml({node(QStringLiteral("n1"))}, master)))
        return nullptr;
    // Naming the tour inside the temporary folder gives relative paths a base: an image picked by
    // its absolute path is later expected to be stored as plans/other.png.
    m_tour->project()->setFileName(m_dir->filePath(QStringLiteral("tour.xml")));
    // Saving an image does not create folders, so plans has to exist first.
    QDir(m_dir->path()).mkpath(QStringLiteral("plans"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // The refusal case relies on gone.png not being in this list.
    for (const char *name : {"plan1", "plan2", "other"})
        image.save(m_dir->filePath(QStringLiteral("plans/%1.png").arg(QLatin1String(name))));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(520, 900);
    m_tour->window.show();
    // The row checks use isVisible(), which stays false for widgets in a window that has not been
    // shown.
    if (!QTest::qWaitForWindowExposed(&m_tour->window))
        return nullptr;
    m_tour->project()->setActiveMap(active, true);
    auto *panel = qobject_cast<MapPropertiesWidget *>(m_dock->panel(PropertiesPanelMap));
    // Also compares the panel's map with the requested one, so a case cannot go on with the right
    // panel showing the wrong map.
    if (!panel || m_dock->currentWidget() != panel || panel->activeMap() != map(active))
        return nullptr;
    // Drops anything asked while loading, so that warnings() reports only what the case itself
    // causes.
    FhAsker::clearRecorded();
    return panel;
}

QString TstMapPropertiesWidget::stored(const QString &id, const QString &key) const
{
    // The document is read directly, without writing the elements first, so an edit has to have
    // reached the XML by the time a case looks.
    const QDomNodeList list = m_tour->project()->document().elementsByTagName(QStringLiteral("floorplan"));
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement f = list.at(i).toElement();
        if (f.firstChildElement(QStringLiteral("id")).text() != id)
            continue;
        const QDomElement e = f.firstChildElement(key);
        return e.isNull() ? QStringLiteral("<none>") : e.text();
    }
    return QStringLiteral("<no map>");
}

void TstMapPropertiesWidget::floorplanEditsAreOneStepEach_data()
{
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("undoText");
    // The expected merge id of the step, compared with lastCommandId().
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("was"); // what undo writes back

    // Format 1 is PNG, the state in which the crisp edges box is enabled and the quality field is
    // not.
    const QString png = QStringLiteral("<floorplanoutputformat>1</floorplanoutputformat>");
    QTest::newRow("title") << QString() << "title" << "Modify Map Title" << 2 << "floorplantitle" << "Ground Floor" << "plan1 title";
    QTest::newRow("typed north, keystrokes merge")
        << QString() << "north" << "Modify Map North" << 3 << "floorplannorth" << "275" << "0";
    // The field shows "not set" before the edit, and the map may have no scale element at all;
    // undo then writes an explicit 0.
    QTest::newRow("width from not set") << QString() << "width" << "Modify Map Scale" << 11 << "floorplanscale"
                                        << "12.5" << "0";
    // The case types "48 30 S": 30 minutes are half a degree, giving 48.5, and south makes it
    // negative. The result is kept with eight decimals.
    QTest::newRow("latitude in degrees and minutes")
        << QString() << "latitude" << "Modify Map Latitude" << 6 << "floorplanlatitude" << "-48.50000000" << "";
    // The case types "12m". With no degrees in front, the number is read as 12 degrees and not as
    // 12 minutes, which would be 0.2.
    QTest::newRow("lone number with a minute mark is degrees")
        << QString() << "longitude" << "Modify Map Longitude" << 7 << "floorplanlongitude" << "12.00000000" << "";
    // The value -1 stands for never decided and is shown as the partial state. One click from
    // there goes to checked, stored as 1.
    QTest::newRow("anchor from partial") << QString() << "anchor" << "Modify Map Anchor Nodes" << 9
                                         << "floorplananchornodes" << "1" << "-1";
    QTest::newRow("png, two toggles one step")
        << QString() << "png" << "Modify Map Output Format" << 12 << "floorplanoutputformat" << "1" << "0";
    QTest::newRow("quality slider") << QString() << "quality" << "Modify Map Output Quality" << 13
                                    << "floorplanoutputquality" << "91" << "90";
    // The only row that starts from a PNG map, since the box cannot be clicked for other formats.
    QTest::newRow("crisp edges of a png") << png << "crisp" << "Modify Map Output Rendering" << 14
                                          << "floorplanoutputcrispedges" << "1" << "0";
    QTest::newRow("background colour") << QString() << "colour" << "Modify Map Output Background Color" << 15
                                       << "floorplanoutputbackgroundcolor" << "#ff0000" << "#ffffff";
    QTest::newRow("tag typed") << QString() << "tag" << "Modify Map Tags" << 5 << "floorplantags" << "kitchen" << "";
}

void TstMapPropertiesWidget::floorplanEditsAreOneStepEach()
{
    QFETCH(QString, more);
    QFETCH(QString, edit);
    QFETCH(QString, undoText);
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, after);
    QFETCH(QString, was);
    // A web map is loaded next to the plan, so the rows shown and the value stored have to belong
    // to the active map and not merely to the only one.
    MapPropertiesWidget *panel = load(plan(QStringLiteral("plan1"), more) + web(QStringLiteral("web1"),
                                                                               QStringLiteral("openstreetmap")),
                                      QStringLiteral("plan1"));
    QVERIFY(panel);
    QVERIFY(panel->fileEdit()->isVisible());
    QVERIFY(!panel->providerBox()->isVisible());
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("plan1 title"));
    QCOMPARE(panel->widthSpin()->text(), QStringLiteral("not set"));
    QCOMPARE(panel->anchorBox()->checkState(), Qt::PartiallyChecked);
    // Rows pass extra XML only to start from PNG, so non-empty text is taken as PNG. A row with
    // other extra XML would need a different test here.
    const bool png = !more.isEmpty();
    // Quality and crisp edges exclude each other: PNG enables the second, other output the first.
    QCOMPARE(panel->qualitySpin()->isEnabled(), !png);
    QCOMPARE(panel->crispEdgesBox()->isEnabled(), png);
    if (edit == QLatin1String("title"))
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mappropertieswidget_floorplan"));
    const QString before = stored(QStringLiteral("plan1"), key);
    // A freshly loaded map may lack the element, while undo writes the default out. Both count as
    // the starting value here, but after undo only the written one is accepted.
    QVERIFY(before == was || before == QLatin1String("<none>"));

    if (edit == QLatin1String("title")) {
        typeInto(panel->titleEdit(), after);
    } else if (edit == QLatin1String("north")) {
        typeIntoSpin(panel->northSpin(), after);
    } else if (edit == QLatin1String("width")) {
        typeIntoSpin(panel->widthSpin(), after);
    } else if (edit == QLatin1String("latitude")) {
        typeInto(panel->latitudeEdit(), QStringLiteral("48 30 S"));
        // Checked before settle(): finishing the edit must rewrite the field at once to the same
        // form that is stored.
        QCOMPARE(panel->latitudeEdit()->text(), after);
    } else if (edit == QLatin1String("longitude")) {
        typeInto(panel->longitudeEdit(), QStringLiteral("12m"));
        QCOMPARE(panel->longitudeEdit()->text(), after);
    } else if (edit == QLatin1String("anchor")) {
        QTest::mouseClick(panel->anchorBox(), Qt::LeftButton);
    } else if (edit == QLatin1String("png")) {
        QTest::mouseClick(panel->pngButton(), Qt::LeftButton);
    } else if (edit == QLatin1String("quality")) {
        panel->qualitySlider()->setFocus();
        // One key press moves the slider from 90 to 91, and the spin box has to follow it.
        QTest::keyClick(panel->qualitySlider(), Qt::Key_Right);
        QCOMPARE(panel->qualitySpin()->value(), 91);
    } else if (edit == QLatin1String("crisp")) {
        QTest::mouseClick(panel->crispEdgesBox(), Qt::LeftButton);
    } else if (edit == QLatin1String("colour")) {
        // The handler has to be in place before the click, because the click does not return until
        // the modal dialog closes. A failing check inside it leaves only the handler, so the case
        // also confirms afterwards that it fired.
        auto watch = FhTest::onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->testOption(QColorDialog::ShowAlphaChannel));
            dialog->setCurrentColor(Qt::red);
            dialog->accept();
        });
        QTest::mouseClick(panel->backgroundButton(), Qt::LeftButton);
        QVERIFY(watch.fired());
    } else if (edit == QLatin1String("tag")) {
        QComboBox *box = panel->tagsWidget()->comboBox();
        box->setFocus();
        QTest::keyClicks(box, after);
        // The comma finishes the tag and is not part of it: the stored text is "kitchen".
        QTest::keyClick(box, Qt::Key_Comma);
    }
    settle();

    // Comparing the whole list proves that the edit made exactly one step, even where several keys
    // or signals were involved.
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    QCOMPARE(lastCommandId(), code);
    QCOMPARE(stored(QStringLiteral("plan1"), key), after);
    // Switching to PNG swaps the two fields: crisp edges becomes available and quality does not.
    if (edit == QLatin1String("png")) {
        QVERIFY(panel->crispEdgesBox()->isEnabled());
        QVERIFY(!panel->qualitySpin()->isEnabled());
    }
    if (edit == QLatin1String("anchor")) {
        // Once set, the box no longer offers the partial state.
        QVERIFY(!panel->anchorBox()->isTristate());
    }
    m_tour->undo()->undo();
    settle();
    QCOMPARE(stored(QStringLiteral("plan1"), key), was);
    // Redo has to give the same text as the edit did, so a step that restores only one direction
    // fails.
    m_tour->undo()->redo();
    settle();
    QCOMPARE(stored(QStringLiteral("plan1"), key), after);
}

void TstMapPropertiesWidget::floorplanFileIsPickedOrRefused_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("warning");
    QTest::newRow("existing file") << "plans/other.png" << "plans/other.png" << QString();
    // The refused file must leave the old path both in the XML and in the field, and add no undo
    // step.
    QTest::newRow("missing file refused") << "plans/gone.png" << "plans/plan1.png"
                                          << "The file you entered does not exist!";
}

void TstMapPropertiesWidget::floorplanFileIsPickedOrRefused()
{
    QFETCH(QString, answer);
    QFETCH(QString, after);
    QFETCH(QString, warning);
    MapPropertiesWidget *panel = load(plan(QStringLiteral("plan1")), QStringLiteral("plan1"));
    QVERIFY(panel);
    QCOMPARE(panel->fileEdit()->filePath, QStringLiteral("plans/plan1.png"));
    // The dialog answers with an absolute path, whereas the expected value is relative to the
    // tour's folder. It has to be queued before the click, or the dialog would return an empty
    // path.
    m_files.answers << m_dir->filePath(answer);
    QTest::mouseClick(panel->fileEdit()->openButton, Qt::LeftButton);
    settle();
    QCOMPARE(warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QCOMPARE(stored(QStringLiteral("plan1"), QStringLiteral("floorplanfilename")), after);
    QCOMPARE(panel->fileEdit()->filePath, after);
    // A refusal leaves the stack empty, so there is a merge id to compare only when the file was
    // accepted.
    QCOMPARE(m_tour->undoTexts(),
             warning.isEmpty() ? QStringList{QStringLiteral("Modify Map File")} : QStringList());
    if (warning.isEmpty())
        QCOMPARE(lastCommandId(), 4);
}

void TstMapPropertiesWidget::webMapRowsFollowProvider_data()
{
    QTest::addColumn<QString>("mapXml");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("styleEnabled");
    // Visible rows: t URL template, l layer choice, k access token, s style
    // URL, g Google key, c custom style code, 9/5/1 the layer table.
    QTest::addColumn<QString>("rows");

    // The style list for Mapbox. The Custom rows pass it too, but there it only fills the column,
    // because the style box is hidden and its texts are not compared.
    const QStringList all{QStringLiteral("Streets"), QStringLiteral("Terrain"), QStringLiteral("Satellite")};
    // No marks at all: for this provider even the choice between one and several layers stays
    // hidden.
    QTest::newRow("openstreetmap") << web(QStringLiteral("m"), QStringLiteral("openstreetmap"))
                                   << "OpenStreetMap" << QStringList{QStringLiteral("Streets"), QStringLiteral("Terrain")}
                                   << "Streets" << true << "";
    QTest::newRow("google satellite")
        << web(QStringLiteral("m"), QStringLiteral("googlemap"), QStringLiteral("<mapstyle>satellite</mapstyle>"))
        << "Google Maps"
        << QStringList{QStringLiteral("Streets"), QStringLiteral("Hybrid"), QStringLiteral("Terrain"),
                       QStringLiteral("Satellite")}
        << "Satellite" << true << "lgc";
    // The stored provider is googlecustomstyle, yet the box shows the same Google Maps entry as
    // googlemap. The style code replaces the map type, so the style box is visible but disabled.
    QTest::newRow("google custom style shows google, style off")
        << web(QStringLiteral("m"), QStringLiteral("googlecustomstyle"),
               QStringLiteral("<googlecustomstylecode>[{}]</googlecustomstylecode>"))
        << "Google Maps"
        << QStringList{QStringLiteral("Streets"), QStringLiteral("Hybrid"), QStringLiteral("Terrain"),
                       QStringLiteral("Satellite")}
        << "Streets" << false << "lgc";
    // A style URL takes the place of the built-in styles, which again leaves the style box
    // disabled.
    QTest::newRow("mapbox with a style url")
        << web(QStringLiteral("m"), QStringLiteral("mapbox"),
               QStringLiteral("<mapkey>tok</mapkey><styleurl>mapbox://styles/a/b</styleurl>"))
        << "Mapbox" << all << "Streets" << false << "lks";
    // Compared with the row above, the layer table appears and the style URL row goes, since each
    // layer brings its own style.
    QTest::newRow("mapbox with several layers")
        << web(QStringLiteral("m"), QStringLiteral("mapbox"),
               QStringLiteral("<useMultiLayer>1</useMultiLayer>") + layer(QStringLiteral("A"), QStringLiteral("x")))
        << "Mapbox" << all << "Streets" << false << "lk5";
    QTest::newRow("custom single layer")
        << web(QStringLiteral("m"), QStringLiteral("custom")) << "Custom" << all << "Streets" << false << "lt";
    // The table replaces the URL template and the zoom field, so the mark t of the single layer
    // row is gone.
    QTest::newRow("custom several layers")
        << web(QStringLiteral("m"), QStringLiteral("custom"),
               QStringLiteral("<useMultiLayer>1</useMultiLayer>") + layer(QStringLiteral("A"), OsmTemplate))
        << "Custom" << all << "Streets" << false << "l9";
}

void TstMapPropertiesWidget::webMapRowsFollowProvider()
{
    QFETCH(QString, mapXml);
    QFETCH(QString, provider);
    QFETCH(QStringList, styles);
    QFETCH(QString, style);
    QFETCH(bool, styleEnabled);
    QFETCH(QString, rows);
    MapPropertiesWidget *panel = load(mapXml, QStringLiteral("m"));
    QVERIFY(panel);
    QVERIFY(!panel->fileEdit()->isVisible());
    QVERIFY(!panel->northSpin()->isVisible());
    QVERIFY(panel->providerBox()->isVisible());
    QCOMPARE(panel->providerBox()->currentText(), provider);
    QCOMPARE(panel->styleBox()->isVisible(), provider != QLatin1String("Custom"));
    if (panel->styleBox()->isVisible()) {
        QCOMPARE(itemTexts(panel->styleBox()), styles);
        QCOMPARE(panel->styleBox()->currentText(), style);
        QCOMPARE(panel->styleBox()->isEnabled(), styleEnabled);
        QCOMPARE(panel->styleLabel()->isEnabled(), styleEnabled);
    }
    // Widgets with the same letter form one row and must appear and disappear together. The digits
    // stand for layerTable() arguments, with 9 short for 99.
    const struct {
        char mark;
        QWidget *widget;
    } checks[] = {
        {'t', panel->urlTemplateBox()},      {'t', panel->maxZoomSpin()},      {'l', panel->singleLayerButton()},
        {'k', panel->accessTokenEdit()},     {'k', panel->mapboxStudioButton()}, {'s', panel->styleUrlEdit()},
        {'g', panel->googleApiKeyEdit()},    {'c', panel->customStyleEdit()},  {'c', panel->pasteStyleButton()},
        {'9', panel->layerTable(99)},        {'5', panel->layerTable(5)},      {'1', panel->layerTable(1)},
    };
    // Checks both directions: a widget whose letter is listed must be visible, and one whose
    // letter is missing must be hidden. The message names the row that differs.
    for (const auto &check : checks)
        QVERIFY2(check.widget->isVisible() == rows.contains(QLatin1Char(check.mark)),
                 qPrintable(QStringLiteral("row %1").arg(QLatin1Char(check.mark))));
    QVERIFY(panel->limitEdit(0)->isVisible());
    // Several layers are on exactly when a layer table is expected. The mark 1 is not considered
    // because no data row uses it; a Google row with several layers would have to add it.
    QCOMPARE(panel->multiLayerButton()->isChecked(), rows.contains(QLatin1Char('9')) || rows.contains(QLatin1Char('5')));
    if (QTest::currentDataTag() == QByteArrayLiteral("google satellite"))
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("mappropertieswidget_web"));
    // Choosing the provider shown again changes nothing.
    panel->providerBox()->setCurrentIndex(panel->providerBox()->findText(provider));
    // For the custom style row this also means that Google Maps, chosen again, does not turn the
    // map back into a plain googlemap. An empty stack further shows that filling the panel sent no
    // edits.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

void TstMapPropertiesWidget::webMapEditsAreOneStepEach_data()
{
    QTest::addColumn<QString>("mapXml");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("was"); // what undo writes back

    const QString osm = web(QStringLiteral("m"), QStringLiteral("openstreetmap"));
    const QString custom = web(QStringLiteral("m"), QStringLiteral("custom"));
    const QString google = web(QStringLiteral("m"), QStringLiteral("googlemap"));
    // The case types "m-_2" and the hyphen is dropped, leaving m_2.
    QTest::newRow("id") << osm << "id" << "Modify Map ID" << 1 << "id" << "m_2" << "m";
    QTest::newRow("provider") << osm << "provider" << "Modify Map Provider" << 16 << "mapprovider" << "custom" << "openstreetmap";
    // The stored word differs from the one shown: picking Terrain stores outdoors, and Streets is
    // streets.
    QTest::newRow("style") << osm << "style" << "Modify Map Style" << 17 << "mapstyle" << "outdoors" << "streets";
    // The map has no template in its XML, so the default is what undo writes back.
    QTest::newRow("template") << custom << "template" << "Modify Map URL Template" << 18 << "mapurltemplate"
                              << "https://t.example/{z}/{x}/{y}.png" << OsmTemplate;
    QTest::newRow("zoom step") << custom << "zoom" << "Modify Map Maximum Zoom" << 19 << "mapmaxzoom" << "17" << "18";
    // The angle brackets mark a special case and cannot clash with a real element name;
    // storedValue reads the key from the map list instead of from one map.
    QTest::newRow("google key") << google << "googlekey" << "Modify Google API Key" << 24 << "<floorplans>"
                                << "KEY1" << "";
    QTest::newRow("pasted style code") << google << "paste" << "Modify Google Custom Style Code" << 25
                                       << "googlecustomstylecode" << "[{\"a\":1}]" << "";
    // The four limits share one text separated by bars, north first, so a lone north limit gives
    // "48.2|||" and no limits give "|||".
    QTest::newRow("north limit") << osm << "limit" << "Modify Map Limits" << 26 << "maplimits" << "48.2|||" << "|||";
}

void TstMapPropertiesWidget::webMapEditsAreOneStepEach()
{
    QFETCH(QString, mapXml);
    QFETCH(QString, edit);
    QFETCH(QString, undoText);
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, after);
    QFETCH(QString, was);
    MapPropertiesWidget *panel = load(mapXml, QStringLiteral("m"));
    QVERIFY(panel);
    // The id is a parameter because the id edit renames the map in the middle of the case: the
    // same map is m before the edit and after undo, and m_2 after the edit and after redo.
    auto storedValue = [&](const QString &id) {
        // The key every map shares lives in the master's map list.
        if (key == QLatin1String("<floorplans>"))
            return m_tour->project()
                ->document()
                .documentElement()
                .lastChildElement(QStringLiteral("panorama"))
                .firstChildElement(QStringLiteral("floorplans"))
                .firstChildElement(QStringLiteral("googleapikey"))
                .text();
        return stored(id, key);
    };
    const QString before = storedValue(QStringLiteral("m"));
    QVERIFY(before == was || before == QLatin1String("<none>"));

    if (edit == QLatin1String("id")) {
        typeInto(panel->idEdit(), QStringLiteral("m-_2"));
        // The field must already show the cleaned id when the edit ends, not only after the
        // refresh.
        QCOMPARE(panel->idEdit()->text(), QStringLiteral("m_2"));
    } else if (edit == QLatin1String("provider")) {
        panel->providerBox()->setCurrentIndex(panel->providerBox()->findText(QStringLiteral("Custom")));
    } else if (edit == QLatin1String("style")) {
        panel->styleBox()->setCurrentIndex(panel->styleBox()->findText(QStringLiteral("Terrain")));
    } else if (edit == QLatin1String("template")) {
        typeInto(panel->urlTemplateBox()->lineEdit(), after);
    } else if (edit == QLatin1String("zoom")) {
        panel->maxZoomSpin()->setFocus();
        QTest::keyClick(panel->maxZoomSpin(), Qt::Key_Down);
    } else if (edit == QLatin1String("googlekey")) {
        typeInto(panel->googleApiKeyEdit(), after);
    } else if (edit == QLatin1String("paste")) {
        // The button reads the clipboard, so the text has to be there before the click.
        QGuiApplication::clipboard()->setText(after);
        QTest::mouseClick(panel->pasteStyleButton(), Qt::LeftButton);
    } else if (edit == QLatin1String("limit")) {
        typeInto(panel->limitEdit(0), QStringLiteral("48.2"));
    }
    settle();

    // After the id edit a lookup under m would give "<no map>", so the new id is used from here
    // on, except after undo.
    const QString id = edit == QLatin1String("id") ? after : QStringLiteral("m");
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    QCOMPARE(lastCommandId(), code);
    QCOMPARE(storedValue(id), after);
    // Choosing Custom has to bring up the URL template row, which the previous provider does not
    // show.
    if (edit == QLatin1String("provider"))
        QVERIFY(panel->urlTemplateBox()->isVisible());
    QVERIFY(warnings().isEmpty());
    m_tour->undo()->undo();
    settle();
    QCOMPARE(storedValue(QStringLiteral("m")), was);
    m_tour->undo()->redo();
    settle();
    QCOMPARE(storedValue(id), after);
}

void TstMapPropertiesWidget::refusedEditsRestoreTheStoredValue_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty id") << "id" << "" << "The ID must not be empty!";
    QTest::newRow("id of another map") << "id" << "web2" << "This ID is already assigned to another map!";
    // The map's own id is no clash with itself: no warning and no step either.
    QTest::newRow("own id again") << "id" << "web1" << "";
    // Only the column placeholder is missing, which shows that having two of the three is not
    // enough.
    QTest::newRow("template without {x}")
        << "template" << "https://t.example/{z}/{y}.png"
        << "Make sure that the URL template contains placeholders for the tile zoom level, column and row "
           "(\"{z}\", \"{x}\", \"{y}\").";
}

void TstMapPropertiesWidget::refusedEditsRestoreTheStoredValue()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    // The second map exists to own the id web2 that one of the rows tries to take.
    MapPropertiesWidget *panel = load(web(QStringLiteral("web1"), QStringLiteral("custom"))
                                          + web(QStringLiteral("web2"), QStringLiteral("openstreetmap")),
                                      QStringLiteral("web1"));
    QVERIFY(panel);
    // Comparing the whole tour as text catches any change a refused edit might leave, not just one
    // in the edited element.
    const QString xmlBefore = m_tour->project()->projectToString();
    if (edit == QLatin1String("id")) {
        typeInto(panel->idEdit(), typed);
        // Checked before settle(), so the refusal itself has to put the old id back.
        QCOMPARE(panel->idEdit()->text(), QStringLiteral("web1"));
    } else {
        typeInto(panel->urlTemplateBox()->lineEdit(), typed);
        QCOMPARE(panel->urlTemplateBox()->currentText(), OsmTemplate);
    }
    settle();
    QCOMPARE(warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
    QVERIFY(m_tour->undoTexts().isEmpty());
    QCOMPARE(m_tour->project()->projectToString(), xmlBefore);
    // An invalid value means the setting was never written: a refused template must not enter the
    // history.
    QCOMPARE(QSettings().value(QStringLiteral("general/maptiletemplate")), QVariant());
}

void TstMapPropertiesWidget::mapboxWithoutTokenWarnsAndStillApplies_data()
{
    QTest::addColumn<QString>("mapXml");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("choosing mapbox") << web(QStringLiteral("m"), QStringLiteral("openstreetmap")) << "provider"
                                     << 16 << "mapprovider" << "mapbox";
    // Typing an empty text goes through the Delete branch of typeInto(), so the token is really
    // removed.
    QTest::newRow("clearing the token")
        << web(QStringLiteral("m"), QStringLiteral("mapbox"), QStringLiteral("<mapkey>tok</mapkey>")) << "token"
        << 22 << "mapkey" << "";
}

void TstMapPropertiesWidget::mapboxWithoutTokenWarnsAndStillApplies()
{
    QFETCH(QString, mapXml);
    QFETCH(QString, edit);
    QFETCH(int, code);
    QFETCH(QString, key);
    QFETCH(QString, after);
    MapPropertiesWidget *panel = load(mapXml, QStringLiteral("m"));
    QVERIFY(panel);
    if (edit == QLatin1String("provider"))
        panel->providerBox()->setCurrentIndex(panel->providerBox()->findText(QStringLiteral("Mapbox")));
    else
        typeInto(panel->accessTokenEdit(), QString());
    settle();
    // Unlike the refused edits, this warning does not stop the change: the step is made and
    // stored, and the token row stays visible for the user to fill in.
    QCOMPARE(warnings(), QStringList{QStringLiteral("Mapbox maps require an access token!")});
    QCOMPARE(lastCommandId(), code);
    QCOMPARE(stored(QStringLiteral("m"), key), after);
    QVERIFY(panel->accessTokenEdit()->isVisible());
}

void TstMapPropertiesWidget::acceptedTemplatesJoinTheHistory_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("after");
    const QString a = QStringLiteral("https://a.example/{z}/{x}/{y}.png");
    const QString b = QStringLiteral("https://b.example/{z}/{x}/{y}.png");
    // With no history the box offers just the default, and the first new template is saved
    // together with it.
    QTest::newRow("first new template") << QStringList() << a << QStringList{OsmTemplate, a};
    // Ten entries, t0 to t9, fill the history. Adding one more drops t0 and appends the new one,
    // leaving t1 to t9 and b, again ten.
    QStringList full;
    for (int i = 0; i < 10; ++i)
        full << QStringLiteral("https://t%1.example/{z}/{x}/{y}.png").arg(i);
    QTest::newRow("full list drops its oldest") << full << b << (full.mid(1) << b);
    // Choosing a known template changes the map but leaves the order alone, so the list is not
    // sorted by last use.
    QTest::newRow("known template is not moved") << QStringList{a, b, OsmTemplate} << a
                                                 << QStringList{a, b, OsmTemplate};
}

void TstMapPropertiesWidget::acceptedTemplatesJoinTheHistory()
{
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QStringList, after);
    // Has to be written before load(), as the box is compared with it right after loading. An
    // empty history leaves the setting absent, which is what the first row is about.
    if (!history.isEmpty())
        QSettings().setValue(QStringLiteral("general/maptiletemplate"), history);
    MapPropertiesWidget *panel = load(web(QStringLiteral("m"), QStringLiteral("custom")), QStringLiteral("m"));
    QVERIFY(panel);
    QCOMPARE(itemTexts(panel->urlTemplateBox()), history.isEmpty() ? QStringList{OsmTemplate} : history);
    typeInto(panel->urlTemplateBox()->lineEdit(), typed);
    settle();
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("mapurltemplate")), typed);
    QCOMPARE(QSettings().value(QStringLiteral("general/maptiletemplate")).toStringList(), after);
    // The box has to pick up the new history without the panel being loaded again, and still show
    // the template just entered.
    QCOMPARE(itemTexts(panel->urlTemplateBox()), after);
    QCOMPARE(panel->urlTemplateBox()->currentText(), typed);
}

void TstMapPropertiesWidget::pickedTemplateAppliesWhenTheEditFinishes()
{
    const QString picked = QStringLiteral("https://p.example/{z}/{x}/{y}.png");
    // The order is needed: the map starts on the default, so one step down in the box lands on the
    // second entry.
    QSettings().setValue(QStringLiteral("general/maptiletemplate"), QStringList{OsmTemplate, picked});
    MapPropertiesWidget *panel = load(web(QStringLiteral("m"), QStringLiteral("custom")), QStringLiteral("m"));
    QVERIFY(panel);
    QComboBox *box = panel->urlTemplateBox();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), picked);
    settle();
    // Moving through the list only changes the text. The settle() before this gives a delayed edit
    // the chance to appear, so an empty stack really means that nothing was sent until Return.
    QVERIFY(m_tour->undoTexts().isEmpty());
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    settle();
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Map URL Template")});
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("mapurltemplate")), picked);
}

void TstMapPropertiesWidget::switchingToSeveralLayersSeedsTheFirst_data()
{
    QTest::addColumn<QString>("mapXml");
    QTest::addColumn<QStringList>("layers");
    // The argument for layerTable(): 99 for custom maps, 5 for Mapbox and 1 for Google.
    QTest::addColumn<int>("table");
    const QString t = QStringLiteral("https://t.example/{z}/{x}/{y}.png");
    // The first layer takes over the map's template and its zoom of 15; its name stays empty,
    // hence the leading bar.
    QTest::newRow("custom takes template and zoom")
        << web(QStringLiteral("m"), QStringLiteral("custom"),
               QStringLiteral("<mapurltemplate>%1</mapurltemplate><mapmaxzoom>15</mapmaxzoom>").arg(t))
        << QStringList{QStringLiteral("|%1|15").arg(t)} << 99;
    // A Google layer is named after the map type as shown and holds the stored word, so it reads
    // "Satellite|satellite|18".
    QTest::newRow("google takes the map type")
        << web(QStringLiteral("m"), QStringLiteral("googlemap"), QStringLiteral("<mapstyle>satellite</mapstyle>"))
        << QStringList{QStringLiteral("Satellite|satellite|18")} << 1;
    QTest::newRow("mapbox takes the style url")
        << web(QStringLiteral("m"), QStringLiteral("mapbox"),
               QStringLiteral("<mapkey>k</mapkey><styleurl>mapbox://styles/a/b</styleurl>"))
        << QStringList{QStringLiteral("|mapbox://styles/a/b|18")} << 5;
    // The map already has a layer while several layers are still off. Switching must use that
    // layer and not add one made from the default template.
    QTest::newRow("existing layers are kept")
        << web(QStringLiteral("m"), QStringLiteral("custom"), layer(QStringLiteral("Old"), t, 12))
        << QStringList{QStringLiteral("Old|%1|12").arg(t)} << 99;
}

void TstMapPropertiesWidget::switchingToSeveralLayersSeedsTheFirst()
{
    QFETCH(QString, mapXml);
    QFETCH(QStringList, layers);
    QFETCH(int, table);
    MapPropertiesWidget *panel = load(mapXml, QStringLiteral("m"));
    QVERIFY(panel);
    QVERIFY(panel->singleLayerButton()->isChecked());
    QVERIFY(!panel->layerTable(table)->isVisible());
    // Has to be read before the click, because afterwards the map has a layer in both situations.
    const bool seeded = map(QStringLiteral("m"))->mapLayers().isEmpty();
    QTest::mouseClick(panel->multiLayerButton(), Qt::LeftButton);
    settle();
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Map Multi Layers")});
    // The user sees one step. Inside it are two changes when a first layer was created, the layer
    // and the switch, and only the switch otherwise.
    QCOMPARE(m_tour->lastChildren().size(), seeded ? 2 : 1);
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("useMultiLayer")), QStringLiteral("1"));
    QCOMPARE(layerTexts(map(QStringLiteral("m"))), layers);
    QVERIFY(panel->layerTable(table)->isVisible());
    // Depending on the provider the style box is either hidden or disabled while several layers
    // are on; both are accepted.
    QVERIFY(!panel->styleBox()->isVisible() || !panel->styleBox()->isEnabled());

    // Back to one layer: only the switch changes, the layers stay.
    QTest::mouseClick(panel->singleLayerButton(), Qt::LeftButton);
    settle();
    QCOMPARE(m_tour->undoTexts().size(), 2);
    QCOMPARE(m_tour->lastChildren().size(), 1);
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("useMultiLayer")), QStringLiteral("0"));
    QCOMPARE(layerTexts(map(QStringLiteral("m"))), layers);
    QVERIFY(!panel->layerTable(table)->isVisible());

    m_tour->undo()->undo();
    m_tour->undo()->undo();
    settle();
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("useMultiLayer")), QStringLiteral("0"));
    // Undo removes the layer that the switch had created, but a layer that came with the tour
    // stays.
    QCOMPARE(map(QStringLiteral("m"))->mapLayers().size(), seeded ? 0 : 1);
    QVERIFY(panel->singleLayerButton()->isChecked());
}

void TstMapPropertiesWidget::clearingTheLimits()
{
    // The third of the four limits is left empty, so the map starts with an incomplete set.
    MapPropertiesWidget *panel =
        load(web(QStringLiteral("m"), QStringLiteral("openstreetmap"),
                 QStringLiteral("<maplimits>48.3|11.7||11.4</maplimits>")),
             QStringLiteral("m"));
    QVERIFY(panel);
    QCOMPARE(panel->limitEdit(1)->text(), QStringLiteral("11.7"));
    // Three limits out of four are not enough; the button becomes available only when the missing
    // one is typed below.
    QVERIFY(!panel->clearLimitsButton()->isEnabled());
    typeInto(panel->limitEdit(2), QStringLiteral("48.0"));
    settle();
    // The limits are kept as typed, so 48.0 does not become 48.
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("maplimits")), QStringLiteral("48.3|11.7|48.0|11.4"));
    QVERIFY(panel->clearLimitsButton()->isEnabled());
    QTest::mouseClick(panel->clearLimitsButton(), Qt::LeftButton);
    settle();
    // The parentheses keep the comma inside the list from being read as a separator of macro
    // arguments.
    QCOMPARE(m_tour->undoTexts(), (QStringList{QStringLiteral("Modify Map Limits"), QStringLiteral("Clear Map Limits")}));
    // Clearing has the same merge id as typing a limit, yet the stack above holds two entries, so
    // the two must not fold into one.
    QCOMPARE(lastCommandId(), 26);
    QCOMPARE(stored(QStringLiteral("m"), QStringLiteral("maplimits")), QStringLiteral("|||"));
    QCOMPARE(panel->limitEdit(0)->text(), QString());
    QVERIFY(!panel->clearLimitsButton()->isEnabled());
    m_tour->undo()->undo();
    settle();
    // One undo brings back the cleared limits, here seen on the first one.
    QCOMPARE(panel->limitEdit(0)->text(), QStringLiteral("48.3"));
}

void TstMapPropertiesWidget::stepsMergeOnlyWithinOneMap()
{
    MapPropertiesWidget *panel =
        load(plan(QStringLiteral("plan1")) + plan(QStringLiteral("plan2")), QStringLiteral("plan1"));
    QVERIFY(panel);
    panel->northSpin()->setFocus();
    // Three steps take the angle from 0 to 3 and fold into one entry.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(panel->northSpin(), Qt::Key_Up);
    settle();
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Map North")});
    QCOMPARE(stored(QStringLiteral("plan1"), QStringLiteral("floorplannorth")), QStringLiteral("3"));

    // The other plan's steps are its own undo step.
    m_tour->project()->setActiveMap(QStringLiteral("plan2"), true);
    // No settle() is needed here: the panel must follow the active map at once.
    QCOMPARE(panel->activeMap(), map(QStringLiteral("plan2")));
    QCOMPARE(panel->titleEdit()->text(), QStringLiteral("plan2 title"));
    panel->northSpin()->setFocus();
    QTest::keyClick(panel->northSpin(), Qt::Key_Up);
    settle();
    // The step has the same text and kind as the one before and follows it directly. Only the
    // different map keeps the two apart.
    QCOMPARE(m_tour->undoTexts().size(), 2);
    m_tour->undo()->undo();
    settle();
    QCOMPARE(stored(QStringLiteral("plan2"), QStringLiteral("floorplannorth")), QStringLiteral("0"));
    // Undoing the second plan's step must not touch the first plan; had the steps merged, this
    // would already be 0.
    QCOMPARE(stored(QStringLiteral("plan1"), QStringLiteral("floorplannorth")), QStringLiteral("3"));
    m_tour->undo()->undo();
    settle();
    QCOMPARE(stored(QStringLiteral("plan1"), QStringLiteral("floorplannorth")), QStringLiteral("0"));
}

void TstMapPropertiesWidget::toolButtonsAskTheTourMap()
{
    MapPropertiesWidget *panel = load(plan(QStringLiteral("plan1")) + web(QStringLiteral("m"), QStringLiteral("mapbox")),
                                      QStringLiteral("plan1"));
    QVERIFY(panel);
    // The spies watch the dock and not the panel, so the clicks are checked along the whole way
    // out of the panel.
    QSignalSpy measure(m_dock, &DockWidgetProperties::signalMapMeasureMode);
    QSignalSpy geolocate(m_dock, &DockWidgetProperties::signalMapGeolocateMode);
    QSignalSpy limits(m_dock, &DockWidgetProperties::signalMapLimitsMode);
    QTest::mouseClick(panel->measureButton(), Qt::LeftButton);
    QTest::mouseClick(panel->geolocateButton(), Qt::LeftButton);
    QCOMPARE(measure.count(), 1);
    QCOMPARE(geolocate.count(), 1);
    // Drawing limits is tried on the web map, the kind whose limit fields the provider cases find
    // visible.
    m_tour->project()->setActiveMap(QStringLiteral("m"), true);
    QTest::mouseClick(panel->drawLimitsButton(), Qt::LeftButton);
    QCOMPARE(limits.count(), 1);

    // Has to exist before the click, since it collects the https link the button opens.
    FhTest::LinkSink links({QStringLiteral("https")});
    QTest::mouseClick(panel->mapboxStudioButton(), Qt::LeftButton);
    QCOMPARE(links.opened.size(), 1);
    QCOMPARE(links.opened.first().path(), QStringLiteral("/studio/"));
    // These buttons only ask for a mode or open a page, so the tour must have no new undo step.
    QVERIFY(m_tour->undoTexts().isEmpty());
}

QTEST_MAIN(TstMapPropertiesWidget)
#include "tst_mappropertieswidget.moc"
