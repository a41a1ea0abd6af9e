/*
 * Lets the user pick a cloud account and folder and accept the terms, and keeps the upload button
 * disabled while a requirement is unmet. The account box and the API's current account follow each
 * other through a pair of slots, and a change of account asks for that account's limits. When
 * limits arrive, the storage bar is redrawn at once and the requirement rows are rebuilt shortly
 * after. Those rows decide everything: the button is enabled only when a check adds none. The
 * dialog uploads nothing itself; it just closes as accepted.
 */
#include "fhpublishdialog.h"

#include "cloudstorageprogress.h"
#include "fhclearlayout.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhiconpixmap.h"
#include "fhsettings.h"
#include "fhtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Maps a row's status to its icon resource. An unknown status gives an empty path, which loads as
// a null image, so addItem leaves that icon cell blank.
QString statusIcon(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("://images/actions/check.png");
    case 1:
        return QStringLiteral("://images/warning.png");
    case 2:
        return QStringLiteral("://images/actions/cancel.png");
    case 3:
        return QStringLiteral("://images/about.png");
    default:
        return QString();
    }
}
// Selects the cancel icon only. Rows with status 1 block the upload just the same, because
// checkRequirements counts rows and ignores their status.
constexpr int cancelStatus = 2;
} // namespace

// A non-blank setting wins over the address built from the maker site. With neither a setting nor
// an auth object the result is empty, and the dialog's terms link then has no target.
QString FhPublishDialog::termsUrl(FhcloudAuth *auth)
{
    const QString set = FhSettings::value(FhSettingKeys::fhcloud::termsurl).trimmed();
    if (!set.isEmpty())
        return set;
    return auth ? auth->makerSiteUrl + QStringLiteral("/terms") : QString();
}

FhPublishDialog::FhPublishDialog(FhcloudApi *api, QWidget *parent)
    : FhDialog(parent)
    , m_api(api)
{
    setWindowFlags(windowFlags() | Qt::Tool);
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Account:"), this));

    auto *accountRow = new QHBoxLayout;
    accountBox = new QComboBox(this);
    accountBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    refreshButton = new QPushButton(tr("Refresh"), this);
    accountRow->addWidget(accountBox, 1);
    accountRow->addWidget(refreshButton);
    top->addLayout(accountRow);

    // Connected before the first fill: the account it shows becomes current
    // and its limits are asked for.
    connect(accountBox, &QComboBox::currentIndexChanged, this, &FhPublishDialog::cbAccountChanged);
    fillAccounts();

    auto *grid = new QGridLayout;
    folderEdit = new QLineEdit(this);
    folderEdit->setPlaceholderText(QStringLiteral("auto"));
    // The whole text has to match: 3 to 31 lowercase letters, digits, hyphens or underscores. A
    // 32nd character or a capital is refused while typing, whereas "ab" counts as incomplete and
    // can be continued.
    folderEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z0-9-_]{3,31}")), folderEdit));
    grid->addWidget(new QLabel(tr("Folder:"), this), 0, 0);
    grid->addWidget(folderEdit, 0, 1);
    storageProgress = new CloudStorageProgress(false, this);
    storageProgress->storageLabel()->show();
    grid->addWidget(storageProgress->storageLabel(), 1, 0);
    grid->addWidget(storageProgress, 1, 1);
    storageProgress->setVisible(true);
    auto *buyRow = new QHBoxLayout;
    buyStorageButton = new QPushButton(tr("Buy Storage"), this);
    buyRow->addWidget(buyStorageButton);
    buyRow->addStretch();
    grid->addLayout(buyRow, 2, 1);
    top->addLayout(grid);
    top->addSpacing(20);

    auto *terms = new QLabel(tr("By uploading your images, you agree to the <a href='%1'>terms of Fernhollow’s hosting "
                                "service</a>, and you confirm that the content of your project does not violate these terms.")
                                 .arg(termsUrl(api ? api->auth() : nullptr).toHtmlEscaped()),
                             this);
    terms->setWordWrap(true);
    connect(terms, &QLabel::linkActivated, this, &FhDialog::linkActivated);
    top->addWidget(terms);
    termsCheck = new QCheckBox(tr("Accept Terms"), this);
    top->addWidget(termsCheck);
    top->addStretch();
    requirementsLayout = new QGridLayout;
    requirementsLayout->setColumnStretch(1, 1);
    top->addLayout(requirementsLayout);
    auto *buttons = new QDialogButtonBox(this);
    uploadButton = buttons->addButton(tr("Upload"), QDialogButtonBox::AcceptRole);
    top->addWidget(buttons);

    connect(refreshButton, &QPushButton::clicked, this, &FhPublishDialog::btRefreshClicked);
    // These connections come after the storage bar and the requirements layout are built, because
    // accountLimitsUpdated uses both. For the same reason cbAccountChanged, which already runs
    // during the first fill above, must not touch those widgets.
    if (api) {
        connect(api, &FhcloudApi::accountLimitUpdated, this, &FhPublishDialog::accountLimitsUpdated);
        connect(api, &FhcloudApi::currentAccountChanged, this, &FhPublishDialog::currentAccountChanged);
        connect(api, &FhcloudApi::accountsUpdated, this, &FhPublishDialog::fillAccounts);
        if (api->auth())
            connect(api->auth(), &FhcloudAuth::fhcloudAuthenticated, this, &FhPublishDialog::slotRequestAccountList);
    }
    connect(buyStorageButton, &QPushButton::clicked, this, &FhPublishDialog::btBuyStorageClicked);
    connect(uploadButton, &QPushButton::clicked, this, &QDialog::accept);
    // The clicked signal comes from user action only. Code that calls setChecked on the box has to
    // call checkRequirements itself, or the button keeps its old state.
    connect(termsCheck, &QCheckBox::clicked, this, &FhPublishDialog::checkRequirements);

    setWindowTitle(tr("Upload to %1").arg(QStringLiteral("Fernhollow Cloud")));
    // The terms box starts unchecked, so this first check adds at least one row, for the terms or
    // for the missing account, and the button starts disabled.
    checkRequirements();
    resize(350, 500);
}

FhPublishDialog::~FhPublishDialog() = default;

void FhPublishDialog::fillAccounts()
{
    if (!m_api)
        return;
    // Read before clear(), because refilling moves the selection: the first entry added to an
    // empty box becomes current and runs cbAccountChanged, which makes that account the API's
    // current one. The loop then switches back when it reaches the remembered id. If that id is no
    // longer listed, the first account stays selected.
    const QString selected = m_api->currentAccount ? m_api->currentAccount->id : accountBox->currentData().toString();
    accountBox->clear();
    for (const FhcloudAccountSPtr &account : std::as_const(m_api->accounts)) {
        if (!account)
            continue;
        accountBox->addItem(account->accountLabel, account->id);
        if (account->id == selected)
            accountBox->setCurrentIndex(accountBox->count() - 1);
    }
}

void FhPublishDialog::cbAccountChanged()
{
    qDebug() << "cbAccountChanged";
    if (!m_api)
        return;
    // While the box is being cleared there is no current entry and the id is empty. Normally no
    // account matches then, so the current one is kept and merely has its limits requested again.
    const QString id = accountBox->currentData().toString();
    for (const FhcloudAccountSPtr &account : std::as_const(m_api->accounts)) {
        if (account && account->id == id) {
            m_api->setCurrentAccount(account);
            break;
        }
    }
    if (m_api->currentAccount)
        m_api->requestAccountLimits(m_api->currentAccount);
}

void FhPublishDialog::currentAccountChanged(FhcloudAccountSPtr account)
{
    // Stops the echo: when the change began in the box, both ids already agree. Otherwise moving
    // the index below runs cbAccountChanged, which sets the same account again. An account not in
    // the list leaves the box as it is.
    if (!account || accountBox->currentData().toString() == account->id)
        return;
    const int at = accountBox->findData(account->id, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        accountBox->setCurrentIndex(at);
}

void FhPublishDialog::accountLimitsUpdated(FhcloudAccountSPtr account)
{
    // Limits of an account other than the current one are dropped, so a late answer after a switch
    // cannot overwrite the bar.
    if (!m_api || !account || account != m_api->currentAccount)
        return;
    storageProgress->setStorage(account->storageUsage, account->storageLimit);
    // Merges bursts of updates into one check. With updates at 0 and 60 ms, the timer firing at
    // 100 ms checks for both and clears the flag, and the one at 160 ms finds it cleared and
    // returns. The timers are bound to the dialog, so none fires after it is destroyed.
    limitsCheckPending = true;
    QTimer::singleShot(100, this, [this] {
        if (!limitsCheckPending)
            return;
        limitsCheckPending = false;
        checkRequirements();
    });
}

void FhPublishDialog::checkRequirements()
{
    requirementCount = 0;
    // The widgets are collected before the layout is cleared, since they are reached through its
    // items.
    QList<QWidget *> rowWidgets;
    for (int i = 0; i < requirementsLayout->count(); ++i) {
        if (QWidget *w = requirementsLayout->itemAt(i)->widget())
            rowWidgets.append(w);
    }
    clearLayout(requirementsLayout, true);
    // The rows are rebuilt on every check: the old labels go with their items.
    for (QWidget *w : std::as_const(rowWidgets))
        w->deleteLater();
    const FhcloudAccountSPtr account = m_api ? m_api->currentAccount : FhcloudAccountSPtr();
    if (account) {
        // A limit of 0 means no storage, while a negative one adds neither storage row. Reaching
        // the limit is enough to block: usage 10 of 10 adds the row. The project limit works
        // alike, except that 0 counts as a limit already reached.
        if (account->storageLimit == 0)
            addItem(1, tr("No storage available"));
        if (account->storageLimit > 0 && account->storageUsage >= account->storageLimit)
            // Used first, as the storage bar beside it reads.
            addItem(cancelStatus, tr("You have reached your storage limit. (%1 / %2)")
                                      .arg(formatSize(account->storageUsage), formatSize(account->storageLimit)));
        if (account->projectLimit >= 0 && account->projectCount >= account->projectLimit)
            addItem(cancelStatus, tr("You have reached your project limit (%1 / %2)")
                                      .arg(account->projectLimit)
                                      .arg(account->projectCount));
        if (!termsCheck->isChecked())
            addItem(1, tr("Terms not accepted"));
    } else {
        addItem(cancelStatus, tr("No Account selected!"));
    }
    uploadButton->setEnabled(requirementCount == 0);
}

// Appends one row at index requirementCount, with the icon in column 0 and the text in column 1.
// requirementTexts depends on this placement, and the raised count is what disables the upload.
void FhPublishDialog::addItem(int status, QString text)
{
    auto *icon = new QLabel(this);
    const QImage image(statusIcon(status));
    if (!image.isNull())
        icon->setPixmap(iconPixmap(this, image, QSize(24, 24)));
    icon->setFixedSize(24, 24);
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    connect(label, &QLabel::linkActivated, this, &FhDialog::linkActivated);
    requirementsLayout->addWidget(icon, requirementCount, 0);
    requirementsLayout->addWidget(label, requirementCount, 1);
    ++requirementCount;
}

// Reads the texts back from the labels of the last check, top to bottom. An empty list means the
// upload button is enabled.
QStringList FhPublishDialog::requirementTexts() const
{
    QStringList texts;
    for (int row = 0; row < requirementCount; ++row) {
        if (QLayoutItem *item = requirementsLayout->itemAtPosition(row, 1)) {
            if (auto *label = qobject_cast<QLabel *>(item->widget()))
                texts.append(label->text());
        }
    }
    return texts;
}

// Asks for the limits again, not for the account list; the dialog updates when accountLimitUpdated
// arrives.
void FhPublishDialog::btRefreshClicked()
{
    if (m_api && m_api->currentAccount)
        m_api->requestAccountLimits(m_api->currentAccount);
}

void FhPublishDialog::btBuyStorageClicked()
{
    if (!m_api || !m_api->currentAccount || !m_api->auth())
        return;
    const quint16 port = m_api->auth()->serverPort();
    // Without a port there is no local address to open, so the click does nothing.
    if (port == 0)
        return;
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1:%2%3")
                                       .arg(QStringLiteral("localhost"))
                                       .arg(port)
                                       .arg(m_api->auth()->subscriptionPath(FhcloudTexts::buySubPath))));
}

// Runs after a sign-in. The box itself is refilled by fillAccounts, once the API reports
// accountsUpdated.
void FhPublishDialog::slotRequestAccountList()
{
    if (m_api)
        m_api->requestAccountList();
}
