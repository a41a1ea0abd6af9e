#pragma once
// The label of an expression editor that shows a value's change.

#include <QLabel>
#include <QWidget>

// A value label that shows a delta before its text in additive mode.
class DeltaLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DeltaLabel(const QString &text, QWidget *parent = nullptr);
    void setAdditive(bool additive);
    QString baseText() const { return m_baseText; }

private:
    QString m_baseText;
};
