#pragma once
// FhInfoIcon: an information icon that opens the field's documentation (see
// fhiconlabels.h).

#include <QLabel>
#include <QPixmap>
#include "fhswitchwidget.h"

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
