/*
 * Copies the master node's custom properties into records once, at construction, and shows those
 * whose names the skin model does not know as a variable. Rows do not address records directly:
 * m_visible maps each row to an index in m_records, and both cellText and
 * getSelectedCustomProperties go through it. slotUpdateEditTable rebuilds that map, so it has to
 * run again after skin variables were added, removed or renamed.
 */
#include "custompropertiestable.h"

#include "fhanimationclip.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvpanoramaproject.h"
#include "skinvocabulary.h"

CustomPropertiesTable::CustomPropertiesTable(QWeakPointer<SkinModel2> model, QSharedPointer<HlvPanoramaProject> project,
                                             QWidget *parent)
    : FhEditTable(parent)
    , m_model(model)
    , m_project(project)
{
    showAddRow = false;
    showDeleteButtons = false;
    showRowHandles = false;
    multiSelection = true;
    keepSelectionOnFocusOut = true;
    addColumn(tr("Name"), 100);
    addColumn(tr("Type"), 70);
    addColumn(tr("Description"), 150);

    const FhPanoramaNodeSPtr master = project ? project->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *config = master ? master->config() : nullptr;
    if (config) {
        QStringList names;
        for (HlvConfigPanoramaCustomProperty *p : config->customProperties()) {
            const QString name = p->variableName();
            // The first property with a name wins; a later one of the same name is dropped, even
            // if its type differs.
            if (names.contains(name))
                continue;
            names.append(name);
            auto *record = new CustomProperty;
            record->name = name;
            record->description = p->description();
            record->valueType = p->valueType();
            record->propertyType = p->propertyType();
            // An animated property starts from what the animation tracks say.
            record->defaultValue = record->propertyType == 2 ? findVariableInAnimationTracks(project, p) : p->defaultValue();
            m_records.append(record);
        }
    }
    slotUpdateEditTable();
}

// The records belong to the table, so pointers handed out by getSelectedCustomProperties end with
// it.
CustomPropertiesTable::~CustomPropertiesTable() { qDeleteAll(m_records); }

void CustomPropertiesTable::slotUpdateEditTable()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    const bool hadRows = !m_visible.isEmpty();
    m_visible.clear();
    // With records A, B and C, and B already a skin variable, m_visible becomes {0, 2} and row 1
    // shows C.
    for (int i = 0; i < m_records.size(); ++i)
        if (!model->findVariable(m_records.at(i)->name))
            m_visible.append(i);
    rowCount = int(m_visible.size());
    updateHeight();
    // Sent only when the table turns from empty to filled or back, not on each change of the row
    // count.
    if (hadRows != !m_visible.isEmpty())
        emit signalChangeVisibility();
    // The selection holds row numbers, which may now stand for other records.
    selection.clear();
    update();
}

QList<CustomProperty *> CustomPropertiesTable::getSelectedCustomProperties() const
{
    QList<CustomProperty *> list;
    for (int row : selection)
        if (row >= 0 && row < m_visible.size())
            list.append(m_records.at(m_visible.at(row)));
    return list;
}

QString CustomPropertiesTable::cellText(int row, int column)
{
    if (row < 0 || row >= m_visible.size())
        return QString();
    const CustomProperty *p = m_records.at(m_visible.at(row));
    switch (column) {
    case 0:
        return p->name;
    case 1:
        return SkinVocabulary::displayName(SkinEnum::VariableType, p->valueType);
    case 2:
        return p->description;
    default:
        return QString();
    }
}
