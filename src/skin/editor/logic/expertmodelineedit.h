#pragma once
// An expert field of the action editor, whose value-editor button follows its
// visibility.

#include <QLineEdit>

class ExpertModeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void wasSetVisible();
    void wasSetInvisible();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
