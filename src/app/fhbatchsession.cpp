#include "fhbatchsession.h"

#include "fhasker.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhloadthreadwork.h"
#include "fhnodeimport.h"
#include "fhnodeinputreader.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaexport.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>

namespace {

// A sink whose sub-task sink is real, so the error text of a node's load
// (which goes to the sub-task sink) reaches the batch.
class CollectingProgress : public FhProgress
{
public:
    CollectingProgress() : m_sub(new FhProgress) {}
    FhProgressSPtr subProgress() override { return m_sub; }
    QString subError() const { return m_sub->error(); }

private:
    FhProgressSPtr m_sub;
};

// Whether the asker was told the text already.
bool isTold(const QString &text)
{
    const QList<FhAsker::Request> seen = FhAsker::recorded();
    return std::any_of(seen.cbegin(), seen.cend(),
                       [&](const FhAsker::Request &request) { return request.text == text; });
}

} // namespace

struct FhBatchSession::Private
{
    QSharedPointer<FhPanoProjectController> controller;
    // The notices said in this run (tell()).
    QSet<QString> warned;
};

FhBatchSession::FhBatchSession()
    : d(new Private)
{
    // The project reaches node images through the backend; it must be in
    // place before the first project exists.
    FhNodeImageBackend::install();
    d->controller = QSharedPointer<FhPanoProjectController>(new FhPanoProjectController(nullptr));
}

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) \
    || __has_feature(leak_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

std::atomic<bool> leaveToExit{false};
} // namespace

void FhBatchSession::leaveNextProjectToExit()
{
    leaveToExit = !sanitized;
}

FhBatchSession::~FhBatchSession()
{
    if (!leaveToExit.exchange(false))
        return;
    if (HlvPanoramaProject *p = project(); p && p->loadQueue())
        p->loadQueue()->stop();
    // Never freed: the process ends next.
    new QSharedPointer<FhPanoProjectController>(d->controller);
}

HlvPanoramaProject *FhBatchSession::project() const
{
    return d->controller->project().data();
}

int FhBatchSession::givePostersToVideoNodes() { return d->controller->nodeImport().givePostersToVideoNodes(); }

HlvPanoramaProjectSPtr FhBatchSession::sharedProject() const
{
    return d->controller->project();
}

int FhBatchSession::loadNodeImages(FhProgressSPtr progress, QString *errorText)
{
    HlvPanoramaProject *p = project();
    QSharedPointer<CollectingProgress> collecting;
    if (!progress) {
        collecting.reset(new CollectingProgress);
        progress = collecting;
    }
    // Nodes whose tiles are rendered straight from their files are not
    // decoded up front; whatever else needs their pixels queues them.
    const int result = FhNodeImageLoader::loadNodeImages(*p, true, progress, true);
    if (result != 0 && errorText) {
        QString text = collecting ? collecting->subError() : QString();
        if (text.isEmpty())
            text = progress->error();
        if (!text.isEmpty())
            *errorText = text;
    }
    return result;
}

bool FhBatchSession::tell(const QString &notice)
{
    if (d->warned.contains(notice))
        return false;
    d->warned.insert(notice);
    FhAsker::warning(QCoreApplication::applicationName(), notice);
    return true;
}

bool FhBatchSession::waitForAllImages(QString *errorText, FhProgressSPtr stop)
{
    HlvPanoramaProject *p = project();
    FhNodeImageLoader::waitForAllImages(*p, stop, true);
    if (stop && stop->isCanceled())
        return true; // the caller stops; nothing failed

    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        // A picture nearly 2:1 that the exact rule makes a cylinder is not
        // shown as a sphere without a word (the sentence names the file).
        const QString notice = FhNodeImageLoader::projectionNotice(*node);
        if (!notice.isEmpty())
            tell(notice);
        // Whichever road decoded the node (loaded, or its faces read straight
        // from the file while its tiles were written), once; an output may
        // have said it already among its notices.
        for (const QString &damaged : FhNodeImageLoader::readWarningTexts(*node)) {
            if (!isTold(damaged))
                tell(damaged);
        }
    }
    QStringList failed;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (node->config() && !node->inputFilename(true).isEmpty() && !FhNodeImageLoader::isLoaded(*node)
            && (!FhNodeImageLoader::takesStreamedRoad(*node) || FhNodeImageLoader::lastLoadResult(*node) != 0)) {
            // With the reason: what the file is (a folder, a pipe, another
            // kind) or the codec's word where the decode gave one.
            const QSharedPointer<HlvPanorama> panorama = node->panorama();
            const FhImageSPtr image = panorama ? panorama->image() : FhImageSPtr();
            const QString why = FhNodeInputReader::unreadableReason(node->inputFilename(true), image.data());
            QString line = QStringLiteral("the image '%1' could not be loaded").arg(node->inputFilename(true));
            if (!why.isEmpty())
                line += QStringLiteral(": ") + why;
            failed.append(line);
        }
    // A patch whose picture cannot be read fails the run as its photo would.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        failed += node->patchFailures();
    if (failed.isEmpty())
        return true;
    if (errorText)
        *errorText = failed.join(QStringLiteral("; "));
    return false;
}

QString FhBatchSession::linkNodesSpanningTree()
{
    // Without a window the asker records what it is asked; what the linking
    // adds there tells whether it gave up.
    const qsizetype before = FhAsker::recorded().size();
    d->controller->slotLinkNodesSpanningTree();
    const QList<FhAsker::Request> seen = FhAsker::recorded();
    for (qsizetype i = before; i < seen.size(); ++i) {
        if (seen[i].icon == FhAsker::Warning || seen[i].icon == FhAsker::Critical)
            return seen[i].text.simplified();
    }
    return QString();
}
