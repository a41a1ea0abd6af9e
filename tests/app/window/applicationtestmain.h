#pragma once
// The main of a test that drives the application's windows through their
// real seams: a private program home, the application object with its window
// seams, every question recorded and answered with its default (nobody is
// there to answer), and every file dialog answered from a queue the test fills.

#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhwindowseams.h"
#include "halvoraapplication.h"
#include "queueddialoganswers.h"
#include "uitestsupport.h"

#include <QDir>
#include <QTest>

namespace FhTest {

// Every question asked while the test runs, in order.
inline QList<FhAsker::Request> askedQuestions;
// The file dialogs' answers while the test runs.
inline QueuedDialogAnswers *queuedDialogs = nullptr;

inline FhAsker::Button answerWithDefault(const FhAsker::Request &request)
{
    askedQuestions << request;
    return FhAsker::defaultAnswer(request);
}

template<class Test>
int runWithApplication(int argc, char **argv, const char *home)
{
    const QString folder = usePrivateProgramHome(home);
    if (folder.isEmpty())
        return 2;
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        installWindowSeams(&app);
        FhAsker::setHandler(&answerWithDefault);
        QueuedDialogAnswers answers(&app);
        queuedDialogs = &answers;
        FhApplicationServices::setInstance(&answers);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        Test test;
        result = QTest::qExec(&test, argc, argv);
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
        queuedDialogs = nullptr;
    }
    QDir(folder).removeRecursively();
    return result;
}

} // namespace FhTest
