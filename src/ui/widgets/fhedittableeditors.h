#pragma once
// The four cell editors of FhEditTable: children of the table, made once by
// the subclass, placed over a clicked cell, and hidden again when the edit
// ends, which they report with editingFinished().

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

class EditTableComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit EditTableComboBox(QWidget *parent = nullptr);

    // Item 0 becomes a free-text entry: choosing it makes the box editable.
    void insertFreeTextItem(const QString &text);

signals:
    void editingFinished();
    void textEditingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void slotCurrentIndexChanged(int index);
    void slotEmitTextEditingFinished();

private:
    bool m_freeText = false;
};

// Ends the edit on Return or focus loss, but not when a context menu of its
// own took the focus, and not twice after Return.
class EditTableLineEdit : public QLineEdit
{
public:
    explicit EditTableLineEdit(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_rightButton = false;
    bool m_return = false;
};

class EditTableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit EditTableSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

class EditTableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit EditTableDoubleSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();
    void signalShowing();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
