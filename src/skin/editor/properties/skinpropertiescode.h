#pragma once
// The "Code Element" section: the script, edited in place or in a larger
// editor, saved to a file and bound to it, and the element's file lists.
// A change of a bound file replaces the script of every element bound to it.

#include "skinpropertiessection.h"

class ExternalFilesTable;
class FhFileLabelEdit;
class FhTextEdit;
class LocalFilesTable;
class QCheckBox;
class QFileSystemWatcher;
class QPushButton;
class SkinPropertiesCodeProperties;

class SkinPropertiesCode : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesCode(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhTextEdit *codeEdit = nullptr;
    QPushButton *codeEditorButton = nullptr, *codeSaveButton = nullptr;
    QCheckBox *codeFromFile = nullptr;
    FhFileLabelEdit *codeFileEdit = nullptr;
    // Made for the first shown code element, whose lists they edit.
    ExternalFilesTable *codeExternalFilesTable = nullptr;
    LocalFilesTable *codeLocalFilesTable = nullptr;

    // Reads the script files the skin's code elements are bound to and
    // watches them; files outside the skin's folder only when agreed to.
    void skinOpened() override;
    // Reports a change of a bound script file to the section.
    QFileSystemWatcher *codeWatcher() const { return m_codeWatcher; }

private:
    SkinPropertiesCodeProperties *customProperties() const;
    void slotCodeModified();
    void slotSaveCode();
    void slotCodeFilenameChanged();
    void slotSetupCodeWidgets();
    void slotCodeFileChanged(const QString &fn);
    void setCodeFileTables(const SkinElementSPtr &owner);
    void openCodeEditor();
    void codeFromFileToggled();
    // Reading a script file: those of the skin's folder, agreed ones or picked ones.
    bool codeFileAgreed(const QString &fn) const;

    QFileSystemWatcher *m_codeWatcher = nullptr;
    // The script source of the shown code element may have changed.
    bool m_codeReload = false;
    // The code element whose file lists the tables show.
    SkinElementSPtr m_codeFilesOwner;
    // Script files the skin names that may be read: in its folder or agreed to.
    QStringList m_watchedCodeFiles;
};
