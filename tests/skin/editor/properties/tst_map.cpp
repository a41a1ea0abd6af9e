// The "Map" section driven as a user does, in a skin editor opened from a
// tour with floor plans and web maps: the map type, the map and its API, the
// rows each kind shows, the radar, clustering, pins and the overlay.
#include "paneltestsupport.h"
#include "skinpropertiescloner.h"
#include "skinpropertiesmap.h"
#include "skinpropertiestimer.h"
#include "skinpropertiesvideo.h"

#include "clonertagstable.h"
#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhprogress.h"
#include "fhtagswidget.h"
#include "fhvideoidedit.h"
#include "skinelementcloner.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDomDocument>
#include <QRadioButton>

using namespace PanelTest;

namespace {

// Floor plans "b" (placed on the globe) and "a", the web maps "osm", "gmap"
// (drawn by Google) and "topo" (own tiles), and two nodes.
HlvPanoramaProjectSPtr tourProject()
{
    // The ids are out of alphabetical order on purpose of the lists checked later: "b" before "a",
    // and "osm" before "gmap", yet the panel must show them sorted. Only "b" has a latitude and
    // longitude, and only "b" is offered as an overlay.
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
        "<panorama><id>node1</id></panorama><panorama><id>node2</id></panorama>"
        "</tour><panorama><id>master</id><floorplans>"
        "<floorplan><id>b</id><type>file</type><floorplanlatitude>47.07</floorplanlatitude>"
        "<floorplanlongitude>15.43</floorplanlongitude></floorplan>"
        "<floorplan><id>a</id><type>file</type></floorplan>"
        "<floorplan><id>osm</id><type>web</type><mapprovider>openstreetmap</mapprovider></floorplan>"
        "<floorplan><id>gmap</id><type>web</type><mapprovider>googlemap</mapprovider></floorplan>"
        "<floorplan><id>topo</id><type>web</type><mapprovider>custom</mapprovider></floorplan>"
        "</floorplans></panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    // Loading returns 0 on success. Otherwise the null pointer makes the QVERIFY in initTestCase()
    // fail, and Qt Test then skips the tests instead of running them without a tour.
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return {};
    return project;
}

// The cast is unchecked, so the id must name a map element of the skin written in initTestCase().
// The pointer does not own the element, and the tests ask again after each edit.
SkinElementMap *map(const Fixture &f, const char *id)
{
    return static_cast<SkinElementMap *>(f.element(id).data());
}

// Entries without text, such as separators, come out as empty strings. That is why the expected
// lists in rowsByKind_data() contain "" between their groups.
QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The identifiers of the edits on the undo stack, oldest first.
QList<int> editIds(const Fixture &f)
{
    // count() includes steps that were undone but can still be redone, so after an undo the list
    // is as long as before. The tests therefore read it before they undo.
    QList<int> ids;
    for (int i = 0; i < f.stack()->count(); ++i)
        ids << f.stack()->command(i)->id();
    return ids;
}

// The text stored under `key` for the element `id` in the skin as written;
// empty when the key is left out, as empty texts are.
QString storedValue(const SkinModel2SPtr &doc, const QString &id, const QString &key)
{
    // The skin is serialised in memory and parsed again, so the check covers the written format
    // and not just the member of the element. Nothing is saved to disk for it.
    QDomDocument xml;
    // A text no test expects keeps a skin that cannot be parsed from looking like a key that was
    // left out.
    if (!xml.setContent(doc->toXml(nullptr)))
        return QStringLiteral("<unreadable>");
    // This finds the key in every element of the skin, in document order. The tag name is
    // case-sensitive, so "radarSize" must be spelled just so.
    const QDomNodeList values = xml.elementsByTagName(key);
    for (int i = 0; i < values.size(); ++i) {
        const QDomElement value = values.at(i).toElement();
        // The key belongs to the wanted element when the "id" next to it, under the same parent,
        // matches. The first match ends the search.
        if (value.parentNode().firstChildElement(QStringLiteral("id")).text() == id)
            return value.text();
    }
    return QString();
}

// The click goes 7 pixels in from the left edge, onto the indicator of a check box or radio
// button. On a wide button the centre could miss both the indicator and the text.
void clickBox(QAbstractButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
}

// The section as laid out once the pending layout requests ran.
void saveSection(SkinProperties *p, const QString &name)
{
    // Rows that were just shown or hidden change the layout through posted events. Without running
    // them the picture would show the old arrangement.
    QCoreApplication::processEvents();
    FhTest::saveScreenshot(p->content(SkinProperties::SectionMap), name);
}

// Replaces the whole text by typing, so the panel sees every key. The combo box has to be
// editable, since lineEdit() is null otherwise.
void typeText(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

} // namespace

class TestMap : public WindowTestCase
{
    Q_OBJECT

private:
    // The folder, the tour and the skin file are shared by all tests. Tests that save therefore
    // work on a copy of skinFile(), so the others find the skin as initTestCase() wrote it.
    QTemporaryDir dir;
    HlvPanoramaProjectSPtr project;
    QString skinFile() const { return dir.filePath("map.fhsk"); }

    // Clicks the elements, each added to the selection when `together`.
    SkinProperties *open(Fixture &f, const QStringList &ids, bool together = true) const
    {
        // The first click starts a new selection in every case. With `together` false each further
        // click replaces it, so only the last id stays selected, after the panel has been filled
        // for the ones before it.
        bool add = false;
        for (const QString &id : ids) {
            f.click(id, add);
            add = together;
        }
        // Opened after the selection is made, when the Map section applies to what is selected.
        f.panel->openPropertiesHeader(f.panel->header(SkinProperties::SectionMap));
        return f.panel;
    }

private slots:
    void initTestCase()
    {
        // This slot hides the one of the base class, so the base set-up has to be called
        // explicitly. The tour is loaded before any test opens a skin with it.
        WindowTestCase::initTestCase();
        project = tourProject();
        QVERIFY(project);
        // "wm" a Google road map on the Google API; "wm2" the
        // project's OpenStreetMap with clustering, zoom 5, no radar and "b"
        // laid over it at half opacity; "fp" shows "b" and can be panned,
        // "fps" shows "a" always maximised, aligned to the centre. A cloner,
        // a timer and a video stand beside them.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            // Apart from the pin this map keeps its defaults, and later rows rely on them: Google
            // Roadmap as the map, clustering off, the radar on.
            auto wm = SkinDocTest::add<SkinElementMap>(doc->root, SkinKind::Map, QStringLiteral("wm"), 20, 100, 50, 40);
            wm->mapMarkerCloneId = QStringLiteral("pic");
            auto wm2 = SkinDocTest::add<SkinElementMap>(doc->root, SkinKind::Map, QStringLiteral("wm2"), 90, 100, 50,
                                                        40);
            // The id refers to a web map of the tour. Without the tour it stays in the skin but
            // matches no entry, as idsTheTourNoLongerHasShowNoEntry() checks.
            wm2->mapId = QStringLiteral("osm");
            // 99 is the value that the API list shows as "Auto". The tests also meet 0 for the
            // Google API and 1 for Leaflet.
            wm2->mapApi = 99;
            // Clustering is on so that turning this map into a floor plan has something to reset.
            wm2->markerClustering = true;
            wm2->mapInitZoom = 5;
            wm2->radarEnabled = false;
            wm2->floorplanOverlay = QStringLiteral("b");
            wm2->floorplanOverlayAlpha = 0.5;
            auto fp = SkinDocTest::add<SkinElementMap>(doc->root, SkinKind::Map, QStringLiteral("fp"), 150, 100, 40,
                                                       40);
            // The type, the id and the API go together: a floor plan of the tour with API 1. The
            // map type test changes all three with one click.
            fp->isFloorplan = true;
            fp->mapId = QStringLiteral("b");
            fp->mapApi = 1;
            fp->simpleFloorplan = false;
            // Clustering is set even though a floor plan shows no row for it. Turning "fp" into a
            // map must keep it on.
            fp->markerClustering = true;
            auto fps = SkinDocTest::add<SkinElementMap>(doc->root, SkinKind::Map, QStringLiteral("fps"), 20, 260, 50,
                                                        30);
            fps->isFloorplan = true;
            fps->mapId = QStringLiteral("a");
            fps->mapApi = 1;
            // Alignment 4 is the centre. It differs from the 8 that editsAreStored() sets, so that
            // edit is a real change.
            fps->floorplanAlignment = 4;
            SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("cl"), 100, 260, 50, 30)
                ->clonerSource = 1;
            // The timer and the video are not maps. They appear among the elements that can serve
            // as a pin, and savedSectionsReadBackAfterReload() edits them.
            SkinDocTest::add<SkinElementTimer>(doc->root, SkinKind::Timer, QStringLiteral("tm"), 170, 260, 40, 30);
            SkinDocTest::add<SkinElementVideo>(doc->root, SkinKind::Video, QStringLiteral("vd"), 240, 260, 50, 30);
        });
    }

    // Each row gives the clicks to make and the rows that must be visible afterwards. An empty
    // "checked" means that neither type is chosen, and an empty "mapLabel" that the map row is
    // hidden altogether.
    void rowsByKind_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("together");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("mapLabel");
        QTest::addColumn<bool>("webRows");
        QTest::addColumn<bool>("floorplanRows");
        QTest::addColumn<bool>("alignment");
        QTest::addColumn<bool>("zoomRows");
        QTest::addColumn<QStringList>("maps");
        QTest::addColumn<QString>("current");
        // The Google maps come first, then the web maps of the tour in alphabetical order, then
        // the entry for the first map. The empty strings are the dividers between these groups.
        const QStringList web{"Google Roadmap", "Google Hybrid", "Google Satellite", "Google Terrain", "",
                              "gmap", "osm", "topo", "", "First Map in Project"};
        // Floor plans of the tour are listed as "a", "b", although the tour file has "b" first.
        const QStringList plans{"a", "b", "", "First Floor Plan in Project"};
        QTest::newRow("web map") << QStringList{"wm"} << true << "Map" << "Map:" << true << false << false << true
                                 << web << "Google Roadmap";
        QTest::newRow("project web map") << QStringList{"wm2"} << true << "Map" << "Map:" << true << false << false
                                         << true << web << "osm";
        QTest::newRow("floor plan") << QStringList{"fp"} << true << "Floor Plan" << "Floor Plan:" << false << true
                                    << false << true << plans << "b";
        QTest::newRow("simple floor plan") << QStringList{"fps"} << true << "Floor Plan" << "Floor Plan:" << false
                                           << true << true << false << plans << "a";
        // The two plans are selected one after the other. Rows shown for the first must not linger
        // once the second, of the other sort, is selected.
        QTest::newRow("simple after a pannable one")
            << QStringList{"fp", "fps"} << false << "Floor Plan" << "Floor Plan:" << false << true << true << false
            << plans << "a";
        QTest::newRow("pannable after a simple one")
            << QStringList{"fps", "fp"} << false << "Floor Plan" << "Floor Plan:" << false << true << false << true
            << plans << "b";
        // With both types selected neither radio button is on, and the rows special to one type
        // are hidden. The zoom rows remain, because "wm" and the pannable "fp" both have them.
        QTest::newRow("web map and floor plan") << QStringList{"wm", "fp"} << true << "" << "" << false << false
                                                << false << true << QStringList() << "";
    }
    void rowsByKind()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, together);
        QFETCH(QString, checked);
        QFETCH(QString, mapLabel);
        QFETCH(bool, webRows);
        QFETCH(bool, floorplanRows);
        QFETCH(bool, alignment);
        QFETCH(bool, zoomRows);
        QFETCH(QStringList, maps);
        QFETCH(QString, current);
        Fixture f(skinFile(), project);
        // `together` decides whether the ids form one selection or follow each other.
        SkinProperties *p = open(f, ids, together);
        QVERIFY(f.shown(SkinProperties::SectionMap));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapTypeMap->isChecked(), checked == "Map");
        QCOMPARE(p->section<SkinPropertiesMap>()->mapTypeFloorplan->isChecked(), checked == "Floor Plan");
        // For the mixed selection the label, list and current entry are not compared, since the
        // whole row is hidden.
        const bool mapRow = !mapLabel.isEmpty();
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->isVisibleTo(p), mapRow);
        if (mapRow) {
            QCOMPARE(p->section<SkinPropertiesMap>()->mapLabel->text(), mapLabel);
            QCOMPARE(items(p->section<SkinPropertiesMap>()->mapCombo), maps);
            QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentText(), current);
        }
        // These rows make sense for web maps alone, so one flag covers them. The initializer list
        // names QWidget * because the controls have different classes.
        for (QWidget *w : std::initializer_list<QWidget *>{p->section<SkinPropertiesMap>()->mapApi, p->section<SkinPropertiesMap>()->mapApiKey, p->section<SkinPropertiesMap>()->mapDisable3d,
                                                           p->section<SkinPropertiesMap>()->mapClustering, p->section<SkinPropertiesMap>()->mapOverlay, p->section<SkinPropertiesMap>()->mapOverlayOpacity})
            QCOMPARE(w->isVisibleTo(p), webRows);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapSimpleFloorplan->isVisibleTo(p), floorplanRows);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapSwitchFloorplans->isVisibleTo(p), floorplanRows);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapAlignment->isVisibleTo(p), alignment);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapAlignmentLabel->isVisibleTo(p), alignment);
        // A simple floor plan cannot be zoomed or panned, so these rows give way to the alignment
        // there.
        for (QWidget *w : std::initializer_list<QWidget *>{p->section<SkinPropertiesMap>()->mapInitialZoom, p->section<SkinPropertiesMap>()->mapFractionalZoom, p->section<SkinPropertiesMap>()->mapControls,
                                                           p->section<SkinPropertiesMap>()->mapCenterNode, p->section<SkinPropertiesMap>()->mapNodeChangeLabel})
            QCOMPARE(w->isVisibleTo(p), zoomRows);
        // The radar, pin and loading rows belong to every map.
        for (QWidget *w : std::initializer_list<QWidget *>{p->section<SkinPropertiesMap>()->mapRadarEnabled, p->section<SkinPropertiesMap>()->mapRadarColor, p->section<SkinPropertiesMap>()->mapRadarSize,
                                                           p->section<SkinPropertiesMap>()->mapMarkerClone, p->section<SkinPropertiesMap>()->mapPinOrder, p->section<SkinPropertiesMap>()->mapUnloadOnHide})
            QVERIFY(w->isVisibleTo(p));
        // Selecting and filling must leave the undo stack empty, or merely looking at a map would
        // mark the skin as edited.
        QCOMPARE(f.stack()->count(), 0);
        // The row name becomes part of the picture name with dashes for spaces, for example
        // "panel-map-simple-floor-plan".
        saveSection(p, QStringLiteral("panel-map-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void simpleFloorPlanRowsFollowEveryRefill()
    {
        // "fp" starts as a pannable floor plan, so the alignment row is hidden and the zoom rows
        // are shown.
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {"fp"});
        // A failed check returns from the lambda only. The test is still marked as failed, but the
        // steps after the call go on.
        auto simpleRows = [p](bool simple) {
            QCOMPARE(p->section<SkinPropertiesMap>()->mapAlignment->isVisibleTo(p), simple);
            QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->isVisibleTo(p), !simple);
            QCOMPARE(p->section<SkinPropertiesMap>()->mapControls->isVisibleTo(p), !simple);
            // The automatic switching applies to both sorts of floor plan, so its row stays
            // whatever the box says.
            QVERIFY(p->section<SkinPropertiesMap>()->mapSwitchFloorplans->isVisibleTo(p));
        };
        simpleRows(false);
        QVERIFY(p->section<SkinPropertiesMap>()->mapFractionalZoom->isEnabled());
        // Ticking the box changes the element and the visible rows together, and leaves one step
        // of this edit kind.
        clickBox(p->section<SkinPropertiesMap>()->mapSimpleFloorplan);
        QVERIFY(map(f, "fp")->simpleFloorplan);
        QCOMPARE(editIds(f), QList<int>{SkinProperties::MapSimpleFloorplan});
        simpleRows(true);
        // Undo refills once; the rows follow the restored box at once.
        f.stack()->undo();
        // The box has to follow the undo before the rows are checked, since their visibility goes
        // by the restored setting.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapSimpleFloorplan->checkState(), Qt::Unchecked);
        simpleRows(false);
        // Redo is checked as well, because it refills the panel from the element without any click
        // on the box.
        f.stack()->redo();
        simpleRows(true);
    }

    // Each row names the element, whether the editor knows the tour, the type to click, and the
    // id, API and clustering that must come with it. "shown" is the text of the map list
    // afterwards.
    void mapTypeTravelsWithItsMap_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("withTour");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<int>("api");
        QTest::addColumn<bool>("clustering");
        QTest::addColumn<QString>("shown");
        // "wm2" has "osm", API 99 and clustering on. As a floor plan it gets the first plan "a",
        // API 1 and no clustering.
        QTest::newRow("floor plan on a web map") << "wm2" << true << "Floor Plan" << "a" << 1 << false << "a";
        // "fp" has "b" and API 1. As a map it gets the Google road map and API 0, and its
        // clustering stays on.
        QTest::newRow("map on a floor plan") << "fp" << true << "Map" << "googleroadmap" << 0 << true
                                             << "Google Roadmap";
        // Without a tour there is no plan to choose, so the id and the list stay empty, but the
        // type and the API change all the same.
        QTest::newRow("floor plan without floor plans") << "wm2" << false << "Floor Plan" << "" << 1 << false << "";
    }
    void mapTypeTravelsWithItsMap()
    {
        QFETCH(QString, element);
        QFETCH(bool, withTour);
        QFETCH(QString, button);
        QFETCH(QString, mapId);
        QFETCH(int, api);
        QFETCH(bool, clustering);
        QFETCH(QString, shown);
        // A null project opens the skin without any tour.
        Fixture f(skinFile(), withTour ? project : HlvPanoramaProjectSPtr());
        SkinProperties *p = open(f, {element});
        // The element helpers take a const char *. The byte array is kept in a variable so that
        // the text stays valid for all the calls below.
        const QByteArray id = element.toLatin1();
        // This is a copy of the whole element and not a pointer to it, so the old values are still
        // there to compare with after the edit and the undo.
        const SkinElementMap before = *map(f, id);
        QRadioButton *radio = button == "Map" ? p->section<SkinPropertiesMap>()->mapTypeMap : p->section<SkinPropertiesMap>()->mapTypeFloorplan;
        // The wanted type must not be set yet, or the click would prove nothing.
        QVERIFY(!radio->isChecked());
        clickBox(radio);
        const bool floorplan = button == "Floor Plan";
        QCOMPARE(map(f, id)->isFloorplan, floorplan);
        QCOMPARE(map(f, id)->mapId, mapId);
        QCOMPARE(map(f, id)->mapApi, api);
        QCOMPARE(map(f, id)->markerClustering, clustering);
        // The type, id, API and clustering change within a single step. That is why one undo
        // further down has to bring back all four.
        QCOMPARE(editIds(f), QList<int>{SkinProperties::MapKind});
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"%1\"").arg(element));
        // The rows and the list follow the new type.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapLabel->text(),
                floorplan ? QStringLiteral("Floor Plan:") : QStringLiteral("Map:"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentText(), shown);
        // The API row belongs to web maps, so it disappears for a floor plan and appears for a
        // map.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapApi->isVisibleTo(p), !floorplan);
        // A second click on the type the map has now changes nothing.
        clickBox(radio);
        // Had the second click been sent, it would have added a step or put the default map in
        // place of the current one.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(map(f, id)->mapId, mapId);

        // Checking each of the four values catches a step that restores the type but leaves, say,
        // the new API behind.
        f.stack()->undo();
        QCOMPARE(map(f, id)->isFloorplan, before.isFloorplan);
        QCOMPARE(map(f, id)->mapId, before.mapId);
        QCOMPARE(map(f, id)->mapApi, before.mapApi);
        QCOMPARE(map(f, id)->markerClustering, before.markerClustering);
        QVERIFY(!radio->isChecked());
    }

    // "edits" lists the edit kinds oldest first, "api" the resulting number, and the last two
    // columns tell whether the API list and the satellite option can be used.
    void pickedMapSetsTheApiFirst_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<QList<int>>("edits");
        QTest::addColumn<int>("api");
        QTest::addColumn<bool>("apiEnabled");
        QTest::addColumn<bool>("satellite");
        // Where the API has to change, its edit is sent before the one for the map. The order
        // matters for undo, which then takes back the map first and the API second.
        const QList<int> both{SkinProperties::MapApi, SkinProperties::MapId};
        // Maps that are not drawn by Google leave the API at 99, so a single edit is enough.
        const QList<int> mapOnly{SkinProperties::MapId};
        QTest::newRow("Google Satellite") << "Google Satellite" << "googlesatellite" << both << 0 << false << true;
        QTest::newRow("Google Hybrid") << "Google Hybrid" << "googlehybrid" << both << 0 << false << true;
        QTest::newRow("Google Terrain") << "Google Terrain" << "googleterrain" << both << 0 << false << false;
        // The entry comes from the tour, not from the fixed Google entries, yet its provider is
        // Google, so the API is set to 0 and locked in the same way.
        QTest::newRow("web map drawn by Google") << "gmap" << "gmap" << both << 0 << false << false;
        QTest::newRow("web map with own tiles") << "topo" << "topo" << mapOnly << 99 << true << false;
        // The entry for the first map stores the special id "_firstmap" and not the id of the map
        // that is first at the moment.
        QTest::newRow("first map in project") << "First Map in Project" << "_firstmap" << mapOnly << 99 << true
                                              << false;
    }
    void pickedMapSetsTheApiFirst()
    {
        QFETCH(QString, picked);
        QFETCH(QString, mapId);
        QFETCH(QList<int>, edits);
        QFETCH(int, api);
        QFETCH(bool, apiEnabled);
        QFETCH(bool, satellite);
        Fixture f(skinFile(), project);
        // "wm2" shows the project's OpenStreetMap under "Auto".
        SkinProperties *p = open(f, {"wm2"});
        // The starting state is checked so that the changes below cannot be mistaken for what was
        // there before: the API is free to choose and the satellite option is off.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapApi->currentText(), QStringLiteral("Auto"));
        QVERIFY(p->section<SkinPropertiesMap>()->mapApi->isEnabled());
        QVERIFY(!p->section<SkinPropertiesMap>()->mapDisable3d->isEnabled());
        // The entry is looked up by its text, so the test does not depend on its position among
        // the groups and dividers.
        p->section<SkinPropertiesMap>()->mapCombo->setCurrentIndex(p->section<SkinPropertiesMap>()->mapCombo->findText(picked));
        QCOMPARE(map(f, "wm2")->mapId, mapId);
        QCOMPARE(map(f, "wm2")->mapApi, api);
        QCOMPARE(editIds(f), edits);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentText(), picked);
        // The list keeps the API number as the data of each entry, which is compared here in place
        // of the translated name.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapApi->currentData().toInt(), api);
        // A map drawn by Google fixes the API, so the list is locked for it and open for the
        // others.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapApi->isEnabled(), apiEnabled);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapDisable3d->isEnabled(), satellite);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapSatelliteLabel->isEnabled(), satellite);
        // The Google key matters only under the Google API.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapApiKey->isEnabled(), api == 0);
        // The first undo takes back the map alone. In the rows with two edits the API is still 0
        // at this point.
        f.stack()->undo();
        QCOMPARE(map(f, "wm2")->mapId, QStringLiteral("osm"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentText(), QStringLiteral("osm"));
        // Only these rows have a second step to undo. For "Google Satellite" the API goes from 0
        // back to 99 here.
        if (edits.size() == 2) {
            QCOMPARE(map(f, "wm2")->mapApi, 0);
            f.stack()->undo();
        }
        QCOMPARE(map(f, "wm2")->mapApi, 99);
        // With "osm" and 99 restored the API can be chosen again, so the lock follows an undo as
        // well as a pick.
        QVERIFY(p->section<SkinPropertiesMap>()->mapApi->isEnabled());
    }

    void idsTheTourNoLongerHasShowNoEntry()
    {
        // Without the tour, "osm" and the overlay "b" are gone from the lists.
        Fixture f(skinFile());
        // No project was passed to the editor, so neither list has an entry from a tour.
        SkinProperties *p = open(f, {"wm2"});
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentIndex(), -1);
        QCOMPARE(items(p->section<SkinPropertiesMap>()->mapOverlay), QStringList{"None"});
        // The index is -1 and not 0, because "None" would claim that the map has no overlay while
        // the skin still names one.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapOverlay->currentIndex(), -1);
        QVERIFY(!p->section<SkinPropertiesMap>()->mapOverlayOpacity->isEnabled());
        // The unknown ids stay in the element and no edit is made, so opening a skin without its
        // tour loses nothing.
        QCOMPARE(map(f, "wm2")->mapId, QStringLiteral("osm"));
        QCOMPARE(map(f, "wm2")->floorplanOverlay, QStringLiteral("b"));
        QCOMPARE(f.stack()->count(), 0);
    }

    void apiKeyInfoOpensTheGuide()
    {
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {"wm"});
        // The recorded help pages are emptied first, so the list compared below holds only what
        // this test opened.
        chooser.help.clear();
        QVERIFY(p->section<SkinPropertiesMap>()->mapApiKeyInfo->toolTip().startsWith("Google requires an API key"));
        QTest::mouseClick(p->section<SkinPropertiesMap>()->mapApiKeyInfo, Qt::LeftButton);
        QCOMPARE(chooser.help, QStringList{"tour-build#maps/google-api"});
        QTest::mouseClick(p->section<SkinPropertiesMap>()->mapSimpleInfo, Qt::LeftButton);
        // The info icon of the simple floor plan has a tip but no page: the count stays at the one
        // page opened before.
        QCOMPARE(chooser.help.size(), 1);
    }

    void initialZoomFitsTheMarkers()
    {
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {"wm"});
        // The lowest value, -1, is shown as words and not as a number. It lets the markers decide
        // the zoom.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->text(), QStringLiteral("Marker Bounds"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->minimum(), -1);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->maximum(), 23);
        // The box is already at its minimum, so the key changes nothing and must not leave a step.
        QTest::keyClick(p->section<SkinPropertiesMap>()->mapInitialZoom, Qt::Key_Down);
        QCOMPARE(f.stack()->count(), 0);
        QTest::keyClick(p->section<SkinPropertiesMap>()->mapInitialZoom, Qt::Key_Up);
        QCOMPARE(map(f, "wm")->mapInitZoom, 0);
        QCOMPARE(editIds(f), QList<int>{SkinProperties::MapInitialZoom});
        // Page Up moves by ten steps and stops at the maximum: from 0 to 10, to 20, and then to 23
        // instead of 30.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(p->section<SkinPropertiesMap>()->mapInitialZoom, Qt::Key_PageUp);
        QCOMPARE(map(f, "wm")->mapInitZoom, 23);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->text(), QStringLiteral("23"));
    }

    // Each row flips one switch that other rows depend on. "key" and "stored" are the tag in the
    // skin file and the text expected under it, which is empty for no overlay because the key is
    // then left out.
    void switchesEnableTheirRows_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // The radar's colour and size need the radar.
        QTest::newRow("radar off") << "wm" << "radar" << int(SkinProperties::MapRadarEnabled) << "radarenabled"
                                   << "0";
        // Clustered pins are not cloned, so neither id nor order applies.
        QTest::newRow("clustering on") << "wm" << "clustering" << int(SkinProperties::MapMarkerClustering)
                                       << "markerclustering" << "1";
        // The opacity belongs to an overlay.
        QTest::newRow("no overlay") << "wm2" << "overlay" << int(SkinProperties::MapFloorplanOverlay)
                                    << "floorplanoverlay" << QString();
    }
    void switchesEnableTheirRows()
    {
        QFETCH(QString, element);
        QFETCH(QString, control);
        QFETCH(int, edit);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {element});
        // The labels are included, so a row is greyed as a whole and not just its control.
        QList<QWidget *> dependent;
        if (control == "radar")
            dependent = {p->section<SkinPropertiesMap>()->mapRadarColor, p->section<SkinPropertiesMap>()->mapRadarSize, p->section<SkinPropertiesMap>()->mapRadarColorLabel, p->section<SkinPropertiesMap>()->mapRadarSizeLabel};
        else if (control == "clustering")
            dependent = {p->section<SkinPropertiesMap>()->mapMarkerClone, p->section<SkinPropertiesMap>()->mapPinOrder, p->section<SkinPropertiesMap>()->mapCloneLabel, p->section<SkinPropertiesMap>()->mapPinOrderLabel};
        else
            dependent = {p->section<SkinPropertiesMap>()->mapOverlayOpacity, p->section<SkinPropertiesMap>()->mapOpacityLabel};
        // All of them have to start enabled, or finding them disabled afterwards would prove
        // nothing. std::as_const keeps the loop from detaching the shared list.
        for (QWidget *w : std::as_const(dependent))
            QVERIFY(w->isEnabled());
        if (control == "overlay") {
            // "a" is missing from the overlays because it has no position on the globe.
            QCOMPARE(items(p->section<SkinPropertiesMap>()->mapOverlay), (QStringList{"None", "b"}));
            QCOMPARE(p->section<SkinPropertiesMap>()->mapOverlay->currentText(), QStringLiteral("b"));
            p->section<SkinPropertiesMap>()->mapOverlay->setCurrentIndex(0);
        } else {
            clickBox(control == "radar" ? p->section<SkinPropertiesMap>()->mapRadarEnabled : p->section<SkinPropertiesMap>()->mapClustering);
        }
        QCOMPARE(editIds(f), QList<int>{edit});
        QCOMPARE(storedValue(f.w()->views().skinModel, element, key), stored);
        // The rows have to react to the edit at once, without a new selection.
        for (QWidget *w : std::as_const(dependent))
            QVERIFY(!w->isEnabled());
        // Undo changes the element without touching the switch, so this shows that the rows follow
        // the refill too.
        f.stack()->undo();
        for (QWidget *w : std::as_const(dependent))
            QVERIFY(w->isEnabled());
    }

    void overlayOpacityStepsAndRounds()
    {
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {"wm2"});
        QCOMPARE(p->section<SkinPropertiesMap>()->mapOverlayOpacity->text(), QStringLiteral("0.500"));
        QTest::keyClick(p->section<SkinPropertiesMap>()->mapOverlayOpacity, Qt::Key_Up);
        // One step adds 0.10001, so 0.5 becomes 0.60001. QCOMPARE allows only a tiny relative
        // difference for doubles and would reject a plain 0.6, while the text below is rounded to
        // three decimals.
        QCOMPARE(map(f, "wm2")->floorplanOverlayAlpha, 0.60001);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapOverlayOpacity->text(), QStringLiteral("0.600"));
        QCOMPARE(editIds(f), QList<int>{SkinProperties::MapFloorplanOverlayAlpha});
        // Without an overlay the box is disabled; a click enables it for a
        // value, and the refill disables it again.
        p->section<SkinPropertiesMap>()->mapOverlay->setCurrentIndex(0);
        QVERIFY(!p->section<SkinPropertiesMap>()->mapOverlayOpacity->isEnabled());
        QTest::mouseClick(p->section<SkinPropertiesMap>()->mapOverlayOpacity, Qt::LeftButton);
        QVERIFY(p->section<SkinPropertiesMap>()->mapOverlayOpacity->isEnabled());
        QTest::keyClick(p->section<SkinPropertiesMap>()->mapOverlayOpacity, Qt::Key_Up);
        // The step starts from the stored value and not from the rounded text: 0.60001 plus
        // 0.10001 is 0.70002.
        QCOMPARE(map(f, "wm2")->floorplanOverlayAlpha, 0.70002);
        // The newest step is looked at alone, because the stack also holds the earlier opacity
        // edit and the change to no overlay.
        QCOMPARE(f.stack()->command(f.stack()->count() - 1)->id(), int(SkinProperties::MapFloorplanOverlayAlpha));
        QVERIFY(!p->section<SkinPropertiesMap>()->mapOverlayOpacity->isEnabled());
    }

    void cloneAsMarkerNamesAnElement()
    {
        Fixture f(skinFile(), project);
        SkinProperties *p = open(f, {"wm"});
        // Neither the root, maps nor node markers can be a pin.
        QCOMPARE(items(p->section<SkinPropertiesMap>()->mapMarkerClone),
                 (QStringList{"", "blue", "box", "cl", "pic", "red", "text", "tm", "vd"}));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapMarkerClone->currentText(), QStringLiteral("pic"));
        QVERIFY(!p->section<SkinPropertiesMap>()->mapMarkerWarning->isVisibleTo(p));
        // The id is typed and not picked, so that it can name an element the skin lacks. It is
        // stored nonetheless, and the panel only warns about it.
        typeText(p->section<SkinPropertiesMap>()->mapMarkerClone, "nosuch");
        QCOMPARE(map(f, "wm")->mapMarkerCloneId, QStringLiteral("nosuch"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapMarkerClone->currentText(), QStringLiteral("nosuch"));
        QVERIFY(p->section<SkinPropertiesMap>()->mapMarkerWarning->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesMap>()->mapMarkerWarning->toolTip().contains("The skin does not contain an element with the given ID!"));
        p->section<SkinPropertiesMap>()->mapMarkerClone->setCurrentIndex(p->section<SkinPropertiesMap>()->mapMarkerClone->findText("box"));
        QCOMPARE(map(f, "wm")->mapMarkerCloneId, QStringLiteral("box"));
        QVERIFY(!p->section<SkinPropertiesMap>()->mapMarkerWarning->isVisibleTo(p));
        // Typing may leave more than one step, so the number is left open; what counts is that no
        // other kind of edit slipped in.
        for (int id : editIds(f))
            QCOMPARE(id, int(SkinProperties::MapMarkerCloneId));
        // Maps that disagree show no id and no warning.
        f.click("wm2", true);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapMarkerClone->currentText(), QString());
        // An empty text that stands for differing ids must not be taken for an unknown id.
        QVERIFY(!p->section<SkinPropertiesMap>()->mapMarkerWarning->isVisibleTo(p));
    }

    void differingMapsShowMixedValues()
    {
        Fixture f(skinFile(), project);
        // The two maps differ in nearly everything: "wm" has the radar on and clustering off, and
        // "wm2" the reverse.
        SkinProperties *p = open(f, {"wm", "wm2"});
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentIndex(), -1);
        // The box shows an empty text, since either number would be wrong for one of the maps, and
        // the words for -1 would be misleading too.
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->text(), QString());
        QCOMPARE(p->section<SkinPropertiesMap>()->mapRadarEnabled->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->section<SkinPropertiesMap>()->mapClustering->checkState(), Qt::PartiallyChecked);
        // Partly on counts as off for the radar, as on for clustering.
        QVERIFY(!p->section<SkinPropertiesMap>()->mapRadarColor->isEnabled());
        QVERIFY(!p->section<SkinPropertiesMap>()->mapRadarSize->isEnabled());
        QVERIFY(!p->section<SkinPropertiesMap>()->mapMarkerClone->isEnabled());
        // The API can still be chosen, although "wm" alone, with its Google map, would have it
        // fixed.
        QVERIFY(p->section<SkinPropertiesMap>()->mapApi->isEnabled());
        // A value typed into the empty box goes to both maps in one edit, which is why the undo
        // text speaks of elements and names none.
        typeInto(p->section<SkinPropertiesMap>()->mapInitialZoom, "7");
        QCOMPARE(map(f, "wm")->mapInitZoom, 7);
        QCOMPARE(map(f, "wm2")->mapInitZoom, 7);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Elements"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapInitialZoom->text(), QStringLiteral("7"));
    }

    // "control" selects the branch in editsAreStored(), "edit" is the kind each step must have,
    // and "key" and "stored" are the tag and text in the skin file.
    void editsAreStored_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("api key") << "wm" << "api key" << int(SkinProperties::MapApiKey) << "apikey" << "AIza-1";
        // The file holds a name for the API and not its number, so choosing Leaflet writes
        // "leafjsapi".
        QTest::newRow("api") << "wm2" << "api" << int(SkinProperties::MapApi) << "mapapi" << "leafjsapi";
        QTest::newRow("pin order") << "wm" << "pin order" << int(SkinProperties::MapPinOrder) << "mappinorder"
                                   << "leftright";
        // The simple floor plan goes from the centre, 4, to the bottom right, 8, by a click in the
        // lower right of the anchor grid.
        QTest::newRow("alignment") << "fps" << "alignment" << int(SkinProperties::MapFloorplanAlignment)
                                   << "floorplanalignment" << "8";
        QTest::newRow("radar size") << "wm" << "radar size" << int(SkinProperties::MapRadarSize) << "radarSize"
                                    << "300";
        // The colour is written as red, green and blue in hexadecimal, with the alpha as a decimal
        // number after a comma.
        QTest::newRow("radar colour") << "wm" << "radar colour" << int(SkinProperties::MapRadarColor)
                                      << "radarcolor" << "#00ff00,128";
        QTest::newRow("simple floor plan") << "fp" << "simple" << int(SkinProperties::MapSimpleFloorplan)
                                           << "simplefloorplan" << "1";
        // The switches expected to store "0" are on by default, so one click turns them off.
        QTest::newRow("auto-switch") << "fp" << "switch" << int(SkinProperties::MapSwitchFloorplans)
                                     << "mapswitchfloorplans" << "0";
        QTest::newRow("satellite 3d") << "wm" << "disable 3d" << int(SkinProperties::MapDisable3d) << "disable3d"
                                      << "1";
        QTest::newRow("map controls") << "wm" << "controls" << int(SkinProperties::MapControls) << "mapcontrols"
                                      << "0";
        QTest::newRow("centre node") << "wm" << "center" << int(SkinProperties::MapCenterNode) << "mapcenternode"
                                     << "1";
        QTest::newRow("unload") << "wm" << "unload" << int(SkinProperties::MapUnloadOnHide) << "unloadonhide"
                                << "0";
    }
    void editsAreStored()
    {
        QFETCH(QString, element);
        QFETCH(QString, control);
        QFETCH(int, edit);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        const QString copy = dir.filePath("edits.fhsk");
        // QFile::copy() does not overwrite, so the copy left by the row before has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy, project);
            SkinProperties *p = open(f, {element});
            // If the skin already held the expected text, the test would pass without any edit.
            const QString before = storedValue(f.w()->views().skinModel, element, key);
            QVERIFY(before != stored);
            if (control == "api key") {
                QVERIFY(p->section<SkinPropertiesMap>()->mapApiKey->isEnabled());
                p->section<SkinPropertiesMap>()->mapApiKey->setFocus();
                QTest::keyClicks(p->section<SkinPropertiesMap>()->mapApiKey, "AIza-1");
            } else if (control == "api") {
                p->section<SkinPropertiesMap>()->mapApi->setCurrentIndex(p->section<SkinPropertiesMap>()->mapApi->findText("Leaflet"));
                // Leaflet needs no Google key, so the key field is locked as soon as the API
                // changes.
                QVERIFY(!p->section<SkinPropertiesMap>()->mapApiKey->isEnabled());
            } else if (control == "pin order") {
                p->section<SkinPropertiesMap>()->mapPinOrder->setCurrentIndex(p->section<SkinPropertiesMap>()->mapPinOrder->findText("Left to Right"));
            } else if (control == "alignment") {
                QCOMPARE(p->section<SkinPropertiesMap>()->mapAlignment->anchorId(), 4);
                QTest::mouseClick(p->section<SkinPropertiesMap>()->mapAlignment, Qt::LeftButton, {}, QPoint(20, 20));
            } else if (control == "radar size") {
                // The unit is part of the shown text. Typing the number alone is enough to set a
                // new size.
                QCOMPARE(p->section<SkinPropertiesMap>()->mapRadarSize->text(), QStringLiteral("250px"));
                typeInto(p->section<SkinPropertiesMap>()->mapRadarSize, "300");
            } else if (control == "radar colour") {
                // The colour dialog is left out: the button gets the colour, and its signal is
                // emitted by hand to tell the panel about it.
                p->section<SkinPropertiesMap>()->mapRadarColor->setColor(QColor(0, 255, 0, 128));
                emit p->section<SkinPropertiesMap>()->mapRadarColor->signalColorChanged(QColor(0, 255, 0, 128));
            } else {
                QCheckBox *box = control == "simple"      ? p->section<SkinPropertiesMap>()->mapSimpleFloorplan
                                 : control == "switch"    ? p->section<SkinPropertiesMap>()->mapSwitchFloorplans
                                 : control == "disable 3d" ? p->section<SkinPropertiesMap>()->mapDisable3d
                                 : control == "controls"  ? p->section<SkinPropertiesMap>()->mapControls
                                 : control == "center"    ? p->section<SkinPropertiesMap>()->mapCenterNode
                                                          : p->section<SkinPropertiesMap>()->mapUnloadOnHide;
                // "wm" shows the road map at first, where the satellite option is locked. Picking
                // a satellite map unlocks it, which applies to the "disable 3d" row.
                if (!box->isEnabled()) // the 45 degree view belongs to satellite maps
                    p->section<SkinPropertiesMap>()->mapCombo->setCurrentIndex(p->section<SkinPropertiesMap>()->mapCombo->findText("Google Satellite"));
                // This drops the step of a map picked just above, so that the check of the edit
                // kinds below sees the click on the box alone.
                f.stack()->clear();
                clickBox(box);
            }
            // The list is tested for being empty first, since the loop would otherwise pass
            // without comparing anything.
            QVERIFY(!editIds(f).isEmpty());
            for (int id : editIds(f))
                QCOMPARE(id, edit);
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"%1\"").arg(element));
            QCOMPARE(storedValue(f.w()->views().skinModel, element, key), stored);
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // The first editor is closed by now, so the value can only come from the saved copy.
        Fixture g(copy, project);
        open(g, {element});
        QCOMPARE(storedValue(g.w()->views().skinModel, element, key), stored);
    }

    void savedSectionsReadBackAfterReload()
    {
        const QString copy = dir.filePath("tour.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        const QString link = QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk");
        {
            Fixture f(copy, project);
            SkinProperties *p = open(f, {"wm"});
            // The map becomes a floor plan with the first plan of the tour, so the saved file must
            // carry the new type, id and API together.
            clickBox(p->section<SkinPropertiesMap>()->mapTypeFloorplan);
            QCOMPARE(map(f, "wm")->mapId, QStringLiteral("a"));

            f.click("cl");
            p->openPropertiesHeader(p->header(SkinProperties::SectionCloner));
            p->section<SkinPropertiesCloner>()->clonerSource->setCurrentIndex(p->section<SkinPropertiesCloner>()->clonerSource->findText("Nodes"));
            // The tag is typed into the entry box of the table, and Return adds it as a row.
            QComboBox *entry = p->section<SkinPropertiesCloner>()->clonerTags->comboBox();
            entry->setFocus();
            QTest::keyClicks(entry, "floor1");
            QTest::keyClick(entry, Qt::Key_Return);

            f.click("tm");
            p->openPropertiesHeader(p->header(SkinProperties::SectionTimer));
            // The timeout is entered in seconds and kept in milliseconds: 1.001 must come back as
            // 1001, which shows that the third decimal survives.
            typeInto(p->section<SkinPropertiesTimer>()->timerTimeout, "1.001");

            f.click("vd");
            p->openPropertiesHeader(p->header(SkinProperties::SectionVideo));
            p->section<SkinPropertiesVideo>()->videoType->setCurrentIndex(p->section<SkinPropertiesVideo>()->videoType->findText("YouTube"));
            // The whole link goes in by way of the clipboard, as a user would paste it. The field
            // has to cut it down to the id after "v=", here "abcdefghijk".
            QApplication::clipboard()->setText(link);
            QLineEdit *edit = p->section<SkinPropertiesVideo>()->videoId->lineEdit();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Return);
            // One save covers all four elements, and the editor closes at the end of the block,
            // before the file is opened again.
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy, project);
        SkinProperties *p = open(g, {"wm"});
        QVERIFY(p->section<SkinPropertiesMap>()->mapTypeFloorplan->isChecked());
        QCOMPARE(p->section<SkinPropertiesMap>()->mapLabel->text(), QStringLiteral("Floor Plan:"));
        QCOMPARE(p->section<SkinPropertiesMap>()->mapCombo->currentText(), QStringLiteral("a"));
        QCOMPARE(storedValue(g.w()->views().skinModel, "wm", "isfloorplan"), QStringLiteral("1"));
        // The skin file names the API that a floor plan uses, so the API 1 set by the type switch
        // appears as "leafjsapi".
        QCOMPARE(storedValue(g.w()->views().skinModel, "wm", "mapapi"), QStringLiteral("leafjsapi"));
        saveSection(p, "panel-map");

        // The remaining sections are read without opening their headers here, since selecting the
        // element is what fills the controls.
        g.click("cl");
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerSource->currentText(), QStringLiteral("Nodes"));
        QCOMPARE(p->section<SkinPropertiesCloner>()->clonerTags->tags(), QStringList{"floor1"});
        g.click("tm");
        QCOMPARE(p->section<SkinPropertiesTimer>()->timerTimeout->text(), QStringLiteral("1.001"));
        QCOMPARE(static_cast<SkinElementTimer *>(g.element("tm").data())->timeout, 1001);
        g.click("vd");
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoType->currentText(), QStringLiteral("YouTube"));
        QCOMPARE(p->section<SkinPropertiesVideo>()->videoId->videoId(), QStringLiteral("abcdefghijk"));
        // Reading four elements back must not produce edits, for example by rounding the timeout
        // or parsing the video id again.
        QCOMPARE(g.stack()->count(), 0);
    }
};

// As the test class is defined in this source file, its moc code is included below the class.
QTEST_MAIN(TestMap)
#include "tst_map.moc"
