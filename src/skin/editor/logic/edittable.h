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

    // Possible action targets, rebuilt by slotUpdateEditTable.
    QStringList elementIds;
    QStringList mapElementIds;
    QStringList valueElementIds;
    QStringList soundIds;
    QStringList mediaIds;
    QStringList streamingVideoIds;
    QStringList nodeMediaIds;
    QStringList tourMapIds;
    QStringList variableNames;
    QStringList sequenceTitles;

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

    QWeakPointer<SkinModel2> m_model;
    QWidget *m_editorWindow;
};
