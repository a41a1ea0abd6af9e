#pragma once
// FhTourTargetCombobox: the target of a hotspot link - the transition
// direction of a node link (mode 1) or the browser window of a URL (mode 0,
// where the entries only suggest and the value is always edit text).
// The two free functions read and set such a combobox's value: its entry's
// data, else its text.

#include <QComboBox>

class FhTourTargetCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit FhTourTargetCombobox(QWidget *parent = nullptr);

    static void fillTargets(FhTourTargetCombobox *combobox, int mode);
    int mode() const { return m_mode; }

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // Return commits the typed target, as it does in the other fields.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void itemSelected();

private:
    int m_mode = 0;
};

QString comboCurrentDataOrText(const QComboBox *combobox);
void setComboCurrentDataOrText(FhTourTargetCombobox *combobox, const QString &value);
