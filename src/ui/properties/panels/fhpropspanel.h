#pragma once
// FhPropsPanel: base of the property panels built from collapsible sections.
// Remembers which sections were open from one run to the next and keeps solo
// mode: while it is on, opening one section closes the others of this panel.
// Solo mode is shared by all panels; a toggle here is announced so the
// Properties dock can pass it on.

#include "fhpanowidget.h"
#include "fhsettingkeys.h"
#include "propertiespanelinterface.h"

#include <QList>
#include <QPointer>

class FhCollapseHeader;
class QVBoxLayout;

class FhPropsPanel : public FhPanoWidget, public PropertiesPanelInterface
{
    Q_OBJECT
public:
    FhPropsPanel(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    QWidget *panelWidget() override { return this; }
    void connectSignals(PropertiesPanelSignals *relay) override;
    // Writes the open state of every section.
    ~FhPropsPanel() override;

    // The setting that holds a section's open state.
    static FhSettingKey<bool> openStateKey(const QString &title);

    // Registers a section whose header the derived panel created; its open
    // state is read from the settings with defaultOpen as default, under
    // the header's title.
    void addCollapseHeader(FhCollapseHeader *header, bool defaultOpen);
    // The same for a header whose title is the translation of sourceTitle:
    // the state is kept under the source title, so that it outlives a
    // language switch. A state stored under the shown title (as earlier
    // versions kept it) is read while the source title holds none.
    void addCollapseHeader(FhCollapseHeader *header, bool defaultOpen, const char *sourceTitle);

    QVBoxLayout *panelLayout() const { return m_layout; }
    QList<FhCollapseHeader *> collapseHeaders() const;
    bool soloMode() const { return m_soloMode; }

public slots:
    void setSoloMode(bool solo) override;

signals:
    void signalToggleSoloMode(bool solo);

protected slots:
    void slotPropertiesHeaderToggled(bool value);
    void slotPropertiesHeaderSoloMode(bool value);
    void openPropertiesHeader(FhCollapseHeader *h);

private:
    // Opens only h when solo mode is on.
    void openAlone(FhCollapseHeader *h);

    QVBoxLayout *m_layout = nullptr;
    QList<QPointer<FhCollapseHeader>> m_headers;
    // The name each header's open state is kept under, by index.
    QStringList m_stateKeys;
    bool m_soloMode = false;
};
