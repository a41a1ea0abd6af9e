#pragma once
// FhNewOutput: an output of the Output dock's Add menu made whole before its
// create command runs: its first values (a web output's page values from its
// page template, its tile size, ...) and a folder and file names of its own,
// so outputs never overwrite each other and one undo takes the whole
// creation back. The dock passes in what the settings say; nothing here reads
// them. The item made belongs to the caller until its command takes it.

#include "hlvpanoramaproject.h"

#include <QDomElement>
#include <QString>
#include <QVariant>

class HlvConfigPanoramaOutputItem;

// What the settings say about new outputs.
struct FhNewOutputDefaults
{
    bool htmlEnabled = true;               // a page beside an output that has one
    QString folder = QStringLiteral("output");
    QString file = QStringLiteral("pano"); // the file name before "_<n>" and the suffix
    QVariant transformationFormat;         // the stored default of the format box; "png" when invalid
    QVariant transformationType;           // the stored default of the type box; the item's own when invalid
};

class FhNewOutput
{
public:
    FhNewOutput(HlvPanoramaProjectSPtr project, FhNewOutputDefaults defaults);

    // A new output of the element name ("htmlcss", "thumb" or "animation")
    // over element, a new element of the project's document, with its first
    // values and names; null for another name or without a project.
    HlvConfigPanoramaOutputItem *make(const QString &name, const QDomElement &element) const;

    // A path expanded as the Output dock shows it: against the current node,
    // else the first one, else the project; unexpanded before the first save.
    static QString expandFilename(HlvPanoramaProject &project, const QString &path);

    // The output folder for a new output: outFolder unless a folder of that
    // name is on disk or another output (not item) writes there, else
    // baseOutPath with "-1", "-2" ... Relative to the project file once saved.
    void uniqueOutputFolder(QString &outFolder, const QString &baseOutPath,
                            const HlvConfigPanoramaOutputItem *item) const;

private:
    void setInitValues(HlvConfigPanoramaOutputItem *newOutput) const;
    void setNames(HlvConfigPanoramaOutputItem *item, const QString &name) const;

    HlvPanoramaProjectSPtr m_project;
    FhNewOutputDefaults m_defaults;
};
