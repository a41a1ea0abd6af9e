// The "Rectangle" section as the user edits it: background, border widths,
// radii and colours given once or per side, and their resets.
#include "paneltestsupport.h"
#include "skinpropertiesrectangle.h"

#include "fhcolorbutton.h"
#include "skinelementrectangle.h"

using namespace PanelTest;

namespace {

// Returns null if the element is not a rectangle. The tests use the result directly, so they must
// pass the id of a rectangle, such as "red" or "blue".
SkinElementRectangle *rect(const SkinElementSPtr &e)
{
    return dynamic_cast<SkinElementRectangle *>(e.data());
}

// Finds a rectangle in a skin that is still being put together, before there is a window with
// selectable elements. Only the direct children of the root are searched, and the first match
// counts. An unknown id, or an element of another kind, gives null.
SkinElementRectangle *findRect(const SkinModel2SPtr &doc, const QString &id)
{
    for (const SkinElementSPtr &e : doc->root->children) {
        if (e->id == id)
            return rect(e);
    }
    return nullptr;
}

} // namespace

// Covers the section with one small skin per test: skin() writes it with the borders or corners
// the test needs, a Fixture loads it, and the panel is then used by mouse and keyboard. Checks
// read the element, the undo stack and often the widget too, because the section has two modes,
// one value or four, and both have to agree with the model.
class TestRectangle : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // Writes a panel skin under the given name and returns its path. The optional function changes
    // the document before it is stored. Using a name again replaces the file, as the rows of
    // noBorderDisablesColor() do with "border".
    QString skin(const QString &name, const std::function<void(const SkinModel2SPtr &)> &extra = {})
    {
        const QString path = dir.filePath(name + ".fhsk");
        writePanelSkin(path, extra);
        return path;
    }

private slots:

    // Changing one side sends the whole list of four; the others stay.
    void splitSideSendsAllFour()
    {
        const QString file = skin("split", [](const SkinModel2SPtr &doc) {
            auto *r = findRect(doc, "red");
            r->borderWidth = 1;
            r->splitBorderWidth = true;
            r->borderWidthSplitValues = {1, 2, 3, 4};
        });
        {
            // The block closes the first window before the file is loaded again, so the last check
            // can only see saved values.
            Fixture f(file);
            f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
            f.click("red");
            SplitValuesWidget *w = f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit;
            QVERIFY(w->isSplit());
            QCOMPARE(w->splitSpinBox(1)->value(), 2);
            // Index 1 is the second of the four values, so {1, 2, 3, 4} has to become {1, 7, 3,
            // 4}.
            typeInto(w->splitSpinBox(1), "7");
            QCOMPARE(rect(f.element("red"))->borderWidthSplitValues, QList<int>({1, 7, 3, 4}));
            QCOMPARE(rect(f.element("red"))->splitBorderWidth, true);
            QCOMPARE(f.stack()->count(), 1);
            FhTest::saveScreenshot(f.panel, "panel-rectangle-split");
            // Saving comes before the undo. The file therefore keeps the 7 while the open window
            // goes back to 2.
            QCOMPARE(f.w()->views().skinModel->save(file, true), 0);
            f.stack()->undo();
            QCOMPARE(rect(f.element("red"))->borderWidthSplitValues, QList<int>({1, 2, 3, 4}));
        }
        Fixture g(file);
        QCOMPARE(rect(g.element("red"))->borderWidthSplitValues, QList<int>({1, 7, 3, 4}));
    }

    // One double-click returns a split border to one width of 1 pixel.
    void widthResetIsOneStep()
    {
        const QString file = skin("reset", [](const SkinModel2SPtr &doc) {
            auto *r = findRect(doc, "red");
            // A width other than 1 makes the reset visible, and the four values all differ from 1
            // as well.
            r->borderWidth = 5;
            r->splitBorderWidth = true;
            r->borderWidthSplitValues = {5, 6, 7, 8};
        });
        Fixture f(file);
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("red");
        QTest::mouseDClick(f.panel->section<SkinPropertiesRectangle>()->borderWidthLabel, Qt::LeftButton);
        // Mode and width change together. As two steps, one undo would leave the border half
        // restored, for example a single border of 5 pixels.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.undoText(), QStringLiteral("Modify Element"));
        QCOMPARE(rect(f.element("red"))->splitBorderWidth, false);
        QCOMPARE(rect(f.element("red"))->borderWidth, 1);
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->isSplit());
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->singleSpinBox()->value(), 1);
        f.stack()->undo();
        QCOMPARE(rect(f.element("red"))->splitBorderWidth, true);
        QCOMPARE(rect(f.element("red"))->borderWidth, 5);
    }

    // Differing single widths show nothing; a typed width goes to both.
    void mixedWidthsThenOneForBoth()
    {
        const QString file = skin("mixed", [](const SkinModel2SPtr &doc) {
            findRect(doc, "red")->borderWidth = 2;
            findRect(doc, "blue")->borderWidth = 3;
        });
        Fixture f(file);
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("red");
        f.click("blue", true);
        // The text is checked because a spin box still returns some number from value() while it
        // shows nothing. Widths 2 and 3 have no common value.
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->singleSpinBox()->text(), QString());
        typeInto(f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->singleSpinBox(), "4");
        QCOMPARE(rect(f.element("red"))->borderWidth, 4);
        QCOMPARE(rect(f.element("blue"))->borderWidth, 4);
        // One step covers both elements, so a single undo would take the 4 back from each.
        QCOMPARE(f.stack()->count(), 1);
    }

    // Only the corner the elements disagree on is left empty.
    void mixedCornersLeaveOneEmpty()
    {
        const QString file = skin("corners", [](const SkinModel2SPtr &doc) {
            auto *r = findRect(doc, "red");
            r->splitBorderRadius = true;
            r->borderRadiusSplitValues = {5, 5, 5, 5};
            auto *b = findRect(doc, "blue");
            b->splitBorderRadius = true;
            // Differs from "red" only at index 1, 8 against 5. The other three corners agree and
            // must still show their 5.
            b->borderRadiusSplitValues = {5, 8, 5, 5};
        });
        Fixture f(file);
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("red");
        f.click("blue", true);
        SplitValuesWidget *w = f.panel->section<SkinPropertiesRectangle>()->borderRadiusSplit;
        QCOMPARE(w->splitSpinBox(0)->text(), QStringLiteral("5"));
        QCOMPARE(w->splitSpinBox(1)->text(), QString());
        QCOMPARE(w->splitSpinBox(2)->text(), QStringLiteral("5"));
        QCOMPARE(w->splitSpinBox(3)->text(), QStringLiteral("5"));
    }

    // The colour matters only if some border is drawn. The rows cover the single width and the
    // four widths, as the mode decides which of them counts.
    void noBorderDisablesColor_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("single 0") << false << QList<int>{0, 0, 0, 0} << false;
        QTest::newRow("four sides 0") << true << QList<int>{0, 0, 0, 0} << false;
        // One side is enough: the single width is 0 in this row too, but in split mode the 2 on
        // the second side enables the colour.
        QTest::newRow("one side 2") << true << QList<int>{0, 2, 0, 0} << true;
    }
    void noBorderDisablesColor()
    {
        QFETCH(bool, split);
        QFETCH(QList<int>, widths);
        QFETCH(bool, enabled);
        const QString file = skin("border", [&](const SkinModel2SPtr &doc) {
            auto *r = findRect(doc, "red");
            // Kept at 0 in every row, so that only the four split widths can enable the colour.
            r->borderWidth = 0;
            r->splitBorderWidth = split;
            r->borderWidthSplitValues = widths;
        });
        Fixture f(file);
        f.click("red");
        // The section is not expanded here, since the enabled state can be read from a collapsed
        // section too.
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->borderColorSplit->isEnabled(), enabled);
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->borderColorLabel->isEnabled(), enabled);
    }

    // Unchecking the background greys its colour label; the button stays usable.
    void backgroundOffGreysColorLabel()
    {
        Fixture f(skin("background"));
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("red");
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->backgroundEnabled->checkState(), Qt::Checked);
        QVERIFY(f.panel->section<SkinPropertiesRectangle>()->backgroundColorLabel->isEnabled());
        // Clicks near the left edge to hit the check mark, as the middle of a wide box may lie
        // beyond its label.
        QTest::mouseClick(f.panel->section<SkinPropertiesRectangle>()->backgroundEnabled, Qt::LeftButton, {}, QPoint(4, f.panel->section<SkinPropertiesRectangle>()->backgroundEnabled->height() / 2));
        QCOMPARE(rect(f.element("red"))->backgroundEnabled, false);
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->backgroundColorLabel->isEnabled());
        QVERIFY(f.panel->section<SkinPropertiesRectangle>()->backgroundColor->isEnabled());

        f.panel->section<SkinPropertiesRectangle>()->backgroundColor->setColor(QColor(10, 20, 30, 40));
        // Sends the signal that stands for the user's choice, so no colour dialog has to be
        // opened. The colour is stored although the background is off, and setting and signal
        // together add one undo step.
        emit f.panel->section<SkinPropertiesRectangle>()->backgroundColor->signalColorChanged(QColor(10, 20, 30, 40));
        QCOMPARE(rect(f.element("red"))->backgroundColor, QColor(10, 20, 30, 40));
        QCOMPARE(f.stack()->count(), 2);

        // A mixed selection shows a partial check and greys the label too.
        f.click("blue", true);
        // "red" was switched off above and "blue" still has its background, so the two disagree.
        QCOMPARE(f.panel->section<SkinPropertiesRectangle>()->backgroundEnabled->checkState(), Qt::PartiallyChecked);
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->backgroundColorLabel->isEnabled());
    }

    // An image shows only the radius of its image border.
    void imageShowsOnlyImageBorder()
    {
        Fixture f(skin("image"));
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("pic");
        QVERIFY(f.shown(SkinProperties::SectionRectangle));
        // Visibility is asked relative to the panel, so the answer tells whether the section
        // itself hides the widget.
        QVERIFY(f.panel->section<SkinPropertiesRectangle>()->imageBorderRadiusSplit->isVisibleTo(f.panel));
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->isVisibleTo(f.panel));
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->backgroundEnabled->isVisibleTo(f.panel));
        QVERIFY(!f.panel->section<SkinPropertiesRectangle>()->borderRadiusSplit->isVisibleTo(f.panel));
        typeInto(f.panel->section<SkinPropertiesRectangle>()->imageBorderRadiusSplit->singleSpinBox(), "12");
        // Read through SkinElementResizable, because "pic" is not a rectangle and rect() would not
        // fit it.
        QCOMPARE(dynamic_cast<SkinElementResizable *>(f.element("pic").data())->imageBorderRadius, 12);
        QCOMPARE(f.stack()->count(), 1);
        FhTest::saveScreenshot(f.panel, "panel-rectangle-image");
    }

    // Switching to separate values sends only the mode.
    void modeSwitchSendsOnlyTheFlag()
    {
        // A width of 3 makes it visible if the switch were to write a width as well.
        const QString file = skin("mode", [](const SkinModel2SPtr &doc) { findRect(doc, "red")->borderWidth = 3; });
        Fixture f(file);
        f.panel->header(SkinProperties::SectionRectangle)->setExpanded(true);
        f.click("red");
        QTest::mouseClick(f.panel->section<SkinPropertiesRectangle>()->borderWidthSplit->toggleButton(), Qt::LeftButton);
        // The click on the mode button is a step of its own, and the single width is still there
        // afterwards.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(rect(f.element("red"))->splitBorderWidth, true);
        QCOMPARE(rect(f.element("red"))->borderWidth, 3);
    }
};

QTEST_MAIN(TestRectangle)
#include "tst_rectangle.moc"
