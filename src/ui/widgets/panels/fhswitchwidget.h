#pragma once
// FhSwitchWidget: an on/off switch drawn with two images (see fhiconlabels.h).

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
