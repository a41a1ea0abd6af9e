/*
 * Builds a menu tree whose actions carry the text to insert as their data, so that one slot can
 * serve them all. The fixed groups are filled once in the constructor. The cloner and variable
 * submenus depend on the model and are refilled by addPlaceholderGroups() and
 * initVariablesPlaceholders(), which clear them first. Call these again when the active element or
 * the variables have changed, as nothing here watches the model.
 */
#include "placeholdersmenu.h"

#include "fhenumtables.h"
#include "skinelementcloner.h"
#include "skinlogicresources.h"
#include "skinvariable.h"

QString variablePropertyTypeIconPath(int propertyType)
{
    switch (propertyType) {
    case 0:
        return QStringLiteral(":/images/Toolbar_UserData.png");
    case 1:
        return QStringLiteral(":/images/Tool_PointHS.png");
    case 2:
        return QStringLiteral(":/images/Toolbar_Animation.png");
    default:
        return QString();
    }
}

QIcon variablePropertyTypeIcon(int propertyType)
{
    const QString path = variablePropertyTypeIconPath(propertyType);
    // An unknown type has an empty path and gets a null icon, which leaves the entry without an
    // image.
    return path.isEmpty() ? QIcon() : QIcon(path);
}

namespace {
QString entryText(const QString &name)
{
    // Both arguments go into one arg() call, so a percent sign within the description is not taken
    // for a place marker. The name "ctag" gives its description followed by ": $(ctag)".
    return QStringLiteral("%1: $(%2)").arg(placeholderDescription(name), name);
}
} // namespace

PlaceholdersMenu::PlaceholdersMenu(QSharedPointer<SkinModel2> model, QWidget *parent)
    : QMenu(parent)
    , m_model(model)
{
    // The images must be registered before the variable entries below load their icons.
    initSkinLogicResources();
    struct Group {
        const char *title;
        PlaceholderGroup group;
        bool fixed;
    };
    const Group groups[] = {
        {QT_TR_NOOP("Loading"), PlaceholderGroup::Loading, true},
        {QT_TR_NOOP("Position"), PlaceholderGroup::Position, true},
        {QT_TR_NOOP("Hotspots"), PlaceholderGroup::Hotspots, true},
        {QT_TR_NOOP("User Data"), PlaceholderGroup::UserData, true},
        {QT_TR_NOOP("Cloner"), PlaceholderGroup::Cloner1, false},
        {QT_TR_NOOP("Project User Data"), PlaceholderGroup::ProjectUserData, true},
        {QT_TR_NOOP("Node"), PlaceholderGroup::Node, true},
    };
    for (const Group &g : groups) {
        QMenu *menu = addMenu(tr(g.title));
        // The cloner entries depend on the active element, so this submenu starts empty and
        // disabled until addPlaceholderGroups() fills it.
        if (!g.fixed) {
            m_cloner = menu;
            menu->setEnabled(false);
            continue;
        }
        for (const QString &name : placeholderGroup(g.group)) {
            QAction *a = menu->addAction(entryText(name));
            a->setData(QStringLiteral("$(%1)").arg(name));
            connect(a, &QAction::triggered, this, &PlaceholdersMenu::slotEmitInsertPlaceholder);
        }
    }
    m_variables = addMenu(tr("Variables"));
    initVariablesPlaceholders();
}

void PlaceholdersMenu::initVariablesPlaceholders()
{
    // The strong reference keeps the model alive during the loop. If the model is already gone,
    // the old entries stay as they are.
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    // clear() also deletes the actions the menu owns, and their connections with them, so a refill
    // leaves no duplicates.
    m_variables->clear();
    for (SkinVariable *v : std::as_const(model->variables)) {
        QAction *a = m_variables->addAction(tr("Variable - %1: $(*%1)").arg(v->name));
        a->setIcon(variablePropertyTypeIcon(v->propertyType));
        // Overrides the platforms and styles that hide icons in menus.
        a->setIconVisibleInMenu(true);
        // The star sets a variable apart from a placeholder: a variable named "a" inserts "$(*a)".
        a->setData(QStringLiteral("$(*%1)").arg(v->name));
        connect(a, &QAction::triggered, this, &PlaceholdersMenu::slotEmitInsertPlaceholder);
    }
}

void PlaceholdersMenu::addPlaceholderGroups(QSharedPointer<SkinModel2> model)
{
    m_cloner->clear();
    const SkinElementSPtr active = model ? model->activeElement() : SkinElementSPtr();
    QStringList names;
    if (active && active->isInCloner()) {
        const auto cloner = active->parentCloner().dynamicCast<SkinElementCloner>();
        // A parent that is not a SkinElementCloner counts as 0 and, like the default case, offers
        // no names.
        switch (cloner ? cloner->clonerSource : 0) {
        case 1: // Table
            names = {QStringLiteral("ctag"), QStringLiteral("ctitle"), QStringLiteral("cdesc"),
                     QStringLiteral("cnodecount")};
            break;
        case 2: // Translations
        case 4: // Floor Plans
            names = {QStringLiteral("ctag"), QStringLiteral("ctitle")};
            break;
        case 3: // Hotspots
            names = {QStringLiteral("ctag"), QStringLiteral("ctitle"), QStringLiteral("cdesc")};
            break;
        default: // Nodes
            break;
        }
    }
    for (const QString &name : std::as_const(names)) {
        QAction *a = m_cloner->addAction(entryText(name));
        a->setData(QStringLiteral("$(%1)").arg(name));
        connect(a, &QAction::triggered, this, &PlaceholdersMenu::slotEmitInsertPlaceholder);
    }
    // Without a model, a cloner or fitting names the submenu stays visible but cannot be opened.
    m_cloner->setEnabled(!names.isEmpty());
}

void PlaceholdersMenu::slotEmitInsertPlaceholder()
{
    // sender() is set only while a signal is being delivered, so a direct call to this slot does
    // nothing.
    auto *a = qobject_cast<QAction *>(sender());
    if (!a)
        return;
    emit insertPlaceholder(a->data().toString());
}
