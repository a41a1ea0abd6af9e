/*
 * Edits one text over several lines and hands it back through text(), which the caller reads after
 * the dialog closes. The placeholder button is built hidden and appears once addPlaceholderButton
 * has given it a menu.
 */
#include "actionvaluedialog.h"

#include "placeholdersmenu.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// plainOnly is just stored for isPlainOnly; the edit field works on plain text either way.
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
    // Keeps the button from becoming the dialog's default button when it gets the focus.
    m_placeholders->setAutoDefault(false);
    m_placeholders->hide();
    layout->addWidget(buttons);
}

void ActionValueDialog::addPlaceholderButton(QSharedPointer<SkinModel2> model)
{
    // The dialog is the menu's parent and so deletes it; setMenu takes no ownership.
    auto *menu = new PlaceholdersMenu(model, this);
    connect(menu, &PlaceholdersMenu::insertPlaceholder, this, &ActionValueDialog::insertPlaceholder);
    m_placeholders->setMenu(menu);
    m_placeholders->show();
}

QString ActionValueDialog::text() const { return m_edit->toPlainText(); }

// Goes in at the cursor and replaces selected text.
void ActionValueDialog::insertPlaceholder(const QString &text) { m_edit->insertPlainText(text); }
