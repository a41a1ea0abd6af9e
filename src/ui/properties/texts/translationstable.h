#pragma once
// TranslationsTable: the project properties panel's table of tour languages:
// the project's own language, then one row per catalogue (".po") of the
// translations folder with its language, the title tour viewers see and
// whether the output uses it. It watches the folder and keeps the project's
// three translation maps in step with it; titles and the "Use in Output"
// boxes are edits through the controller.

#include "fhedittable.h"

#include <QSharedPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

class EditTableLineEdit;
class FhPanoProjectController;
class QFileSystemWatcher;

class TranslationsTable : public FhEditTable
{
    Q_OBJECT
public:
    TranslationsTable(QSharedPointer<FhPanoProjectController> controller, QWidget *parent = nullptr);
    ~TranslationsTable() override;

    // The translations folder made absolute; an equal path does nothing.
    void setTranslationsFolder(const QString &path);

    QString translationsFolder() const { return m_folder; }
    QStringList rowKeys() const { return m_rows; }
    // The key of the project's own row, in the interface language.
    static QString projectRowKey();

protected:
    QString cellText(int row, int column) override;
    int cellCheckState(int row, int column) override;
    bool isCellCheckable(int row, int column) override;
    void cellClicked(int row, int column) override;
    void activateRow(int) override {}
    void deleteRow(int) override {}
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void currentProjectChanged();
    void projectSettingsChanged();
    void translationsFolderChanged();
    void translationNameEdited();

private:
    void placeEditor();

    QWeakPointer<FhPanoProjectController> m_controller;
    QFileSystemWatcher *m_watcher;
    EditTableLineEdit *m_titleEditor;
    QString m_folder;
    QStringList m_rows;
    QVariantMap m_languages;
    QVariantMap m_names;
    QVariantMap m_enabled;
    int m_editedRow = -1;
};
