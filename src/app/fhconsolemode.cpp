#include "fhconsolemode.h"

#include "fhasker.h"
#include "fhbatchexport.h"
#include "fhbuiltincontent.h"
#include "fhbuildinfo.h"
#include "fhcommandline.h"
#include "fhconsoleprogress.h"
#include "fhenumtables.h"
#include "fhimagereaderwriter.h"
#include "fhmakerdomain.h"
#include "fhmessagehandlers.h"
#include "fhsettingsrepair.h"
#include "resamplingfilter.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

namespace {

void reportFailure(const QString &input, int result, const QString &why)
{
    const QString reason = why.isEmpty() ? QStringLiteral("result %1").arg(result) : why;
    std::fprintf(stderr, "halvora: cannot export '%s': %s\n", qPrintable(input), qPrintable(reason));
    std::fflush(stderr);
}

} // namespace

int runConsoleMode(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(FhBuildInfo::organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(FhMakerDomain::domain));
    QCoreApplication::setApplicationName(QString::fromLatin1(FhBuildInfo::applicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(FhBuildInfo::version));
    FhSettingsRepair::repairNativeSettings();
    resamplingFilterSetting();
    qInstallMessageHandler(silentMessageHandler);
    // Nobody is there to see a message box: every text the core raises
    // through the asker goes to standard error, one line each.
    FhAsker::setEchoToStderr(true);
#ifdef SIGXFSZ
    // Under a file-size limit a write then fails with an error the outputs
    // report, instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    skinVocabularyTables();
    initEnumTables();
    // A template names a built-in skin by its file name alone, so a first run
    // without a window needs them in the user's skin folders as a window start does.
    copyBuiltinSkins(false, false);
    copyBuiltinSkins(false, true);
    // And the script libraries the writer copies beside a skin that needs them.
    copyBuiltinLibraries(false);

    const FhCommandLine line = FhCommandLine::parse(app.arguments().mid(1), FhCommandLine::ConsoleMode,
                                                    supportedImageSuffixes(), installLogFileMessageHandler);
    // Progress on a terminal only; a pipe or a file gets the failure lines alone.
    const FhProgressSPtr outputProgress = FhConsoleProgress::forStandardError();
    int failures = 0;
    if (line.batchFlags & BatchCreateTour) {
        if (!line.templateFile.isEmpty()) {
            qDebug() << "Export Tour: Template " << line.templateFile;
            QString why;
            const int result = runBatchExport(line.templateFile, {}, line.inputs, line.batchFlags | BatchNoGui,
                                              outputProgress, &why);
            qDebug() << "Result:" << result;
            if (result != BatchExportOk) {
                reportFailure(line.inputs.isEmpty() ? line.templateFile : line.inputs.join(QStringLiteral(", ")),
                              result, why);
                ++failures;
            }
        }
        return failures ? 1 : 0;
    }

    for (const QString &input : line.inputs) {
        const QString suffix = QFileInfo(input).suffix().toLower();
        QString why;
        if (suffix == QLatin1String("hlvr")) {
            qDebug() << "Export All: " << input;
            // A stored project is exported as it is: no other batch flag applies.
            const int result = runBatchExport(input, {}, {}, BatchNoGui, outputProgress, &why);
            if (result != BatchExportOk) {
                reportFailure(input, result, why);
                ++failures;
            }
        } else if (!line.templateFile.isEmpty()) {
            qDebug() << "Export All : Template " << line.templateFile;
            const int result = runBatchExport(line.templateFile, {}, {input}, line.batchFlags | BatchNoGui,
                                              outputProgress, &why);
            if (result != BatchExportOk) {
                // The other inputs are exported all the same; the run still fails.
                reportFailure(input, result, why);
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
