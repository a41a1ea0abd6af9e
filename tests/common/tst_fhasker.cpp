#include "fhasker.h"

#include <QtTest>

class tst_FhAsker : public QObject
{
    Q_OBJECT
private slots:
    void init() { FhAsker::setHandler({}); FhAsker::clearRecorded(); }

    void defaultAnswer_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<uint>("defaultButton");
        QTest::addColumn<uint>("expected");
        QTest::newRow("explicit-default-wins") << uint(FhAsker::Yes | FhAsker::No) << uint(FhAsker::No) << uint(FhAsker::No);
        QTest::newRow("yes-before-no") << uint(FhAsker::Yes | FhAsker::No) << uint(FhAsker::NoButton) << uint(FhAsker::Yes);
        QTest::newRow("ok-before-cancel") << uint(FhAsker::Ok | FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Ok);
        QTest::newRow("save-before-discard") << uint(FhAsker::Save | FhAsker::Discard | FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Save);
        QTest::newRow("cancel-only") << uint(FhAsker::Cancel) << uint(FhAsker::NoButton) << uint(FhAsker::Cancel);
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
        QCOMPARE(uint(FhAsker::ask(r)), expected);
    }

    void recordsWithoutHandler()
    {
        FhAsker::warning(QStringLiteral("Loading"), QStringLiteral("File missing"));
        FhAsker::question(QStringLiteral("Q"), QStringLiteral("Continue?"));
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
        QTest::newRow("warning-title-repeats-kind")
            << int(FhAsker::Warning) << "Warning" << "Your tour nodes need GPS data for automatic linking to work!"
            << uint(FhAsker::Ok) << "Warning: Your tour nodes need GPS data for automatic linking to work!";
        QTest::newRow("error-keeps-its-title") << int(FhAsker::Critical) << "Loading Skin" << "Skin error: x"
                                               << uint(FhAsker::Ok) << "Error: Loading Skin: Skin error: x";
        QTest::newRow("information-without-title") << int(FhAsker::Information) << "" << "Done."
                                                   << uint(FhAsker::Ok) << "Info: Done.";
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
        QCOMPARE(FhAsker::echoLine(r, FhAsker::Cancel), asked + QStringLiteral("Cancel"));
        QCOMPARE(FhAsker::buttonText(r, FhAsker::Yes), QStringLiteral("All nodes"));
    }
};

QTEST_APPLESS_MAIN(tst_FhAsker)
#include "tst_fhasker.moc"
