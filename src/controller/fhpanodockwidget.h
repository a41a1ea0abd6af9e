#pragma once
// FhPanoDockWidget: base of the project docks. Keeps its title and icon
// path and holds the controller and its project only weakly, like
// FhPanoWidget. A plain widget base until the shared dock base exists.

#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>
#include <QWidget>

class FhPanoProjectController;

class FhPanoDockWidget : public QWidget
{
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
