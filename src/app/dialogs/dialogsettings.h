#pragma once
// DialogSettings: the application-wide preferences dialog ("Settings"). It
// loads every control from the settings when it is built and writes them all
// back in one pass on OK; Cancel writes nothing and drops the edits of the
// Keyboard Shortcuts page. Only "Reset Warnings" and the two hidden options
// behind "Include beta versions" write while it is open.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include "metadataimportrow.h"

class FhFileLabelEdit;
class FhFileLineEdit;
class FhGlobalShortcuts;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class ShortcutsSettingsWidget;

struct SkinPreviewSize
{
    QString description;
    int width = 0;
    int height = 0;
};

// The built-in live-preview sizes the skin editor falls back to, paired by position.
QStringList skinPreviewDevicePresets();
QStringList skinPreviewSizes();

// Settings keys of this dialog that other parts read with the same defaults.
// The stored backup folder with "/" separators; earlier versions wrote "\".
QString storedAutobackupFolder();

class DialogSettings : public QDialog
{
    Q_OBJECT
public:
    // shortcuts: the application's registry; the page edits it in memory.
    explicit DialogSettings(FhGlobalShortcuts *shortcuts, QWidget *parent = nullptr);
    ~DialogSettings() override;

    QTabWidget *tabs() const { return m_tabs; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }
    QTableWidget *previewSizeTable() const { return m_previewTable; }
    const QList<SkinPreviewSize *> &previewSizes() const { return m_previewSizes; }
    int automaticMemoryHint() const { return m_autoMemory; }

public slots:
    void saveAndClose();
    void reject() override;
    void selectCacheLocation();
    void resetWarnings();
    void editPreviewSize(int row, int column);
    void addPreviewSize();
    void deletePreviewSizes();
    void previewSizesSelectionChanged();
    void slotCheckUpdatesBeta(bool checked);

private:
    void buildGeneralTab();
    void buildFilesTab();
    void buildWebServerTab();
    void buildImagesTab();
    void buildMetadataTab();
    void buildFfmpegTab();
    void buildSkinEditorTab();
    void buildAdvancedTab();
    void fillLanguages();
    void loadSettingsIntoWidgets();
    void storeSettingsFromWidgets();
    void setPreviewRow(int row, const SkinPreviewSize &size);
    QList<QString> currentFolders() const;
    // False, after saying why, when a value of the Files page cannot be
    // stored: an empty default output name, or a skin folder that is missing
    // and not to be kept.
    bool filesSettingsUsable();
    void selectPageOf(QWidget *widget);

    FhGlobalShortcuts *m_shortcuts;
    QTabWidget *m_tabs = nullptr;
    QDialogButtonBox *m_buttons = nullptr;

    // General
    QComboBox *m_language = nullptr;
    QComboBox *m_units = nullptr;
    QRadioButton *m_dark = nullptr;
    QRadioButton *m_light = nullptr;
    QRadioButton *m_system = nullptr;
    QCheckBox *m_welcome = nullptr;
    QCheckBox *m_checkUpdates = nullptr;
    QCheckBox *m_checkBeta = nullptr;
    QSpinBox *m_backupInterval = nullptr;
    QSpinBox *m_backupCount = nullptr;
    FhFileLabelEdit *m_backupFolder = nullptr;
    // Files
    QList<FhFileLineEdit *> m_folders; // skin, VR skin, components, HTML template, output template
    FhFileLineEdit *m_cacheLocation = nullptr;
    QLineEdit *m_patchName = nullptr;
    QLineEdit *m_outputFolder = nullptr;
    QLineEdit *m_outputFile = nullptr;
    // Web Server
    QCheckBox *m_webEnabled = nullptr;
    QCheckBox *m_webLocalOnly = nullptr;
    QCheckBox *m_webStartOnLoad = nullptr;
    QSpinBox *m_webPort = nullptr;
    QCheckBox *m_webSsl = nullptr;
    QSpinBox *m_webPortSsl = nullptr;
    // Images
    QComboBox *m_filter = nullptr;
    QCheckBox *m_antialiasing = nullptr;
    QSpinBox *m_memory = nullptr;
    QCheckBox *m_autoReload = nullptr;
    QCheckBox *m_compressTiff = nullptr;
    QSpinBox *m_streetViewWidth = nullptr;
    QComboBox *m_defaultMap = nullptr;
    // Image Metadata
    QList<MetadataImportRow *> m_metadataRows;
    // FFmpeg
    FhFileLineEdit *m_ffmpeg = nullptr;
    // Skin Editor
    QCheckBox *m_rememberPanels = nullptr;
    QTableWidget *m_previewTable = nullptr;
    QPushButton *m_addPreview = nullptr;
    QPushButton *m_deletePreview = nullptr;
    QList<SkinPreviewSize *> m_previewSizes;
    // Keyboard Shortcuts
    ShortcutsSettingsWidget *m_shortcutsPage = nullptr;
    // Advanced
    QCheckBox *m_replaceOnDrop = nullptr;
    QCheckBox *m_confirmOverwrite = nullptr;
    QCheckBox *m_openAfterCreate = nullptr;
    QCheckBox *m_forceProjectFile = nullptr;
    QCheckBox *m_htmlEnabled = nullptr;
    QCheckBox *m_piOutput = nullptr;
    QCheckBox *m_convertSrgb = nullptr;
    QCheckBox *m_piConvert = nullptr;
    QCheckBox *m_cacheCube = nullptr;
    QCheckBox *m_patchEditor = nullptr;
    QCheckBox *m_smallIcons = nullptr;
    QCheckBox *m_showNodeId = nullptr;
    QCheckBox *m_filterHotspots = nullptr;
    QCheckBox *m_mapLabels = nullptr;
    QCheckBox *m_nativeDialogs = nullptr;
    QCheckBox *m_loadImmediately = nullptr;
    QCheckBox *m_unloadImages = nullptr;
    QCheckBox *m_invertWheel = nullptr;
    QLineEdit *m_apiKey = nullptr;
    QPushButton *m_resetWarnings = nullptr;

    int m_autoMemory = 0;
};
