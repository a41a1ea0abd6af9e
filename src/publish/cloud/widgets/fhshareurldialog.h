#pragma once
// FhShareUrlDialog: the three ways to share a published tour: its link, an
// iframe embed code and a QR code of the link. Each is copied with one click
// (which closes the dialog); the QR code can also be saved as an image. The
// link goes into the embed code HTML-escaped, so a link with quotes or
// angle brackets cannot break out of the src attribute.

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class FhShareUrlDialog : public QDialog
{
    Q_OBJECT
public:
    FhShareUrlDialog(QWidget *parent, const QString &url, bool readOnly);
    ~FhShareUrlDialog() override;

    // The embed code of a link.
    static QString embedCode(const QString &url);
    // The QR image scaled 16 times without smoothing, as copied and saved.
    QImage largeQrImage() const;

    QLineEdit *urlEdit = nullptr;
    QPlainTextEdit *embedEdit = nullptr;
    QLabel *qrLabel = nullptr;
    QImage qrImage;

protected slots:
    void urlEdited(QString text);
    void saveQrCode();
    void copyQrCode();
    void copyUrl();
    void copyIframeCode();
};

// Runs the dialog modally over the parent; it is deleted when it closes.
void showShareUrlDialog(QWidget *parent, const QString &url, bool readOnly);
