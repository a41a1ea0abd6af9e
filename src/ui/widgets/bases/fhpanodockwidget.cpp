/*
 * Hands project docks their controller and project through weak references taken at construction,
 * so a dock never keeps either alive.
 */
#include "fhpanodockwidget.h"

#include "fhpanoprojectcontroller.h"

FhPanoDockWidget::FhPanoDockWidget(QSharedPointer<FhPanoProjectController> controller, const QString &title,
                                   const QString &iconPath, QWidget *parent)
    : FhDockWidget(title, iconPath, parent), m_iconPath(iconPath), m_controller(controller),
      m_project(controller ? controller->project() : HlvPanoramaProjectSPtr())
{
}

FhPanoDockWidget::~FhPanoDockWidget() = default;

QSharedPointer<FhPanoProjectController> FhPanoDockWidget::controller() const
{
    return m_controller.toStrongRef();
}

HlvPanoramaProjectSPtr FhPanoDockWidget::project() const
{
    // The strong reference keeps the controller alive during the call. The project is asked of it
    // each time, so a replaced project is seen.
    const QSharedPointer<FhPanoProjectController> strong = m_controller.toStrongRef();
    return strong ? strong->project() : HlvPanoramaProjectSPtr();
}
