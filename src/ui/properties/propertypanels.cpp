/*
 * Supplies the factories for the node tabs and viewing parameters panels; no widget is built until
 * the registrar's owner calls one with a controller and a parent.
 */
#include "propertypanels.h"

#include "nodepropertieswidget.h"
#include "viewingparameterspropertieswidget.h"

void registerPropertyPanels(const PropertyPanelRegistrar &registerPanel)
{
    // An empty registrar is accepted and registers nothing.
    if (!registerPanel)
        return;
    registerPanel(PropertiesPanelNodeTabs, [](QSharedPointer<FhPanoProjectController> controller,
                                              QWidget *parent) -> QWidget * {
        return new NodePropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelViewingParameters, [](QSharedPointer<FhPanoProjectController> controller,
                                                       QWidget *parent) -> QWidget * {
        return new ViewingParametersPropertiesWidget(controller, parent);
    });
}
