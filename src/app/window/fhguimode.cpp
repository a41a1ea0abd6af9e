#include "fhguimode.h"

#include "dialogpanoconvert.h"
#include "dialogskin2.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetanimation.h"
#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "fhasker.h"
#include "fhbatchexport.h"
#include "fhcommandline.h"
#include "fhenumtables.h"
#include "fhhttpserver.h"
#include "fhimagereaderwriter.h"
#include "fhmessagehandlers.h"
#include "fhnodeimport.h"
#include "fhpanoprojectcontroller.h"
#include "fhprogressstop.h"
#include "fhprogresswidget.h"
#include "fhwebserverdialog.h"
#include "fhwindowseams.h"
#include "halvoraapplication.h"
#include "hlvpanoramaprojectfile.h"
#include "propertypanels.h"
#include "outputpanels.h"
#include "skinvocabulary.h"
#include "tourmapdock.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <cstdio>

namespace {

// Batch export of option -x; it never opens the project window. The result
// is 1 when an export failed or was canceled, as in console mode.
int runExportMode(const FhCommandLine &line)
{
    FhProgressDialog *dialog = nullptr;
    FhProgressSPtr inputRow, projectRow, outputRow;
    const bool noGui = line.batchFlags & BatchNoGui;
    if (!line.unrepresentable.isEmpty()) {
        std::fprintf(stderr, "halvora: these photos have names that are not valid UTF-8 and were left out; rename "
                             "them to export them: %s\n",
                     qPrintable(line.unrepresentable.join(QStringLiteral(", "))));
        std::fflush(stderr);
    }
    // Two photos the template would export into one folder: refused before
    // anything is read or written.
    if (!(line.batchFlags & BatchCreateTour) && !line.templateFile.isEmpty()) {
        if (const QString clash = batchOutputClash(line.templateFile, line.inputs); !clash.isEmpty()) {
            std::fprintf(stderr, "halvora: %s\n", qPrintable(clash));
            std::fflush(stderr);
            return 1;
        }
    }
    if (!noGui) {
        dialog = new FhProgressDialog(nullptr);
        // The window the help promises, on screen before the export takes
        // the thread; its rows turn the event loop as they move, so it
        // repaints and its Cancel is taken meanwhile.
        dialog->show();
        if (line.foreground) {
            dialog->setFocus();
            dialog->raise();
            dialog->activateWindow();
        }
        // Cancel stops the export in whatever phase it is, as a stop signal
        // stops the console: every sink, on every thread, then reports
        // cancelled, and the run puts back what it replaced.
        for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>())
            QObject::connect(box, &QDialogButtonBox::rejected, dialog, [] { fhStopAllProgress(); });
        QObject::connect(dialog, &QDialog::rejected, dialog, [] { fhStopAllProgress(); });
        QCoreApplication::processEvents();
        inputRow = dialog->panel()->row(0);
        projectRow = dialog->panel()->row(1);
        outputRow = dialog->panel()->row(2);
    }
    if (inputRow && !line.inputs.isEmpty()) {
        inputRow->start();
        inputRow->setMaximum(int(line.inputs.size()));
    }

    int failures = 0;
    const auto canceled = [dialog] {
        return dialog && ((dialog->panel() && dialog->panel()->isCanceled()) || fhIsStopRequested());
    };
    auto report = [&failures, canceled](const QString &input, int result, const QString &why) {
        if (result == BatchExportOk)
            return;
        ++failures;
        if (canceled()) {
            // Cancel leaves the output as it was before the run.
            std::fprintf(stderr, "halvora: '%s' canceled: %s\n", qPrintable(input),
                         qPrintable(why.isEmpty() ? QStringLiteral("nothing of the output was changed") : why));
        } else {
            const QString reason = why.isEmpty() ? QStringLiteral("result %1").arg(result) : why;
            std::fprintf(stderr, "halvora: cannot export '%s': %s\n", qPrintable(input), qPrintable(reason));
        }
        std::fflush(stderr);
    };

    if ((line.batchFlags & BatchCreateTour) && line.images.size() >= 2) {
        // The command line has a template here: a tour without one is refused.
        qDebug() << "Export All : Tour Template " << line.templateFile;
        if (inputRow)
            inputRow->setLabel(QCoreApplication::translate("FhGuiMode", "Processing Images"));
        QString why;
        const int result =
            runBatchExport(line.templateFile, projectRow, line.images, line.batchFlags, outputRow, &why);
        report(line.images.join(QStringLiteral(", ")), result, why);
        if (inputRow)
            inputRow->increment();
    } else {
        for (const QString &input : line.inputs) {
            // After Cancel no further input is begun.
            if (canceled())
                break;
            const QFileInfo info(input);
            QString why;
            if (inputRow)
                inputRow->setLabel(QCoreApplication::translate("FhGuiMode", "Processing Input: %1").arg(input));
            if (info.suffix().toLower() == QLatin1String("hlvr")) {
                qDebug() << "Export All: " << input;
                // A stored project is exported as it is; only the wish for no
                // boxes carries over, so nothing stops on a question.
                const int result = runBatchExport(input, projectRow, {}, line.batchFlags & BatchNoGui, outputRow,
                                                  &why);
                report(input, result, why);
            } else if (!line.templateFile.isEmpty()) {
                qDebug() << "Export All : Temp " << line.templateFile;
                const int result = runBatchExport(line.templateFile, projectRow, {input}, line.batchFlags,
                                                  outputRow, &why);
                report(input, result, why);
                if (result != BatchExportOk)
                    break;
            } else {
                // Beside the projects given, as the console says it.
                report(input, BatchExportOpenFailed,
                       !info.exists() ? QStringLiteral("File '%1' does not exist!").arg(input)
                       : line.images.contains(input)
                           ? QStringLiteral("a photo needs a template (-t template.hlvr)")
                           : QStringLiteral("it is neither a project (.hlvr) nor a photo"));
            }
            if (inputRow)
                inputRow->increment();
        }
    }
    if (dialog) {
        if (inputRow)
            inputRow->stop();
        dialog->deleteLater();
    }
    return failures ? 1 : 0;
}

} // namespace

int runGuiMode(int argc, char **argv)
{
    // The preview server takes as many connections as the open-file limit
    // leaves beside the windows: the usual soft limit of 1,024 is raised to
    // what the system allows.
    FhHttpServer::raiseOpenFileLimit();
    registerTourMapDock();
    registerPropertyPanels(&DockWidgetProperties::registerPanel, [](auto c, auto n, QWidget *p) -> QDialog * {
        return new DialogPanoConvert(c, n, p);
    });
    registerOutputPanels(&DockWidgetProperties::registerPanel);
    auto *app = new HalvoraApplication(argc, argv);
    skinVocabularyTables();
    initEnumTables();
    DialogSkin2::installFactory();
    DialogSkin2::setShortcutRegistry(&app->shortcuts());
    DlgPanoMainWindow::setShortcutRegistry(&app->shortcuts());
    DockWidgetAnimation::registerDock();
    DockWidgetOutput::registerDock([] {
        if (auto *app = HalvoraApplication::instance())
            app->ensureHelpServer();
        return qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
    });
    installWindowSeams(app);

    const FhCommandLine line = FhCommandLine::parse(app->arguments().mid(1), FhCommandLine::WindowMode,
                                                    supportedImageSuffixes(), installLogFileMessageHandler);
    // A usage error opens nothing: the entry point refuses it before it
    // comes here, and a caller that starts here directly is refused alike.
    if (!line.error.isEmpty()) {
        delete app;
        return line.refuseUsage();
    }
    line.sayNotices();
    if (line.exportMode) {
        // Export mode runs for nobody at the screen: no question about
        // auto-saved projects may stop it, and it never opens the project
        // window; no event loop follows, so what was left for it goes now.
        app->setSkipCrashRecovery(true);
        const int result = runExportMode(line);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app;
        return result;
    }
    if (line.noWelcome || !line.inputs.isEmpty())
        app->setNoWelcome(true);
    if (!line.unrepresentable.isEmpty())
        FhAsker::warning(QCoreApplication::applicationName(),
                         QCoreApplication::translate("FhGuiMode", "These files have names that are not valid UTF-8 "
                                                                  "and were not opened; rename them to use them: %1")
                             .arg(line.unrepresentable.join(QStringLiteral(", "))));

    // Every skin named opens in an editor of its own; of the other inputs
    // the first opens in the first window, or the images make the nodes of
    // a tour. The application opens a restored auto-saved project of
    // another file beside it, and one of that very file in its place (it is
    // the file and more).
    QStringList skins;
    QStringList others;
    for (const QString &input : line.inputs)
        (QFileInfo(input).suffix().compare(QLatin1String(HlvProjectFile::skinSuffix), Qt::CaseInsensitive) == 0
             ? skins
             : others)
            .append(input);
    const bool oneFile = line.images.size() < 2 && !others.isEmpty();
    QPointer<DlgPanoMainWindow> window = app->newPanoramaWindow(oneFile ? others.constFirst() : QString(), false);
    QPointer<DlgPanoMainWindow> target = window;
    // Photos for a new tour, or a template, never go into restored work:
    // they get a window of their own.
    if (window && !oneFile && app->restoredProjectBackup()
        && (line.images.size() >= 2 || !line.templateFile.isEmpty())) {
        window->show();
        target = app->newPanoramaWindow(QString(), false);
    }
    QStringList notOpened;
    if (line.images.size() >= 2) {
        for (const QString &input : std::as_const(others))
            if (!line.images.contains(input))
                notOpened.append(input);
    } else if (oneFile) {
        notOpened = others.mid(1);
        notOpened.removeAll(line.images.value(0));
    }
    if (target) {
        if (line.images.size() >= 2 && target->dockController())
            target->dockController()->nodeImport().addNodesFromFiles(line.images, {}, false);
        if (!line.templateFile.isEmpty() && target->isUntouched())
            target->openFileByType(QFileInfo(line.templateFile).absoluteFilePath(), QString());
        target->show();
    }
    if (window) {
        for (const QString &skin : std::as_const(skins))
            window->openSkinEditorFile(skin, true);
        if (!notOpened.isEmpty())
            FhAsker::warning(QCoreApplication::applicationName(),
                             QCoreApplication::translate("FhGuiMode", "A window opens one project at a time; these "
                                                                      "files were not opened: %1")
                                 .arg(notOpened.join(QStringLiteral(", "))));
        window->show();
    }
    QObject::connect(app, &QGuiApplication::lastWindowClosed, app, &QCoreApplication::quit);

    if (line.serve && window) {
        window->openWebServer();
        if (auto *server = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
            server && !line.serveFolder.isEmpty())
            server->addBasePath(line.serveFolder);
    }

    const int code = app->exec();
    delete app;
    return code;
}
