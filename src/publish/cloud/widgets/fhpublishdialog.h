#pragma once
// FhPublishDialog: the confirmation window of a cloud publishing run for a
// tour not yet linked to a cloud project. The user picks the cloud account
// (which becomes the API object's current account for the whole program),
// may name the folder of the new cloud project, sees the account's storage
// use, can buy storage and must accept the hosting terms. Every reason that
// blocks the upload is listed; "Upload" is enabled only while there is none.
// A non-modal tool window; closing or Escape rejects it.

#include "fhcloudaccount.h"
#include "fhdialog.h"

#include <QPointer>

class CloudStorageProgress;
class FhcloudApi;
class FhcloudAuth;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

class FhPublishDialog : public FhDialog
{
    Q_OBJECT
public:
    FhPublishDialog(FhcloudApi *api, QWidget *parent = nullptr);
    ~FhPublishDialog() override;

    void fillAccounts();
    // The texts of the blocking rows, top to bottom.
    QStringList requirementTexts() const;
    // Address of the hosting terms: setting "fhcloud/termsurl", else the
    // maker site's "/terms" page.
    static QString termsUrl(FhcloudAuth *auth);

    QCheckBox *termsCheck = nullptr;
    QComboBox *accountBox = nullptr;
    QPushButton *uploadButton = nullptr;
    QPushButton *buyStorageButton = nullptr;
    QPushButton *refreshButton = nullptr;
    CloudStorageProgress *storageProgress = nullptr;
    QLineEdit *folderEdit = nullptr;
    QGridLayout *requirementsLayout = nullptr;
    int requirementCount = 0;
    bool limitsCheckPending = false;

protected slots:
    void cbAccountChanged();
    void currentAccountChanged(FhcloudAccountSPtr account);
    void accountLimitsUpdated(FhcloudAccountSPtr account);
    void checkRequirements();
    void addItem(int status, QString text);
    void btBuyStorageClicked();
    void btRefreshClicked();
    void slotRequestAccountList();

private:
    QPointer<FhcloudApi> m_api;
};
