// The tag chip as a user meets it: its size and what it shows by kind, clicks
// on the remove zone, the scope arrow and the body (inversion), its context
// menus and symbol dialog, its colour from the project, and a drag onto a
// drop target carrying the tag key.

#include "fhcolorbutton.h"
#include "fhtaglabel.h"
#include "tagtestproject.h"
#include "textanswers.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using TagTestProject::clickAt;

namespace {

// Opens the chip's context menu; the action runs with the menu.
FhTest::ModalWatcher withContextMenu(std::function<void(QMenu *)> action)
{
    // The watcher has to be set up before the menu is requested, because requestContextMenu()
    // comes back only after the menu has closed again.
    return FhTest::onNextModal([action](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        // A modal widget other than a menu is left alone and the action is not run.
        if (!menu)
            return;
        action(menu);
        // Triggering an action from code does not close its menu, so the menu is closed here to
        // let the chip's call return.
        menu->close();
    }, 2000);
}

// Compares the full visible text, so a menu entry that is reworded has to be changed here too;
// gives null when there is no match.
QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Chooses the entry as a user would: the menu closes, then the entry runs.
void choose(QMenu *menu, const QString &text)
{
    // The tests go this way for context menu entries that open a prompt or a dialog, which then
    // appears after the menu is gone. Entries without a follow-up window are simply triggered.
    menu->setActiveAction(findAction(menu, text));
    QTest::keyClick(menu, Qt::Key_Return);
}

void requestContextMenu(FhTagLabel *chip)
{
    // Emits the signal the chip itself listens to, in place of a real right click; the point only
    // has to lie inside the chip.
    emit chip->customContextMenuRequested(QPoint(3, 3));
}

// Answers the next text prompt with the text and OK.
std::unique_ptr<FhTest::TextAnswers> answerText(const QString &text)
{
    // The caller keeps the object, since its list of requests is read after the prompt has been
    // answered.
    return std::make_unique<FhTest::TextAnswers>(QStringList{QStringLiteral("%1").arg(text)});
}

// The prompt's title, label and what its field held.
QString preset(const FhTest::TextAnswers &prompt)
{
    // Without a prompt the result is an empty string, so the comparison in the test fails with a
    // readable message.
    if (prompt.requests.isEmpty())
        return QString();
    const FhAsker::TextRequest &r = prompt.requests.first();
    return r.title + "|" + r.label + "|" + r.text;
}

// Receives drops of tags and keeps what arrived.
class DropTarget : public QWidget
{
public:
    // Qt hands drag and drop events only to widgets that accept drops, even when a test sends them
    // itself.
    DropTarget() { setAcceptDrops(true); }
    QByteArray received;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // A drag without the tag format stays unaccepted, which is how the test can tell that the
        // chip supplied the right format.
        if (event->mimeData()->hasFormat(FhTagLabel::mimeFormat))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        received = event->mimeData()->data(FhTagLabel::mimeFormat);
        event->acceptProposedAction();
    }
};

} // namespace

// Each test builds a chip from text, type and four flags, of which the last three are draggable,
// invertible and read-only. Clicks are aimed with the chip's own measures, such as removeIconX(),
// so they hold for whatever font and style the machine has. What a click or menu entry did is read
// mostly from signals, since the chip reports a rename, removal or colour choice and the tests
// check the arguments it sends.
class tst_TagChip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void sizeRule_data();
    void sizeRule();
    void exportTitleWidens();
    void distanceText();
    void clicks_data();
    void clicks();
    void scopeMenu();
    void plainTagMenu();
    void autoTagMenu();
    void symbolDialog_data();
    void symbolDialog();
    void tagColourPainted();
    void dragCarriesKey();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_TagChip::initTestCase()
{
    // Runs once before the first init(): the tables stay filled for the whole run, while the
    // settings are reset for each test.
    TagTestProject::initTables();
}

void tst_TagChip::init()
{
    m_settings.clear();
    // Units 0 means kilometres, which sizeRule() and distanceText() rely on. Writing it each time
    // also undoes the switch to miles made in distanceText().
    QSettings().setValue("general/units", 0);
}

void tst_TagChip::sizeRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("plain-tag") << int(FhTagLabel::TagTypeTag) << "hall" << false;
    QTest::newRow("plain-tag-read-only") << int(FhTagLabel::TagTypeTag) << "hall" << true;
    QTest::newRow("search-text") << int(FhTagLabel::TagTypeText) << "kitchen" << false;
    QTest::newRow("distance") << int(FhTagLabel::TagTypeDistance) << "0.5" << false;
    QTest::newRow("auto-tag-shows-name") << int(FhTagLabel::TagTypeAutoTag) << "#noTitle" << false;
}

// Recomputes the expected size from the chip's own font, so that no pixel count is tied to one
// machine.
void tst_TagChip::sizeRule()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    FhTagLabel chip(text, FhTagLabel::TagType(type), false, false, true, readOnly);
    const QFontMetrics metrics(chip.font());
    const int h = QComboBox().sizeHint().height();
    // A quarter of the height is the padding on each side, rounded down: a height of 25 gives 6.
    const int q = int(h * 0.25);
    const int r = readOnly ? 0 : 14; // 12-pixel icon + 2
    QCOMPARE(chip.height(), h);
    switch (FhTagLabel::TagType(type)) {
    case FhTagLabel::TagTypeTag:
        // With a height of 24 and a text 30 wide, the width is 14 + 2 * 6 + 30 + 1 = 57, or 43 for
        // a read-only chip, which needs no room for the icon.
        QCOMPARE(chip.width(), r + 2 * q + metrics.horizontalAdvance(text) + 1);
        // In the same example the icon starts at 6 + 30 + 3 = 39. Read-only chips report 10000,
        // beyond any real width, so no click can reach a remove zone.
        QCOMPARE(chip.removeIconX(), readOnly ? 10000 : q + metrics.horizontalAdvance(text) + 3);
        break;
    case FhTagLabel::TagTypeAutoTag:
        // The chip is measured by its display name, while tagKey() keeps the raw "#noTitle" that
        // signals and project maps use.
        QCOMPARE(chip.text(), "No Title");
        QCOMPARE(chip.tagKey(), "#noTitle");
        QCOMPARE(chip.width(), r + 2 * q + metrics.horizontalAdvance("No Title") + 1);
        break;
    case FhTagLabel::TagTypeText: {
        const int p = metrics.horizontalAdvance("Text");
        QCOMPARE(chip.width(), p + 2 * q + r + metrics.horizontalAdvance(text) + 7 + 12 + 1);
        // The part that opens the scope menu runs from the left edge to here: with a prefix 20
        // wide it ends at 35, and the body that inverts the chip comes after it.
        QCOMPARE(chip.scopeZoneWidth(), p + 3 + 12);
        break;
    }
    case FhTagLabel::TagTypeDistance: {
        const int p = metrics.horizontalAdvance("Distance");
        // Unit, sign and value are measured one by one and added up. Measuring "<0.5km" as one
        // string could differ by a pixel or so through kerning and rounding.
        const int t = metrics.horizontalAdvance("km") + metrics.horizontalAdvance("<") + metrics.horizontalAdvance(text);
        QCOMPARE(chip.width(), 2 * q + p + r + t + 7 + 1);
        break;
    }
    }
}

void tst_TagChip::exportTitleWidens()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    // tour() gives null when its XML does not load; stopping here keeps the lines below from using
    // it.
    QVERIFY(project);
    FhTagLabel chip("#noTitle", FhTagLabel::TagTypeAutoTag, true, false, false, false);
    const int before = chip.width();
    QCOMPARE(chip.displayText(), "No Title");
    TagTestProject::masterUserdata(project)->setExportAutoTags({{"#noTitle", "untitled"}});
    // The export title is already in the master's map at this point; setProject() makes the chip
    // look it up and measure itself again.
    chip.setProject(project);
    QCOMPARE(chip.displayText(), "No Title (untitled)");
    QVERIFY(chip.width() > before);
}

void tst_TagChip::distanceText()
{
    FhTagLabel chip("0.5", FhTagLabel::TagTypeDistance, true, false, true, false);
    chip.show();
    QCOMPARE(chip.displayText(), "<0.5km");
    // Three pixels left of the remove icon is still the value, which inverts the chip; the icon
    // would remove it and the "Distance" prefix would do nothing.
    clickAt(&chip, chip.removeIconX() - 3);
    QVERIFY(chip.isInverted());
    QCOMPARE(chip.displayText(), ">0.5km");
    // The setting is changed before the second chip is built, and only that new chip is checked
    // for miles.
    QSettings().setValue("general/units", 1);
    FhTagLabel miles("2", FhTagLabel::TagTypeDistance, true, false, true, false);
    QCOMPARE(miles.displayText(), "<2mi");
}

void tst_TagChip::clicks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("invertible");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected"); // "removed", "inverted" or "nothing"
    const int tag = int(FhTagLabel::TagTypeTag);
    const int distance = int(FhTagLabel::TagTypeDistance);
    QTest::newRow("remove-icon-removes") << tag << false << true << "remove" << "removed";
    QTest::newRow("body-inverts") << tag << false << true << "body" << "inverted";
    QTest::newRow("body-of-fixed-chip-nothing") << tag << false << false << "body" << "nothing";
    QTest::newRow("right-button-nothing") << tag << false << true << "right" << "nothing";
    QTest::newRow("read-only-remove-zone-nothing") << tag << true << true << "remove" << "nothing";
    QTest::newRow("read-only-body-nothing") << tag << true << true << "body" << "nothing";
    // Only the value part of a distance chip reacts. The same chip inverts in the next row, so it
    // is the position that makes the difference here.
    QTest::newRow("distance-prefix-nothing") << distance << false << true << "prefix" << "nothing";
    QTest::newRow("distance-value-inverts") << distance << false << true << "body" << "inverted";
    QTest::newRow("auto-tag-remove-reports-key") << int(FhTagLabel::TagTypeAutoTag) << false << true << "remove" << "removed";
}

void tst_TagChip::clicks()
{
    QFETCH(int, type);
    QFETCH(bool, readOnly);
    QFETCH(bool, invertible);
    QFETCH(QString, where);
    QFETCH(QString, expected);
    const QString text = type == FhTagLabel::TagTypeAutoTag ? "#hasGps" : "0.5";
    FhTagLabel chip(type == FhTagLabel::TagTypeTag ? QString("hallway") : text, FhTagLabel::TagType(type), true,
                    false, invertible, readOnly);
    chip.show();
    QSignalSpy removed(&chip, &FhTagLabel::tagRemoved);
    QSignalSpy inverted(&chip, &FhTagLabel::tagInverted);
    const QFontMetrics metrics(chip.font());
    const int q = int(chip.height() * 0.25);
    // Just behind the left padding, in the text of a plain chip: at a height of 24 this is 6 + 2 =
    // 8.
    int x = q + 2;
    if (where == "remove")
        x = readOnly ? chip.width() - 8 : chip.removeIconX() + 6;
    else if (where == "prefix")
        x = 3;
    else if (where == "body" && type == FhTagLabel::TagTypeDistance)
        x = metrics.horizontalAdvance("Distance") + q + 10;
    clickAt(&chip, x, where == "right" ? Qt::RightButton : Qt::LeftButton);
    // Both counts are checked in every row, so a click that removes must not invert as well, and
    // the other way round.
    QCOMPARE(removed.count(), expected == "removed" ? 1 : 0);
    QCOMPARE(inverted.count(), expected == "inverted" ? 1 : 0);
    QCOMPARE(chip.isInverted(), expected == "inverted");
    if (expected == "removed")
        QCOMPARE(removed.first().first().toString(), chip.tagKey());
    if (expected == "inverted")
        QCOMPARE(inverted.first().first().value<FhTagLabel::TagType>(), FhTagLabel::TagType(type));
}

void tst_TagChip::scopeMenu()
{
    FhTagLabel chip("kitchen", FhTagLabel::TagTypeText, true, false, true, false);
    chip.show();
    QSignalSpy scope(&chip, &FhTagLabel::textScopeChanged);
    QSignalSpy inverted(&chip, &FhTagLabel::tagInverted);
    QStringList checked;
    // Set up before the click because the menu blocks inside it; by the time clickAt() returns,
    // the choice has been made.
    auto pick = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        for (QAction *action : menu->actions()) {
            if (action->isChecked())
                checked << action->text();
        }
        menu->setActiveAction(findAction(menu, "Filename"));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    clickAt(&chip, 4); // the "Text" prefix and its arrow
    QVERIFY(pick.fired());
    // Comparing the whole list also shows that exactly one scope is checked, and that a new chip
    // starts with "User Data".
    QCOMPARE(checked, QStringList{"User Data"});
    QCOMPARE(scope.count(), 1);
    QCOMPARE(scope.first().at(0).toString(), "kitchen");
    QCOMPARE(scope.first().at(1).value<FhPanoramaProjectFilter::TextScope>(), FhPanoramaProjectFilter::Filename);
    QCOMPARE(inverted.count(), 0);

    // Opens the menu a second time just to see that the chip kept the choice, and closes it
    // without choosing.
    auto again = FhTest::onNextModal([&](QWidget *modal) {
        auto *menu = qobject_cast<QMenu *>(modal);
        checked.clear();
        for (QAction *action : menu->actions()) {
            if (action->isChecked())
                checked << action->text();
        }
        menu->close();
    });
    clickAt(&chip, 4);
    QVERIFY(again.fired());
    QCOMPARE(checked, QStringList{"Filename"});
    // The body of a search-text chip inverts it.
    clickAt(&chip, chip.scopeZoneWidth() + 8);
    // One in total: the two clicks on the prefix opened menus and did not invert the chip.
    QCOMPARE(inverted.count(), 1);
}

void tst_TagChip::plainTagMenu()
{
    FhTagLabel chip("hall", FhTagLabel::TagTypeTag, true, false, false, true);
    chip.show();
    QSignalSpy renamed(&chip, &FhTagLabel::tagRenamed);
    QSignalSpy removedFromProject(&chip, &FhTagLabel::tagRemovedFromProject);
    QSignalSpy colour(&chip, &FhTagLabel::tagColorAssigned);

    QStringList entries;
    auto inspect = withContextMenu([&](QMenu *menu) {
        // Separators are noted as "|", so the grouping of the entries is checked along with their
        // order.
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? "|" : action->text());
        // The colour submenu offers the tag colours by name.
        QMenu *colours = findAction(menu, "Assign Color")->menu();
        findAction(colours, "Orange")->trigger();
    });
    requestContextMenu(&chip); // read-only chips keep their menu
    QVERIFY(inspect.fired());
    QCOMPARE(entries, (QStringList{"Rename", "Remove from Project", "|", "Assign Color", "Assign Symbol"}));
    QCOMPARE(colour.count(), 1);
    // The menu shows "Orange", while the signal carries the lower-case colour name that the
    // project's map uses.
    QCOMPARE(colour.first(), (QVariantList{"hall", "orange"}));

    // The answer has to be in place before the menu is requested, since the prompt opens and
    // closes within that call.
    std::unique_ptr<FhTest::TextAnswers> typed = answerText("lobby");
    auto rename = withContextMenu([&](QMenu *menu) { choose(menu, "Rename"); });
    requestContextMenu(&chip);
    QCOMPARE(typed->requests.size(), 1);
    QCOMPARE(preset(*typed), "Rename Tag|Tag Name:|hall");
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first(), (QVariantList{"hall", "lobby"}));
    // Removes the first answerer before the next one is made, so that the two do not compete for
    // the following prompt.
    typed.reset();

    std::unique_ptr<FhTest::TextAnswers> emptied = answerText("");
    auto renameEmpty = withContextMenu([&](QMenu *menu) { choose(menu, "Rename"); });
    requestContextMenu(&chip);
    QCOMPARE(emptied->requests.size(), 1);
    // The prompt did appear, but an empty name is dropped: the count is still the 1 from the
    // rename to "lobby".
    QCOMPARE(renamed.count(), 1);

    auto remove = withContextMenu([](QMenu *menu) { findAction(menu, "Remove from Project")->trigger(); });
    requestContextMenu(&chip);
    QCOMPARE(removedFromProject.count(), 1);
    QCOMPARE(removedFromProject.first().first().toString(), "hall");

    // Filter chips have no menu.
    FhTagLabel text("abc", FhTagLabel::TagTypeText, true, false, true, false);
    text.show();
    auto none = withContextMenu([](QMenu *) {});
    requestContextMenu(&text);
    QTest::qWait(50);
    QVERIFY(!none.fired());
    // Ends the watch, which would otherwise still be waiting for a menu that is not coming.
    none.stop();
}

void tst_TagChip::autoTagMenu()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    FhTagLabel chip("#noTitle", FhTagLabel::TagTypeAutoTag, true, false, false, true);
    chip.show();
    QSignalSpy removed(&chip, &FhTagLabel::tagRemoved);
    QSignalSpy unmuted(&chip, &FhTagLabel::tagUnmuted);
    QSignalSpy exported(&chip, &FhTagLabel::autoTagExported);

    // Without a project nothing is muted: the submenu is there but disabled.
    QStringList entries;
    // Starts with the opposite of the expected value, so the check below cannot pass unless the
    // menu was really inspected.
    bool unmuteEnabled = true;
    auto inspect = withContextMenu([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? "|" : action->text());
        unmuteEnabled = findAction(menu, "Unmute Tag")->isEnabled();
    });
    requestContextMenu(&chip);
    QVERIFY(inspect.fired());
    QCOMPARE(entries, (QStringList{"Mute Tag", "Unmute Tag", "|", "Assign Color", "Assign Symbol", "|",
                                   "Export Auto Tag"}));
    QVERIFY(!unmuteEnabled);

    // The muted tags are one string of keys split at "|". The submenu lists them by display name,
    // yet the signal returns the key: choosing "GPS" reports "#hasGps".
    TagTestProject::masterUserdata(project)->setMutedTags("#hasGps|#noOutLinks");
    TagTestProject::masterUserdata(project)->setExportAutoTags({{"#noTitle", "old"}});
    chip.setProject(project);
    QStringList mutedNames;
    auto unmute = withContextMenu([&](QMenu *menu) {
        QMenu *sub = findAction(menu, "Unmute Tag")->menu();
        for (QAction *action : sub->actions())
            mutedNames << action->text();
        findAction(sub, "GPS")->trigger();
    });
    requestContextMenu(&chip);
    QCOMPARE(mutedNames, (QStringList{"GPS", "No Outgoing"}));
    QCOMPARE(unmuted.count(), 1);
    QCOMPARE(unmuted.first().first().toString(), "#hasGps");

    auto mute = withContextMenu([](QMenu *menu) { findAction(menu, "Mute Tag")->trigger(); });
    requestContextMenu(&chip);
    // Muting has no signal of its own; it arrives as tagRemoved with the key, just like a click on
    // the remove icon.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().first().toString(), "#noTitle");

    std::unique_ptr<FhTest::TextAnswers> typed = answerText("no title!");
    auto exportTitle = withContextMenu([&](QMenu *menu) { choose(menu, "Export Auto Tag"); });
    requestContextMenu(&chip);
    QCOMPARE(typed->requests.size(), 1);
    // The field starts with the title already stored for this tag in the project.
    QCOMPARE(preset(*typed), "Export Auto Tag|Tag Title in Export:|old");
    QCOMPARE(exported.count(), 1);
    // The typed title is reduced before it is reported: "no title!" loses its space and
    // exclamation mark and becomes "notitle".
    QCOMPARE(exported.first(), (QVariantList{"#noTitle", "notitle"}));
}

void tst_TagChip::symbolDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("colour");
    QTest::newRow("symbol-and-colour") << QString::fromUtf8("\u2605|#ff0000") << QString::fromUtf8("\u2605") << "#ff0000";
    // A stored symbol counts only with exactly one bar. "abc" has one part and "a|#00ff00|x" has
    // three, so both leave an empty field and white; "|#00ff00" has two and sets the colour alone.
    QTest::newRow("no-bar-leaves-defaults") << "abc" << "" << "#ffffff";
    QTest::newRow("two-bars-leave-defaults") << "a|#00ff00|x" << "" << "#ffffff";
    QTest::newRow("empty-symbol-keeps-colour") << "|#00ff00" << "" << "#00ff00";
    QTest::newRow("no-preset") << "" << "" << "#ffffff";
}

void tst_TagChip::symbolDialog()
{
    QFETCH(QString, preset);
    QFETCH(QString, field);
    QFETCH(QString, colour);
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    // For the empty preset the map is not touched, which tests a tag without any entry rather than
    // one with an empty entry.
    if (!preset.isEmpty())
        TagTestProject::masterUserdata(project)->setTagSymbols({{"hall", preset}});
    FhTagLabel chip("hall", FhTagLabel::TagTypeTag, true, false, false, false);
    chip.setProject(project);
    chip.show();
    QSignalSpy assigned(&chip, &FhTagLabel::tagSymbolAssigned);
    QString shownField;
    QString shownColour;
    int buttons = 0;
    FhTest::ModalWatcher dialog;
    // Runs while the dialog is open and copies out what it shows, because its widgets can no
    // longer be asked when the checks below run.
    auto answer = [&](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), "Tag Symbol");
        auto *edit = modal->findChild<QLineEdit *>();
        shownField = edit->text();
        shownColour = modal->findChild<FhColorButton *>()->color().name();
        const QList<QPushButton *> table = modal->findChildren<QPushButton *>();
        // Only flat buttons count, which leaves out ordinary ones such as OK.
        for (QPushButton *button : table)
            buttons += button->isFlat() ? 1 : 0;
        for (QPushButton *button : table) {
            if (button->text() == QString::fromUtf8("\u2764"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        FhTest::clickButton(modal, "OK");
    };
    auto menu = withContextMenu([&](QMenu *m) {
        // The second watcher is set up inside the menu's action. Set up earlier, it would take the
        // menu itself for the next modal widget. It is stored in a variable outside so that it
        // outlives this callback.
        dialog = FhTest::onNextModal(answer);
        choose(m, "Assign Symbol");
    });
    requestContextMenu(&chip);
    QVERIFY(dialog.fired());
    QCOMPARE(shownField, field);
    QCOMPARE(shownColour, colour);
    QCOMPARE(buttons, 56);
    QCOMPARE(assigned.count(), 1);
    // The clicked heart replaces the preset symbol, while the colour goes out as the dialog first
    // showed it.
    QCOMPARE(assigned.first(), (QVariantList{"hall", QString::fromUtf8("\u2764"), colour}));
}

void tst_TagChip::tagColourPainted()
{
    HlvPanoramaProjectSPtr project = TagTestProject::tour();
    FhTagLabel plain("hall", FhTagLabel::TagTypeTag, false, false, false, true);
    plain.show();
    // Two pixels below the top edge at half the width, meant to hit the background above the
    // letters.
    const QPoint inside(plain.width() / 2, 2);
    const QColor before = plain.grab().toImage().pixelColor(inside);
    TagTestProject::masterUserdata(project)->setTagColors({{"hall", "orange"}});
    plain.setProject(project);
    const QColor after = plain.grab().toImage().pixelColor(inside);
    // The tag colour named "orange" is the project's own shade; Qt's colour of that name is
    // #ffa500.
    QCOMPARE(after, QColor("#ffc427"));
    QVERIFY(before != after);
    // An inverted plain tag is struck out: its text pixels change.
    FhTagLabel struck("hall", FhTagLabel::TagTypeTag, false, false, true, false);
    struck.show();
    const QImage upright = struck.grab().toImage();
    clickAt(&struck, 5);
    QVERIFY(struck.isInverted());
    QVERIFY(struck.grab().toImage() != upright);
}

void tst_TagChip::dragCarriesKey()
{
    QWidget window;
    window.resize(400, 100);
    auto *chip = new FhTagLabel("#hasGps", FhTagLabel::TagTypeAutoTag, false, true, false, false, &window);
    chip->move(10, 10);
    auto *target = new DropTarget;
    target->setParent(&window);
    target->setGeometry(200, 0, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy progress(chip, &FhTagLabel::dragInProgress);
    // A press and a move beyond the start distance start the drag.
    QTest::mousePress(chip, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand because the move needs the left button held: the button field is empty for a
    // move, and the held one is in the buttons field. With a start distance of 10 the pointer goes
    // from 5 to 15, exactly the distance required.
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + QApplication::startDragDistance(), 5),
                     chip->mapToGlobal(QPointF(5 + QApplication::startDragDistance(), 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chip, &move);
    // The whole drag runs inside the sendEvent() call, so both signals, true at the start and
    // false at the end, are already there.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).first().toBool(), true);
    QCOMPARE(progress.at(1).first().toBool(), false);
    // The offscreen platform ends drags at once; the drag object still holds
    // what a drop would carry, and it is dropped on the target by hand.
    auto *drag = chip->findChild<QDrag *>();
    // Found through the chip because a QDrag is a child of its source. No event loop may run
    // before this, since a finished drag is deleted later by that loop.
    QVERIFY(drag);
    // The picture is in device pixels: a chip of 60 by 24 on a screen with ratio 2 gives 120 by
    // 48.
    QCOMPARE(drag->pixmap().size(), chip->size() * chip->devicePixelRatio());
    // The events only borrow the mime data, which still belongs to the drag object.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(target->received, QByteArray("#hasGps"));

    // A chip that is not draggable starts nothing.
    FhTagLabel fixed("hall", FhTagLabel::TagTypeTag, false, false, false, false);
    QSignalSpy none(&fixed, &FhTagLabel::dragInProgress);
    QTest::mousePress(&fixed, Qt::LeftButton, {}, QPoint(5, 5));
    // A move of 35 pixels with the button held, so the distance is not what keeps this chip from
    // starting a drag.
    QMouseEvent far(QEvent::MouseMove, QPointF(40, 5), fixed.mapToGlobal(QPointF(40, 5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&fixed, &far);
    QCOMPARE(none.count(), 0);
}

QTEST_MAIN(tst_TagChip)
#include "tst_tagchip.moc"
