/*
 * Runs the cloud sign-in form as a chain of asynchronous requests, where each reply handler starts
 * the next step or hands the form back. When the event loop first turns, the stored cloud refresh
 * token is tried, then the maker's; if neither helps, loginClicked starts the method the user
 * picks. The maker routes meet in fernhollowConnected, which runs the exchange, while the direct
 * cloud login stores its token itself. The spinner doubles as the busy flag, and status texts go
 * through setStatus so that the area below the form is resized to fit them.
 */
#include "dlgfhcloudlogin.h"

#include "fhasker.h"
#include "fhcloudauth.h"
#include "fhcloudconfig.h"
#include "fhcredentialstore.h"
#include "fhservicefailure.h"
#include "fhsettingkeys.h"
#include "waitingspinnerwidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The name is not passed through tr(), so it reads the same in every language; the texts take it
// in as %1 or by concatenation.
QString DlgFhcloudLogin::makerSiteName()
{
    return QStringLiteral("Fernhollow");
}

QString DlgFhcloudLogin::cloudServiceName()
{
    return QStringLiteral("Fernhollow Cloud");
}

DlgFhcloudLogin::DlgFhcloudLogin(FhcloudAuth *auth, Exchange exchange, QWidget *parent)
    : QDialog(parent)
    , m_auth(auth)
    , m_exchange(std::move(exchange))
{
    // Without a sign-in object the window still opens, but the login slots return early on the
    // null m_auth.
    if (auth) {
        connect(auth, &FhcloudAuth::fernhollowAuthenticated, this, &DlgFhcloudLogin::fernhollowConnected);
        connect(auth, &FhcloudAuth::browserSignInFailed, this, &DlgFhcloudLogin::browserSignInFailed);
    }

    auto *top = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("Log in to your %1 account").arg(cloudServiceName()), this));
    heading->addStretch();
    top->addLayout(heading);

    m_frame = new QFrame(this);
    auto *grid = new QGridLayout(m_frame);
    methodCombo = new QComboBox(m_frame);
    // The second argument is the key that methodChanged and loginClicked compare. They never look
    // at the translated text, so a new method needs an item here and a branch in loginClicked.
    methodCombo->addItem(tr("Web Browser"), QStringLiteral("oauth"));
    methodCombo->addItem(makerSiteName() + tr(" - User/Password"), QStringLiteral("comlogin"));
    methodCombo->addItem(cloudServiceName() + tr(" - User/Password"), QStringLiteral("cloudlogin"));
    userLabel = new QLabel(tr("Username:"), m_frame);
    userEdit = new QLineEdit(m_frame);
    passwordLabel = new QLabel(tr("Password:"), m_frame);
    passwordEdit = new QLineEdit(m_frame);
    passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(tr("Method:"), m_frame), 0, 0);
    grid->addWidget(methodCombo, 0, 1);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(userEdit, 1, 1);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(passwordEdit, 2, 1);
    top->addWidget(m_frame);

    // The frame is the spinner's parent, so the spinner belongs to the form and the status text
    // below it stays readable while a request runs.
    spinner = new WaitingSpinnerWidget(m_frame, true, true);
    spinner->setNumberOfLines(12);
    spinner->setLineLength(20);
    spinner->setLineWidth(5);
    spinner->setInnerRadius(15);
    spinner->setRoundness(70);
    spinner->setMinimumTrailOpacity(15);
    spinner->setTrailFadePercentage(70);
    spinner->setRevolutionsPerSecond(1);
    spinner->setColor(QColor(192, 192, 192));

    // A service's sentence may run to kilobytes: it is there in full,
    // wrapped, and scrolls once it would make the window taller than the
    // screen allows.
    m_statusArea = new QScrollArea(this);
    m_statusArea->setObjectName(QStringLiteral("statusArea"));
    m_statusArea->setFrameShape(QFrame::NoFrame);
    // The label must follow the width of the viewport, or its word wrap would have no width to
    // wrap to and long lines would be cut off, as there is no horizontal scroll bar.
    m_statusArea->setWidgetResizable(true);
    m_statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusLabel = new QLabel(QStringLiteral("-"), m_statusArea);
    statusLabel->setWordWrap(true);
    // Service text is shown literally. With the label's default automatic format, an answer
    // holding tags would be rendered as rich text.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statusArea->setWidget(statusLabel);
    top->addWidget(m_statusArea);

    storeNoteLabel = new QLabel(this);
    storeNoteLabel->setWordWrap(true);
    storeNoteLabel->hide();
    top->addWidget(storeNoteLabel);
    // Once a run: the debug log alone would leave the author wondering why
    // every start asks for the sign-in again.
    static bool told = false;
    // told is set only when the note is shown. A window that finds a persistent store leaves it
    // false, so the next window asks the store again.
    if (!told && FhCredentialStore::backend() == FhCredentialStore::Backend::Automatic
        && !FhCredentialStore().isPersistent()) {
        told = true;
        storeNoteLabel->setText(tr("No credential store (Secret Service) is available: the sign-in is not "
                                   "remembered once the program ends."));
        storeNoteLabel->show();
    }

    buttonBox = new QDialogButtonBox(this);
    // With ActionRole the button box emits neither accepted nor rejected, so a click only runs
    // loginClicked and the window stays open while the reply is pending.
    loginButton = buttonBox->addButton(tr("Log In"), QDialogButtonBox::ActionRole);
    top->addWidget(buttonBox);

    connect(loginButton, &QPushButton::clicked, this, &DlgFhcloudLogin::loginClicked);
    connect(methodCombo, &QComboBox::currentIndexChanged, this, &DlgFhcloudLogin::methodChanged);
    setWindowTitle(tr("Connect to Fernhollow Cloud"));

    // The combo box chose its first item while it was being filled, before the connect above, so
    // the signal for it reached nobody. This call puts the credential fields into the state for
    // "oauth", which is disabled.
    methodChanged(0);
    // Deferred to the event loop, so the constructor has returned and the owner can finish its
    // setup before the silent renewal starts or closes the window.
    QTimer::singleShot(0, this, &DlgFhcloudLogin::useFhcloudToken);
}

DlgFhcloudLogin::~DlgFhcloudLogin() = default;

// There is no separate flag: the window is busy exactly while the spinner turns, so the state must
// be changed through setBusy to keep the button in step with it.
bool DlgFhcloudLogin::isBusy() const
{
    return spinner->isSpinning();
}

void DlgFhcloudLogin::setBusy(bool busy)
{
    if (busy) {
        spinner->start();
        loginButton->setEnabled(false);
    } else {
        loginButton->setEnabled(true);
        spinner->stop();
    }
}

void DlgFhcloudLogin::setStatus(const QString &text)
{
    statusLabel->setText(text);
    fitStatus();
}

void DlgFhcloudLogin::fitStatus()
{
    // Without any screen, 800 x 600 is assumed, which gives limits of 600 for the width and 300
    // for the height.
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 800, 600);
    // As wide as the text asks, up to most of the screen; as high as the
    // wrapped text, up to half of it, the rest of the window below it.
    const int scrollBar = m_statusArea->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is added here and taken off again for the wrapping, so the text still
    // fits beside the bar once it appears. On an available area of 1920 x 1080 the limits are 1440
    // and 540: a label asking for 400 with a bar of 16 gets 416 and wraps at 400, and text 700
    // high gets 540 and scrolls.
    const int width = qMin(statusLabel->sizeHint().width() + scrollBar, available.width() * 3 / 4);
    const int height = qMin(statusLabel->heightForWidth(width - scrollBar), available.height() / 2);
    // The same height is set as minimum and maximum, which pins the area to it, while the width
    // has only a minimum and may grow with the window. One line of text is the least height, so
    // the layout keeps a row for an empty status.
    m_statusArea->setMinimumSize(width, qMax(height, statusLabel->fontMetrics().lineSpacing()));
    // The window grows to its layout's new minimum by itself.
    m_statusArea->setMaximumHeight(qMax(height, statusLabel->fontMetrics().lineSpacing()));
}

// The index is ignored and the current item's data is read instead, which is why the constructor
// can call this directly. Both password methods share the same two fields.
void DlgFhcloudLogin::methodChanged(int)
{
    const bool credentials = methodCombo->currentData().toString() != QLatin1String("oauth");
    userLabel->setEnabled(credentials);
    userEdit->setEnabled(credentials);
    passwordLabel->setEnabled(credentials);
    passwordEdit->setEnabled(credentials);
}

namespace {
// No connection could be made: no network, or no server at the address.
// Every other failure (an unverified identity, a time-out, a refused
// redirect, a cut answer) is said in the client's sentence for it.
bool unreachable(const FhAsyncProgress &handle)
{
    return FhServiceFailure::unreachable(handle.networkError);
}
} // namespace

QString DlgFhcloudLogin::unreachableText(bool cloud) const
{
    const QString address = m_auth ? (cloud ? m_auth->apiBaseUrl : m_auth->makerSiteUrl) : QString();
    // Both values go into one arg() call, which replaces them in a single pass. Chained calls
    // would search the inserted name and address for place markers as well, and an address may
    // contain percent signs.
    return tr("The %1 service could not be reached at %2.\nCheck the network connection.")
        .arg(cloud ? cloudServiceName() : makerSiteName(), address);
}

bool DlgFhcloudLogin::addressesSet(bool maker)
{
    if (!m_auth)
        return false;
    // Without an address every request fails with a bare "Protocol is unknown".
    QString key;
    // A maker sign-in needs both addresses, because its token is exchanged for a cloud token
    // afterwards. If both are empty, the maker's setting is named first and the cloud's only at
    // the next attempt.
    if (maker && m_auth->makerSiteUrl.isEmpty())
        key = FhSettingKeys::fhcloud::makersiteurl.name;
    else if (m_auth->apiBaseUrl.isEmpty())
        key = FhSettingKeys::fhcloud::apibaseurl.name;
    if (key.isEmpty())
        return true;
    setStatus(tr("not logged in"));
    FhAsker::warning(tr("Login failed"), tr("The sign-in cannot start: the setting \"%1\" (the address of the "
                                            "service) is empty.").arg(key));
    return false;
}

void DlgFhcloudLogin::loginClicked()
{
    const QString method = methodCombo->currentData().toString();
    // "oauth" and "comlogin" pass true and have both addresses checked; "cloudlogin" passes false
    // and needs only the cloud's.
    if (!addressesSet(method != QLatin1String("cloudlogin")))
        return;
    if (method == QLatin1String("oauth"))
        oauth();
    else if (method == QLatin1String("comlogin"))
        loginFernhollow();
    else if (method == QLatin1String("cloudlogin"))
        loginFhcloud();
}

void DlgFhcloudLogin::oauth()
{
    if (m_auth)
        m_auth->startOAuthLogin();
}

void DlgFhcloudLogin::loginFernhollow()
{
    if (!m_auth)
        return;
    FhAsyncProgressSPtr handle = m_auth->loginWithPassword(userEdit->text(), passwordEdit->text());
    if (!handle)
        return;
    QPointer<DlgFhcloudLogin> self(this);
    // The handler captures the plain pointer. A shared pointer stored in a connection of its own
    // sender would keep the handle alive as long as that connection exists. The sender is still
    // there while it emits finished.
    FhAsyncProgress *raw = handle.data();
    connect(raw, &FhAsyncProgress::finished, this, [self, raw](bool success) {
        if (!self)
            return;
        // A maker sign-in alone does not open the cloud, so success only changes the status. The
        // window goes on when the sign-in object emits fernhollowAuthenticated, which the
        // constructor connected to fernhollowConnected.
        if (success) {
            self->setStatus(tr("Requesting %1 token").arg(cloudServiceName()));
        } else {
            self->showFailure(unreachable(*raw) ? self->unreachableText(false) : raw->error(), raw->errorDetails);
        }
    });
}

void DlgFhcloudLogin::showFailure(const QString &text, const QString &details)
{
    // The one box of this failure: the client's sentence, the network
    // layer's words under details.
    FhAsker::Request box;
    box.icon = FhAsker::Warning;
    box.title = tr("Login failed");
    box.text = text;
    box.details = details;
    FhAsker::ask(box);
}

void DlgFhcloudLogin::loginFhcloud()
{
    if (!m_auth)
        return;
    QJsonObject body;
    body.insert(QStringLiteral("username"), userEdit->text());
    body.insert(QStringLiteral("password"), passwordEdit->text());
    // An answer without the token signs nobody in.
    FhAsyncProgressSPtr handle =
        m_auth->apiPost(QStringLiteral("/api/login"), QJsonDocument(body).toJson(QJsonDocument::Compact),
                        FhcloudAuth::Answer{FhServiceRequest::Expect::JsonObject, {QStringLiteral("token")}});
    if (!handle)
        return;
    // Said here, once, as the other methods say theirs.
    handle->callerReportsErrors = true;
    QPointer<DlgFhcloudLogin> self(this);
    QPointer<FhcloudAuth> auth = m_auth;
    FhAsyncProgress *raw = handle.data();
    // Context is the sign-in object: the token is taken even after the dialog closed.
    connect(raw, &FhAsyncProgress::finished, auth.data(), [self, auth, raw](bool success) {
        if (!success) {
            // A canceled request is not a failure to report, and without the window there is no
            // status to set.
            if (!self || raw->isCanceled())
                return;
            // An unreachable service is told in the status area alone; the other failures also
            // open a box with the service's sentence and details.
            if (unreachable(*raw)) {
                self->setStatus(self->unreachableText(true));
                return;
            }
            self->setStatus(tr("not logged in"));
            self->showFailure(raw->error(), raw->errorDetails);
            return;
        }
        if (self)
            self->setStatus(tr("Logged in"));
        const QJsonValue token = raw->resultJson().object().value(QLatin1String("token"));
        if (!token.isString() || !auth)
            return;
        // The token is stored before the signal goes out, because listeners act on it: a publish
        // waiting for this sign-in starts again and first checks for a cloud access token.
        auth->setAccessToken(token.toString(), true);
        emit auth->fhcloudAuthenticated();
        // Checked anew, since the slots of the signal have just run and may have destroyed the
        // window.
        if (self)
            self->close();
    });
}

// Takes the new password from the same field the login uses and sends it to the cloud service, not
// to the maker's. The outcome appears only in the status area, without a box.
void DlgFhcloudLogin::setPassword()
{
    if (!m_auth)
        return;
    QJsonObject body;
    body.insert(QStringLiteral("new"), passwordEdit->text());
    FhAsyncProgressSPtr handle = m_auth->apiPost(QStringLiteral("/api/user/setpassword"), QJsonDocument(body).toJson(QJsonDocument::Compact));
    if (!handle)
        return;
    QPointer<DlgFhcloudLogin> self(this);
    connect(handle.data(), &FhAsyncProgress::finished, this, [self](bool success) {
        if (self)
            self->setStatus(success ? tr("Password set") : tr("Password NOT set"));
    });
}

void DlgFhcloudLogin::useFhcloudToken()
{
    // refreshToken(true) is the cloud's token and refreshToken(false) the maker's. The cloud's
    // comes first because renewing it completes the sign-in without an exchange.
    if (!m_auth || m_auth->refreshToken(true).isEmpty()) {
        useFernhollowToken();
        return;
    }
    setBusy(true);
    setStatus(tr("use cloud refresh token"));
    FhAsyncProgressSPtr handle = m_auth->refreshCloudToken();
    QPointer<DlgFhcloudLogin> self(this);
    connect(handle.data(), &FhAsyncProgress::finished, this, [self](bool success) {
        if (!self)
            return;
        if (success) {
            self->close();
            return;
        }
        self->useFernhollowToken();
        self->setBusy(false);
    });
}

void DlgFhcloudLogin::useFernhollowToken()
{
    if (!m_auth || m_auth->refreshToken(false).isEmpty())
        return;
    setBusy(true);
    setStatus(tr("use %1 refresh token").arg(makerSiteName()));
    FhAsyncProgressSPtr handle = m_auth->refreshMakerToken(true);
    QPointer<DlgFhcloudLogin> self(this);
    connect(handle.data(), &FhAsyncProgress::finished, this, [self](bool success) {
        if (!self)
            return;
        if (!success) {
            self->setBusy(false);
            return;
        }
        // The form stays busy here, as the exchange is still to come; fernhollowConnected closes
        // the window or releases the form when that ends.
        self->setStatus(tr("Requesting %1 token").arg(cloudServiceName()));
    });
}

void DlgFhcloudLogin::browserSignInFailed(QNetworkReply::NetworkError code, int httpStatus, const QString &reason)
{
    Q_UNUSED(httpStatus);
    // No connection at all: the service is named, as for the other methods;
    // every other failure keeps the client's sentence.
    setBusy(false);
    setStatus(tr("Sign-in failed: %1").arg(FhServiceFailure::unreachable(code) ? unreachableText(false) : reason));
}

// Second half of the maker sign-in, whether it came from the browser, the password or the stored
// token.
void DlgFhcloudLogin::fernhollowConnected()
{
    setStatus(tr("Requesting token"));
    // An empty std::function would throw when called, so a missing exchange is treated like one
    // that returned no handle.
    FhAsyncProgressSPtr handle = m_exchange ? m_exchange() : FhAsyncProgressSPtr();
    if (!handle) {
        setStatus(tr("error"));
        return;
    }
    QPointer<DlgFhcloudLogin> self(this);
    connect(handle.data(), &FhAsyncProgress::finished, this, [self](bool success) {
        if (!self)
            return;
        if (success) {
            self->close();
            return;
        }
        // A silent renewal left the form busy: hand it back for a retry.
        self->setBusy(false);
        self->setStatus(tr("error"));
    });
}
