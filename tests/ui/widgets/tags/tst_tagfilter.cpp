// The tour browser's filter bar on a real project filter: the type button
// switching inputs, search texts (too short, cut, twice), distances typed in
// the user's locale, chips inverted and removed, and the bar emptied when the
// project clears its filter. A screenshot of a bar with all three kinds of
// chips goes to test-artifacts/.

#include "fhasker.h"
#include "fhpanoramaprojectfilter.h"
#include "fhtagsfilterwidget.h"
#include "tagtestproject.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using TagTestProject::clickAt;

namespace {

// Keeps the order of bar.chips(). An empty list is a normal result, so a test that goes on to call
// first() relies on the chip having been made.
QList<FhTagLabel *> chipsOf(FhTagsFilterWidget &bar, FhTagLabel::TagType type)
{
    QList<FhTagLabel *> out;
    for (FhTagLabel *chip : bar.chips()) {
        if (chip->tagType() == type)
            out << chip;
    }
    return out;
}

// Triggers the action directly instead of opening the menu, so no popup has to be answered. The
// text must match exactly; an unknown type triggers nothing and the input stays as it was.
void chooseType(FhTagsFilterWidget &bar, const QString &type)
{
    for (QAction *action : bar.filterTypeButton()->menu()->actions()) {
        if (action->text() == type)
            action->trigger();
    }
}

// Types after whatever the field already holds, since nothing is selected first. Repeated calls
// therefore depend on the bar emptying the field at Return.
void enterText(FhTagsFilterWidget &bar, const QString &text)
{
    bar.textField()->setFocus();
    QTest::keyClicks(bar.textField(), text);
    QTest::keyClick(bar.textField(), Qt::Key_Return);
}

// Selects the whole content first, so that the typed digits replace the "unlimited" text instead
// of being added to it.
void enterDistance(FhTagsFilterWidget &bar, const QString &typed)
{
    FhFilterDistanceSpinBox *field = bar.distanceField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Every test builds its own bar on the filter of a project that init() loads anew, so chips and
// conditions don't carry over from one test to the next.
class tst_TagFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typeButtonSwitchesInput();
    void searchTexts();
    void liveText();
    void textChipInversionAndScope();
    void distanceInGermanLocale();
    void distanceReplacedAndRemoved();
    void unlimitedSendsNothing();
    void trimming_data();
    void trimming();
    void tagChips();
    void clearedFromProject();
    void screenshot();

private:
    FhTest::IsolatedSettings m_settings;
    // Owns the filter the bars point to. The bars are locals of the test functions and so are gone
    // before cleanup() lets go of the project.
    HlvPanoramaProjectSPtr m_project;
};

void tst_TagFilter::initTestCase()
{
    TagTestProject::initTables();
}

void tst_TagFilter::init()
{
    m_settings.clear();
    // Written after the clear and before a test builds its bar; the distance tests compare chip
    // texts in km.
    QSettings().setValue("general/units", 0);
    // searchTexts() expects exactly one recorded message, so those of earlier tests must not be
    // counted.
    FhAsker::clearRecorded();
    m_project = TagTestProject::tour();
    // A failure here makes Qt Test skip the test function, so no test dereferences a null project.
    QVERIFY(m_project);
}

void tst_TagFilter::cleanup()
{
    // The default locale holds for the whole process. Resetting it here rather than in the German
    // test also covers a test that fails halfway.
    QLocale::setDefault(QLocale::c());
    m_project.reset();
}

void tst_TagFilter::typeButtonSwitchesInput()
{
    FhTagsFilterWidget bar(m_project->filter());
    bar.show();
    QCOMPARE(bar.filterTypeButton()->toolTip(), "Filter Type");
    QCOMPARE(bar.filterTypeButton()->popupMode(), QToolButton::InstantPopup);
    QVERIFY(bar.comboBox()->isVisible());
    QVERIFY(!bar.textField()->isVisible());
    QVERIFY(!bar.distanceField()->isVisible());
    // Has to be armed before the click: with InstantPopup the menu runs its own event loop inside
    // the mouse press, and the next line returns only once the menu has closed.
    auto pick = FhTest::clickInNextModal("Text");
    QTest::mouseClick(bar.filterTypeButton(), Qt::LeftButton);
    QVERIFY(pick.fired());
    QVERIFY(bar.textField()->isVisible());
    QVERIFY(!bar.comboBox()->isVisible());
    chooseType(bar, "Distance");
    QVERIFY(bar.distanceField()->isVisible());
    QVERIFY(!bar.textField()->isVisible());
    QCOMPARE(bar.distanceField()->text(), "unlimited");
    chooseType(bar, "Tags");
    QVERIFY(bar.comboBox()->isVisible());
    QVERIFY(!bar.distanceField()->isVisible());
}

void tst_TagFilter::searchTexts()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.show();
    chooseType(bar, "Text");
    // One character is refused with a warning and no chip, and the field is emptied. Without that,
    // the next text would be typed behind the "k".
    enterText(bar, "k");
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, "Warning");
    QCOMPARE(FhAsker::recorded().first().text, "The filter text must be at least 2 characters long!");
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeText).size(), 0);
    QCOMPARE(bar.textField()->text(), QString());

    // 26 letters, 10 digits and 4 more letters make 40 characters. The cut at 30 leaves the
    // alphabet followed by "0123".
    const QString forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    enterText(bar, forty);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeText).size(), 1);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeText).first()->text(), forty.left(30));
    QCOMPARE(filter->texts(), QStringList{forty.left(30)});
    QCOMPARE(filter->textScope(forty.left(30)), FhPanoramaProjectFilter::UserData);
    // Typing the cut form again hits the text already in the filter, so the chip count stays at
    // one.
    enterText(bar, forty.left(30));
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeText).size(), 1);
    // Search texts are chips only, not tags.
    QCOMPARE(bar.tags(), QStringList());

    FhTagLabel *chip = chipsOf(bar, FhTagLabel::TagTypeText).first();
    clickAt(chip, chip->removeIconX() + 6);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeText).size(), 0);
    QCOMPARE(filter->texts(), QStringList());
}

void tst_TagFilter::liveText()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.show();
    chooseType(bar, "Text");
    bar.textField()->setFocus();
    QTest::keyClicks(bar.textField(), "k");
    // The live text follows the typing only from two characters on: "k" leaves it empty, "ki" sets
    // it.
    QCOMPARE(filter->liveText(), QString());
    QTest::keyClicks(bar.textField(), "i");
    QCOMPARE(filter->liveText(), "ki");
    QSignalSpy changed(filter, &FhPanoramaProjectFilter::filterChanged);
    QTest::keyClick(bar.textField(), Qt::Key_Return);
    // Return moves the text from the live condition to the fixed ones; leaving it in both would
    // apply it twice.
    QCOMPARE(filter->liveText(), QString());
    QCOMPARE(filter->texts(), QStringList{"ki"});
}

void tst_TagFilter::textChipInversionAndScope()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.show();
    chooseType(bar, "Text");
    enterText(bar, "kitchen");
    FhTagLabel *chip = chipsOf(bar, FhTagLabel::TagTypeText).first();
    // Created after the text is entered, so that the count of 1 covers the inversion alone.
    QSignalSpy barChanged(&bar, &FhTagsFilterWidget::filterChanged);
    // A text chip has a scope zone at its left edge. A click 10 pixels right of it inverts the
    // chip, while the click at x = 4 further down lands inside the zone and opens the scope menu.
    clickAt(chip, chip->scopeZoneWidth() + 10);
    QCOMPARE(filter->invertedTexts(), QStringList{"kitchen"});
    QCOMPARE(barChanged.count(), 1);
    auto scope = FhTest::clickInNextModal("Filename");
    clickAt(chip, 4);
    QVERIFY(scope.fired());
    QCOMPARE(filter->textScope("kitchen"), FhPanoramaProjectFilter::Filename);
}

void tst_TagFilter::distanceInGermanLocale()
{
    // Must come before the bar is built, because a widget takes over the default locale when it is
    // constructed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.show();
    chooseType(bar, "Distance");
    bar.distanceField()->setFocus();
    bar.distanceField()->selectAll();
    QTest::keyClicks(bar.distanceField(), "2,5");
    // The filter gets the number with a point whatever the locale, while the chip shows the user's
    // own separator: "2.5" here, "<2,5km" there.
    QCOMPARE(filter->liveDistance(), "2.5");
    QTest::keyClick(bar.distanceField(), Qt::Key_Return);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance).size(), 1);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance).first()->displayText(), "<2,5km");
    QCOMPARE(filter->distance(), "2.5");
    QCOMPARE(filter->liveDistance(), QString());
    QCOMPARE(bar.distanceField()->text(), "unlimited");
}

void tst_TagFilter::distanceReplacedAndRemoved()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.show();
    chooseType(bar, "Distance");
    enterDistance(bar, "1");
    QCOMPARE(filter->distance(), "1.0");
    FhTagLabel *first = chipsOf(bar, FhTagLabel::TagTypeDistance).first();
    // Four pixels left of the remove icon is still the body of the chip and inverts it; six pixels
    // right of the icon's start removes it.
    clickAt(first, first->removeIconX() - 4);
    QVERIFY(filter->isInverted());
    QCOMPARE(first->displayText(), ">1.0km");

    // The same distance again changes nothing.
    enterDistance(bar, "1");
    // Compares pointers, so the existing chip itself must survive, not just an equal one. Its
    // inversion stays as well.
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance), QList<FhTagLabel *>{first});
    QVERIFY(filter->isInverted());

    // A new distance replaces the chip and starts as a less-than condition.
    enterDistance(bar, "0.25");
    // Fetched anew, since the old pointer may no longer belong to a chip of the bar.
    const QList<FhTagLabel *> now = chipsOf(bar, FhTagLabel::TagTypeDistance);
    QCOMPARE(now.size(), 1);
    QCOMPARE(now.first()->displayText(), "<0.25km");
    QCOMPARE(filter->distance(), "0.25");
    QVERIFY(!filter->isInverted());

    // Removing the chip clears the inversion as well.
    clickAt(now.first(), now.first()->removeIconX() - 4);
    // The chip is inverted first so that its removal has an inversion to clear. The distance of 3
    // entered afterwards must then start with "<" again.
    QVERIFY(filter->isInverted());
    clickAt(now.first(), now.first()->removeIconX() + 6);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance).size(), 0);
    QCOMPARE(filter->distance(), QString());
    QVERIFY(!filter->isInverted());
    enterDistance(bar, "3");
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance).first()->displayText(), "<3.0km");
}

void tst_TagFilter::unlimitedSendsNothing()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    // A second place for the focus, needed to make the distance field lose it.
    auto *other = new QLineEdit(&bar);
    bar.show();
    QApplication::setActiveWindow(&bar);
    // Focus events reach a widget only in the active window, so the focus steps below would do
    // nothing without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&bar));
    chooseType(bar, "Distance");
    QSignalSpy selected(bar.distanceField(), &FhFilterDistanceSpinBox::distanceSelected);
    bar.distanceField()->setFocus();
    other->setFocus();
    QCOMPARE(selected.count(), 0);
    // Return at "unlimited" takes no distance: a limit of 0 would hide every node.
    bar.distanceField()->setFocus();
    QTest::keyClick(bar.distanceField(), Qt::Key_Return);
    QCOMPARE(chipsOf(bar, FhTagLabel::TagTypeDistance).size(), 0);
    QCOMPARE(filter->distance(), QString());
    // Leaving the field with a value takes it.
    bar.distanceField()->selectAll();
    QTest::keyClicks(bar.distanceField(), "4");
    other->setFocus();
    // The spy has counted since the start, so this also shows that the Return at "unlimited"
    // emitted nothing.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(filter->distance(), "4.0");
}

// Zeros are cut from the end until one decimal is left, for a point as well as a comma. "10.000"
// becomes "10.0": the zero before the separator is never reached.
void tst_TagFilter::trimming_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("whole-keeps-one-decimal") << "1.000" << "1.0";
    QTest::newRow("half") << "0.500" << "0.5";
    QTest::newRow("all-decimals-kept") << "2.125" << "2.125";
    QTest::newRow("comma-separator") << "2,500" << "2,5";
    QTest::newRow("tens-stay") << "10.000" << "10.0";
}

void tst_TagFilter::trimming()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(FhTagsFilterWidget::trimTrailingZeros(in), out);
}

void tst_TagFilter::tagChips()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.setProject(m_project);
    fillTagItems(&bar, m_project, true);
    bar.show();
    // Unknown words are no tags here; offered ones are.
    QTest::keyClicks(bar.comboBox(), "nowhere,");
    QCOMPARE(bar.tags(), QStringList());
    QTest::keyClicks(bar.comboBox(), "kitchen");
    QTest::keyClick(bar.comboBox(), Qt::Key_Return);
    QTest::keyClicks(bar.comboBox(), "garden ");
    QCOMPARE(bar.tags(), (QStringList{"kitchen", "garden"}));
    QCOMPARE(filter->tags(), (QStringList{"kitchen", "garden"}));

    QSignalSpy barChanged(&bar, &FhTagsFilterWidget::filterChanged);
    FhTagLabel *kitchen = bar.chips().first();
    // A tag chip inverts even at x = 4, where a text chip would open its scope menu.
    clickAt(kitchen, 4);
    QCOMPARE(filter->invertedTags(), QStringList{"kitchen"});
    QCOMPARE(barChanged.count(), 1);
    // The signal carries the bar that sent it, which lets one receiver serve several bars.
    QCOMPARE(barChanged.first().first().value<FhTagsFilterWidget *>(), &bar);
    // The remove icon drops the tag and its inversion from the filter.
    clickAt(kitchen, kitchen->removeIconX() + 6);
    QCOMPARE(filter->tags(), QStringList{"garden"});
    QCOMPARE(filter->invertedTags(), QStringList());
    bar.tagRemoved("garden");
    QCOMPARE(filter->tags(), QStringList());
    QCOMPARE(bar.chips().size(), 0);
}

void tst_TagFilter::clearedFromProject()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    FhTagsFilterWidget bar(filter);
    bar.setProject(m_project);
    fillTagItems(&bar, m_project, false);
    bar.show();
    QTest::keyClicks(bar.comboBox(), "hall ");
    chooseType(bar, "Text");
    enterText(bar, "attic");
    chooseType(bar, "Distance");
    enterDistance(bar, "2");
    QCOMPARE(bar.chips().size(), 3);
    // Only the filter is touched here. The bar has to follow by itself, dropping its chips of all
    // three kinds and any text in the combo box.
    filter->clear();
    QCOMPARE(bar.chips().size(), 0);
    QCOMPARE(bar.tags(), QStringList());
    QCOMPARE(bar.comboBox()->lineEdit()->text(), QString());
}

void tst_TagFilter::screenshot()
{
    FhPanoramaProjectFilter *filter = m_project->filter();
    // Set before the bar is filled, so the colour is known when the "hall" chip is made.
    TagTestProject::masterUserdata(m_project)->setTagColors({{"hall", "lightblue"}});
    FhTagsFilterWidget bar(filter);
    bar.setProject(m_project);
    fillTagItems(&bar, m_project, true);
    bar.resize(640, 40);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::keyClicks(bar.comboBox(), "hall ");
    QTest::keyClicks(bar.comboBox(), "kitchen ");
    clickAt(bar.chips().at(1), 4); // inverted: struck out
    chooseType(bar, "Text");
    enterText(bar, "terrace");
    chooseType(bar, "Distance");
    enterDistance(bar, "0.5");
    chooseType(bar, "Tags");
    // Two tags, one text and one distance.
    QCOMPARE(bar.chips().size(), 4);
    // The newest chip may become visible only after the event loop has run, so this polls instead
    // of checking once.
    QTRY_VERIFY(bar.chips().last()->isVisible());
    QTest::qWait(20);
    QVERIFY(!FhTest::saveScreenshot(&bar, "tagfilter_bar").isEmpty());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_TagFilter)
#include "tst_tagfilter.moc"
