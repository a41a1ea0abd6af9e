#include "fhbatchservices.h"

#include "hlvpanoramaproject.h"

struct FhBatchSession::Private
{
    HlvPanoramaProject project;
};

FhBatchSession::FhBatchSession()
    : d(new Private)
{
}

FhBatchSession::~FhBatchSession() = default;

HlvPanoramaProject *FhBatchSession::project() const
{
    return &d->project;
}

int FhBatchSession::loadNodeImages(FhProgressSPtr progress, QString *errorText)
{
    Q_UNUSED(progress);
    Q_UNUSED(errorText);
    return 0;
}

void FhBatchSession::waitForAllImages()
{
}

void FhBatchSession::linkNodesSpanningTree()
{
}

bool FhBatchSession::exportOutput(HlvConfigPanoramaOutputItem *item, bool noGui, FhProgressSPtr progress,
                                  QString *errorText)
{
    Q_UNUSED(item);
    Q_UNUSED(noGui);
    Q_UNUSED(progress);
    Q_UNUSED(errorText);
    return true;
}
