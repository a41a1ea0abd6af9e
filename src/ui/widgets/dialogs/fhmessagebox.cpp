/*
 * Shows a notice or a question with a check box that silences it for good. showOnce and
 * confirmOnce both go through runOnce, which returns true at once for a silenced message and
 * otherwise passes a request to FhAsker. askWithBox turns such a request into this dialog, and
 * accept writes the silencing setting. The id ties the steps together: the key that runOnce looks
 * up travels in the request and is the key that accept stores under.
 */
#include "fhmessagebox.h"

#include "fhmessageboxlayout.h"
#include "fhlibrarysettings.h"
#include "fhsettings.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

// -------------------------------------------------------------- FhMessageBox

FhMessageBox::FhMessageBox(QWidget *parent, bool withCancel)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("qt_msgbox_label"));
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                     | Qt::LinksAccessibleByKeyboard);
    m_label->setOpenExternalLinks(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setContentsMargins(2, 0, 0, 0);
    m_label->setIndent(9);
    m_iconLabel = FhMessageBoxLayout::makeIconLabel(this);
    m_buttons = new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                : QDialogButtonBox::Ok,
                                     this);
    m_buttons->setObjectName(QStringLiteral("qt_msgbox_buttonbox"));
    m_buttons->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &FhMessageBox::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &FhMessageBox::reject);
    m_checkBox = new QCheckBox(tr("Do not warn again"), this);
    auto *grid = new QGridLayout(this);
    // The layout leaves the window size alone, so each change of text has to call
    // setFixedSize(sizeHint()) again, or a longer text would be cut off.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    FhMessageBoxLayout::placeRows(grid, m_iconLabel, m_label, m_buttons, m_checkBox);
    setFixedSize(sizeHint());
}

FhMessageBox::~FhMessageBox() = default;

void FhMessageBox::setText(const QString &text)
{
    m_label->setText(text);
    setFixedSize(sizeHint());
}

void FhMessageBox::setCheckBoxText(const QString &text)
{
    m_checkBox->setText(text);
    setFixedSize(sizeHint());
}

// With no id, the text is its own identity: equal texts share one setting, and a reworded or
// translated text counts as a new message and is shown again.
QString FhMessageBox::messageId(const QString &text, const QString &id)
{
    if (!id.isEmpty())
        return id;
    // The hexadecimal digest: raw digest bytes would turn invalid UTF-8 into
    // U+FFFD (so different texts would share an id) or contain "/" (a group).
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString FhMessageBox::settingsKey(const QString &id)
{
    return FhSettingKeys::ignoremessage::message(id).name;
}

namespace {

bool runOnce(const QString &text, const QString &id, const QString &checkBoxText, bool withCancel)
{
    const QString key = FhMessageBox::messageId(text, id);
    if (FhSettings::value(FhSettingKeys::ignoremessage::message(key)))
        return true;
    FhAsker::Request request;
    request.icon = FhAsker::Information;
    request.text = text;
    request.buttons = withCancel ? FhAsker::Buttons(FhAsker::Ok) | FhAsker::Cancel : FhAsker::Buttons(FhAsker::Ok);
    request.defaultButton = FhAsker::Ok;
    // Passes the resolved key, not the caller's id, which may be empty; accept stores nothing for
    // an empty id.
    request.id = key;
    request.checkBoxText = checkBoxText;
    return FhAsker::ask(request) == FhAsker::Ok;
}

} // namespace

void FhMessageBox::showOnce(const QString &text, const QString &id, const QString &checkBoxText)
{
    runOnce(text, id, checkBoxText, false);
}

bool FhMessageBox::confirmOnce(const QString &text, const QString &id, const QString &checkBoxText)
{
    return runOnce(text, id, checkBoxText, true);
}

FhAsker::Button FhMessageBox::askWithBox(const FhAsker::Request &request)
{
    const bool withCancel = request.buttons.testFlag(FhAsker::Cancel);
    FhMessageBox box(nullptr, withCancel);
    box.setWindowTitle(request.title);
    box.setText(request.text);
    // An empty text keeps the default label set in the constructor.
    if (!request.checkBoxText.isEmpty())
        box.setCheckBoxText(request.checkBoxText);
    box.setMessageId(request.id);
    if (box.exec() == QDialog::Accepted)
        return FhAsker::Ok;
    // Closing a box that has only OK counts as OK, since the request offered no other answer.
    return withCancel ? FhAsker::Cancel : FhAsker::Ok;
}

void FhMessageBox::accept()
{
    // Runs for OK only, so a checked box followed by Cancel or a closed window silences nothing.
    if (!m_id.isEmpty() && m_checkBox->isChecked()) {
        FhSettings::setValue(FhSettingKeys::ignoremessage::message(m_id), true);
        // The controller asks some of these questions itself.
        FhLibrarySettings::apply();
    }
    QDialog::accept();
}

