#pragma once
// What one batch export needs of the layers below: its own controller and
// project, the node image load, automatic linking and the output driver.
// Lives for one call; releases everything when it goes.

#include "fhprogress.h"

#include <QScopedPointer>
#include <QString>

class HlvPanoramaProject;
class HlvConfigPanoramaOutputItem;

class FhBatchSession
{
public:
    FhBatchSession();
    ~FhBatchSession();

    HlvPanoramaProject *project() const;
    // 0, or the largest failure code of the node image loads; errorText gets its message.
    int loadNodeImages(FhProgressSPtr progress, QString *errorText);
    void waitForAllImages();
    void linkNodesSpanningTree();
    // Runs one output through the output driver; false when it reported failure.
    bool exportOutput(HlvConfigPanoramaOutputItem *item, bool noGui, FhProgressSPtr progress, QString *errorText);

private:
    struct Private;
    QScopedPointer<Private> d;
};
