#pragma once
// A multi-line field of the property panel that reports every time the
// user leaves it, changed or not, so the value is sent as the user left it.

#include <QTextEdit>

class SkinPropsTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        QTextEdit::focusOutEvent(event);
        emit editingFinished();
    }
};
