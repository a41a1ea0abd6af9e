#include "fhpropspanel.h"

#include "fhcollapseheader.h"
#include "fhsettings.h"
#include "propertiespanelsignals.h"

#include <QVBoxLayout>

FhPropsPanel::FhPropsPanel(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent), m_layout(new QVBoxLayout(this))
{
}

FhPropsPanel::~FhPropsPanel()
{
    // Written once, at the end: the last panel destroyed with a title wins.
    for (int i = 0; i < m_headers.size(); ++i) {
        if (const QPointer<FhCollapseHeader> &h = m_headers.at(i))
            FhSettings::setValue(openStateKey(m_stateKeys.at(i)), h->isExpanded());
    }
}

FhSettingKey<bool> FhPropsPanel::openStateKey(const QString &title)
{
    QString name = title;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return FhSettingKeys::mainwindow::savedPropsPanelOpen(name);
}

void FhPropsPanel::addCollapseHeader(FhCollapseHeader *header, bool defaultOpen)
{
    if (header)
        addCollapseHeader(header, defaultOpen, qUtf8Printable(header->title()));
}

void FhPropsPanel::addCollapseHeader(FhCollapseHeader *header, bool defaultOpen, const char *sourceTitle)
{
    if (!header)
        return;
    const QString key = QString::fromUtf8(sourceTitle);
    const auto stored = openStateKey(key);
    const auto shown = openStateKey(header->title());
    const bool open = FhSettings::valueOr(FhSettings::contains(stored) || !FhSettings::contains(shown) ? stored : shown,
                                          defaultOpen);
    header->setExpanded(open, true);
    header->setSoloMode(m_soloMode);
    m_headers.append(header);
    m_stateKeys.append(key);
    connect(this, &FhPropsPanel::signalToggleSoloMode, header, &FhCollapseHeader::setSoloMode);
    connect(header, &FhCollapseHeader::toggled, this, &FhPropsPanel::slotPropertiesHeaderToggled);
    connect(header, &FhCollapseHeader::toggleSoloMode, this, &FhPropsPanel::slotPropertiesHeaderSoloMode);
}

QList<FhCollapseHeader *> FhPropsPanel::collapseHeaders() const
{
    QList<FhCollapseHeader *> list;
    for (const QPointer<FhCollapseHeader> &h : m_headers) {
        if (h)
            list.append(h.data());
    }
    return list;
}

void FhPropsPanel::setSoloMode(bool solo)
{
    for (const QPointer<FhCollapseHeader> &h : std::as_const(m_headers)) {
        if (h)
            h->setSoloMode(solo);
    }
    m_soloMode = solo;
}

void FhPropsPanel::slotPropertiesHeaderToggled(bool value)
{
    if (!value || !m_soloMode)
        return;
    openAlone(qobject_cast<FhCollapseHeader *>(sender()));
}

void FhPropsPanel::slotPropertiesHeaderSoloMode(bool value)
{
    m_soloMode = value;
    emit signalToggleSoloMode(value);
}

void FhPropsPanel::openPropertiesHeader(FhCollapseHeader *h)
{
    if (!h)
        return;
    h->setExpanded(true, true);
    if (m_soloMode)
        openAlone(h);
}

void FhPropsPanel::openAlone(FhCollapseHeader *h)
{
    for (const QPointer<FhCollapseHeader> &other : std::as_const(m_headers)) {
        if (other)
            other->setExpanded(other == h, true);
    }
}

void FhPropsPanel::connectSignals(PropertiesPanelSignals *relay)
{
    connect(this, &FhPropsPanel::signalToggleSoloMode, relay, &PropertiesPanelSignals::toggleSoloMode);
}
