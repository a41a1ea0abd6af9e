#pragma once
// FhPanoWidget: base of the property panels. Holds the controller and its
// project only weakly, so a panel that outlives its window gets null
// instead of a dangling project.

#include "hlvpanoramaproject.h"

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhPanoProjectController;

class FhPanoWidget : public QWidget
{
public:
    FhPanoWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~FhPanoWidget() override;

    QSharedPointer<FhPanoProjectController> controller() const;
    // The controller's current project; null once the controller is gone.
    HlvPanoramaProjectSPtr project() const;

private:
    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;
};
