/*
 * Runs an update check from network request to user's choice. checkForUpdates() only starts the
 * download; replyFinished() continues when the answer arrives, lets pickOffer() choose a build and
 * opens the dialog if that build is worth showing. The chosen offer is kept in m_offer, which the
 * dialog and its button handlers read. The interactive flag is read when the reply arrives and
 * starts out true, so a silent check must clear it before then. Every way out of replyFinished()
 * emits finished().
 */
#include "fhautoupdater.h"

#include "fhasker.h"
#include "fhsettings.h"
#include "fhxmlreading.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

FhAutoUpdater::FhAutoUpdater(const QUrl &feed, const QString &buildRevision, QObject *parent)
    : QObject(parent), m_feed(feed), m_installed(buildNumber(buildRevision))
{
}

quint32 FhAutoUpdater::buildNumber(const QString &revision)
{
    // Both markers are dropped in either case, so "1234M" gives 1234. Text that is still not a
    // plain number gives 0, and then every positive version in the feed counts as newer.
    QString text = revision.toLower();
    text.remove(QLatin1Char('m')).remove(QLatin1Char('s'));
    return text.toUInt();
}

void FhAutoUpdater::checkForUpdates()
{
    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &FhAutoUpdater::replyFinished);
    m_network->get(QNetworkRequest(m_feed));
}

FhAutoUpdater::Offer FhAutoUpdater::pickOffer(const QByteArray &feed, quint32 installed, QString *error)
{
    Offer best;
    QDomDocument doc;
    FhXmlReadError read;
    if (!FhXmlReading::parse(doc, feed, &read)) {
        // The position is added only when the message does not already name the line. The error is
        // set for unparsable XML alone; a well-formed document that is not RSS yields an empty
        // offer without one.
        if (error)
            *error = read.namesLine ? read.message
                                    : QStringLiteral("%1 in line %2 column %3").arg(read.message).arg(read.line).arg(read.column);
        return best;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("rss"))
        return best;
    // A missing channel gives a null element, which has no children, so the loop does not run.
    const QDomElement channel = root.firstChildElement(QStringLiteral("channel"));
    for (QDomElement item = channel.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        Offer o;
        for (QDomElement e = item.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = e.tagName();
            if (name == QLatin1String("title"))
                o.title = e.text().trimmed();
            else if (name == QLatin1String("description"))
                o.description = e.text().trimmed();
            else if (name == QLatin1String("sparkle:releaseNotesLink"))
                o.releaseNotesLink = e.text().trimmed();
            else if (name == QLatin1String("enclosure") &&
                     e.attribute(QStringLiteral("sparkle:os")) == QLatin1String(platform)) {
                // Text that is not a number becomes 0 and can never beat the initial best version
                // of 0. If an item has several enclosures for this platform, the last one counts.
                o.version = e.attribute(QStringLiteral("sparkle:version")).toInt();
                o.shortVersion = e.attribute(QStringLiteral("sparkle:shortVersionString"));
                o.downloadUrl = e.attribute(QStringLiteral("url"));
            }
        }
        // This also drops items without an enclosure for this platform, since their address is
        // still empty and has no scheme.
        if (QUrl(o.downloadUrl).scheme() != QLatin1String("https"))
            continue;
        // Widening to qint64 keeps the comparison signed; against a quint32 a negative version
        // would turn into a huge number. With 100 installed and 90, 120 and 110 in the feed, 90
        // fails the first test, 120 is taken and 110 fails the second. Of equal versions the first
        // stays.
        if (o.version > qint64(installed) && o.version > best.version) {
            if (o.shortVersion.isEmpty())
                o.shortVersion = QString::number(o.version);
            best = o;
        }
    }
    return best;
}

void FhAutoUpdater::replyFinished(QNetworkReply *reply)
{
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (interactive)
            FhAsker::information(tr("Software Update"), tr("Connection Error"));
        emit finished();
        return;
    }
    QString error;
    const Offer found = pickOffer(reply->readAll(), m_installed, &error);
    if (!error.isEmpty()) {
        qDebug() << "Error:" << error;
        emit finished();
        return;
    }
    // A check the user asked for ignores the skipped version. With 120 skipped, a silent check
    // passes over 120 but shows 121. In an interactive check, an empty offer has version 0, which
    // is not above 0, and leads to the "no updates" message.
    const int skip = interactive ? 0 : FhSettings::value(FhSettingKeys::versioncheck::skipversion);
    if (found.version > skip) {
        m_offer = found;
        showUpdateDialog();
    } else if (interactive) {
        FhAsker::information(tr("Software Update"), tr("No updates available."));
    }
    emit finished();
}

void FhAutoUpdater::showUpdateDialog()
{
    auto *dialog = new QDialog(nullptr);
    // The dialog has no parent and deletes itself on closing; the QPointer then becomes null,
    // which the button handlers test.
    m_dialog = dialog;
    dialog->setWindowTitle(tr("Software Update"));
    dialog->resize(600, 400);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *row = new QHBoxLayout(dialog);
    auto *left = new QVBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    left->addWidget(icon);
    left->addStretch(10);
    row->addLayout(left);
    auto *right = new QVBoxLayout;
    const QString name = QApplication::applicationName();
    right->addWidget(new QLabel(tr("<b>There is a new version of %1 available!</b>").arg(name.toHtmlEscaped())));
    auto *version = new QLabel(tr("%1 Version %2 is now available.").arg(name, m_offer.shortVersion));
    // The version text comes from the feed, and a label left to detect the format could render it
    // as markup.
    version->setTextFormat(Qt::PlainText);
    right->addWidget(version);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *notes = new QTextBrowser;
    // Clicks must not navigate inside the notes; they go to linkClicked(), which opens the
    // system's handler.
    notes->setOpenLinks(false);
    connect(notes, &QTextBrowser::anchorClicked, this, &FhAutoUpdater::linkClicked);
    const QPalette pal = dialog->palette();
    if (!m_offer.releaseNotesLink.isEmpty()) {
        // No web engine here: the notes are offered as a link to the browser.
        const QString link = m_offer.releaseNotesLink.toHtmlEscaped();
        // The two-argument arg() substitutes in one pass, so a "%2" inside the link is left alone.
        notes->setHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(link, tr("Release Notes")));
    } else {
        const QString style =
            QStringLiteral("<style>body { font-family: helvetica, arial, sans-serif;color:%1;background:%2; }</style>")
                .arg(pal.color(QPalette::Text).name(), pal.color(QPalette::Base).name());
        notes->document()->setBaseUrl(m_feed);
        notes->setHtml(style + m_offer.description);
    }
    scroll->setWidget(notes);
    right->addWidget(scroll);
    auto *buttons = new QDialogButtonBox;
    QPushButton *download = buttons->addButton(tr("Download Update"), QDialogButtonBox::YesRole);
    QPushButton *skip = buttons->addButton(tr("Skip This Version"), QDialogButtonBox::DestructiveRole);
    QPushButton *later = buttons->addButton(tr("Remind Me Later"), QDialogButtonBox::RejectRole);
    // Without auto-default, focus on a button does not make it the default, so Later remains the
    // dialog's default button.
    for (QPushButton *b : {download, skip, later})
        b->setAutoDefault(false);
    later->setDefault(true);
    connect(download, &QPushButton::clicked, this, &FhAutoUpdater::downloadVersion);
    connect(skip, &QPushButton::clicked, this, &FhAutoUpdater::skipVersion);
    connect(later, &QPushButton::clicked, dialog, &QDialog::reject);
    right->addWidget(buttons);
    row->addLayout(right, 1);
    dialog->show();
}

void FhAutoUpdater::downloadVersion()
{
    const QUrl url(m_offer.downloadUrl);
    // Checked once more: only an https address leaves the program.
    if (url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
    if (m_dialog)
        m_dialog->close();
    // A window may refuse to close, and then the program keeps running.
    QApplication::closeAllWindows();
}

void FhAutoUpdater::skipVersion()
{
    if (m_dialog)
        m_dialog->reject();
    // Stores the build number, not the display text, because replyFinished() compares numbers.
    FhSettings::setValue(FhSettingKeys::versioncheck::skipversion, m_offer.version);
}

void FhAutoUpdater::linkClicked(QUrl url)
{
    QDesktopServices::openUrl(url);
}
