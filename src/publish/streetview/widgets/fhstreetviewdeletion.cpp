/*
 * Asks first, and on any answer but Yes returns an empty handle without touching the API. After a
 * Yes, one shared handle ties the API's deletion to a busy dialog and goes back to the caller, who
 * can follow the same run.
 */
#include "fhstreetviewdeletion.h"

#include "fhasker.h"
#include "fhgooglestreetviewapi.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace FhStreetViewDeletion {

FhAsyncProgressSPtr confirmAndDelete(QWidget *parent, FhGoogleStreetViewApi &api, const QStringList &ids,
                                     const QString &question)
{
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = QCoreApplication::translate("FhStreetViewDeletion", "Delete Images");
    request.text = question;
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
    if (FhAsker::ask(request) != FhAsker::Yes)
        return {};
    const QString label = QCoreApplication::translate("FhStreetViewDeletion", "Deleting Images");
    FhAsyncProgressSPtr handle(new FhAsyncProgress());
    handle->setLabel(label);
    // A range of 0 to 0 makes this a busy indicator without a percentage, and the null button text
    // leaves out the cancel button.
    auto *dialog = new QProgressDialog(label, QString(), 0, 0, parent);
    dialog->setObjectName(QStringLiteral("deleteProgress"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    // Connected before the call: a deletion that cannot start finishes inside it.
    QObject::connect(handle.get(), &FhAsyncProgress::finished, dialog, [dialog](bool) {
        // Runs for success and failure alike, since the flag is ignored.
        dialog->close();
        dialog->deleteLater();
    });
    api.deletePhotos(ids, handle);
    return handle;
}

} // namespace FhStreetViewDeletion
