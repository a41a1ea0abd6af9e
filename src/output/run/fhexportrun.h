#pragma once
// FhExportRun: one export of a project's outputs, the same for the window's
// Generate and the console's batch export: the checks that must pass before
// anything is written (one ordered list, exportRunChecks()), then each output
// through FhPanoramaExport, under the output guard, reporting as the caller
// asks. Made on the stack for one run; shares the project for the run and
// points at the caller's output items.

#include "fhexportreporting.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class FhExportRun;
class HlvConfigPanoramaOutputItem;

// One check before an export: appends a text for everything that refuses it.
struct FhExportCheck
{
    const char *name;
    std::function<void(const FhExportRun &run, QStringList &refusals)> check;
};

// The checks, in the order they run; a new check is one more entry here.
const QList<FhExportCheck> &exportRunChecks();

// Why an animation output has nothing to render (its sequence is gone,
// holds no clip or lasts no frame); empty when it has.
QString animationSequenceRefusal(const HlvPanoramaProjectSPtr &project, HlvConfigPanoramaOutputItem *item);

class FhExportRun
{
public:
    FhExportRun(HlvPanoramaProjectSPtr project, const QList<HlvConfigPanoramaOutputItem *> &outputs);

    HlvPanoramaProjectSPtr project() const { return m_project; }
    // The outputs this run exports (those gone since are left out).
    QList<HlvConfigPanoramaOutputItem *> outputs() const;
    // Every output of the project: one that is not exported now still has
    // files another may overwrite.
    QList<HlvConfigPanoramaOutputItem *> projectOutputs() const;

    // What refuses the run, every check in order; empty when it may go on.
    QStringList refusals() const;

    // Exports one output of the run: the driver's code (0 generated), and
    // every failure text of it in errors() (the writers' texts included,
    // which fail an output although its code is 0). packagePath asks an
    // HTML5 output for one package file there.
    int exportOutput(HlvConfigPanoramaOutputItem *item, FhProgressSPtr progress, const QString &packagePath,
                     FhExportReporting reporting);
    QStringList errors() const { return m_errors; }
    // What the writers told the author of that output although it stands:
    // shown by the caller when it reports, and never a failure.
    QStringList notices() const { return m_notices; }

    // The files of an output that no other output may write, absolute and
    // clean: its configuration (or image) and the page it writes.
    QStringList writtenFiles(HlvConfigPanoramaOutputItem *item) const;
    // How a message names an output: kind, place in the output list and
    // stored file name, as in "Web output 2 (output-1/pano.xml)".
    QString outputName(HlvConfigPanoramaOutputItem *item) const;

private:
    HlvPanoramaProjectSPtr m_project;
    QList<QPointer<HlvConfigPanoramaOutputItem>> m_outputs;
    QStringList m_errors;
    QStringList m_notices;
};
