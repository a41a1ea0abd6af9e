// The dialog base on a 1920 x 1080 offscreen screen: geometry kept under its
// settings name and restored on the first show (with the older position and
// size pair fitted onto the screen), Shift to ignore it, links opened only
// for web pages and local files, and bound properties copied both ways.

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhdialog.h"
#include "fhexternallink.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What a derived dialog edits: one property per kind of bound widget.
class Record : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString choice MEMBER choice)
    Q_PROPERTY(QString typed MEMBER typed)
    Q_PROPERTY(QDate day MEMBER day)
    Q_PROPERTY(QColor colour MEMBER colour)
    Q_PROPERTY(int anchor MEMBER anchor)
    Q_PROPERTY(int mode MEMBER mode)
public:
    // These defaults differ from what a new check box, spin box or line edit shows, so a value
    // that was not copied to its widget is noticed.
    bool flag = true;
    int count = 7;
    double ratio = 2.25;
    QString name = QStringLiteral("hall");
    // Matched against a combo item's data, while typed below is matched against the text of an
    // editable combo.
    QString choice = QStringLiteral("b");
    QString typed = QStringLiteral("Second");
    QDate day = QDate(2024, 5, 17);
    QColor colour = QColor(10, 20, 30);
    int anchor = 4;
    int mode = 2;
};

// Holds each scheme used in links_data(), the refused ones too, so that a link opened by mistake
// is recorded by the sink and fails the test. A new row with another scheme needs an entry here.
const QStringList sinkSchemes = {"http", "https", "file", "ftp", "javascript", "smb", "mailto", "halvora-x", "data"};

} // namespace

// Covers the dialog's stored geometry, its link filter and its bindings. The geometry tests call
// loadSettings() before show(), because the stored place is applied on the first show, and their
// expected numbers hold only on the screen that main() sets up.
class tst_DialogBase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void screenIsWide();
    void savesGeometryWhenFinished_data();
    void savesGeometryWhenFinished();
    void restoresGeometryOfEarlierDialog();
    void fallbackPositionAndSize_data();
    void fallbackPositionAndSize();
    void nothingStoredKeepsLayout();
    void shiftIgnoresStoredGeometry();
    void secondShowDoesNotMove();
    void fitToScreenRule_data();
    void fitToScreenRule();
    void links_data();
    void links();
    void bindingsRoundTrip();
    void buttonGroupWithoutCheckedKeepsValue();
    void bindingsMissingProperty();
    void comboWithoutMatchKeepsItem();
    void copyDuringCopyReturns();

private:
    FhTest::IsolatedSettings m_settings;
};

void tst_DialogBase::init()
{
    // The tests compare the complete list of stored keys, so anything left by an earlier test or
    // row would make them fail.
    m_settings.clear();
}

// Guards the premise of the position tests: if the screen configuration were not taken up, this
// fails plainly instead of leaving odd coordinates elsewhere.
void tst_DialogBase::screenIsWide()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
}

void tst_DialogBase::savesGeometryWhenFinished_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");
    QTest::newRow("accept-writes-geometry") << "dlgA" << "accept";
    QTest::newRow("reject-writes-geometry") << "dlgA" << "reject";
    QTest::newRow("closing-window-writes-geometry") << "dlgA" << "close";
    QTest::newRow("empty-name-writes-nothing") << "" << "close";
}

void tst_DialogBase::savesGeometryWhenFinished()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    FhDialog dialog;
    dialog.loadSettings(name);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(640, 420);
    dialog.move(200, 150);
    // The three ways to finish a dialog take different paths through QDialog, and each must end in
    // the same write.
    if (how == "accept")
        dialog.accept();
    else if (how == "reject")
        dialog.reject();
    else
        dialog.close();
    QSettings settings;
    if (name.isEmpty()) {
        QCOMPARE(settings.allKeys(), QStringList());
        return;
    }
    // Exactly one key may appear, so a dialog that also wrote a position or size would fail.
    QCOMPARE(settings.allKeys(), QStringList{name + "/geometry"});
    QVERIFY(!settings.value(name + "/geometry").toByteArray().isEmpty());
}

void tst_DialogBase::restoresGeometryOfEarlierDialog()
{
    {
        FhDialog first;
        first.loadSettings("kept");
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.setGeometry(300, 240, 700, 450);
        first.accept();
    }
    FhDialog second;
    second.loadSettings("kept");
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // Set and read through geometry(), which leaves out the window frame, so the result does not
    // depend on the frame's width.
    QCOMPARE(second.geometry(), QRect(300, 240, 700, 450));
}

void tst_DialogBase::fallbackPositionAndSize_data()
{
    QTest::addColumn<QVariant>("pos");
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QRect>("expected");
    // The right edge would be 3000 + 800, so x becomes 1920 - 800 = 1120 while y, which fits,
    // stays 100.
    QTest::newRow("pos-beyond-right-edge-pulled-back")
        << QVariant(QPoint(3000, 100)) << QVariant(QSize(800, 600)) << QRect(1120, 100, 800, 600);
    // The size is cut to 1920 x 1080 first; only 0, 0 then leaves room for it. Fitting the
    // position before the size would work with the wrong width and height.
    QTest::newRow("size-beyond-screen-reduced-then-pos-pulled-back")
        << QVariant(QPoint(100, 50)) << QVariant(QSize(2500, 1500)) << QRect(0, 0, 1920, 1080);
    // 900 + 300 passes the bottom edge, so y becomes 1080 - 300 = 780.
    QTest::newRow("bottom-edge-pulled-up")
        << QVariant(QPoint(10, 900)) << QVariant(QSize(400, 300)) << QRect(10, 780, 400, 300);
    QTest::newRow("pos-without-size-takes-500-by-300")
        << QVariant(QPoint(40, 60)) << QVariant() << QRect(40, 60, 500, 300);
    QTest::newRow("broken-geometry-blob-falls-back")
        << QVariant(QPoint(40, 60)) << QVariant(QSize(600, 400)) << QRect(40, 60, 600, 400);
}

void tst_DialogBase::fallbackPositionAndSize()
{
    QFETCH(QVariant, pos);
    QFETCH(QVariant, size);
    QFETCH(QRect, expected);
    {
        QSettings settings;
        settings.setValue("old/pos", pos);
        // An invalid variant marks a row without a stored size, and the key is then left out
        // altogether, not written empty.
        if (size.isValid())
            settings.setValue("old/size", size);
        // The row's name decides whether an unreadable blob is stored, so renaming that row would
        // silently turn it into an ordinary position and size case.
        if (QString(QTest::currentDataTag()).startsWith("broken"))
            settings.setValue("old/geometry", QByteArray("not a geometry"));
    }
    FhDialog dialog;
    dialog.loadSettings("old");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Positions are of the frame, as move() places it.
    QCOMPARE(QRect(dialog.pos(), dialog.size()), expected);
    // Finishing the dialog makes it save, which is the moment when the old pair could be
    // overwritten.
    dialog.reject();
    // The old pair is only read; the dialog writes only its geometry blob.
    QCOMPARE(QSettings().value("old/pos"), pos);
}

void tst_DialogBase::nothingStoredKeepsLayout()
{
    FhDialog laidOut;
    // Resized before loadSettings(), as a dialog with its own layout would be; without stored
    // values, neither loading nor showing may replace that size.
    laidOut.resize(333, 222);
    laidOut.loadSettings("fresh");
    laidOut.show();
    QVERIFY(QTest::qWaitForWindowExposed(&laidOut));
    QCOMPARE(laidOut.size(), QSize(333, 222));
}

void tst_DialogBase::shiftIgnoresStoredGeometry()
{
    {
        QSettings settings;
        settings.setValue("shifted/pos", QPoint(3000, 100));
        settings.setValue("shifted/size", QSize(800, 600));
    }
    // Shift goes down through the window system, as a held key would.
    QWidget keyboard;
    keyboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyboard));
    QTest::keyPress(keyboard.windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    // Checks that the key press reached the application-wide modifier state; otherwise the test
    // would run as if Shift were up.
    QVERIFY(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    FhDialog dialog;
    dialog.resize(321, 123);
    dialog.loadSettings("shifted");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The modifier state belongs to the whole application, so a key left down would also make
    // later tests ignore their stored geometry.
    QTest::keyRelease(keyboard.windowHandle(), Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(dialog.size(), QSize(321, 123));
    // 1120 is where the stored pair would put the dialog: 1920 - 800.
    QVERIFY(dialog.x() != 1120);
}

void tst_DialogBase::secondShowDoesNotMove()
{
    {
        QSettings settings;
        settings.setValue("again/pos", QPoint(100, 100));
        settings.setValue("again/size", QSize(400, 300));
    }
    FhDialog dialog;
    dialog.loadSettings("again");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QRect(dialog.pos(), dialog.size()), QRect(100, 100, 400, 300));
    // The dialog is moved and resized while hidden, so a restore on the second show would bring
    // back 100, 100 and 400 x 300 and be caught.
    dialog.hide();
    dialog.move(500, 400);
    dialog.resize(450, 350);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QRect(dialog.pos(), dialog.size()), QRect(500, 400, 450, 350));
}

void tst_DialogBase::fitToScreenRule_data()
{
    QTest::addColumn<QPoint>("in");
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QPoint>("out");
    QTest::newRow("right-edge-pulled-back") << QPoint(1900, 10) << QSize(300, 100) << 0 << QPoint(1620, 10);
    QTest::newRow("bottom-edge-pulled-up") << QPoint(100, 1050) << QSize(300, 200) << 0 << QPoint(100, 880);
    // The margin is kept free at both edges: 1920 - 300 - 5 = 1615 and 1080 - 200 - 5 = 875.
    QTest::newRow("margin-kept") << QPoint(1900, 1050) << QSize(300, 200) << 5 << QPoint(1615, 875);
    QTest::newRow("fits-unchanged") << QPoint(100, 100) << QSize(300, 200) << 0 << QPoint(100, 100);
    // An x beyond the screen's width leaves both coordinates alone, even y, although 1050 + 200
    // passes the bottom edge.
    QTest::newRow("beyond-screen-width-untouched") << QPoint(2000, 1050) << QSize(300, 200) << 0 << QPoint(2000, 1050);
}

void tst_DialogBase::fitToScreenRule()
{
    QFETCH(QPoint, in);
    QFETCH(QSize, popup);
    QFETCH(int, margin);
    QFETCH(QPoint, out);
    int x = in.x();
    int y = in.y();
    // x and y are passed by reference and changed in place, so they are copies of the row's point
    // and are compared afterwards.
    fitToScreen(QGuiApplication::primaryScreen(), x, y, popup.width(), popup.height(), margin);
    QCOMPARE(QPoint(x, y), out);
}

void tst_DialogBase::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http-opens") << "http://example.org/help" << true;
    QTest::newRow("https-opens") << "https://example.org/a?b=c" << true;
    QTest::newRow("local-file-opens") << "file:///tmp/readme.html" << true;
    QTest::newRow("upper-case-scheme-opens") << "HTTPS://example.org/" << true;
    QTest::newRow("ftp-refused") << "ftp://example.org/x" << false;
    QTest::newRow("javascript-refused") << "javascript:alert(1)" << false;
    QTest::newRow("network-share-refused") << "smb://server/share/x.exe" << false;
    QTest::newRow("mail-refused") << "mailto:someone@example.org" << false;
    QTest::newRow("other-program-scheme-refused") << "halvora-x://run?cmd=1" << false;
    QTest::newRow("data-refused") << "data:text/html,<b>x</b>" << false;
    // The scheme alone is not enough: this web address has no host and must be refused.
    QTest::newRow("http-without-host-refused") << "http:relative" << false;
    QTest::newRow("empty-refused") << "" << false;
}

void tst_DialogBase::links()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    FhTest::LinkSink sink(sinkSchemes);
    FhDialog dialog;
    auto *label = new QLabel("<a href='x'>x</a>", &dialog);
    connect(label, &QLabel::linkActivated, &dialog, &FhDialog::linkActivated);
    emit label->linkActivated(link);
    // Released before the checks, because a failing QCOMPARE leaves the function at once.
    sink.release();
    QCOMPARE(sink.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(sink.opened.first(), QUrl(link));
}

void tst_DialogBase::bindingsRoundTrip()
{
    Record record;
    FhDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *flag = new QCheckBox;
    auto *count = new QSpinBox;
    auto *ratio = new QDoubleSpinBox;
    auto *name = new QLineEdit;
    auto *choice = new QComboBox;
    // Text and data differ on purpose: the record's "b" must select the item shown as Second, and
    // choosing First must write back "a".
    choice->addItem("First", "a");
    choice->addItem("Second", "b");
    auto *typed = new QComboBox;
    typed->setEditable(true);
    typed->addItems({"First", "Second"});
    auto *day = new QDateEdit;
    auto *colour = new FhColorButton;
    auto *anchor = new FhAnchorWidget;
    auto *modes = new QButtonGroup(&dialog);
    for (int id = 0; id < 3; ++id) {
        auto *radio = new QRadioButton(QString::number(id));
        // The ids are given explicitly because the binding copies the checked button's id, not its
        // position in the layout.
        modes->addButton(radio, id);
        layout->addWidget(radio);
    }
    for (QWidget *w : QList<QWidget *>{flag, count, ratio, name, choice, typed, day, colour, anchor})
        layout->addWidget(w);
    dialog.addBinding(flag, &record, "flag");
    dialog.addBinding(count, &record, "count");
    dialog.addBinding(ratio, &record, "ratio");
    dialog.addBinding(name, &record, "name");
    dialog.addBinding(choice, &record, "choice");
    dialog.addBinding(typed, &record, "typed");
    dialog.addBinding(day, &record, "day");
    dialog.addBinding(colour, &record, "colour");
    dialog.addBinding(anchor, &record, "anchor");
    dialog.addBinding(modes, &record, "mode");
    dialog.show();
    // The key and mouse events sent later need a visible window, so the dialog is shown before
    // anything is copied.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    dialog.updateDataToUI();
    QVERIFY(flag->isChecked());
    QCOMPARE(count->value(), 7);
    QCOMPARE(ratio->value(), 2.25);
    QCOMPARE(name->text(), "hall");
    QCOMPARE(choice->currentText(), "Second");
    QCOMPARE(typed->currentIndex(), 1);
    QCOMPARE(day->date(), QDate(2024, 5, 17));
    QCOMPARE(colour->color(), QColor(10, 20, 30));
    QCOMPARE(anchor->anchorId(), 4);
    QCOMPARE(modes->checkedId(), 2);

    // The user edits every widget, then the dialog copies back.
    QTest::keyClick(flag, Qt::Key_Space);
    count->setValue(11);
    ratio->setValue(0.5);
    // Selects the old text so that the typed word replaces it; otherwise the two would be joined.
    name->selectAll();
    QTest::keyClicks(name, "lobby");
    choice->setCurrentIndex(0);
    // Third is not among the items, so the binding must take the edited text and not look up an
    // item.
    typed->setEditText("Third");
    day->setDate(QDate(2025, 1, 2));
    colour->setColor(QColor(200, 100, 0));
    // A point near the top left corner hits the anchor with id 0, far enough from the copied value
    // 4 to show the change.
    QTest::mouseClick(anchor, Qt::LeftButton, {}, QPoint(3, 3));
    // Space checks button 0, and the exclusive group unchecks button 2 by itself.
    QTest::keyClick(modes->button(0), Qt::Key_Space);
    dialog.updateUIToData();
    QCOMPARE(record.flag, false);
    QCOMPARE(record.count, 11);
    QCOMPARE(record.ratio, 0.5);
    QCOMPARE(record.name, "lobby");
    QCOMPARE(record.choice, "a");
    QCOMPARE(record.typed, "Third");
    QCOMPARE(record.day, QDate(2025, 1, 2));
    QCOMPARE(record.colour, QColor(200, 100, 0));
    QCOMPARE(record.anchor, 0);
    QCOMPARE(record.mode, 0);

}

void tst_DialogBase::buttonGroupWithoutCheckedKeepsValue()
{
    Record record;
    record.mode = 9;
    FhDialog dialog;
    auto *modes = new QButtonGroup(&dialog);
    modes->addButton(new QRadioButton("a", &dialog), 0);
    modes->addButton(new QRadioButton("b", &dialog), 1);
    dialog.addBinding(modes, &record, "mode");
    dialog.updateDataToUI(); // no button with id 9
    // QButtonGroup reports -1 when no button is checked; an unknown id must not check one at
    // random.
    QCOMPARE(modes->checkedId(), -1);
    // Nothing chosen writes nothing, rather than the property's zero.
    dialog.updateUIToData();
    QCOMPARE(record.mode, 9);
}

void tst_DialogBase::bindingsMissingProperty()
{
    Record record;
    FhDialog dialog;
    auto *edit = new QLineEdit("typed", &dialog);
    auto *spin = new QSpinBox(&dialog);
    // Starts at 5, so that the reset to 0 by the missing property can be seen.
    spin->setValue(5);
    dialog.addBinding(edit, &record, "nosuchname");
    dialog.addBinding(spin, &record, "nosuchcount");
    dialog.updateDataToUI();
    // An invalid value reaches the widgets.
    QCOMPARE(edit->text(), QString());
    QCOMPARE(spin->value(), 0);
    edit->setText("back");
    dialog.updateUIToData();
    QCOMPARE(record.property("nosuchname"), QVariant());
    // QObject::setProperty() with an undeclared name would add a dynamic property, so the list
    // must stay empty to show that a misspelt binding leaves nothing on the record.
    QCOMPARE(record.dynamicPropertyNames(), QList<QByteArray>());
}

void tst_DialogBase::comboWithoutMatchKeepsItem()
{
    Record record;
    record.choice = "zzz";
    FhDialog dialog;
    auto *choice = new QComboBox(&dialog);
    choice->addItem("First", "a");
    choice->addItem("Second", "b");
    choice->addItem("Upper", "B");
    // Starts on the second item, so that both a jump to the first item and a cleared selection
    // would be noticed.
    choice->setCurrentIndex(1);
    dialog.addBinding(choice, &record, "choice");
    dialog.updateDataToUI();
    QCOMPARE(choice->currentIndex(), 1);
    record.choice = "B"; // data compared case-sensitively
    dialog.updateDataToUI();
    QCOMPARE(choice->currentIndex(), 2);
    choice->setCurrentIndex(-1);
    dialog.updateUIToData();
    // With no current item the combo has no data, and that empty value does overwrite "B", unlike
    // a button group with nothing checked, which writes nothing.
    QCOMPARE(record.choice, QString());
}

void tst_DialogBase::copyDuringCopyReturns()
{
    Record record;
    FhDialog dialog;
    auto *count = new QSpinBox(&dialog);
    auto *name = new QLineEdit(&dialog);
    // count is bound before name: when its change signal fires, name has not been copied yet and
    // still shows the stale text.
    dialog.addBinding(count, &record, "count");
    dialog.addBinding(name, &record, "name");
    // A panel that writes back on every change must not write a half-copied
    // state: the nested copy returns at once.
    connect(count, &QSpinBox::valueChanged, &dialog, &FhDialog::updateUIToData);
    // Without the guard, the change of count from 0 to 7 would write "stale" into the record, and
    // the outer copy would then show that in place of "hall".
    name->setText("stale");
    dialog.updateDataToUI();
    QCOMPARE(count->value(), 7);
    QCOMPARE(name->text(), "hall");
    QCOMPARE(record.name, "hall");
}

int main(int argc, char **argv)
{
    // A wide offscreen screen, so positions are checked on the sizes users have.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    // One screen with a pixel ratio of 1 and equal logical and base DPI, so nothing is scaled and
    // test coordinates are screen pixels.
    file.write(R"({"screens":[{"name":"wide","x":0,"y":0,"width":1920,"height":1080,)"
               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // Closing flushes the buffered text to disk, so the platform plugin finds the complete file.
    file.close();
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that; this is why the file has its own main() and not QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    tst_DialogBase test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogbase.moc"
