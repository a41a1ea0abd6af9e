/*
 * Builds the settings dialog page by page, fills its widgets from the stored settings and writes
 * them back when OK is pressed. The build functions create the widgets; loadSettingsIntoWidgets()
 * and storeSettingsFromWidgets() are counterparts, so a new option needs a place in all three
 * steps. Most values reach the store in saveAndClose(), after filesSettingsUsable() has agreed.
 * Resetting warnings and the key combinations behind the beta box write at once and are not undone
 * by Cancel. Several lists are linked by position, above all the directory rows and the preview
 * sizes.
 */
#include "dialogsettings.h"

#include "fhasker.h"
#include "fhfilelabel.h"
#include "fhfilelineedit.h"
#include "fhglobalshortcuts.h"
#include "fhiconlabels.h"
#include "fhlanguage.h"
#include "fhlibrarysettings.h"
#include "fhproject.h"
#include "fhsettings.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "htmltemplate.h"
#include "maptileconfig.h"
#include "shortcutssettingswidget.h"
#include "skinfunctions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Forms part of the name of the default output template folder, so raising it moves that default
// to another folder.
constexpr int majorVersion = 7;
constexpr char organisationWebDomain[] = "fernhollow.com";
constexpr char ffmpegGlossaryUrl[] = "https://www.fernhollow.com/glossary/ffmpeg/";
// Appended to the folder picked in selectCacheLocation(), because the cache setting holds a
// complete file pattern and not just a folder.
constexpr char cacheFilePattern[] = "fhimage_temp.XXXXXXXXX";
constexpr QChar ltrOverride(0x202D);

// The position links a key to its row: entry i belongs to m_folders.at(i) and
// currentFolders().at(i), and outputTemplateFolder() reads entry 4. Changing the order here
// without the other lists would store a path under the wrong key.
const QList<FhSettingKey<QString>> &folderKeys()
{
    using namespace FhSettingKeys::general;
    static const QList<FhSettingKey<QString>> keys = {skin_dir, skin_vrdir, skin_componentsdir, html_dir7,
                                                      outputtemplatedir7};
    return keys;
}

QDir outputTemplateFolder()
{
    const QString stored = FhSettings::value(folderKeys().at(4));
    if (!stored.isEmpty())
        return QDir(stored);
    // Without a stored folder the default one is created on the spot, because cd() fails for a
    // missing folder and would leave dir at the application data folder itself. Since
    // currentFolders() calls this function, opening the dialog already creates it.
    QDir dir = appDataFolder();
    const QString sub = QStringLiteral("FernhollowSoftware/Halvora%1/OutputTemplates").arg(majorVersion);
    dir.mkpath(sub);
    dir.cd(sub);
    return dir;
}

// A tab page holding one group box; returns the group's grid.
QGridLayout *groupPage(QTabWidget *tabs, const QString &tabTitle, const QString &groupTitle)
{
    // The page is adopted by the tab widget in addTab(), and the group by the page through its
    // layout. The caller gets the grid to fill and does not own it.
    auto *page = new QWidget;
    auto *pageLayout = new QGridLayout(page);
    auto *group = new QGroupBox(groupTitle);
    pageLayout->addWidget(group, 0, 0);
    auto *grid = new QGridLayout(group);
    tabs->addTab(page, tabTitle);
    return grid;
}

// The row has no parent until the caller adds it to another layout, which also moves the widgets
// into that layout's parent widget. The stretch at the end keeps them together at the leading
// edge.
QHBoxLayout *rowOf(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    if (stretch)
        row->addStretch();
    return row;
}

// Compares the values as text, so an integer from the settings matches whatever number type the
// item holds, and skips items without data, such as the separator in the map list. If nothing
// matches, keepWhenMissing decides between the present selection and none at all.
void selectByData(QComboBox *box, const QVariant &value, bool keepWhenMissing)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).isValid() && box->itemData(i).toString() == value.toString()) {
            box->setCurrentIndex(i);
            return;
        }
    }
    if (!keepWhenMissing)
        box->setCurrentIndex(-1);
}

// Selectable, because deletePreviewSizes() works on the selection; not editable, as the values are
// changed in editPreviewSize().
QTableWidgetItem *plainItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// loadSettingsIntoWidgets() splits this text at the "x" again, so both have to use the same
// separator.
QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

} // namespace

// A free function has no tr(), so the translation context is given by name. The entries pair up by
// position with those of skinPreviewSizes(); both lists need the same length, since the loader
// reads them with one index.
QStringList skinPreviewDevicePresets()
{
    return {QCoreApplication::translate("DialogSettings", "iPhone Portrait (320px)"),
            QCoreApplication::translate("DialogSettings", "iPhone Landscape (480px)"),
            QCoreApplication::translate("DialogSettings", "iPad Portrait (768px)"),
            QCoreApplication::translate("DialogSettings", "iPad Landscape (1024px)")};
}

QStringList skinPreviewSizes()
{
    return {QStringLiteral("310x352"), QStringLiteral("468x202"), QStringLiteral("750x920"),
            QStringLiteral("1010x660")};
}

QString storedAutobackupFolder()
{
    // Earlier versions stored "\" on every platform; a "\" is no path
    // separator outside Windows, so it is read as one here.
    QString folder = FhSettings::value(FhSettingKeys::general::autobackupfolder);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}
DialogSettings::DialogSettings(FhGlobalShortcuts *shortcuts, QWidget *parent)
    : QDialog(parent)
    , m_shortcuts(shortcuts)
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    layout->addWidget(m_tabs);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DialogSettings::saveAndClose);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &DialogSettings::reject);

    // The build order is the order of the tabs. The pages have to exist before
    // loadSettingsIntoWidgets(), which uses their widgets without testing the pointers.
    buildGeneralTab();
    buildFilesTab();
    buildWebServerTab();
    buildImagesTab();
    buildMetadataTab();
    buildFfmpegTab();
    buildSkinEditorTab();
    m_shortcutsPage = new ShortcutsSettingsWidget(m_shortcuts, this);
    m_tabs->addTab(m_shortcutsPage, tr("Keyboard Shortcuts"));
    buildAdvancedTab();
    setWindowTitle(tr("Settings"));

    loadSettingsIntoWidgets();
    // Connected after loading: a stored beta option would otherwise run slotCheckUpdatesBeta()
    // while the dialog opens, and with Shift or Alt held that slot asks questions and changes
    // settings.
    connect(m_checkBeta, &QCheckBox::toggled, this, &DialogSettings::slotCheckUpdatesBeta);
}

// The preview sizes and metadata rows are held by plain pointers and belong to this dialog, so
// they are freed here and not through a Qt parent.
DialogSettings::~DialogSettings()
{
    qDeleteAll(m_previewSizes);
    qDeleteAll(m_metadataRows);
}

void DialogSettings::buildGeneralTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("General"), tr("General Settings"));
    grid->setColumnStretch(2, 1);
    m_language = new QComboBox;
    m_language->setObjectName(QStringLiteral("language"));
    fillLanguages();
    grid->addWidget(new QLabel(tr("Language:")), 0, 0);
    grid->addLayout(rowOf({m_language}), 0, 1);

    m_units = new QComboBox;
    m_units->setObjectName(QStringLiteral("units"));
    m_units->addItem(tr("Metric"), 0);
    m_units->addItem(tr("Imperial"), 1);
    grid->addWidget(new QLabel(tr("Units:")), 1, 0);
    grid->addLayout(rowOf({m_units}), 1, 1);

    // Radio buttons with the same parent exclude each other. These three end up in the one group
    // box once their row is added to the grid, so no button group is needed.
    m_dark = new QRadioButton(tr("Dark"));
    m_light = new QRadioButton(tr("Light"));
    m_system = new QRadioButton(tr("System"));
    grid->addWidget(new QLabel(tr("Theme:")), 2, 0);
    grid->addLayout(rowOf({m_dark, m_light, m_system}), 2, 1);

    m_welcome = new QCheckBox(tr("Show on startup"));
    grid->addWidget(new QLabel(tr("Welcome Screen:")), 3, 0);
    grid->addWidget(m_welcome, 3, 1);
    m_checkUpdates = new QCheckBox(tr("Check for updates every 7 days"));
    grid->addWidget(new QLabel(tr("Updates:")), 4, 0);
    grid->addWidget(m_checkUpdates, 4, 1);
    m_checkBeta = new QCheckBox(tr("Include beta versions"));
    m_checkBeta->setEnabled(false);
    connect(m_checkUpdates, &QCheckBox::toggled, m_checkBeta, &QWidget::setEnabled);
    grid->addWidget(m_checkBeta, 5, 1);

    m_backupInterval = new QSpinBox;
    m_backupInterval->setObjectName(QStringLiteral("backupInterval"));
    // Zero is the lowest value and is shown as "never". The count starts at 1, so zero copies
    // cannot be asked for; the interval is the place to switch backups off.
    m_backupInterval->setRange(0, 99);
    m_backupInterval->setSuffix(tr("min"));
    m_backupInterval->setSpecialValueText(tr("never"));
    m_backupCount = new QSpinBox;
    m_backupCount->setObjectName(QStringLiteral("backupCount"));
    m_backupCount->setRange(1, 99);
    grid->addWidget(new QLabel(tr("Backup:")), 6, 0);
    grid->addLayout(rowOf({new QLabel(tr("Interval:")), m_backupInterval, new QLabel(tr("Count:")), m_backupCount}),
                    6, 1);

    m_backupFolder = new FhFileLabelEdit;
    m_backupFolder->setObjectName(QStringLiteral("backupFolder"));
    m_backupFolder->directoryMode = true;
    m_backupFolder->absolutePaths = true;
    m_backupFolder->dialogCaption = tr("Backup Folder");
    m_backupFolder->clearAllowed = false;
    m_backupFolder->openButton->setText(QString());
    m_backupFolder->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    grid->addLayout(rowOf({new QLabel(tr("Folder:")), m_backupFolder, m_backupFolder->openButton}), 7, 1);
    grid->setRowStretch(8, 100);
}

// Puts "System Default" and English first, then adds an entry for each further translation file it
// finds. The item data is the language code, which is what gets stored; the visible name is
// written in the language itself where the file supplies it.
void DialogSettings::fillLanguages()
{
    m_language->clear();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a right-to-left layout the override character in front of the bracketed code keeps "(de)"
    // from being turned around.
    const QString mark = rtl ? QString(ltrOverride) : QString();
    m_language->addItem(tr("System Default"), QString());
    m_language->addItem(QStringLiteral("English ") + mark + QStringLiteral("(en)"), QStringLiteral("en"));
    const QDir folder(findTranslationFiles());
    QStringList files =
        folder.entryList({QStringLiteral("halvora_*.qm"), QStringLiteral("halvora-app-*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : std::as_const(files)) {
        // Removing either prefix and the ".qm" ending leaves the language code, for instance "de".
        // English has been added by hand above, so a file for it is skipped.
        QString code = file;
        code.remove(QStringLiteral("halvora_")).remove(QStringLiteral("halvora-app-")).remove(QStringLiteral(".qm"));
        if (code == QLatin1String("en"))
            continue;
        // Each file is loaded into a translator of its own, which is not installed, just to ask
        // what the language calls itself. The three texts passed below form the lookup key of that
        // entry, so their wording must stay as it is. A file that cannot be loaded, or has no such
        // entry, is listed by its code.
        QTranslator translator;
        QString name;
        if (translator.load(folder.filePath(file)))
            name = translator.translate("CurrentLanguage", "English", "Name of the language in it's language");
        if (name.isEmpty())
            name = code;
        m_language->addItem(name + QLatin1Char(' ') + mark + QLatin1Char('(') + code + QLatin1Char(')'), code);
    }
}

void DialogSettings::buildFilesTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("Files"), tr("Files Settings"));

    auto *dirs = new QGroupBox(tr("Directories"));
    auto *dirGrid = new QGridLayout(dirs);
    // These rows, the object names below, folderKeys() and currentFolders() share one order. A
    // directory added at the end needs an entry in all four, and the cache row under the loop,
    // which sits at the fixed grid row 5, has to move down.
    const QList<QPair<QString, QString>> rows = {
        {tr("Skin Directory:"), tr("Select Default Skin Directory")},
        {tr("VR Skin Directory:"), tr("Select Default VR Skin Directory")},
        {tr("Skin Components Directory:"), tr("Select Default Skin Components Directory")},
        {tr("HTML Template Directory:"), tr("Select Default HTML Template Directory")},
        {tr("Output Template Directory:"), tr("Select Default Output Template Directory")}};
    const QStringList names = {QStringLiteral("skinDir"), QStringLiteral("vrSkinDir"), QStringLiteral("componentsDir"),
                               QStringLiteral("htmlTemplateDir"), QStringLiteral("outputTemplateDir")};
    for (int row = 0; row < rows.size(); ++row) {
        auto *edit = new FhFileLineEdit;
        edit->setObjectName(names.at(row));
        edit->directoryMode = true;
        edit->absolutePaths = true;
        edit->dialogCaption = rows.at(row).second;
        edit->openButton->setText(tr("Choose..."));
        dirGrid->addWidget(new QLabel(rows.at(row).first), row, 0);
        dirGrid->addWidget(edit, row, 1);
        dirGrid->addWidget(edit->openButton, row, 2);
        m_folders.append(edit);
    }
    m_cacheLocation = new FhFileLineEdit;
    m_cacheLocation->setObjectName(QStringLiteral("cacheLocation"));
    // The field's own button gives way to a separate one, whose slot adds the file pattern to the
    // chosen folder.
    m_cacheLocation->openButton->hide();
    auto *cacheButton = new QPushButton(tr("Choose..."));
    cacheButton->setObjectName(QStringLiteral("chooseCacheLocation"));
    // Push buttons in a dialog are auto-default, and Enter pressed in a text field could then open
    // this chooser instead of reaching OK.
    cacheButton->setAutoDefault(false);
    connect(cacheButton, &QPushButton::clicked, this, &DialogSettings::selectCacheLocation);
    dirGrid->addWidget(new QLabel(tr("Image Cache Location:")), 5, 0);
    dirGrid->addWidget(m_cacheLocation, 5, 1);
    dirGrid->addWidget(cacheButton, 5, 2);

    auto *patches = new QGroupBox(tr("Patches"));
    auto *patchGrid = new QGridLayout(patches);
    m_patchName = new QLineEdit;
    m_patchName->setObjectName(QStringLiteral("patchName"));
    patchGrid->addWidget(new QLabel(tr("Default Patch Name:")), 0, 0);
    patchGrid->addWidget(m_patchName, 0, 1);
    patchGrid->addWidget(new FhInfoIcon(tr("The patch name can contain placeholders.\nFor example use $(n) for the "
                                           "input image name\nor $(d) for the project directory."),
                                        QStringLiteral("placeholders-list"), QString()),
                         0, 2);

    auto *output = new QGroupBox(tr("Output"));
    auto *outputGrid = new QGridLayout(output);
    m_outputFolder = new QLineEdit;
    m_outputFolder->setObjectName(QStringLiteral("outputFolder"));
    m_outputFile = new QLineEdit;
    m_outputFile->setObjectName(QStringLiteral("outputFile"));
    outputGrid->addWidget(new QLabel(tr("Default Folder:")), 0, 0);
    outputGrid->addWidget(m_outputFolder, 0, 1);
    outputGrid->addWidget(new QLabel(tr("Default Filename:")), 1, 0);
    outputGrid->addWidget(m_outputFile, 1, 1);

    grid->addWidget(dirs, 0, 0);
    grid->addWidget(patches, 1, 0);
    grid->addWidget(output, 2, 0);
    grid->setRowStretch(3, 1);
}

void DialogSettings::buildWebServerTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("Web Server"), tr("Integrated Web Server Settings"));
    grid->setColumnStretch(2, 1);
    m_webEnabled = new QCheckBox(tr("Use integrated web server"));
    m_webLocalOnly = new QCheckBox(tr("Only local host"));
    m_webLocalOnly->setToolTip(tr("If selected, the web server listens only to the localhost address."));
    m_webStartOnLoad = new QCheckBox(tr("Open server on startup"));
    m_webPort = new QSpinBox;
    m_webPort->setObjectName(QStringLiteral("webPort"));
    m_webSsl = new QCheckBox(tr("Enabled"));
    m_webPortSsl = new QSpinBox;
    m_webPortSsl->setObjectName(QStringLiteral("webPortSsl"));
    for (QSpinBox *box : {m_webPort, m_webPortSsl}) {
        // Port 0 is the lowest value and reads "Auto"; 65535 is the highest port number TCP
        // allows.
        box->setRange(0, 65535);
        box->setSingleStep(100);
        box->setSpecialValueText(tr("Auto"));
    }
    // Needed for the initial state: the SSL box starts unchecked and emits no toggled signal when
    // it is loaded as unchecked again, so without this line the port would stay enabled.
    m_webPortSsl->setEnabled(false);
    connect(m_webSsl, &QCheckBox::toggled, m_webPortSsl, &QWidget::setEnabled);
    const QList<QPair<QString, QWidget *>> rows = {{tr("Open HTML Output:"), m_webEnabled},
                                                   {tr("Network Access:"), m_webLocalOnly},
                                                   {tr("Application Launch:"), m_webStartOnLoad},
                                                   {tr("Port:"), m_webPort},
                                                   {tr("HTTPS Server:"), m_webSsl},
                                                   {tr("SSL Port:"), m_webPortSsl}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows.at(row).first), row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
    }
    grid->setRowStretch(int(rows.size()), 1);
}

void DialogSettings::buildImagesTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("Images"), tr("Image Settings"));
    grid->setColumnStretch(2, 1);
    m_filter = new QComboBox;
    m_filter->setObjectName(QStringLiteral("filter"));
    const QStringList filters = {tr("Box"),      tr("Triangle"),       tr("Hermite"),        tr("Hanning"),
                                 tr("Hamming"),  tr("Blackman"),       tr("Gaussian Blurry"), tr("Gaussian Sharp"),
                                 tr("Quadardic"), tr("Cubic"),         tr("Catmull-Rom"),    tr("Mitchell"),
                                 tr("Lanczos2"), tr("Lanczos3"),       tr("Blackman/Bessel"), tr("Blackman/sinc")};
    // Stored numbers start at 1, so "Box" is 1 and "Lanczos3", at index 13, is 14. This leaves 0
    // free for "no selection", which storeSettingsFromWidgets() does not write. The position in
    // the list is thus the saved value: inserting a filter in the middle would change the meaning
    // of settings already stored.
    for (int i = 0; i < filters.size(); ++i)
        m_filter->addItem(filters.at(i), i + 1);
    grid->addWidget(new QLabel(tr("Interpolation Filter:")), 0, 0);
    grid->addWidget(m_filter, 0, 1);
    m_antialiasing = new QCheckBox(tr("Dynamic Kernel/Anti Aliasing"));
    m_antialiasing->setToolTip(tr("Adapt filter kernel size to match size change while remapping to avoid aliasing."));
    grid->addWidget(m_antialiasing, 1, 1);
    m_memory = new QSpinBox;
    m_memory->setObjectName(QStringLiteral("memory"));
    m_memory->setRange(50, 9999999);
    m_memory->setSingleStep(100);
    grid->addWidget(new QLabel(tr("Memory Size Hint:")), 2, 0);
    grid->addLayout(rowOf({m_memory, new QLabel(tr("MB"))}), 2, 1);
    m_autoReload = new QCheckBox(tr("Automatic reload"));
    m_autoReload->setToolTip(tr("Automatically reload images which have been edited outside of Halvora"));
    grid->addWidget(new QLabel(tr("Image Update:")), 3, 0);
    grid->addWidget(m_autoReload, 3, 1);
    m_compressTiff = new QCheckBox(tr("Save TIFF files compressed"));
    grid->addWidget(new QLabel(tr("Output:")), 4, 0);
    grid->addWidget(m_compressTiff, 4, 1);
    m_streetViewWidth = new QSpinBox;
    m_streetViewWidth->setObjectName(QStringLiteral("streetViewWidth"));
    m_streetViewWidth->setRange(1000, 999999);
    m_streetViewWidth->setSingleStep(100);
    m_streetViewWidth->setSuffix(QStringLiteral(" px"));
    m_streetViewWidth->setValue(FhSettingKeys::streetview::maxwidth.fallback);
    // The L in the placeholders groups the digits as the locale does, so 12000 reads 12,000 in
    // English.
    m_streetViewWidth->setToolTip(tr("This is the maximum size Google Street View allows to upload. The current "
                                     "offical limit is %L1px × %L2px")
                                      .arg(12000)
                                      .arg(6000));
    grid->addWidget(new QLabel(tr("Street View Upload:")), 5, 0);
    grid->addLayout(rowOf({m_streetViewWidth, new QLabel(tr("Max image width"))}), 5, 1);
    m_defaultMap = new QComboBox;
    m_defaultMap->setObjectName(QStringLiteral("defaultMap"));
    // The item data is the id of the map. The store keeps this id and not the position, so maps
    // can be added or reordered without disturbing a saved choice.
    for (const DefaultMapEntry &map : MapTileConfig::defaultMaps())
        m_defaultMap->addItem(map.title, map.id);
    m_defaultMap->insertSeparator(m_defaultMap->count());
    // The Google map types, in the order of the project's map type table.
    const QList<QPair<QString, QString>> google = {{tr("Google Map"), QStringLiteral("google/roadmap")},
                                                   {tr("Google Terrain"), QStringLiteral("google/terrain")},
                                                   {tr("Google Satellite"), QStringLiteral("google/satellite")},
                                                   {tr("Google Hybrid"), QStringLiteral("google/hybrid")}};
    for (const auto &[title, id] : google)
        m_defaultMap->addItem(title, id);
    grid->addWidget(new QLabel(tr("Default Map:")), 6, 0);
    grid->addWidget(m_defaultMap, 6, 1);
    grid->setRowStretch(7, 1);
}

void DialogSettings::buildMetadataTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("Image Metadata"), tr("Import image metadata to User Data"));
    grid->setColumnStretch(3, 1);
    grid->addWidget(new QLabel(tr("Exif")), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(tr("XMP")), 0, 2, Qt::AlignCenter);
    // Source and tags are offered for XMP alone. A row may lack one of its boxes and then has a
    // null pointer for it, which is why the loops here, in the loader and in the store code test
    // the pointer before use.
    const int both = MetadataImportRow::Exif | MetadataImportRow::Xmp;
    m_metadataRows = {new MetadataImportRow(tr("Title"), QStringLiteral("title"), both),
                      new MetadataImportRow(tr("Description"), QStringLiteral("description"), both),
                      new MetadataImportRow(tr("Author"), QStringLiteral("artist"), both),
                      new MetadataImportRow(tr("Date & Time"), QStringLiteral("datetime"), both),
                      new MetadataImportRow(tr("Copyright"), QStringLiteral("copyright"), both),
                      new MetadataImportRow(tr("Source"), QStringLiteral("source"), MetadataImportRow::Xmp),
                      new MetadataImportRow(tr("GPS"), QStringLiteral("gps"), both),
                      new MetadataImportRow(tr("Tags"), QStringLiteral("tags"), MetadataImportRow::Xmp)};
    // Grid row 0 holds the column headings, so record i goes to row i + 1.
    for (int i = 0; i < m_metadataRows.size(); ++i) {
        MetadataImportRow *row = m_metadataRows.at(i);
        grid->addWidget(new QLabel(tr("%1:").arg(row->title)), i + 1, 0);
        if (row->exif) {
            row->exif->setObjectName(QStringLiteral("exif_") + row->key);
            grid->addWidget(row->exif, i + 1, 1, Qt::AlignCenter);
        }
        if (row->xmp) {
            row->xmp->setObjectName(QStringLiteral("xmp_") + row->key);
            grid->addWidget(row->xmp, i + 1, 2, Qt::AlignCenter);
        }
    }
    grid->setRowStretch(int(m_metadataRows.size()) + 1, 1);
}

void DialogSettings::buildFfmpegTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("FFmpeg"), tr("FFmpeg Settings"));
    m_ffmpeg = new FhFileLineEdit;
    m_ffmpeg->setObjectName(QStringLiteral("ffmpeg"));
    m_ffmpeg->absolutePaths = true;
    m_ffmpeg->dialogCaption = tr("Select FFmpeg Executable");
#ifdef Q_OS_WIN
    m_ffmpeg->fileFilter = tr("Exe Files (*.exe)");
#else
    // Executables carry no suffix here; a "*.exe" filter would hide them all.
    m_ffmpeg->fileFilter = tr("All Files (*)");
#endif
    m_ffmpeg->openButton->setText(tr("Choose..."));
    grid->addWidget(new QLabel(tr("Executable:")), 0, 0);
    grid->addWidget(m_ffmpeg, 0, 1);
    grid->addWidget(m_ffmpeg->openButton, 0, 2);
    auto *info = new QLabel(tr("For more information on FFmpeg click ") + QStringLiteral("<a href=\"%1\">").arg(QLatin1String(ffmpegGlossaryUrl)) +
                            tr("here") + QStringLiteral("</a>") + tr("!"));
    info->setTextFormat(Qt::RichText);
    info->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With this set, Qt hands a clicked link to the desktop's browser itself, so no slot for the
    // link is needed.
    info->setOpenExternalLinks(true);
    grid->addWidget(info, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
}

void DialogSettings::buildSkinEditorTab()
{
    QGridLayout *grid = groupPage(m_tabs, tr("Skin Editor"), tr("Skin Editor Settings"));
    grid->setColumnStretch(2, 1);
    m_rememberPanels = new QCheckBox(tr("Remember open properties panels"));
    grid->addWidget(m_rememberPanels, 0, 1);
    grid->addWidget(new QLabel(tr("Live Preview Sizes:")), 2, 0, Qt::AlignTop);

    m_previewTable = new QTableWidget;
    m_previewTable->setObjectName(QStringLiteral("previewSizes"));
    m_previewTable->setColumnCount(2);
    m_previewTable->setHorizontalHeaderLabels({tr("Description"), tr("Size")});
    m_previewTable->setColumnWidth(0, 150);
    m_previewTable->horizontalHeader()->setStretchLastSection(true);
    m_previewTable->verticalHeader()->hide();
    // Cell editing is off so that a double click opens editPreviewSize(), which limits the numbers
    // to the ranges of its spin boxes.
    m_previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_previewTable, &QTableWidget::cellDoubleClicked, this, &DialogSettings::editPreviewSize);
    connect(m_previewTable, &QTableWidget::itemSelectionChanged, this, &DialogSettings::previewSizesSelectionChanged);

    m_addPreview = new QPushButton;
    m_addPreview->setObjectName(QStringLiteral("addPreviewSize"));
    m_addPreview->setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    m_addPreview->setToolTip(tr("Add Preview Size"));
    m_addPreview->setAutoDefault(false);
    m_deletePreview = new QPushButton;
    m_deletePreview->setObjectName(QStringLiteral("deletePreviewSizes"));
    m_deletePreview->setIcon(QIcon(QStringLiteral(":/images/actions/remove.png")));
    m_deletePreview->setToolTip(tr("Delete Preview Size(s)"));
    m_deletePreview->setAutoDefault(false);
    // Nothing is selected at first; from here on previewSizesSelectionChanged() decides.
    m_deletePreview->setEnabled(false);
    connect(m_addPreview, &QPushButton::pressed, this, &DialogSettings::addPreviewSize);
    connect(m_deletePreview, &QPushButton::pressed, this, &DialogSettings::deletePreviewSizes);

    auto *buttons = new QVBoxLayout;
    buttons->setAlignment(Qt::AlignTop);
    buttons->addWidget(m_addPreview);
    buttons->addWidget(m_deletePreview);
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_previewTable);
    row->addLayout(buttons);
    grid->addLayout(row, 2, 1);
}

void DialogSettings::buildAdvancedTab()
{
    QGridLayout *outer = groupPage(m_tabs, tr("Advanced"), tr("Advanced Settings"));
    auto *scroll = new QScrollArea;
    // Lets the content follow the width of the page, which is needed because the horizontal scroll
    // bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll, 0, 0);

    m_replaceOnDrop = new QCheckBox(tr("Replace image on drop"));
    m_replaceOnDrop->setToolTip(tr("If deselected, a new node will be added."));
    m_confirmOverwrite = new QCheckBox(tr("Confirm overwrite"));
    m_openAfterCreate = new QCheckBox(tr("Open after creation"));
    m_forceProjectFile = new QCheckBox(tr("Save project before output"));
    m_htmlEnabled = new QCheckBox(tr("HTML enabled as default"));
    m_piOutput = new QCheckBox(tr("Use width/Pi as output factor"));
    m_convertSrgb = new QCheckBox(tr("Convert color profile to sRGB"));
    m_convertSrgb->setToolTip(tr("If the input image has a color profile other then sRGB, the images will be "
                                 "convert on export."));
    m_piConvert = new QCheckBox(tr("Use width/Pi as conversion factor"));
    m_cacheCube = new QCheckBox(tr("Cache remapped cube faces"));
    m_patchEditor = new QCheckBox(tr("Open external editor after extraction"));
    m_smallIcons = new QCheckBox(tr("Small icons"));
    m_showNodeId = new QCheckBox(tr("Show internal node ID"));
    // In a check box text a single & marks a shortcut key, so a visible one has to be doubled.
    m_filterHotspots = new QCheckBox(tr("Use filter for map pins && ghost hotspots"));
    m_mapLabels = new QCheckBox(tr("Show map labels in tour browser && map"));
    m_nativeDialogs = new QCheckBox(tr("Use native dialogs"));
    m_loadImmediately = new QCheckBox(tr("Load all images immediately"));
    m_unloadImages = new QCheckBox(tr("Unload images to save memory"));
    m_invertWheel = new QCheckBox(tr("Invert mouse wheel"));
    m_apiKey = new QLineEdit;
    m_apiKey->setObjectName(QStringLiteral("apiKey"));
    m_resetWarnings = new QPushButton(tr("Reset Warnings"));
    m_resetWarnings->setAutoDefault(false);
    connect(m_resetWarnings, &QPushButton::clicked, this, &DialogSettings::resetWarnings);

    // An empty first text means that the option belongs to the heading above it; the loop then
    // creates no label. The order of the pairs is the order on the page, so moving an option can
    // also move it under another heading.
    const QList<QPair<QString, QWidget *>> rows = {
        {tr("Input Preview:"), m_replaceOnDrop}, {tr("Output:"), m_confirmOverwrite},
        {QString(), m_openAfterCreate},          {QString(), m_forceProjectFile},
        {QString(), m_htmlEnabled},              {QString(), m_piOutput},
        {QString(), m_convertSrgb},              {tr("Remapping:"), m_piConvert},
        {QString(), m_cacheCube},                {tr("Patch:"), m_patchEditor},
        {tr("Toolbar:"), m_smallIcons},          {tr("Tour Browser:"), m_showNodeId},
        {QString(), m_filterHotspots},           {QString(), m_mapLabels},
        {tr("File Dialogs:"), m_nativeDialogs},  {tr("Large Projects:"), m_loadImmediately},
        {QString(), m_unloadImages},             {tr("Viewer:"), m_invertWheel},
        {tr("Google Maps/Places API Key:"), m_apiKey}};
    for (int row = 0; row < rows.size(); ++row) {
        if (!rows.at(row).first.isEmpty())
            grid->addWidget(new QLabel(rows.at(row).first), row, 0);
        grid->addWidget(rows.at(row).second, row, 1);
    }
    // The rows after the list are numbered from its size, so options can be added above without
    // touching these lines.
    const int last = int(rows.size());
    grid->addWidget(new QLabel(tr("Warning Dialogs:")), last, 0);
    grid->addLayout(rowOf({m_resetWarnings}), last, 1);
    grid->setRowStretch(last + 1, 2);
}

// Gives the folders as the lookup functions resolve them, which can be a default, and not the raw
// settings. The loader shows these paths, and the store code compares against them to see what the
// user changed.
QList<QString> DialogSettings::currentFolders() const
{
    return {skinDir(false).absolutePath(), skinDir(true).absolutePath(), skinComponentsDir().absolutePath(),
            htmlTemplateDir(QString()).absolutePath(), outputTemplateFolder().absolutePath()};
}

void DialogSettings::loadSettingsIntoWidgets()
{
    restoreGeometry(FhSettings::value(FhSettingKeys::dlgsettings::geometry));
    // An unknown language keeps the first entry, "System Default". An unknown unit clears the
    // selection instead, and saving then writes 0, the number of the metric entry.
    selectByData(m_language, FhSettings::value(FhSettingKeys::general::language), true);
    selectByData(m_units, FhSettings::value(FhSettingKeys::general::units), false);

    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    const bool system = FhSettings::value(FhSettingKeys::general::systemtheme);
    // If both flags are stored as true, the system button is checked last and wins, as the three
    // buttons exclude each other. With neither flag set, the light theme is selected.
    m_dark->setChecked(dark);
    m_light->setChecked(!dark && !system);
    m_system->setChecked(system);

    m_welcome->setChecked(FhSettings::value(FhSettingKeys::general::welcomescreen));
    m_backupInterval->setValue(FhSettings::value(FhSettingKeys::general::autobackupinterval));
    m_backupCount->setValue(FhSettings::value(FhSettingKeys::general::autobackupcount));
    QString backupFolder = storedAutobackupFolder();
    if (backupFolder.isEmpty())
        backupFolder = FhProject::autobackupDir().absolutePath();
    m_backupFolder->setFile(backupFolder);

    m_confirmOverwrite->setChecked(FhSettings::value(FhSettingKeys::output::confirmoverwrite));
    m_openAfterCreate->setChecked(FhSettings::value(FhSettingKeys::export_::openaftercreate));
    m_compressTiff->setChecked(FhSettings::value(FhSettingKeys::general::compresstiff));
    m_streetViewWidth->setValue(FhSettings::value(FhSettingKeys::streetview::maxwidth));
    selectByData(m_defaultMap, FhSettings::value(FhSettingKeys::floorplaneditor::defaultmap),
                 false);
    m_piConvert->setChecked(FhSettings::value(FhSettingKeys::general::usepiconvert));
    m_piOutput->setChecked(FhSettings::value(FhSettingKeys::general::usepioutput));
    m_convertSrgb->setChecked(FhSettings::value(FhSettingKeys::output::convertsrgb));
    m_patchEditor->setChecked(FhSettings::value(FhSettingKeys::patch::openeditor));

    QString patchName = FhSettings::value(FhSettingKeys::patch::defaultname);
    // With no name stored, a default is built: "$(d)/patches/$(n)_patch", followed by "$c" if
    // positionfilename is set. Saving writes the result as an ordinary name, and from then on
    // positionfilename is not consulted here.
    if (patchName.isEmpty()) {
        const bool position = FhSettings::value(FhSettingKeys::patch::positionfilename);
        patchName = QStringLiteral("$(d)/patches/$(n)_patch%1").arg(position ? QStringLiteral("$c") : QString());
    }
    m_patchName->setText(QDir::toNativeSeparators(patchName));

    m_smallIcons->setChecked(FhSettings::value(FhSettingKeys::toolbar::smallicons));
    m_htmlEnabled->setChecked(FhSettings::value(FhSettingKeys::output::htmlenabled));
    m_nativeDialogs->setChecked(FhSettings::value(FhSettingKeys::general::nativedialogs));
    m_cacheCube->setChecked(FhSettings::value(FhSettingKeys::output::cacheremapcube));
    m_unloadImages->setChecked(FhSettings::value(FhSettingKeys::general::cacheunloadimages));
    m_loadImmediately->setChecked(FhSettings::value(FhSettingKeys::general::loadimagesimmediately));
    m_invertWheel->setChecked(FhSettings::value(FhSettingKeys::viewer::invertwheel));
    m_checkUpdates->setChecked(FhSettings::value(FhSettingKeys::versioncheck::enabled));
    m_checkBeta->setEnabled(m_checkUpdates->isChecked());
    m_checkBeta->setChecked(FhSettings::value(FhSettingKeys::versioncheck::enabledbeta));

    selectByData(m_filter, FhSettings::value(FhSettingKeys::image::filter), true);
    m_antialiasing->setChecked(FhSettings::value(FhSettingKeys::image::antialiasing));
    // A stored 300 is replaced by the automatic hint. m_autoMemory is kept for the store code,
    // which removes the setting when the field still shows the hint. With a hint of 4000, leaving
    // 4000 in the field stores nothing, while 2000 is stored as 2000.
    m_autoMemory = FhTileCache::defaultTileMemoryHint();
    int memory = FhSettings::value(FhSettingKeys::general::memory);
    if (memory == 300)
        memory = m_autoMemory;
    m_memory->setValue(memory);
    m_autoReload->setChecked(FhSettings::value(FhSettingKeys::general::autoreload));
    m_outputFile->setText(FhSettings::value(FhSettingKeys::general::outputfile));
    m_outputFolder->setText(
        FhSettings::value(FhSettingKeys::general::outputfolder));

    // Shown with native separators; the store code turns them back into "/" before it compares.
    const QList<QString> folders = currentFolders();
    for (int i = 0; i < m_folders.size(); ++i)
        m_folders.at(i)->setText(QDir::toNativeSeparators(folders.at(i)));
    m_cacheLocation->setText(QDir::toNativeSeparators(FhTileCache::tempFilePattern()));

    m_webEnabled->setChecked(FhSettings::value(FhSettingKeys::webserver::enabled));
    m_webStartOnLoad->setChecked(FhSettings::value(FhSettingKeys::webserver::startonload));
    m_webPort->setValue(FhSettings::value(FhSettingKeys::webserver::port));
    m_webSsl->setChecked(FhSettings::value(FhSettingKeys::webserver::enablessl));
    m_webPortSsl->setValue(FhSettings::value(FhSettingKeys::webserver::portssl));
    m_webLocalOnly->setChecked(FhSettings::value(FhSettingKeys::webserver::localonly));

    m_ffmpeg->setText(FhSettings::value(FhSettingKeys::ffmpeg::executable));

    m_showNodeId->setChecked(FhSettings::value(FhSettingKeys::tourbrowser::shownodeid));
    // false, as the viewer, the floor plan editor and the window read it.
    m_filterHotspots->setChecked(FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots));
    m_mapLabels->setChecked(FhSettings::value(FhSettingKeys::tourbrowser::maplabels));
    m_rememberPanels->setChecked(FhSettings::value(FhSettingKeys::skineditor::rememberpropertiesopen));
    m_forceProjectFile->setChecked(FhSettings::value(FhSettingKeys::output::forceprojectfile));
    // The setting says the opposite of the box, so it is negated here and again when it is stored.
    m_replaceOnDrop->setChecked(!FhSettings::value(FhSettingKeys::input::addnewnodeondrop));

    for (const MetadataImportRow *row : std::as_const(m_metadataRows)) {
        if (row->exif)
            row->exif->setChecked(FhSettings::value(FhSettingKeys::fhimage::exif_read(row->key)));
        if (row->xmp)
            row->xmp->setChecked(FhSettings::value(FhSettingKeys::fhimage::xmp_read(row->key)));
    }
    m_apiKey->setText(FhSettings::value(FhSettingKeys::general::google_api_key));

    // Preview sizes
    QStringList descriptions;
    QStringList sizes;
    // Stored records are turned into two lists of texts, so that they and the presets run through
    // the same loop below.
    for (const QVariantMap &record : FhSettings::records(FhSettingKeys::skineditor::skinpreviewsizes)) {
        descriptions.append(record.value(QStringLiteral("description")).toString());
        sizes.append(sizeText(record.value(QStringLiteral("width")).toInt(), record.value(QStringLiteral("height")).toInt()));
    }
    // The presets step in when there is no stored record, so a user who deletes all sizes finds
    // them again the next time the dialog opens.
    if (descriptions.isEmpty()) {
        descriptions = skinPreviewDevicePresets();
        sizes = skinPreviewSizes();
    }
    m_previewTable->setRowCount(int(descriptions.size()));
    for (int i = 0; i < descriptions.size(); ++i) {
        auto *size = new SkinPreviewSize;
        size->description = descriptions.at(i);
        const QString text = sizes.at(i);
        // For "1010x660" the "x" is at position 4: the four characters before it give 1010, and
        // the text from position 5 gives 660.
        const int x = int(text.indexOf(QLatin1Char('x')));
        size->width = text.left(x).toInt();
        size->height = text.mid(x + 1).toInt();
        // List index and table row are the same number from here on; editing, adding and deleting
        // all rely on it.
        m_previewSizes.append(size);
        m_previewTable->setItem(i, 0, plainItem(size->description));
        m_previewTable->setItem(i, 1, plainItem(text));
    }
}

void DialogSettings::storeSettingsFromWidgets()
{
    const QString info = tr("Halvora");

    const QString language = m_language->currentData().toString();
    // Written and announced on a change alone, so that the restart notice does not come up with
    // each OK.
    if (language != FhSettings::value(FhSettingKeys::general::language)) {
        FhSettings::setValue(FhSettingKeys::general::language, language);
        FhAsker::information(info, tr("You need to restart the application to enable the selected language."));
    }
    FhSettings::setValue(FhSettingKeys::general::units, m_units->currentData().toInt());

    const bool dark = m_dark->isChecked();
    const bool system = m_system->isChecked();
    // Both flags are compared, because going from light to dark changes one of them and going from
    // dark to system changes both. Light has no flag of its own: it is stored as both being false.
    if (dark != FhSettings::value(FhSettingKeys::general::darktheme)
        || system != FhSettings::value(FhSettingKeys::general::systemtheme)) {
        FhSettings::setValue(FhSettingKeys::general::darktheme, dark);
        FhSettings::setValue(FhSettingKeys::general::systemtheme, system);
        FhAsker::information(info, tr("You need to restart the application to enable the selected theme."));
    }
    // Has to come before the new value is written further down; after that the two would be equal
    // and the notice would not appear.
    if (m_smallIcons->isChecked() != FhSettings::value(FhSettingKeys::toolbar::smallicons))
        FhAsker::information(info, tr("You need to restart the application to see the changed icon size."));

    FhSettings::setValue(FhSettingKeys::general::autobackupinterval, m_backupInterval->value());
    FhSettings::setValue(FhSettingKeys::general::autobackupcount, m_backupCount->value());
    // Stored with "/" on every platform; a "\" would be part of a name on
    // Linux and make another folder.
    FhSettings::setValue(FhSettingKeys::general::autobackupfolder,
                         QDir::fromNativeSeparators(m_backupFolder->absoluteFileName()));
    FhSettings::setValue(FhSettingKeys::general::welcomescreen, m_welcome->isChecked());

    FhSettings::setValue(FhSettingKeys::output::confirmoverwrite, m_confirmOverwrite->isChecked());
    FhSettings::setValue(FhSettingKeys::export_::openaftercreate, m_openAfterCreate->isChecked());
    FhSettings::setValue(FhSettingKeys::general::compresstiff, m_compressTiff->isChecked());
    // The default width is stored by removing the setting, so an untouched field follows the
    // default if that changes later.
    if (m_streetViewWidth->value() == FhSettingKeys::streetview::maxwidth.fallback)
        FhSettings::remove(FhSettingKeys::streetview::maxwidth);
    else
        FhSettings::setValue(FhSettingKeys::streetview::maxwidth, m_streetViewWidth->value());
    FhSettings::setValue(FhSettingKeys::floorplaneditor::defaultmap, m_defaultMap->currentData().toString());

    FhSettings::setValue(FhSettingKeys::general::usepiconvert, m_piConvert->isChecked());
    FhSettings::setValue(FhSettingKeys::output::convertsrgb, m_convertSrgb->isChecked());
    FhSettings::setValue(FhSettingKeys::general::usepioutput, m_piOutput->isChecked());
    FhSettings::setValue(FhSettingKeys::patch::openeditor, m_patchEditor->isChecked());
    FhSettings::setValue(FhSettingKeys::patch::defaultname, QDir::fromNativeSeparators(m_patchName->text()));
    FhSettings::setValue(FhSettingKeys::toolbar::smallicons, m_smallIcons->isChecked());
    FhSettings::setValue(FhSettingKeys::output::htmlenabled, m_htmlEnabled->isChecked());
    FhSettings::setValue(FhSettingKeys::general::nativedialogs, m_nativeDialogs->isChecked());
    FhSettings::setValue(FhSettingKeys::output::cacheremapcube, m_cacheCube->isChecked());
    FhSettings::setValue(FhSettingKeys::general::cacheunloadimages, m_unloadImages->isChecked());
    FhSettings::setValue(FhSettingKeys::general::loadimagesimmediately, m_loadImmediately->isChecked());
    FhSettings::setValue(FhSettingKeys::viewer::invertwheel, m_invertWheel->isChecked());
    FhSettings::setValue(FhSettingKeys::versioncheck::enabled, m_checkUpdates->isChecked());
    FhSettings::setValue(FhSettingKeys::versioncheck::enabledbeta, m_checkBeta->isChecked());

    // Without a selected entry currentData() is empty and converts to 0; the stored filter is then
    // left as it is.
    if (m_filter->currentData().toInt() > 0)
        FhSettings::setValue(FhSettingKeys::image::filter, m_filter->currentData().toInt());
    FhSettings::setValue(FhSettingKeys::image::antialiasing, m_antialiasing->isChecked());
    if (m_memory->value() != m_autoMemory)
        FhSettings::setValue(FhSettingKeys::general::memory, m_memory->value());
    else
        FhSettings::remove(FhSettingKeys::general::memory);
    FhSettings::setValue(FhSettingKeys::general::autoreload, m_autoReload->isChecked());
    FhSettings::setValue(FhSettingKeys::general::outputfile, m_outputFile->text());
    FhSettings::setValue(FhSettingKeys::general::outputfolder, m_outputFolder->text());

    const QList<QString> folders = currentFolders();
    // The fields show resolved folders, so writing all of them back would turn defaults into fixed
    // settings. A field is stored when it differs from what currentFolders() gives, with "/" as
    // separator on both sides. The comparison list is taken before the loop, so a folder written
    // in it does not affect the rows after it.
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString text = QDir::fromNativeSeparators(m_folders.at(i)->text());
        if (text != folders.at(i))
            FhSettings::setValue(folderKeys().at(i), text);
    }
    // The cache pattern is likewise stored on a change alone; here both sides are compared in
    // native form.
    if (m_cacheLocation->text() != QDir::toNativeSeparators(FhTileCache::tempFilePattern()))
        FhSettings::setValue(FhSettingKeys::tempfiles, QDir::toNativeSeparators(m_cacheLocation->text()));

    FhSettings::setValue(FhSettingKeys::webserver::enabled, m_webEnabled->isChecked());
    FhSettings::setValue(FhSettingKeys::webserver::startonload, m_webStartOnLoad->isChecked());
    FhSettings::setValue(FhSettingKeys::webserver::port, m_webPort->value());
    FhSettings::setValue(FhSettingKeys::webserver::enablessl, m_webSsl->isChecked());
    FhSettings::setValue(FhSettingKeys::webserver::portssl, m_webPortSsl->value());
    FhSettings::setValue(FhSettingKeys::webserver::localonly, m_webLocalOnly->isChecked());
    FhSettings::setValue(FhSettingKeys::ffmpeg::executable, m_ffmpeg->text());
    FhSettings::setValue(FhSettingKeys::tourbrowser::shownodeid, m_showNodeId->isChecked());
    FhSettings::setValue(FhSettingKeys::tourbrowser::filterhotspots, m_filterHotspots->isChecked());
    FhSettings::setValue(FhSettingKeys::tourbrowser::maplabels, m_mapLabels->isChecked());
    FhSettings::setValue(FhSettingKeys::skineditor::rememberpropertiesopen, m_rememberPanels->isChecked());
    FhSettings::setValue(FhSettingKeys::output::forceprojectfile, m_forceProjectFile->isChecked());
    FhSettings::setValue(FhSettingKeys::input::addnewnodeondrop, !m_replaceOnDrop->isChecked());
    FhSettings::setValue(FhSettingKeys::dlgsettings::geometry, saveGeometry());

    for (const MetadataImportRow *row : std::as_const(m_metadataRows)) {
        if (row->exif)
            FhSettings::setValue(FhSettingKeys::fhimage::exif_read(row->key), row->exif->isChecked());
        if (row->xmp)
            FhSettings::setValue(FhSettingKeys::fhimage::xmp_read(row->key), row->xmp->isChecked());
    }
    FhSettings::setValue(FhSettingKeys::general::google_api_key, m_apiKey->text());

    // The names of the three fields have to match those read in loadSettingsIntoWidgets(). The
    // records are written in list order, which is also the order of the table rows.
    QList<QVariantMap> previewSizes;
    for (const auto &size : std::as_const(m_previewSizes))
        previewSizes.append({{QStringLiteral("description"), size->description},
                             {QStringLiteral("width"), size->width},
                             {QStringLiteral("height"), size->height}});
    FhSettings::setRecords(FhSettingKeys::skineditor::skinpreviewsizes, previewSizes);

    // A failed write is reported to the user, but not to the caller, so saveAndClose() goes on and
    // closes the dialog.
    if (!FhSettings::sync())
        FhAsker::warning(tr("Warning"), tr("The settings could not be saved to '%1'.")
                                            .arg(QDir::toNativeSeparators(FhSettings::storeFile())));
}

// Returning false keeps the dialog open. The page of the field in question is brought to the front
// before the message appears, and the field gets the focus afterwards, so the user can correct it
// at once.
bool DialogSettings::filesSettingsUsable()
{
    // An empty name would make the next output ".png", a hidden file, or
    // write straight into the project folder.
    for (QLineEdit *edit : {m_outputFolder, m_outputFile}) {
        if (!edit->text().trimmed().isEmpty())
            continue;
        selectPageOf(edit);
        FhAsker::warning(tr("Warning"), edit == m_outputFolder
                                            ? tr("The Default Folder of new outputs must not be empty.")
                                            : tr("The Default Filename of new outputs must not be empty."));
        edit->setFocus();
        return false;
    }
    FhFileLineEdit *skins = m_folders.value(0);
    const QString skinText = skins ? QDir::fromNativeSeparators(skins->text().trimmed()) : QString();
    // Asks about a folder the user has just changed: a missing one that is already in effect
    // passes without a question. No is the default button, and an answer other than Yes counts as
    // No.
    if (!skinText.isEmpty() && skinText != currentFolders().value(0) && !QFileInfo(skinText).isDir()) {
        selectPageOf(skins);
        const QString text = tr("The Skin Directory '%1' does not exist.\nKeep it anyway?")
                                 .arg(QDir::toNativeSeparators(skinText));
        if (FhAsker::question(tr("Warning"), text, FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
            != FhAsker::Yes) {
            skins->setFocus();
            return false;
        }
    }
    return true;
}

// Goes by ancestry, so a field in a nested group box or inside the scroll area is found as well. A
// widget on none of the pages leaves the current page as it is.
void DialogSettings::selectPageOf(QWidget *widget)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(widget)) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

// The checks come first, so that nothing is written if the user is sent back to a field. The
// shortcuts are saved by their own object, and FhLibrarySettings::apply() runs after both, once
// the new values have been set.
void DialogSettings::saveAndClose()
{
    if (!filesSettingsUsable())
        return;
    storeSettingsFromWidgets();
    if (m_shortcuts)
        m_shortcuts->saveSettings();
    FhLibrarySettings::apply();
    accept();
}

// Also reached by Esc and by closing the window, since QDialog routes both here. The shortcuts
// object was passed in from outside and outlasts a cancelled edit, so it is reloaded from the
// settings; the other pages hold their edits in widgets, which need no such step.
void DialogSettings::reject()
{
    if (m_shortcuts)
        m_shortcuts->reloadFromSettings();
    QDialog::reject();
}

void DialogSettings::resetWarnings()
{
    FhSettings::remove(FhSettingKeys::ignoremessage::message);
    FhLibrarySettings::apply();
}

void DialogSettings::selectCacheLocation()
{
    const QString text = QDir::fromNativeSeparators(m_cacheLocation->text());
    // The field holds a file pattern, not a folder, so the chooser starts in the parent folder of
    // that pattern.
    const QString folder = QFileInfo(text).absolutePath();
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    // Reads the stored setting, so a change of the native dialogs box on the Advanced page counts
    // after it has been saved.
    if (!FhSettings::value(FhSettingKeys::general::nativedialogs))
        options |= QFileDialog::DontUseNativeDialog;
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select Cache Location"), folder, options);
    // Picking the same folder again leaves the text alone, so a file pattern typed by hand
    // survives. Going through QDir evens out differences such as a trailing separator.
    if (chosen.isEmpty() || QDir(chosen).absolutePath() == QDir(folder).absolutePath())
        return;
    m_cacheLocation->setText(QDir::toNativeSeparators(chosen) + QDir::separator() + QLatin1String(cacheFilePattern));
}

// Ticking the beta box with a modifier held opens extra prompts: Shift for the feed address and
// Alt for settings per version. With both held, one follows the other. Clearing the box does
// nothing here.
void DialogSettings::slotCheckUpdatesBeta(bool checked)
{
    if (!checked)
        return;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (modifiers & Qt::ShiftModifier) {
        const FhSettingKey<QString> &key = FhSettingKeys::versioncheck::url_v7;
        bool ok = false;
        const QString url = FhAsker::getText(tr("Change AppCast Feed"), tr("URL:"), FhSettings::value(key), &ok);
        // Cancel leaves the key untouched, while an empty address removes it, so that the key's
        // own default applies again.
        if (ok) {
            if (url.isEmpty())
                FhSettings::remove(key);
            else
                FhSettings::setValue(key, url);
        }
    }
    if (modifiers & Qt::AltModifier) {
        const QString domain = QLatin1String(organisationWebDomain);
        // The domain is set back to its plain form first, so answering No after an earlier Yes
        // takes the version part away again. With Yes it becomes "v", the application version, a
        // dot and the domain. The answer is written while the plain domain is in force.
        QCoreApplication::setOrganizationDomain(domain);
        const bool yes = FhAsker::question(tr("Split config"), tr("Store Application settings per version?"))
                         == FhAsker::Yes;
        FhSettings::setValue(FhSettingKeys::settingsfile::includeversion, yes);
        if (yes)
            QCoreApplication::setOrganizationDomain(QStringLiteral("v") + QCoreApplication::applicationVersion()
                                                    + QLatin1Char('.') + domain);
    }
}

// setItem() deletes the item that was in the cell, so this serves for new rows and for updates
// alike.
void DialogSettings::setPreviewRow(int row, const SkinPreviewSize &size)
{
    m_previewTable->setItem(row, 0, plainItem(size.description));
    m_previewTable->setItem(row, 1, plainItem(sizeText(size.width, size.height)));
}

void DialogSettings::addPreviewSize()
{
    // Row -1 is outside the list, which editPreviewSize() takes as a request for a new entry.
    editPreviewSize(-1, -1);
}

// Changes the entry at the given row in place, or appends a new one if the row is not a valid
// index. The column comes with the double-click signal and is not needed.
void DialogSettings::editPreviewSize(int row, int column)
{
    Q_UNUSED(column);
    // The dialog lives on the stack and owns its widgets through its layout, so the fields can
    // still be read after exec() returns, and all of it goes when the function ends.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Size"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    auto *description = new QLineEdit;
    description->setObjectName(QStringLiteral("description"));
    auto *width = new QSpinBox;
    width->setObjectName(QStringLiteral("width"));
    auto *height = new QSpinBox;
    height->setObjectName(QStringLiteral("height"));
    // A stored size outside this range is pulled to the nearest limit when it is loaded below: a
    // width of 0 appears as 1.
    for (QSpinBox *box : {width, height})
        box->setRange(1, 10000);
    grid->addWidget(new QLabel(tr("Description:")), 0, 0);
    grid->addWidget(description, 0, 1);
    auto spinRow = [](QSpinBox *box) {
        auto *r = new QHBoxLayout;
        r->addStretch();
        r->addWidget(box);
        return r;
    };
    grid->addWidget(new QLabel(tr("Width:")), 1, 0);
    grid->addLayout(spinRow(width), 1, 1);
    grid->addWidget(new QLabel(tr("Height:")), 2, 0);
    grid->addLayout(spinRow(height), 2, 1);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    layout->addStretch();

    const bool existing = row >= 0 && row < m_previewSizes.size();
    if (existing) {
        description->setText(m_previewSizes.at(row)->description);
        width->setValue(m_previewSizes.at(row)->width);
        height->setValue(m_previewSizes.at(row)->height);
    }
    // Until here neither the list nor the table has been touched, so Cancel has nothing to undo.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (existing) {
        SkinPreviewSize *size = m_previewSizes.at(row);
        size->description = description->text();
        size->width = width->value();
        size->height = height->value();
        setPreviewRow(row, *size);
        return;
    }
    // The entry goes to the end of the list and the table gets one row at its end, so index and
    // row stay equal.
    auto *size = new SkinPreviewSize{description->text(), width->value(), height->value()};
    m_previewSizes.append(size);
    m_previewTable->setRowCount(m_previewTable->rowCount() + 1);
    setPreviewRow(m_previewTable->rowCount() - 1, *size);
}

void DialogSettings::deletePreviewSizes()
{
    if (FhAsker::ask({FhAsker::Warning, tr("Warning"), tr("Do you really want to delete the selected preview size(s)?"),
                      FhAsker::Buttons(FhAsker::Ok) | FhAsker::Cancel, FhAsker::NoButton, QString()})
        != FhAsker::Ok)
        return;
    // A selection can come as several ranges that share rows, for example when the two cells of a
    // row were picked one by one, so each row is taken once.
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : m_previewTable->selectedRanges())
        for (int r = range.topRow(); r <= range.bottomRow(); ++r)
            if (!rows.contains(r))
                rows.append(r);
    std::sort(rows.begin(), rows.end());
    // Deletes from the highest row down, so that the remaining numbers stay valid. For rows 1 and
    // 3, removing 1 first would move the entry at 3 to index 2, and 3 would then hit the wrong
    // entry.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < m_previewSizes.size())
            delete m_previewSizes.takeAt(*it);
    }
    // clear() takes the column headings along with the items, hence the new headings. The rows are
    // then rebuilt from the list, which restores the match of index and row.
    m_previewTable->clear();
    m_previewTable->setHorizontalHeaderLabels({tr("Description"), tr("Size")});
    m_previewTable->setRowCount(int(m_previewSizes.size()));
    for (int i = 0; i < m_previewSizes.size(); ++i)
        setPreviewRow(i, *m_previewSizes.at(i));
    // Updates the delete button directly instead of relying on the table to report a changed
    // selection.
    previewSizesSelectionChanged();
}

void DialogSettings::previewSizesSelectionChanged()
{
    m_deletePreview->setEnabled(!m_previewTable->selectedItems().isEmpty());
}
