/*
 * Ties panel numbers to the classes that implement them. The window calls registerPropertyPanels
 * with the dock's registration function, which receives one small maker for each panel; a panel is
 * built only when its maker is called. The maker of the converter dialog takes another way, into a
 * static member of the panorama panel.
 */
#include "propertypanels.h"

#include "animationpropertieswidget.h"
#include "hotspotpropertieswidget.h"
#include "lensflarepropertieswidget.h"
#include "mappropertieswidget.h"
#include "mediapropertieswidget.h"
#include "nodepropertieswidget.h"
#include "panoramapropertieswidget.h"
#include "patchpropertieswidget.h"
#include "projectpropertieswidget.h"
#include "userdatapropertieswidget.h"
#include "viewingparameterspropertieswidget.h"

// The makers capture nothing, so they stay valid after both arguments of this call are gone. Each
// one returns a new widget that is handed its parent, which in Qt deletes its children. A new
// panel class needs a number in PropertiesPanel and an entry here.
void registerPropertyPanels(const PropertyPanelRegistrar &registerPanel, const PanoramaConverterMaker &converter)
{
    PanoramaPropertiesWidget::setConverterFactory(converter);
    // Calling an empty std::function throws std::bad_function_call, hence the test. The converter
    // is stored before it, so a call without a registrar still sets the converter.
    if (!registerPanel)
        return;
    // The return type is written out, so the widget pointer is converted to the interface pointer
    // inside the maker.
    registerPanel(PropertiesPanelNodeTabs, [](QSharedPointer<FhPanoProjectController> controller,
                                              QWidget *parent) -> PropertiesPanelInterface * {
        return new NodePropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelProject, [](QSharedPointer<FhPanoProjectController> controller,
                                             QWidget *parent) -> PropertiesPanelInterface * {
        return new ProjectPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelUserdata, [](QSharedPointer<FhPanoProjectController> controller,
                                              QWidget *parent) -> PropertiesPanelInterface * {
        return new UserdataPropertiesWidget(controller, parent);
    });
    // The number called Input belongs to the panorama panel; the two names differ, so search for
    // the number when following a panel switch.
    registerPanel(PropertiesPanelInput, [](QSharedPointer<FhPanoProjectController> controller,
                                           QWidget *parent) -> PropertiesPanelInterface * {
        return new PanoramaPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelAnimation, [](QSharedPointer<FhPanoProjectController> controller,
                                               QWidget *parent) -> PropertiesPanelInterface * {
        return new AnimationPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelViewingParameters, [](QSharedPointer<FhPanoProjectController> controller,
                                                       QWidget *parent) -> PropertiesPanelInterface * {
        return new ViewingParametersPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelHotspot, [](QSharedPointer<FhPanoProjectController> controller,
                                             QWidget *parent) -> PropertiesPanelInterface * {
        return new HotspotPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelLensflare, [](QSharedPointer<FhPanoProjectController> controller,
                                               QWidget *parent) -> PropertiesPanelInterface * {
        return new LensflarePropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelMedia, [](QSharedPointer<FhPanoProjectController> controller,
                                           QWidget *parent) -> PropertiesPanelInterface * {
        return new MediaPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelPatch, [](QSharedPointer<FhPanoProjectController> controller,
                                           QWidget *parent) -> PropertiesPanelInterface * {
        return new PatchPropertiesWidget(controller, parent);
    });
    registerPanel(PropertiesPanelMap, [](QSharedPointer<FhPanoProjectController> controller,
                                         QWidget *parent) -> PropertiesPanelInterface * {
        return new MapPropertiesWidget(controller, parent);
    });
}
