#pragma once
// EditTableComboBox: the choice cell editor of FhEditTable (see fhedittableeditors.h).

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
