/*
 * Gives each hook of an action group a neutral answer, so a group overrides just those where it
 * differs: layout and the widget hooks do nothing, no type has a transition, and the default
 * duration leaves the field alone. The other functions are helpers for the groups: they build
 * choice lists, set up spin boxes, show the target row, and reach the project and the active
 * element through the dialog's model.
 */
#include "actiongroupeditor.h"

#include "actioneditor.h"
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"
#include "skinelementcloner.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>

ActionGroupEditor::ActionGroupEditor(ActionEditor *dialog)
    : ui(dialog)
{
}

ActionGroupEditor::~ActionGroupEditor() = default;

void ActionGroupEditor::layout(int, bool, bool)
{
}

void ActionGroupEditor::applyDefaults()
{
}

bool ActionGroupEditor::hasTransition(int) const
{
    return false;
}

double ActionGroupEditor::defaultTransitionSeconds(int) const
{
    return -1;
}

void ActionGroupEditor::storedTargetLoaded(const QString &)
{
}

void ActionGroupEditor::fieldsLoaded(int)
{
}

void ActionGroupEditor::completeAction(SkinElementAction &) const
{
}

bool ActionGroupEditor::targetIdToCheck(const QString &text, const SkinElementSPtr &, QString *id)
{
    *id = text;
    // The plain text serves as the id, whatever element it resolved to; id must point to a string,
    // as it is written unconditionally.
    return true;
}

void ActionGroupEditor::targetChanged()
{
}

bool ActionGroupEditor::valueTakesMarkup() const
{
    return true;
}

void ActionGroupEditor::value1Selected(int)
{
}

void ActionGroupEditor::value2Selected(int)
{
}

void ActionGroupEditor::value4Toggled(bool)
{
}

void ActionGroupEditor::value1Changed(double)
{
}

void ActionGroupEditor::value1bChanged(double)
{
}

void ActionGroupEditor::variableNameChanged(int)
{
}

QString ActionGroupEditor::tr(const char *text, const char *disambiguation)
{
    return QCoreApplication::translate("ActionEditor", text, disambiguation);
}

ActionGroupEditor::Items ActionGroupEditor::pairs(std::initializer_list<std::pair<const char *, int>> list)
{
    Items items;
    for (const auto &p : list)
        items.append({tr(p.first), p.second});
    return items;
}

ActionGroupEditor::Items ActionGroupEditor::projections(const QList<int> &ids)
{
    Items items;
    for (int id : ids)
        items.append({enumName(FhEnumTable::Projection, id), id});
    return items;
}

void ActionGroupEditor::setDecimals(QDoubleSpinBox *box, int decimals, double min, double max)
{
    // Decimals come first because setRange() rounds the limits to the current precision: at 0
    // decimals a minimum of 0.1 would become 0.
    box->setDecimals(decimals);
    box->setRange(min, max);
}

void ActionGroupEditor::showTarget(const QStringList &items, bool newGroup)
{
    ui->lblTarget->setText(tr("Target:"));
    ui->lblTarget->show();
    ui->cbTarget->show();
    // A mere change of type within the group leaves the target list as it is.
    if (newGroup)
        ui->refillTargets(items, false);
}

QSharedPointer<HlvPanoramaProject> ActionGroupEditor::project() const
{
    const QSharedPointer<SkinModel2> model = ui->model();
    // Null without a model, so callers test the result before use.
    return model ? panoramaProjectFromWeak(model->owner) : QSharedPointer<HlvPanoramaProject>();
}

int ActionGroupEditor::activeClonerSource() const
{
    const QSharedPointer<SkinModel2> model = ui->model();
    const SkinElementSPtr active = model ? model->activeElement() : SkinElementSPtr();
    const SkinElementSPtr activeCloner = active ? active->parentCloner() : SkinElementSPtr();
    // The cast is unchecked and relies on parentCloner() returning nothing but cloners.
    return activeCloner ? activeCloner.staticCast<SkinElementCloner>()->clonerSource : -1;
}
