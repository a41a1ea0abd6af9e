/*
 * Keeps the tab bar and the panel numbers in step in both directions. addPanelTab records the
 * index a new tab got, activatePanel looks a number up to select its tab, and activePanelChanged
 * searches the same map backwards when the tab bar reports a change. connectSignals passes that
 * report on to the relay.
 */
#include "nodepropertieswidget.h"

#include "propertiespanelsignals.h"

#include <QTabWidget>
#include <QVBoxLayout>

NodePropertiesWidget::NodePropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setIconSize(QSize(30, 30));
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, &NodePropertiesWidget::activePanelChanged);
}

void NodePropertiesWidget::addPanelTab(QWidget *panel, QIcon icon, QString title, PropertiesPanel value)
{
    // The first tab is selected (and reported, as panel 0) before its value
    // is known; the dock ignores that report.
    const int index = m_tabs->addTab(panel, icon, QString());
    m_tabs->setTabToolTip(index, title);
    m_panelTabs.insert(value, index);
}

void NodePropertiesWidget::activatePanel(PropertiesPanel value)
{
    const auto it = m_panelTabs.constFind(value);
    if (it == m_panelTabs.constEnd())
        return;
    m_tabs->setCurrentIndex(it.value());
    // setCurrentIndex emits nothing when the tab is already current, so the number is set here as
    // well.
    m_activePanel = value;
}

void NodePropertiesWidget::activePanelChanged(int index)
{
    PropertiesPanel value = PropertiesPanelNone;
    // An index that is not in the map, such as -1, leaves PropertiesPanelNone.
    for (auto it = m_panelTabs.constBegin(); it != m_panelTabs.constEnd(); ++it) {
        if (it.value() == index) {
            value = it.key();
            break;
        }
    }
    m_activePanel = value;
    emit signalActivePanelChanged(value, false);
}

void NodePropertiesWidget::connectSignals(PropertiesPanelSignals *relay)
{
    connect(this, &NodePropertiesWidget::signalActivePanelChanged, relay, &PropertiesPanelSignals::activePanelChanged);
}
