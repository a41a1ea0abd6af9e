/*
 * Checks how FhAsker settles questions, text prompts and number prompts when nobody is there to
 * answer and when an installed handler answers, and how it words them as one line. Handlers and
 * recorded requests are static state shared by every test, so init() resets them before each one.
 * A request that finds no handler gets a default and is recorded; one that a handler takes is not.
 * The echo tests pass requests straight to echoLine() and need neither handler nor record.
 */
#include "fhasker.h"

#include <QtTest>

class tst_FhAsker : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before each test function and again before each data row. A failed
    // check returns from its test at once, skipping any reset at its end, so this is what keeps a
    // leftover handler or record out of the next test.
    void init()
    {
        FhAsker::setHandler({});
        FhAsker::setTextHandler({});
        FhAsker::clearRecorded();
    }

    // Qt Test fills the table from the slot with the _data suffix, then runs defaultAnswer() once
    // per row. Buttons travel as plain uint and are turned back into flags there.
    void defaultAnswer_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<uint>("defaultButton");
        QTest::addColumn<uint>("expected");
        // A named default beats the built-in order: Yes comes before No in the next row, yet here
        // No is expected because the request asks for it.
        QTest::newRow("explicit-default-wins") << uint(FhAsker::Yes | FhAsker::No) << uint(FhAsker::No) << uint(FhAsker::No);
        QTest::newRow("yes-before-no") << uint(FhAsker::Yes | FhAsker::No) << uint(FhAsker::NoButton) << uint(FhAsker::Yes);
        QTest::newRow("ok-before-cancel") << uint(FhAsker::Ok | FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Ok);
        QTest::newRow("save-before-discard") << uint(FhAsker::Save | FhAsker::Discard | FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Save);
        QTest::newRow("cancel-only") << uint(FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Cancel);
        // With nothing to choose from the result is NoButton, so callers can get an answer that
        // matches no real button.
        QTest::newRow("no-buttons") << uint(0) << uint(FhAsker::NoButton) << uint(FhAsker::NoButton);
    }
    void defaultAnswer()
    {
        QFETCH(uint, buttons);
        QFETCH(uint, defaultButton);
        QFETCH(uint, expected);
        FhAsker::Request r;
        r.buttons = FhAsker::Buttons::fromInt(int(buttons));
        r.defaultButton = FhAsker::Button(defaultButton);
        // No handler is installed after init(), so ask() has to fall back to the default answer;
        // the row is checked through the public call, not through FhAsker::defaultAnswer().
        QCOMPARE(uint(FhAsker::ask(r)), expected);
    }

    void recordsWithoutHandler()
    {
        FhAsker::warning(QStringLiteral("Loading"), QStringLiteral("File missing"));
        FhAsker::question(QStringLiteral("Q"), QStringLiteral("Continue?"));
        // Requests are kept in the order they were asked, so the warning is at index 0 and the
        // question at index 1.
        const auto seen = FhAsker::recorded();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].icon, FhAsker::Warning);
        QCOMPARE(seen[0].title, QStringLiteral("Loading"));
        QCOMPARE(seen[0].text, QStringLiteral("File missing"));
        QCOMPARE(seen[1].icon, FhAsker::Question);
    }

    void handlerAnswersAndIsNotRecorded()
    {
        QString asked;
        // The lambda holds a reference to the local variable asked, so it must be removed before
        // this function's variables are gone; the empty handler set below does that.
        FhAsker::setHandler([&](const FhAsker::Request &r) { asked = r.text; return FhAsker::No; });
        QCOMPARE(FhAsker::question(QString(), QStringLiteral("Overwrite?")), FhAsker::No);
        QCOMPARE(asked, QStringLiteral("Overwrite?"));
        QVERIFY(FhAsker::recorded().isEmpty());
        FhAsker::setHandler({});
        QVERIFY(!FhAsker::hasHandler());
    }

    // What console mode prints for each request: one line, the kind, the
    // title unless it repeats the kind, and the answer taken for a question.
    void echoLine_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<QString>("line");
        // Title and kind are both "Warning", so the word is printed once. In the question row
        // further down the same title stays, because the kind there is "Question".
        QTest::newRow("warning-title-repeats-kind")
            << int(FhAsker::Warning) << "Warning" << "Your tour nodes need GPS data for automatic linking to work!"
            << uint(FhAsker::Ok) << "Warning: Your tour nodes need GPS data for automatic linking to work!";
        QTest::newRow("error-keeps-its-title") << int(FhAsker::Critical) << "Loading Skin" << "Skin error: x"
                                               << uint(FhAsker::Ok) << "Error: Loading Skin: Skin error: x";
        QTest::newRow("information-without-title") << int(FhAsker::Information) << "" << "Done."
                                                   << uint(FhAsker::Ok) << "Info: Done.";
        // The line break in the text becomes a space, which keeps the echo on one line. No default
        // is named, so the answer shown is Yes.
        QTest::newRow("question-says-the-answer")
            << int(FhAsker::Question) << "Warning" << "Some of the nodes have no GPS data assigned and cannot be linked.\nProceed?"
            << uint(FhAsker::Yes | FhAsker::No)
            << "Question: Warning: Some of the nodes have no GPS data assigned and cannot be linked. Proceed? -> Yes";
        QTest::newRow("question-default-no") << int(FhAsker::Question) << "" << "Overwrite?"
                                             << uint(FhAsker::No | FhAsker::Cancel) << "Question: Overwrite? -> No";
    }
    void echoLine()
    {
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(uint, buttons);
        FhAsker::Request r;
        r.icon = FhAsker::Icon(icon);
        r.title = title;
        r.text = text;
        r.buttons = FhAsker::Buttons::fromInt(int(buttons));
        QTEST(FhAsker::echoLine(r, FhAsker::defaultAnswer(r)), "line");
    }
    // Console mode names the answer by the label the user would have read.
    void labelledAnswerIsEchoedByItsLabel()
    {
        FhAsker::Request r;
        r.icon = FhAsker::Question;
        r.title = QStringLiteral("Copy to selection");
        r.text = QStringLiteral("All or selected?");
        r.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No | FhAsker::Cancel;
        r.labels = {{FhAsker::Yes, QStringLiteral("All nodes")}, {FhAsker::No, QStringLiteral("Selected nodes")}};
        const QString asked = QStringLiteral("Question: Copy to selection: All or selected? -> ");
        QCOMPARE(FhAsker::echoLine(r, FhAsker::No), asked + QStringLiteral("Selected nodes"));
        // Cancel has no entry in labels, so its standard name is printed.
        QCOMPARE(FhAsker::echoLine(r, FhAsker::Cancel), asked + QStringLiteral("Cancel"));
        QCOMPARE(FhAsker::buttonText(r, FhAsker::Yes), QStringLiteral("All nodes"));
    }

    // A prompt nobody answers is not confirmed (a prompt asked until its
    // answer is valid would never end), gives what the field starts with, and
    // is kept for the caller to read.
    void textWithoutHandler_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("answer");
        QTest::newRow("empty-field-answers-empty") << "" << QStringList() << 0 << "";
        QTest::newRow("field-keeps-its-value") << "Sequence 1" << QStringList() << 0 << "Sequence 1";
        QTest::newRow("list-keeps-the-current-word") << "" << QStringList{"left", "right"} << 1 << "right";
        // Index 5 lies outside a list of two, so the first word is taken rather than an empty
        // answer.
        QTest::newRow("list-current-outside-takes-the-first") << "" << QStringList{"left", "right"} << 5 << "left";
    }
    void textWithoutHandler()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        // Starts with a value no row expects, so the empty-field row passes only if askText()
        // really writes an empty answer.
        QString answer = QStringLiteral("untouched");
        // The request is filled by position: title, label, text, items, current. Reordering the
        // fields of TextRequest would change what these values mean.
        QVERIFY(!FhAsker::askText({QStringLiteral("New Tag"), QStringLiteral("Tag:"), text, items, current}, answer));
        QTEST(answer, "answer");
        const QList<FhAsker::TextRequest> seen = FhAsker::recordedText();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().title, QStringLiteral("New Tag"));
        QCOMPARE(seen.first().label, QStringLiteral("Tag:"));
        // Text prompts and button questions are recorded in separate lists, and clearRecorded()
        // empties the text list too.
        QVERIFY(FhAsker::recorded().isEmpty());
        FhAsker::clearRecorded();
        QVERIFY(FhAsker::recordedText().isEmpty());
    }

    void textHandlerAnswersAndIsNotRecorded()
    {
        FhAsker::setTextHandler([](const FhAsker::TextRequest &r, QString &answer) {
            answer = r.label + QStringLiteral(" typed");
            return true;
        });
        bool ok = false;
        QCOMPARE(FhAsker::getText(QStringLiteral("New Tag"), QStringLiteral("Tag:"), QString(), &ok),
                 QStringLiteral("Tag: typed"));
        QVERIFY(ok);
        QVERIFY(FhAsker::recordedText().isEmpty());
        // A cancelled prompt gives no text, whatever the field held.
        FhAsker::setTextHandler([](const FhAsker::TextRequest &, QString &answer) {
            answer = QStringLiteral("half typed");
            return false;
        });
        // ok is still true from the confirmed prompt above, so the next check proves that a
        // cancelled prompt sets it to false.
        QCOMPARE(FhAsker::getText(QStringLiteral("New Tag"), QStringLiteral("Tag:"), QString(), &ok), QString());
        QVERIFY(!ok);
        FhAsker::setTextHandler({});
        QVERIFY(!FhAsker::hasTextHandler());
    }

    // A number prompt: nobody there keeps the value; an answer is taken only
    // when it is a number inside the range the field allows.
    void numberPrompt_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<double>("result");
        QTest::newRow("nobody-there-keeps-the-value") << false << "" << false << 100.0;
        QTest::newRow("typed-inside-the-range") << true << "250" << true << 250.0;
        QTest::newRow("range-edge-is-inside") << true << "999" << true << 999.0;
        // The handler returns true here as well, so the refusal comes from getNumber() itself:
        // 1000 is above the maximum of 999, and the starting value 100 is returned with ok false.
        QTest::newRow("beyond-the-range-is-no-answer") << true << "1000" << false << 100.0;
        QTest::newRow("not-a-number-is-no-answer") << true << "ten" << false << 100.0;
    }
    void numberPrompt()
    {
        QFETCH(bool, handled);
        QFETCH(QString, typed);
        QFETCH(double, result);
        QList<FhAsker::TextRequest> seen;
        if (handled)
            FhAsker::setTextHandler([&seen, typed](const FhAsker::TextRequest &r, QString &answer) {
                // Handled prompts are not recorded, so the handler keeps its own copy. It refers
                // to the local list and stays installed until init() clears it before the next
                // row.
                seen << r;
                answer = typed;
                return true;
            });
        // Starts opposite to what the unattended row and the accepted rows expect, so a
        // getNumber() that left ok alone would fail there.
        bool ok = !handled;
        // After title and label come the value 100, the range 1 to 999, 0 decimals, ok and the
        // step 5; the checks below find each number in the request.
        QCOMPARE(FhAsker::getNumber(QStringLiteral("Mask Feather"), QStringLiteral("Feather Radius:"), 100, 1, 999, 0,
                                    &ok, 5),
                 result);
        QTEST(ok, "confirmed");
        if (!handled)
            seen = FhAsker::recordedText();
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.first().number);
        // The starting value travels as text, like the content of any text prompt, with the number
        // flag marking how to read it.
        QCOMPARE(seen.first().text.toDouble(), 100.0);
        QCOMPARE(seen.first().minimum, 1.0);
        QCOMPARE(seen.first().maximum, 999.0);
        QCOMPARE(seen.first().decimals, 0);
        QCOMPARE(seen.first().step, 5.0);
    }

    void textEchoLine()
    {
        const FhAsker::TextRequest r{QStringLiteral("Template Name"), QStringLiteral("Template Name:"),
                                     QStringLiteral("My  tour"), {}, 0};
        // The title stays although the label repeats it, since only a title equal to the kind is
        // dropped. The two spaces in the answer shrink to one.
        QCOMPARE(FhAsker::echoLine(r, true, QStringLiteral("My  tour")),
                 QStringLiteral("Question: Template Name: Template Name: -> My tour"));
        // An unconfirmed prompt is echoed as Cancel, even when text is passed along.
        QCOMPARE(FhAsker::echoLine(r, false, QStringLiteral("My  tour")),
                 QStringLiteral("Question: Template Name: Template Name: -> Cancel"));
    }
};

// Runs the tests without creating an application object, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(tst_FhAsker)
#include "tst_fhasker.moc"
