#pragma once
// The modal "Action Filter" dialog: edits an action's filter, alternative
// sets of conditions, directly in the list it is given (the action editor's
// working copy, which the action editor restores on Cancel).

#include "skinelementlogicexpression.h"
#include "skinmodel2.h"

#include <QDialog>
#include <QWeakPointer>

class QAbstractButton;
class QPushButton;
class QVBoxLayout;
class ExpressionBlock;

class ActionFilterEditor : public QDialog
{
    Q_OBJECT
public:
    ActionFilterEditor(QSharedPointer<SkinModel2> model, QList<SkinElementLogicExpressionSPtr> *filter,
                       SkinElementSPtr element, QWidget *parent);
    ~ActionFilterEditor() override;

    const QList<ExpressionBlock *> &expressionBlocks() const { return m_blocks; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *pasteButton() const { return m_pasteButton; }

public slots:
    void addClicked();
    void slotDeleted(ExpressionBlock *exprBlock);
    void accept() override;
    void buttonClicked(QAbstractButton *button);
    void slotCopyActionFilter();
    void slotPasteActionFilter();

private:
    ExpressionBlock *addBlock(const SkinElementLogicExpressionSPtr &expression);

    QWeakPointer<SkinModel2> m_model;
    QList<SkinElementLogicExpressionSPtr> *m_filter;
    SkinElementSPtr m_element;
    QWidget *m_window;
    QList<ExpressionBlock *> m_blocks;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_pasteButton = nullptr;
};
