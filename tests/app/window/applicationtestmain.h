#pragma once
// The main of a test that drives the application's windows through their
// real seams: a private program home, the application object with its window
// seams, every question answered by the test's asker and every file dialog
// from a queue the test fills.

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

template<class Test>
int runWithApplication(int argc, char **argv, const char *home, FhAsker::Handler asker, QueuedDialogAnswers *&dialogs)
{
    const QString folder = usePrivateProgramHome(home);
    if (folder.isEmpty())
        return 2;
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        installWindowSeams(&app);
        FhAsker::setHandler(std::move(asker));
        QueuedDialogAnswers answers(&app);
        dialogs = &answers;
        FhApplicationServices::setInstance(&answers);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        Test test;
        result = QTest::qExec(&test, argc, argv);
        FhApplicationServices::setInstance(&app);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
        dialogs = nullptr;
    }
    QDir(folder).removeRecursively();
    return result;
}

} // namespace FhTest
