// Pickers and indicators checked on grabbed pixels: the anchor grid, the
// colour button's swatch and dialog, QR code modules and the busy spinner.

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhqrcode.h"
#include "uitestsupport.h"
#include "waitingspinnerwidget.h"

#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class tst_Pickers : public QObject
{
    Q_OBJECT
private slots:
    void anchorPresses_data();
    void anchorPresses();
    void anchorDrag();
    void anchorIds();
    void anchorPaint();
    void swatches_data();
    void swatches();
    void colourDialog();
    void dialogDisabled();
    void qrCodes_data();
    void qrCodes();
    void spinnerSizes();
    void spinnerTrail();
    void spinnerRuns();

private:
    // A member, so it lives as long as the test object and covers every test function.
    FhTest::IsolatedSettings m_settings;
};

void tst_Pickers::anchorPresses_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("centreColumn");
    QTest::addColumn<bool>("middleRow");
    QTest::addColumn<int>("id");
    // The 23 pixels hold three cells of 7 with a gap of 1 after the first two, and a gap counts
    // towards the cell before it. In whole numbers the id is y / 8 * 3 + x / 8: (7, 15) gives 1 *
    // 3 + 0 = 3 and (15, 7) gives 0 * 3 + 1 = 1.
    QTest::newRow("top-left-cell") << QPoint(3, 3) << true << true << 0;
    QTest::newRow("centre-cell") << QPoint(11, 11) << true << true << 4;
    QTest::newRow("bottom-right-cell") << QPoint(20, 20) << true << true << 8;
    QTest::newRow("gap-picks-cell-up-left") << QPoint(7, 15) << true << true << 3;
    QTest::newRow("corner-gap-picks-up-left") << QPoint(15, 7) << true << true << 1;
    // A centre that is not allowed falls back to the lower index on that axis. The press at (11,
    // 11) would be id 4; without the centre column it becomes 3, without the middle row 1, without
    // both 0.
    QTest::newRow("no-centre-column-picks-left") << QPoint(11, 11) << false << true << 3;
    QTest::newRow("no-middle-row-picks-top") << QPoint(11, 11) << true << false << 1;
    QTest::newRow("neither-picks-top-left") << QPoint(11, 11) << false << false << 0;
    QTest::newRow("outer-cells-unchanged") << QPoint(20, 20) << false << false << 8;
}

void tst_Pickers::anchorPresses()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, centreColumn);
    QFETCH(bool, middleRow);
    QFETCH(int, id);
    FhAnchorWidget anchor;
    anchor.setHorizontalCenterAllowed(centreColumn);
    anchor.setVerticalCenterAllowed(middleRow);
    anchor.show();
    QCOMPARE(anchor.size(), QSize(23, 23));
    QSignalSpy changed(&anchor, &FhAnchorWidget::idChanged);
    QTest::mouseClick(&anchor, Qt::LeftButton, {}, pos);
    QCOMPARE(anchor.anchorId(), id);
    // Also holds for the rows expecting id 0, so a fresh widget cannot already be at 0: setting
    // the same id again emits nothing, as the second click shows.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), id);
    QTest::mouseClick(&anchor, Qt::RightButton, {}, pos); // any button; same id emits nothing
    QCOMPARE(changed.count(), 1);
}

void tst_Pickers::anchorDrag()
{
    FhAnchorWidget anchor;
    anchor.show();
    QSignalSpy changed(&anchor, &FhAnchorWidget::idChanged);
    QTest::mousePress(&anchor, Qt::LeftButton, {}, QPoint(2, 2));
    // Built by hand so that the held left button appears in buttons(), which is how the widget can
    // tell a drag from a hover. The press picked id 0 and this move picks id 2; the release adds
    // no third signal.
    QMouseEvent move(QEvent::MouseMove, QPointF(18, 2), anchor.mapToGlobal(QPointF(18, 2)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&anchor, &move);
    QTest::mouseRelease(&anchor, Qt::LeftButton, {}, QPoint(18, 2));
    QCOMPARE(anchor.anchorId(), 2);
    QCOMPARE(changed.count(), 2);
    // At (2, 18) a drag would pick id 6. With no button held the id has to stay at 2.
    QMouseEvent hover(QEvent::MouseMove, QPointF(2, 18), anchor.mapToGlobal(QPointF(2, 18)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&anchor, &hover);
    QCOMPARE(anchor.anchorId(), 2); // moves without the button pick nothing
}

void tst_Pickers::anchorIds()
{
    FhAnchorWidget anchor;
    QSignalSpy changed(&anchor, &FhAnchorWidget::idChanged);
    anchor.setAnchorId(5);
    QCOMPARE(changed.last().first().toInt(), 5);
    // Valid ids are 0 to 8. Anything outside becomes -1, so 9 changes the id from 5 to -1 and
    // emits, while the following -5 also becomes -1 and emits nothing.
    anchor.setAnchorId(9);
    QCOMPARE(anchor.anchorId(), -1);
    QCOMPARE(changed.last().first().toInt(), -1);
    anchor.setAnchorId(-5);
    QCOMPARE(changed.count(), 2);
}

void tst_Pickers::anchorPaint()
{
    FhAnchorWidget anchor;
    anchor.setAnchorId(4);
    anchor.show();
    const QImage shot = anchor.grab().toImage();
    const qreal r = shot.devicePixelRatio();
    // On a scaled display the grabbed image has more pixels than the widget has units, so widget
    // coordinates are multiplied by the device pixel ratio.
    const auto at = [&](int x, int y) { return shot.pixel(int(x * r), int(y * r)); };
    const QPalette &p = anchor.palette();
    QCOMPARE(at(11, 11), p.color(QPalette::WindowText).rgb());
    QCOMPARE(at(3, 3), p.color(QPalette::Dark).rgb());
    QCOMPARE(at(19, 19), p.color(QPalette::Dark).rgb());
    // Guards the checks above: if the palette used one colour for both roles, they could not tell
    // the selected cell from the others.
    QVERIFY(p.color(QPalette::WindowText) != p.color(QPalette::Dark));
    // When disabled, even the selected cell is drawn in the Mid colour.
    anchor.setEnabled(false);
    const QImage disabled = anchor.grab().toImage();
    QCOMPARE(disabled.pixel(int(11 * r), int(11 * r)), anchor.palette().color(QPalette::Disabled, QPalette::Mid).rgb());
}

void tst_Pickers::swatches_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("undefined");
    QTest::addColumn<QColor>("upperLeft");  // at (5, 5)
    QTest::addColumn<QColor>("lowerRight"); // at (14, 14)
    QTest::addColumn<QColor>("topRight");   // at (14, 3)
    // On the 19 x 19 swatch, (5, 5) and (14, 3) lie above the diagonal from lower left to upper
    // right and (14, 14) lies below it. A half-transparent colour is thus opaque above and has its
    // real alpha below, while a fully transparent one shows only the checkerboard.
    const QColor none(0, 0, 0, 0);
    QTest::newRow("transparent-shows-checkerboard") << QColor(255, 0, 0, 0) << false << QColor(Qt::white)
                                                    << QColor(Qt::white) << QColor(Qt::lightGray);
    QTest::newRow("half-red-shows-opaque-and-half") << QColor(255, 0, 0, 128) << false << QColor(255, 0, 0)
                                                    << QColor(255, 0, 0, 128) << QColor(255, 0, 0);
    QTest::newRow("opaque-blue-all-blue") << QColor(0, 0, 255) << false << QColor(0, 0, 255) << QColor(0, 0, 255)
                                          << QColor(0, 0, 255);
    QTest::newRow("undefined-stays-empty") << QColor(0, 0, 255) << true << none << none << none;
}

void tst_Pickers::swatches()
{
    QFETCH(QColor, colour);
    QFETCH(bool, undefined);
    QFETCH(QColor, upperLeft);
    QFETCH(QColor, lowerRight);
    QFETCH(QColor, topRight);
    FhColorButton button;
    button.setColor(colour, undefined);
    // color() returns the given colour even for the undefined row, where only the icon stays
    // empty.
    QCOMPARE(button.color(), colour);
    const QImage swatch = button.icon().pixmap(19, 19).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(swatch.size(), QSize(19, 19));
    // Allows a difference of 2 per channel, since converting half-transparent pixels between image
    // formats can round the values.
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
               && std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
    };
    const auto check = [&](int x, int y, const QColor &want) {
        const QColor seen = swatch.pixelColor(x, y);
        // A fully transparent pixel has no meaningful colour, so only its alpha is compared in
        // that case.
        QVERIFY2(want.alpha() == 0 ? seen.alpha() == 0 : near(seen, want),
                 qPrintable(QStringLiteral("(%1, %2): %3 not %4").arg(x).arg(y).arg(seen.name(QColor::HexArgb),
                                                                                   want.name(QColor::HexArgb))));
    };
    check(5, 5, upperLeft);
    check(14, 14, lowerRight);
    check(14, 3, topRight);
}

void tst_Pickers::colourDialog()
{
    QWidget window;
    auto *button = new FhColorButton;
    // Parented before the window is shown, so the button appears with it; a child added to a
    // visible window would stay hidden.
    button->setParent(&window);
    window.show();
    button->setColor(QColor(10, 20, 30));
    QSignalSpy clicked(button, &FhColorButton::signalClicked);
    QSignalSpy changed(button, &FhColorButton::signalColorChanged);
    bool clickedFirst = false;
    // The click further down blocks inside the dialog's event loop, so this handler has to be in
    // place beforehand. It runs while the dialog is open and must close it, otherwise the click
    // would not return.
    FhTest::ModalWatcher watcher = FhTest::onNextModal([&](QWidget *modal) {
        // Records whether signalClicked had already arrived while the dialog was open, so
        // receivers hear of the click before a colour is chosen.
        clickedFirst = clicked.count() == 1;
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QColorDialog::ShowAlphaChannel));
        QCOMPARE(dialog->currentColor(), QColor(10, 20, 30));
        dialog->setCurrentColor(QColor(200, 100, 50, 77));
        QVERIFY(FhTest::clickButton(dialog, QStringLiteral("OK")));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(watcher.fired());
    QVERIFY(clickedFirst);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(button->color(), QColor(200, 100, 50, 77));
    QVERIFY(!button->findChild<QColorDialog *>()); // deleted afterwards

    // The second round turns alpha off and cancels. The dialog then lacks the alpha channel, and
    // the stored colour keeps its alpha of 77 with no further change signal.
    button->setAlphaEnabled(false);
    FhTest::ModalWatcher cancel = FhTest::onNextModal([](QWidget *modal) {
        QVERIFY(!qobject_cast<QColorDialog *>(modal)->testOption(QColorDialog::ShowAlphaChannel));
        QVERIFY(FhTest::clickButton(modal, QStringLiteral("Cancel")));
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(cancel.fired());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(button->color(), QColor(200, 100, 50, 77));
}

void tst_Pickers::dialogDisabled()
{
    FhColorButton button;
    button.show();
    button.setDialogEnabled(false);
    QSignalSpy clicked(&button, &FhColorButton::signalClicked);
    FhTest::ModalWatcher watcher = FhTest::clickInNextModal(QStringLiteral("OK"), 300);
    QTest::mouseClick(&button, Qt::LeftButton);
    // Waits longer than the 300 given to the watcher, so a dialog that opens late would still be
    // noticed. The click signal is expected even though the dialog is turned off.
    QTest::qWait(350);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!watcher.fired());
}

void tst_Pickers::qrCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("side");
    // A QR code of version v has 17 + 4v modules per side, and the quiet zone adds two on each
    // edge: 21 + 4 = 25 for version 1 and 25 + 4 = 29 for version 2. The 25 bytes of the address
    // exceed the 17 that version 1 can hold at most.
    QTest::newRow("empty-text-is-version-1") << QString() << 25;
    QTest::newRow("short-url-is-version-2") << QStringLiteral("https://example.com/tour/") << 29;
    QTest::newRow("umlauts-as-utf8") << QStringLiteral("Grüße") << 25;
}

void tst_Pickers::qrCodes()
{
    QFETCH(QString, text);
    QFETCH(int, side);
    const QImage image = qrCodeImage(text);
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(image.format(), QImage::Format_Mono);
    // The image stores one bit per module as an index into this table, so in the checks below
    // index 0 means dark and 1 means light.
    QCOMPARE(image.color(0), qRgb(0, 0, 0));
    QCOMPARE(image.color(1), qRgb(255, 255, 255));
    // Quiet zone two modules wide, then the finder pattern's dark 7 x 7 frame.
    for (int i = 0; i < side; ++i) {
        QCOMPARE(image.pixelIndex(i, 0), 1);
        QCOMPARE(image.pixelIndex(1, i), 1);
        QCOMPARE(image.pixelIndex(side - 1, i), 1);
    }
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(image.pixelIndex(2 + i, 2), 0);
        QCOMPARE(image.pixelIndex(2, 2 + i), 0);
        // The last module column is side - 3, because two quiet columns follow it. For a side of
        // 25 the loop covers x = 22 down to 16.
        QCOMPARE(image.pixelIndex(side - 3 - i, 2), 0); // top-right finder
    }
    QCOMPARE(image.pixelIndex(3, 3), 1); // light ring inside the frame
    QCOMPARE(image.pixelIndex(4, 4), 0); // dark centre
    // Even the largest QR code holds at most 2953 bytes, so 4000 characters cannot be encoded, and
    // the function reports this with a null image.
    QVERIFY(qrCodeImage(QString(4000, QLatin1Char('x'))).isNull()); // too long: no image
}

void tst_Pickers::spinnerSizes()
{
    WaitingSpinnerWidget spinner(nullptr, false, false);
    QCOMPARE(spinner.size(), QSize(40, 40));
    QCOMPARE(spinner.timer()->interval(), 31);
    QVERIFY(spinner.isHidden());
    // The side is twice the sum of line length and inner radius. Length 20 gives 60, so the radius
    // is 10 at this point; reducing it to 5 gives 2 * (20 + 5) = 50.
    spinner.setLineLength(20);
    QCOMPARE(spinner.size(), QSize(60, 60));
    spinner.setInnerRadius(5);
    QCOMPARE(spinner.size(), QSize(50, 50));
    // The timer advances one line per tick, so the interval is 1000 ms divided by lines times
    // revolutions per second, cut to whole milliseconds. Fewer lines mean longer ticks, and 10
    // lines at 1.0 give 100.
    spinner.setNumberOfLines(10);
    QCOMPARE(spinner.timer()->interval(), 63);
    spinner.setRevolutionsPerSecond(1.0);
    QCOMPARE(spinner.timer()->interval(), 100);
}

void tst_Pickers::spinnerTrail()
{
    WaitingSpinnerWidget spinner(nullptr, false, false);
    QCOMPARE(spinner.lineColor(0), QColor(Qt::black));
    // The argument is the distance behind the brightest line. Opacity falls evenly from 1.0 by
    // about 0.057 per line: 0.943 at distance 1 and 0.088 at 16.
    const double step = (1.0 - 0.031415926) / 17.0;
    for (int d = 1; d <= 16; ++d)
        QVERIFY2(std::abs(spinner.lineColor(d).alphaF() - (1.0 - d * step)) < 0.001, qPrintable(QString::number(d)));
    // From distance 17 on the fade has reached its lower limit, so the remaining lines keep the
    // same faint opacity instead of dropping to zero.
    for (int d = 17; d <= 19; ++d)
        QVERIFY(std::abs(spinner.lineColor(d).alphaF() - 0.0314) < 0.0005);
}

void tst_Pickers::spinnerRuns()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *spinner = new WaitingSpinnerWidget(&parent);
    spinner->setColor(QColor(Qt::blue));
    parent.show();
    spinner->start();
    QVERIFY(spinner->isVisible());
    QVERIFY(spinner->isSpinning());
    QVERIFY(!parent.isEnabled());
    // Starting the spinner centres it on its parent: (200 - 40) / 2 = 80 and (100 - 40) / 2 = 30.
    // The parent is disabled while it spins.
    QCOMPARE(spinner->pos(), QPoint(80, 30));
    // The counter advances by timer, so the event loop has to run before it can pass 2.
    QTRY_VERIFY(spinner->currentCounter() > 2);
    // The brightest line is opaque blue somewhere on the ring.
    const QImage shot = spinner->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Which line is brightest depends on how far the counter has moved, so the whole picture is
    // searched instead of one fixed point.
    int opaqueBlue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            opaqueBlue += (qAlpha(shot.pixel(x, y)) > 240 && qBlue(shot.pixel(x, y)) > 240) ? 1 : 0;
    QVERIFY(opaqueBlue > 0);
    // Stopping has to undo everything start() did: hide the spinner, enable the parent again, set
    // the counter back to 0 and halt the timer.
    spinner->stop();
    QVERIFY(spinner->isHidden());
    QVERIFY(parent.isEnabled());
    QCOMPARE(spinner->currentCounter(), 0);
    QVERIFY(!spinner->timer()->isActive());
}

QTEST_MAIN(tst_Pickers)
#include "tst_pickers.moc"
