#pragma once
// ModifyOutputUndoCommand, one of the output commands.
// Output list edits. The outputs are the item views of the master node's
// output view, each over one child element of "output"; these commands move
// whole item views (with their elements) in and out of the list instead of
// copying values. A command owns an item view while it is out of the list
// and deletes it with itself then.

#include "hlvpanoramaproject.h"
#include <QDomNode>
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaOutputItem;

class ModifyOutputUndoCommand : public QUndoCommand
{
public:
    // oldItem is the live item, newItem a view over a changed deep copy of
    // its element; property is the code of the changed setting.
    ModifyOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *oldItem,
                            HlvConfigPanoramaOutputItem *newItem, int property, QUndoCommand *parent = nullptr);
    // Deletes whichever of the two item views is out of the project.
    ~ModifyOutputUndoCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // Puts in at the index in place of out (found again at the index when the
    // list was built anew); true when it did. Logs as signature.
    // in's names are relative to inUnder; out's become relative to outUnder,
    // the project's file as it is when it goes out.
    bool swapIn(QPointer<HlvConfigPanoramaOutputItem> &in, QPointer<HlvConfigPanoramaOutputItem> &out,
                const QString &inUnder, QString &outUnder,
                const char *signature);

    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QPointer<HlvConfigPanoramaOutputItem> m_old;
    QPointer<HlvConfigPanoramaOutputItem> m_new;
    int m_property;
    bool m_owned = true;
    int m_index = -1;
    QString m_filename;
    // The project file the names of the view out of the project are
    // relative to (each view's own while it is out).
    QString m_oldUnder;
    QString m_newUnder;
};
