#pragma once
// A label of the skin property forms that asks for a reset. A plain child of its
// form.

#include <QLabel>
#include <QWidget>

class ResetLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ResetLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
