#pragma once
// The makers of the node property panels this library provides. The window
// hands them to the Properties dock at start-up; this library sits below the
// dock, so it gets the dock's registration function instead of calling it.

#include "propertiespanel.h"

#include <QSharedPointer>
#include <functional>

class FhPanoProjectController;
class QWidget;

using PropertyPanelMaker = std::function<QWidget *(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)>;
using PropertyPanelRegistrar = std::function<void(PropertiesPanel panel, PropertyPanelMaker maker)>;

void registerPropertyPanels(const PropertyPanelRegistrar &registerPanel);
