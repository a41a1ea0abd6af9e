/*
 * Shows the active element's id, or else the skin's size, in a plain label, and appends a word to
 * a public list for the requests it records. The label is filled by the constructor and again by
 * slotUpdateProperties() and slotSkinChanged().
 */
#include "skineditorstandins.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

SkinPropertiesStandIn::SkinPropertiesStandIn(QSharedPointer<FhSkinController>, QSharedPointer<SkinModel2> model,
                                             QWidget *parent, QScrollArea *)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_label);
    layout->addStretch();
    slotUpdateProperties();
}

void SkinPropertiesStandIn::setSoloMode(bool solo)
{
    m_solo = solo;
}

void SkinPropertiesStandIn::slotUpdateProperties()
{
    // The model is held weakly, so the panel does not keep it alive; once it is gone the label
    // keeps its last text.
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const SkinElementSPtr active = model->activeElement();
    // With nothing active, a width of 400 and a height of 300 read Skin 400 x 300.
    m_label->setText(active ? active->id : tr("Skin %1 x %2").arg(model->width).arg(model->height));
}

void SkinPropertiesStandIn::slotSkinChanged()
{
    requests << QStringLiteral("skin");
    slotUpdateProperties();
}

void SkinPropertiesStandIn::slotShowActions()
{
    requests << QStringLiteral("actions");
}

void SkinPropertiesStandIn::slotShowModifiers()
{
    requests << QStringLiteral("modifiers");
}

void SkinPropertiesStandIn::slotShowPrevNextPane(bool next)
{
    requests << (next ? QStringLiteral("next") : QStringLiteral("previous"));
}

void SkinPropertiesStandIn::openTextEdit()
{
    requests << QStringLiteral("text");
}

void SkinPropertiesStandIn::slotRefreshAssets()
{
    requests << QStringLiteral("refresh");
}

void SkinPropertiesStandIn::slotRemoveAssetsLinks(QWidget *)
{
    requests << QStringLiteral("unlink");
}

void SkinPropertiesStandIn::compToolboxGraphicPicked(QStringList) {}
