// The hotspot panel's custom property rows: definitions go to the
// controller, values are written into the live hotspot as one edit.

#include "hotspotpropertieswidget.h"

#include "fhcustompropswidgets.h"
#include "fhhotspotcopy.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>

// Builds the custom property rows of the hotspot page and carries their edits on. The add button
// and the rows widget report through signals to the slots below, which pass a new, changed or
// deleted definition straight on. A changed value takes a longer path: the old state is copied,
// the live hotspot is altered, and both go out together with the node that holds the hotspot.
// Values are matched to rows by variable name, so the rows must exist before they are filled.
void HotspotPropertiesWidget::addCustomPropertyRows(int &row)
{
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(new QLabel(tr("Custom Properties:"), this), row, 0);
    // The caller's counter moves on by two here, once for the button and once for the labels and
    // editors, so the caller's next row lands below both.
    m_grid->addLayout(box, row++, 1);
    m_addCustomProp = new FhAddCustomPropButton(project(), 1, this);
    box->addWidget(m_addCustomProp);
    box->addStretch();
    connect(m_addCustomProp, &QToolButton::clicked, this, &HotspotPropertiesWidget::slotAddCustomProperty);
    connect(m_addCustomProp, &FhAddCustomPropButton::propertyFromSkinVariable, this,
            &HotspotPropertiesWidget::slotCustomPropertyCreated);
    m_customProps = new FhCustomPropsWidgets(project(), 1, this);
    m_grid->addWidget(m_customProps->labelsWidget, row, 0, Qt::AlignTop);
    m_grid->addWidget(m_customProps->editorsWidget, row++, 1);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyCreated, this,
            &HotspotPropertiesWidget::slotCustomPropertyCreated);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyValueEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyValueEdited);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDescriptionEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDefaultValueEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited);
    connect(m_customProps, &FhCustomPropsWidgets::signalPropertyDeleted, this,
            &HotspotPropertiesWidget::slotCustomPropertyDeleted);
}

void HotspotPropertiesWidget::updateCustomPropertyRows(FhPanoramaElementHotspot *h)
{
    // The widget is null until addCustomPropertyRows has run; a refresh before that is ignored.
    if (!m_customProps)
        return;
    // The rows are made first and filled afterwards by name. A property the hotspot holds no value
    // for keeps whatever createPropertyRows gave it.
    m_customProps->createPropertyRows();
    for (const FhCustomPropertyValueSPtr &value : h->customPropertyValues())
        m_customProps->setPropertyValues(value->variableName, value->value);
}

void HotspotPropertiesWidget::slotAddCustomProperty()
{
    m_customProps->addCustomPropertyDialog();
}

void HotspotPropertiesWidget::slotCustomPropertyCreated(QString varName, int varType, QString description,
                                                        int propType, QString defaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotCustomPropertiesAddProp(varName, varType, description, propType, defaultValue);
}

void HotspotPropertiesWidget::slotCustomPropertyValueEdited(QString varName, QString value)
{
    FhPanoramaElementHotspot *h = activeHotspot();
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!h || !p || !c)
        return;
    // Copied before the hotspot is touched, as this is the state the edit step starts from.
    // Without a copy the edit is dropped and the hotspot stays as it was.
    std::unique_ptr<FhPanoramaElementHotspot> old(copyHotspot(h));
    if (!old)
        return;
    // A negative index means that the hotspot has no value for this variable yet, so one is
    // appended instead of replaced.
    const int index = h->customPropertyIndex(varName);
    if (index >= 0) {
        // Values are shared between copies: the old state keeps its own.
        h->customPropertyValues()[index] =
            FhCustomPropertyValueSPtr(new FhCustomPropertyValue{varName, value});
    } else {
        h->customPropertyValues().append(FhCustomPropertyValueSPtr(new FhCustomPropertyValue{varName, value}));
    }
    // A hotspot that is not among the current node's elements is reported as one of the master
    // node.
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(h))
        node = p->masterNode();
    // The old state is still owned by this slot and is deleted when it returns, so the controller
    // must take what it needs during the call.
    c->slotModifyPanoramaElement(node, tr("Modify Hotspot"), old.get(), h, HotspotCustomPropertyValue);
}

// Shares one controller call with the default value slot below. Both pass description and default
// value together, and the last argument tells them apart: true for an edited description, false
// for an edited default.
void HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited(QString varName, QString newDescription,
                                                                  QString defaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotCustomPropertiesModifyProp(varName, newDescription, defaultValue, true);
}

void HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited(QString varName, QString description,
                                                                   QString newDefaultValue)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotCustomPropertiesModifyProp(varName, description, newDefaultValue, false);
}

void HotspotPropertiesWidget::slotCustomPropertyDeleted(QString varName)
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->slotCustomPropertiesDeleteProp(varName);
}
