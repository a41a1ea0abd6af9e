// The viewing parameters panel on a real tour and controller: the user types
// in its boxes and clicks its buttons; the cases check the node's stored
// values, the undo steps and what the panel shows, and undo again.

#include "../../mainwindow/docktestfixture.h"
#include "fhcollapseheader.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "uitestsupport.h"
#include "viewingparameterspropertieswidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The first arg() fills %1 and the second fills %2, whatever their order in the text. So left
// becomes the pan maximum and right the minimum: viewXml(340, -50) gives max 340 and min -50. The
// start values of pan 0, tilt 0 and FoV 90 are what the cases expect back after undo.
QString viewXml(double left, double right)
{
    return QStringLiteral("<viewingparameter><projection>rectilinear</projection>"
                          "<pan><min>%2</min><max>%1</max><start>0</start></pan>"
                          "<tilt><min>-90</min><max>90</max><start>0</start></tilt>"
                          "<fov><min>5</min><max>120</max><start>90</start><minunit>degrees</minunit></fov>"
                          "</viewingparameter>")
        .arg(left)
        .arg(right);
}

} // namespace

class TstViewingParametersPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingThePanIsOneStepAndMovesTheView();
    void resetOfTheDefaultViewIsOneStep();
    void resetLimitsAtTheDefaultsRecordsNothing();
    void setLimitFromTheView_data();
    void setLimitFromTheView();
    void projectionNarrowsTheFovBox_data();
    void projectionNarrowsTheFovBox();
    void switchingToPixelsKeepsTheNumber();
    void copyNeedsAnotherNode();
    void flatInputLayout();

private:
    // The default arguments give a full turn of pan, from 0 to 360, and two nodes, so that a copy
    // has another node to go to.
    void makePanel(double left = 360, double right = 0, int nodes = 2);
    // Looks the parameters up through the current node on each call, so a check after an undo
    // reads what the node holds then. It needs a tour loaded by makePanel().
    HlvConfigPanoramaViewingparameter *view() const
    {
        return m_tour->project()->currentNode()->config()->viewingparameter();
    }
    // The widget in the row of this label, in a section (0 Default View,
    // 1 Fly In, 2 Viewing Limits, 3 Field of View), at a grid column.
    QWidget *cell(int section, const QString &label, int column) const;
    // Null when the label or the cell is missing, and also when the widget there is not a T.
    template<typename T> T *at(int section, const QString &label, int column) const
    {
        return qobject_cast<T *>(cell(section, label, column));
    }
    QAbstractButton *button(int section, const QString &text) const;

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created without a parent, so cleanup() has to delete it.
    ViewingParametersPropertiesWidget *m_panel = nullptr;
};

void TstViewingParametersPropertiesWidget::init()
{
    // The settings object lives as long as the test object, so it is emptied before each tour is
    // built to keep one case from affecting the next.
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
}

void TstViewingParametersPropertiesWidget::cleanup()
{
    // The panel was built on the tour's controller, so it goes before the tour. Nulling the
    // pointer keeps a later delete harmless when a case never made a panel.
    delete m_panel;
    m_panel = nullptr;
    m_tour.reset();
}

void TstViewingParametersPropertiesWidget::makePanel(double left, double right, int nodes)
{
    using namespace DockFixture;
    QStringList bodies;
    // The nodes are named n1, n2 and so on, and all get the same limits.
    for (int i = 1; i <= nodes; ++i)
        bodies << node(QStringLiteral("n%1").arg(i), viewXml(left, right));
    QVERIFY(m_tour->load(tourXml(bodies)));
    // The panel is built with n1 already current, the node that view() then reads.
    m_tour->project()->setCurrentNodeById(QStringLiteral("n1"));
    m_panel = new ViewingParametersPropertiesWidget(m_tour->controller, nullptr);
    // Every section open, so every control can be reached.
    for (FhCollapseHeader *h : m_panel->collapseHeaders())
        h->setExpanded(true);
    m_panel->resize(420, 900);
    m_panel->show();
    // The clicks and the isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
}

// Finds a control by the label text in column 0 instead of a fixed row number, so the cases do not
// depend on the order of rows. Null if no row has the label or the cell is empty.
QWidget *TstViewingParametersPropertiesWidget::cell(int section, const QString &label, int column) const
{
    // The section bodies sit at the odd indexes of the panel layout: section 0 at 1, section 2 at
    // 5, section 3 at 7.
    QWidget *body = m_panel->panelLayout()->itemAt(2 * section + 1)->widget();
    auto *grid = qobject_cast<QGridLayout *>(body->layout());
    for (int r = 0; r < grid->rowCount(); ++r) {
        QLayoutItem *first = grid->itemAtPosition(r, 0);
        auto *l = first ? qobject_cast<QLabel *>(first->widget()) : nullptr;
        if (l && l->text() == label) {
            QLayoutItem *item = grid->itemAtPosition(r, column);
            return item ? item->widget() : nullptr;
        }
    }
    return nullptr;
}

// The search stays inside one section because a text can occur in several, as "Reset" does in
// sections 0 and 1. The first button with exactly this text wins.
QAbstractButton *TstViewingParametersPropertiesWidget::button(int section, const QString &text) const
{
    QWidget *body = m_panel->panelLayout()->itemAt(2 * section + 1)->widget();
    for (QAbstractButton *b : body->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void TstViewingParametersPropertiesWidget::typingThePanIsOneStepAndMovesTheView()
{
    makePanel();
    auto *pan = at<QDoubleSpinBox>(0, QStringLiteral("Pan:"), 1);
    QVERIFY(pan);
    // With the old text selected, the typed digits replace it instead of being added to it.
    pan->selectAll();
    QTest::keyClicks(pan, QStringLiteral("45"));
    QTest::keyClick(pan, Qt::Key_Return);
    QCOMPARE(view()->pan()->start(), 45.0);
    // Two digits and Return still make one step, not one for each key.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Default Pan")});
    // The editor view follows the default view while it is edited.
    QCOMPARE(m_tour->project()->currentPan(), 45.0);
    // The FoV was not edited, so the view keeps the 90 it started with.
    QCOMPARE(m_tour->project()->currentFov(), 90.0);
    FhTest::saveScreenshot(m_panel, QStringLiteral("viewingparameterspropertieswidget"));

    m_tour->undo()->undo();
    QCOMPARE(view()->pan()->start(), 0.0);
    // No dock is here to refresh the panel after the undo, so the case does it before reading the
    // box.
    m_panel->updateViewingParameters();
    QCOMPARE(pan->value(), 0.0);
}

void TstViewingParametersPropertiesWidget::resetOfTheDefaultViewIsOneStep()
{
    makePanel();
    // Pan 20, tilt 10 and FoV 60, all different from the stored 0, 0 and 90, so a value that "Set"
    // left out would show.
    m_tour->project()->setCurrentView(20, 10, 60);
    QTest::mouseClick(button(0, QStringLiteral("Set")), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Default View")});
    QCOMPARE(view()->tilt()->start(), 10.0);
    QTest::mouseClick(button(0, QStringLiteral("Reset")), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(),
             (QStringList{QStringLiteral("Modify Default View"), QStringLiteral("Modify Default View")}));
    QCOMPARE(view()->pan()->start(), 0.0);
    QCOMPARE(view()->tilt()->start(), 0.0);
    // Reset moves the editor view too: its tilt goes from 10 back to 0.
    QCOMPARE(m_tour->project()->currentTilt(), 0.0);
    // Takes back the reset alone, so the values stored by "Set" return together.
    m_tour->undo()->undo();
    QCOMPARE(view()->pan()->start(), 20.0);
    QCOMPARE(view()->fov()->start(), 60.0);
}

void TstViewingParametersPropertiesWidget::resetLimitsAtTheDefaultsRecordsNothing()
{
    makePanel();
    // The loaded limits, tilt -90 to 90 and pan 0 to 360, are already the defaults.
    QTest::mouseClick(button(2, QStringLiteral("Reset Limits")), Qt::LeftButton);
    QVERIFY(m_tour->undoTexts().isEmpty());
    // Away from the defaults the four limits are one step.
    at<QDoubleSpinBox>(2, QStringLiteral("Top:"), 1)->setValue(45);
    // The left limit is the pan maximum, just as the top limit is the tilt maximum, which explains
    // the step names below.
    at<QDoubleSpinBox>(2, QStringLiteral("Left:"), 1)->setValue(200);
    QCOMPARE(m_tour->undoTexts(), (QStringList{"Modify Maximum Tilt", "Modify Maximum Pan"}));
    QTest::mouseClick(button(2, QStringLiteral("Reset Limits")), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(), (QStringList{"Modify Maximum Tilt", "Modify Maximum Pan", "Modify Viewing Limits"}));
    QCOMPARE(view()->tilt()->maximum(), 90.0);
    QCOMPARE(view()->pan()->maximum(), 360.0);
    m_tour->undo()->undo();
    // One undo returns to the 200 set by hand, not to the loaded 360.
    QCOMPARE(view()->pan()->maximum(), 200.0);
}

// Here left and right are the limits before the click, edge is the angle at the view's border, and
// the last two columns are the limits expected after it.
void TstViewingParametersPropertiesWidget::setLimitFromTheView_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("edge");
    QTest::addColumn<double>("newLeft");
    QTest::addColumn<double>("newRight");
    // With the left limit at 100, the right one moves a full turn down, from 0 to -360.
    QTest::newRow("unlimited, left edge") << 360.0 << 0.0 << "Left:" << 100.0 << 100.0 << -360.0;
    // The edge at 30 is stored a turn lower, as 30 - 360 = -330, and the left limit stays at 360.
    QTest::newRow("unlimited, right edge") << 360.0 << 0.0 << "Right:" << 30.0 << 360.0 << -330.0;
    // 30 already lies between -360 and 100, so it is stored unchanged.
    QTest::newRow("right within the range") << 100.0 << -360.0 << "Right:" << 30.0 << 100.0 << 30.0;
    // A left edge of -20 with a right limit of -50 would leave both below zero, so both gain 360
    // and become 340 and 310.
    QTest::newRow("both negative turn once") << 340.0 << -50.0 << "Left:" << -20.0 << 340.0 << 310.0;
}

void TstViewingParametersPropertiesWidget::setLimitFromTheView()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(QString, row);
    QFETCH(double, edge);
    QFETCH(double, newLeft);
    QFETCH(double, newRight);
    makePanel(left, right);
    HlvPanoramaProjectSPtr p = m_tour->project();
    p->setCurrentView(0, 0, 60);
    // The horizontal angle is asked from the project once the FoV is set, as it need not equal the
    // 60 passed in.
    const double half = p->horizontalFov() / 2;
    // Pan grows to the left, so the left border is at pan + half and the right one at pan - half.
    // With a half of 30, a left edge of 100 needs pan 70 and a right edge of 30 needs pan 60.
    p->setCurrentView(row == QLatin1String("Left:") ? edge - half : edge + half, 0, 60);
    // Column 2 shows the angle of the view's border, and the button in column 3 takes it over as
    // the limit.
    QCOMPARE(at<QLabel>(2, row, 2)->text().trimmed().toDouble(), edge);
    QTest::mouseClick(at<QAbstractButton>(2, row, 3), Qt::LeftButton);
    QCOMPARE(view()->pan()->maximum(), newLeft);
    QCOMPARE(view()->pan()->minimum(), newRight);
    // One step even in the rows where both limits change.
    QCOMPARE(m_tour->undo()->count(), 1);
}

void TstViewingParametersPropertiesWidget::projectionNarrowsTheFovBox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("maximum");
    QTest::newRow("stereographic") << 1 << 355.0;
    QTest::newRow("fisheye") << 2 << 360.0;
}

void TstViewingParametersPropertiesWidget::projectionNarrowsTheFovBox()
{
    QFETCH(int, index);
    QFETCH(double, maximum);
    makePanel();
    auto *combo = at<QComboBox>(0, QStringLiteral("Projection:"), 1);
    // Guards the index column of the data, which counts on this order of the entries.
    QCOMPARE(combo->itemText(1), QStringLiteral("Stereographic"));
    combo->setCurrentIndex(index);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Projection")});
    // The node stores the entry's item data, not its position in the list.
    QCOMPARE(view()->projection(), combo->itemData(index).toInt());
    // The dock refreshes the panel after every step.
    m_panel->updateViewingParameters();
    auto *fov = at<QDoubleSpinBox>(0, QStringLiteral("FoV:"), 1);
    QCOMPARE(fov->maximum(), maximum);
    fov->selectAll();
    QTest::keyClicks(fov, QStringLiteral("400"));
    QTest::keyClick(fov, Qt::Key_Return);
    // 400 is above both maxima. Whatever the box makes of the typed text, the stored start must
    // stay within the projection's range.
    QVERIFY(view()->fov()->start() <= maximum);
    // The typed FoV may have added a step of its own, so everything is undone to get back to the
    // loaded projection.
    while (m_tour->undo()->canUndo())
        m_tour->undo()->undo();
    QCOMPARE(view()->projection(), 4);
}

void TstViewingParametersPropertiesWidget::switchingToPixelsKeepsTheNumber()
{
    makePanel();
    auto *min = at<QDoubleSpinBox>(3, QStringLiteral("Min:"), 1);
    QCOMPARE(min->value(), 5.0);
    QCOMPARE(min->suffix(), QStringLiteral("\u00B0"));
    // Only the unit changes: 5 degrees become 5 pixels, with no conversion through the size of the
    // view.
    QTest::mouseClick(button(3, QStringLiteral("Pixels")), Qt::LeftButton);
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Minimum FoV Unit")});
    QCOMPARE(view()->fov()->fovMinUnit(), 1);
    QCOMPARE(view()->fov()->minimumPixels(), 5.0);
    QCOMPARE(min->value(), 5.0);
    QCOMPARE(min->suffix(), QStringLiteral("px"));
    // The box takes a different range for pixels, and 5 fits in it, so the number is not clamped.
    QCOMPARE(min->minimum(), 0.1);
    QCOMPARE(min->maximum(), 100.0);
    QVERIFY(!at<QWidget>(3, QStringLiteral("Min:"), 2)->isVisible());
    m_tour->undo()->undo();
    QCOMPARE(view()->fov()->fovMinUnit(), 0);
}

void TstViewingParametersPropertiesWidget::copyNeedsAnotherNode()
{
    // With a single node there is nothing to copy the limit to.
    makePanel(360, 0, 1);
    at<QAbstractButton>(2, QStringLiteral("Top:"), 4)->click();
    QVERIFY(m_tour->undoTexts().isEmpty());
    // The click must not raise a question either. The case holds whether the button is disabled or
    // its handler stops early.
    QVERIFY(FhAsker::recorded().isEmpty());
}

void TstViewingParametersPropertiesWidget::flatInputLayout()
{
    makePanel();
    // The state before the signal is checked first, so the checks after it prove a change.
    QVERIFY(!button(3, QStringLiteral("No Borders"))->isVisible());
    QVERIFY(at<QWidget>(3, QStringLiteral("Stereographic:"), 1)->isVisible());
    // The signal is emitted by hand and the stored input type is left alone, so this tests only
    // how the panel reacts.
    emit m_tour->project()->inputTypeChanged(HlvConfigPanoramaInput::InputType(5));
    QVERIFY(button(3, QStringLiteral("No Borders"))->isVisible());
    QVERIFY(button(3, QStringLiteral("Show All"))->isVisible());
    QVERIFY(!at<QWidget>(3, QStringLiteral("Stereographic:"), 1)->isVisible());
    QVERIFY(!at<QWidget>(0, QStringLiteral("Projection:"), 1)->isEnabled());
    QVERIFY(!button(1, QStringLiteral("Reset"))->isEnabled());
    auto *pan = at<QDoubleSpinBox>(0, QStringLiteral("Pan:"), 1);
    // The pan box opens up to 100000 either way, far beyond the 360 of a full turn.
    QCOMPARE(pan->maximum(), 100000.0);
    QCOMPARE(pan->minimum(), -100000.0);
    // Changing the layout and the box ranges must not write any value back to the node.
    QVERIFY(m_tour->undoTexts().isEmpty());
    FhTest::saveScreenshot(m_panel, QStringLiteral("viewingparameterspropertieswidget-flat"));
}

QTEST_MAIN(TstViewingParametersPropertiesWidget)
#include "tst_viewingparameterspropertieswidget.moc"
