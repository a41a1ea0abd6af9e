#pragma once
// The panels of the project window's standard docks as window mode registers
// them before its first window, for the tests that keep a picture of the
// whole window, and what the user sees of them.

#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "fhdockfactory.h"
#include "outputpanels.h"
#include "propertypanels.h"
#include "propertypanelsfixture.h"

#include <QComboBox>
#include <QLabel>

namespace DockFixture {

// The Properties dock's node tabs, element and output panels, and the
// Output dock, taken back when it goes: a window made meanwhile is the one
// the user sees, not a frame of empty docks.
class WindowModePanels
{
public:
    WindowModePanels()
    {
        registerPropertyPanels(&DockWidgetProperties::registerPanel);
        registerOutputPanels(&DockWidgetProperties::registerPanel);
        DockWidgetOutput::registerDock({});
    }
    ~WindowModePanels()
    {
        forgetPropertyPanels();
        FhDockFactory::registerDock(QStringLiteral("output"), {});
    }
    WindowModePanels(const WindowModePanels &) = delete;
    WindowModePanels &operator=(const WindowModePanels &) = delete;
};

// Whether the Properties dock shows the panel it is titled by: the panel's
// widget is the dock's current one (or inside it) and on screen.
inline bool showsItsPanel(DockWidgetProperties *dock)
{
    if (!dock)
        return false;
    QWidget *shown = dock->currentWidget();
    QWidget *panel = dock->panel(dock->effectivePanel());
    return shown && panel && panel->isVisible() && (shown == panel || shown->isAncestorOf(panel));
}

// Whether the Output dock shows its panel: its list of outputs on screen,
// or the hint to add the first one when the project has none.
inline bool showsItsPanel(DockWidgetOutput *dock)
{
    if (!dock || !dock->outputList() || !dock->firstOutputHint())
        return false;
    return dock->outputList()->count() > 0 ? dock->outputList()->isVisible() : dock->firstOutputHint()->isVisible();
}

} // namespace DockFixture
