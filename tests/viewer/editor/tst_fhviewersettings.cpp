// The viewer settings row on a real project: what it shows with fresh
// settings, the bits it sends and stores for clicks on its buttons, the grid
// colour entries, the projection cycle, flat input and floating-point
// images, and the colours dialog answered by clicking its buttons.

#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhviewersettings.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a project in memory from a one-panorama XML whose input type is the given string. Returns
// a null pointer when loadProjectXml() reports anything but 0, so a test that dereferences the
// result relies on the load having worked.
HlvPanoramaProjectSPtr singleNodeProject(const QString &type)
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    const QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>master</id>"
                                       "<input><type>%1</type></input></panorama></halvoraconfig>")
                            .arg(type);
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return {};
    // Loading may leave no node selected. The first one is then made current, so the tests start
    // from a project with a current node.
    if (!project->currentNode() && project->nodeCount() > 0)
        project->setCurrentNodeIndex(0);
    return project;
}

} // namespace

// Every test builds its own project and row, so the stored settings are the one thing that could
// carry over between them.
class TestFhViewerSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void freshSettingsShowGhostsOnlyAndStoreNothing();
    void clicksSendAndStoreBits_data();
    void clicksSendAndStoreBits();
    void storedBitsComeBack();
    void gridColorEntryStoresSignedArgb_data();
    void gridColorEntryStoresSignedArgb();
    void gridStepsWrap();
    void projectionButtonCycles();
    void projectionIconFollowsTheProject_data();
    void projectionIconFollowsTheProject();
    void flatInputDisablesProjectionAndLimits();
    void exposureSliderSendsToneMapping();
    void resettingAColourStoresItsDefaultOnce();
    void screenshot();

private:
    // Cleared by init(), which Qt Test calls before each test function and again before each data
    // row. A bit stored by one row therefore cannot show up as the starting state of the next.
    FhTest::IsolatedSettings m_settings;
};

void TestFhViewerSettings::initTestCase()
{
    initEnumTables();
}

void TestFhViewerSettings::init()
{
    m_settings.clear();
}

void TestFhViewerSettings::freshSettingsShowGhostsOnlyAndStoreNothing()
{
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    // The tooltip is the failure message because the loop would otherwise not tell which button
    // was checked.
    for (QToolButton *b : {row.compassButton, row.centerMarkerButton, row.gridButton, row.ignoreLimitsButton,
                           row.defaultViewButton, row.dragModeButton})
        QVERIFY2(!b->isChecked(), qPrintable(b->toolTip()));
    // This button works the other way round from the others: checked adds nothing to the bits,
    // unchecked adds 4096. That is why the sum below is 0 although a button is on.
    QVERIFY(row.ghostHotspotsButton->isChecked());
    QCOMPARE(row.collectSettings(), short(0));
    QCOMPARE(row.gridStepsSpinBox->value(), 3);
    // Building the row must not write anything, so the 3 in the spin box is a default and not a
    // stored value.
    QVERIFY(QSettings().allKeys().isEmpty());
    QCOMPARE(row.ghostHotspotsButton->property("iconFile").toString(), QStringLiteral(":/images/viewer_ghosths.png"));
    QCOMPARE(row.gridButton->toolTip(), QStringLiteral("Toggle Grid\nLong-press to access grid properties"));
}

void TestFhViewerSettings::clicksSendAndStoreBits_data()
{
    QTest::addColumn<QString>("button");
    // The complete value after a single click from fresh settings, not just the bit of that
    // button. A second bit set by mistake fails the row as well.
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("icon");
    QTest::newRow("grid-only") << "grid" << 2048 << ":/images/viewer_grid.png";
    QTest::newRow("compass") << "compass" << 1 << ":/images/viewer_compass.png";
    QTest::newRow("center-marker") << "center" << 2 << ":/images/viewer_centermarker.png";
    QTest::newRow("ignore-limits") << "limits" << 1024 << ":/images/viewer_ignore_limits.png";
    QTest::newRow("drag-mode") << "drag" << 8192 << ":/images/viewer_mode_drag.png";
    QTest::newRow("default-view") << "default" << 16384 << ":/images/viewer_node_defaultview.png";
    QTest::newRow("ghosts-unchecked-add-4096") << "ghosts" << 4096 << ":/images/viewer_ghosths_off.png";
}

void TestFhViewerSettings::clicksSendAndStoreBits()
{
    QFETCH(QString, button);
    QFETCH(int, bits);
    QFETCH(QString, icon);
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    row.show();
    const QMap<QString, QToolButton *> buttons{
        {"grid", row.gridButton},           {"compass", row.compassButton},
        {"center", row.centerMarkerButton}, {"limits", row.ignoreLimitsButton},
        {"drag", row.dragModeButton},       {"default", row.defaultViewButton},
        {"ghosts", row.ghostHotspotsButton}};
    // Created after the row is built and shown, so only what the click sends is counted.
    QSignalSpy sent(&row, &FhViewerSettings::viewerSettingsChanged);
    QTest::mouseClick(buttons.value(button), Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    // The signal carries a short, and the largest bit used here, 16384, still fits below its
    // maximum of 32767. The cast gives both sides of the comparison the same type.
    QCOMPARE(int(sent.at(0).at(0).value<short>()), bits);
    QCOMPARE(QSettings().value("viewer/settings").toInt(), bits);
    // A click on any of these buttons writes the number of grid lines too, here the untouched
    // default 3.
    QCOMPARE(QSettings().value("viewer/gridlines").toInt(), 3);
    QCOMPARE(buttons.value(button)->property("iconFile").toString(), icon);
}

void TestFhViewerSettings::storedBitsComeBack()
{
    // Has to be stored before the row is constructed, as the row takes its state from the settings
    // then. The sum is 6145, and its 4096 part brings the ghost button back unchecked.
    QSettings().setValue("viewer/settings", 2048 | 4096 | 1);
    QSettings().setValue("viewer/gridlines", 7);
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    QVERIFY(row.gridButton->isChecked());
    QVERIFY(row.compassButton->isChecked());
    QVERIFY(!row.ghostHotspotsButton->isChecked());
    QCOMPARE(row.gridStepsSpinBox->value(), 7);
    QCOMPARE(int(row.collectSettings()), 2048 | 4096 | 1);
}

void TestFhViewerSettings::gridColorEntryStoresSignedArgb_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("stored");
    QTest::newRow("gray") << 0 << int(QColor(Qt::gray).rgba());
    QTest::newRow("red") << 1 << int(0xffff0000u);
    // The colour is kept as a signed 32-bit ARGB number. Opaque yellow is 0xffffff00, which read
    // as signed is -256; opaque white, 0xffffffff, becomes -1.
    QTest::newRow("yellow-is-minus-256") << 2 << -256;
    QTest::newRow("black") << 3 << int(0xff000000u);
    QTest::newRow("white") << 4 << -1;
}

void TestFhViewerSettings::gridColorEntryStoresSignedArgb()
{
    QFETCH(int, entry);
    QFETCH(int, stored);
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    QCOMPARE(row.gridColorActions.size(), 5);
    QSignalSpy sent(&row, &FhViewerSettings::viewerSettingsChanged);
    row.gridColorActions.at(entry)->trigger();
    QCOMPARE(QSettings().value("viewer/gridcolor").toInt(), stored);
    QCOMPARE(sent.size(), 1);
    // The colour is not part of the bits: choosing one sends the signal once with 0 and does not
    // switch the grid on.
    QCOMPARE(int(sent.at(0).at(0).value<short>()), 0);
}

void TestFhViewerSettings::gridStepsWrap()
{
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    // setValue() clamps to the maximum, and stepping up from there goes round to 1 instead of
    // stopping. The wrapped value is stored like a typed one.
    row.gridStepsSpinBox->setValue(20);
    row.gridStepsSpinBox->stepUp();
    QCOMPARE(row.gridStepsSpinBox->value(), 1);
    QCOMPARE(QSettings().value("viewer/gridlines").toInt(), 1);
}

void TestFhViewerSettings::projectionButtonCycles()
{
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    row.show();
    // Sets a known start before the spy exists, so this change is not among the three counted
    // below. From 4 the clicks go to 9, 12 and back to 4.
    project->setCurrentProjection(4, false);
    QSignalSpy changes(project.data(), &HlvPanoramaProject::currentProjectionChanged);
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(row.projectionButton, Qt::LeftButton);
        seen << project->currentProjection();
    }
    QCOMPARE(seen, (QList<int>{9, 12, 4}));
    QCOMPARE(changes.size(), 3);
    for (const QList<QVariant> &change : changes)
        QVERIFY(change.at(1).toBool()); // eased
    // A menu entry goes straight to its projection without passing through the cycle. The project
    // stands at 4 here, so reaching 12 is a real change.
    row.projectionActions.at(2)->trigger();
    QCOMPARE(project->currentProjection(), 12);
}

void TestFhViewerSettings::projectionIconFollowsTheProject_data()
{
    QTest::addColumn<int>("projection");
    QTest::addColumn<QString>("icon");
    QTest::newRow("zero-is-rectilinear") << 0 << ":/images/viewer_projections_rectilinear.png";
    QTest::newRow("stereographic") << 9 << ":/images/viewer_projections_stereographic.png";
    QTest::newRow("fisheye") << 12 << ":/images/viewer_projections_fisheye.png";
    QTest::newRow("unknown-keeps-the-icon") << 7 << ":/images/viewer_projections_fisheye.png";
}

void TestFhViewerSettings::projectionIconFollowsTheProject()
{
    QFETCH(int, projection);
    QFETCH(QString, icon);
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    // Gives the icon a known state first. Without it the row with the unknown value 7 could not
    // tell a kept icon from a default one.
    row.setCurrentProjection(Projection(12));
    row.setCurrentProjection(Projection(projection));
    QCOMPARE(row.projectionIconFile, icon);
}

void TestFhViewerSettings::flatInputDisablesProjectionAndLimits()
{
    // Starts with the button checked, so that the flat input has something to uncheck.
    QSettings().setValue("viewer/settings", 1024);
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("flat"));
    QVERIFY(project && project->currentNode());
    FhViewerSettings row(project, nullptr);
    QVERIFY(row.ignoreLimitsButton->isChecked());
    QSignalSpy sent(&row, &FhViewerSettings::viewerSettingsChanged);
    // Unchecks the button only on screen: no signal goes out and the stored 1024 stays, so the
    // user's choice survives a visit to a flat image.
    row.inputTypeChanged(InputTypeFlat);
    QVERIFY(!row.projectionButton->isEnabled());
    QVERIFY(!row.ignoreLimitsButton->isEnabled());
    QVERIFY(!row.ignoreLimitsButton->isChecked());
    QCOMPARE(sent.size(), 0); // the view is not told
    QCOMPARE(QSettings().value("viewer/settings").toInt(), 1024);
    row.inputTypeChanged(InputTypeEquirectangular);
    QVERIFY(row.ignoreLimitsButton->isEnabled());
}

void TestFhViewerSettings::exposureSliderSendsToneMapping()
{
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    // isVisible() is false for every child of a hidden parent, so without this the check on the
    // slider would prove nothing.
    row.show();
    row.currentNodeChanged();
    QVERIFY(!row.exposureSlider->isVisible()); // no floating-point image
    QSignalSpy sent(&row, &FhViewerSettings::tonemappingSettingsChanged);
    // The slider counts in tenths: 23 arrives as 2.3 in the second argument, while the first keeps
    // its 2.2. The value is sent even though the slider is hidden.
    row.exposureSlider->setValue(23);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(0).toDouble(), 2.2);
    QCOMPARE(sent.at(0).at(1).toDouble(), 2.3);
}

void TestFhViewerSettings::resettingAColourStoresItsDefaultOnce()
{
    // Differs from the default in all four channels, alpha included, so both the loading and the
    // reset can be seen.
    QSettings().setValue("viewer/soundfalloffcolor", QColor(1, 2, 3, 4));
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    row.show();
    QSignalSpy sent(&row, &FhViewerSettings::viewerColorsChanged);
    QColor shownBefore;
    // The callback must be in place before the click that opens the dialog, because it answers the
    // dialog from inside. Index 3 is the sound falloff colour in the buttons, the reset buttons
    // and the signal's arguments alike.
    auto watch = FhTest::onNextModal([&](QWidget *dialog) {
        shownBefore = row.colorButtons[3]->color();
        QTest::mouseClick(row.resetButtons[3], Qt::LeftButton);
        QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::mouseClick(row.viewerColorsButton, Qt::LeftButton);
    // A QVERIFY inside the lambda returns only from the lambda, and a dialog that never opened
    // would run none of it. This check makes that case fail here.
    QVERIFY(watch.fired());
    QCOMPARE(shownBefore, QColor(1, 2, 3, 4));
    // Reset and OK were both clicked, yet the view is told once.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).at(3).value<QColor>(), QColor(255, 255, 0, 204));
    QCOMPARE(QSettings().value("viewer/soundfalloffcolor").value<QColor>(), QColor(255, 255, 0, 204));
    // This colour was neither stored before nor touched in the dialog; OK writes it with its
    // default.
    QCOMPARE(QSettings().value("viewer/polyinactivecolor").value<QColor>(), QColor(69, 112, 173, 127));
}

void TestFhViewerSettings::screenshot()
{
    const HlvPanoramaProjectSPtr project = singleNodeProject(QStringLiteral("auto"));
    FhViewerSettings row(project, nullptr);
    // A fixed size keeps the picture the same from run to run. The test checks only that a
    // screenshot was saved, not what it shows.
    row.resize(600, 34);
    row.show();
    QVERIFY(!FhTest::saveScreenshot(&row, QStringLiteral("viewer-settings-row")).isEmpty());
}

// The row is made of widgets, so the generated main() needs a QApplication. The moc include after
// it is required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestFhViewerSettings)
#include "tst_fhviewersettings.moc"
