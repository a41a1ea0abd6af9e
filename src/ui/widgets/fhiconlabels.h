#pragma once
// Small labels of the property panels: an on/off switch drawn with two
// images, an information icon that opens the field's documentation, a warning
// icon that may offer a fix, and a label that reports presses.

#include <QLabel>
#include <QPixmap>

class FhSwitchWidget : public QLabel
{
    Q_OBJECT
public:
    explicit FhSwitchWidget(QWidget *parent = nullptr);

    bool isSwitchedOn() const { return switchedOn; }

signals:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_on;
    QPixmap m_off;
    bool switchedOn = false;
};

class FhInfoIcon : public QLabel
{
    Q_OBJECT
public:
    FhInfoIcon(const QString &toolTip, const QString &helpTopic, const QString &helpAnchor, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString helpTopic;
    QString helpAnchor;
};

class FhWarningIcon : public QLabel
{
    Q_OBJECT
public:
    FhWarningIcon(const QString &warning, const QString &fix, QWidget *parent = nullptr);

    void setWarning(const QString &warning, const QString &fix);
    bool isFixable() const { return fixable; }

signals:
    void fixMe();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool fixable = false;
};

class FhClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void mouseDoubleClick();
    void mousePress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
