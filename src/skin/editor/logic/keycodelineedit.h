#pragma once
// A key-code recorder of the skin property forms and logic editors. A plain
// child of its form.

#include <QLineEdit>
#include <QWidget>

class QTimer;

// Records one key press as a key code; never takes typed text.
class KeycodeLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KeycodeLineEdit(QWidget *parent = nullptr);
    void setKeyCode(int code, bool emitSignal);
    int keyCode() const { return m_keyCode; }

signals:
    void keyCodeEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_keyCode = -1;
    QTimer *m_selectTimer;
};
