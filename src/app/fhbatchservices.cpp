#include "fhbatchservices.h"

#include "fhasker.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "hlvpanoramaproject.h"

#include <QFileInfo>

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

} // namespace

struct FhBatchSession::Private
{
    QSharedPointer<FhPanoProjectController> controller;
};

FhBatchSession::FhBatchSession()
    : d(new Private)
{
    // The project reaches node images through the backend; it must be in
    // place before the first project exists.
    FhNodeImageBackend::install();
    d->controller = QSharedPointer<FhPanoProjectController>(new FhPanoProjectController(nullptr));
}

FhBatchSession::~FhBatchSession() = default;

HlvPanoramaProject *FhBatchSession::project() const
{
    return d->controller->project().data();
}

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

bool FhBatchSession::waitForAllImages(QString *errorText)
{
    HlvPanoramaProject *p = project();
    FhNodeImageLoader::waitForAllImages(*p, FhProgressSPtr(), true);
    QStringList failed;
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (node->config() && !node->inputFilename(true).isEmpty() && !FhNodeImageLoader::isLoaded(*node)
            && (!FhNodeImageLoader::takesStreamedRoad(*node) || FhNodeImageLoader::lastLoadResult(*node) != 0))
            failed.append(node->inputFilename(true));
    if (failed.isEmpty())
        return true;
    if (errorText) {
        QStringList lines;
        for (const QString &name : std::as_const(failed))
            lines.append(QStringLiteral("the image '%1' could not be loaded").arg(name));
        *errorText = lines.join(QStringLiteral("; "));
    }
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
