#include "fhoutputtemplatemenus.h"
#include "fhoutputdocktext.h"
#include "fhsettings.h"

#include "fhasker.h"
#include "fhoutputfolderrules.h"
#include "hlvconfigpanoramaoutputitem.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

using FhOutputDockText::dockTr;

using FhOutputDockText::warningTitle;

} // namespace

QDir outputTemplateDir()
{
    return FhOutputTemplateStore::defaultFolder(FhSettings::value(FhSettingKeys::general::outputtemplatedir7));
}

FhOutputTemplateMenus::FhOutputTemplateMenus(QMenu *fromTemplateMenu, QMenu *replaceTemplateMenu,
                                             QMenu *deleteTemplateMenu,
                                             const QPointer<HlvConfigPanoramaOutputItem> *activeOutput,
                                             QObject *parent)
    : QObject(parent),
      m_fromTemplateMenu(fromTemplateMenu),
      m_replaceTemplateMenu(replaceTemplateMenu),
      m_deleteTemplateMenu(deleteTemplateMenu),
      m_activeOutput(activeOutput)
{
}

void FhOutputTemplateMenus::addTemplateEntries(const QString &name)
{
    QAction *from = m_fromTemplateMenu->addAction(name);
    connect(from, &QAction::triggered, this, [this, from] {
        if (m_fromTemplateEntries.contains(from))
            emit templateChosen(m_fromTemplateEntries.value(from));
    });
    m_fromTemplateEntries.insert(from, name);
    QAction *replace = m_replaceTemplateMenu->addAction(name);
    connect(replace, &QAction::triggered, this, &FhOutputTemplateMenus::overwriteTemplate);
    m_replaceTemplateEntries.insert(replace, name);
    QAction *remove = m_deleteTemplateMenu->addAction(name);
    connect(remove, &QAction::triggered, this, &FhOutputTemplateMenus::deleteTemplate);
    m_deleteTemplateEntries.insert(remove, name);
}

void FhOutputTemplateMenus::updateTemplateMenus()
{
    m_fromTemplateMenu->clear();
    m_replaceTemplateMenu->clear();
    m_deleteTemplateMenu->clear();
    m_fromTemplateEntries.clear();
    m_replaceTemplateEntries.clear();
    m_deleteTemplateEntries.clear();
    for (const QString &name : templateStore().names())
        addTemplateEntries(name);
}

FhOutputTemplateStore FhOutputTemplateMenus::templateStore() const
{
    return FhOutputTemplateStore(outputTemplateDir());
}

bool FhOutputTemplateMenus::writeTemplate(const QString &name, bool creating)
{
    HlvConfigPanoramaOutputItem *output = *m_activeOutput;
    QString why;
    if (!output || !templateStore().write(name, output->element(), &why)) {
        QString text = creating ? dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Error creating template file!"))
                                : dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Error opening template file!"));
        if (!why.isEmpty())
            text += QLatin1Char('\n')
                + dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "The template '%1' is not written: %2.")).arg(name, why);
        FhAsker::warning(warningTitle(), text);
        return false;
    }
    return true;
}

void FhOutputTemplateMenus::saveOutputAsTemplate()
{
    if (!*m_activeOutput)
        return;
    QString name = m_lastTemplateName;
    while (true) {
        bool ok = false;
        name = FhAsker::getText(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Template Name")),
                                dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Template Name:")), name, &ok);
        if (!ok)
            return;
        if (FhOutputRules::isValidTemplateName(name))
            break;
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                                              "The template name you entered is invalid.\nYou may only use characters "
                                                              "'A-Z', 'a-z', '0-9' and '_'!")));
    }
    m_lastTemplateName = name;
    const bool existed = templateStore().contains(name);
    if (existed && FhAsker::question(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput",
                                                                          "A template with the given name already exists in your "
                                                                          "templates folder. \nDo you want to replace it?"))) !=
                       FhAsker::Yes)
        return;
    if (!writeTemplate(name, true))
        return;
    if (!existed)
        addTemplateEntries(name);
}

void FhOutputTemplateMenus::overwriteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_replaceTemplateEntries.contains(action))
        return;
    writeTemplate(m_replaceTemplateEntries.value(action), false);
}

void FhOutputTemplateMenus::deleteTemplate()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !m_deleteTemplateEntries.contains(action))
        return;
    const QString name = m_deleteTemplateEntries.value(action);
    if (FhAsker::question(dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Delete Template")),
                          dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Delete template %1?")).arg(name)) != FhAsker::Yes)
        return;
    if (!templateStore().remove(name)) {
        FhAsker::warning(warningTitle(), dockTr(QT_TRANSLATE_NOOP("DockWidgetOutput", "Error deleting template file!")));
        return;
    }
    for (auto *map : {&m_fromTemplateEntries, &m_replaceTemplateEntries}) {
        const QList<QAction *> actions = map->keys(name);
        for (QAction *a : actions) {
            map->remove(a);
            a->deleteLater();
        }
    }
    m_deleteTemplateEntries.remove(action);
    action->deleteLater();
}
