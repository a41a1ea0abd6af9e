/*
 * Switches one scroll area between property panels that are made on demand, and passes refreshes
 * on to those that exist. A switch runs through showPanel, which empties the content layout, and
 * ends in placeCurrentWidget, which records the new panel, sets the title and announces the
 * change. Refreshes go through callPanel and passElement, which skip a panel not made yet, so a
 * step that needs the panel must run after ensurePanel or showPanel. m_activePanel holds the
 * number last shown and m_nodeTab the last node tab, from which effectivePanel tells what the tab
 * switcher stands for.
 */
#include "dockwidgetproperties.h"

#include "fhdockcontext.h"
#include "fhdockfactory.h"
#include "fhpanoramaviewer.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhsettings.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvpanoramaproject.h"
#include "propertiespanelsignals.h"

#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The table is a function-local static, built on the first call, so a registration made during
// static initialisation of another source finds it ready. It is returned by reference because
// registerPanel changes it in place.
QMap<int, DockWidgetProperties::PanelMaker> &makers()
{
    static QMap<int, DockWidgetProperties::PanelMaker> table;
    return table;
}

// Gives an empty string for numbers without a fixed name, among them the hotspot and media panels.
// setPropertiesTitle names those two from the element they hold, and leaves the title as it was
// when this returns nothing.
QString panelName(int pp)
{
    switch (pp) {
    case PropertiesPanelProject: return DockWidgetProperties::tr("Project");
    case PropertiesPanelInput: return DockWidgetProperties::tr("Panorama");
    case PropertiesPanelPatch: return DockWidgetProperties::tr("Patch");
    case PropertiesPanelLensflare: return DockWidgetProperties::tr("Lens Flare");
    case PropertiesPanelMap: return DockWidgetProperties::tr("Map");
    case PropertiesPanelAnimation: return DockWidgetProperties::tr("Animation");
    case PropertiesPanelUserdata: return DockWidgetProperties::tr("User Data");
    case PropertiesPanelViewingParameters: return DockWidgetProperties::tr("Viewing Parameters");
    case PropertiesPanelWebOutput: return DockWidgetProperties::tr("Web Output");
    case PropertiesPanelAnimationOutput: return DockWidgetProperties::tr("Animation Output");
    case PropertiesPanelTransformationOutput: return DockWidgetProperties::tr("Transformation Output");
    default: return QString();
    }
}

// A null element and one of another kind both give false, since qobject_cast returns null for
// either.
bool isBackgroundSound(FhPanoramaElement *element)
{
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element);
    return media && media->isBackgroundSound();
}

// The panel of an element kind; 0 for the background sound (edited in the
// input panel) and for elements without a panel.
PropertiesPanel panelOfElement(FhPanoramaElement *element)
{
    if (qobject_cast<FhPanoramaElementPatch *>(element))
        return PropertiesPanelPatch;
    if (qobject_cast<FhPanoramaElementHotspot *>(element))
        return PropertiesPanelHotspot;
    if (qobject_cast<FhPanoramaElementPinnedMedia *>(element))
        return isBackgroundSound(element) ? PropertiesPanelNone : PropertiesPanelMedia;
    if (qobject_cast<FhPanoramaElementPinnedLensflare *>(element))
        return PropertiesPanelLensflare;
    if (qobject_cast<FhPanoramaElementClip *>(element))
        return PropertiesPanelAnimation;
    if (qobject_cast<FhPanoramaElementMap *>(element))
        return PropertiesPanelMap;
    return PropertiesPanelNone;
}

// This is a range test, so the output panels must stay next to each other in the enumeration, with
// web output first and transformation output last.
bool isOutputPanel(int pp)
{
    return pp >= PropertiesPanelWebOutput && pp <= PropertiesPanelTransformationOutput;
}

} // namespace

// A second maker for the same number replaces the first. ensurePanel looks the maker up when a
// panel is first needed, so a change here affects panels still to be made, while those a dock
// already has stay as they are.
void DockWidgetProperties::registerPanel(PropertiesPanel panel, PanelMaker maker)
{
    if (maker)
        makers().insert(panel, std::move(maker));
    else
        makers().remove(panel);
}

DockWidgetProperties::DockWidgetProperties(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoDockWidget(controller, tr("Properties"), QStringLiteral(":/images/Toolbar_Properties.png"), parent)
{
    // Read before the first ensurePanel call below, because that hands m_soloMode to the panels it
    // makes.
    m_soloMode = FhSettings::value(FhSettingKeys::output::solomode);
    setObjectName(QStringLiteral("dockWidgetProperties"));

    // The label has to exist before the showPanel call at the end of the constructor, which writes
    // the title into it.
    m_titleLabel = new QLabel(this);
    titleButtonsLayout->addWidget(m_titleLabel);
    titleButtonsLayout->addStretch(10);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setMinimumWidth(300);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the content widget follow the size of the viewport; without it the panels would keep
    // their own size hint when the dock is widened.
    m_scrollArea->setWidgetResizable(true);
    auto *content = new QWidget(m_scrollArea);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(content);
    setWidget(m_scrollArea);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    // What the panels announce, passed on to the window.
    m_panelSignals = new PropertiesPanelSignals(this);
    // setActivePanel has a one-argument overload too, so qOverload picks the form that also takes
    // the refresh flag. These connections and m_panelSignals itself must be in place before
    // ensurePanel runs, as it gives the object to the new panel.
    connect(m_panelSignals, &PropertiesPanelSignals::activePanelChanged, this,
            qOverload<PropertiesPanel, bool>(&DockWidgetProperties::setActivePanel));
    connect(m_panelSignals, &PropertiesPanelSignals::toggleSoloMode, this, &DockWidgetProperties::slotToggleSoloMode);
    connect(m_panelSignals, &PropertiesPanelSignals::inputImageChanged, this,
            &DockWidgetProperties::signalInputImageChanged);
    connect(m_panelSignals, &PropertiesPanelSignals::followLink, this, &DockWidgetProperties::signalFollowLink);
    connect(m_panelSignals, &PropertiesPanelSignals::toggleAnimationTracks, this,
            &DockWidgetProperties::signalToggleHotspotAnimTracks);
    connect(m_panelSignals, &PropertiesPanelSignals::mapMeasureMode, this,
            &DockWidgetProperties::signalMapMeasureMode);
    connect(m_panelSignals, &PropertiesPanelSignals::mapGeolocateMode, this,
            &DockWidgetProperties::signalMapGeolocateMode);
    connect(m_panelSignals, &PropertiesPanelSignals::mapLimitsMode, this, &DockWidgetProperties::signalMapLimitsMode);
    connect(m_panelSignals, &PropertiesPanelSignals::flyInView, this, &DockWidgetProperties::signalFlyInView);

    // The switcher comes first so that the four tabs can be added to it. When nobody registered
    // one, tabs is null: the four panels are still made, and showPanel then places their own
    // widgets directly.
    PropertiesPanelInterface *tabs = ensurePanel(PropertiesPanelNodeTabs);
    const struct {
        const char *tip;
        const char *icon;
        PropertiesPanel panel;
    } tabsTable[] = {
        {QT_TR_NOOP("Project"), ":/images/Toolbar_Project.png", PropertiesPanelProject},
        {QT_TR_NOOP("Panorama"), ":/images/inputType.png", PropertiesPanelInput},
        {QT_TR_NOOP("User Data"), ":/images/Toolbar_UserData.png", PropertiesPanelUserdata},
        {QT_TR_NOOP("Viewing Parameters"), ":/images/Toolbar_ViewingParams.png", PropertiesPanelViewingParameters},
    };
    // QT_TR_NOOP in the table just marks the texts for translation; tr(tab.tip) does the lookup
    // here, at run time. A tab whose panel has no maker is left out of the switcher.
    for (const auto &tab : tabsTable) {
        PropertiesPanelInterface *p = ensurePanel(tab.panel);
        if (p && tabs)
            tabs->addPanelTab(p->panelWidget(), QIcon(QLatin1String(tab.icon)), tr(tab.tip), tab.panel);
    }

    connect(this, &QDockWidget::visibilityChanged, this, &DockWidgetProperties::slotVisibilityChanged);
    // The signals are joined to the project present at this moment, and none are joined if there
    // is none. The raw pointer is enough for connect, as Qt drops a connection when either end is
    // destroyed.
    if (const HlvPanoramaProjectSPtr p = project()) {
        HlvPanoramaProject *pr = p.data();
        connect(pr, &HlvPanoramaProject::panoramaProjectInitialized, this, &DockWidgetProperties::projectChanged);
        connect(pr, &HlvPanoramaProject::activePanoramaElementChanged, this,
                &DockWidgetProperties::activePanoramaElementChanged);
        connect(pr, &HlvPanoramaProject::afterCurrentNodeChanged, this, &DockWidgetProperties::currentNodeChanged);
        connect(pr, &HlvPanoramaProject::activePanoramaElementEdited, this,
                &DockWidgetProperties::updatePanoramaElementValues);
        connect(pr, &HlvPanoramaProject::panoramaElementAdded, this,
                &DockWidgetProperties::panoramaElementAddedRemoved);
        connect(pr, &HlvPanoramaProject::panoramaElementRemoved, this,
                &DockWidgetProperties::panoramaElementAddedRemoved);
        connect(pr, &HlvPanoramaProject::activeOutputChanged, this, &DockWidgetProperties::activeOutputChanged);
        connect(pr, &HlvPanoramaProject::outputCreated, this, &DockWidgetProperties::outputCreated);
    }
    setFocusPolicy(Qt::StrongFocus);

    // The project panel is filled first because the private showPanel places a widget without
    // refreshing it. The enumerator selects that overload; a plain int would go to the public slot
    // and through setActivePanel.
    callPanel(PropertiesPanelProject, &PropertiesPanelInterface::updateValues);
    showPanel(PropertiesPanelProject);
}

// The solo mode is written back here and not at the toggle, so a change reaches the settings when
// the dock is destroyed.
DockWidgetProperties::~DockWidgetProperties()
{
    FhSettings::setValue(FhSettingKeys::output::solomode, m_soloMode);
}

// Looks the panel up without making it, so asking for a widget has no side effect.
QWidget *DockWidgetProperties::panel(PropertiesPanel pp) const
{
    PropertiesPanelInterface *p = m_panels.value(pp);
    return p ? p->panelWidget() : nullptr;
}

// If User Data was the last tab and the switcher's own number is then shown, m_activePanel is
// PropertiesPanelNodeTabs, m_nodeTab is still PropertiesPanelUserdata, and the latter is returned.
PropertiesPanel DockWidgetProperties::effectivePanel() const
{
    return m_activePanel == PropertiesPanelNodeTabs ? m_nodeTab : m_activePanel;
}

// These four must match the tabs the constructor adds to the switcher. showPanel relies on this
// test to show the switcher in place of the panel's own widget, and placeCurrentWidget to remember
// the tab.
bool DockWidgetProperties::isNodeTab(PropertiesPanel pp) const
{
    return pp == PropertiesPanelProject || pp == PropertiesPanelInput || pp == PropertiesPanelUserdata
        || pp == PropertiesPanelViewingParameters;
}

// Later calls return the panel made by the first one. Without a maker, or when the maker returns
// null, nothing is stored, so the next call tries again.
PropertiesPanelInterface *DockWidgetProperties::ensurePanel(PropertiesPanel pp)
{
    if (PropertiesPanelInterface *existing = m_panels.value(pp))
        return existing;
    const PanelMaker maker = makers().value(pp);
    if (!maker)
        return nullptr;
    PropertiesPanelInterface *p = maker(controller(), this);
    if (!p)
        return nullptr;
    // Stored before it is wired, so a lookup that happens while the panel connects finds this one
    // and does not make a second.
    m_panels.insert(pp, p);
    // An explicit hide keeps a child from appearing along with its parent. Without it a panel made
    // before the dock is shown would turn up over the content; placeCurrentWidget shows it when
    // its turn comes.
    p->panelWidget()->hide();
    p->connectSignals(m_panelSignals);
    // A panel made late must start with the current solo mode, since slotToggleSoloMode reaches
    // just the panels that exist at the time of the toggle.
    switch (pp) {
    case PropertiesPanelProject:
    case PropertiesPanelInput:
    case PropertiesPanelUserdata:
    case PropertiesPanelViewingParameters:
    case PropertiesPanelWebOutput:
    case PropertiesPanelAnimationOutput:
    case PropertiesPanelTransformationOutput: p->setSoloMode(m_soloMode); break;
    default: break;
    }
    return p;
}

// Takes a pointer to an interface method without arguments, so one null check serves the various
// refreshes. It does not make the panel: a refresh meant for a panel nobody has opened is dropped.
void DockWidgetProperties::callPanel(PropertiesPanel pp, void (PropertiesPanelInterface::*entry)())
{
    if (PropertiesPanelInterface *p = m_panels.value(pp))
        (p->*entry)();
}

void DockWidgetProperties::passElement(PropertiesPanel pp, FhPanoramaElement *element)
{
    PropertiesPanelInterface *p = m_panels.value(pp);
    if (!p)
        return;
    // Recorded before the panel is told, so a title set during that call already sees the new
    // element. A null element is recorded and passed on as well, which makes the panel's former
    // element drop out of the title. The map holds QPointers, so an element destroyed later reads
    // as null.
    m_heldElements.insert(pp, element);
    p->updateIfActive(element);
}

void DockWidgetProperties::refreshNodeTab(PropertiesPanel pp)
{
    if (isNodeTab(pp))
        callPanel(pp, &PropertiesPanelInterface::updateValues);
}

// A null widget leaves the area empty, yet the number is still recorded and announced. The order
// matters: setPropertiesTitle reads m_activePanel and m_nodeTab through effectivePanel, and
// listeners of the signal may ask for the current widget, so both come after the assignments.
void DockWidgetProperties::placeCurrentWidget(QWidget *widget, PropertiesPanel pp)
{
    if (widget) {
        m_contentLayout->addWidget(widget);
        widget->show();
    }
    m_currentWidget = widget;
    m_activePanel = pp;
    if (isNodeTab(pp))
        m_nodeTab = pp;
    setPropertiesTitle();
    emit signalActivePanelChanged(pp);
}

// First picks the widget, making the panel if need be, then clears the layout and hands over to
// placeCurrentWidget. For a node tab the widget is the whole switcher, turned to that tab; for an
// element or output panel it is the panel's own.
void DockWidgetProperties::showPanel(PropertiesPanel pp)
{
    QWidget *widget = nullptr;
    PropertiesPanelInterface *tabs = m_panels.value(PropertiesPanelNodeTabs);
    QWidget *tabsWidget = panel(PropertiesPanelNodeTabs);
    if (pp == PropertiesPanelNodeTabs) {
        // Without the tab switcher the node tab last shown stands in for it.
        widget = tabs ? tabsWidget : panel(m_nodeTab);
    } else if (isNodeTab(pp)) {
        PropertiesPanelInterface *p = ensurePanel(pp);
        widget = tabs ? tabsWidget : p ? p->panelWidget() : nullptr;
    } else if (pp >= PropertiesPanelPatch && pp <= PropertiesPanelTransformationOutput) {
        PropertiesPanelInterface *p = ensurePanel(pp);
        widget = p ? p->panelWidget() : nullptr;
    } else {
        // A number outside the known groups, such as PropertiesPanelNone, keeps the widget on
        // show: the loop below closes it, and placeCurrentWidget puts it back under the new
        // number.
        widget = m_currentWidget;
    }

    if (m_currentWidget)
        m_currentWidget->clearFocus();
    // takeAt passes ownership of the layout item to the caller, hence the delete. The widget is
    // not owned by the item; closing hides it, and it stays in m_panels for the next switch.
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->close();
        delete item;
    }
    if (isNodeTab(pp) && tabs) {
        // The tabs report the tab they turn to; this switch is already under way.
        m_switching = true;
        // While m_switching is set, setActivePanel returns at once. Without that, the tab change
        // reported from inside this call would start a second showPanel in the middle of this one.
        tabs->activatePanel(pp);
        m_switching = false;
    }
    placeCurrentWidget(widget, pp);
}

void DockWidgetProperties::setActivePanel(PropertiesPanel pp, bool updateValues)
{
    // Asking for the panel already active does nothing at all, not even the refresh; updateValues
    // is the way to refresh it in place.
    if (pp == m_activePanel || m_switching)
        return;
    if (updateValues) {
        // callPanel skips missing panels, so the panel must be made before it can be filled.
        // Filling precedes showPanel so that the panel appears with current values. Output panels
        // fall outside both ranges below and get their data through activeOutputChanged.
        ensurePanel(pp);
        if (isNodeTab(pp))
            refreshNodeTab(pp);
        else if (pp >= PropertiesPanelPatch && pp <= PropertiesPanelAnimation)
            callPanel(pp, &PropertiesPanelInterface::updateValues);
    }
    showPanel(pp);
}

// Covers the node tabs and the output panels. For an element panel it does nothing, as those are
// refreshed by updatePanoramaElementValues, which goes by the active element and not by the panel
// shown.
void DockWidgetProperties::updateValues()
{
    const PropertiesPanel pp = effectivePanel();
    if (isNodeTab(pp))
        refreshNodeTab(pp);
    else if (isOutputPanel(pp))
        callPanel(pp, &PropertiesPanelInterface::updateValues);
}

void DockWidgetProperties::projectChanged()
{
    callPanel(PropertiesPanelProject, &PropertiesPanelInterface::updateValues);
    callPanel(PropertiesPanelInput, &PropertiesPanelInterface::updateValues);
    callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::projectChanged);
    // A new project must not leave the media panel holding an element of the old one; passing null
    // clears both the panel and the element that the title is named by.
    passElement(PropertiesPanelMedia, nullptr);
    callPanel(PropertiesPanelWebOutput, &PropertiesPanelInterface::projectChanged);
    callPanel(PropertiesPanelTransformationOutput, &PropertiesPanelInterface::projectChanged);
    // Goes back to the tab last shown. The private showPanel does not refresh, but the project and
    // input tabs were refreshed above.
    if (m_activePanel != PropertiesPanelNodeTabs)
        showPanel(PropertiesPanelNodeTabs);
}

void DockWidgetProperties::currentNodeChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    // Between projects there may be no current node; the panels then keep what they show.
    if (!p || !p->currentNode())
        return;
    callPanel(PropertiesPanelInput, &PropertiesPanelInterface::updateValues);
    callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::currentNodeChanged);
    callPanel(PropertiesPanelMedia, &PropertiesPanelInterface::currentNodeChanged);
    callPanel(PropertiesPanelWebOutput, &PropertiesPanelInterface::currentNodeChanged);
    callPanel(PropertiesPanelTransformationOutput, &PropertiesPanelInterface::currentNodeChanged);
    updatePanoramaElementValues();
}

void DockWidgetProperties::updatePanoramaElementValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    FhPanoramaElement *element = p->activePanoramaElement();
    if (!element)
        return;
    if (qobject_cast<FhPanoramaElementPatch *>(element)) {
        callPanel(PropertiesPanelPatch, &PropertiesPanelInterface::updateValues);
    } else if (qobject_cast<FhPanoramaElementHotspot *>(element)) {
        callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::updateValues);
    } else if (qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
        // The background sound is edited in the input panel, so that one is refreshed. The media
        // panel is the fallback when no input panel was made.
        if (isBackgroundSound(element) && m_panels.value(PropertiesPanelInput))
            callPanel(PropertiesPanelInput, &PropertiesPanelInterface::updateValues);
        else
            callPanel(PropertiesPanelMedia, &PropertiesPanelInterface::updateValues);
    } else if (qobject_cast<FhPanoramaElementPinnedLensflare *>(element)) {
        callPanel(PropertiesPanelLensflare, &PropertiesPanelInterface::updateValues);
    }
}

void DockWidgetProperties::panoramaElementAddedRemoved()
{
    // effectivePanel is used so that the input tab also counts when it is reached through the
    // switcher, that is with m_activePanel at PropertiesPanelNodeTabs and m_nodeTab at
    // PropertiesPanelInput.
    if (project() && effectivePanel() == PropertiesPanelInput)
        callPanel(PropertiesPanelInput, &PropertiesPanelInterface::updateValues);
}

// Unlike updateValues, this reaches both panels whether or not they are shown, so neither comes up
// later with the old units.
void DockWidgetProperties::changeUnits()
{
    callPanel(PropertiesPanelUserdata, &PropertiesPanelInterface::changeUnits);
    callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::changeUnits);
}

void DockWidgetProperties::outputSkinsChanged()
{
    callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::outputSkinsChanged);
    callPanel(PropertiesPanelWebOutput, &PropertiesPanelInterface::outputSkinsChanged);
}

void DockWidgetProperties::openTargetPointing()
{
    callPanel(PropertiesPanelHotspot, &PropertiesPanelInterface::openTargetPointing);
}

void DockWidgetProperties::panoramaClicked()
{
    // The test compares numbers, not widgets. With the input tab active by its own number it is
    // true: the switcher is placed again, m_activePanel becomes PropertiesPanelNodeTabs and
    // m_nodeTab stays at the input tab, so the user sees the same tab.
    if (m_activePanel != PropertiesPanelNodeTabs)
        showPanel(PropertiesPanelNodeTabs);
}

void DockWidgetProperties::slotVisibilityChanged(bool visible)
{
    if (visible) {
        // Being shown is the moment to catch up with changes. On hiding, the child that last took
        // the focus gives it up, so that a hidden editor does not keep it.
        updateValues();
    } else if (QWidget *focus = focusWidget()) {
        focus->clearFocus();
    }
    // The transformation output panel is told of the dock's visibility too, provided it is the one
    // in view; the refresh above comes first.
    if (effectivePanel() == PropertiesPanelTransformationOutput) {
        if (PropertiesPanelInterface *p = m_panels.value(PropertiesPanelTransformationOutput))
            p->slotVisibilityChanged(visible);
    }
}

void DockWidgetProperties::activePanoramaElementChanged(FhPanoramaElement *activeElement, bool activatePanel)
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    if (activeElement) {
        const PropertiesPanel pp = panelOfElement(activeElement);
        // The switch has to precede the passElement calls, because it makes the panel and
        // passElement skips one that does not exist. For the first hotspot ever selected,
        // showPanel creates the hotspot panel and the call below then gives it the element.
        if (activatePanel && pp != PropertiesPanelNone && pp != m_activePanel)
            showPanel(pp);
        // The cast gives the element to the panel of its kind and null to the others, so a panel
        // lets go of its former element when another kind is selected.
        passElement(PropertiesPanelPatch, qobject_cast<FhPanoramaElementPatch *>(activeElement));
        passElement(PropertiesPanelHotspot, qobject_cast<FhPanoramaElementHotspot *>(activeElement));
        passElement(PropertiesPanelMedia, qobject_cast<FhPanoramaElementPinnedMedia *>(activeElement));
        passElement(PropertiesPanelLensflare, qobject_cast<FhPanoramaElementPinnedLensflare *>(activeElement));

        // The panel works on the clip's configuration, which is looked up by title in the current
        // node. For an element that is no clip, or without a node or its configuration, it gets
        // null.
        if (PropertiesPanelInterface *anim = m_panels.value(PropertiesPanelAnimation)) {
            HlvConfigPanoramaAnimationClip *clip = nullptr;
            if (auto *c = qobject_cast<FhPanoramaElementClip *>(activeElement)) {
                const FhPanoramaNodeSPtr node = p->currentNode();
                if (node && node->config())
                    clip = node->config()->clipByTitle(c->title());
            }
            anim->setActiveClip(clip);
        }
        if (PropertiesPanelInterface *map = m_panels.value(PropertiesPanelMap)) {
            HlvConfigPanoramaFloorplanItem *item = nullptr;
            if (auto *m = qobject_cast<FhPanoramaElementMap *>(activeElement))
                item = p->floorplanById(m->id());
            map->setActiveMap(item);
        }
        // Scrolls back to the top left corner, with a margin of 50 pixels, in case the panel shown
        // before was scrolled down.
        m_scrollArea->ensureVisible(0, 0, 50, 50);
    } else {
        passElement(PropertiesPanelMedia, nullptr);
        if (PropertiesPanelInterface *anim = m_panels.value(PropertiesPanelAnimation))
            anim->setActiveClip(nullptr);
        if (activatePanel && m_activePanel != PropertiesPanelNodeTabs)
            showPanel(PropertiesPanelNodeTabs);
    }
    // Repeated although showPanel has set the title already: at that time a new hotspot or media
    // panel held no element and the title was left alone. By now passElement has stored it, so the
    // kind can be named.
    setPropertiesTitle();
}

void DockWidgetProperties::activeOutputChanged(QPointer<HlvConfigPanoramaOutputItem> activeOutput,
                                               bool activatePanel)
{
    // An output that is null or already destroyed fails the three casts and ends as
    // PropertiesPanelNone.
    HlvConfigPanoramaOutputItem *output = activeOutput.data();
    PropertiesPanel pp = PropertiesPanelNone;
    if (qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(output))
        pp = PropertiesPanelWebOutput;
    else if (qobject_cast<HlvConfigPanoramaOutputAnimation *>(output))
        pp = PropertiesPanelAnimationOutput;
    else if (qobject_cast<HlvConfigPanoramaOutputThumb *>(output))
        pp = PropertiesPanelTransformationOutput;

    if (pp == PropertiesPanelNone) {
        // Without an output to edit, an output panel must not stay on show; any other panel is
        // left where it is.
        if (isOutputPanel(m_activePanel)) {
            ensurePanel(PropertiesPanelProject);
            showPanel(PropertiesPanelProject);
        }
        return;
    }
    // An output panel on show follows the active output even when no activation is asked for. With
    // web output shown and an animation output becoming active the panel changes; with a hotspot
    // panel shown it does not.
    if ((activatePanel || isOutputPanel(m_activePanel)) && m_activePanel != pp)
        showPanel(pp);
    // Told after the switch, since showPanel may just have made the panel. If it was neither shown
    // nor made before, there is nobody to tell.
    if (PropertiesPanelInterface *p = m_panels.value(pp))
        p->activeOutputChanged(activeOutput.data());
}

void DockWidgetProperties::outputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput)
{
    if (!qobject_cast<HlvConfigPanoramaOutputThumb *>(newOutput.data()))
        return;
    if (PropertiesPanelInterface *p = m_panels.value(PropertiesPanelTransformationOutput))
        p->outputCreated(newOutput);
}

// An early return keeps the text already in the title bar. That happens when the hotspot or media
// panel holds no element, or when the panel has no name.
void DockWidgetProperties::setPropertiesTitle()
{
    const PropertiesPanel pp = effectivePanel();
    QString name;
    if (pp == PropertiesPanelHotspot) {
        if (!m_panels.value(pp))
            return;
        FhPanoramaElement *held = m_heldElements.value(pp).data();
        if (!held)
            return;
        // A held hotspot that is not a point hotspot is named as a polygon.
        name = qobject_cast<FhPanoramaElementPointHotspot *>(held) ? tr("Point Hotspot") : tr("Polygon Hotspot");
    } else if (pp == PropertiesPanelMedia) {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(m_heldElements.value(pp).data());
        if (!m_panels.value(pp) || !media)
            return;
        switch (media->mediaKind()) {
        case 0: name = tr("Sound"); break;
        case 1: name = tr("Video"); break;
        case 2: name = tr("Image"); break;
        case 3: name = tr("Web Element"); break;
        default: return;
        }
    } else {
        name = panelName(pp);
        if (name.isEmpty())
            return;
    }
    m_titleLabel->setText(QStringLiteral(" - %1").arg(name));
}

void DockWidgetProperties::slotToggleSoloMode(bool v)
{
    // Kept in the member as well, for panels that ensurePanel makes later and for the destructor,
    // which saves it.
    m_soloMode = v;
    for (PropertiesPanel pp : {PropertiesPanelInput, PropertiesPanelUserdata, PropertiesPanelViewingParameters,
                               PropertiesPanelWebOutput, PropertiesPanelAnimationOutput,
                               PropertiesPanelTransformationOutput}) {
        if (PropertiesPanelInterface *p = m_panels.value(pp))
            p->setSoloMode(v);
    }
}

void DockWidgetProperties::registerDock()
{
    FhDockFactory::registerDock(QStringLiteral("properties"), [](FhDockContext &context) -> FhDockWidget * {
        auto *dock = new DockWidgetProperties(context.dockController(), context.dockWindow());
        if (FhPanoramaViewer *viewer = context.dockViewer()) {
            QObject::connect(viewer, &FhPanoramaViewer::signalUpdateProperties, dock, &DockWidgetProperties::updateValues);
            QObject::connect(viewer, &FhPanoramaViewer::panoramaClicked, dock, &DockWidgetProperties::panoramaClicked);
            QObject::connect(dock, &DockWidgetProperties::signalFollowLink, viewer, &FhPanoramaViewer::followLink);
        }
        // The pointer is taken from the reference and captured by the lambdas below, so the
        // context must live as long as these connections. The dock window serves as context object
        // for them, which ends them when the window is destroyed.
        FhDockContext *window = &context;
        QObject *receiver = context.dockWindow();
        connect(dock, &DockWidgetProperties::signalInputImageChanged, receiver, [window] { window->slotInputImageChanged(); });
        connect(dock, &DockWidgetProperties::signalToggleHotspotAnimTracks, receiver,
                [window](QString hotspotId) { window->slotToggleHotspotAnimTracks(hotspotId); });
        connect(dock, &DockWidgetProperties::signalMapMeasureMode, receiver, [window] { window->slotMapMeasureMode(); });
        connect(dock, &DockWidgetProperties::signalMapGeolocateMode, receiver, [window] { window->slotMapGeolocateMode(); });
        connect(dock, &DockWidgetProperties::signalMapLimitsMode, receiver, [window] { window->slotMapLimitsMode(); });
        connect(dock, &DockWidgetProperties::signalFlyInView, receiver, [window] { window->setFlyInView(); });
        return dock;
    });
}
