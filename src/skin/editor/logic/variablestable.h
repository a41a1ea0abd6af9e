#pragma once
// The skin's variables as a row table: name, type, initial value, expose
// flag, description and source, with a logic block per variable. The table
// never changes a variable: every edit leaves as a request carrying the
// variable and a modified copy (the receiver owns the copy), and the table
// looks its variables up by row each time, since an edit replaces the
// object behind a row. The skin model is held weakly.

#include "fhedittable.h"
#include "skinelementlogicblock.h"
#include "skinmodel2.h"
#include "skinvariable.h"

#include <QPixmap>
#include <QWeakPointer>

class EditTableComboBox;
class EditTableDoubleSpinBox;
class EditTableLineEdit;
class LogicEditor;

// A new variable with every field of `variable`, sharing its logic block.
SkinVariable *copySkinVariable(const SkinVariable &variable);

class VariablesTable : public FhEditTable
{
    Q_OBJECT
public:
    VariablesTable(QWeakPointer<SkinModel2> model, QWidget *window, QWidget *parent);
    ~VariablesTable() override;

    QList<SkinVariable *> getSelectedVariables() const;
    void selectVariable(SkinVariable *variable);
    // The first "var%1" (1, 2, 3, ...) that no skin variable bears.
    QString newVariableName() const;
    void chooseVariableSource(int row);

    // The editors, for tests.
    EditTableLineEdit *nameEditor() const { return m_name; }
    EditTableComboBox *typeEditor() const { return m_type; }
    EditTableDoubleSpinBox *numberEditor() const { return m_number; }
    EditTableComboBox *trueFalseEditor() const { return m_trueFalse; }
    EditTableLineEdit *textEditor() const { return m_text; }
    EditTableLineEdit *descriptionEditor() const { return m_description; }
    int variableRowCount() const { return rowCount; }
    int editedRow() const { return m_editedRow; }
    // The logic block editor while it runs, else null.
    LogicEditor *runningLogicEditor() const { return m_logicEditor; }

    QString cellText(int row, int column) override;
    QPixmap cellPixmap(int row, int column, int &placement, QString &toolTip) override;
    int cellCheckState(int row, int column) override;

signals:
    void signalCreateVariable(SkinVariable *variable);
    void signalModifyVariable(SkinVariable *variable, SkinVariable *modified);
    void signalDeleteVariable(SkinVariable *variable);
    void signalDeleteAllVariables();
    void signalRearrangeVariable(int oldIndex, int newIndex);
    void signalFindVariable(SkinVariable *variable, bool rename);
    void signalCutCopy(bool cut);
    void signalPaste();
    void signalCreateVariableLogicBlock(SkinVariable *variable, SkinElementLogicBlockSPtr lb);
    void signalModifyVariableLogicBlock(SkinVariable *variable, SkinElementLogicBlockSPtr lb);
    void signalRemoveVariableLogicBlock(SkinVariable *variable);

public slots:
    void slotUpdateEditTable();
    void showContextMenu(const QPoint &pos) override;

protected:
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void pixmapClicked(int row, int column) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotNameEdited();
    void slotTypeEdited();
    void slotInitValueEdited();
    void slotDescriptionEdited();
    void emitCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void emitModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    void emitRemoveLogicBlock(SkinElementLogicBlockSPtr lb);

private:
    SkinVariable *variableAt(int row) const;
    void placeEditor(QWidget *editor, int row, int column);
    void placeEditors();
    void openLogicEditor(int row);
    void requestModify(SkinVariable *variable, SkinVariable *copy);

    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window;
    int m_editedRow = -1;
    EditTableLineEdit *m_name = nullptr;
    EditTableComboBox *m_type = nullptr;
    EditTableDoubleSpinBox *m_number = nullptr;
    EditTableComboBox *m_trueFalse = nullptr;
    EditTableLineEdit *m_text = nullptr;
    EditTableLineEdit *m_description = nullptr;
    LogicEditor *m_logicEditor = nullptr;
    QPixmap m_userData;
    QPixmap m_hotspot;
    QPixmap m_animation;
    QPixmap m_logic;
    QPixmap m_logicActive;
    QPixmap m_logicAdditive;
    QPixmap m_warning;
};
