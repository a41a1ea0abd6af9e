#pragma once
// Small value widgets of the skin property forms and logic editors: a value
// that may be split per side or corner, a key-code recorder, a label that
// asks for a reset, an image preview label, a URL drop field and a spin box
// whose minimum stands for an empty field (the default applies).
// All are plain children of their forms.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QVariant>
#include <QWidget>

class QPushButton;
class QSpinBox;
class QTimer;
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

class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);
    void setImage(const QPixmap &pixmap);

signals:
    void signalImageChanged();
};

// A dropped link becomes the text, reported through textEdited as typing is.
class UrlDropLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UrlDropLineEdit(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Any value below minimum + 1 shows as an empty field while empty fields are
// allowed, and an empty field means the minimum.
class DefaultValueSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DefaultValueSpinBox(QWidget *parent = nullptr);
    void setEmptyAllowed(bool allowed);
    bool isEmptyAllowed() const { return m_emptyAllowed; }

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    bool m_emptyAllowed = true;
};
