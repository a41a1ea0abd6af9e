#include "propertypanels.h"

#include "nodepropertieswidget.h"

void registerPropertyPanels(const PropertyPanelRegistrar &registerPanel)
{
    if (!registerPanel)
        return;
    registerPanel(PropertiesPanelNodeTabs, [](QSharedPointer<FhPanoProjectController> controller,
                                              QWidget *parent) -> QWidget * {
        return new NodePropertiesWidget(controller, parent);
    });
}
