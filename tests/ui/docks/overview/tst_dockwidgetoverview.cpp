// The Overview dock in a main window on a real tour and controller, with
// small in-memory images and metadata records on the nodes: the pixel and
// metadata texts, which rows are shown, the refresh once per tick, and the
// copy menus, which go through the controller into the stored XML.

#include "docktestfixture.h"
#include "dockwidgetoverview.h"
#include "fhimagemetadata.h"
#include "fhnodeimagebackend.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"
#include "uitestsupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace {

// Each value is chosen for the text it must give: altitude 100 shows as "100m" or, converted,
// "328ft", and latitude 47.5 is shown with six decimals but stored in the XML with eight.
FhImageMetadataSPtr metadata()
{
    auto meta = FhImageMetadataSPtr::create();
    meta->captureDateTime = QDateTime(QDate(2024, 5, 17), QTime(10, 30));
    meta->latitude = 47.5;
    meta->longitude = 8.25;
    meta->altitude = 100;
    meta->heading = 45;
    meta->pitch = 2.5;
    meta->roll = -1.5;
    return meta;
}

// Returns void because QVERIFY leaves a function by a bare return. A null meta is allowed and
// gives the node an image without a metadata record. The node must already have a panorama, which
// makeDock checks first.
void giveImage(const FhPanoramaNodeSPtr &node, int width, int height, FhImageMetadataSPtr meta)
{
    FhTiledImageSPtr image(new FhTiledImage);
    QVERIFY(image->create(width, height, 1));
    image->setMetadata(meta);
    // Type 1 goes with the single primary image set on the next line; cubeFacesCountAllSix changes
    // the type to 2 and fills the six faces instead.
    node->panorama()->setPanoramaType(1);
    node->panorama()->setPrimaryImage(image);
}

} // namespace

class TstDockWidgetOverview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pixelText_data();
    void pixelText();
    void nodeValuesAndMetadata();
    void altitudeUnits_data();
    void altitudeUnits();
    void nodeWithoutMetadataClearsTheTexts();
    void signalsInOneTickCostOneRefresh();
    void cubeFacesCountAllSix();
    void showingTheDockRefreshesEverything();
    void singlePanoramaHidesTheTour();
    void copyMenus_data();
    void copyMenus();

private:
    void makeDock(bool tour = true);
    // Until the dock's refresh timer has run twice after the call (the first
    // run may have been due before what the call posted was delivered),
    // however slowly a loaded machine gets there; a fixed wait could end
    // before the timer ran at all.
    [[nodiscard]] bool tick()
    {
        const int seen = m_timerRuns;
        // The 60000 ms are an upper limit: qWaitFor handles events and returns as soon as the
        // condition holds. It yields false on a timeout, so callers wrap tick() in QVERIFY.
        return QTest::qWaitFor([&]() { return m_timerRuns >= seen + 2; }, 60000);
    }
    // Counts timer events sent to the dock object itself, as QObject::startTimer produces them; a
    // separate QTimer object would receive its own and not be counted. Returning false passes the
    // event on, so the dock still does its refresh.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dock && event->type() == QEvent::Timer)
            ++m_timerRuns;
        return false;
    }
    // Inside this class the name hides DockFixture::node, which builds XML, so makeDock has to
    // qualify that one.
    FhPanoramaNodeSPtr node(const char *id) const { return m_tour->project()->nodeById(QLatin1String(id)); }

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // The tour's window is its parent, so the dock must be deleted before m_tour is reset. Null in
    // cases that make no dock, such as pixelText.
    DockWidgetOverview *m_dock = nullptr;
    // Never set back to zero; tick() compares it with the value at the time of the call.
    int m_timerRuns = 0;
};

void TstDockWidgetOverview::initTestCase()
{
    // The expected texts use English number formatting, such as the comma in "999,999 Pixels", so
    // they must not depend on the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FhNodeImageBackend::install();
}

void TstDockWidgetOverview::init()
{
    // Removes what an earlier case stored, such as the units written by altitudeUnits, before the
    // new tour is made.
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstDockWidgetOverview::cleanup()
{
    // The dock goes before the tour that owns its window and controller; the pointer is then
    // cleared so the next cleanup does not delete it twice.
    delete m_dock;
    m_dock = nullptr;
    m_tour.reset();
}

void TstDockWidgetOverview::makeDock(bool tour)
{
    using namespace DockFixture;
    const QString n1 = DockFixture::node(
        QStringLiteral("n1"), hotspots({point(QStringLiteral("H1"), QStringLiteral("{n2}")), polygon("P1")})
                                  + sounds({media(QStringLiteral("S1"), QStringLiteral("audio"))}));
    // The tour links its two nodes to each other, giving one point hotspot per node and two in the
    // tour. The other form holds n1 directly in the root element, with no tour around it.
    const QString xml = tour ? tourXml({n1, DockFixture::node(QStringLiteral("n2"),
                                                              hotspots({point(QStringLiteral("H2"), "{n1}")}))})
                             : QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>%1"
                                              "</panorama></halvoraconfig>")
                                   .arg(n1);
    QVERIFY(m_tour->load(xml));
    for (const FhPanoramaNodeSPtr &n : m_tour->project()->nodeList())
        QVERIFY(n->panorama());
    // 800 x 400 is 320,000 pixels and n2 adds 200 x 100 = 20,000, hence the tour total of 340,000
    // that the cases expect. The two counts differ, so a mix-up of node and tour shows.
    giveImage(m_tour->project()->nodeList().first(), 800, 400, metadata());
    if (tour)
        giveImage(node("n2"), 200, 100, FhImageMetadataSPtr());
    // Selected before the dock is built, so the dock starts on n1, the node with metadata.
    m_tour->project()->setCurrentNodeIndex(0);
    m_dock = new DockWidgetOverview(m_tour->controller, &m_tour->window);
    m_dock->installEventFilter(this);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(500, 900);
    m_tour->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    // Asks for the tour total explicitly, then waits for the timer, so that a case starts with its
    // texts filled and no refresh outstanding.
    m_dock->updateTourPixels();
    QVERIFY(tick());
}

void TstDockWidgetOverview::pixelText_data()
{
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<QString>("text");
    // The cast comes first so that the product is computed in 64 bits: 32,000,000 / 1,000,000
    // gives 32.00.
    QTest::newRow("8000x4000-megapixels") << qint64(8000) * 4000 << "32.00 Megapixels";
    // This row and the next sit on either side of the switch of unit: 999,999 is still written
    // out, 1,000,000 becomes 1.00 Megapixels.
    QTest::newRow("below-a-million-pixels") << qint64(999999) << "999,999 Pixels";
    QTest::newRow("a-million-megapixels") << qint64(1000000) << "1.00 Megapixels";
    QTest::newRow("tour-gigapixels") << qint64(1500000000) << "1.50 Gigapixels";
}

void TstDockWidgetOverview::pixelText()
{
    QFETCH(qint64, pixels);
    QFETCH(QString, text);
    QCOMPARE(DockWidgetOverview::pixelText(pixels), text);
}

void TstDockWidgetOverview::nodeValuesAndMetadata()
{
    makeDock();
    QCOMPARE(m_dock->valueText("Pixels:"), QStringLiteral("320,000 Pixels"));
    QCOMPARE(m_dock->valueText("Total Pixels:"), QStringLiteral("340,000 Pixels"));
    QCOMPARE(m_dock->valueText("Tour Nodes:"), QStringLiteral("2"));
    // Just the second line of the text is pinned, the size and the depth; what stands before the
    // line break is left open.
    QVERIFY(m_dock->valueText("Format:").endsWith(QStringLiteral("\n800 \u00d7 400 / 8")));
    QCOMPARE(m_dock->valueText("Latitude / Longitude:"), QStringLiteral("47.500000 / 8.250000"));
    QCOMPARE(m_dock->valueText("Pitch / Roll:"), QStringLiteral("2.5\u00b0 / -1.5\u00b0"));
    QCOMPARE(m_dock->valueText("Heading:"), QStringLiteral("45\u00b0"));
    QVERIFY(m_dock->isRowShown("Create Date:"));
    // The record made by metadata() sets neither a full panorama size nor a profile, and a row
    // without a value is hidden.
    QVERIFY(!m_dock->isRowShown("Full Panorama Size:"));
    QVERIFY(!m_dock->isRowShown("ICC Profile:"));
    // Counts of the node beside those of the tour.
    QCOMPARE(m_dock->valueText("Point Hotspots:"), QStringLiteral("1"));
    QCOMPARE(m_dock->valueText("Tour Point Hotspots:"), QStringLiteral("2"));
    QCOMPARE(m_dock->valueText("Polygon Hotspots:"), QStringLiteral("1"));
    QCOMPARE(m_dock->valueText("Sounds:"), QStringLiteral("1"));
    QVERIFY(!m_dock->valueText("Memory Management:").isEmpty());
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("dockwidgetoverview"));
}

void TstDockWidgetOverview::altitudeUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("text");
    // 100 m x 3.28084 is 328.08, shown without decimals as 328ft.
    QTest::newRow("feet") << 1 << "328ft";
    QTest::newRow("metres") << 0 << "100m";
}

void TstDockWidgetOverview::altitudeUnits()
{
    QFETCH(int, units);
    QFETCH(QString, text);
    // Written after init() has cleared the settings and before the dock is made, so the dock finds
    // the unit from its first refresh.
    QSettings().setValue(QStringLiteral("general/units"), units);
    makeDock();
    QCOMPARE(m_dock->valueText("Altitude:"), text);
}

void TstDockWidgetOverview::nodeWithoutMetadataClearsTheTexts()
{
    makeDock();
    QCOMPARE(m_dock->valueText("Heading:"), QStringLiteral("45\u00b0"));
    m_tour->project()->setCurrentNodeById(QStringLiteral("n2"));
    // The switch of node does not change the texts at once; they follow on the dock's timer.
    QVERIFY(tick());
    // The heading row stays, but not the previous node's heading.
    QVERIFY(m_dock->isRowShown("Heading:"));
    QCOMPARE(m_dock->valueText("Heading:"), QString());
    // Unlike the heading, this row disappears, and its text must be emptied as well so that n1's
    // position does not linger in a hidden row.
    QVERIFY(!m_dock->isRowShown("Latitude / Longitude:"));
    QCOMPARE(m_dock->valueText("Latitude / Longitude:"), QString());
    QCOMPARE(m_dock->valueText("Pixels:"), QStringLiteral("20,000 Pixels"));
}

void TstDockWidgetOverview::signalsInOneTickCostOneRefresh()
{
    makeDock();
    // Read after makeDock has waited, so nothing is pending and the difference below comes from
    // the ten signals.
    const int before = m_dock->refreshCount();
    for (int i = 0; i < 10; ++i)
        emit m_tour->project()->afterCurrentNodeChanged();
    // No refresh may happen inside the emit itself; the signals just mark the dock for its next
    // timer run.
    QCOMPARE(m_dock->refreshCount(), before);
    QVERIFY(tick());
    // tick() covers at least two timer runs, so one single refresh also shows that a run with
    // nothing pending does no work.
    QCOMPARE(m_dock->refreshCount(), before + 1);
}

void TstDockWidgetOverview::cubeFacesCountAllSix()
{
    makeDock();
    const QSharedPointer<HlvPanorama> pano = node("n2")->panorama();
    pano->setPanoramaType(2);
    // Six faces of 256 x 256 make 6 x 65,536 = 393,216 pixels. The 200 x 100 primary image is
    // still set on the node but must not be added for this type.
    for (int f = 0; f < 6; ++f) {
        QImage face(256, 256, QImage::Format_RGB32);
        face.fill(Qt::gray);
        pano->faces[size_t(f)]->fromQImage(face, 1);
    }
    // n1 is current after makeDock, so this is a real change of node and brings the refresh.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n2"));
    QVERIFY(tick());
    QCOMPARE(m_dock->valueText("Pixels:"), QStringLiteral("393,216 Pixels"));
    QVERIFY(m_dock->valueText("Format:").endsWith(QStringLiteral("\nTile Size: 256 / 8")));
    QVERIFY(m_dock->valueText("Format:").startsWith(QStringLiteral("Auto - ")));
}

void TstDockWidgetOverview::showingTheDockRefreshesEverything()
{
    makeDock();
    m_dock->hide();
    QVERIFY(tick());
    // A change while hidden that no signal announced shows once the dock is back.
    giveImage(node("n2"), 1000, 1000, FhImageMetadataSPtr());
    QVERIFY(tick());
    // The dock keeps the old total while hidden, even after its timer has run.
    QCOMPARE(m_dock->valueText("Total Pixels:"), QStringLiteral("340,000 Pixels"));
    m_dock->show();
    QVERIFY(tick());
    // n1's 320,000 plus the new 1,000,000 give 1,320,000, shown as 1.32 Megapixels.
    QCOMPARE(m_dock->valueText("Total Pixels:"), QStringLiteral("1.32 Megapixels"));
}

void TstDockWidgetOverview::singlePanoramaHidesTheTour()
{
    makeDock(false);
    QVERIFY(!m_dock->isRowShown("Tour Nodes:"));
    QVERIFY(!m_dock->isRowShown("Tour Point Hotspots:"));
    QVERIFY(m_dock->isRowShown("Point Hotspots:"));
    // The hidden row reads 0 although n1 has a point hotspot: the tour's counts are not filled
    // from a single panorama.
    QCOMPARE(m_dock->valueText("Tour Point Hotspots:"), QStringLiteral("0"));
}

void TstDockWidgetOverview::copyMenus_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("undoText");
    // The expected id of the undo command; -1 means the case checks none.
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("pitch-roll-code-13") << "Pitch / Roll:" << "Copy to Input Properties"
                                        << "Copy Leveling Data to Input Properties" << 13
                                        << QStringList{"<levelpitch>2.5</levelpitch>", "<levelroll>-1.5</levelroll>"};
    QTest::newRow("heading-code-18") << "Heading:" << "Copy to User Data" << "Copy Heading to User Data" << 18
                                     << QStringList{"<pannorth>45</pannorth>"};
    QTest::newRow("position-to-user-data") << "Latitude / Longitude:" << "Copy to User Data"
                                           << "Copy Latitude/Longitude to User Data" << -1
                                           << QStringList{"<latitude>47.50000000</latitude>",
                                                          "<longitude>8.25000000</longitude>"};
}

void TstDockWidgetOverview::copyMenus()
{
    QFETCH(QString, caption);
    QFETCH(QString, entry);
    QFETCH(QString, undoText);
    QFETCH(int, code);
    QFETCH(QStringList, stored);
    makeDock();
    // Null when no row has this caption, so it is checked before the menu helper uses it.
    QWidget *label = m_dock->valueWidget(caption);
    QVERIFY(label);
    QStringList entries;
    // Opens the label's context menu, notes its entries and triggers the first one. The watcher is
    // set before the event is sent, because the menu has to be answered while it is open. Returns
    // false if no popup came.
    const auto copyThroughMenu = [&] {
        entries.clear();
        auto watch = FhTest::onNextModal([&](QWidget *popup) {
            auto *menu = qobject_cast<QMenu *>(popup);
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                entries << a->text();
            menu->actions().first()->trigger();
            // Triggering an action from code does not close its menu, so it is closed explicitly.
            menu->close();
        });
        const QPoint pos(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, label->mapToGlobal(pos));
        QApplication::sendEvent(label, &event);
        return watch.fired();
    };
    QVERIFY(copyThroughMenu());
    QCOMPARE(entries, QStringList{entry});
    QCOMPARE(m_tour->undoTexts(), QStringList{undoText});
    if (code == 18)
        QCOMPARE(m_tour->undo()->command(0)->id(), code);
    if (code == 13) {
        // Input edits name their fields by code; levelling copies (13) merge.
        QVERIFY(copyThroughMenu());
        // The second copy is folded into the first command, so the undo stack still holds one.
        QCOMPARE(m_tour->undo()->count(), 1);
    }
    const QString xml = m_tour->project()->projectToString();
    for (const QString &s : stored)
        QVERIFY2(xml.contains(s), qPrintable(s));
    // One undo must take every stored element out again, also for code 13, where two merged copies
    // are undone in one step.
    m_tour->undo()->undo();
    for (const QString &s : stored)
        QVERIFY2(!m_tour->project()->projectToString().contains(s), qPrintable(s));
}

QTEST_MAIN(TstDockWidgetOverview)
#include "tst_dockwidgetoverview.moc"
