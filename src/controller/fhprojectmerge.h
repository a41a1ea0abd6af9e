#pragma once
// FhProjectMerge: merging the nodes and maps of another project file into the open one.
// Callers hold it through the controller's projectMerge(); every edit is
// pushed on its undo stack. GUI thread only.

#include "fhprogress.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QString>

class FhPanoProjectController;

class FhProjectMerge
{
    // The controller's texts keep their translation context.
    Q_DECLARE_TR_FUNCTIONS(FhPanoProjectController)

public:
    explicit FhProjectMerge(FhPanoProjectController &controller);

    void addProject(FhProgressSPtr progress, QString fileName);

private:
    // The controller's project, asked at each edit.
    HlvPanoramaProjectSPtr project() const;
    FhPanoProjectController &m_controller;
};
