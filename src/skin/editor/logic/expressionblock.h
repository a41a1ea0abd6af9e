#pragma once
// The editor of one expression: its condition table with move and remove
// buttons, and under it the value editors of the logic property (none in an
// action filter, logic property 100). Every edit goes at once into the
// shared expression, which belongs to the dialog's working copy.

#include "deltalabel.h"
#include "skinelementlogicexpression.h"
#include "skinmodel2.h"

#include <QLabel>
#include <QPointer>
#include <QWeakPointer>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class DefaultValueSpinBox;
class FhColorButton;
class LogicEditTable;
class SkinTextValueEdit;
class SplitValuesWidget;

class ExpressionBlock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FilterProperty = 100;

    ExpressionBlock(QSharedPointer<SkinModel2> model, QWidget *window, SkinElementLogicExpressionSPtr expression,
                    int property, QWidget *parent);
    ~ExpressionBlock() override;

    SkinElementLogicExpressionSPtr expression() const { return m_expression; }
    QWidget *editorWindow() const { return m_window; }
    LogicEditTable *conditionTable() const { return m_table; }
    bool isFilterMode() const { return m_property == FilterProperty; }
    bool isAdditive() const { return m_additive; }

    // The editors, for the dialogs and tests.
    QWidget *firstValueEditor() const;
    QWidget *secondValueEditor() const;
    DeltaLabel *firstLabel() const { return m_label1; }
    DeltaLabel *secondLabel() const { return m_label2; }
    QLineEdit *firstLineEdit() const { return m_line1; }
    QLineEdit *secondLineEdit() const { return m_line2; }
    DefaultValueSpinBox *firstSpinBox() const { return m_spin1; }
    DefaultValueSpinBox *secondSpinBox() const { return m_spin2; }
    QDoubleSpinBox *singleSpinBox() const { return m_single; }
    QComboBox *choiceBox() const { return m_choice; }
    FhColorButton *colorButton() const { return m_color; }
    SplitValuesWidget *colorSplit() const { return m_colorSplit; }
    SplitValuesWidget *radiusSplit() const { return m_radiusSplit; }
    SkinTextValueEdit *textEdit() const { return m_textEdit; }
    QPushButton *moveUpButton() const { return m_up; }
    QPushButton *moveDownButton() const { return m_down; }
    QPushButton *removeButton() const { return m_remove; }
    QLabel *orLabel() const { return m_or; }

signals:
    void signalMoveUp(ExpressionBlock *exprBlock);
    void signalMoveDown(ExpressionBlock *exprBlock);
    void signalDeleted(ExpressionBlock *exprBlock);
    void signalEdited();

public slots:
    void deleteClicked(bool force);
    void deleteClicked() { deleteClicked(false); }
    void updateButtons();
    void showOrLabel();
    void setLogicMode(bool additiveMode, bool convertValues);

private slots:
    void newValueEdited();
    void emitEdited();
    void moveUpClicked();
    void moveDownClicked();

private:
    void buildValueRow(QGridLayout *grid, int row);
    void showValue();
    QString newValueText() const;
    QList<SkinElementLogicExpressionSPtr> *ownerList() const;

    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window;
    SkinElementLogicExpressionSPtr m_expression;
    int m_property;
    bool m_constructing = true;
    bool m_additive = false;
    LogicEditTable *m_table = nullptr;
    QLabel *m_or = nullptr;
    DeltaLabel *m_label1 = nullptr;
    DeltaLabel *m_label2 = nullptr;
    QLineEdit *m_line1 = nullptr;
    QLineEdit *m_line2 = nullptr;
    SkinTextValueEdit *m_textEdit = nullptr;
    QComboBox *m_choice = nullptr;
    QDoubleSpinBox *m_single = nullptr;
    DefaultValueSpinBox *m_spin1 = nullptr;
    DefaultValueSpinBox *m_spin2 = nullptr;
    FhColorButton *m_color = nullptr;
    SplitValuesWidget *m_colorSplit = nullptr;
    SplitValuesWidget *m_radiusSplit = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_remove = nullptr;
};
// Colour texts of logic values: red, green, blue and alpha joined by "/".
QString logicColorText(const QColor &color);
// Invalid unless the text holds exactly four integer parts.
QColor logicColorFromText(const QString &text);
