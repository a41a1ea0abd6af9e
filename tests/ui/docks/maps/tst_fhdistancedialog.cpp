// The distance and grid dialogs as a user fills them in: a typed value and
// a chosen unit come back in metres, the spin box ranges hold, and the
// dialog opens centred over the canvas it was asked from.

#include "fhcolorbutton.h"
#include "fhdistancedialog.h"
#include "gridsettingsdialog.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Ctrl+A makes the typed text replace the old value instead of joining it, and Tab ends the edit,
// so the box has settled on a value before the caller reads it.
void typeInto(QDoubleSpinBox *box, const QString &text)
{
    // Typed as a user does: focus, select all, type, leave the field.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Steps downwards only, so the wanted entry must be at or below the current one; if it is already
// current, no key is sent. A failed QVERIFY leaves this helper, not the test that called it.
void chooseUnit(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
}
} // namespace

class tst_FhDistanceDialog : public QObject
{
    Q_OBJECT
private slots:
    void distanceInMeters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("meters");
        QTest::newRow("10-feet") << "10" << "Feet" << 3.048;
        QTest::newRow("1-mile") << "1" << "Miles" << 1609.344;
        QTest::newRow("25-meters") << "25" << "Meters" << 25.0;
    }
    void distanceInMeters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(double, meters);
        QWidget canvas;
        canvas.resize(600, 400);
        canvas.show();
        FhDistanceDialog dialog(QStringLiteral("Enter measure distance"), QStringLiteral("Distance:"), &canvas);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter measure distance"));
        QCOMPARE(dialog.unit->currentText(), QStringLiteral("Meters"));
        // The number goes in before the unit, and the unit then changes how it is read instead of
        // converting it: 10 typed under Meters and switched to Feet must give 3.048, not 10.
        typeInto(dialog.distance, typed);
        chooseUnit(dialog.unit, unit);
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("OK")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(std::abs(dialog.distanceInMeters() - meters) < 1e-9);
        FhTest::saveScreenshot(&dialog, QStringLiteral("maps-distance-dialog"));
    }

    void gridDialogLimits()
    {
        QWidget canvas;
        canvas.setGeometry(100, 80, 800, 600);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        GridSettingsDialog dialog(QStringLiteral("Enter Grid Settings"), QStringLiteral("Grid Spacing:"), &canvas);
        // What the grid toggle sets before it runs the dialog.
        dialog.distance->setRange(1, 1000);
        // setValue clamps to the range in force, so it has to follow setRange.
        dialog.distance->setValue(10);
        dialog.colour->setColor(Qt::black, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(FhTest::labelTexts(&dialog).contains(QStringLiteral("Alt-drag to move the grid.")));
        QVERIFY(FhTest::labelTexts(&dialog).contains(QStringLiteral("Alt-Ctrl-drag to rotate the grid.")));
        QCOMPARE(dialog.distance->value(), 10.0);
        typeInto(dialog.distance, QStringLiteral("5000"));
        // Checked as an upper bound, because a spin box may refuse the digit that goes too far or
        // correct the text when the field is left; 5000 must not come out either way.
        QVERIFY(dialog.distance->value() <= 1000.0);
        typeInto(dialog.angle, QStringLiteral("95"));
        QVERIFY(dialog.angle->value() <= 89.99);
        // An ordinary value after the refused one shows that the field still takes input.
        typeInto(dialog.angle, QStringLiteral("45.5"));
        QCOMPARE(dialog.angle->value(), 45.5);
        FhTest::saveScreenshot(&dialog, QStringLiteral("maps-grid-dialog"));
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Cancel")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void opensCentredOverTheCanvas()
    {
        QWidget window;
        window.setGeometry(0, 0, 1200, 900);
        auto *canvas = new QWidget(&window);
        canvas->setGeometry(700, 500, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FhDistanceDialog dialog(QStringLiteral("T"), QStringLiteral("Distance:"), canvas);
        const QSize hint = dialog.sizeHint();
        // The canvas centre is (200, 150) in its own coordinates. With a hint of 300 x 120 the
        // dialog's corner would be at (50, 90) in the canvas. The position is compared without
        // show(), so the constructor must have set it.
        const QPoint expected = canvas->mapToGlobal(QPoint(200 - hint.width() / 2, 150 - hint.height() / 2));
        QCOMPARE(dialog.pos(), expected);
        // The canvas gives the position but is not the parent, so it does not own the dialog.
        QVERIFY(!dialog.parentWidget());
    }
};

QTEST_MAIN(tst_FhDistanceDialog)
#include "tst_fhdistancedialog.moc"
