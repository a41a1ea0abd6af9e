/*
 * Provides line edits that report when they really appear or vanish, an editable node picker that
 * maps titles to values, and a text dialog with an optional placeholder menu. The picker rebuilds
 * its whole list whenever its extras or prompt change, carrying the current value across. It holds
 * the project weakly, so once the project is gone only the extras are listed.
 */
#include "actioneditorwidgets.h"

#include "fhpanoramanode.h"
#include "hlvpanoramaproject.h"
#include "placeholdersmenu.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Tied to the event, not to setVisible(): a field made visible inside a hidden dialog emits only
// once the dialog itself appears.
void ExpertModeLineEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    emit wasSetVisible();
}

void ExpertModeLineEdit::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    emit wasSetInvisible();
}

ActionNodesComboBox::ActionNodesComboBox(QSharedPointer<HlvPanoramaProject> project, QWidget *parent)
    : QComboBox(parent)
    , m_project(project)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    refill();
}

void ActionNodesComboBox::addExtraItem(const QString &label, const QString &value)
{
    // The label is the key: a second call with a known label is ignored, even if its value
    // differs.
    for (const auto &e : std::as_const(m_extra))
        if (e.first == label)
            return;
    m_extra.append({label, value});
    refill();
}

void ActionNodesComboBox::setExtraValue(const QString &text)
{
    lineEdit()->setPlaceholderText(text);
    refill();
}

void ActionNodesComboBox::refill()
{
    // Read before clear(), which also wipes the edit text. The blocker hides the rebuild from
    // listeners, and the final setCurrentValue() undoes the automatic selection of the first item
    // added.
    const QString value = currentValue();
    const QSignalBlocker blocker(this);
    clear();
    for (const auto &e : std::as_const(m_extra))
        addItem(e.first, e.second);
    if (const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef())
        for (const FhPanoramaNodeSPtr &node : project->allNodes())
            addItem(node->nodeTitle(), QStringLiteral("{%1}").arg(node->nodeId()));
    setCurrentValue(value);
}

QString ActionNodesComboBox::currentValue() const
{
    const int i = currentIndex();
    // Typing can leave the index on the old entry. With "Lobby" chosen and edited to "Lobby2", the
    // texts differ and the typed "Lobby2" is the value.
    if (i >= 0 && itemText(i) == currentText())
        return itemData(i).toString();
    return currentText();
}

void ActionNodesComboBox::setCurrentValue(const QString &text)
{
    const int i = findData(text);
    if (i >= 0) {
        setCurrentIndex(i);
        return;
    }
    // Must precede setEditText(), because dropping the index clears the edit text.
    setCurrentIndex(-1);
    setEditText(text == QLatin1String("-") ? QString() : text);
}

ActionValueDialog::ActionValueDialog(QWidget *parent, const QString &title, const QString &label, const QString &text,
                                     bool plainOnly)
    : QDialog(parent)
    , m_edit(new QPlainTextEdit)
    , m_plainOnly(plainOnly)
{
    setObjectName(QStringLiteral("textfieldeditor"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label));
    m_edit->setPlainText(text);
    layout->addWidget(m_edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_placeholders = buttons->addButton(tr("Insert Placeholder"), QDialogButtonBox::ActionRole);
    m_placeholders->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    m_placeholders->setAutoDefault(false);
    m_placeholders->hide();
    layout->addWidget(buttons);
}

void ActionValueDialog::addPlaceholderButton(QSharedPointer<SkinModel2> model)
{
    // The dialog is the menu's parent because setMenu() takes no ownership.
    auto *menu = new PlaceholdersMenu(model, this);
    connect(menu, &PlaceholdersMenu::insertPlaceholder, this, &ActionValueDialog::insertPlaceholder);
    m_placeholders->setMenu(menu);
    m_placeholders->show();
}

QString ActionValueDialog::text() const { return m_edit->toPlainText(); }

// Goes in at the cursor and replaces any selection; markup is inserted literally.
void ActionValueDialog::insertPlaceholder(const QString &text) { m_edit->insertPlainText(text); }
