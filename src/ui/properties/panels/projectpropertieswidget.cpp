/*
 * Builds the form for the project-wide settings and moves them between the controls and the master
 * node's config. updateValues reads the config into an FhProjectSettings and spreads it over the
 * controls; slotProjectPropertiesEdited starts from the same config, lays the controls' values
 * over it and passes the record to the controller. The panel also listens to the project, so a
 * changed model comes back through updateValues. m_noFeedback breaks that circle: while it is set,
 * signals from the panel's own controls are ignored.
 */
#include "projectpropertieswidget.h"

#include "bgsoundpropertieswidget.h"
#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhlanguageselector.h"
#include "fhmarkdownhtmllineedit.h"
#include "fhpanoprojectcontroller.h"
#include "fhprojectsettings.h"
#include "fhinteractivetranslationsgenerator.h"
#include "fhpropertyedits.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "translationstable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Tries the placeholder table from 0 to 199 and returns the first index whose token matches
// exactly, or -1 when none does. A placeholder with a higher index would not be found.
int placeholderIndex(const char *token)
{
    const QString wanted = QString::fromLatin1(token);
    for (int i = 0; i < 200; ++i)
        if (placeholderToken(i) == wanted)
            return i;
    return -1;
}

// Without a project the base path is an empty string, so callers need no test of their own.
QString projectBase(const HlvPanoramaProjectSPtr &project)
{
    return project ? project->basePath(true) : QString();
}

} // namespace

ProjectPropertiesWidget::ProjectPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPropsPanel(controller, parent)
{
    // Project user data.
    auto *userBody = new QWidget(this);
    auto *userGrid = new QGridLayout(userBody);
    m_title = richInput(tr("Title"), "upt", userBody);
    m_description = richInput(tr("Description"), "upd", userBody);
    m_author = new QLineEdit(userBody);
    m_author->setToolTip(placeholderTooltip(placeholderIndex("upa")));
    connect(m_author, &QLineEdit::editingFinished, this, &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    m_copyright = richInput(tr("Copyright"), "upc", userBody);
    m_comment = richInput(tr("Comment"), "upo", userBody);
    const QList<QPair<QString, QWidget *>> userRows{{tr("Title:"), m_title},
                                                   {tr("Description:"), m_description},
                                                   {tr("Author:"), m_author},
                                                   {tr("Copyright:"), m_copyright},
                                                   {tr("Comment:"), m_comment}};
    int row = 0;
    for (const auto &r : userRows) {
        userGrid->addWidget(new QLabel(r.first, userBody), row, 0);
        userGrid->addWidget(r.second, row++, 1);
    }
    userGrid->setColumnStretch(1, 1);
    userGrid->setColumnStretch(2, 1);
    addSection(QT_TR_NOOP("Project User Data"), userBody, true);

    // Translations.
    auto *trBody = new QWidget(this);
    auto *trGrid = new QGridLayout(trBody);
    m_language = new FhLanguageSelector(trBody, false);
    connect(m_language, &FhLanguageSelector::languageSelected, this,
            &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    m_folder = new FhFileLabelEdit(QString(), trBody);
    m_folder->directoryMode = true;
    m_folder->dialogCaption = tr("Translations Folder");
    m_folder->clearAllowed = false;
    m_folder->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_folder->openButton->setText(QString());
    connect(m_folder, &FhFileLabelEdit::editingFinished, this, &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    connect(m_folder, &FhFileLabelEdit::fileDropped, this, &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_folder->openButton);
    m_generate = new QPushButton(QIcon(QStringLiteral(":/images/translate.png")), QString(), trBody);
    m_generate->setIconSize(QSize(24, 24));
    m_generate->setToolTip(tr("Generate Translations Template"));
    connect(m_generate, &QPushButton::clicked, this, &ProjectPropertiesWidget::slotGenerateTranslations);
    auto *generateRow = new QHBoxLayout;
    generateRow->addWidget(m_generate);
    generateRow->addStretch();
    m_table = new TranslationsTable(controller, trBody);
    row = 0;
    trGrid->addWidget(new QLabel(tr("Project Language:"), trBody), row, 0);
    trGrid->addWidget(m_language, row++, 1);
    trGrid->addWidget(new QLabel(tr("Translations Folder:"), trBody), row, 0);
    trGrid->addLayout(folderRow, row++, 1);
    trGrid->addWidget(new QLabel(tr("Generate Translations Template:"), trBody), row, 0);
    trGrid->addLayout(generateRow, row++, 1);
    trGrid->addWidget(new QLabel(tr("Translations:"), trBody), row++, 0);
    trGrid->addWidget(m_table, row++, 0, 1, 2);
    trGrid->setColumnStretch(1, 1);
    addSection(QT_TR_NOOP("Translations"), trBody, false);

    // Background sound.
    m_bgSound = new BgSoundPropertiesWidget(controller, true, this);
    addSection(QT_TR_NOOP("Background Sound"), m_bgSound, false);

    // Project settings.
    auto *setBody = new QWidget(this);
    auto *setGrid = new QGridLayout(setBody);
    // Each item carries its mode number as data, so the order in the list is independent of the
    // enum's values. updateValues looks the entry up with findData, and the edit slot reads
    // currentData.
    m_fovMode = new QComboBox(setBody);
    for (int mode : {int(FovModeVertical), int(FovModeHorizontal), int(FovModeDiagonal)})
        m_fovMode->addItem(enumName(FhEnumTable::FovMode, mode), mode);
    // Connected after the items are in: adding the first item to an empty combo box changes its
    // current index, and the edit slot would then read m_nodeAltitude before it exists.
    connect(m_fovMode, &QComboBox::currentIndexChanged, this, &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    m_nodeAltitude = new QCheckBox(tr("Use for automatic hotspots"), setBody);
    connect(m_nodeAltitude, &QCheckBox::stateChanged, this, &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    setGrid->addWidget(new QLabel(tr("FoV Mode:"), setBody), 0, 0);
    setGrid->addWidget(m_fovMode, 0, 1);
    setGrid->addWidget(new QLabel(tr("Node Altitude:"), setBody), 1, 0);
    setGrid->addWidget(m_nodeAltitude, 1, 1);
    setGrid->setColumnStretch(1, 1);
    addSection(QT_TR_NOOP("Project Settings"), setBody, false);

    panelLayout()->addStretch();
    // The base path goes in first, so the folder field already has it when updateValues calls
    // setFile.
    basePathChanged();
    updateValues();
    // The panel refreshes itself when the model changes under it.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::projectSettingsChanged, this, &ProjectPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::basePathChanged, this, &ProjectPropertiesWidget::basePathChanged);
    }
}

ProjectPropertiesWidget::~ProjectPropertiesWidget() = default;

// The header shows the translated title, while addCollapseHeader gets the untranslated one, which
// stays the same in any interface language. Callers wrap the literal in QT_TR_NOOP so that it is
// still collected for translation.
FhCollapseHeader *ProjectPropertiesWidget::addSection(const char *title, QWidget *body, bool defaultOpen)
{
    auto *header = new FhCollapseHeader(tr(title), body, this);
    panelLayout()->addWidget(header);
    panelLayout()->addWidget(body);
    addCollapseHeader(header, defaultOpen, title);
    return header;
}

// Makes one formatted text field with the tooltip of its placeholder and connects it to the common
// edit slot. The caller places it in the layout and keeps the pointer.
FhMarkdownHtmlLineEdit *ProjectPropertiesWidget::richInput(const QString &title, const char *placeholder,
                                                          QWidget *parent)
{
    auto *input = new FhMarkdownHtmlLineEdit(title, false, QString(), false, parent);
    input->editField()->setToolTip(placeholderTooltip(placeholderIndex(placeholder)));
    connect(input, &FhMarkdownHtmlLineEdit::editingFinished, this,
            &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    return input;
}

// Changes only the base path the field works with; the folder shown in it is not set again here.
void ProjectPropertiesWidget::basePathChanged()
{
    m_folder->basePath = projectBase(project());
}

// Leaves the controls as they are when the project, its master node or its settings are missing.
// That test comes before m_noFeedback is set, so the flag cannot stay on after an early return.
void ProjectPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !p->masterNode() || !p->projectSettings())
        return;
    m_noFeedback = true;
    FhProjectSettings settings;
    settings.readFromConfig(p->masterNode());
    m_title->setValue(settings.title);
    m_description->setValue(settings.description);
    m_author->setText(settings.author);
    m_copyright->setValue(settings.copyright);
    m_comment->setValue(settings.comment);
    m_language->setLanguageCode(settings.language);
    m_folder->setFile(settings.translationsPath);
    // The table needs the folder as an absolute path, whereas the field is given the path as it is
    // stored.
    m_table->setTranslationsFolder(p->absoluteFilename(settings.translationsPath, true));
    m_nodeAltitude->setChecked(settings.useNodeAltitude);
    // findData returns -1 for a mode that is not in the list, and the box then shows no entry.
    m_fovMode->setCurrentIndex(m_fovMode->findData(settings.fovMode));
    m_bgSound->showSound(p->backgroundSoundElement());
    m_noFeedback = false;
}

// One slot serves all the panel's own controls. It does not ask which of them sent the signal, but
// collects the values of all of them into one record.
void ProjectPropertiesWidget::slotProjectPropertiesEdited()
{
    if (m_noFeedback)
        return;
    const QSharedPointer<FhPanoProjectController> c = controller();
    const HlvPanoramaProjectSPtr p = project();
    if (!c || !p)
        return;
    // Reading the stored settings first keeps the values that have no control here. The record is
    // made on the heap, handed to the controller at the end and not freed here.
    auto *settings = new FhProjectSettings;
    if (p->masterNode())
        settings->readFromConfig(p->masterNode());
    settings->title = m_title->value();
    settings->description = m_description->value();
    settings->author = m_author->text();
    settings->copyright = m_copyright->value();
    settings->comment = m_comment->value();
    settings->language = m_language->languageCode();
    // The chosen path is preferred; if there is none, the text shown in the field is used.
    // Backslashes become forward slashes, so "lang\de" is stored as "lang/de" and the project
    // holds one form on all platforms.
    QString folder = m_folder->filePath.isEmpty() ? labelTextOrEmpty(m_folder) : m_folder->filePath;
    settings->translationsPath = folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    settings->useNodeAltitude = m_nodeAltitude->isChecked();
    settings->fovMode = m_fovMode->currentData().toInt();
    c->propertyEdits().slotModifyProjectSettings(settings);
}

// The generator lives only for this call, so its work with the user has to be finished when
// generateProjectTemplate returns.
void ProjectPropertiesWidget::slotGenerateTranslations()
{
    FhInteractiveTranslationsGenerator generator;
    generator.generateProjectTemplate(project());
}
