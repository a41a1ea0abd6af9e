/*
 * Builds the add button's menu afresh at each opening and turns the chosen entry into a signal.
 * Opening it runs populateMenu(), which goes through the skins of the project's HTML/CSS outputs
 * and records the suitable variables in m_offered. skinVariableSelected() later reads its data
 * from that map, so menu entries and map have to be filled together. The button itself adds no
 * property; the receiver of the signals does.
 */
#include "fhaddcustompropbutton.h"

#include "fhcustompropvalues.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramacustomproperty.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaprojectfile.h"
#include "skinmodel2.h"
#include "skinvariable.h"

#include <QFileInfo>
#include <QMenu>

namespace {

using namespace FhCustomPropValues;

constexpr int NoPropertyType = 3;

} // namespace

FhAddCustomPropButton::FhAddCustomPropButton(const QSharedPointer<HlvPanoramaProject> &project, int propertyType,
                                             QWidget *parent)
    : QToolButton(parent)
    , m_project(project)
    , m_propertyType(propertyType)
{
    setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    setToolTip(tr("Add Custom Property"));
    m_menu = new QMenu(this);
    setMenu(m_menu);
    // A click asks for the dialog, a long press opens the menu.
    setPopupMode(QToolButton::DelayedPopup);
    // Filling on aboutToShow means the skin files are read when the menu opens, so the list
    // follows the current outputs and properties.
    connect(m_menu, &QMenu::aboutToShow, this, &FhAddCustomPropButton::populateMenu);
}

FhAddCustomPropButton::~FhAddCustomPropButton() = default;

void FhAddCustomPropButton::populateMenu()
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    HlvConfigPanorama *master = masterView(project);
    // Leaving before clear() keeps the entries and m_offered from the last opening in step with
    // each other.
    if (!master)
        return;
    m_menu->clear();
    m_offered.clear();
    QAction *add = m_menu->addAction(tr("Add Custom Property"));
    connect(add, &QAction::triggered, this, &FhAddCustomPropButton::emitClicked);
    QMenu *fromSkin = m_menu->addMenu(tr("Create Property from Skin Variable"));

    // Names of all existing custom properties count as taken, whatever their property type.
    QStringList taken;
    for (const HlvConfigPanoramaCustomProperty *definition : master->customProperties())
        taken << definition->variableName();
    HlvConfigPanoramaOutput *outputs = master->output();
    const QList<HlvConfigPanoramaOutputItem *> items = outputs ? outputs->items() : QList<HlvConfigPanoramaOutputItem *>();
    for (HlvConfigPanoramaOutputItem *item : items) {
        auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item);
        if (!html || html->skinFile().isEmpty())
            continue;
        QString path = html->skinFile();
        resolveSkinFilename(project.data(), path, false);
        QSharedPointer<SkinModel2> skin(new SkinModel2(project));
        skin->resetSkin(skin);
        skin->reset();
        // A skin that does not load has reported itself and offers nothing.
        if (!QFileInfo(path).isFile() || skin->load(path, true) != 0)
            continue;
        for (const SkinVariable *variable : std::as_const(skin->variables)) {
            // The first test matters when m_propertyType itself is 3: variables without a property
            // type still stay out.
            if (variable->propertyType == NoPropertyType || variable->propertyType != m_propertyType)
                continue;
            // The first skin to bring a name wins. If two outputs use skins that both declare
            // "speed", the second finds it in m_offered and adds no second entry.
            if (taken.contains(variable->name) || m_offered.contains(variable->name))
                continue;
            // The fields are copied because the skin model belongs to this loop turn, while the
            // slot runs after the user has chosen.
            OfferedVariable offered;
            offered.name = variable->name;
            offered.valueType = variable->variableType;
            offered.initValue = variable->initValue;
            offered.description = variable->description;
            offered.propertyType = variable->propertyType;
            m_offered.insert(variable->name, offered);
            QAction *entry = fromSkin->addAction(variable->name);
            entry->setData(variable->name);
            connect(entry, &QAction::triggered, this, &FhAddCustomPropButton::skinVariableSelected);
        }
    }
    fromSkin->setEnabled(!m_offered.isEmpty());
}

void FhAddCustomPropButton::skinVariableSelected()
{
    auto *entry = qobject_cast<QAction *>(sender());
    if (!entry)
        return;
    const auto it = m_offered.constFind(entry->data().toString());
    if (it == m_offered.constEnd())
        return;
    // Skin variables keep their names: the name rules are not applied here.
    emit propertyFromSkinVariable(it->name, it->valueType, it->description, it->propertyType, it->initValue);
}

// Reuses the button's own clicked(), so a listener handles the menu entry and a plain click alike.
void FhAddCustomPropButton::emitClicked()
{
    emit clicked();
}
