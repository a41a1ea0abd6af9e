// The small value widgets of the skin forms as a user meets them: typing
// into the empty-default spin box, split values, key presses, dropped links,
// and the placeholder menu over a real skin loaded from its file.

#include "logictestsupport.h"

#include "defaultvaluespinbox.h"
#include "fhcolorbutton.h"
#include "imagelabel.h"
#include "keycodelineedit.h"
#include "placeholdersmenu.h"
#include "resetlabel.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "splitvalueswidget.h"
#include "uitestsupport.h"
#include "urldroplineedit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// Most tests put a widget on the stack, show it, wait until it is exposed and then send it key,
// mouse or drop events, with signal spies counting what it reports. The functions ending in _data
// supply the rows for the test of the same name, which runs once per row. The placeholder tests
// need a document instead, and build a session with a cloner or with variables. Settings are
// cleared before every run, so no remembered state carries over.
class TstValueWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LogicTest::initTables(); }
    void init() { settings.clear(); }
    void defaultSpinBoxText_data();
    void defaultSpinBoxText();
    void emptiedFieldMeansMinimum();
    void splitValuesKeepShortLists();
    void splitModeSwitchEmitsNoValue();
    void splitEditsReachTheirIndex();
    void differsFrom_data();
    void differsFrom();
    void keyCode_data();
    void keyCode();
    void urlDrop_data();
    void urlDrop();
    void urlDropOfNothingIsRefused_data();
    void urlDropOfNothingIsRefused();
    void resetAndImageLabels();
    void clonerPlaceholders_data();
    void clonerPlaceholders();
    void variablesAndFixedGroups();
    void screenshot();

private:
    FhTest::IsolatedSettings settings;
};

// All rows use the range -1 to 100. With empty allowed, -1 and also -0.5 show no text, while 0 is
// shown as a number; with empty not allowed, the minimum is printed like any other value.
void TstValueWidgets::defaultSpinBoxText_data()
{
    QTest::addColumn<bool>("emptyAllowed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("minimum-shows-empty") << true << -1.0 << QString();
    QTest::newRow("below-minimum-plus-one-empty") << true << -0.5 << QString();
    QTest::newRow("zero-shown") << true << 0.0 << QStringLiteral("0.00");
    QTest::newRow("value-shown") << true << 42.5 << QStringLiteral("42.50");
    QTest::newRow("not-allowed-shows-minimum") << false << -1.0 << QStringLiteral("-1.00");
}

// Range and empty mode are set before the value, because a spin box clamps a value to the range it
// has at that moment.
void TstValueWidgets::defaultSpinBoxText()
{
    QFETCH(bool, emptyAllowed);
    QFETCH(double, value);
    QFETCH(QString, text);
    DefaultValueSpinBox spin;
    spin.setRange(-1, 100);
    spin.setEmptyAllowed(emptyAllowed);
    spin.setValue(value);
    QCOMPARE(spin.text(), text);
    // The tool tip is there just when the field may be empty.
    QCOMPARE(spin.toolTip().isEmpty(), !emptyAllowed);
}

// setEmptyAllowed() is not called, so this also relies on an empty field being allowed from the
// start.
void TstValueWidgets::emptiedFieldMeansMinimum()
{
    DefaultValueSpinBox spin;
    spin.setRange(-1, 100);
    spin.setValue(25);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    spin.selectAll();
    // Backspace on the full selection empties the field, and Return makes the spin box take the
    // input over. Empty input then counts as the minimum, -1, and the text stays empty.
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_Return);
    QCOMPARE(spin.value(), -1.0);
    QCOMPARE(spin.text(), QString());
    // Typing a number brings the field back.
    QTest::keyClicks(&spin, QStringLiteral("7"));
    QTest::keyClick(&spin, Qt::Key_Return);
    QCOMPARE(spin.value(), 7.0);
}

// A list with fewer than four values is ignored as a whole. After 4, 5, 6, 7 the call with 1, 2, 3
// must not overwrite even the first three.
void TstValueWidgets::splitValuesKeepShortLists()
{
    SplitValuesWidget w(0, 1);
    w.setSplitValues({4, 5, 6, 7});
    w.setSplitValues({1, 2, 3});
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.splitValue(i).toInt(), 4 + i);
    // The spin box must agree with the stored value: index 2 still shows 6.
    QCOMPARE(w.splitSpinBox(2)->value(), 6);
}

// Switching between one value and four is a change of mode, not of value. Listeners that store
// values would otherwise record an edit the user never made.
void TstValueWidgets::splitModeSwitchEmitsNoValue()
{
    SplitValuesWidget w(0, 0);
    w.setRange(0, 99);
    w.setSingleValue(12);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Created after setSingleValue(), so the 12 set above cannot show up in the counts.
    QSignalSpy single(&w, &SplitValuesWidget::singleValueChanged);
    QSignalSpy split(&w, &SplitValuesWidget::splitValueChanged);
    QSignalSpy mode(&w, &SplitValuesWidget::valueModeChanged);
    QVERIFY(w.singleSpinBox()->isVisible());
    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.last().first().toBool(), true);
    QVERIFY(!w.singleSpinBox()->isVisible());
    QVERIFY(w.splitSpinBox(3)->isVisible());
    // The second click leads back to the single field, which must still hold 12.
    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QCOMPARE(mode.last().first().toBool(), false);
    QVERIFY(w.singleSpinBox()->isVisible());
    QCOMPARE(w.singleSpinBox()->value(), 12);
    QCOMPARE(single.count(), 0);
    QCOMPARE(split.count(), 0);
    // Hiding the toggle is lasting: making the widget editable afterwards must not bring the
    // button back.
    w.hideValueModeToggle();
    QVERIFY(!w.toggleButton()->isVisible());
    w.setEditable(true);
    QVERIFY(!w.toggleButton()->isVisible());
}

// Each of the four boxes has to report its own index. The signal carries the value first and the
// index second, so typing 9 into box 2 gives 9 and 2.
void TstValueWidgets::splitEditsReachTheirIndex()
{
    SplitValuesWidget w(0, 0);
    w.setRange(0, 99);
    // True selects split mode, in which the four boxes are shown.
    w.setValueMode(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy split(&w, &SplitValuesWidget::splitValueChanged);
    QSpinBox *bottom = w.splitSpinBox(2);
    bottom->selectAll();
    // A single digit, so that one key press makes one change and the count of 1 holds.
    QTest::keyClicks(bottom, QStringLiteral("9"));
    QCOMPARE(split.count(), 1);
    QCOMPARE(split.last().at(0).toInt(), 9);
    QCOMPARE(split.last().at(1).toInt(), 2);
    QCOMPARE(w.splitValue(2).toInt(), 9);
    // One side is now 9, which is enough to differ from 0.
    QVERIFY(w.differsFrom(0));
}

// Kind 1 holds colours and kind 0 integers. A colour counts as different as soon as it is set,
// whatever it is compared with; an integer is compared by value, and a null value to compare with
// never differs.
void TstValueWidgets::differsFrom_data()
{
    QTest::addColumn<int>("valueKind");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QVariant>("compared");
    QTest::addColumn<bool>("differs");
    QTest::newRow("colour-single-set-whatever-passed") << 1 << false << QVariant(5) << true;
    // The test has set a single colour, but in split mode just the four split colours count, and
    // none of them is valid.
    QTest::newRow("colour-split-none-valid") << 1 << true << QVariant() << false;
    QTest::newRow("integer-null-value") << 0 << false << QVariant() << false;
    QTest::newRow("integer-single-same") << 0 << false << QVariant(3) << false;
    QTest::newRow("integer-single-other") << 0 << false << QVariant(0) << true;
    // Likewise the single 3 plays no part here: the four split integers are still 0.
    QTest::newRow("integer-split-all-zero") << 0 << true << QVariant(0) << false;
}

// Sets the single value first and picks the mode afterwards, so the split rows also prove that the
// single value does not leak into the split ones.
void TstValueWidgets::differsFrom()
{
    QFETCH(int, valueKind);
    QFETCH(bool, split);
    QFETCH(QVariant, compared);
    QFETCH(bool, differs);
    SplitValuesWidget w(valueKind, 0);
    if (valueKind)
        w.setSingleValue(QVariant(QColor(10, 20, 30)));
    else
        w.setSingleValue(3);
    w.setValueMode(split);
    QCOMPARE(w.differsFrom(compared), differs);
}

// Shift and Ctrl are accepted as keys of their own. Meta is not: the field stays empty and nothing
// is emitted.
void TstValueWidgets::keyCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("emitted");
    QTest::newRow("shift") << int(Qt::Key_Shift) << QStringLiteral("Shift") << 1;
    QTest::newRow("ctrl") << int(Qt::Key_Control) << QStringLiteral("Ctrl") << 1;
    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("A") << 1;
    QTest::newRow("meta-changes-nothing") << int(Qt::Key_Meta) << QString() << 0;
}

// Presses one key and compares text, code and number of signals.
void TstValueWidgets::keyCode()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, emitted);
    KeycodeLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy spy(&edit, &KeycodeLineEdit::keyCodeEdited);
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.text(), text);
    QCOMPARE(spy.count(), emitted);
    // After a refused key no particular code is expected, so it is compared only when one was
    // reported.
    if (emitted)
        QCOMPARE(edit.keyCode(), key);
    // -1 clears the field, and the false argument keeps the signal quiet, so the count stays where
    // the key press left it.
    edit.setKeyCode(-1, false);
    QCOMPARE(edit.text(), QString());
    QCOMPARE(spy.count(), emitted);
}

// In the first row the dropped link leads to a page, but the HTML shows an image inside it, and
// the image's address must win. The tag is in upper case, so the search has to ignore case.
// Without HTML the link itself is taken.
void TstValueWidgets::urlDrop_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("image-of-a-link") << QStringLiteral("<a href=\"https://example.org/page\"><IMG SRC=\"https://example.org/pic.png\" alt=x></a>")
                                     << QStringLiteral("https://example.org/pic.png");
    QTest::newRow("plain-link") << QString() << QStringLiteral("https://example.org/page");
}

// Sends the drag and the drop straight to the widget, with the same page URL in both rows and the
// HTML only where the row has some.
void TstValueWidgets::urlDrop()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    UrlDropLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // QLineEdit emits textEdited for edits by the user and not for setText(), so this checks that
    // a drop is reported like typing.
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/page"))});
    // Left out when empty, so the plain row carries no HTML format at all.
    if (!html.isEmpty())
        data.setHtml(html);
    // A drop comes only after an accepted enter event, so the enter is sent and checked first.
    QDragEnterEvent enter(QPoint(5, 5), Qt::LinkAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::LinkAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.last().first().toString(), expected);
}

// None of these entries gives an address to put into the field: an empty one, a file URL without a
// path, a name without a scheme, and a scheme that carries script.
void TstValueWidgets::urlDropOfNothingIsRefused_data()
{
    // The entries of the dropped text/uri-list.
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no-entry") << QStringList{QString()};
    QTest::newRow("file-without-path") << QStringList{QStringLiteral("file:")};
    QTest::newRow("no-scheme") << QStringList{QStringLiteral("page.html")};
    QTest::newRow("script") << QStringList{QStringLiteral("javascript:alert(1)")};
}

// The refusal must come when the drag enters, so that no drop follows. The field starts with a
// text because an empty one could not show whether the drop had cleared it.
void TstValueWidgets::urlDropOfNothingIsRefused()
{
    QFETCH(QStringList, entries);
    UrlDropLineEdit edit;
    edit.setText(QStringLiteral("https://example.org/held"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    // Built from the raw entries, so that they reach the widget as they stand in the list.
    const std::unique_ptr<QMimeData> data = FhTest::uriListMime(entries);
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(&edit, *data);
    QVERIFY(!outcome.entered);
    QCOMPARE(edit.text(), QStringLiteral("https://example.org/held"));
    QCOMPARE(edited.count(), 0);
}

// Checks that a double-click on the reset label is reported once, and that setting a picture on
// the image label emits its signal once.
void TstValueWidgets::resetAndImageLabels()
{
    ResetLabel reset(QStringLiteral("Width:"));
    QCOMPARE(reset.toolTip(), QStringLiteral("Double-click to reset property."));
    QSignalSpy doubled(&reset, &ResetLabel::doubleClicked);
    reset.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reset));
    QTest::mouseDClick(&reset, Qt::LeftButton);
    QCOMPARE(doubled.count(), 1);

    ImageLabel image;
    // Measured before any picture is set, so the height does not come from a pixmap.
    QCOMPARE(image.height(), 24);
    QSignalSpy changed(&image, &ImageLabel::signalImageChanged);
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::red);
    image.setImage(pixmap);
    QCOMPARE(changed.count(), 1);
}

// The kind of source decides which placeholders the cloner menu offers: source 1 gives four,
// source 3 three, source 2 two and source 0 none. The last row repeats source 3 for an element
// outside the cloner, where the menu must be empty too.
void TstValueWidgets::clonerPlaceholders_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("inCloner");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("hotspots-three") << 3 << true
                                    << QStringList{QStringLiteral("$(ctag)"), QStringLiteral("$(ctitle)"),
                                                   QStringLiteral("$(cdesc)")};
    QTest::newRow("table-four") << 1 << true
                                << QStringList{QStringLiteral("$(ctag)"), QStringLiteral("$(ctitle)"),
                                               QStringLiteral("$(cdesc)"), QStringLiteral("$(cnodecount)")};
    QTest::newRow("translations-two") << 2 << true
                                      << QStringList{QStringLiteral("$(ctag)"), QStringLiteral("$(ctitle)")};
    QTest::newRow("nodes-disabled") << 0 << true << QStringList();
    QTest::newRow("outside-cloner-disabled") << 3 << false << QStringList();
}

// Builds a cloner with one text inside it and another beside it, then makes one of them the active
// element. An empty menu must also be disabled.
void TstValueWidgets::clonerPlaceholders()
{
    QFETCH(int, source);
    QFETCH(bool, inCloner);
    QFETCH(QStringList, entries);
    LogicTest::Session session([source](const SkinModel2SPtr &doc) {
        auto cloner = SkinDocTest::add<SkinElementCloner>(doc->root, SkinKind::Cloner, QStringLiteral("cloner"));
        cloner->clonerSource = source;
        SkinDocTest::add(cloner, SkinKind::Text, QStringLiteral("inside"));
        SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("outside"));
    });
    // Made active before the menu is built, as the menu's content depends on the active element.
    session.document->setActiveElement(session.element(inCloner ? QStringLiteral("inside") : QStringLiteral("outside")));
    PlaceholdersMenu menu(session.document);
    menu.addPlaceholderGroups(session.document);
    QStringList data;
    // The action's data is the bare placeholder; its text has a description in front, as the last
    // check shows.
    for (QAction *a : menu.clonerMenu()->actions())
        data.append(a->data().toString());
    QCOMPARE(data, entries);
    QCOMPARE(menu.clonerMenu()->isEnabled(), !entries.isEmpty());
    if (!entries.isEmpty())
        QCOMPARE(menu.clonerMenu()->actions().first()->text(), QStringLiteral("cloner tag/id: $(ctag)"));
}

// The constructor alone sets up the eight groups, without addPlaceholderGroups(). What an entry
// inserts is the bare placeholder and not its label: "count" gives "$(*count)".
void TstValueWidgets::variablesAndFixedGroups()
{
    LogicTest::Session session([](const SkinModel2SPtr &doc) {
        // The two variables differ in type, and the icon checks below rely on that: "room" gets an
        // icon and "count" none. They are listed in the order they were added.
        LogicTest::addVariable(doc, QStringLiteral("room"), 0, QString(), 0);
        LogicTest::addVariable(doc, QStringLiteral("count"), 1, QStringLiteral("0"));
    });
    PlaceholdersMenu menu(session.document);
    QStringList titles;
    for (QAction *a : menu.actions())
        titles.append(a->text());
    QCOMPARE(titles, (QStringList{QStringLiteral("Loading"), QStringLiteral("Position"), QStringLiteral("Hotspots"),
                                  QStringLiteral("User Data"), QStringLiteral("Cloner"),
                                  QStringLiteral("Project User Data"), QStringLiteral("Node"),
                                  QStringLiteral("Variables")}));
    const QList<QAction *> variables = menu.variablesMenu()->actions();
    QCOMPARE(variables.size(), 2);
    QCOMPARE(variables.first()->text(), QStringLiteral("Variable - room: $(*room)"));
    QVERIFY(!variables.first()->icon().isNull());
    QVERIFY(variables.last()->icon().isNull());
    QSignalSpy inserted(&menu, &PlaceholdersMenu::insertPlaceholder);
    variables.last()->trigger();
    QCOMPARE(inserted.last().first().toString(), QStringLiteral("$(*count)"));
    // The first entry of the first group, "Loading", stands for the fixed placeholders, which
    // insert in the same way as variables.
    QAction *loaded = menu.actions().first()->menu()->actions().first();
    QCOMPARE(loaded->text(), QStringLiteral("bytes loaded: $(b)"));
    loaded->trigger();
    QCOMPARE(inserted.last().first().toString(), QStringLiteral("$(b)"));
    // A variable added later shows once the menu refreshes.
    LogicTest::addVariable(session.document, QStringLiteral("later"), 1, QStringLiteral("0"));
    // The refresh has to rebuild the list and not append to it: three entries, where appending to
    // the old two would give five.
    menu.initVariablesPlaceholders();
    QCOMPARE(menu.variablesMenu()->actions().size(), 3);
}

// Puts the widgets into one form in their typical states and saves a picture of it. The form is on
// the stack and owns the widgets, so they go with it.
void TstValueWidgets::screenshot()
{
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *spin = new DefaultValueSpinBox(&form);
    spin->setRange(-1, 100);
    // The minimum, so the picture shows the field empty.
    spin->setValue(-1);
    layout->addRow(QStringLiteral("Default:"), spin);
    auto *sides = new SplitValuesWidget(0, 0, &form);
    sides->setValueMode(true);
    sides->setSplitValues({1, 2, 3, 4});
    layout->addRow(QStringLiteral("Sides:"), sides);
    auto *colours = new SplitValuesWidget(1, 1, &form);
    colours->setSingleValue(QVariant(QColor(200, 40, 40)));
    layout->addRow(QStringLiteral("Colour:"), colours);
    auto *key = new KeycodeLineEdit(&form);
    // False, as in keyCode: the key is set without being reported as an edit.
    key->setKeyCode(Qt::Key_Shift, false);
    layout->addRow(new ResetLabel(QStringLiteral("Key:"), &form), key);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!FhTest::saveScreenshot(&form, QStringLiteral("skinvaluewidgets")).isEmpty());
}

// Supplies main(); the moc output follows because the test class is declared in this source file.
QTEST_MAIN(TstValueWidgets)
#include "tst_valuewidgets.moc"
