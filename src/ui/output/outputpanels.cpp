/*
 * Hands out factory lambdas for the output side: one makes the batch dock from a dock context,
 * three make property panels from a project controller and a parent widget, and each object is
 * created only when its maker is called.
 */
#include "outputpanels.h"

#include "dockwidgetbatch.h"
#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "outputanimationpropertieswidget.h"
#include "outputhtml5propertieswidget.h"
#include "outputtransformationpropertieswidget.h"

void registerOutputPanels(const PropertyPanelRegistrar &registerPanel)
{
    FhDockFactory::registerDock(QStringLiteral("batchprocessing"), [](FhDockContext &context) -> FhDockWidget * {
        return new DockWidgetBatch(&context, nullptr);
    });
    // The batch dock is registered by now whatever the caller passes, so an empty registrar leaves
    // out only the three property panels.
    if (!registerPanel)
        return;
    registerPanel(PropertiesPanelWebOutput, [](QSharedPointer<FhPanoProjectController> controller,
                                               QWidget *parent) -> PropertiesPanelInterface * {
        return new OutputHtml5PropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelAnimationOutput, [](QSharedPointer<FhPanoProjectController> controller,
                                                     QWidget *parent) -> PropertiesPanelInterface * {
        return new OutputAnimationPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelTransformationOutput, [](QSharedPointer<FhPanoProjectController> controller,
                                                          QWidget *parent) -> PropertiesPanelInterface * {
        return new OutputTransformationPropertiesWidget(controller, parent);
    });
}
