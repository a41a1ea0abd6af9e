#pragma once
// Value editors with the few extra rules the property panels rely on:
// spin boxes that a click enables while disabled, a text edit that reports a
// changed text when it loses focus, a press filter, a combo box that stores
// its choice as the default for new items, and small helpers.

#include "fhsettingkeys.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>

class FhDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};

class FhEnableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};

class FhEnableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};

class FhTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;
signals:
    void editingFinished();
protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
private:
    QString textOnFocus;
};

// Reports mouse presses on the watched object; never consumes them.
class FocusEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void signalFocusIn();
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class FhDefaultValueCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit FhDefaultValueCombobox(const QString &name, QWidget *parent = nullptr);

    // The stored default, or an invalid value when none was stored.
    QVariant defaultValue() const;
    QString settingsKey() const { return m_settingsKey.name; }

private slots:
    void showContextMenu(const QPoint &pos);

private:
    FhSettingKey<QVariant> m_settingsKey;
};

// A parentless widget: 20 pixels of indent, then a label with the text.
QWidget *indentedLabel(const QString &text);
// "Placeholder: $(<keyword>)" for a placeholder index of the project vocabulary.
QString placeholderTooltip(int index);
// Keeps word characters, "-" and "=" only.
void removeInvalidIdChars(QString &text);
void setDecimalsIfChanged(QDoubleSpinBox *box, int decimals);
// Rounds half away from zero to the box's decimals and sets the value only
// when the shown digits change.
void setSpinValueRounded(QDoubleSpinBox *box, double value);
