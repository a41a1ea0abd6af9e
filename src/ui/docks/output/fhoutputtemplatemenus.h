#pragma once
// FhOutputTemplateMenus: the Output dock's menus of saved output templates
// ("from Template", "Replace Template", "Delete Template") and "Save as New
// Template", over FhOutputTemplateStore in the configured folder. Asks
// through the asker; texts in the dock's context. The dock owns the menus.

#include "fhoutputtemplatestore.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class HlvConfigPanoramaOutputItem;
class QAction;
class QMenu;

// The folder of saved output templates.
QDir outputTemplateDir();

class FhOutputTemplateMenus : public QObject
{
    Q_OBJECT
public:
    // activeOutput: the dock's output, the one saved or replaced.
    FhOutputTemplateMenus(QMenu *fromTemplateMenu, QMenu *replaceTemplateMenu, QMenu *deleteTemplateMenu,
                          const QPointer<HlvConfigPanoramaOutputItem> *activeOutput, QObject *parent);

    // Rebuilds the menus from the template folder.
    void updateTemplateMenus();
    // Asks for a name and saves the output as a template of that name.
    void saveOutputAsTemplate();
    FhOutputTemplateStore templateStore() const;

signals:
    // An entry of "from Template" was chosen.
    void templateChosen(const QString &name);

private:
    void addTemplateEntries(const QString &name);
    bool writeTemplate(const QString &name, bool creating);
    void overwriteTemplate();
    void deleteTemplate();

    QMenu *m_fromTemplateMenu = nullptr;
    QMenu *m_replaceTemplateMenu = nullptr;
    QMenu *m_deleteTemplateMenu = nullptr;
    const QPointer<HlvConfigPanoramaOutputItem> *m_activeOutput = nullptr;
    QMap<QAction *, QString> m_fromTemplateEntries;
    QMap<QAction *, QString> m_replaceTemplateEntries;
    QMap<QAction *, QString> m_deleteTemplateEntries;
    QString m_lastTemplateName;
};
