#pragma once
// A value of the skin property forms that may be split per side or corner. A
// plain child of its form.

#include <QLabel>
#include <QList>
#include <QVariant>
#include <QWidget>

class QPushButton;
class QSpinBox;
class FhColorButton;

class SplitValuesWidget : public QWidget
{
    Q_OBJECT
public:
    // valueKind 0: integers, otherwise colours; layoutKind 0: sides (top,
    // right, bottom, left), otherwise corners (top left, top right, bottom
    // right, bottom left). Index i of every split call follows that order.
    SplitValuesWidget(int valueKind, int layoutKind, QWidget *parent = nullptr);

    void setSingleValue(const QVariant &value);
    void clearSingleValue();
    void setSplitValue(const QVariant &value, int index);
    // Fewer than four entries change nothing.
    void setSplitValues(const QList<int> &values);
    void setSplitColors(const QList<QColor> &colors);
    void clearSplitValue(int index);
    void setRange(int min, int max);
    void setValueMode(bool split);
    bool isSplit() const { return m_split; }
    QVariant singleValue() const;
    QVariant splitValue(int index) const { return m_splitValues.value(index); }
    void setEditable(bool editable);
    void hideValueModeToggle();
    // Whether a border or radius is set, compared with `value` in integer mode.
    bool differsFrom(const QVariant &value) const;

    bool isColorMode() const { return m_valueKind != 0; }
    QSpinBox *singleSpinBox() const { return m_singleSpin; }
    FhColorButton *singleColorButton() const { return m_singleColor; }
    QSpinBox *splitSpinBox(int index) const { return m_splitSpins.value(index); }
    FhColorButton *splitColorButton(int index) const { return m_splitColors.value(index); }
    QPushButton *toggleButton() const { return m_toggle; }

signals:
    void singleValueChanged(QVariant value);
    void splitValueChanged(QVariant value, int index);
    void valueModeChanged(bool split);

private slots:
    void slotValueModeToggled();

private:
    void splitEdited(int index, const QVariant &value);

    int m_valueKind;
    int m_layoutKind;
    QSpinBox *m_singleSpin = nullptr;
    FhColorButton *m_singleColor = nullptr;
    QList<QSpinBox *> m_splitSpins;
    QList<FhColorButton *> m_splitColors;
    QList<QLabel *> m_icons;
    QPushButton *m_toggle = nullptr;
    QVariant m_singleValue;
    QList<QVariant> m_splitValues;
    bool m_split = false;
    bool m_editable = true;
    bool m_toggleHidden = false;
};
