#pragma once
// FhTimecodeEdit: the line edit of the animation range dialog's time
// entries; it announces an entry when Return is pressed or when focus leaves
// it after having entered.

#include <QLineEdit>

class FhTimecodeEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FhTimecodeEdit(QWidget *parent = nullptr);
    ~FhTimecodeEdit() override;

    bool focusEntered = false;

signals:
    void inputAccepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
