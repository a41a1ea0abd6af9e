#pragma once
// ShortcutSingleKeyEdit: the one-key editor of the shortcuts table (see
// shortcutssettingswidget.h).

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class ShortcutSingleKeyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ShortcutSingleKeyEdit(QWidget *parent = nullptr);
    bool keyPressed() const { return m_keyPressed; }
    int key() const { return m_key; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_keyPressed = false;
    int m_key = 0;
};
