// The message box the window start-up answers questions with: the labels a
// request gives its buttons are what the user reads and clicks, and the
// answer is still the standard button behind the label.

#include "fhasker.h"
#include "fhmessageboxasker.h"
#include "uitestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TstMessageBoxAsker : public QObject
{
    Q_OBJECT

    static FhAsker::Request altitudeQuestion()
    {
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = QStringLiteral("Retrieve Altitude");
        request.text = QStringLiteral("Selected or current?");
        request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
        request.defaultButton = FhAsker::Yes;
        request.labels = {{FhAsker::Yes, QStringLiteral("Selected Nodes")},
                          {FhAsker::No, QStringLiteral("Current Node")}};
        return request;
    }

private slots:
    void labelsReplaceTheStandardTexts()
    {
        std::unique_ptr<QMessageBox> box(FhMessageBoxAsker::createBox(altitudeQuestion()));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Selected Nodes"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("Current Node"));
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::Yes));
        // A button without a label keeps its own text.
        FhAsker::Request plain = altitudeQuestion();
        plain.buttons |= FhAsker::Cancel;
        std::unique_ptr<QMessageBox> other(FhMessageBoxAsker::createBox(plain));
        QCOMPARE(other->button(QMessageBox::Cancel)->text(),
                 QMessageBox(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel)
                     .button(QMessageBox::Cancel)
                     ->text());
    }

    void clickingALabelAnswersItsButton_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("answer");
        QTest::newRow("selected") << "Selected Nodes" << int(FhAsker::Yes);
        QTest::newRow("current") << "Current Node" << int(FhAsker::No);
    }
    void clickingALabelAnswersItsButton()
    {
        QFETCH(QString, click);
        QFETCH(int, answer);
        bool clicked = false;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            FhTest::saveScreenshot(modal, QStringLiteral("messagebox-labels"));
            clicked = FhTest::clickButton(modal, click);
        });
        QCOMPARE(int(FhMessageBoxAsker::ask(altitudeQuestion())), answer);
        QVERIFY(watch.fired());
        QVERIFY(clicked);
    }
};

QTEST_MAIN(TstMessageBoxAsker)
#include "tst_messageboxasker.moc"
