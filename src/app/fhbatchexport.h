#pragma once
// Batch export: opens a project, or fills a template project with input images
// (one panorama, or a tour of one node per input), optionally links and saves it,
// then runs every output of the project.

#include "fhprogress.h"

#include <QString>
#include <QStringList>

enum FhBatchExportResult {
    BatchExportOk = 0,
    BatchExportCancelled = -10,
    BatchExportOutputFailed = -20, // an output ran and reported failure
    BatchExportLinkFailed = -30,   // automatic linking was asked for and gave up; the outputs are written
    BatchExportRefused = -40,      // a check before the export refused it; nothing written
    BatchExportOpenFailed = -100,
    // any other value: the largest failure code of loading the node images
};

// errorText, when given, receives one line saying what failed (for
// BatchExportLinkFailed: why the nodes were not linked, "no GPS data" when
// too few of them have a position).
int runBatchExport(const QString &fileName, FhProgressSPtr progress, const QStringList &inputFiles,
                   int batchFlags, FhProgressSPtr outputProgress, QString *errorText = nullptr);

// Photos exported one by one with one template, each as a project beside
// the photo: a sentence naming two of them (and the folder) when both would
// write one output folder, else empty (stored projects among the inputs
// are left out). Asked before the first export, so nothing is written.
QString batchOutputClash(const QString &templateFile, const QStringList &inputs);

// QuickTime VR movies handed over by the callers: opens the new-project template
// and writes nothing. Always 0.
int openQtvrMovie(const QString &fileName, FhProgressSPtr progress);

// The project file name for a tour of several inputs: "tour.hlvr" in the first
// input's folder, else "tour_%1.hlvr" with the first free number.
QString batchTourFileName(const QString &firstInput);
