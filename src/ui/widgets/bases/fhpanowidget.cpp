/*
 * Gives property panels weak access to the controller and, through it, to the current project.
 */
#include "fhpanowidget.h"

#include "fhdisconnectchildren.h"
#include "fhpanoprojectcontroller.h"

FhPanoWidget::FhPanoWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : QWidget(parent), m_controller(controller),
      m_project(controller ? controller->project() : HlvPanoramaProjectSPtr())
{
    // An explicitly hidden child stays hidden when its parent is shown, so a panel needs its own
    // show().
    hide();
}

FhPanoWidget::~FhPanoWidget()
{
    // QWidget's destructor deletes the children only after this body has run.
    disconnectChildrenFrom(this);
}

QSharedPointer<FhPanoProjectController> FhPanoWidget::controller() const
{
    return m_controller.toStrongRef();
}

HlvPanoramaProjectSPtr FhPanoWidget::project() const
{
    const QSharedPointer<FhPanoProjectController> strong = m_controller.toStrongRef();
    return strong ? strong->project() : HlvPanoramaProjectSPtr();
}
