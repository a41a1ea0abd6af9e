/*
 * Asks for the category and title of a new component, or for an existing one to replace, and
 * passes the answer on with the skin XML and preview given at construction. The toolbox is used
 * only to read categories and titles. Creating a category or a component goes out as a signal, so
 * the code that opens the dialog must connect both. A change of category reloads the titles, which
 * fill the replace list and serve accept() as its check for duplicates.
 */
#include "dlgcreatewidget.h"

#include "dialogskinwidgets.h"
#include "fhasker.h"
#include "fhiconpixmap.h"
#include "fhsettings.h"
#include "skinlibraryresources.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {


QString userDefinedName()
{
    return QString::fromLatin1(SkinLibraryTexts::userDefined);
}

} // namespace

// The toolbox may be null; the category and replace lists then start empty.
DlgCreateWidget::DlgCreateWidget(const QByteArray &skinXml, const QImage &preview, DialogSkinWidgets *toolbox,
                                 QWidget *parent)
    : QDialog(parent)
    , m_skinXml(skinXml)
    , m_preview(preview)
    , m_toolbox(toolbox)
{
    // Comes first because the button icon below is loaded from a resource path.
    initSkinLibraryResources();
    setWindowTitle(tr("Create Component"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(tr("Component"), this);
    auto *grid = new QGridLayout(box);
    layout->addWidget(box);

    grid->addWidget(new QLabel(tr("Category:"), box), 0, 0);
    auto *categoryRow = new QHBoxLayout;
    m_category = new QComboBox(box);
    categoryRow->addWidget(m_category, 10);
    m_addCategory = new QPushButton(box);
    m_addCategory->setFlat(true);
    m_addCategory->setDefault(false);
    m_addCategory->setAutoDefault(false);
    m_addCategory->setIcon(
        QIcon(iconPixmapFromFile(m_addCategory, QStringLiteral(":/images/actions/add.png"), QSize(20, 20))));
    m_addCategory->setToolTip(tr("Add Category"));
    connect(m_addCategory, &QPushButton::clicked, this, &DlgCreateWidget::slotAddCategory);
    categoryRow->addWidget(m_addCategory);
    grid->addLayout(categoryRow, 0, 1);

    // Inserting at index 0 reverses the order: A, B, C is shown as C, B, A, and C becomes the
    // current entry. The user-defined category appears under its translated name.
    for (const QString &name : toolbox ? toolbox->userCategories() : QStringList())
        m_category->insertItem(0, name == userDefinedName() ? tr("User Defined") : name);
    m_category->setCurrentIndex(0);
    // Connected only after the list is filled, because the slot uses m_replace, which does not
    // exist yet at this point.
    connect(m_category, &QComboBox::currentIndexChanged, this, &DlgCreateWidget::slotCategorySelected);

    m_new = new QRadioButton(tr("New Component Title:"), box);
    m_new->setChecked(true);
    m_title = new QLineEdit(box);
    grid->addWidget(m_new, 1, 0);
    grid->addWidget(m_title, 1, 1);
    m_replaceButton = new QRadioButton(tr("Replace Component:"), box);
    m_replace = new QComboBox(box);
    grid->addWidget(m_replaceButton, 2, 0);
    grid->addWidget(m_replace, 2, 1);
    m_titles = toolbox ? toolbox->componentTitles(currentCategory()) : QStringList();
    m_replace->addItems(m_titles);
    m_group = new QButtonGroup(this);
    m_group->addButton(m_new);
    m_group->addButton(m_replaceButton);
    connect(m_group, &QButtonGroup::buttonToggled, this, &DlgCreateWidget::slotNewReplaceToggled);
    // The first radio button was checked before the connection was made, so the enabled states are
    // set once by hand.
    slotNewReplaceToggled();

    m_openToolbox = new QCheckBox(tr("Open Components Toolbox After Creation"), box);
    m_openToolbox->setChecked(FhSettings::value(FhSettingKeys::skineditor::opencomponentstoolboxoncreation));
    grid->addWidget(m_openToolbox, 3, 1);
    grid->setColumnMinimumWidth(1, 150);
    m_title->setFocus();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DlgCreateWidget::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Turns the translated entry back into the internal name, which is what the toolbox and the
// createWidget() signal expect.
QString DlgCreateWidget::currentCategory() const
{
    const QString text = m_category->currentText();
    return text == tr("User Defined") ? userDefinedName() : text;
}

// Switching toggles both buttons and so can run this twice; it only reads their states, so the
// repeat is harmless.
void DlgCreateWidget::slotNewReplaceToggled()
{
    m_title->setEnabled(m_new->isChecked());
    m_replace->setEnabled(m_replaceButton->isChecked());
}

// m_titles has to follow the category, or accept() would compare a new title with those of the
// previous one.
void DlgCreateWidget::slotCategorySelected()
{
    m_replace->clear();
    m_titles = m_toolbox ? m_toolbox->componentTitles(currentCategory()) : QStringList();
    m_replace->addItems(m_titles);
}

void DlgCreateWidget::slotAddCategory()
{
    bool ok = false;
    QString answer = FhAsker::getText(tr("Create New Category"), tr("Category Title:"), QString(), &ok);
    if (!ok)
        return;
    static const QRegularExpression notAllowed(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
    // Everything except ASCII letters, digits and white space is dropped, so "My-Set #2" becomes
    // "MySet 2". If nothing is left, no category is requested.
    const QString title = answer.remove(notAllowed);
    if (title.isEmpty())
        return;
    emit createCategory(title);
    // The signal returns no result, so the folder's existence shows whether it worked. This needs
    // a direct connection: a queued one would not have run yet.
    if (!SkinComponentLibrary::componentsDir().exists(title))
        return;
    if (m_category->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    m_category->addItem(title);
    // Selecting the new entry also reloads the titles through slotCategorySelected().
    m_category->setCurrentIndex(m_category->count() - 1);
}

void DlgCreateWidget::accept()
{
    const QString category = currentCategory();
    QString title;
    if (m_new->isChecked()) {
        title = m_title->text();
        if (title.isEmpty()) {
            FhAsker::warning(tr("Warning"), tr("You have to specify a name for the component!"));
            return;
        }
        // The comparison is exact and case-sensitive, and covers the chosen category only.
        // Replacing skips it, since there the title is meant to exist.
        if (m_titles.contains(title)) {
            FhAsker::warning(tr("Warning"), tr("This title is already used by another component.\nComponent titles "
                                               "must be unique inside each category!"));
            return;
        }
    } else {
        title = m_replace->currentText();
        // The replace list is empty when the category has no components, and its current text is
        // then empty too.
        if (title.isEmpty()) {
            FhAsker::warning(tr("Warning"), tr("You have to specify a name for the component!"));
            return;
        }
    }
    emit createWidget(title, category, m_skinXml, m_preview, m_openToolbox->isChecked());
    QDialog::accept();
    // The check box state is remembered only when the dialog is accepted; cancelling or a rejected
    // title leaves the setting alone.
    FhSettings::setValue(FhSettingKeys::skineditor::opencomponentstoolboxoncreation, m_openToolbox->isChecked());
}
