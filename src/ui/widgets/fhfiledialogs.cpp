/*
 * Answers file and folder requests, asking the application services first and showing a
 * QFileDialog only when they are absent or decline. The request carries its own choice between
 * native and Qt dialog; the stored setting reaches callers through nativeFileDialogs and
 * fileDialogOptions. An empty result means that nothing was chosen.
 */
#include "fhfiledialogs.h"
#include "fhsettings.h"

#include <QFileDialog>

bool nativeFileDialogs()
{
    return FhSettings::value(FhSettingKeys::general::nativedialogs);
}

QFileDialog::Options fileDialogOptions()
{
    return nativeFileDialogs() ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontUseNativeDialog);
}

QString askFileName(const FhFileDialogRequest &request)
{
    if (FhApplicationServices *services = FhApplicationServices::instance()) {
        QString answer;
        // True settles the request even with an empty answer, which counts as cancelled, so no
        // dialog follows.
        if (services->chooseFile(request, answer))
            return answer;
    }
    const QFileDialog::Options options =
        request.nativeDialog ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontUseNativeDialog);
    switch (request.kind) {
    case FhFileDialogRequest::Folder:
        return QFileDialog::getExistingDirectory(request.parent, request.caption, request.startPath,
                                                 QFileDialog::ShowDirsOnly);
    case FhFileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.startPath, request.filter,
                                            nullptr, options);
    case FhFileDialogRequest::OpenFile:
        // Leads to the open dialog below, which also gives the function a return after the switch.
        break;
    }
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.startPath, request.filter, nullptr,
                                        options);
}

QStringList askFileNames(const FhFileDialogRequest &request)
{
    if (FhApplicationServices *services = FhApplicationServices::instance()) {
        QString answer;
        // An answer of "a.png", a blank line and "b.png" gives two names; an empty answer gives an
        // empty list.
        if (services->chooseFile(request, answer))
            return answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const QFileDialog::Options options =
        request.nativeDialog ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontUseNativeDialog);
    return QFileDialog::getOpenFileNames(request.parent, request.caption, request.startPath, request.filter, nullptr,
                                         options);
}
