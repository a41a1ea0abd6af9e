#pragma once
// What one batch export needs of the layers below: its own project
// controller and project, the node image load and automatic linking (the
// outputs go through the export run). Lives for one call; owns the
// controller (which owns the project) and releases everything when it goes.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QScopedPointer>
#include <QString>


class FhBatchSession
{
public:
    FhBatchSession();
    ~FhBatchSession();

    HlvPanoramaProject *project() const;
    // The posters of the video nodes without a still picture, made as the
    // window makes them (FhPanoProjectController::givePostersToVideoNodes).
    int givePostersToVideoNodes();
    HlvPanoramaProjectSPtr sharedProject() const;
    // 0, or the largest failure code of the node image loads; errorText gets
    // the message of the load that failed (naming its file). Nodes that take
    // the streamed road are opened but not decoded.
    int loadNodeImages(FhProgressSPtr progress, QString *errorText);
    // Returns once no node waits in the load queue, or once stop reports
    // cancelled; false when a node's pixels failed to load, in the queue or
    // streamed (errorText names it).
    bool waitForAllImages(QString *errorText = nullptr, FhProgressSPtr stop = {});
    // Says a notice of the run (a photo's projection, its damaged data, an
    // output's notice) through the asker, once for the whole run whoever
    // found it: false when it was said already.
    bool tell(const QString &notice);
    // Links the nodes; the text of the first warning or error the linking
    // raised through the asker (it could not link), empty when none.
    QString linkNodesSpanningTree();

    // The console's last export: the process ends right after it, and
    // freeing a large model then costs seconds for nothing. The next session
    // to end stops its project's load thread and leaves the rest to the
    // process's exit; its outputs are committed and closed by then. Builds
    // with a sanitizer free everything all the same, so that their leak
    // checks keep their meaning.
    static void leaveNextProjectToExit();

private:
    struct Private;
    QScopedPointer<Private> d;
};
