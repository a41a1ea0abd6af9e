#pragma once
// ConvertToTourCommand: turns a single-panorama project into a tour; undo
// restores the single panorama from the document text kept at construction.
// Holds the project weakly.

#include "hlvpanoramaproject.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ConvertToTourCommand : public QUndoCommand
{
public:
    ConvertToTourCommand(HlvPanoramaProjectSPtr project, bool convertToMaster, QUndoCommand *parent = nullptr);
    ~ConvertToTourCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    bool m_convertToMaster;
    HlvProjectSnapshot m_snapshot;
};
