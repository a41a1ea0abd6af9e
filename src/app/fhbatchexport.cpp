#include "fhbatchexport.h"

#include "fhasker.h"
#include "fhbatchsession.h"
#include "fhcommandline.h"
#include "fhexportrun.h"
#include "fhimage.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"
#include "fhoutputguard.h"
#include "fhpanoramaexporttexts.h"
#include "fhpanoramanode.h"
#include "fhprogressstop.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "fhwritejournal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// A node whose pixels failed in the load queue counts as a failed image load.
constexpr int BatchExportImageFailed = 1;

// The template's input type as exported: "unknown" (or nothing) becomes "auto".
int exportedInputType(const HlvConfigPanoramaInput *input)
{
    const QString type = input->getString("type");
    if (type.isEmpty() || type == QLatin1String("unknown"))
        return InputTypeAuto;
    return input->inputType();
}

// More than one node with a picture, every picture file present and at least
// one of them not failed (once the queue is done: read, or read while its
// tiles are written): the tour can be built without the unreadable ones.
bool isTourWithSomePictureRead(const HlvPanoramaProject &project, bool queueDone)
{
    int withPicture = 0;
    bool someRead = false;
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        const QString file = node->config() ? node->inputFilename(true) : QString();
        if (file.isEmpty())
            continue;
        if (!QFileInfo::exists(file))
            return false;
        ++withPicture;
        if (FhNodeImageLoader::lastLoadResult(*node) == 0
            && (!queueDone || FhNodeImageLoader::isLoaded(*node) || FhNodeImageLoader::takesStreamedRoad(*node)))
            someRead = true;
    }
    return withPicture > 1 && someRead;
}

// Automatic linking needs a position for at least two nodes.
bool hasTooFewGeoNodes(const HlvPanoramaProject &project)
{
    int located = 0;
    for (const FhPanoramaNodeSPtr &node : project.nodeList())
        located += node->hasGeoLocation() ? 1 : 0;
    return located <= 1;
}

// The six files of the cube-face set that a square picture belongs to, as
// the node load takes them; empty when it belongs to none.
QStringList squareFaceSet(const FhPanoramaNode &node, const QString &file)
{
    FhImage header;
    if (!header.loadMetadata(file) || header.width() != header.height())
        return {};
    QStringList faces;
    for (const QString &face : node.cubeFaceFilenames(file, true))
        faces.append(QFileInfo(node.expandFilename(face, true)).absoluteFilePath());
    return faces.size() >= 6 ? faces : QStringList();
}

// The faces missing from the cube-face sets that two or more of the inputs
// belong to (by name, square pictures): such a set is one cube, and a face
// it lacks is said as the project road says a missing file, instead of each
// face being read as a panorama of its own.
QStringList missingFaces(const FhPanoramaNode &node, const QStringList &inputs)
{
    QStringList given;
    for (const QString &input : inputs)
        given.append(QFileInfo(input).absoluteFilePath());
    QStringList missing;
    for (const QString &input : std::as_const(given)) {
        FhImage header;
        // A face of a whole set is that set's (another naming may match it too).
        if (!header.loadMetadata(input) || header.width() != header.height()
            || node.cubeFaceFilenames(input, true).size() >= 6)
            continue;
        // Of the namings the picture fits, the one that most inputs share.
        const QStringList names = node.cubeFaceFilenames(input, false);
        QStringList best;
        qsizetype bestGiven = 1;
        for (qsizetype k = 0; k + 6 <= names.size(); k += 6) {
            QStringList set;
            for (qsizetype j = k; j < k + 6; ++j)
                set.append(QFileInfo(node.expandFilename(names.at(j), true)).absoluteFilePath());
            const qsizetype shared =
                std::count_if(set.cbegin(), set.cend(), [&](const QString &f) { return given.contains(f); });
            if (shared > bestGiven) {
                best = set;
                bestGiven = shared;
            }
        }
        for (const QString &face : std::as_const(best))
            if (!QFileInfo::exists(face) && !missing.contains(face))
                missing.append(face);
    }
    return missing;
}

// The template made the project of one photo, as a stored project beside
// the photo would be: named after it, the photo its input.
void fillWithOnePhoto(HlvPanoramaProject *project, HlvConfigPanorama *master, const QString &photo)
{
    HlvConfigPanoramaInput *input = master->input();
    if (exportedInputType(input) == InputTypeAuto)
        input->setInputType(InputTypeAuto);
    const QFileInfo info(photo);
    project->setFileName(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".hlvr"));
    input->setFilename(project->relativeFilename(info.absoluteFilePath()));
}

// Where an output of the project writes: its file name with the
// placeholders expanded, made absolute against the project.
QString outputPath(HlvPanoramaProject *project, const QString &outputName)
{
    return project->absoluteFilename(project->expandFilename(outputName, true), true);
}

// A node with a picture that was not read (or failed while its tiles were
// written).
bool isUnread(const FhPanoramaNode &node)
{
    if (!node.config() || node.inputFilename(true).isEmpty())
        return false;
    return FhNodeImageLoader::lastLoadResult(node) != 0
           || !(FhNodeImageLoader::isLoaded(node) || FhNodeImageLoader::takesStreamedRoad(node));
}

// A tour kept without its unreadable pictures holds nothing of them: the
// folders and the mark of an unfinished set that their tiles' run left,
// below each such node's own part of the tile names, go. The run wrote a
// fresh folder: all of it is the run's.
void removeTilesOfUnreadNodes(HlvPanoramaProject *project, const QList<QPointer<HlvConfigPanoramaOutputItem>> &outputs)
{
    for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
        if (!isUnread(*node))
            continue;
        for (const QPointer<HlvConfigPanoramaOutputItem> &item : outputs) {
            if (!qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item.data()) || item->getString("filename").isEmpty())
                continue;
            const QString pattern = item->levelTileFilename();
            const QString names = node->expandPlaceholders(pattern);
            const QString fixed = names.left(names.indexOf(QLatin1Char('%')));
            const qsizetype slash = fixed.lastIndexOf(QLatin1Char('/'));
            // A part of the names that is not the node's own is not removed.
            if (slash <= 0 || pattern.startsWith(fixed.left(slash + 1)))
                continue;
            const QDir output(QFileInfo(outputPath(project, item->getString("filename"))).absolutePath());
            const QString folder = QDir::cleanPath(output.absoluteFilePath(fixed.left(slash)));
            if (!folder.startsWith(QDir::cleanPath(output.absolutePath()) + QLatin1Char('/')))
                continue;
            QDir(folder).removeRecursively();
            for (QString up = QFileInfo(folder).absolutePath(); up.size() > output.absolutePath().size();
                 up = QFileInfo(up).absolutePath())
                if (!QDir().rmdir(up))
                    break;
        }
    }
}

// The run's failure, then what became of the previous output. The guard's
// sentence leads with the journal's failure (refused, full), which the
// run's own first failure already names or follows from: it is not said
// twice.
QString withPreviousKept(const QString &failure, QString kept, const QString &journalFailure)
{
    const QString repeated = journalFailure + QStringLiteral("; ");
    if (!failure.isEmpty() && !journalFailure.isEmpty() && kept.startsWith(repeated))
        kept = kept.mid(repeated.size());
    return kept.isEmpty() ? failure : failure + QStringLiteral("; ") + kept;
}

} // namespace

QString batchTourFileName(const QString &firstInput)
{
    const QString folder = QFileInfo(firstInput).absolutePath();
    QString name = folder + QStringLiteral("/tour.hlvr");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = folder + QStringLiteral("/tour_%1.hlvr").arg(n);
    return name;
}

int runBatchExport(const QString &fileName, FhProgressSPtr progress, const QStringList &inputFiles,
                   int batchFlags, FhProgressSPtr outputProgress, QString *errorText)
{
    QString lastError;
    FhBatchSession session;
    HlvPanoramaProject *project = session.project();
    QObject::connect(project, &HlvPanoramaProject::showErrorMessage, project,
                     [&lastError](const QString &message, bool) { lastError = message; });

    project->open(fileName, {}, QString());
    if (!project->masterNode()) {
        if (errorText)
            *errorText = lastError.isEmpty() ? QStringLiteral("cannot open project '%1'").arg(fileName) : lastError;
        return BatchExportOpenFailed;
    }
    HlvConfigPanorama *master = project->masterNode()->config();
    // A tour's own nodes would be exported and the photos never read.
    if (project->isTour() && !inputFiles.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("the template '%1' is a tour; photos take a template of one panorama")
                             .arg(fileName);
        return BatchExportOpenFailed;
    }

    FhPanoramaNodeList newNodes;
    if (inputFiles.size() == 1) {
        fillWithOnePhoto(project, master, inputFiles.first());
    } else if (inputFiles.size() > 1) {
        project->setFileName(batchTourFileName(inputFiles.first()));
        const int inputType = exportedInputType(master->input());
        project->convertToTour(true);
        FhPanoramaNodeSPtr node = project->nodeAt(0);
        if (const QStringList missing = missingFaces(*node, inputFiles); !missing.isEmpty()) {
            QStringList texts;
            for (const QString &face : missing)
                texts.append(QStringLiteral("a cube face is missing: ")
                             + FhNodeImageTexts::tr(FhNodeImageTexts::fileMissing).arg(QDir::toNativeSeparators(face)));
            if (errorText)
                *errorText = texts.join(QStringLiteral("; "));
            return BatchExportRefused;
        }
        project->setCurrentNode(node);
        QStringList faceFiles;
        for (int i = 0; i < inputFiles.size(); ++i) {
            // The faces of a set an earlier input opened are that input's
            // node, as when the files are dropped on the window.
            const QString absolute = QFileInfo(inputFiles.at(i)).absoluteFilePath();
            if (faceFiles.contains(absolute))
                continue;
            faceFiles += squareFaceSet(*node, absolute);
            // Every input gets a node of its own, a repeated one included, so no
            // input takes over another's node.
            if (!newNodes.isEmpty()) {
                node = project->createNode();
                project->setCurrentNode(node);
            }
            HlvConfigPanoramaInput *input = node->config()->input();
            input->setFilename(project->relativeFilename(QFileInfo(inputFiles.at(i)).absoluteFilePath()));
            input->setInputType(inputType);
            newNodes.append(node);
        }
    }

    // The outputs exported at the end are the template's. A tour conversion
    // moves them into the new master node's view (the first node's view is
    // rebuilt without them), so they are taken from the master as it is now.
    QList<QPointer<HlvConfigPanoramaOutputItem>> outputs;
    if (project->masterNode() && project->masterNode()->config()) {
        for (HlvConfigPanoramaOutputItem *item : project->masterNode()->config()->output()->items())
            outputs.append(item);
    }

    // The checks the window's Generate runs as well, before anything is
    // loaded or written.
    QList<HlvConfigPanoramaOutputItem *> exported;
    for (const QPointer<HlvConfigPanoramaOutputItem> &item : std::as_const(outputs))
        if (item && !item->getString("filename").isEmpty())
            exported.append(item);
    // A run that would write nothing did not do what was asked of it.
    if (exported.isEmpty() && !(batchFlags & BatchCreateProjectFile)) {
        if (errorText)
            *errorText = QStringLiteral("the project '%1' has no output with a file name: there is nothing to write")
                             .arg(fileName);
        return BatchExportRefused;
    }
    // The elements go back into the project as the window's Generate puts
    // them there: a hotspot of an older file without a link type gets the
    // one its address gives, and with it its skin id in the tour.
    project->writeElementsToConfig();
    // A transition without a start of the zoom after it gets the one the
    // window's output panel fills in when it shows the output.
    // (The master of a tour made from the photos is another than the template's.)
    HlvConfigPanorama *tourMaster = project->masterNode() ? project->masterNode()->config() : nullptr;
    for (HlvConfigPanoramaOutputItem *item : std::as_const(exported)) {
        HlvConfigPanoramaOutputTransition *transition = nullptr;
        if (auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
            transition = html->transition();
        else if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
            transition = animation->transition();
        if (!transition)
            continue;
        int fovMode = FovModeDiagonal;
        if (transition->zoomAfterInFov() == -1.0f && tourMaster && tourMaster->projectSettings())
            fovMode = tourMaster->projectSettings()->fovMode();
        transition->completeZoomStarts(fovMode);
    }
    // A node of a video without its still picture is given its poster, as
    // the window gives it one; one that cannot have it is refused below.
    session.givePostersToVideoNodes();
    FhExportRun run(session.sharedProject(), exported);
    if (const QStringList refused = run.refusals(); !refused.isEmpty()) {
        if (errorText)
            *errorText = refused.join(QStringLiteral("; "));
        return BatchExportRefused;
    }

    // Cancel, or a stop of the whole process, is taken in every phase: while
    // the photos load, while their pixels are awaited, during and after each
    // output. Before the outputs nothing of the output was touched.
    const auto stopped = [&progress, &outputProgress] {
        return (progress && progress->isCanceled()) || (outputProgress && outputProgress->isCanceled())
               || fhIsStopRequested();
    };
    const auto cancelledBeforeWriting = [errorText] {
        if (errorText)
            *errorText = QStringLiteral("nothing of the output was changed");
        return BatchExportCancelled;
    };
    // The wait for the pictures polls this sink: the caller's, else one
    // that reports the process's stop.
    const FhProgressSPtr waitSink = progress ? progress : FhProgressSPtr(new FhProgress);

    // The output folders are held before any picture is read, for as long
    // as the run goes (a folder another run holds is waited for, or
    // refused). The outputs count only once the last picture is known to be
    // read: until then what they replace is kept.
    FhOutputGuard guard(project, nullptr);
    for (HlvConfigPanoramaOutputItem *item : std::as_const(outputs))
        guard.addOutput(project, item);
    // A stop while it waited for a folder is a stop, not a refusal.
    if (stopped())
        return cancelledBeforeWriting();
    if (const QString refusal = guard.failure(); !refusal.isEmpty()) {
        if (errorText)
            *errorText = refusal;
        return BatchExportOutputFailed;
    }

    int loadResult = session.loadNodeImages(progress, &lastError);
    if (stopped())
        return cancelledBeforeWriting();
    // A tour is still built when some of its pictures exist but cannot be
    // read: every other node goes out, the bad ones without tiles, and the
    // run fails naming them. A missing input stops the run as before.
    QString unreadNodes;
    if (loadResult != 0 && isTourWithSomePictureRead(*project, false)) {
        unreadNodes = lastError;
        loadResult = 0;
    }
    if (loadResult == 0) {
        for (const FhPanoramaNodeSPtr &node : project->nodeList()) {
            if (!newNodes.contains(node))
                continue;
            node->importImageMetadata();
            node->expandUserdata();
        }
        // Pixels that fail in the load queue fail the export as well: no
        // output is written from a node without its image, unless the tour
        // has others to build.
        const bool allRead = session.waitForAllImages(&lastError, waitSink);
        if (stopped())
            return cancelledBeforeWriting();
        if (!allRead) {
            if (isTourWithSomePictureRead(*project, true))
                unreadNodes = lastError;
            else
                loadResult = BatchExportImageFailed;
        }
    }
    QString linkFailure;
    if (batchFlags & BatchAutoLink) {
        linkFailure = session.linkNodesSpanningTree();
        project->writeElementsToConfig();
        if (stopped())
            return cancelledBeforeWriting();
    }
    if (loadResult != 0) {
        if (errorText)
            *errorText = lastError.isEmpty() ? QStringLiteral("the node images could not be loaded") : lastError;
        return loadResult;
    }
    if (progress) {
        progress->start();
        progress->setMaximum(int(outputs.size()));
    }
    int result = BatchExportOk;
    // The run's first failure, "output '<file>': <why>", and how many came
    // after it: one line, whose reason is the first failure's own.
    QString firstFailed;
    qsizetype moreFailed = 0;
    for (int i = 0; i < outputs.size(); ++i) {
        if (progress)
            progress->setValue(i);
        if (stopped()) {
            result = BatchExportCancelled;
            break;
        }
        HlvConfigPanoramaOutputItem *item = outputs.at(i);
        if (!item)
            continue;
        const QString outputName = item->getString("filename");
        if (outputName.isEmpty())
            continue;
        const QString path = outputPath(project, outputName);
        if (progress)
            progress->setLabel(QCoreApplication::translate("Main", "Exporting %1").arg(QFileInfo(path).fileName()));
        QCoreApplication::processEvents();
        // The writers list files they could not write or copy without failing
        // the build itself; the console must not call such an output done.
        // The notices are the run's to say, in the window too: what the
        // photos' outputs share, and what the loading told, is said once.
        const FhExportReporting reporting =
            (batchFlags & BatchNoGui) ? FhExportReporting::CallerReports : FhExportReporting::RunReportsFailures;
        const int code = run.exportOutput(item, outputProgress, QString(), reporting);
        // A Cancel pressed while the output's last step ran (the page, which
        // turns no event loop) waits in the queue: it is taken now, before
        // the output counts as done.
        QCoreApplication::processEvents();
        // An output stopped part-way is no failure of its own: the run was canceled.
        if (stopped()) {
            result = BatchExportCancelled;
            break;
        }
        // What the author is told of a sound output leaves it done; nobody
        // else says it, once for every output that shares it.
        // (A picture's projection, told when it loaded, is not said again;
        // nor, on the console, what another part said through the asker.)
        QStringList told;
        for (const FhAsker::Request &request : FhAsker::recorded())
            told.append(request.text);
        for (const QString &notice : run.notices())
            if (!told.contains(notice))
                session.tell(notice);
        if (code != 0 || !run.errors().isEmpty()) {
            QStringList texts;
            for (const QString &text : run.errors())
                texts.append(text.simplified());
            texts.removeDuplicates();
            if (texts.isEmpty())
                texts.append(QStringLiteral("result %1").arg(code));
            if (firstFailed.isEmpty())
                firstFailed = QStringLiteral("output '%1': %2").arg(path, texts.takeFirst());
            moreFailed += texts.size();
        }
    }
    if (progress)
        progress->stop();
    // One rule for every failure, as for the window's Generate: a run that
    // fails leaves the previous output as it was and says so. Only a tour
    // written into a fresh folder without its unreadable pictures stays,
    // the line naming them.
    QString failure;
    bool partialTour = false;
    // A stop that came while the last output was written stops the run too.
    if (stopped())
        result = BatchExportCancelled;
    if (result == BatchExportOk && !session.waitForAllImages(&lastError)) {
        // A node read only while its tiles were written fails the run as a
        // load that failed up front does.
        result = BatchExportImageFailed;
        failure = lastError;
        partialTour = isTourWithSomePictureRead(*project, true);
    } else if (result == BatchExportOk && !unreadNodes.isEmpty()) {
        result = BatchExportImageFailed;
        failure = unreadNodes;
        partialTour = true;
    } else if (result == BatchExportOk && !firstFailed.isEmpty()) {
        result = BatchExportOutputFailed;
        failure = firstFailed + FhPanoramaExportTexts::moreFailuresText(moreFailed);
    } else if (result == BatchExportOk && !guard.failure().isEmpty()) {
        // Said by the guard's sentence below.
        result = BatchExportOutputFailed;
    }
    if (result != BatchExportOk) {
        const bool keepPartial = partialTour && !guard.replacesEarlierFiles();
        const QString journalFailure = FhWriteJournal::active() ? FhWriteJournal::active()->failure() : QString();
        if (keepPartial)
            removeTilesOfUnreadNodes(project, outputs);
        const QString kept = guard.finish(keepPartial);
        if (keepPartial)
            failure += QStringLiteral("; the other nodes of the tour were written");
        if (errorText)
            *errorText = failure.isEmpty() ? kept : withPreviousKept(failure, kept, journalFailure);
        return result;
    }
    // The project file belongs to the run: written only once the outputs
    // count, and a project file that cannot be written fails the run and
    // leaves the previous output as it was.
    if (batchFlags & BatchCreateProjectFile) {
        if (project->writeProjectFile(project->fileName()) != 0) {
            const QString journalFailure = FhWriteJournal::active() ? FhWriteJournal::active()->failure() : QString();
            const QString kept = guard.finish(false);
            if (errorText)
                *errorText = withPreviousKept(lastError.isEmpty()
                                                  ? QStringLiteral("cannot write project file '%1'").arg(project->fileName())
                                                  : lastError,
                                              kept, journalFailure);
            return BatchExportOutputFailed;
        }
    }
    guard.finish(true);
    // A tour built without its links is kept as the run said: the outputs
    // are still written without links, but the run did not do what was
    // asked of it: the caller says what happened.
    if (!linkFailure.isEmpty()) {
        if (errorText)
            *errorText = hasTooFewGeoNodes(*project) ? QStringLiteral("no GPS data") : linkFailure;
        result = BatchExportLinkFailed;
    }
    return result;
}

QString batchOutputClash(const QString &templateFile, const QStringList &inputs)
{
    QStringList photos;
    for (const QString &input : inputs)
        if (QFileInfo(input).suffix().toLower() != QLatin1String("hlvr") && !photos.contains(input))
            photos.append(input);
    if (photos.size() < 2)
        return QString();
    FhBatchSession session;
    HlvPanoramaProject *project = session.project();
    project->open(templateFile, {}, QString());
    // A template that cannot be used is said for each photo by its export.
    if (!project->masterNode() || !project->masterNode()->config() || project->isTour())
        return QString();
    const QList<HlvConfigPanoramaOutputItem *> items = project->masterNode()->config()->output()->items();
    QHash<QString, QString> writer; // what an output writes -> the photo written there
    for (const QString &photo : std::as_const(photos)) {
        fillWithOnePhoto(project, project->masterNode()->config(), photo);
        for (HlvConfigPanoramaOutputItem *item : items) {
            const QString name = item ? item->getString("filename") : QString();
            if (name.isEmpty())
                continue;
            // A page's tour fills its folder (tiles named by the template's
            // node ids); an image or a video is its one file.
            const QString path = outputPath(project, name);
            const QString written =
                qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item) ? QFileInfo(path).absolutePath() : path;
            const QString earlier = writer.value(written);
            if (!earlier.isEmpty() && earlier != photo)
                return QStringLiteral("'%1' and '%2' would both be exported into '%3' by the template '%4'; "
                                      "nothing was written: give its output a name with $n (the photo's name), "
                                      "or export the photos in separate runs")
                    .arg(earlier, photo, written, templateFile);
            writer.insert(written, photo);
        }
    }
    return QString();
}

int openQtvrMovie(const QString &fileName, FhProgressSPtr progress)
{
    Q_UNUSED(fileName);
    if (progress) {
        progress->setMaximum(6);
        progress->setValue(progress->value() + 1);
    }
    {
        HlvPanoramaProject project;
        project.open(QString::fromLatin1(HlvProjectFile::newProjectResource), {}, QString());
        if (progress)
            progress->setValue(progress->value() + 1);
    }
    return 0;
}
