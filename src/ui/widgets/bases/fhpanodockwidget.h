#pragma once
// FhPanoDockWidget: base of the project docks. A dock of the shared base that
// also holds the controller and its project only weakly, like FhPanoWidget,
// so a dock that outlives its project shows nothing instead of crashing.

#include "fhdockwidget.h"
#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class FhPanoProjectController;

class FhPanoDockWidget : public FhDockWidget
{
    Q_OBJECT
public:
    FhPanoDockWidget(QSharedPointer<FhPanoProjectController> controller, const QString &title,
                     const QString &iconPath, QWidget *parent);
    ~FhPanoDockWidget() override;

    QString iconPath() const { return m_iconPath; }
    QSharedPointer<FhPanoProjectController> controller() const;
    HlvPanoramaProjectSPtr project() const;

private:
    QString m_iconPath;
    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
};
