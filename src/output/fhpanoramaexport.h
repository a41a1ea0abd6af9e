#pragma once
// FhPanoramaExport: runs one output item of a project and turns it into
// files: still images of every node (transformation), an HTML5 tour with its
// page or package, or an animation. Only dispatches and reports; the writers
// do the work. Made on the stack for one run; holds the project weakly and
// points at the caller's output item.

#include "fhexportreporting.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

class FhXmlPanorama;
class HlvConfigPanoramaOutputItem;
class Skin;

class FhPanoramaExport : public QObject
{
    Q_OBJECT
public:
    FhPanoramaExport(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *outputItem);
    ~FhPanoramaExport() override;

    // 0 generated; 1 project gone or cancelled; -1 no generator for the item;
    // otherwise the failing step's code. packagePath asks the HTML5 road for
    // one package file there.
    int exportOutput(FhProgressSPtr progress, const QString &packagePath);
    // 2 when the item is no HTML5 output. skinDocument, when set, is an
    // in-memory skin used instead of loading the output's skin file.
    int exportHtml5(FhProgressSPtr progress, const QString &packagePath,
                    QSharedPointer<Skin> skinDocument = QSharedPointer<Skin>());
    int exportAnimation(FhProgressSPtr progress);
    int exportTransformation(FhProgressSPtr progress);
    // The page or package of an HTML5 build from the output's template: 0
    // written, 1 project gone, 22 page not writable, another template step
    // code when the template failed (its texts go to errors()).
    int createPackage(FhPanoramaNodeSPtr masterNode, const QString &templateKind, QVariantMap &templateVariables,
                      const QString &packagePath, FhProgressSPtr progress);
    // The build error summary of a writer: one box through the asker when
    // the run reports, else a warning diagnostic.
    void reportErrors(FhXmlPanorama &writer);
    void reportErrors(const QStringList &errors);

    // Every failure text of the last run (writer errors, template errors,
    // the progress error), oldest first, so a batch caller can name them.
    QStringList errors() const { return m_errors; }
    // What the writers told the author although the output stands (it is
    // kept and counts as done), each text once. The driver shows them
    // itself when the run reports; else the caller does.
    QStringList notices() const { return m_notices; }

    FhExportReporting reporting() const { return m_reporting; }
    void setReporting(FhExportReporting reporting) { m_reporting = reporting; }

private:
    // The HTML5 writer's run; kept apart so the writer is made in one place.
    int writeHtml5(const HlvPanoramaProjectSPtr &project, FhProgressSPtr progress, QVariantMap &variables,
                   QSharedPointer<Skin> skinDocument);
    // Removes what the output's last run that counted made and this run
    // did not, and keeps the list of what this one made: the files of a
    // mode, level, preview, smaller copy or package no longer chosen go.
    // False, with the error, when that could not be done.
    bool replaceMadeFiles();
    void failWithCode(FhProgressSPtr progress, int code);
    // The files the project's include directives named during the run: the
    // refused ones as errors, the others named in one notice, with a notice
    // for each that lies outside the project's folder; and the texts whose
    // placeholders were refused, as errors.
    void reportIncludes(HlvPanoramaProject &project);

    QWeakPointer<HlvPanoramaProject> m_project;
    HlvConfigPanoramaOutputItem *m_outputItem = nullptr;
    FhExportReporting m_reporting = FhExportReporting::RunReports;
    QStringList m_errors;
    QStringList m_notices;
    // What this HTML5 run made beside its registered files (hidden records,
    // the package), and the configuration file its list is kept beside.
    QStringList m_madeBeside;
    QString m_configurationPath;
};
