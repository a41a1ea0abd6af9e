#pragma once
// The modal "Logic Block Settings" dialog: edits a private deep copy of one
// logic block of an element or of a skin variable (its expressions, mode and
// transition) and hands that copy out on OK (create or modify) or Delete
// (remove); Cancel discards it. The skin model is held weakly.

#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinmodel2.h"
#include "skinvariable.h"

#include <QDialog>
#include <QPointer>
#include <QWeakPointer>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ExpressionBlock;

class LogicEditor : public QDialog
{
    Q_OBJECT
public:
    LogicEditor(QSharedPointer<SkinModel2> model, SkinElementSPtr element, SkinVariable *variable, int property,
                bool isNew, QWidget *parent);
    ~LogicEditor() override;

    SkinElementLogicBlockSPtr workingBlock() const { return m_block; }
    bool isModified() const { return m_modified; }
    // The property panel sets it when the block goes to all selected elements.
    void setModified(bool modified) { m_modified = modified; }

    const QList<ExpressionBlock *> &expressionBlocks() const { return m_blocks; }
    // Expression editors in their on-screen order.
    QList<ExpressionBlock *> expressionBlocksInLayout() const;
    QPushButton *addButton() const { return m_add; }
    QComboBox *modeSelector() const { return m_mode; }
    QLabel *defaultValueLabel() const { return m_defaultLabel; }
    QWidget *defaultValueDisplay() const { return m_defaultDisplay; }
    QGroupBox *transitionGroup() const { return m_transition; }
    QCheckBox *transitionEnabledBox() const { return m_enabled; }
    QDoubleSpinBox *durationBox() const { return m_duration; }
    QComboBox *easingBox() const { return m_easing; }
    QDoubleSpinBox *delayBox() const { return m_delay; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *pasteButton() const { return m_pasteButton; }

    void updateMoveButtons();

signals:
    void signalCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void signalModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    void signalRemoveLogicBlock(SkinElementLogicBlockSPtr lb);

private slots:
    void addClicked();
    void accept() override;
    void buttonClicked(QAbstractButton *button);
    void slotEdited();
    void slotDeleted(ExpressionBlock *exprBlock);
    void slotMoveUp(ExpressionBlock *exprBlock);
    void slotMoveDown(ExpressionBlock *exprBlock);
    void slotTransitionChanged();
    void slotCopyLogicBlock();
    void slotPasteLogicBlock();
    void slotToggleLogicMode();

private:
    ExpressionBlock *addExpressionBlock(const SkinElementLogicExpressionSPtr &expression);
    void moveBlock(ExpressionBlock *exprBlock, int delta);
    void buildDefaultValueRow(QLayout *groupLayout);
    void fitDisplayWidth(QWidget *display, QWidget *editor) const;

    QWeakPointer<SkinModel2> m_model;
    QWidget *m_window;
    SkinElementSPtr m_element;
    SkinVariable *m_variable;
    int m_property;
    SkinElementLogicBlockSPtr m_block;
    QList<ExpressionBlock *> m_blocks;
    QPointer<ExpressionBlock> m_lastCreated;
    QVBoxLayout *m_expressionLayout = nullptr;
    QPushButton *m_add = nullptr;
    QComboBox *m_mode = nullptr;
    QLabel *m_defaultLabel = nullptr;
    QWidget *m_defaultDisplay = nullptr;
    QGroupBox *m_transition = nullptr;
    QCheckBox *m_enabled = nullptr;
    QDoubleSpinBox *m_duration = nullptr;
    QComboBox *m_easing = nullptr;
    QDoubleSpinBox *m_delay = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_pasteButton = nullptr;
    bool m_isNew;
    bool m_modified = false;
};
