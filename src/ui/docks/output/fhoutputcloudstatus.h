#pragma once
// FhOutputCloudStatus: the Output dock's cloud mark beside a web output's
// buttons: whether the project was uploaded, and its context menu that
// disconnects the project or selects its cloud account. Reads the project
// and edits it through the controller only; texts in the dock's context.

#include "fhiconlabels.h"

#include <QPointer>
#include <QSharedPointer>
#include <functional>

class FhPanoProjectController;
class FhcloudApi;
class QMenu;

class FhOutputCloudStatus : public FhClickLabel
{
    Q_OBJECT
public:
    // The application's cloud client; null before the cloud was set up.
    using CloudApiProvider = std::function<FhcloudApi *()>;

    FhOutputCloudStatus(QSharedPointer<FhPanoProjectController> controller, QWidget *parent);

    static void setCloudApiProvider(CloudApiProvider provider);

    // Shown for a web output only, with the mark of the project's upload.
    void showFor(bool webOutput);
    void showContextMenu(QPoint pos);
    // The context menu, while it is open.
    QMenu *statusMenu() const { return m_statusMenu.data(); }

private:
    QWeakPointer<FhPanoProjectController> m_controller;
    QPointer<QMenu> m_statusMenu;
};
