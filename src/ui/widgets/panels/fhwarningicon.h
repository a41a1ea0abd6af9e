#pragma once
// FhWarningIcon: a warning icon that may offer a fix (see fhiconlabels.h).

#include <QLabel>
#include <QPixmap>
#include "fhswitchwidget.h"
#include "fhinfoicon.h"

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
