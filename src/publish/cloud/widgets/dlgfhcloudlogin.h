#pragma once
// DlgFhcloudLogin: the window that connects the program to the cloud hosting
// service, by the maker account in the system browser, by the maker account
// with user name and password, or by the cloud service directly. On opening
// it first renews the sign-in silently from the stored refresh tokens. A
// maker sign-in is carried on to the cloud through the exchange the owner
// hands in; the dialog closes itself once a cloud sign-in succeeded. All
// token handling is the sign-in object's: the dialog starts operations and
// shows their progress. Handlers of late replies touch the dialog only
// while it exists.

#include "fhprogress.h"

#include <QDialog>
#include <QNetworkReply>
#include <QPointer>

#include <functional>

class FhcloudAuth;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class WaitingSpinnerWidget;

class DlgFhcloudLogin : public QDialog
{
    Q_OBJECT
public:
    // exchange: turns the maker access token into cloud tokens and emits
    // fhcloudAuthenticated (the application's token exchange).
    using Exchange = std::function<FhAsyncProgressSPtr()>;
    DlgFhcloudLogin(FhcloudAuth *auth, Exchange exchange, QWidget *parent = nullptr);
    ~DlgFhcloudLogin() override;

    // Display names of the two services in headings and texts.
    static QString makerSiteName();
    static QString cloudServiceName();

    QLineEdit *userEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLabel *userLabel = nullptr;
    QLabel *passwordLabel = nullptr;
    QLabel *statusLabel = nullptr;
    // Said in the first sign-in window of a run when the platform keeps no
    // credentials: sign-ins last only as long as the program.
    QLabel *storeNoteLabel = nullptr;
    QPushButton *loginButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QComboBox *methodCombo = nullptr;
    WaitingSpinnerWidget *spinner = nullptr;

    bool isBusy() const;

public slots:
    void loginClicked();
    void fernhollowConnected();
    void browserSignInFailed(QNetworkReply::NetworkError code, int httpStatus, const QString &reason);
    void methodChanged(int i);
    void loginFernhollow();
    void oauth();
    void setPassword();
    void loginFhcloud();
    void useFhcloudToken();
    void useFernhollowToken();

private:
    void setBusy(bool busy);
    void setStatus(const QString &text);
    // False, after saying which setting is empty, when a service address the
    // method needs is missing (maker: the maker's sign-in service as well).
    bool addressesSet(bool maker);
    // What the person reads when no connection to a service could be made.
    QString unreachableText(bool cloud) const;
    // The one box of a failed password sign-in.
    static void showFailure(const QString &text, const QString &details);
    // The status area takes the room its text needs, within the screen.
    void fitStatus();

    QPointer<FhcloudAuth> m_auth;
    Exchange m_exchange;
    QFrame *m_frame = nullptr;
    QScrollArea *m_statusArea = nullptr;
};
