#pragma once
// What the actions and modifiers tables of the element property panel share:
// the copy, cut, paste and delete-all menu, the canvas highlight while the
// pointer moves over the rows, and the lists of possible action targets
// that the action editor fills its choices from. The skin model is held
// weakly; the tables never change it, every edit leaves as a request signal.

#include "fhedittable.h"
#include "skinmodel2.h"

#include <QStringList>
#include <QWeakPointer>

class EditTable : public FhEditTable
{
    Q_OBJECT
public:
    EditTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent = nullptr);

    SkinElementSPtr element() const { return m_element; }
    QSharedPointer<SkinModel2> model() const { return m_model.toStrongRef(); }
    QWidget *editorWindow() const { return m_editorWindow; }
    // The row an editor dialog is open for (the row count for a new entry).
    int editedRow() const { return m_editedRow; }
    int tableRowCount() const { return rowCount; }

    // Possible action targets, as they are when asked for.
    const QStringList &elementIds() { return targets(m_elementIds); }
    const QStringList &mapElementIds() { return targets(m_mapElementIds); }
    const QStringList &valueElementIds() { return targets(m_valueElementIds); }
    const QStringList &soundIds() { return targets(m_soundIds); }
    const QStringList &mediaIds() { return targets(m_mediaIds); }
    const QStringList &streamingVideoIds() { return targets(m_streamingVideoIds); }
    const QStringList &nodeMediaIds() { return targets(m_nodeMediaIds); }
    const QStringList &tourMapIds() { return targets(m_tourMapIds); }
    const QStringList &variableNames() { return targets(m_variableNames); }
    const QStringList &sequenceTitles() { return targets(m_sequenceTitles); }

signals:
    void signalCutCopy(bool cut);
    void signalPaste();
    void signalDeleteActionsModifiers(bool modifiers);

public slots:
    virtual void slotUpdateEditTable();
    void showContextMenu(const QPoint &pos) override;

protected:
    virtual void cellHovered(int row, int column);
    // The clipboard documents the table pastes and its delete-all entry.
    virtual bool isModifiersTable() const = 0;
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

    SkinElementSPtr m_element;
    int m_editedRow = -1;

private:
    void rebuildTargetLists();
    // The list, rebuilt first when the skin changed since.
    const QStringList &targets(const QStringList &list);

    QStringList m_elementIds;
    QStringList m_mapElementIds;
    QStringList m_valueElementIds;
    QStringList m_soundIds;
    QStringList m_mediaIds;
    QStringList m_streamingVideoIds;
    QStringList m_nodeMediaIds;
    QStringList m_tourMapIds;
    QStringList m_variableNames;
    QStringList m_sequenceTitles;
    bool m_targetsStale = true;

    QWeakPointer<SkinModel2> m_model;
    QWidget *m_editorWindow;
};
