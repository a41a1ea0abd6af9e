#pragma once
// NodePropertiesWidget: the icon tabs the Properties dock shows for the panels
// of the current node. Knows which panel number each tab holds and reports the
// one the user picks, without asking for a refresh.

#include "fhpanowidget.h"
#include "propertiespanelinterface.h"
#include "propertiespanel.h"

#include <QIcon>
#include <QMap>

class QTabWidget;

class NodePropertiesWidget : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    NodePropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }
    void connectSignals(PropertiesPanelSignals *relay) override;

    PropertiesPanel activePanel() const { return m_activePanel; }
    QTabWidget *tabWidget() const { return m_tabs; }
    // The tab index of a panel, -1 without a tab.
    int tabIndex(PropertiesPanel value) const { return m_panelTabs.value(value, -1); }

public slots:
    void addPanelTab(QWidget *panel, QIcon icon, QString title, PropertiesPanel value) override;
    void activatePanel(PropertiesPanel value) override;

signals:
    void signalActivePanelChanged(PropertiesPanel p, bool updateValues);

private slots:
    void activePanelChanged(int index);

private:
    QTabWidget *m_tabs = nullptr;
    QMap<PropertiesPanel, int> m_panelTabs;
    PropertiesPanel m_activePanel = PropertiesPanelNone;
};
