#pragma once
// FhNodeImport: tour nodes from image and video files: drops, folder scans, files opened
// by type, and the plain add-node slot.
// Callers hold it through the controller's nodeImport(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class FhPanoProjectController;

class FhNodeImport
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhNodeImport(FhPanoProjectController &controller);

    // Adds or fills one node per file in one undo step; the node of the last
    // file handled, null when none was.
    FhPanoramaNodeSPtr addNodesFromFiles(QStringList files, FhProgressSPtr progress, bool fromViewer);
    void addNodesFromPaths(QString folder, FhProgressSPtr progress);
    QStringList collectDroppedImageFiles(QString folder);
    void prepareVideoPanorama(QString &fileName, QString &videoFileName, bool &isVideo3x2);
    // Nodes whose input names a video and no still picture (a project written
    // outside the window, or its still emptied) get the poster the window
    // makes when it opens a video: its first frame, beside it (or the one an
    // earlier run made there). A node whose video is no file keeps none, and
    // the export refuses it by name. The count of nodes given one.
    int givePostersToVideoNodes();
    static bool isVideo3x2(const QString &videoFileName);
    void slotAddNode();
    void slotAddNode(FhPanoramaNodeSPtr newNode);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2);
    void slotAddNode(FhPanoramaNodeSPtr newNode, QString filename, QString videoFilename, bool isVideo3x2,
                     bool replaceInput);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    FhPanoProjectController &m_controller;
};
