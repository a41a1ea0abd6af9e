#pragma once
// The one road of deleting photos from the signed-in Street View account out
// of a window: asked first, then a window-modal progress that closes when the
// deletion ends, however it ends, also when it ends before the call returns
// (a request slot that could not be had).

#include "fhasyncprogress.h"

#include <QString>
#include <QStringList>

class FhGoogleStreetViewApi;
class QWidget;

namespace FhStreetViewDeletion {

// question: the box's text. The deletion's handle, or null when the answer is no.
FhAsyncProgressSPtr confirmAndDelete(QWidget *parent, FhGoogleStreetViewApi &api, const QStringList &ids,
                                     const QString &question);

} // namespace FhStreetViewDeletion
