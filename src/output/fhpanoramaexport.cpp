#include "fhpanoramaexport.h"

#include "fhasker.h"
#include "fhexportrun.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhnodeimagetexts.h"
#include "fhoutputguard.h"
#include "fhpanoramaexporttexts.h"
#include "fhrunfailure.h"
#include "fhtransformationoutput.h"
#include "fhxmlpanorama.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "htmltemplate.h"
#include "htmltemplatedocument.h"
#include "htmltemplatenames.h"
#include "htmltemplaterun.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

using namespace FhPanoramaExportTexts;

FhPanoramaExport::FhPanoramaExport(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *outputItem)
    : m_project(project), m_outputItem(outputItem)
{
}

FhPanoramaExport::~FhPanoramaExport() = default;

int FhPanoramaExport::exportOutput(FhProgressSPtr progress, const QString &packagePath)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return FhExportResult::ProjectGone;
    m_errors.clear();
    m_notices.clear();
    // Refused before anything is guarded or written, as the export run's
    // checks refuse it; a caller that skipped them gets the same sentence.
    if (const QString refusal = animationSequenceRefusal(project, m_outputItem); !refusal.isEmpty()) {
        m_errors.append(refusal);
        failWithCode(progress, FhExportResult::NoGenerator);
        return FhExportResult::NoGenerator;
    }
    // Unique base names first, so no two nodes write the same files.
    project->updateNodeBaseNames();
    project->startIncludeRun(); // what earlier texts read is not this run's
    FhOutputGuard guard(project.data(), m_outputItem);
    // A folder another run is writing is refused before any picture is
    // remapped: its writers would fail file by file, without a reason.
    if (const QString refusal = guard.failure(); !refusal.isEmpty()) {
        (void)guard.finish(false); // nothing was changed
        m_errors.append(refusal);
        if (m_reporting == FhExportReporting::RunReports)
            FhAsker::warning(QCoreApplication::applicationName(), refusal);
        return FhExportResult::FolderRefused;
    }
    int result = FhExportResult::NoGenerator;
    // Whatever a writer or a worker throws ends this output here, for the
    // window, the console and the batch alike: the guard puts the previous
    // files back, and the author is told which file failed and why.
    try {
        if (qobject_cast<HlvConfigPanoramaOutputThumb *>(m_outputItem))
            result = exportTransformation(progress);
        else if (qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_outputItem))
            result = exportHtml5(progress, packagePath);
        else if (qobject_cast<HlvConfigPanoramaOutputAnimation *>(m_outputItem))
            result = exportAnimation(progress);
    } catch (...) {
        const QString target = m_outputItem ? project->absoluteFilename(
                                                  project->expandFilename(m_outputItem->filename(), true), true)
                                            : project->fileName();
        m_errors.append(FhRunFailure::sentence(std::current_exception(), FhRunFailure::Action::Write, target));
        result = FhExportResult::SaveFailed;
        if (progress)
            progress->setError(m_errors.constLast());
    }
    reportIncludes(*project);
    // A build with files it could not write is no build to keep either.
    const bool cancelled = progress && progress->isCanceled();
    const bool counts = result == FhExportResult::Ok && m_errors.isEmpty() && !cancelled;
    const QString kept = guard.finish(counts);
    // The guard may refuse a run whose writers all succeeded (the tiles'
    // swap file failed beneath them): that run failed too.
    if (counts && !kept.isEmpty())
        result = FhExportResult::SaveFailed;
    if (!kept.isEmpty()) {
        m_errors.append(kept);
        if (m_reporting == FhExportReporting::CallerReports)
            qWarning().noquote() << kept;
        else
            FhAsker::warning(QCoreApplication::applicationName(),
                             cancelled ? tr(generateCancelled) + QLatin1Char('\n') + kept : kept);
    }
    return result;
}

void FhPanoramaExport::reportIncludes(HlvPanoramaProject &project)
{
    // A received project's description can pull any readable file into the
    // published tour: the author sees each one before publishing it.
    const QString folder = QDir::cleanPath(QFileInfo(project.fileName()).absolutePath());
    QStringList included;
    QStringList refused;
    QStringList said;
    for (const FhProject::IncludedFile &file : project.takeIncludeReport()) {
        if (!file.refusal.isEmpty()) {
            refused.append(file.refusal);
            continue;
        }
        included.append(QDir::toNativeSeparators(file.path));
        const QString relative = QDir(folder).relativeFilePath(file.path);
        if (project.fileName().isEmpty() || relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
            said.append(tr(includedOutside).arg(QDir::toNativeSeparators(file.path), QDir::toNativeSeparators(folder)));
    }
    refused.append(project.takePlaceholderRefusals());
    if (!refused.isEmpty()) {
        reportErrors(refused);
        m_errors.append(refused);
    }
    if (!included.isEmpty())
        said.prepend(tr(includedFiles).arg(included.join(QStringLiteral(", "))));
    for (const QString &notice : std::as_const(said)) {
        if (m_notices.contains(notice))
            continue;
        m_notices.append(notice);
        if (m_reporting == FhExportReporting::RunReports)
            FhAsker::warning(QCoreApplication::applicationName(), notice);
    }
}

int FhPanoramaExport::exportHtml5(FhProgressSPtr progress, const QString &packagePath,
                                  QSharedPointer<Skin> skinDocument)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return FhExportResult::ProjectGone;
    if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_outputItem))
        return FhExportResult::NotHtml5;

    QVariantMap variables;
    if (progress) {
        progress->setLabel(tr(webExport));
        progress->start();
    }
    // The levels the tiles kept for this build's small pictures go with it,
    // however it ends.
    const struct KeptLevels
    {
        HlvPanoramaProject &project;
        ~KeptLevels()
        {
            // A preview drawn ahead from them that the page did not take ends first.
            HtmlTemplateDocument::dropPreviewAhead();
            FhNodeImageRenderer::releaseKeptLevels(project);
        }
    } kept{*project};
    const qsizetype said = m_errors.size();
    int result = writeHtml5(project, progress, variables, skinDocument);
    if (progress && progress->isCanceled()) {
        result = FhExportResult::Cancelled;
    } else if (result != 0) {
        // The writer's own sentence says why; a code is for a failure it
        // did not explain.
        if (m_errors.size() == said)
            failWithCode(progress, result);
        else if (progress)
            progress->setError(m_errors.constLast());
    } else {
        if (progress) {
            progress->setLabel(tr(htmlFile));
            progress->increment();
            progress->subFinished();
        }
        if (const FhPanoramaNodeSPtr master = project->masterNode())
            result = createPackage(master, HtmlTemplateNames::html5Folder, variables, packagePath, progress);
        // Only a run that made every file it should replaces the list of
        // what the output made (a roll-back puts the old list back).
        if (result == FhExportResult::Ok && m_errors.size() == said && !(progress && progress->isCanceled())
            && !replaceMadeFiles()) {
            result = FhExportResult::SaveFailed;
            if (progress && !m_errors.isEmpty())
                progress->setError(m_errors.constLast());
        }
    }
    if (progress)
        progress->stop();
    return result;
}

int FhPanoramaExport::createPackage(FhPanoramaNodeSPtr masterNode, const QString &templateKind,
                                    QVariantMap &templateVariables, const QString &packagePath,
                                    FhProgressSPtr progress)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return FhExportResult::ProjectGone;
    if (!masterNode || !m_outputItem)
        return FhExportResult::NoGenerator;
    HlvConfigPanoramaOutputHtml *html = m_outputItem->html();
    if (!html || !html->enabled())
        return FhExportResult::Ok;

    const QDir folder = htmlTemplateDir(templateKind);
    const auto expand = [&masterNode](const QString &name) { return masterNode->expandFilename(name, true); };
    const bool package = !packagePath.isEmpty();
    QString templateFile = htmlTemplateFile(folder, html->htmlTemplate(), package, expand);
    if (!QFileInfo(templateFile).isFile()) {
        // The user's folder has no copy of the built-in template: use the
        // program's own, so a fresh installation still writes its page.
        const QString name = package ? HtmlTemplateNames::packageTemplate : HtmlTemplateNames::pageTemplate;
        if (QFileInfo(templateFile).fileName() == name) {
            builtinHtmlTemplates();
            templateFile = HtmlTemplateNames::builtinFolder + QLatin1Char('/') + name;
        }
    }

    HtmlTemplateRunRequest request;
    request.templateFile = templateFile;
    request.templateFolder = folder.absolutePath();
    request.templateRoot = htmlTemplateDir(QString()).absolutePath();
    request.pageFilePath = expand(html->filename());
    request.packageFilePath = package ? expand(packagePath) : QString();
    request.variables = templateVariables;
    request.storedValues = html->getMap("values");
    const QString configFile = expand(m_outputItem->filename());
    if (!configFile.isEmpty())
        request.outputFolders.append(QFileInfo(configFile).absolutePath());
    request.project = project;
    request.config = masterNode->config();
    request.output = m_outputItem;
    request.progress = progress;

    const HtmlTemplateRunResult run = HtmlTemplateRun::run(request);
    // The package is no published file of the output, but one it made.
    if (run.package && run.code == HtmlTemplateRun::Ok && !run.packageFilePath.isEmpty())
        m_madeBeside.append(run.packageFilePath);
    for (const QString &message : run.messages)
        qDebug().noquote() << message;
    if (run.code != HtmlTemplateRun::Ok) {
        // A template that failed leaves no usable page: the output failed.
        // Named, so that a console run says which template to mend.
        const QString name = QDir::toNativeSeparators(templateFile);
        for (const QString &error : run.errors)
            m_errors.append(run.failedLine > 0 ? tr(templateFailedAtLine).arg(name, QString::number(run.failedLine), error)
                                               : tr(templateFailed).arg(name, error));
        // A package cancelled while it was written is no failure of the
        // template: the run says it was cancelled.
        if (run.errors.isEmpty() && run.code != HtmlTemplateRun::Canceled)
            m_errors.append(tr(templateFailed).arg(name).arg(run.code));
    } else {
        for (const QString &error : run.errors)
            qWarning().noquote() << error;
    }
    return run.code;
}

void FhPanoramaExport::reportErrors(FhXmlPanorama &writer)
{
    reportErrors(writer.errors());
}

void FhPanoramaExport::reportErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    const QString joined = errors.join(QLatin1Char('\n'));
    if (m_reporting == FhExportReporting::CallerReports) {
        qWarning().noquote() << joined;
        return;
    }
    // The asker has no details part: the list follows the summary.
    FhAsker::warning(QCoreApplication::applicationName(),
                     tr(errorsDuringBuild).arg(errors.size()) + QStringLiteral("\n\n") + joined);
}

int FhPanoramaExport::exportTransformation(FhProgressSPtr progress)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return FhExportResult::ProjectGone;
    auto *item = qobject_cast<HlvConfigPanoramaOutputThumb *>(m_outputItem);
    if (!item) {
        if (progress)
            progress->stop();
        return FhExportResult::Ok;
    }

    // A node left without its picture by earlier work is read again, not
    // left out.
    FhNodeImageLoader::readMissingPictures(*project);
    int result = FhExportResult::Ok;
    if (project->isTour() && item->filename().contains(QLatin1Char('$'))) {
        const FhProgressSPtr sub = progress ? progress->subProgress() : FhProgressSPtr();
        const FhPanoramaNodeList nodes = project->nodeList();
        if (progress)
            progress->setMaximum(int(nodes.size()));
        for (const FhPanoramaNodeSPtr &node : nodes) {
            if (progress) {
                progress->setLabel(FhNodeImageTexts::tr(FhNodeImageTexts::nodeLabel).arg(node->nodeTitle(40)));
                progress->increment();
                if (progress->isCanceled())
                    result = FhExportResult::Cancelled;
            }
            if (result == FhExportResult::Ok && !node->isImageNull()) {
                QString why;
                result = transformNode(node, item, sub, &why);
                if (result != FhExportResult::Ok)
                    m_errors.append(why.isEmpty() ? FhNodeImageTexts::tr(FhNodeImageTexts::nodeLabel)
                                                        .arg(node->nodeTitle(40))
                                                  : why);
            } else if (result == FhExportResult::Ok && FhNodeImageLoader::needsPicture(*node)) {
                m_errors.append(tr(noImage).arg(node->nodeTitle(40)));
            }
        }
    } else {
        const FhPanoramaNodeSPtr master = project->masterNode();
        result = FhExportResult::Cancelled;
        QString why;
        if (master && !master->isImageNull()) {
            result = transformNode(master, item, progress, &why);
            if (!why.isEmpty())
                m_errors.append(why);
        } else {
            // A tour's master node holds the outputs, never an image. The
            // person reads why, not a bare error code.
            const QString why = project->isTour() ? tr(masterHasNoImage)
                                                  : tr(noImage).arg(master ? master->nodeTitle(40) : QString());
            m_errors.append(why);
            if (progress) {
                progress->setError(why);
                progress->stop();
            }
            return result;
        }
    }
    if (result != FhExportResult::Ok && !(progress && progress->isCanceled()))
        failWithCode(progress, result);
    if (progress)
        progress->stop();
    return result;
}

void FhPanoramaExport::failWithCode(FhProgressSPtr progress, int code)
{
    // A failure already said in a sentence needs no bare code beside it.
    const QString text = m_errors.isEmpty() ? errorCodeText(code) : m_errors.last();
    if (m_errors.isEmpty())
        m_errors.append(text);
    if (progress && !progress->isCanceled())
        progress->setError(text);
}
