#include "fhshareurldialog.h"

#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhqrcode.h"
#include "fhsavefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QToolButton>

namespace {
QToolButton *iconButton(QWidget *parent, const QString &icon, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setAutoRaise(false);
    return button;
}
} // namespace

FhShareUrlDialog::FhShareUrlDialog(QWidget *parent, const QString &url, bool readOnly)
    : QDialog(parent)
{
    auto *grid = new QGridLayout(this);
    urlEdit = new QLineEdit(this);
    urlEdit->setReadOnly(readOnly);
    embedEdit = new QPlainTextEdit(this);
    embedEdit->setReadOnly(true);
    qrLabel = new QLabel(this);

    QToolButton *copyUrlButton = iconButton(this, QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    QToolButton *copyEmbedButton = iconButton(this, QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    QToolButton *copyQrButton = iconButton(this, QStringLiteral(":/images/copy.png"), tr("Copy to Clipboard"));
    QToolButton *saveQrButton = iconButton(this, QStringLiteral(":/images/save.png"), tr("Save as Image"));
    copyUrlButton->setObjectName(QStringLiteral("copyUrl"));
    copyEmbedButton->setObjectName(QStringLiteral("copyEmbed"));
    copyQrButton->setObjectName(QStringLiteral("copyQr"));
    saveQrButton->setObjectName(QStringLiteral("saveQr"));

    grid->addWidget(new QLabel(tr("Project Link:"), this), 0, 0);
    grid->addWidget(urlEdit, 0, 1);
    grid->addWidget(copyUrlButton, 0, 2);
    grid->addWidget(new QLabel(tr("Embed:"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(embedEdit, 1, 1);
    grid->addWidget(copyEmbedButton, 1, 2, Qt::AlignTop);
    grid->addWidget(new QLabel(tr("QR Code:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(qrLabel, 2, 1);
    grid->addWidget(copyQrButton, 2, 2, Qt::AlignTop);
    grid->addWidget(saveQrButton, 2, 3, Qt::AlignTop);

    urlEdit->setFixedHeight(copyUrlButton->sizeHint().height());
    qrLabel->setMargin(embedEdit->contentsMargins().left());

    connect(urlEdit, &QLineEdit::textEdited, this, &FhShareUrlDialog::urlEdited);
    connect(copyUrlButton, &QToolButton::clicked, this, &FhShareUrlDialog::copyUrl);
    connect(copyEmbedButton, &QToolButton::clicked, this, &FhShareUrlDialog::copyIframeCode);
    connect(copyQrButton, &QToolButton::clicked, this, &FhShareUrlDialog::copyQrCode);
    connect(saveQrButton, &QToolButton::clicked, this, &FhShareUrlDialog::saveQrCode);
    setWindowTitle(tr("Share"));
    if (!url.isEmpty()) {
        urlEdit->setText(url);
        urlEdited(url);
    }
}

FhShareUrlDialog::~FhShareUrlDialog() = default;

QString FhShareUrlDialog::embedCode(const QString &url)
{
    // toHtmlEscaped leaves ' alone, and the attribute is single-quoted.
    QString escaped = url.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return QStringLiteral("<iframe src='%1' frameborder='0' width='640' height='480' allow='accelerometer; "
                          "magnetometer; gyroscope; fullscreen; autoplay; clipboard-write; encrypted-media; "
                          "xr-spatial-tracking; gamepad;' allowfullscreen></iframe>")
        .arg(escaped);
}

QImage FhShareUrlDialog::largeQrImage() const
{
    if (qrImage.isNull())
        return QImage();
    return qrImage.scaled(qrImage.width() * 16, qrImage.height() * 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void FhShareUrlDialog::urlEdited(QString)
{
    const QString text = urlEdit->text();
    embedEdit->setPlainText(embedCode(text));
    qrImage = qrCodeImage(text);
    if (qrImage.isNull())
        qrLabel->clear();
    else
        qrLabel->setPixmap(QPixmap::fromImage(qrImage.scaled(250, 250, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void FhShareUrlDialog::copyUrl()
{
    QApplication::clipboard()->setText(urlEdit->text(), QClipboard::Clipboard);
    close();
}

void FhShareUrlDialog::copyIframeCode()
{
    QApplication::clipboard()->setText(embedCode(urlEdit->text()), QClipboard::Clipboard);
    close();
}

void FhShareUrlDialog::copyQrCode()
{
    QApplication::clipboard()->setImage(largeQrImage(), QClipboard::Clipboard);
    close();
}

void FhShareUrlDialog::saveQrCode()
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Save File");
    request.startPath = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("qrcode.png"));
    request.filter = tr("Images (*.png *.jpg *.tif)");
    request.nativeDialog = nativeFileDialogs();
    const QString fileName = askFileName(request);
    if (fileName.isEmpty())
        return;
    if (!fhSaveImage(largeQrImage(), fileName)) {
        // The user asked for a file: say that there is none, and stay open
        // so another name can be tried.
        FhAsker::warning(tr("Save as Image"), tr("The QR code could not be saved as %1.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    close();
}

void showShareUrlDialog(QWidget *parent, const QString &url, bool readOnly)
{
    auto *dialog = new FhShareUrlDialog(parent, url, readOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}
