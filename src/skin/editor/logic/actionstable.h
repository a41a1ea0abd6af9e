#pragma once
// The actions of the element being edited: source, type, a one-line summary
// of the parameters and the target, with warnings for missing variables and
// targets. Double-click or the add row opens the action editor; skin
// elements and sounds dropped on a row become its target. Every change
// leaves as a request signal; the receiver builds the undo command.

#include "edittable.h"
#include "skinelementaction.h"

#include <QPixmap>

// Action types whose target is a skin element, and those that act on a sound or medium.
bool actionTypeTakesElement(int type);
bool actionTypeTakesSound(int type);

inline constexpr const char *kSkinElementMime = "halvora/skinelement";
inline constexpr const char *kSkinSoundMime = "halvora/skinsound";

class ActionEditor;

class ActionsTable : public EditTable
{
    Q_OBJECT
public:
    ActionsTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent = nullptr);

    void setElement(SkinElementSPtr element);
    QList<SkinElementActionSPtr> getSelectedActions() const;
    // The editor dialog while it runs, else null.
    ActionEditor *runningEditor() const { return m_editor; }

    QString cellText(int row, int column) override;
    QPixmap cellPixmap(int row, int column, int &placement, QString &toolTip) override;

signals:
    void signalCreateAction(SkinElementSPtr element, SkinElementActionSPtr action);
    void signalModifyAction(SkinElementSPtr element, SkinElementActionSPtr action, int row);
    void signalRearrangeAction(SkinElementSPtr element, SkinElementActionSPtr action, int newIndex);
    void signalDeleteAction(SkinElementSPtr element, SkinElementActionSPtr action);

public slots:
    void slotUpdateEditTable() override;
    void editRow(int row);

private slots:
    void slotSendCommitAction(SkinElementActionSPtr action);

protected:
    bool isModifiersTable() const override { return false; }
    void activateRow(int row) override { editRow(row); }
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellHovered(int row, int column) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    SkinElementActionSPtr actionAt(int row) const;
    QString parametersText(const SkinElementAction &action) const;

    QWeakPointer<SkinModel2> m_model;
    QPixmap warningPixmap;
    ActionEditor *m_editor = nullptr;
};
