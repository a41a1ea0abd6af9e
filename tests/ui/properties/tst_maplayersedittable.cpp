// The custom layers table of the map panel on a real web map and controller:
// typing and choosing styles in the cell editors, the duplicate style
// warning, adding, deleting and dragging layers; every change is one
// "Modify Map Multi Layers" step whose layers land in the stored XML.

#include "edittablefixture.h"
#include "fhedittableeditors.h"
#include "maplayersedittable.h"
#include "uitestsupport.h"

using namespace EditTableFixture;

namespace {

// Builds the XML of one layer. The texts go in unescaped, so they must not contain characters
// special to XML. Name and style are filled in by one arg() call, so a "%2" inside the name is not
// replaced by the style.
QString layer(const QString &name, const QString &style, int zoom = 18)
{
    return QStringLiteral("<maplayer><name>%1</name><templateorstyle>%2</templateorstyle><maxzoom>%3</maxzoom>"
                          "</maplayer>")
        .arg(name, style)
        .arg(zoom);
}

// Writes each layer as name|style|zoom in the order of the map. An added layer with no name or
// style reads "||18".
QStringList layers(HlvConfigPanoramaFloorplanItem *map)
{
    QStringList list;
    for (const HlvConfigPanoramaMapLayer *l : map->mapLayers())
        list << QStringLiteral("%1|%2|%3").arg(l->name(), l->templateOrStyle()).arg(l->maxZoom());
    return list;
}

// The handler below is a plain function with no access to the test object, so the requests are
// collected here. init() empties the list, which lets a test compare exact counts.
QList<FhAsker::Request> g_asked;

// Records the question and gives its default answer at once, so a warning does not hold up the
// test and can be checked afterwards.
FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return FhAsker::defaultAnswer(request);
}

} // namespace

class TstMapLayersEditTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void googleStyleNamesTheLayer();
    void usedStyleIsRefused_data();
    void usedStyleIsRefused();
    void customLayerEditors();
    void addDeleteAndDrag();
    void onlyLayerStays();

private:
    void show(int kind, const QString &layersXml);
    // Aims at the middle of a column. Position and width are read from the table at each call, so
    // the point follows the current layout.
    QPoint cellOf(int row, int column) const
    {
        return cell(m_table->columnX(column) + m_table->columnWidth(column) / 2, row);
    }
    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < m_tour->undo()->count(); ++i)
            texts << m_tour->undo()->text(i);
        return texts;
    }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<Tour> m_tour;
    std::unique_ptr<MapLayersEditTable> m_table;
};

void TstMapLayersEditTable::init()
{
    m_settings.clear();
    g_asked.clear();
    // The handler is in place before the tour and the table exist, so a question raised while they
    // are set up is recorded too.
    FhAsker::setHandler(&answer);
    m_tour = std::make_unique<Tour>();
}

void TstMapLayersEditTable::cleanup()
{
    // Destroying the table also ends the connection made in show(), since the table is its context
    // object. The lambda therefore cannot run while the tour is being taken down.
    m_table.reset();
    m_tour.reset();
    // The handler is removed last, so it still answers anything asked during the teardown above.
    FhAsker::setHandler({});
}

// The kind is given to the table's constructor and decides which styles are offered. The tests use
// 1 for Google, 5 for Mapbox and 99 for custom tile layers.
void TstMapLayersEditTable::show(int kind, const QString &layersXml)
{
    QVERIFY(m_tour->load(QString(), layersXml));
    // Stops here if the loaded project has no map, before the table is given one.
    QVERIFY(m_tour->map());
    m_table = std::make_unique<MapLayersEditTable>(m_tour->controller, kind, nullptr);
    m_table->setMap(m_tour->map());
    m_table->resize(520, m_table->height());
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    // The controller rewrites the map's views on every change; the panel
    // shows the map again, as it does after every edit.
    connect(m_tour->controller->project().data(), &HlvPanoramaProject::floorplanUndoRedo, m_table.get(),
            [this] { m_table->setMap(m_tour->map()); });
}

void TstMapLayersEditTable::googleStyleNamesTheLayer()
{
    show(1, layer(QStringLiteral("Custom"), QStringLiteral("https://tiles/{z}/{x}/{y}.png")));
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellOf(0, 1));
    EditTableComboBox *box = m_table->styleEditor();
    QVERIFY(box->isVisible());
    // The stored style is a tile URL and none of the named styles, so the box stands on its first
    // entry, the one for a typed template.
    QCOMPARE(box->itemText(0), QStringLiteral("Enter URL Template"));
    QCOMPARE(box->currentIndex(), 0);
    FhTest::saveScreenshot(m_table.get(), QStringLiteral("maplayersedittable"));
    // The entry is looked up by its data, "roadmap", and not by the text shown to the user, which
    // is "Streets". Setting the index stands in for choosing it with the mouse.
    box->setCurrentIndex(box->findData(QStringLiteral("roadmap")));
    QCOMPARE(undoTexts(), QStringList{QStringLiteral("Modify Map Multi Layers")});
    // Choosing the style also replaces the name, "Custom" becoming "Map", in the same undo step.
    // The zoom of 18 is kept.
    QCOMPARE(layers(m_tour->map()), QStringList{QStringLiteral("Map|roadmap|18")});
    // The protected reader through a member pointer: the table is no Peek.
    struct Peek : MapLayersEditTable {
        using MapLayersEditTable::cellText;
    };
    // The using declaration makes the name accessible in Peek, but the function still belongs to
    // the base class. The pointer therefore has the base class type and can be called on the real
    // table without a cast.
    QString (MapLayersEditTable::*cellText)(int, int) = &Peek::cellText;
    QCOMPARE((m_table.get()->*cellText)(0, 1), QStringLiteral("Streets"));
    QVERIFY(m_tour->controller->project()->projectToString().contains(
        QLatin1String("<templateorstyle>roadmap</templateorstyle>")));
    // A Google layer's name follows its map type: pressing the name cell opens no editor.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellOf(0, 0));
    QVERIFY(!m_table->nameEditor()->isVisible());
}

void TstMapLayersEditTable::usedStyleIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("mapbox") << 5;
    QTest::newRow("google") << 1;
}

void TstMapLayersEditTable::usedStyleIsRefused()
{
    QFETCH(int, kind);
    show(kind,
         layer(QStringLiteral("A"), QStringLiteral("satellite")) + layer(QStringLiteral("B"), QStringLiteral("x")));
    // Taken before the edit, to show that a refused style leaves both layers as they were.
    const QStringList before = layers(m_tour->map());
    // Row 1 is layer B. Giving it "satellite" would repeat the style of layer A in row 0.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellOf(1, 1));
    m_table->styleEditor()->setCurrentIndex(m_table->styleEditor()->findData(QStringLiteral("satellite")));
    QCOMPARE(g_asked.size(), 1);
    QCOMPARE(g_asked.first().text, QStringLiteral("There is already a layer with the same style."));
    QCOMPARE(g_asked.first().title, QStringLiteral("Warning"));
    // The refusal comes before anything reaches the undo stack, so there is no empty step to undo.
    QCOMPARE(m_tour->undo()->count(), 0);
    QCOMPARE(layers(m_tour->map()), before);
}

void TstMapLayersEditTable::customLayerEditors()
{
    show(99, layer(QStringLiteral("Tiles"), QStringLiteral("https://a/{z}.png"), 18));
    // The columns are 0 for the name, 1 for the style and 2 for the largest zoom.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellOf(0, 2));
    QVERIFY(m_table->maxZoomEditor()->isVisible());
    QCOMPARE(m_table->maxZoomEditor()->maximum(), 99);
    typeInto(m_table->maxZoomEditor(), QStringLiteral("12"));
    // The zoom edit has made the controller announce a change, and the table has been given the
    // map again through the connection in show(). This click works on the refreshed rows.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cellOf(0, 0));
    typeInto(m_table->nameEditor(), QStringLiteral("Hills"));
    // The two edits are separate steps and are not merged. That is why the single undo below
    // brings back the name "Tiles" but keeps the zoom of 12.
    QCOMPARE(undoTexts(), QStringList(2, QStringLiteral("Modify Map Multi Layers")));
    QCOMPARE(layers(m_tour->map()), QStringList{QStringLiteral("Hills|https://a/{z}.png|12")});
    m_tour->undo()->undo();
    QCOMPARE(layers(m_tour->map()), QStringList{QStringLiteral("Tiles|https://a/{z}.png|12")});
}

void TstMapLayersEditTable::addDeleteAndDrag()
{
    show(99, layer(QStringLiteral("A"), QStringLiteral("a")) + layer(QStringLiteral("B"), QStringLiteral("b")));
    // With two layers, row 2 is the row below them and holds the add button.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 2));
    QCOMPARE(layers(m_tour->map()), (QStringList{"A|a|18", "B|b|18", "||18"}));
    // The same point now belongs to the new third layer, so the same click hits its delete button.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 2));
    QCOMPARE(layers(m_tour->map()), (QStringList{"A|a|18", "B|b|18"}));
    // x = 5 is on the drag handle at the left edge. Press, move and release are sent one by one
    // because the row change has to happen while the button is down.
    QTest::mousePress(m_table.get(), Qt::LeftButton, {}, cell(5, 0));
    QTest::mouseMove(m_table.get(), cell(5, 1));
    QTest::mouseRelease(m_table.get(), Qt::LeftButton, {}, cell(5, 1));
    QCOMPARE(layers(m_tour->map()), (QStringList{"B|b|18", "A|a|18"}));
    // Adding, deleting and dragging make one step each, three in total.
    QCOMPARE(undoTexts(), QStringList(3, QStringLiteral("Modify Map Multi Layers")));
}

void TstMapLayersEditTable::onlyLayerStays()
{
    show(5, layer(QStringLiteral("Only"), QStringLiteral("streets")));
    // The click is where a row has its delete button, but the last remaining layer cannot be
    // removed: no step is made and the map stays as it is.
    QTest::mouseClick(m_table.get(), Qt::LeftButton, {}, cell(m_table->width() - 8, 0));
    QCOMPARE(m_tour->undo()->count(), 0);
    QCOMPARE(layers(m_tour->map()), QStringList{QStringLiteral("Only|streets|18")});
}

QTEST_MAIN(TstMapLayersEditTable)
#include "tst_maplayersedittable.moc"
