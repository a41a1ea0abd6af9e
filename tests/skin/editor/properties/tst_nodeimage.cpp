// The "Node Image" section driven as a user does: projection, view mode and
// the view values with their sliders.
#include "paneltestsupport.h"
#include "skinpropertiesnodeimage.h"

#include "fhenumtables.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"

#include <QLabel>
#include <QSlider>

using namespace PanelTest;

namespace {

// Unchecked cast: the id must belong to an element added as a SkinElementNodeImage, here "n1" or
// "n2".
SkinElementNodeImage *node(const Fixture &f, const char *id)
{
    return static_cast<SkinElementNodeImage *>(f.element(id).data());
}

} // namespace

// Checks how view mode and projection govern the value boxes and sliders. The two elements are the
// two starting points: "n1" has its values switched off, while "n2" holds values that lie outside
// the range shown or allowed elsewhere. The shared skin must stay as written, so the saving test
// uses a copy.
class TestNodeImage : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("nodeimage.fhsk"); }

    // Selects the given elements and opens the section in one step. The returned panel belongs to
    // the fixture's window, so use it while that fixture is alive.
    SkinProperties *open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        return f.selectAndOpen(SkinProperties::SectionNodeImage, ids);
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // The projections are stored by keyword, as the application sets up.
        initEnumTables();
        // "n1" default view; "n2" a specific fisheye view with pan 270.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            SkinDocTest::add<SkinElementNodeImage>(doc->root, SkinKind::NodeImage, QStringLiteral("n1"), 20, 300, 80,
                                                   60);
            auto n2 = SkinDocTest::add<SkinElementNodeImage>(doc->root, SkinKind::NodeImage, QStringLiteral("n2"),
                                                             150, 300, 80, 60);
            // The numbers are picked for later tests: pan 270 lies past the half turn and must be
            // shown as a negative angle, and a field of view of 200 fits the fisheye limit of 360
            // but not the rectilinear one of 179.
            n2->nodeImageView = 2;
            n2->nodeImageThumbnailType = 2;
            n2->nodeImagePan = 270;
            n2->nodeImageFov = 200;
        });
    }

    void defaultViewDisablesTheValues()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"n1"});
        // The casts give the list one common element type, which a range-for over a braced list
        // needs.
        for (QWidget *w : {static_cast<QWidget *>(p->section<SkinPropertiesNodeImage>()->nodeImagePan), static_cast<QWidget *>(p->section<SkinPropertiesNodeImage>()->nodeImagePanSlider),
                           static_cast<QWidget *>(p->section<SkinPropertiesNodeImage>()->nodeImageFov), static_cast<QWidget *>(p->section<SkinPropertiesNodeImage>()->nodeImageFovSlider)})
            QVERIFY(!w->isEnabled());
        FhTest::saveScreenshot(p, "panel-nodeimage");
        // A click on the disabled pan box asks for a specific view.
        QTest::mouseClick(p->section<SkinPropertiesNodeImage>()->nodeImagePan, Qt::LeftButton);
        // The click must do more than enable the boxes: it changes the element's view to 2, as a
        // single undo step.
        QCOMPARE(node(f, "n1")->nodeImageView, 2);
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(p->section<SkinPropertiesNodeImage>()->nodeImagePan->isEnabled());
        QVERIFY(p->section<SkinPropertiesNodeImage>()->nodeImageTilt->isEnabled());
        QVERIFY(p->section<SkinPropertiesNodeImage>()->nodeImageFov->isEnabled());
    }

    void storedPanAboveHalfTurn()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"n2"});
        // The stored 270 is shown as 270 - 360 = -90. The sliders hold whole tenths, so the same
        // angle is -900 there and the maximum of 360.0 is 3600.
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImagePan->text(), QStringLiteral("-90.00"));
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImagePanSlider->value(), -900);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageFov->maximum(), 360.0);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageFovSlider->maximum(), 3600);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageFovMaxLabel->text(), QStringLiteral("360.00"));
        // Showing the converted angle must not write it back, so selecting the element leaves the
        // undo stack empty.
        QCOMPARE(f.stack()->count(), 0);
    }

    void fisheyeToRectilinearClampsTheFov()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"n2"});
        // The entry is found by its stored projection value, not by its row, so the order of the
        // list does not matter.
        p->section<SkinPropertiesNodeImage>()->nodeImageProjection->setCurrentIndex(p->section<SkinPropertiesNodeImage>()->nodeImageProjection->findData(6));
        QCOMPARE(node(f, "n2")->nodeImageThumbnailType, 6);
        // The old 200 exceeds the new maximum and is cut to 179, in the element as well as in the
        // panel. The slider's end moves to 1790 accordingly.
        QCOMPARE(node(f, "n2")->nodeImageFov, 179.0f);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageFovSlider->maximum(), 1790);
        // One choice in the combo leaves two undo steps, matching the two values it changed.
        QCOMPARE(f.stack()->count(), 2);
        // Without a field of view the box stays off and keeps its maximum.
        p->section<SkinPropertiesNodeImage>()->nodeImageProjection->setCurrentIndex(p->section<SkinPropertiesNodeImage>()->nodeImageProjection->findData(7));
        QVERIFY(!p->section<SkinPropertiesNodeImage>()->nodeImageFov->isEnabled());
        QVERIFY(p->section<SkinPropertiesNodeImage>()->nodeImagePan->isEnabled());
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageFov->maximum(), 179.0);
    }

    void sliderSetsTheValueOnce()
    {
        const QString copy = dir.filePath("tilt.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            SkinProperties *p = open(f, {"n2"});
            QSlider *s = p->section<SkinPropertiesNodeImage>()->nodeImageTiltSlider;
            // Imitates a drag. While the slider is held down, moving it must leave the undo stack
            // empty; the release is what commits the value, so a long drag costs one step.
            s->setSliderDown(true);
            s->setSliderPosition(455);
            QCOMPARE(f.stack()->count(), 0);
            s->setSliderDown(false);
            // Position 455 is in tenths and becomes 45.5 in the element and "45.50" in the box.
            QCOMPARE(node(f, "n2")->nodeImageTilt, 45.5f);
            QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageTilt->text(), QStringLiteral("45.50"));
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"n2\""));
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // A second window on the saved copy shows that the tilt was stored and that box and slider
        // are both filled from it.
        Fixture g(copy);
        SkinProperties *p = open(g, {"n2"});
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageTilt->value(), 45.5);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageTiltSlider->value(), 455);
    }

    void differingViewsShowDefault()
    {
        Fixture f(skinFile());
        SkinProperties *p = open(f, {"n1", "n2"});
        // "n1" and "n2" disagree on view and projection, so neither combo has a current entry. The
        // values are then disabled as for the default view, and the pan box is blank rather than
        // showing the number of one element.
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageView->currentIndex(), -1);
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImageProjection->currentIndex(), -1);
        QVERIFY(!p->section<SkinPropertiesNodeImage>()->nodeImagePan->isEnabled());
        QCOMPARE(p->section<SkinPropertiesNodeImage>()->nodeImagePan->text(), QString());
    }
};

// The include below is needed because the Q_OBJECT class is declared in this source file; without
// its generated code the program would not link.
QTEST_MAIN(TestNodeImage)
#include "tst_nodeimage.moc"
