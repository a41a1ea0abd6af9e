/*
 * Puts the questions and results of an export run before the user, as message boxes built from the
 * lists and flags passed in. confirmOverwrite belongs before the run, and its answer decides
 * whether the run starts. reportRun belongs after it and picks showRefusals or showExportErrors by
 * the result code. No state is kept between calls here. The literals stay inside QT_TRANSLATE_NOOP
 * with the DockWidgetOutput context so that Qt's tools can extract them, while dockTr takes them
 * at run time.
 */
#include "fhoutputbuildreports.h"
#include "fhoutputdocktext.h"
#include "fhsettings.h"

#include "fhasker.h"
#include "fhmessagebox.h"
#include "fhpanoramaexporttexts.h"
#include "fhprogressdialog.h"
#include "fhprogresswidget.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

using FhOutputDockText::dockTr;

using FhOutputDockText::warningTitle;

} // namespace

// Asks at most one question for the whole list, and returns true unasked when the setting is off
// or no listed file exists. With a.png, b.png and c.mp4 listed and only the two images on disk,
// the search from the back skips c.mp4 and asks about b.png alone; a Yes then stands for a.png as
// well.
bool FhOutputBuildReports::confirmOverwrite(const QStringList &files)
{
    if (!FhSettings::value(FhSettingKeys::output::confirmoverwrite))
        return true;
    // The last one named: an animation's video rather than one of its frames.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (!QFileInfo::exists(*it))
            continue;
        return FhAsker::question(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Create Output")),
                                 dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                                          "This will recreate and overwrite the file '%1'! Do you want "
                                                          "to continue?"))
                                     .arg(QFileInfo(*it).fileName()),
                                 FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::Yes) == FhAsker::Yes;
    }
    return true;
}

void FhOutputBuildReports::showRefusals(const QStringList &refusals)
{
    FhAsker::warning(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Create Output")),
                     dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "The output was not generated:\n\n%1"))
                         .arg(refusals.join(QLatin1Char('\n'))));
}

void FhOutputBuildReports::showExportErrors(const QStringList &errors, const QStringList &notices, bool cancelled)
{
    // The sentence that the earlier output was kept is told, not counted.
    QStringList failures;
    // Collects what is told without counting as a failure: first the sentences about a kept
    // earlier output, then the notices.
    QStringList told;
    for (const QString &error : errors)
        (FhPanoramaExportTexts::isPreviousKeptNotice(error) ? told : failures).append(error);
    told += notices;
    // Without failures there are three outcomes. Nothing told means no box, even after a cancel.
    // Something told after a finished run makes a plain warning. Something told after a cancel
    // goes on to the full box below, so that the cancel itself is mentioned.
    if (failures.isEmpty() && (!cancelled || told.isEmpty())) {
        if (!told.isEmpty())
            FhAsker::warning(QCoreApplication::applicationName(), told.join(QStringLiteral("\n\n")));
        return;
    }
    // Every failure, each with its reason; a long list scrolls in the box,
    // which copies it for the author to pass on.
    const QString summary = cancelled ? FhPanoramaExportTexts::tr(FhPanoramaExportTexts::generateCancelled)
                                      : FhPanoramaExportTexts::tr(FhPanoramaExportTexts::errorsDuringBuild)
                                            .arg(failures.size());
    // The count covers failures only: three errors, one of them the sentence about the kept
    // output, are announced as 2. After a cancel the heading carries no count, but any failures
    // are still listed under it.
    QString text = summary;
    if (!failures.isEmpty())
        text += QStringLiteral("\n\n") + failures.join(QLatin1Char('\n'));
    if (!told.isEmpty())
        text += QStringLiteral("\n\n") + told.join(QStringLiteral("\n\n"));
    FhAsker::Request request;
    request.icon = FhAsker::Warning;
    request.title = QCoreApplication::applicationName();
    request.text = text;
    request.offersCopy = true;
    FhAsker::ask(request);
}

// The two warnings are independent, so one build can raise both, the maps first. They only inform:
// nothing is returned that could stop the build.
void FhOutputBuildReports::showWebBuildWarnings(const FhOutputGeneration::WebBuildWarnings &warnings)
{
    if (warnings.mapsWithoutKey)
        FhMessageBox::showOnce(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                                        "This skin contains map elements which are using the Google Maps API, but a "
                                                        "Google Maps API key has not been applied.\nThese maps will not work without "
                                                        "a valid Google Maps API key.")),
                               QStringLiteral("htmlskin"));
    // Flat panoramas have no single-resolution web form: one warning per flat node.
    for (int i = 0; i < warnings.flatNodesWithoutLevels; ++i)
        FhAsker::warning(warningTitle(),
                         dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                                  "This project contains flat panoramas and 'Single Res' in the Image panel has "
                                                  "been selected.\nWeb output of flat panoramas does not support 'Single Res'.")));
}

// Only shows the box; the caller has to end the run itself, as FhOutputAnimationRun::run does by
// returning 1.
void FhOutputBuildReports::refuseMissingFrames()
{
    FhAsker::Request request;
    request.icon = FhAsker::Critical;
    request.title = warningTitle();
    request.text = dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                            "'Generate video file' is selected for this output!\nFrames are missing to "
                                            "successfully generate the video.\nTherefore the output is cancelled."));
    request.buttons = FhAsker::Ok;
    request.defaultButton = FhAsker::Ok;
    FhAsker::ask(request);
}

// Merges two sources of errors, the progress panel first. With A and B in the panel and B and C in
// the generation, the report lists A, B and C, so an error known to both is counted once. The
// panel may be null, and then the generation's errors stand alone.
void FhOutputBuildReports::reportRun(FhProgressDialog &dialog, const FhOutputGeneration &generation, int result)
{
    QStringList errors = dialog.panel() ? dialog.panel()->errors() : QStringList();
    for (const QString &error : generation.errors())
        if (!errors.contains(error))
            errors.append(error);
    // Hidden before any box opens, because the caller may have made the progress window modal and
    // it would otherwise stay up behind the report.
    dialog.hide();
    // A refused folder reports the generation's own errors and leaves the merged list unused.
    if (result == FhExportResult::FolderRefused)
        showRefusals(generation.errors());
    else
        showExportErrors(errors, generation.notices(), generation.wasCancelled());
}
