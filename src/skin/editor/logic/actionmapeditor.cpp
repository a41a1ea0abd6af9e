/*
 * Lays out one value row per map action type below a target row that all types share. The choice
 * list in cbValue1 is built when the group is chosen, not on a change of type, since type 68 is
 * the one type here that shows it.
 */
#include "actionmapeditor.h"

#include "actioneditor.h"
#include "actionnodescombobox.h"
#include "actionstable.h"

void ActionMapEditor::layout(int type, bool newGroup, bool)
{
    ui->cbValue1->setEditable(true);
    if (newGroup) {
        Items items = {
            {tr("Google Roadmap"), QStringLiteral("googleroadmap")},
            {tr("Google Hybrid"), QStringLiteral("googlehybrid")},
            {tr("Google Satellite"), QStringLiteral("googlesatellite")},
            {tr("Google Terrain"), QStringLiteral("googleterrain")}};
        // A tour map's label is its id, so the entry carries no separate value, unlike the fixed
        // entries above.
        for (const QString &id : std::as_const(ui->table()->tourMapIds()))
            items.append({id, QVariant()});
        // Without a cloner around the active element the source is -1, and the placeholder is not
        // offered.
        if (activeClonerSource() == 4)
            items.append({tr("<Cloner ID>"), QStringLiteral("$(ctag)")});
        ui->fillCombo(ui->cbValue1, items);
    }
    showTarget(ui->table()->mapElementIds(), newGroup);
    switch (type) {
    case 68:
        ui->showLabel(ui->lblValue1, tr("Map ID:"));
        ui->showField(ui->cbValue1);
        break;
    case 86:
        // The range also clamps what the shared box already holds: a leftover 30 becomes 23.
        ui->sbValue1->setRange(0, 23);
        ui->showLabel(ui->lblValue1, tr("Zoom Level:"));
        ui->showField(ui->sbValue1);
        break;
    case 72:
        ui->showLabel(ui->lblValue1, tr("Node:"));
        ui->showField(ui->nodes2);
        break;
    default:
        break;
    }
}
