#pragma once
// The condition table of one expression: a row per condition with its
// trigger, comparison, compare value and the operation that joins it to the
// next one. It edits the expression's conditions in place (the enclosing
// dialog decides what is committed) and reports every change with
// signalEdited. The skin model is held weakly; the expression is shared.

#include "fhedittable.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinmodel2.h"
#include "skinvariable.h"

#include <QPixmap>
#include <QWeakPointer>

class QMenu;
class EditTableComboBox;
class EditTableDoubleSpinBox;
class EditTableLineEdit;
class ExpressionBlock;

class LogicEditTable : public FhEditTable
{
    Q_OBJECT
public:
    LogicEditTable(QSharedPointer<SkinModel2> model, ExpressionBlock *host);
    ~LogicEditTable() override;

    void setExpression(SkinElementLogicExpressionSPtr expression);
    SkinElementLogicExpressionSPtr expression() const { return m_expression; }

    // The editors, for the enclosing forms and their tests.
    QMenu *triggerMenu() const { return m_triggerMenu; }
    EditTableComboBox *comparisonEditor() const { return m_comparison; }
    EditTableComboBox *operationEditor() const { return m_operation; }
    EditTableComboBox *valueListEditor() const { return m_valueList; }
    EditTableDoubleSpinBox *numberEditor() const { return m_number; }
    EditTableLineEdit *textEditor() const { return m_text; }
    int editedRow() const { return m_editedRow; }
    int conditionRowCount() const { return rowCount; }

    // The comparison ids a trigger offers, in list order; empty: no editor.
    // `variableType` and `placeholder` matter only for triggers 18 and 30.
    static QList<int> comparisonSet(int trigger, int variableType = 1, const QString &placeholder = QString());

    QString cellText(int row, int column) override;
    QPixmap cellPixmap(int row, int column, int &placement, QString &toolTip) override;

signals:
    void signalEdited();

public slots:
    void showContextMenu(const QPoint &pos) override;

protected:
    void activateRow(int row) override;
    void deleteRow(int row) override;
    void moveRow(int from, int to) override;
    void cellClicked(int row, int column) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotTriggerEdited();
    void slotComparisonEdited();
    void slotValueEdited();
    void slotOperationEdited();
    void showContextMenuPlaceholders(const QPoint &pos);
    void slotInsertPlaceholder(const QString &placeholder);

private:
    enum ValueKind { NoValue, NumberValue, TextValue, ListValue, YesNoValue, TagsValue, LanguageValue };
    void buildTriggerMenu();
    SkinElementLogicConditionSPtr conditionAt(int row) const;
    void placeEditor(QWidget *editor, int row, int column);
    void placeEditors();
    void refreshRows();
    void copyConditions(bool cut);
    void pasteConditions();
    // The kind of value editor the condition uses (a variable's by its type).
    ValueKind valueKind(const SkinElementLogicCondition &condition, SkinVariable **variable = nullptr) const;
    void configureNumber(const SkinElementLogicCondition &condition);
    bool anyEditorVisible() const;

    QWeakPointer<SkinModel2> m_model;
    ExpressionBlock *m_host;
    SkinElementLogicExpressionSPtr m_expression;
    int m_editedRow = -1;
    QMenu *m_triggerMenu = nullptr;
    QMenu *m_mouseMenu = nullptr;
    QMenu *m_clonerMenu = nullptr;
    QMenu *m_hotspotMenu = nullptr;
    QAction *m_activeEntry = nullptr;
    QAction *m_visitedEntry = nullptr;
    EditTableComboBox *m_comparison = nullptr;
    EditTableComboBox *m_operation = nullptr;
    EditTableComboBox *m_valueList = nullptr;
    EditTableDoubleSpinBox *m_number = nullptr;
    EditTableLineEdit *m_text = nullptr;
    QPixmap m_warning;
    bool m_numberShown = false;
    bool m_valueIsNumber = false;
    // The value editor opened last, until its value is committed.
    ValueKind m_openValue = NoValue;
};
