// The message box the window start-up answers questions with: the labels a
// request gives its buttons are what the user reads and clicks, and the
// answer is still the standard button behind the label.

#include "fhasker.h"
#include "fhmessageboxasker.h"
#include "servicesentence.h"
#include "uitestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QThread>

// Shows real message boxes and input dialogs through FhMessageBoxAsker and checks what they
// display and return. Where an answer is needed, a watch from FhTest::onNextModal is armed first;
// ask() or askText() then blocks while the watch's callback reads the dialog and closes it. What
// the callback saw comes out through captured locals, compared after the call has returned, next
// to watch.fired(). Where the contents alone matter, createBox() builds the box and the test
// inspects it without a modal loop.
class TstMessageBoxAsker : public QObject
{
    Q_OBJECT

    static FhAsker::Request altitudeQuestion()
    {
        // Returned by value, so a case can change its copy, as the one adding Cancel does, without
        // affecting the others.
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = QStringLiteral("Retrieve Altitude");
        request.text = QStringLiteral("Selected or current?");
        request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
        request.defaultButton = FhAsker::Yes;
        // The labels are keyed by button, not by position, so the platform's button order does not
        // matter.
        request.labels = {{FhAsker::Yes, QStringLiteral("Selected Nodes")},
                          {FhAsker::No, QStringLiteral("Current Node")}};
        return request;
    }

private slots:
    void labelsReplaceTheStandardTexts()
    {
        // The caller owns the box createBox() returns. This one is never shown; its buttons and
        // texts exist without that.
        std::unique_ptr<QMessageBox> box(FhMessageBoxAsker::createBox(altitudeQuestion()));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Selected Nodes"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("Current Node"));
        // defaultButton() returns a QPushButton pointer and button() a QAbstractButton pointer;
        // QCOMPARE wants both sides of one type, hence the cast.
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::Yes));
        // A button without a label keeps its own text.
        FhAsker::Request plain = altitudeQuestion();
        // The labels still name Yes and No alone, which makes Cancel the button without a label.
        plain.buttons |= FhAsker::Cancel;
        std::unique_ptr<QMessageBox> other(FhMessageBoxAsker::createBox(plain));
        // The expected text is read from a stock QMessageBox instead of being spelled out, because
        // Qt's own wording depends on style and translation.
        QCOMPARE(other->button(QMessageBox::Cancel)->text(),
                 QMessageBox(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel)
                     .button(QMessageBox::Cancel)
                     ->text());
    }

    void clickingALabelAnswersItsButton_data()
    {
        QTest::addColumn<QString>("click");
        // The button travels as an int, and the result of ask() is cast the same way, so both
        // sides compare as plain numbers.
        QTest::addColumn<int>("answer");
        QTest::newRow("selected") << "Selected Nodes" << int(FhAsker::Yes);
        QTest::newRow("current") << "Current Node" << int(FhAsker::No);
    }
    void clickingALabelAnswersItsButton()
    {
        QFETCH(QString, click);
        QFETCH(int, answer);
        bool clicked = false;
        // Must be armed before ask(), which does not return until the box is closed. The locals it
        // captures are declared earlier and so outlive it.
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            FhTest::saveScreenshot(modal, QStringLiteral("messagebox-labels"));
            clicked = FhTest::clickButton(modal, click);
        });
        QCOMPARE(int(FhMessageBoxAsker::ask(altitudeQuestion())), answer);
        QVERIFY(watch.fired());
        // Checked apart from the answer: a box closed some other way could return the same button
        // without the label having been clicked.
        QVERIFY(clicked);
    }

    // A report taller than the screen (seventeen errors naming folders of
    // 240 bytes, or hundreds of short lines) scrolls in a box that fits the
    // screen, every line of it there, and its OK is on the screen and
    // answers; a short text stays in the box's own label. So does a web
    // service's sentence of 15 KB, in words or in one unbroken run, with
    // the answer it came in under details.
    void longReportFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        // True when the text is expected in the scrolling report widget, false when it belongs in
        // the box's own label.
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<QString>("details");
        QStringList errors;
        // The folder is one letter repeated 240 times, from 'a' for the first error to 'q' for the
        // seventeenth, and the node number is i + 1. Each line is thus far wider than a usual box
        // and has no space inside the path to wrap at.
        for (int i = 0; i < 17; ++i)
            errors << QStringLiteral("Could not write the tile file /work/%1/tiles/node%2/cf_0/l_0/c_0/tile_0.jpg: "
                                     "Permission denied")
                          .arg(QString(240, QLatin1Char('a' + i % 26)))
                          .arg(i + 1);
        QTest::newRow("seventeen-errors-in-long-folders")
            << QStringLiteral("17 errors occurred during build.\n\n") + errors.join(QLatin1Char('\n')) << true << QString();
        QStringList lines;
        // The opposite shape to the long folders: no line is wide, but 300 of them are too tall
        // for a screen.
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("'/work/photo-%1.jpg' was generated.").arg(i);
        QTest::newRow("three-hundred-short-lines") << lines.join(QLatin1Char('\n')) << true << QString();
        QTest::newRow("short-text-in-its-label") << QStringLiteral("The output was not generated.") << false
                                                 << QString();
        const QString sentence = FhTest::longServiceSentence();
        // Puts the sentence into the details a second time, so the box has to cope with the long
        // text both as message and under the fold.
        const auto answer = [](const QString &said) {
            return QStringLiteral("{\"message\":\"%1\"}\n\nHTTP status 400").arg(said);
        };
        QTest::newRow("service-sentence-of-15-kb") << sentence << true << answer(sentence);
        // 8 + 15360 = 15368 characters without one space. Wrapping at words finds no place to
        // break, so a box that relied on it would grow past the screen's width.
        const QString unbroken = QStringLiteral("Refused:") + QString(15 * 1024, QLatin1Char('x'));
        QTest::newRow("service-sentence-of-15-kb-unbroken") << unbroken << true << answer(unbroken);
    }
    void longReportFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        QFETCH(QString, details);
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = QStringLiteral("Halvora");
        request.text = text;
        request.details = details;
        bool checked = false;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            FhTest::saveScreenshot(modal, QStringLiteral("messagebox-%1").arg(QTest::currentDataTag()));
            // The available geometry leaves out areas such as a task bar, and it belongs to the
            // screen the box really opened on.
            const QRect available = modal->screen()->availableGeometry();
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            // The button's own position is relative to its parent; mapping its corner to global
            // coordinates makes it comparable with the screen's rectangle.
            const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            // Null when the box has no such widget, and that is the expected result for the short
            // text.
            auto *report = box->findChild<QTextEdit *>(QStringLiteral("fh_msgbox_report"));
            // The frame geometry counts the title bar and borders too. The report's text must
            // equal the request's, so nothing was cut, and a scroll bar maximum above 0 proves
            // that the content exceeds the visible part. Comparing bool(report) with scrolls fails
            // both on a missing report and on one that a short text did not need.
            checked = box->frameGeometry().height() <= available.height()
                      && box->frameGeometry().width() <= available.width() && available.contains(okOnScreen)
                      && ok->isVisible() && bool(report) == scrolls
                      && (!report || (report->toPlainText() == text && report->verticalScrollBar()->maximum() > 0));
            // The single flag hides which condition failed, so the measured values are printed
            // while the box still exists.
            if (!checked)
                qWarning() << box->frameGeometry() << available << okOnScreen << bool(report);
            // Clicked after the measurements, since this closes the box and lets ask() return.
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QCOMPARE(FhMessageBoxAsker::ask(request), FhAsker::Ok);
        QVERIFY(watch.fired());
        QVERIFY(checked);
    }

    // A report the author may pass on offers to copy all of it, long or
    // short, details too, without closing the box; others offer nothing.
    void reportCopiesToTheClipboard_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("details");
        QTest::newRow("forty-one-failures-scroll") << 41 << QString();
        QTest::newRow("three-hundred-failures-scroll") << 300 << QString();
        QTest::newRow("two-failures-in-the-label") << 2 << QString();
        // Here the clipboard should hold the text, an empty line and then the two file names.
        QTest::newRow("with-details") << 2 << QStringLiteral("first.jpg\nsecond.jpg");
    }
    void reportCopiesToTheClipboard()
    {
        QFETCH(int, lines);
        QFETCH(QString, details);
        QStringList failures;
        for (int i = 0; i < lines; ++i)
            failures << QStringLiteral("File '/work/m%1.jpg' can't be opened: the image size 4096 x 2048 in its header "
                                       "needs at least 3072 bytes, the file has 3000")
                            .arg(i);
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.title = QStringLiteral("Halvora");
        // The count is filled in before the failures are appended, so arg() never searches their
        // text for place markers.
        request.text =
            QStringLiteral("%1 errors occurred during build.\n\n").arg(lines) + failures.join(QLatin1Char('\n'));
        request.details = details;
        request.offersCopy = true;
        // The clipboard outlives a row; without this, text left from earlier could pass for a copy
        // that did not happen.
        QGuiApplication::clipboard()->clear();
        std::unique_ptr<QMessageBox> box(FhMessageBoxAsker::createBox(request));
        // show() does not block as ask() would, so the test itself can click and look at the open
        // box.
        box->show();
        // A click needs a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        FhTest::saveScreenshot(box.get(), QStringLiteral("messagebox-copy-%1").arg(QTest::currentDataTag()));
        auto *copy = box->findChild<QPushButton *>(QStringLiteral("fh_msgbox_copy"));
        QVERIFY(copy && copy->isVisible());
        QTest::mouseClick(copy, Qt::LeftButton);
        // A button added to a QMessageBox closes it by default, so staying open is behaviour the
        // copy button needs to keep.
        QVERIFY(box->isVisible());
        const QString expected = details.isEmpty() ? request.text : request.text + QStringLiteral("\n\n") + details;
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // The same request with this one flag changed, so a missing button can be put down to the
        // flag. findChild() also finds hidden children, so the button must not exist at all.
        request.offersCopy = false;
        std::unique_ptr<QMessageBox> plain(FhMessageBoxAsker::createBox(request));
        QVERIFY(!plain->findChild<QPushButton *>(QStringLiteral("fh_msgbox_copy")));
    }

    // A list of errors folds out under the summary, in a box wide enough to read it.
    void detailsFoldOut()
    {
        FhAsker::Request request;
        request.icon = FhAsker::Warning;
        request.text = QStringLiteral("2 errors occurred.");
        request.details = QStringLiteral("first.jpg is missing\nsecond.jpg is broken");
        std::unique_ptr<QMessageBox> box(FhMessageBoxAsker::createBox(request));
        // The summary stays the main text, with the details kept separate instead of appended to
        // it.
        QCOMPARE(box->text(), request.text);
        QCOMPARE(box->detailedText(), request.details);
        QVERIFY(box->minimumWidth() >= 600);
        // Without details there must be nothing to fold out.
        request.details.clear();
        std::unique_ptr<QMessageBox> plain(FhMessageBoxAsker::createBox(request));
        QVERIFY(plain->detailedText().isEmpty());
    }

    // A message the user may silence is shown with its check box, and checked
    // it silences the message; other requests stay plain message boxes.
    void silenceableMessageKeepsItsCheckBox()
    {
        // Has to stay in scope up to the last check, which reads the stored choice through
        // QSettings.
        FhTest::IsolatedSettings settings;
        FhAsker::Request request;
        request.icon = FhAsker::Information;
        request.title = QStringLiteral("Skin Editor");
        request.text = QStringLiteral("Custom properties from the project have been added as variables to the skin.");
        // The id becomes the last part of the settings key: "addskinprops" is stored as
        // ignoremessage/addskinprops.
        request.id = QStringLiteral("addskinprops");
        bool checked = false;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            FhTest::saveScreenshot(modal, QStringLiteral("messagebox-silenceable"));
            if (auto *check = modal->findChild<QCheckBox *>()) {
                // The box must be checked before OK is clicked, because the click ends the dialog.
                check->setChecked(true);
                checked = true;
            }
            // Clicked even if no check box was found, so ask() returns and the test fails on the
            // flag instead of hanging.
            FhTest::clickButton(modal, QStringLiteral("OK"));
        });
        QCOMPARE(FhMessageBoxAsker::ask(request), FhAsker::Ok);
        QVERIFY(watch.fired());
        QVERIFY(checked);
        QVERIFY(QSettings().value(QStringLiteral("ignoremessage/addskinprops")).toBool());
    }

    // A text request is an input dialog with the request's words; what the
    // user types is the answer, Cancel gives none.
    void textRequestIsAnInputDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("typed-and-ok") << true << true;
        QTest::newRow("cancelled") << false << false;
    }
    void textRequestIsAnInputDialog()
    {
        QFETCH(bool, accept);
        QFETCH(bool, confirmed);
        QString title;
        QString label;
        QString startValue;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            QVERIFY(input);
            FhTest::saveScreenshot(modal, QStringLiteral("messagebox-textprompt"));
            title = input->windowTitle();
            label = input->labelText();
            // Read before the next line overwrites it, as this is the request's start value.
            startValue = input->textValue();
            // Typed in the cancelled row as well, to show that entered text does not turn a cancel
            // into a confirmation.
            input->setTextValue(QStringLiteral("hall"));
            if (accept)
                input->accept();
            else
                input->reject();
        });
        QString answer;
        QCOMPARE(FhMessageBoxAsker::askText({QStringLiteral("New Tag"), QStringLiteral("Tag:"), QStringLiteral("room"), {}, 0},
                                            answer),
                 confirmed);
        QVERIFY(watch.fired());
        QCOMPARE(title, QStringLiteral("New Tag"));
        QCOMPARE(label, QStringLiteral("Tag:"));
        QCOMPARE(startValue, QStringLiteral("room"));
        // After a cancel the content of answer is left unchecked; the return value alone says
        // there is none.
        if (confirmed)
            QCOMPARE(answer, QStringLiteral("hall"));
    }

    // A number is typed in a spin box of the request's range, whole or with
    // its decimals; a prompt beside its button opens where the request says.
    void numberRequestIsASpinBox_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("whole-number") << 0 << "250" << "250";
        QTest::newRow("with-decimals") << 1 << "2.5" << "2.5";
    }
    void numberRequestIsASpinBox()
    {
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        // The start value is text even for a number: "100" here has to show up as 100 in the spin
        // box.
        FhAsker::TextRequest request{QStringLiteral("Mask Feather"), QStringLiteral("Feather Radius:"),
                                     QStringLiteral("100"), {}, 0};
        request.number = true;
        request.minimum = 1;
        request.maximum = 999;
        request.decimals = decimals;
        request.position = QPoint(140, 90);
        // Neither row expects TextInput, and the zeros below differ from the expected 1, 999 and
        // 100, so values the callback never set cannot pass.
        QInputDialog::InputMode mode = QInputDialog::TextInput;
        double minimum = 0;
        double maximum = 0;
        double start = 0;
        QPoint placed;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            QVERIFY(input);
            mode = input->inputMode();
            placed = input->pos();
            // QInputDialog keeps separate accessors for whole and decimal numbers. Both branches
            // store into doubles, so one set of comparisons serves both rows.
            if (mode == QInputDialog::IntInput) {
                minimum = input->intMinimum();
                maximum = input->intMaximum();
                start = input->intValue();
                input->setIntValue(typed.toInt());
            } else {
                minimum = input->doubleMinimum();
                maximum = input->doubleMaximum();
                start = input->doubleValue();
                input->setDoubleValue(typed.toDouble());
            }
            input->accept();
        });
        QString answer;
        QVERIFY(FhMessageBoxAsker::askText(request, answer));
        QVERIFY(watch.fired());
        // 0 decimals must give the integer spin box, 1 decimal the double one.
        QCOMPARE(mode, decimals ? QInputDialog::DoubleInput : QInputDialog::IntInput);
        QCOMPARE(minimum, 1.0);
        QCOMPARE(maximum, 999.0);
        QCOMPARE(start, 100.0);
        QCOMPARE(placed, request.position);
        // Compares with the row's "answer" column: the number comes back as text, 2.5 as "2.5" and
        // 250 without decimals.
        QTEST(answer, "answer");
    }

    // A question asked on a worker thread is shown by the GUI thread, and the
    // worker gets the answer clicked there.
    void workerQuestionIsShownOnTheGuiThread()
    {
        QThread *shownOn = nullptr;
        auto watch = FhTest::onNextModal([&shownOn](QWidget *modal) {
            // Runs inside the callback, so it records the thread that is handling the box.
            shownOn = QThread::currentThread();
            FhTest::clickButton(modal, QStringLiteral("Current Node"));
        });
        FhAsker::Button answer = FhAsker::NoButton;
        // The worker writes answer by reference; the test reads it after the thread has ended, so
        // the two never touch it at once.
        QThread *worker = QThread::create([&answer] { answer = FhMessageBoxAsker::ask(altitudeQuestion()); });
        worker->start();
        // Keeps processing events while it waits. A plain wait() here would block the GUI thread
        // that has to show the box, and the worker would wait for its answer in turn.
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
        // Ensures the thread has ended completely before the delete, since destroying a running
        // QThread aborts the program.
        worker->wait();
        delete worker;
        QVERIFY(watch.fired());
        QCOMPARE(shownOn, QApplication::instance()->thread());
        QCOMPARE(answer, FhAsker::No);
    }
};

QTEST_MAIN(TstMessageBoxAsker)
#include "tst_messageboxasker.moc"
