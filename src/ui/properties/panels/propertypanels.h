#pragma once
// The makers of the node property panels this library provides. The window
// hands them to the Properties dock at start-up; this library sits below the
// dock, so it gets the dock's registration function instead of calling it.

#include "propertiespanel.h"
#include "propertiespanelinterface.h"

#include <QSharedPointer>
#include <functional>

class FhPanoProjectController;
class FhPanoramaNode;
class QDialog;
class QWidget;

using PropertyPanelMaker =
    std::function<PropertiesPanelInterface *(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)>;
using PropertyPanelRegistrar = std::function<void(PropertiesPanel panel, PropertyPanelMaker maker)>;

// The panorama converter dialog lives above this library; the window hands
// in its maker (may be empty).
using PanoramaConverterMaker = std::function<QDialog *(QSharedPointer<FhPanoProjectController> controller,
                                                       QSharedPointer<FhPanoramaNode> node, QWidget *parent)>;

void registerPropertyPanels(const PropertyPanelRegistrar &registerPanel,
                            const PanoramaConverterMaker &converter = {});
