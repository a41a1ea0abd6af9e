// The "Hotspot Template" section driven as a user does: 3D distortion,
// the 3D distance of several templates and the custom image element.
#include "paneltestsupport.h"
#include "skinpropertieshotspot.h"

#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "skinelementhotspot.h"

#include <QPushButton>

using namespace PanelTest;

// Both templates come from one skin file written at the start. Tests that just edit and undo open
// it directly, while the one that saves uses a copy, so 500 and 250 hold as starting distances
// throughout.
class TestHotspot : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("hotspot.fhsk"); }

private slots:
    void initTestCase()
    {
        // Called explicitly because this slot replaces the base one for Qt Test.
        WindowTestCase::initTestCase();
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            // The two distances differ on purpose, so a selection of both has no common value to
            // show. The distortion flag keeps its default, which a later test expects to be off.
            SkinDocTest::add<SkinElementHotspot>(doc->root, SkinKind::Hotspot, QStringLiteral("hs1"), 100, 400)
                ->distortDistance = 500;
            SkinDocTest::add<SkinElementHotspot>(doc->root, SkinKind::Hotspot, QStringLiteral("hs2"), 250, 400)
                ->distortDistance = 250;
        });
    }

    void shownOnlyForTemplates_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one template") << QStringList{"hs1"} << true;
        QTest::newRow("two templates") << QStringList{"hs1", "hs2"} << true;
        // "red" is not added above; it comes with the skin that writePanelSkin makes. One
        // rectangle in the selection is enough to hide the section, even though hs1 alone shows
        // it.
        QTest::newRow("template and rectangle") << QStringList{"hs1", "red"} << false;
        QTest::newRow("rectangle") << QStringList{"red"} << false;
    }
    void shownOnlyForTemplates()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, shown);
        Fixture f(skinFile());
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        // Guards the next check: if a click missed its element, the section could be shown or
        // hidden as expected for the wrong selection.
        QCOMPARE(f.w()->views().skinModel->selectedElements.size(), ids.size());
        QCOMPARE(f.shown(SkinProperties::SectionHotspotTemplate), shown);
    }

    void distanceOfTwoDifferingTemplates()
    {
        Fixture f(skinFile());
        f.click("hs1");
        f.click("hs2", true);
        SkinProperties *p = f.panel;
        f.panel->openPropertiesHeader(p->header(SkinProperties::SectionHotspotTemplate));
        // 500 and 250 disagree, so the field is blank. The text is compared because value() would
        // return a number even then.
        QCOMPARE(p->section<SkinPropertiesHotspot>()->hotspotDistance->text(), QString());
        FhTest::saveScreenshot(p, "panel-hotspot");
        typeInto(p->section<SkinPropertiesHotspot>()->hotspotDistance, "300");
        // The element is looked up on each call, so the same lambda can be used before and after
        // the undo. The static cast holds just for template ids.
        auto distance = [&f](const char *id) {
            return f.element(id).staticCast<SkinElementHotspot>()->distortDistance;
        };
        QCOMPARE(distance("hs1"), 300.0f);
        QCOMPARE(distance("hs2"), 300.0f);
        QCOMPARE(f.stack()->count(), 1);
        // With two elements the step has a general name; a change to one element puts its id in
        // the text, as the distortion test shows.
        QCOMPARE(f.undoText(), QStringLiteral("Modify Elements"));
        QCOMPARE(p->section<SkinPropertiesHotspot>()->hotspotDistance->value(), 300.0);
        // One undo gives each template its own old distance back, 500 and 250, and the field turns
        // blank again.
        f.stack()->undo();
        QCOMPARE(distance("hs1"), 500.0f);
        QCOMPARE(distance("hs2"), 250.0f);
        QCOMPARE(p->section<SkinPropertiesHotspot>()->hotspotDistance->text(), QString());
    }

    void distortionIsSavedAndShownAfterReload()
    {
        const QString copy = dir.filePath("distort.fhsk");
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            f.click("hs1");
            SkinProperties *p = f.panel;
            p->openPropertiesHeader(p->header(SkinProperties::SectionHotspotTemplate));
            // The box has to start unchecked, or the click below would switch distortion off
            // instead of on.
            QCOMPARE(p->section<SkinPropertiesHotspot>()->hotspotDistort->checkState(), Qt::Unchecked);
            QTest::mouseClick(p->section<SkinPropertiesHotspot>()->hotspotDistort, Qt::LeftButton);
            QVERIFY(f.element("hs1").staticCast<SkinElementHotspot>()->distort);
            QCOMPARE(f.stack()->count(), 1);
            QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"hs1\""));
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        // The first fixture is gone by now, so the check mark has to come from the saved file.
        Fixture g(copy);
        g.click("hs1");
        QCOMPARE(g.panel->section<SkinPropertiesHotspot>()->hotspotDistort->checkState(), Qt::Checked);
        g.click("hs2", true);
        // hs1 was saved with distortion and hs2 without, so adding hs2 to the selection turns the
        // full check into a partial one.
        QCOMPARE(g.panel->section<SkinPropertiesHotspot>()->hotspotDistort->checkState(), Qt::PartiallyChecked);
    }

    void addCustomImageElement()
    {
        Fixture f(skinFile());
        f.click("hs1");
        SkinProperties *p = f.panel;
        p->openPropertiesHeader(p->header(SkinProperties::SectionHotspotTemplate));
        QTest::mouseClick(p->section<SkinPropertiesHotspot>()->hotspotAddImage, Qt::LeftButton);
        const SkinElementSPtr hs = f.element("hs1");
        // Checked before first() is called, which must not be used on an empty list.
        QCOMPARE(hs->children.size(), 1);
        const SkinElementSPtr image = hs->children.first();
        QCOMPARE(image->id, QStringLiteral("hs1_CustomImage"));
        // A failed comparison leaves the test function, so the static cast below is reached just
        // for an External element.
        QCOMPARE(image->kind(), int(SkinKind::External));
        QCOMPARE(static_cast<SkinElementExternal *>(image.data())->url, QStringLiteral("_custom"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Add Custom Image Element"));
        f.stack()->undo();
        // The template is fetched again, and one undo must have removed the child completely.
        QVERIFY(f.element("hs1")->children.isEmpty());
    }
};

QTEST_MAIN(TestHotspot)
#include "tst_hotspot.moc"
