// The transformation output panel in the real Properties dock on a tiny tour
// with a real controller: what it shows of stored values, which values an
// unrelated edit leaves alone, and the format that follows the file name.

#include "../../mainwindow/docktestfixture.h"
#include "../../mainwindow/propertypanelsfixture.h"
#include "dockwidgetproperties.h"
#include "fhcollapseheader.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "outputpanels.h"
#include "outputtransformationpropertieswidget.h"
#include "fhnodeimagebackend.h"
#include "hlvpanorama.h"
#include "transformationpreviewlabel.h"
#include "xfmremapparameters.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QUndoCommand>

namespace {

// Picks the entry of the label's context menu as the user does: the menu a
// right click opens, the entry made current and Return pressed.
bool chooseFromContextMenu(QWidget *label, const QString &entry)
{
    // The watcher has to exist before the event goes out, since a menu run modally keeps sendEvent
    // from returning until it has closed.
    const FhTest::ModalWatcher watcher = FhTest::clickInNextModal(entry);
    const QPoint at(label->width() / 2, label->height() / 2);
    // The event takes the same point twice, in the label's coordinates and in screen coordinates,
    // so the two have to agree.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &request);
    // False means that no menu was handled, so callers wrap the call in QVERIFY.
    return watcher.fired();
}

} // namespace

// Each test gets a fresh tour, calls open() once to build the dock with the panel, acts on its
// widgets and then compares three things: what the widgets show, what the output's XML holds and
// what landed on the undo stack. Widgets are found by object name or by visible text, so renaming
// a label or a check breaks the lookups here.
class TstOutputTransformationPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every data row as well as every plain test, so rows
    // share no tour and no settings.
    void init();
    void cleanup();
    void storedValuesAreShownAndKept_data();
    void storedValuesAreShownAndKept();
    void stripWidthFollowsTheHeight();
    void formatReplacesTheSuffix_data();
    void formatReplacesTheSuffix();
    void previewFitsTheBox_data();
    void previewFitsTheBox();
    void previewFollowsTheViewAndTheLargeSize();
    void previewDetachesIntoAWindow();
    void hiddenPanelStopsThePreviewTimer();
    void defaultViewShowsTheNodeView();
    void useCurrentViewTakesTheEditorView();
    void clickingADisabledBoxLeavesTheDefault();
    void defaultViewChecksSwitchTogether_data();
    void defaultViewChecksSwitchTogether();

private:
    // The first argument becomes the content of the output's thumb element, the second extra
    // content of node n1. Call it once per test, because it overwrites m_dock.
    void open(const QString &outputBody, const QString &nodeMore = QString());
    // The preview once the timer has rendered it.
    QImage preview() const
    {
        // Until something has been rendered the pixmap is null and so is the image, which is why
        // the tests wait for a size or a change with the QTRY macros.
        const QPixmap p = panel()->previewLabel()->pixmap();
        return p.toImage();
    }
    void chooseType(int type)
    {
        // The entry is picked by its item data, not by its text. For a type that is not in the
        // list findData gives -1, which clears the selection.
        QComboBox *box = named<QComboBox>(QStringLiteral("transformationtype"));
        box->setCurrentIndex(box->findData(type));
    }
    HlvConfigPanoramaOutputThumb *live() const
    {
        // The lookup is repeated on every call instead of keeping a pointer. It gives null when
        // there is no output or the first one is of another kind; open() checks that once for the
        // tests.
        return qobject_cast<HlvConfigPanoramaOutputThumb *>(
            m_tour->project()->masterNode()->config()->output()->items().value(0));
    }
    QString stored(const QString &key) const
    {
        // An absent element and an empty one are told apart: no pan element gives "<missing>",
        // while an empty type element gives an empty string. Several tests depend on that
        // difference.
        const QDomElement k = live()->element().firstChildElement(key);
        return k.isNull() ? QStringLiteral("<missing>") : k.text();
    }
    OutputTransformationPropertiesWidget *panel() const
    {
        return qobject_cast<OutputTransformationPropertiesWidget *>(
            m_dock->panel(PropertiesPanelTransformationOutput));
    }
    template<typename T> T *named(const QString &name) const { return panel()->findChild<T *>(name); }
    QCheckBox *check(const QString &text) const
    {
        // The whole text has to match, and the first match wins. Null comes back when there is
        // none.
        for (QCheckBox *c : panel()->findChildren<QCheckBox *>())
            if (c->text() == text)
                return c;
        return nullptr;
    }
    // The box of an angle row: the column after its default check.
    QDoubleSpinBox *angle(const QString &label) const { return angleRow<QDoubleSpinBox>(label, 2); }
    // The default check of an angle row (pan, tilt and field of view have one).
    QCheckBox *angleCheck(const QString &label) const { return angleRow<QCheckBox>(label, 1); }
    // The widget is reached through the layout: find the label, find the grid that holds it, then
    // take the cell in the same row. A "Pan:" label in row 3 with column 2 gives the cell at (3,
    // 2), its spin box; column 1 gives its check.
    template<typename T> T *angleRow(const QString &label, int column) const
    {
        for (QLabel *l : panel()->findChildren<QLabel *>()) {
            // Only surrounding blanks are ignored; the colon is part of the text, so callers pass
            // "Pan:" and not "Pan".
            if (l->text().trimmed() != label)
                continue;
            for (QGridLayout *g : panel()->findChildren<QGridLayout *>()) {
                // indexOf gives -1 when the label is not laid out in this grid, so the search
                // moves on to the next one.
                const int idx = g->indexOf(l);
                if (idx < 0)
                    continue;
                int r, c, rs, cs;
                g->getItemPosition(idx, &r, &c, &rs, &cs);
                // The cast gives null if the cell holds another kind of widget, but the cell
                // itself has to be filled.
                return qobject_cast<T *>(g->itemAtPosition(r, column)->widget());
            }
        }
        return nullptr;
    }

    // Cleared before each test, so the preview size that choosing "Large" stores does not reach a
    // test that expects the initial 300.
    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<DockFixture::Tour> m_tour;
    // Created by open() and owned by the tour's window as a dock, but deleted by hand in
    // cleanup().
    DockWidgetProperties *m_dock = nullptr;
};

void TstOutputTransformationPropertiesWidget::initTestCase()
{
    // Nodes get their panorama objects as in the application.
    FhNodeImageBackend::install();
}

void TstOutputTransformationPropertiesWidget::init()
{
    m_settings.clear();
    m_tour = std::make_unique<DockFixture::Tour>();
    registerOutputPanels(&DockWidgetProperties::registerPanel);
}

void TstOutputTransformationPropertiesWidget::cleanup()
{
    // The dock goes before the tour, because the tour's window would otherwise delete its child
    // and leave this pointer dangling. If open() stopped before creating the dock, the pointer is
    // null and the delete does nothing.
    delete m_dock;
    m_dock = nullptr;
    // Undoes the registration made in init(), which registers the panels again for the next test.
    DockFixture::forgetPropertyPanels();
    m_tour.reset();
}

void TstOutputTransformationPropertiesWidget::open(const QString &outputBody, const QString &nodeMore)
{
    using namespace DockFixture;
    QVERIFY(m_tour->load(tourXml({node(QStringLiteral("n1"), nodeMore)},
                                 QStringLiteral("<output><thumb>%1</thumb></output>").arg(outputBody))));
    m_dock = new DockWidgetProperties(m_tour->controller, &m_tour->window);
    m_tour->window.addDockWidget(Qt::LeftDockWidgetArea, m_dock);
    m_tour->window.resize(560, 900);
    m_tour->window.show();
    // The tests check visibility and send mouse clicks, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&m_tour->window));
    QVERIFY(live());
    m_tour->project()->setActiveOutput(live(), true);
    QVERIFY(panel());
    // Widgets in a collapsed section would not be visible or clickable, so every section is
    // opened.
    for (FhCollapseHeader *h : panel()->collapseHeaders())
        h->setExpanded(true);
    // Lets pending layout work finish, so that heights read later for click positions are the
    // final ones.
    QCoreApplication::processEvents();
}

void TstOutputTransformationPropertiesWidget::storedValuesAreShownAndKept_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("typeShown");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kept");
    // The box shows 270 - 360 = -90, yet the stored 270 has to survive an edit of another value.
    QTest::newRow("pan beyond half a turn")
        << QStringLiteral("<pan>270</pan><type>equirectangular</type>") << QStringLiteral("Equirectangular")
        << QStringLiteral("pan") << QStringLiteral("270");
    // The expected QString() equals the empty text of an element that is still there. If the edit
    // removed the element, stored() would give "<missing>" and the row would fail.
    QTest::newRow("empty type") << QStringLiteral("<type></type>") << QStringLiteral("Rectilinear (default view)")
                                << QStringLiteral("type") << QString();
    // No entry matches this type, so the box shows no text; the stored word has to stay all the
    // same.
    QTest::newRow("unlisted type") << QStringLiteral("<type>flat</type>") << QString() << QStringLiteral("type")
                                   << QStringLiteral("flat");
}

void TstOutputTransformationPropertiesWidget::storedValuesAreShownAndKept()
{
    QFETCH(QString, body);
    QFETCH(QString, typeShown);
    QFETCH(QString, key);
    QFETCH(QString, kept);
    // With the default view on, the angle boxes show the node's view instead of the stored angles,
    // so it is switched off here.
    open(body + QStringLiteral("<defaultview>0</defaultview>"));
    QCOMPARE(named<QComboBox>(QStringLiteral("transformationtype"))->currentText(), typeShown);
    if (key == QLatin1String("pan"))
        QCOMPARE(angle(QStringLiteral("Pan:"))->text(), QStringLiteral("-90.0"));
    FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputtransformationpropertieswidget"));
    // The click lands 6 pixels from the left edge, on the indicator. A check box reacts only on
    // its indicator and text, so the middle of a wide one could miss.
    QTest::mouseClick(check(QStringLiteral("No oversampling")), Qt::LeftButton, {},
                      QPoint(6, check(QStringLiteral("No oversampling"))->height() / 2));
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Transformation Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 123);
    QCOMPARE(stored(QStringLiteral("nooversampling")), QStringLiteral("1"));
    // This is the point of the test: a panel that wrote back everything it shows would store -90
    // for pan or replace the type.
    QCOMPARE(stored(key), kept);
    m_tour->undo()->undo();
    // Undo takes the element away again instead of leaving a 0 behind.
    QCOMPARE(stored(QStringLiteral("nooversampling")), QStringLiteral("<missing>"));
}

void TstOutputTransformationPropertiesWidget::stripWidthFollowsTheHeight()
{
    open(QStringLiteral("<type>equirectangular</type><width>3000</width><height>1500</height>"
                        "<defaultview>0</defaultview>"));
    auto *type = named<QComboBox>(QStringLiteral("transformationtype"));
    type->setCurrentIndex(type->findText(QStringLiteral("Horizontal Strip")));
    // Type and width change in one command, so a single undo brings both back.
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 113);
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("hstrip"));
    // The strip is six times as wide as it is high: the height stays at 1500 and the width becomes
    // 6 * 1500 = 9000.
    QCOMPARE(stored(QStringLiteral("width")), QStringLiteral("9000"));
    QCOMPARE(stored(QStringLiteral("height")), QStringLiteral("1500"));
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("width")), QStringLiteral("3000"));
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("equirectangular"));
}

void TstOutputTransformationPropertiesWidget::formatReplacesTheSuffix_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written");
    QTest::newRow("suffix") << QStringLiteral("D:/out/pano.jpg") << QStringLiteral("D:/out/pano.png");
    // The only dot belongs to the folder. Cutting the path at its last dot would give
    // D:/render.png, so the suffix has to be looked for in the file name alone.
    QTest::newRow("dot in folder") << QStringLiteral("D:/render.old/pano") << QStringLiteral("D:/render.old/pano.png");
}

void TstOutputTransformationPropertiesWidget::formatReplacesTheSuffix()
{
    QFETCH(QString, file);
    QFETCH(QString, written);
    open(QStringLiteral("<filename>%1</filename>").arg(file));
    auto *format = named<QComboBox>(QStringLiteral("transformationformat"));
    format->setCurrentIndex(format->findData(QStringLiteral("png")));
    QCOMPARE(stored(QStringLiteral("filename")), written);
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 1);
    // The progressive option is not offered for png.
    QVERIFY(!check(QStringLiteral("Progressive"))->isEnabled());
    m_tour->undo()->undo();
    QCOMPARE(stored(QStringLiteral("filename")), file);
}

// The preview keeps the output's aspect inside the 300-pixel box; a node
// whose image is not loaded shows the lettered placeholder cube.
void TstOutputTransformationPropertiesWidget::previewFitsTheBox_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("shown");
    // The longer side fills the 300 pixels and the other follows the aspect. Here 2:1 gives 300 x
    // 150; below, 4:1 gives a height of 75, the vertical strip at 1:6 a width of 50, and the cube
    // faces at 3:2 a height of 200.
    QTest::newRow("equirectangular, automatic width") << 7 << QString() << QSize(300, 150);
    QTest::newRow("rectilinear 4000 x 1000") << 6 << "<width>4000</width><height>1000</height>" << QSize(300, 75);
    QTest::newRow("vertical strip 1000") << 11 << "<width>1000</width>" << QSize(50, 300);
    QTest::newRow("cube faces, automatic width") << 19 << QString() << QSize(300, 200);
}

void TstOutputTransformationPropertiesWidget::previewFitsTheBox()
{
    QFETCH(int, type);
    QFETCH(QString, size);
    QFETCH(QSize, shown);
    open(size);
    QCOMPARE(panel()->previewLabel()->previewSize(), 300);
    chooseType(type);
    // The picture comes from a timer, so the size is polled instead of read once.
    QTRY_COMPARE(preview().size(), shown);
    const QImage image = preview();
    // The placeholder's faces are drawn: the picture is not one colour.
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    bool varied = false;
    // Every third pixel in both directions is compared with the centre, and both loops end at the
    // first difference. A 300 x 150 picture needs at most 100 * 50 = 5000 samples.
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    QVERIFY(varied);
    if (type == 6)
        FhTest::saveScreenshot(&m_tour->window, QStringLiteral("outputtransformationpropertieswidget-preview"));
}

void TstOutputTransformationPropertiesWidget::previewFollowsTheViewAndTheLargeSize()
{
    open(QStringLiteral("<type>equirectangular</type><defaultview>0</defaultview>"));
    chooseType(7);
    // Waiting for the size first makes sure that the picture kept for comparison is a rendered one
    // and not a null image, which would differ from anything.
    QTRY_COMPARE(preview().size(), QSize(300, 150));
    const QImage before = preview();
    angle(QStringLiteral("Pan:"))->setValue(90);
    QTRY_VERIFY(preview() != before);
    // The same rendering straight from the remapping engine.
    XfmRemapParameters p(1);
    p.pan = 90.0f;
    p.fovMode = m_tour->project()->fovMode();
    const QSharedPointer<HlvPanorama> source = HlvPanorama::emptyPanorama();
    // Rendered at twice the preview size and then scaled down smoothly. The comparison is pixel
    // for pixel, so a change to the panel's oversampling or scaling has to be repeated here.
    p.destinations[0] = FhImageSPtr(new FhImage(600, 300, source->imageFormat(), FhColorF(0, 0, 0, 0)));
    QCOMPARE(source->remapPanorama(FhProgressSPtr(), p), 0);
    const QImage expected = p.destinations[0]->toQImage().scaled(300, 150, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
    // QImage treats pictures of different formats as unequal, so both sides are brought to the
    // same one first.
    QCOMPARE(preview().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    // "Large" is kept for new panels and renders at the new size.
    QVERIFY(chooseFromContextMenu(panel()->previewLabel(), QStringLiteral("Large")));
    QCOMPARE(QSettings().value(QStringLiteral("remap/previewsize")).toInt(), 450);
    // The aspect stays 2:1, so 450 pixels of width give a height of 225.
    QTRY_COMPARE(preview().size(), QSize(450, 225));
}

void TstOutputTransformationPropertiesWidget::previewDetachesIntoAWindow()
{
    open(QString());
    QGroupBox *group = nullptr;
    for (QGroupBox *g : panel()->findChildren<QGroupBox *>())
        if (g->title() == QLatin1String("Preview"))
            group = g;
    QVERIFY(group && group->isVisible());
    QVERIFY(chooseFromContextMenu(panel()->previewLabel(), QStringLiteral("Detach")));
    QDialog *window = panel()->previewWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Transformation Preview"));
    QVERIFY(!group->isVisible());
    window->resize(220, 500);
    // In a tall, narrow window the shorter side of the label limits the picture. The width can be
    // compared directly because this output's picture is at least as wide as it is high.
    QTRY_COMPARE(preview().width(), std::min(panel()->previewLabel()->width(), panel()->previewLabel()->height()));
    // Rejecting the dialog has to bring the preview back into the panel: the group shows again at
    // once and the label is no longer marked as detached.
    window->reject();
    QVERIFY(group->isVisible());
    QVERIFY(!panel()->previewLabel()->detached);
    // The window pointer may be cleared a little later, so this is polled, unlike the checks
    // above.
    QTRY_VERIFY(!panel()->previewWindow());
}

void TstOutputTransformationPropertiesWidget::hiddenPanelStopsThePreviewTimer()
{
    open(QString());
    QVERIFY(panel()->previewTimerRunning());
    m_dock->hide();
    // Hiding and showing take effect within the call, so the timer state is read without waiting.
    QVERIFY(!panel()->previewTimerRunning());
    m_dock->show();
    QVERIFY(panel()->previewTimerRunning());
}

void TstOutputTransformationPropertiesWidget::defaultViewShowsTheNodeView()
{
    open(QStringLiteral("<defaultview>0</defaultview><pan>10</pan><roll>5</roll>"),
         QStringLiteral("<viewingparameter><pan><start>200</start></pan><tilt><start>-12</start></tilt>"
                        "<fov><start>65</start></fov></viewingparameter>"));
    QCOMPARE(angle(QStringLiteral("Pan:"))->value(), 10.0);
    QTest::mouseClick(check(QStringLiteral("Use default view")), Qt::LeftButton, {}, QPoint(6, 8));
    // The node's start pan of 200 is shown as 200 - 360 = -160.
    QCOMPARE(angle(QStringLiteral("Pan:"))->value(), -160.0);
    QCOMPARE(angle(QStringLiteral("Tilt:"))->value(), -12.0);
    // The node's view gives no roll, so the stored 5 is replaced by 0.
    QCOMPARE(angle(QStringLiteral("Roll:"))->value(), 0.0);
    QCOMPARE(angle(QStringLiteral("FoV:"))->value(), 65.0);
    QVERIFY(!angle(QStringLiteral("Pan:"))->isEnabled());
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Transformation Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 116);
    QCOMPARE(stored(QStringLiteral("defaultview")), QStringLiteral("1"));
    // Switching the default view on also writes the shown values, in the same command as the flag;
    // the stored pan is therefore -160 and not the node's 200.
    QCOMPARE(stored(QStringLiteral("pan")), QStringLiteral("-160"));
    QCOMPARE(stored(QStringLiteral("roll")), QStringLiteral("0"));
}

void TstOutputTransformationPropertiesWidget::useCurrentViewTakesTheEditorView()
{
    open(QStringLiteral("<type>equirectangular</type>"));
    // The arguments are pan, tilt and field of view, as the checks below show.
    m_tour->project()->setCurrentView(45, -10, 80);
    QPushButton *button = nullptr;
    for (QPushButton *b : panel()->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Use Current View"))
            button = b;
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Taking the editor's view also turns the equirectangular output into a rectilinear one.
    QCOMPARE(named<QComboBox>(QStringLiteral("transformationtype"))->currentData().toInt(), 6);
    QCOMPARE(angle(QStringLiteral("Pan:"))->value(), 45.0);
    QCOMPARE(angle(QStringLiteral("Tilt:"))->value(), -10.0);
    QCOMPARE(angle(QStringLiteral("FoV:"))->value(), 80.0);
    QVERIFY(!check(QStringLiteral("Use default view"))->isChecked());
    QVERIFY(angle(QStringLiteral("Pan:"))->isEnabled());
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Transformation Output")});
    QCOMPARE(stored(QStringLiteral("defaultview")), QStringLiteral("0"));
    QCOMPARE(stored(QStringLiteral("pan")), QStringLiteral("45"));
    QCOMPARE(stored(QStringLiteral("fov")), QStringLiteral("80"));
    QCOMPARE(stored(QStringLiteral("type")), QStringLiteral("rectilinear"));
    // The same view again finds nothing to store.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_tour->undo()->count(), 1);
}

void TstOutputTransformationPropertiesWidget::clickingADisabledBoxLeavesTheDefault()
{
    open(QString());
    QDoubleSpinBox *pan = angle(QStringLiteral("Pan:"));
    QVERIFY(check(QStringLiteral("Use default view"))->isChecked());
    QVERIFY(!pan->isEnabled());
    // A click on the disabled box itself frees that angle, with no need to clear a check first.
    QTest::mouseClick(pan, Qt::LeftButton);
    QVERIFY(pan->isEnabled());
    QVERIFY(!check(QStringLiteral("Use default view"))->isChecked());
    QVERIFY(!angle(QStringLiteral("Tilt:"))->isEnabled());
    QCOMPARE(m_tour->undo()->count(), 1);
    QCOMPARE(m_tour->undo()->command(0)->id(), 116);
    // The default view flag covers all three angles. To free only pan it has to go to 0, and the
    // other two then need flags of their own.
    QCOMPARE(stored(QStringLiteral("defaultview")), QStringLiteral("0"));
    // Tilt and field of view keep the default view on their own checks.
    QCOMPARE(stored(QStringLiteral("defaultviewpan")), QStringLiteral("<missing>"));
    QCOMPARE(stored(QStringLiteral("defaultviewtilt")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("defaultviewfov")), QStringLiteral("1"));
}

void TstOutputTransformationPropertiesWidget::defaultViewChecksSwitchTogether_data()
{
    // Checks and stored flags are listed as default view, pan, tilt, fov.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QList<bool>>("checksAfter");
    QTest::addColumn<QStringList>("storedAfter");
    using B = QList<bool>;
    const QString missing = QStringLiteral("<missing>");
    // An output without a defaultview element counts as having the default view on, so off has to
    // be written as 0. For the three angles it is the other way round: a missing flag means off.
    QTest::newRow("default view off clears all three")
        << QString() << "Use default view" << B{false, false, false, false}
        << QStringList{"0", missing, missing, missing};
    QTest::newRow("default view on sets all three")
        << "<defaultview>0</defaultview><defaultviewtilt>1</defaultviewtilt>" << "Use default view"
        << B{true, true, true, true} << QStringList{"1", "1", "1", "1"};
    // From the full default only tilt is freed. Pan and field of view get a written flag, because
    // the default view no longer covers them.
    QTest::newRow("clearing one clears the default view")
        << QString() << "Tilt:" << B{false, true, false, true} << QStringList{"0", "1", missing, "1"};
    // Pan and tilt are on already, so the third check completes the set and the default view comes
    // on with it.
    QTest::newRow("setting the third sets the default view")
        << "<defaultview>0</defaultview><defaultviewpan>1</defaultviewpan><defaultviewtilt>1</defaultviewtilt>"
        << "FoV:" << B{true, true, true, true} << QStringList{"1", "1", "1", "1"};
    QTest::newRow("setting one of two leaves the default view off")
        << "<defaultview>0</defaultview><defaultviewpan>1</defaultviewpan>" << "Tilt:"
        << B{false, true, true, false} << QStringList{"0", "1", "1", missing};
}

void TstOutputTransformationPropertiesWidget::defaultViewChecksSwitchTogether()
{
    QFETCH(QString, body);
    QFETCH(QString, clicked);
    QFETCH(QList<bool>, checksAfter);
    QFETCH(QStringList, storedAfter);
    open(body + QStringLiteral("<type>rectilinear</type>"),
         QStringLiteral("<viewingparameter><pan><start>30</start></pan><tilt><start>-12</start></tilt>"
                        "<fov><start>65</start></fov></viewingparameter>"));
    const QStringList angles{QStringLiteral("Pan:"), QStringLiteral("Tilt:"), QStringLiteral("FoV:")};
    const QStringList keys{QStringLiteral("defaultview"), QStringLiteral("defaultviewpan"),
                           QStringLiteral("defaultviewtilt"), QStringLiteral("defaultviewfov")};
    // Reads the project anew on each call, so the same helper serves before the click, after it,
    // and after undo and redo.
    auto storedFlags = [&] {
        QStringList flags;
        for (const QString &k : keys)
            flags << stored(k);
        return flags;
    };
    const QStringList storedBefore = storedFlags();
    // The main check is found by its own text, the angle checks by their row label.
    QCheckBox *target = clicked == QLatin1String("Use default view") ? check(clicked) : angleCheck(clicked);
    QVERIFY(target);
    QVERIFY(target->isEnabled());
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));

    QList<bool> checks{check(QStringLiteral("Use default view"))->isChecked()};
    for (const QString &a : angles)
        checks << angleCheck(a)->isChecked();
    QCOMPARE(checks, checksAfter);
    // A box follows its own check: the node's default value while it is on,
    // free to edit while it is off.
    for (int i = 0; i < angles.size(); ++i) {
        // checksAfter starts with the default view, so angle i is found at i + 1: tilt has index 1
        // here and index 2 there.
        QCOMPARE(angle(angles.at(i))->isEnabled(), !checksAfter.at(i + 1));
        QVERIFY(angleCheck(angles.at(i))->isEnabled());
    }
    // An angle is compared with the node's value only while its check is on; index 1 is pan and
    // index 3 the field of view.
    if (checksAfter.at(1))
        QCOMPARE(angle(QStringLiteral("Pan:"))->value(), 30.0);
    if (checksAfter.at(3))
        QCOMPARE(angle(QStringLiteral("FoV:"))->value(), 65.0);

    // However many flags a click changes, they form one command. Undo therefore has to restore all
    // four, including those that were absent before.
    QCOMPARE(m_tour->undoTexts(), QStringList{QStringLiteral("Modify Transformation Output")});
    QCOMPARE(m_tour->undo()->command(0)->id(), 116);
    QCOMPARE(storedFlags(), storedAfter);
    m_tour->undo()->undo();
    QCOMPARE(storedFlags(), storedBefore);
    m_tour->undo()->redo();
    QCOMPARE(storedFlags(), storedAfter);
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstOutputTransformationPropertiesWidget)
#include "tst_outputtransformationpropertieswidget.moc"
