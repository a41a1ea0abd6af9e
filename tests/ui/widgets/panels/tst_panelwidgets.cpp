// Panel widgets driven by clicks and keys: collapse headers, the switch, info
// and warning icons, click labels, the colour menu, the pan spin box, the
// enable-on-click boxes, the text edit, the default-value combo box and the
// small helpers.

#include "fhapplicationservices.h"
#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhhighlightcolormenu.h"
#include "fhiconlabels.h"
#include "fhpanspinbox.h"
#include "fhvalueeditors.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Stands in for the application's service object, so a click on a help icon can be checked without
// opening any documentation. Each openHelp() call is kept as "topic#anchor"; topic "viewing" with
// anchor "fov" is stored as "viewing#fov".
class HelpRecorder : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("test"); }
    int units() const override { return 0; }
    void openHelp(const QString &topic, const QString &anchor) override { opened << topic + QLatin1Char('#') + anchor; }
    QStringList opened;
};

// A small top-level window for tests that need focus or a visible parent. Widgets added through
// the layout become children of the window and are destroyed with it, which is why the tests
// create them with new and never delete them. The window has to stay declared before the layout,
// because the layout's initialiser takes its address.
struct Panel {
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    Panel()
    {
        window.resize(300, 200);
    }
    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        // Keyboard focus is only granted inside the active window, so the focus and typing tests
        // depend on this wait having finished before they send events.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Asks the header for its solo zone instead of fixing coordinates, so the tests follow the zone if
// its geometry changes. Call it once the header is laid out, since the zone is read at that
// moment.
QPoint soloPoint(FhCollapseHeader *h) { return h->soloZone().center(); }

} // namespace

class tst_PanelWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; the tables are filled here so that every test below finds
    // them ready.
    void initTestCase()
    {
        initEnumTables();
        skinVocabularyTables();
    }
    // Runs before each test function and before each data row. Without it, values written by one
    // test, such as the theme flag in colourMenu() or the stored default in defaultValueCombo(),
    // could reach the next.
    void init() { m_settings.clear(); }
    void headerClicks_data();
    void headerClicks();
    void headerVisibility();
    void headerFrames();
    void switchToggles();
    void infoIcon();
    void warningIcon();
    void clickLabel();
    void colourMenu();
    void panValues_data();
    void panValues();
    void panTyping_data();
    void panTyping();
    void panFixup();
    void enableOnClick();
    void textEdit();
    void defaultValueCombo();
    void helpers();
    void roundedValues_data();
    void roundedValues();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_PanelWidgets::headerClicks_data()
{
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<bool>("startSolo");
    QTest::addColumn<QString>("where"); // "title", "solo"
    QTest::addColumn<Qt::KeyboardModifier>("modifier");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("solo");
    // Each entry describes one signal: -1 means it must not fire, 0 that it fires once with false,
    // 1 that it fires once with true. {1, 0, -1} therefore reads as toggled(true),
    // toggleSoloMode(false) and no toggleAllOpen.
    QTest::addColumn<QVariantList>("emitted"); // toggled, toggleSoloMode, toggleAllOpen (-1 none)
    // With Ctrl the header leaves its own state alone and only asks for all sections to open, so
    // open and solo both stay false here.
    QTest::newRow("ctrl-on-closed-asks-all-open") << false << false << QStringLiteral("title") << Qt::ControlModifier << false << false
                                                  << QVariantList{-1, -1, 1};
    QTest::newRow("plain-click-opens") << false << false << QStringLiteral("title") << Qt::NoModifier << true << false
                                       << QVariantList{1, -1, -1};
    QTest::newRow("solo-zone-on-closed-opens-solo") << false << false << QStringLiteral("solo") << Qt::NoModifier << true << true
                                                    << QVariantList{1, 1, -1};
    // Leaving solo mode through the zone keeps the section open, yet toggled(true) is still
    // expected although the open state did not change.
    QTest::newRow("solo-zone-again-keeps-open") << true << true << QStringLiteral("solo") << Qt::NoModifier << true << false
                                                << QVariantList{1, 0, -1};
    QTest::newRow("alt-on-open-turns-solo-on") << true << false << QStringLiteral("title") << Qt::AltModifier << true << true
                                               << QVariantList{1, 1, -1};
    // Alt differs from the solo zone on the second click: it closes the section as well as ending
    // solo mode, so both signals carry false.
    QTest::newRow("alt-again-closes") << true << true << QStringLiteral("title") << Qt::AltModifier << false << false
                                      << QVariantList{0, 0, -1};
}

void tst_PanelWidgets::headerClicks()
{
    QFETCH(bool, startOpen);
    QFETCH(bool, startSolo);
    QFETCH(QString, where);
    QFETCH(Qt::KeyboardModifier, modifier);
    QFETCH(bool, open);
    QFETCH(bool, solo);
    QFETCH(QVariantList, emitted);
    Panel p;
    auto *body = new QLabel(QStringLiteral("body"));
    auto *header = new FhCollapseHeader(QStringLiteral("Viewing Parameters"), body);
    p.layout->addWidget(header);
    p.layout->addWidget(body);
    p.show();
    // The starting state is set before the spies exist, so signals from these two setters cannot
    // be counted as results of the click.
    header->setExpanded(startOpen);
    header->setSoloMode(startSolo);
    QSignalSpy toggled(header, &FhCollapseHeader::toggled);
    QSignalSpy soloSpy(header, &FhCollapseHeader::toggleSoloMode);
    QSignalSpy all(header, &FhCollapseHeader::toggleAllOpen);
    // The header is 25 pixels high, as headerVisibility() checks, so y = 12 is its middle row; x =
    // 60 is the point used for the title.
    const QPoint pos = where == QLatin1String("solo") ? soloPoint(header) : QPoint(60, 12);
    QTest::mouseClick(header, Qt::LeftButton, modifier, pos);
    QCOMPARE(header->isExpanded(), open);
    QCOMPARE(header->isSoloMode(), solo);
    // isVisible() is true only when all parents are shown too, so this check relies on the panel
    // having been shown above.
    QCOMPARE(body->isVisible(), open);
    const QList<QSignalSpy *> spies{&toggled, &soloSpy, &all};
    // The spies are listed in the same order as the entries of emitted. A negative entry expects a
    // count of 0; otherwise exactly one signal is expected, and its argument must be true for 1
    // and false for 0.
    for (int i = 0; i < 3; ++i) {
        const int want = emitted[i].toInt();
        QCOMPARE(spies[i]->count(), want < 0 ? 0 : 1);
        if (want >= 0)
            QCOMPARE(spies[i]->first().first().toBool(), want == 1);
    }
}

void tst_PanelWidgets::headerVisibility()
{
    Panel p;
    auto *body = new QLabel(QStringLiteral("body"));
    auto *header = new FhCollapseHeader(QStringLiteral("Section"), body);
    p.layout->addWidget(header);
    p.layout->addWidget(body);
    p.show();
    QCOMPARE(header->height(), 25);
    // Hiding the header has to take its body along, otherwise the content would be left behind
    // without a title.
    header->setVisible(false);
    QVERIFY(body->isHidden());
    // The section is collapsed while the header is hidden. Showing the header again must respect
    // that newer state and not simply bring the body back.
    header->setExpanded(false);
    header->setVisible(true);
    QVERIFY(body->isHidden());
    header->setExpanded(true, false); // open without its body
    QVERIFY(header->isExpanded());
    QVERIFY(body->isHidden());
    header->setExpanded(true);
    QVERIFY(body->isVisible());
}

// Follows the frame through its states with a solo header: plain while closed, raised while open,
// sunken while the button is down. The null body shows that the frame depends on the header's
// state alone.
void tst_PanelWidgets::headerFrames()
{
    FhCollapseHeader header(QStringLiteral("Section"), nullptr);
    header.setExpanded(false);
    header.setSoloMode(true);
    QCOMPARE(header.frameShadow(), QFrame::Plain);
    header.setExpanded(true);
    QCOMPARE(header.frameShadow(), QFrame::Raised);
    header.show();
    // Press and release are sent separately because the sunken frame exists only between them; a
    // combined click would be over before it could be checked.
    QTest::mousePress(&header, Qt::LeftButton, {}, QPoint(60, 12));
    QCOMPARE(header.frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(&header, Qt::LeftButton, {}, QPoint(60, 12));
    QCOMPARE(header.frameShadow(), QFrame::Plain); // solo and now closed
}

void tst_PanelWidgets::switchToggles()
{
    FhSwitchWidget sw;
    sw.show();
    QSignalSpy spy(&sw, &FhSwitchWidget::toggled);
    // Kept as the reference picture: the first click must change the pixmap and the second must
    // restore exactly this image.
    const QImage off = sw.pixmap().toImage();
    QCOMPARE(sw.pixmap().size(), QSize(32, 32));
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().first().toBool(), true);
    QVERIFY(sw.pixmap().toImage() != off);
    QTest::mouseClick(&sw, Qt::LeftButton);
    QCOMPARE(spy.last().first().toBool(), false);
    QCOMPARE(sw.pixmap().toImage(), off);
    // The count stays at the 2 reached by the mouse clicks, so the space key does not operate the
    // switch.
    QTest::keyClick(&sw, Qt::Key_Space);
    QCOMPARE(spy.count(), 2);
}

void tst_PanelWidgets::infoIcon()
{
    HelpRecorder help;
    // The icon reaches the recorder through this global instance. The recorder is a local
    // variable, so the pointer is reset at the end of the test, before the object goes out of
    // scope.
    FhApplicationServices::setInstance(&help);
    FhInfoIcon withTopic(QStringLiteral("Field of view"), QStringLiteral("viewing"), QStringLiteral("fov"));
    QCOMPARE(withTopic.toolTip(), QStringLiteral("Field of view\n(Click the info icon to see the documentation.)"));
    QCOMPARE(withTopic.cursor().shape(), Qt::PointingHandCursor);
    withTopic.show();
    QSignalSpy clicked(&withTopic, &FhInfoIcon::clicked);
    QTest::mouseClick(&withTopic, Qt::LeftButton);
    QCOMPARE(help.opened, QStringList{QStringLiteral("viewing#fov")});
    QCOMPARE(clicked.count(), 1);

    // With an empty topic the tooltip loses its documentation hint and the cursor changes. A click
    // still emits clicked(), but opens no help, so the recorder's list stays at one entry.
    FhInfoIcon plain(QStringLiteral("Only a hint"), QString(), QString());
    QCOMPARE(plain.toolTip(), QStringLiteral("Only a hint"));
    QCOMPARE(plain.cursor().shape(), Qt::WhatsThisCursor);
    plain.show();
    QSignalSpy plainClicked(&plain, &FhInfoIcon::clicked);
    QTest::mouseClick(&plain, Qt::LeftButton);
    QCOMPARE(plainClicked.count(), 1);
    QCOMPARE(help.opened.size(), 1);
    FhApplicationServices::setInstance(nullptr);
}

void tst_PanelWidgets::warningIcon()
{
    FhWarningIcon icon(QStringLiteral("The file is missing."), QString());
    icon.show();
    QSignalSpy fix(&icon, &FhWarningIcon::fixMe);
    QCOMPARE(icon.toolTip(), QStringLiteral("The file is missing."));
    QTest::mouseClick(&icon, Qt::LeftButton);
    QCOMPARE(fix.count(), 0);
    icon.setWarning(QStringLiteral("The file is missing."), QStringLiteral("Click to remove it."));
    QCOMPARE(icon.toolTip(), QStringLiteral("The file is missing.\nClick to remove it."));
    QCOMPARE(icon.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&icon, Qt::LeftButton);
    QCOMPARE(fix.count(), 1);
}

void tst_PanelWidgets::clickLabel()
{
    FhClickLabel label(QStringLiteral("file.jpg"));
    label.show();
    QSignalSpy press(&label, &FhClickLabel::mousePress);
    QSignalSpy twice(&label, &FhClickLabel::mouseDoubleClick);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(press.count(), 1);
    QTest::mouseDClick(&label, Qt::LeftButton);
    QCOMPARE(twice.count(), 1);
}

void tst_PanelWidgets::colourMenu()
{
    FhHighlightColorMenu menu;
    QCOMPARE(menu.title(), QStringLiteral("Assign Color"));
    const QList<QAction *> actions = menu.actions();
    // The positions matter below: index 0 clears the colour, index 1 is the separator and the
    // colours occupy 2 to 9, with the key for the receiver in data() and the label in text().
    QCOMPARE(actions.size(), 10); // "No Color", a separator, eight colours
    QCOMPARE(actions[0]->text(), QStringLiteral("No Color"));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->data().toString(), QStringLiteral("orange"));
    QCOMPARE(actions[2]->text(), QStringLiteral("Orange"));
    QCOMPARE(actions[9]->data().toString(), QStringLiteral("violet"));
    QSignalSpy chosen(&menu, &FhHighlightColorMenu::colorSelected);
    QWidget anchor;
    anchor.show();
    // The watcher has to be armed before exec(), because exec() runs its own event loop and does
    // not return until the menu closes.
    FhTest::ModalWatcher watcher = FhTest::clickInNextModal(QStringLiteral("No Color"));
    menu.exec(anchor.mapToGlobal(QPoint(0, 0)));
    QVERIFY(watcher.fired());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("nocolor"));
    // Triggering an action directly must emit the same signal as choosing it in the open menu.
    actions[3]->trigger();
    QCOMPARE(chosen.last().first().toString(), QStringLiteral("lightblue"));

    // Swatches: a filled circle with a white ring under the dark theme, a dotted one for "No Color".
    const QImage blue = actions[3]->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    // Three samples of the 64 x 64 picture: the centre lies in the fill, (32, 6) lies on the ring
    // at the top, and (1, 1) is a corner outside the circle, which must stay transparent.
    QCOMPARE(QColor(blue.pixel(32, 32)), QColor("#7ecef1"));
    QCOMPARE(QColor(blue.pixel(32, 6)), QColor(Qt::white));
    QCOMPARE(qAlpha(blue.pixel(1, 1)), 0);
    const QImage none = actions[0]->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(none.pixel(32, 32)), 0);
    // Counts the clearly visible pixels along row 6, where the ring passes the top. Of the 48
    // pixels scanned at least one and at most 39 may be visible, so the check fails for a missing
    // ring and for a bar filling the row.
    int ring = 0;
    for (int x = 8; x < 56; ++x)
        ring += qAlpha(none.pixel(x, 6)) > 128 ? 1 : 0;
    QVERIFY(ring > 0 && ring < 40); // dotted, not solid

    // The flag is written before the second menu is built, and the swatch is read from that new
    // menu. The first menu was built while the key was unset and showed the white ring.
    QSettings().setValue(QStringLiteral("general/darktheme"), false);
    FhHighlightColorMenu bright;
    const QImage plain = bright.actions()[3]->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(QColor(plain.pixel(32, 6)), QColor(Qt::darkGray));
}

void tst_PanelWidgets::panValues_data()
{
    // With wrapping on, the shown range excludes -180 and includes 180. One full turn is enough
    // for these rows: 190 - 360 = -170 and 540 - 360 = 180.
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("minus-180-is-180") << true << -180.0 << QStringLiteral("180.00°");
    QTest::newRow("190-wraps-to-minus-170") << true << 190.0 << QStringLiteral("-170.00°");
    QTest::newRow("540-turns-once") << true << 540.0 << QStringLiteral("180.00°");
    QTest::newRow("no-wrap-keeps-190") << false << 190.0 << QStringLiteral("190.00°");
}

void tst_PanelWidgets::panValues()
{
    QFETCH(bool, wrap);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // Both the default locale and the box's own locale are fixed, so the expected texts have a
    // decimal point whatever the machine's regional settings are.
    QLocale::setDefault(QLocale::c());
    FhPanSpinBox box;
    box.setLocale(QLocale::c());
    box.setPanRange(wrap);
    box.setValue(value);
    QCOMPARE(box.text(), shown);
}

void tst_PanelWidgets::panTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A comma is accepted as decimal separator although the box uses the C locale, and it is kept
    // as typed. The third decimal never reaches the text: after "12,34" the key 5 has no effect.
    QTest::newRow("third-comma-decimal-dropped") << QStringLiteral("12,345") << QStringLiteral("12,34°");
    QTest::newRow("third-point-decimal-dropped") << QStringLiteral("12.345") << QStringLiteral("12.34°");
    QTest::newRow("point-accepted") << QStringLiteral("12.5") << QStringLiteral("12.5°");
    QTest::newRow("minus-180-leaves-minus") << QStringLiteral("-180") << QStringLiteral("-°");
}

void tst_PanelWidgets::panTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Panel p;
    auto *box = new FhPanSpinBox;
    box->setLocale(QLocale::c());
    p.layout->addWidget(box);
    p.show();
    box->setFocus();
    // The spin box's inner line edit is addressed directly. Its initial number has to be removed
    // first, because keyClicks() types into whatever text is there.
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(box->findChild<QLineEdit *>(), Qt::Key_Delete);
    QTest::keyClicks(box->findChild<QLineEdit *>(), typed);
    QCOMPARE(box->findChild<QLineEdit *>()->text(), shown);
}

void tst_PanelWidgets::panFixup()
{
    FhPanSpinBox box;
    box.setLocale(QLocale::c());
    QLocale::setDefault(QLocale::c());
    // No setPanRange() call is made before this, so the check also shows that wrapping is on by
    // default. 181 is reported as intermediate, not invalid, which leaves it to fixup() to turn it
    // into 181 - 360 = -179.
    QString text = QStringLiteral("181°");
    int pos = 0;
    QCOMPARE(box.validate(text, pos), QValidator::Intermediate);
    box.fixup(text);
    QCOMPARE(text, QStringLiteral("-179.00°"));
    text = QStringLiteral("12.5°");
    QCOMPARE(box.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("-1");
    QCOMPARE(box.validate(text, pos), QValidator::Intermediate);
    // Without wrapping there is no turn to correct: a large number is acceptable at once, and
    // fixup() must return the text unchanged, without adding decimals.
    box.setPanRange(false);
    text = QStringLiteral("999999°");
    QCOMPARE(box.validate(text, pos), QValidator::Acceptable);
    box.fixup(text);
    QCOMPARE(text, QStringLiteral("999999°"));
}

void tst_PanelWidgets::enableOnClick()
{
    Panel p;
    auto *spin = new FhEnableSpinBox;
    auto *dspin = new FhEnableDoubleSpinBox;
    auto *plain = new FhDoubleSpinBox;
    p.layout->addWidget(spin);
    p.layout->addWidget(dspin);
    p.layout->addWidget(plain);
    // QWidget ignores mouse presses while it is disabled, so an ordinary spin box would not react
    // to the clicks below. These classes have to notice them all the same.
    spin->setEnabled(false);
    dspin->setEnabled(false);
    plain->setEnabled(false);
    p.show();
    QSignalSpy enabled(spin, &FhEnableSpinBox::signalEnable);
    QSignalSpy dEnabled(dspin, &FhEnableDoubleSpinBox::signalEnable);
    QSignalSpy pEnabled(plain, &FhDoubleSpinBox::signalEnable);
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(10, spin->height() / 2));
    QCOMPARE(enabled.count(), 1);
    QVERIFY(spin->isEnabled());
    // Focus may be reported by the box or by its inner line edit, so either counts. The check
    // retries because focus can arrive only after further events have been processed.
    QTRY_VERIFY(spin->hasFocus() || spin->findChild<QLineEdit *>()->hasFocus());
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(10, spin->height() / 2));
    QCOMPARE(enabled.count(), 1); // already enabled
    QTest::mouseClick(dspin, Qt::LeftButton, {}, QPoint(10, dspin->height() / 2));
    // For this box and the one before it only the signal is checked, not whether the click also
    // enabled them.
    QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(10, plain->height() / 2));
    QCOMPARE(dEnabled.count(), 1);
    QCOMPARE(pEnabled.count(), 1);
}

void tst_PanelWidgets::textEdit()
{
    Panel p;
    auto *edit = new FhTextEdit;
    auto *other = new QLineEdit;
    p.layout->addWidget(edit);
    p.layout->addWidget(other);
    // The text is set before the edit first gains focus, so "Caption" is the content that later
    // edits are compared with.
    edit->setPlainText(QStringLiteral("Caption"));
    p.show();
    QSignalSpy finished(edit, &FhTextEdit::editingFinished);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // Leaving the field without typing must not report an edit.
    other->setFocus();
    QCOMPARE(finished.count(), 0);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    // Typing a character and deleting it again leaves "Caption" as it was. Losing focus then
    // reports nothing, so it is the resulting text that counts and not the key presses.
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    other->setFocus();
    QCOMPARE(finished.count(), 0);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("!"));
    other->setFocus();
    QCOMPARE(finished.count(), 1);

    // The line edit already holds the focus from the step above, so the click causes no focus
    // change. The one signal comes from the mouse event itself, despite the signal's name.
    FocusEventFilter filter;
    other->installEventFilter(&filter);
    QSignalSpy pressed(&filter, &FocusEventFilter::signalFocusIn);
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QVERIFY(other->hasFocus()); // not consumed
}

void tst_PanelWidgets::defaultValueCombo()
{
    Panel p;
    auto *combo = new FhDefaultValueCombobox(QStringLiteral("outputtype"));
    p.layout->addWidget(combo);
    p.show();
    QCOMPARE(combo->settingsKey(), QStringLiteral("defaultcomboboxes/outputtype"));
    QVERIFY(!combo->defaultValue().isValid());
    // Without a current item no menu opens.
    FhTest::ModalWatcher none = FhTest::clickInNextModal(QStringLiteral("Set as Default"), 300);
    // The signal is emitted directly in place of a right click. The box is still empty here, so
    // there is no value that could be made the default.
    emit combo->customContextMenuRequested(QPoint(5, 5));
    QTest::qWait(50);
    QVERIFY(!none.fired());
    // Stopped before a second watcher is armed for the same entry, so that the two do not compete
    // for the menu opened below.
    none.stop();
    combo->addItem(QStringLiteral("HTML5"), QStringLiteral("html5"));
    combo->addItem(QStringLiteral("Images"), QStringLiteral("images"));
    // The menu acts on the current item. The second one is selected, so the result cannot be
    // confused with the first item, which a combo box selects by itself when it is filled.
    combo->setCurrentIndex(1);
    FhTest::ModalWatcher menu = FhTest::clickInNextModal(QStringLiteral("Set as Default"));
    emit combo->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(menu.fired());
    QCOMPARE(combo->defaultValue().toString(), QStringLiteral("images"));
    // The item's data "images" is stored, not its label "Images", and it has to be found under the
    // key that settingsKey() reports.
    QCOMPARE(QSettings().value(QStringLiteral("defaultcomboboxes/outputtype")).toString(), QStringLiteral("images"));
}

void tst_PanelWidgets::helpers()
{
    QString id = QStringLiteral("my tag!");
    // Edits the string in place. The space and the exclamation mark go, while the next case shows
    // that hyphen, equals sign, underscore and digits stay.
    removeInvalidIdChars(id);
    QCOMPARE(id, QStringLiteral("mytag"));
    id = QStringLiteral("a-b=c_1");
    removeInvalidIdChars(id);
    QCOMPARE(id, QStringLiteral("a-b=c_1"));
    QCOMPARE(placeholderTooltip(0), QStringLiteral("Placeholder: $(b)"));
    // The returned widget has no parent, so the caller owns it; the smart pointer deletes it at
    // the end of the test.
    std::unique_ptr<QWidget> label(indentedLabel(QStringLiteral("Indented")));
    QVERIFY(!label->parent());
    QCOMPARE(label->findChild<QLabel *>()->text(), QStringLiteral("Indented"));
    label->show();
    // The indent comes from the layout, which positions the label only when the widget is shown,
    // hence the show() before this check.
    QCOMPARE(label->findChild<QLabel *>()->x(), 20);
    QDoubleSpinBox box;
    box.setDecimals(3);
    QSignalSpy changed(&box, &QDoubleSpinBox::valueChanged);
    setDecimalsIfChanged(&box, 3);
    QCOMPARE(box.decimals(), 3);
    setDecimalsIfChanged(&box, 1);
    QCOMPARE(box.decimals(), 1);
}

void tst_PanelWidgets::roundedValues_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("changes");
    // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0.12; the
    // rows require 0.13 and, mirrored, -0.13.
    QTest::newRow("half-up-away-from-zero") << 0.0 << 0.125 << 0.13 << 1;
    QTest::newRow("negative-half-away-from-zero") << 0.0 << -0.125 << -0.13 << 1;
    QTest::newRow("same-digits-untouched") << 0.13 << 0.131 << 0.13 << 0;
}

void tst_PanelWidgets::roundedValues()
{
    QFETCH(double, start);
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(int, changes);
    QDoubleSpinBox box;
    // The range has to be widened first: a QDoubleSpinBox starts at a minimum of 0, so -0.125
    // would be clamped to 0.
    box.setRange(-10, 10);
    box.setDecimals(2);
    box.setValue(start);
    // Created after the starting value is set, so only changes made by the rounding helper count.
    // For 0.131 the rounded value equals the current 0.13 and no signal may appear.
    QSignalSpy changed(&box, &QDoubleSpinBox::valueChanged);
    setSpinValueRounded(&box, value);
    QCOMPARE(box.value(), expected);
    QCOMPARE(changed.count(), changes);
}

// Creates the QApplication that widgets need and runs the private slots. The moc include has to
// follow, because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_PanelWidgets)
#include "tst_panelwidgets.moc"
