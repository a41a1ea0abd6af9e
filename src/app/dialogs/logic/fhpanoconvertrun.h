#pragma once
// FhPanoConvertRun: rewrites the input images of tour nodes into another
// panorama layout (equirectangular, a single-image cube layout or six face
// files) and points each node at its new files, all in one undo macro
// "Convert Input" of the project controller. The converter dialog fills the
// options from its controls and runs it on the GUI thread with its progress
// rows; questions and messages go through FhAsker. Holds the controller
// weakly and the nodes strongly for one run.

#include "fhpanoprojectcontroller.h"
#include "fhprogress.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct FhPanoConvertOptions
{
    int code = 7;         // layout (ThumbnailType): 7, 8, 9, 10, 11, 14, 15, 19 or 21
    int faceNameSet = 0;  // index into cubeFaceNameSets() for code 19
    int size = 0;         // cube face edge or equirectangular width; 0 is automatic
    QString outputText;   // output name, placeholders allowed
    int quality = 90;     // JPEG quality
    bool applyPatches = true;
    bool applyLeveling = true;
    bool swapEyes = false; // "Swap Left/Right" (stereo panoramas only)
    bool usePi = true;     // automatic sizes divide by pi instead of 4
};

class FhPanoConvertRun
{
    Q_DECLARE_TR_FUNCTIONS(DialogPanoConvert)
public:
    enum Outcome {
        Refused,   // a check failed (its warning was shown); nothing changed
        Cancelled, // stopped after a node; what was converted stays
        Completed, // every node handled
        Failed,    // out of memory or a file could not be written
    };

    FhPanoConvertRun(FhPanoProjectControllerSPtr controller, FhPanoramaNodeSPtr dialogNode,
                     FhPanoramaNodeList nodes, FhPanoConvertOptions options);

    // Checks the request, then converts node after node. nodeRow is the
    // progress row of the nodes; its sub-row carries the work of one node and
    // the errors of nodes that were skipped or failed. Without a row, errors
    // show as critical messages.
    Outcome run(FhProgressSPtr nodeRow);
    // The checks alone (run() makes them when they were not made): false
    // after their warning, with nothing changed.
    bool prepare();

    // The automatic size of a node: for cube faces the even equirectangular
    // width 2 * floor(face * k / 2), for a cylinder the full width
    // 360 / hfov * width, else the face edge width / k; k is pi or 4.
    static int autoOutputSize(const FhPanoramaNodeSPtr &node, bool usePi);
    // The same rule from the panorama's type (HlvPanorama::Type), main image
    // width, first face width and horizontal field of view.
    static int autoOutputSize(int panoramaType, int imageWidth, int faceWidth, double hfov, bool usePi);
    // The six face files of path P: P's folder, base name + suffix i + "." + suffix.
    static QStringList faceFileNames(const QString &path, int faceNameSet);
    // The input type a written layout is read back as.
    static int inputTypeForCode(int code);
    // The path with every backslash turned into a slash, whatever the platform.
    static QString forwardSlashes(QString text);

private:
    // The converted node's files are written; false after a write error.
    bool writeOutput(const FhPanoramaNodeSPtr &node, FhPanoInput &input, PanoInputPropertySet &codes,
                     const QString &path, FhProgressSPtr work, bool *outOfMemory);
    void reportError(const QString &text, FhProgressSPtr work);
    // The files the node would write, absolute with forward slashes.
    QStringList outputPaths(const FhPanoramaNodeSPtr &node, QString *path) const;

    QWeakPointer<FhPanoProjectController> m_controller;
    FhPanoramaNodeSPtr m_dialogNode;
    FhPanoramaNodeList m_nodes;
    FhPanoConvertOptions m_options;
    QString m_fileNamePart;  // O: the name part, expanded per node
    QString m_fixedFolder;   // F: empty means each node's own input folder
    bool m_prepared = false;
};
