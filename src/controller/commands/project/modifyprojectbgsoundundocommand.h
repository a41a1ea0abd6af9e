#pragma once
// ModifyProjectBgSoundUndoCommand, one of the project settings commands.
// Tour-wide settings kept on the master node: the project settings record
// (texts, altitude use, tour language and translations, field-of-view mode),
// the tour's background sound and the cloud project the tour is published
// to. Each command holds the project weakly and owns its old and new state.

#include "fhprojectsettings.h"
#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class FhPanoramaElementPinnedMedia;

class ModifyProjectBgSoundUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newSound; a sound without file name removes the
    // background sound. property is the element property code of the edit.
    ModifyProjectBgSoundUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaElementPinnedMedia *newSound,
                                    int property);
    ~ModifyProjectBgSoundUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    // Level (44) and loop count (45) edits merge.
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const FhPanoramaElementPinnedMedia &sound);

    QWeakPointer<HlvPanoramaProject> m_project;
    int m_property;
    std::unique_ptr<FhPanoramaElementPinnedMedia> m_new;
    std::unique_ptr<FhPanoramaElementPinnedMedia> m_old;
};
