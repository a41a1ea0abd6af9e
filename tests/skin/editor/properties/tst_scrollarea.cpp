// The "Scroll Area" section driven as a user does: the inner size and its
// units, alignment and the scroll bars.
#include "paneltestsupport.h"
#include "skinpropertiesscrollarea.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"

using namespace PanelTest;

namespace {

// Gives the element behind an id for checks of the model. The cast is unchecked, so only the ids
// of scroll areas may be passed.
SkinElementScrollarea *area(const Fixture &f, const char *id)
{
    return static_cast<SkinElementScrollarea *>(f.element(id).data());
}

} // namespace

// Tests a section in which one size has several forms: a number with a unit, or free CSS text,
// with only the matching field shown. Three scroll areas, alone and in pairs, give the cases where
// values agree or differ. The shared skin file is never saved over; the test that stores its edits
// uses a copy.
class TestScrollArea : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString skinFile() const { return dir.filePath("scroll.fhsk"); }

    // Selects the given elements and opens the section, which most checks of visible fields rely
    // on.
    void open(Fixture &f, std::initializer_list<const char *> ids) const
    {
        f.selectAndOpen(SkinProperties::SectionScrollArea, ids);
    }

private slots:
    void initTestCase()
    {
        WindowTestCase::initTestCase();
        // "s1" 320 pixels wide inside, "s2" 50 percent, "s3" the same CSS
        // width as "s1" but another number.
        writePanelSkin(skinFile(), [](const SkinModel2SPtr &doc) {
            auto s1 = SkinDocTest::add<SkinElementScrollarea>(doc->root, SkinKind::Scrollarea, QStringLiteral("s1"),
                                                              20, 300, 100, 80);
            s1->innerWidthUnit = SkinUnit::Pixels;
            s1->innerWidth = 320;
            // The height is automatic but still carries a number and a CSS text. sizeDisplay()
            // uses this to see that the text is shown while the number field is disabled.
            s1->innerHeightUnit = SkinUnit::Auto;
            s1->innerHeight = 100;
            s1->innerHeightCss = QStringLiteral("12em");
            auto s2 = SkinDocTest::add<SkinElementScrollarea>(doc->root, SkinKind::Scrollarea, QStringLiteral("s2"),
                                                              150, 300, 100, 80);
            // Only the width is set here. The height keeps its defaults, which the panel shows as
            // "auto" too.
            s2->innerWidthUnit = SkinUnit::Percent;
            s2->innerWidth = 50;
            auto s3 = SkinDocTest::add<SkinElementScrollarea>(doc->root, SkinKind::Scrollarea, QStringLiteral("s3"),
                                                              20, 420, 100, 50);
            s3->innerWidthUnit = SkinUnit::Pixels;
            // 200 against the 320 of "s1", with unit and height settings alike, so that a
            // selection of both differs in just one number.
            s3->innerWidth = 200;
            s3->innerHeightUnit = SkinUnit::Auto;
            s3->innerHeight = 100;
            s3->innerHeightCss = QStringLiteral("12em");
        });
    }

    // Follows the width from pixels to CSS text and all the way back. The change of unit also
    // converts the number, and both must be a single undo step.
    void pixelsToCssIsOneStep()
    {
        Fixture f(skinFile());
        open(f, {"s1"});
        SkinProperties *p = f.panel;
        QVERIFY(p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->isVisibleTo(p));
        QVERIFY(!p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->value(), 320.0);
        FhTest::saveScreenshot(p, "panel-scrollarea");
        // The entry is looked up by its text, so the test does not depend on the order of the
        // units.
        p->section<SkinPropertiesScrollArea>()->scrollInnerWidthUnit->setCurrentIndex(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthUnit->findText("CSS"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element \"s1\""));
        QCOMPARE(area(f, "s1")->innerWidthUnit, int(SkinUnit::RawCss));
        // The new text starts from the old number, 320 pixels becoming "320px", so the area keeps
        // its size when the unit changes.
        QCOMPARE(area(f, "s1")->innerWidthCss, QStringLiteral("320px"));
        QVERIFY(!p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->isVisibleTo(p));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->text(), QStringLiteral("320px"));
        // Collapsing and expanding keeps the CSS field the one shown.
        p->header(SkinProperties::SectionScrollArea)->setExpanded(false, true);
        p->header(SkinProperties::SectionScrollArea)->setExpanded(true, true);
        QVERIFY(!p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->isVisibleTo(p));
        QVERIFY(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->isVisibleTo(p));

        // Every keystroke goes out.
        p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->setFocus();
        // With everything selected, the first key replaces "320px". Otherwise "50vw" would be
        // added to the old text.
        p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->selectAll();
        QTest::keyClicks(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss, "50vw");
        QCOMPARE(area(f, "s1")->innerWidthCss, QStringLiteral("50vw"));
        // One step for the unit and one for each of the four characters in "50vw".
        QCOMPARE(f.stack()->count(), 5);
        // Takes back the four keystrokes only. The fifth undo, after the check, reverts the unit
        // and the converted text together.
        for (int i = 0; i < 4; ++i)
            f.stack()->undo();
        QCOMPARE(area(f, "s1")->innerWidthCss, QStringLiteral("320px"));
        f.stack()->undo();
        QCOMPARE(area(f, "s1")->innerWidthUnit, int(SkinUnit::Pixels));
        QCOMPARE(area(f, "s1")->innerWidthCss, QString());
        QVERIFY(p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->isVisibleTo(p));
    }

    // The number field for the height is disabled in every row, because all three areas have an
    // automatic height.
    void sizeDisplay_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("widthUnit");
        QTest::addColumn<bool>("spinShown");
        QTest::addColumn<QString>("widthText");
        QTest::addColumn<bool>("heightSpinEnabled");
        QTest::addColumn<QString>("heightCss");
        QTest::newRow("pixels") << QStringList{"s1"} << "Pixels" << true << "320" << false << "12em";
        // Percentages are shown with two decimals, pixels without, which is why the expected value
        // is a text.
        QTest::newRow("percent") << QStringList{"s2"} << "Percent" << true << "50.00" << false << "";
        // The units differ, so none is named, yet the number field stays visible and the CSS field
        // hidden.
        QTest::newRow("pixels and percent") << QStringList{"s1", "s2"} << "" << true << "" << false << "";
        // The unit is common and therefore shown, while 320 and 200 differ and leave the number
        // out. The equal height text still appears.
        QTest::newRow("same css, other numbers") << QStringList{"s1", "s3"} << "Pixels" << true << "" << false
                                                 << "12em";
    }
    void sizeDisplay()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, widthUnit);
        QFETCH(bool, spinShown);
        QFETCH(QString, widthText);
        QFETCH(bool, heightSpinEnabled);
        QFETCH(QString, heightCss);
        Fixture f(skinFile());
        for (int i = 0; i < ids.size(); ++i)
            f.click(ids[i], i > 0);
        SkinProperties *p = f.panel;
        // The ids come from the data row as a list of strings, which open() does not take, so the
        // section is opened here after the clicks.
        p->openPropertiesHeader(p->header(SkinProperties::SectionScrollArea));
        QVERIFY(f.shown(SkinProperties::SectionScrollArea));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthUnit->currentText(), widthUnit);
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->isVisibleTo(p), spinShown);
        // Exactly one of the two width fields may be visible at a time.
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidthCss->isVisibleTo(p), !spinShown);
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerWidth->text(), widthText);
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerHeightUnit->currentText(), QStringLiteral("auto"));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerHeight->isEnabled(), heightSpinEnabled);
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollInnerHeightCss->text(), heightCss);
    }

    // The section needs a selection made up of scroll areas only. Adding the rectangle "red" must
    // hide it, although "s1" is still selected.
    void hiddenWithOtherElements()
    {
        Fixture f(skinFile());
        f.click("s1");
        QVERIFY(f.shown(SkinProperties::SectionScrollArea));
        f.click("red", true);
        QVERIFY(!f.shown(SkinProperties::SectionScrollArea));
    }

    // Makes five edits with two areas selected, saves, and loads the file in a second window. The
    // checks alternate between "s1" and "s2" to see that an edit reaches both.
    void scrollbarEditsAreSaved()
    {
        const QString copy = dir.filePath("bars.fhsk");
        // QFile::copy refuses to overwrite, so a copy left from before is removed.
        QFile::remove(copy);
        QVERIFY(QFile::copy(skinFile(), copy));
        {
            Fixture f(copy);
            open(f, {"s1", "s2"});
            SkinProperties *p = f.panel;
            // Entry 0 reads "No" and entry 1 reads "Yes", as the texts checked after loading show.
            p->section<SkinPropertiesScrollArea>()->scrollHorizontal->setCurrentIndex(0);
            QCOMPARE(area(f, "s1")->horizontalScrollbar, 0);
            QCOMPARE(area(f, "s2")->horizontalScrollbar, 0);
            p->section<SkinPropertiesScrollArea>()->scrollVertical->setCurrentIndex(1);
            QCOMPARE(area(f, "s2")->verticalScrollbar, 1);
            typeInto(p->section<SkinPropertiesScrollArea>()->scrollbarWidth, "7");
            QCOMPARE(area(f, "s1")->scrollbarsWidth, 7);
            // Stands in for a colour picked by the user, without opening a dialog.
            emit p->section<SkinPropertiesScrollArea>()->scrollForeground->signalColorChanged(QColor(10, 20, 30, 40));
            QCOMPARE(area(f, "s2")->scrollbarForeground, QColor(10, 20, 30, 40));
            // The middle of the 3 by 3 grid.
            QTest::mouseClick(p->section<SkinPropertiesScrollArea>()->scrollAlignment, Qt::LeftButton, {}, p->section<SkinPropertiesScrollArea>()->scrollAlignment->rect().center());
            // Counted from 0, the middle cell of nine is row 1, column 1: 1 * 3 + 1 = 4.
            QCOMPARE(area(f, "s1")->alignment, 4);
            QCOMPARE(area(f, "s2")->alignment, 4);
            // Two scroll bar lists, width, colour and alignment: five edits and five steps,
            // although each one changes two elements.
            QCOMPARE(f.stack()->count(), 5);
            f.stack()->undo();
            QCOMPARE(area(f, "s1")->alignment, 0);
            // The alignment has to be back in place before saving, since the second window expects
            // 4.
            f.stack()->redo();
            QCOMPARE(f.w()->views().skinModel->save(copy, true), 0);
        }
        Fixture g(copy);
        // "s2" alone is selected, so the values read here cannot be borrowed from "s1".
        open(g, {"s2"});
        SkinProperties *p = g.panel;
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollHorizontal->currentText(), QStringLiteral("No"));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollVertical->currentText(), QStringLiteral("Yes"));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollbarWidth->value(), 7);
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollForeground->color(), QColor(10, 20, 30, 40));
        QCOMPARE(p->section<SkinPropertiesScrollArea>()->scrollAlignment->anchorId(), 4);
    }

    // The widgets exist even while their section is hidden, so code can still change them. With
    // only "red" selected there is no scroll area to write to, and the undo stack has to stay
    // empty.
    void editWhileActiveIsNoScrollArea()
    {
        Fixture f(skinFile());
        f.click("red");
        f.panel->section<SkinPropertiesScrollArea>()->scrollHorizontal->setCurrentIndex(0);
        f.panel->section<SkinPropertiesScrollArea>()->scrollInnerWidthUnit->setCurrentIndex(2);
        QCOMPARE(f.stack()->count(), 0);
    }
};

QTEST_MAIN(TestScrollArea)
#include "tst_scrollarea.moc"
