#pragma once
// ModifyFloorplanUndoCommand: changes one property of a tour map, chosen by
// a map property code (also the merge id). Owns its old and new map records;
// the map item stays the project's and is held by a guarded pointer.

#include "fhmap.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include <memory>

class HlvConfigPanoramaFloorplanItem;

class ModifyFloorplanUndoCommand : public QUndoCommand
{
public:
    // Takes ownership of newMap; captures the map's old values and its
    // "lastmodified" from the item. code: the MapProperty code of the edit.
    ModifyFloorplanUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaFloorplanItem *item, FhMap *newMap,
                               int code);
    ~ModifyFloorplanUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    // North (3), scale (11), output quality (13) and maximum zoom (19) edits
    // of the same map merge.
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(const FhMap &applied, const FhMap &previous, bool redoing);

    QWeakPointer<HlvPanoramaProject> m_project;
    QPointer<HlvConfigPanoramaFloorplanItem> m_item;
    int m_code;
    std::unique_ptr<FhMap> m_new;
    std::unique_ptr<FhMap> m_old;
    QDateTime m_oldLastModified;
};
