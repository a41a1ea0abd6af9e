#pragma once
// ProjectPropertiesWidget: the Properties dock's panel of the project-wide
// settings: the project user data, the project language and translations
// folder with the table of translations, the project's background sound, the
// field-of-view mode and the use of node altitudes. Every edit of its own
// controls is one project settings edit through the controller.

#include "fhpropspanel.h"

class BgSoundPropertiesWidget;
class FhCollapseHeader;
class FhFileLabelEdit;
class FhLanguageSelector;
class FhMarkdownHtmlLineEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TranslationsTable;

class ProjectPropertiesWidget : public FhPropsPanel
{
    Q_OBJECT
public:
    ProjectPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);
    ~ProjectPropertiesWidget() override;

    FhMarkdownHtmlLineEdit *titleEdit() const { return m_title; }
    FhMarkdownHtmlLineEdit *descriptionEdit() const { return m_description; }
    QLineEdit *authorEdit() const { return m_author; }
    FhMarkdownHtmlLineEdit *copyrightEdit() const { return m_copyright; }
    FhMarkdownHtmlLineEdit *commentEdit() const { return m_comment; }
    FhLanguageSelector *languageSelector() const { return m_language; }
    FhFileLabelEdit *translationsFolder() const { return m_folder; }
    QPushButton *generateButton() const { return m_generate; }
    TranslationsTable *translationsTable() const { return m_table; }
    BgSoundPropertiesWidget *bgSoundWidget() const { return m_bgSound; }
    QComboBox *fovModeCombo() const { return m_fovMode; }
    QCheckBox *nodeAltitudeCheck() const { return m_nodeAltitude; }

public slots:
    void updateValues() override;
    void basePathChanged() override;

private slots:
    void slotProjectPropertiesEdited();
    void slotGenerateTranslations();

private:
    FhCollapseHeader *addSection(const char *title, QWidget *body, bool defaultOpen);
    FhMarkdownHtmlLineEdit *richInput(const QString &title, const char *placeholder, QWidget *parent);

    FhMarkdownHtmlLineEdit *m_title = nullptr;
    FhMarkdownHtmlLineEdit *m_description = nullptr;
    QLineEdit *m_author = nullptr;
    FhMarkdownHtmlLineEdit *m_copyright = nullptr;
    FhMarkdownHtmlLineEdit *m_comment = nullptr;
    FhLanguageSelector *m_language = nullptr;
    FhFileLabelEdit *m_folder = nullptr;
    QPushButton *m_generate = nullptr;
    TranslationsTable *m_table = nullptr;
    BgSoundPropertiesWidget *m_bgSound = nullptr;
    QComboBox *m_fovMode = nullptr;
    QCheckBox *m_nodeAltitude = nullptr;
    bool m_noFeedback = false;
};
