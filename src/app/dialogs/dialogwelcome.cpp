/*
 * Builds a welcome window from plain widgets and fills its news panel from an RSS feed that
 * arrives while the window is already usable. The constructor writes the HTML head into
 * newsFragments and starts the request; each chunk of the reply then goes through one persistent
 * XML reader that appends up to three entries, and the finished signal closes the page and hands
 * it to the browser in one go. Order matters here, because the fragments are simply joined in the
 * sequence they were added. The project actions run in the parent window and end in accept(),
 * which stores the startup choice, while both accept() and reject() start the update check after
 * closing.
 */
#include "dialogwelcome.h"

#include "dlgpanomainwindow.h"
#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhmakerdomain.h"
#include "fhmessagebox.h"
#include "fhrecentfiles.h"
#include "fhsettings.h"
#include "fhwindowapplication.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString makerSite()
{
    return QString::fromLatin1(FhMakerDomain::domain);
}

// The returned button has no parent yet; it gets one when the layout it was put into is installed
// on the dialog. The blank before the text keeps it clear of the icon.
QPushButton *bigButton(const QString &text, const QString &icon)
{
    auto *button = new QPushButton(QIcon(icon), QStringLiteral(" %1").arg(text));
    QFont font = button->font();
    font.setPointSize(13);
    button->setFont(font);
    button->setIconSize(QSize(48, 48));
    button->setFlat(true);
    button->setDefault(false);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Switching that
    // off here leaves Close as the ordinary candidate for the Enter key.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The stretch takes up the rest of the row, so the widget keeps its natural width at the left
// edge. Added directly to the column, a flat button could be stretched and react to clicks far
// from its text.
void addAlone(QVBoxLayout *column, QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addWidget(widget);
    row->addStretch();
    column->addLayout(row);
}

} // namespace

QUrl DialogWelcome::newsFeedUrl()
{
    return QUrl(FhSettings::valueOr(FhSettingKeys::welcome::newsfeed, QStringLiteral("https://%1/rss.xml").arg(makerSite())));
}

// Returned as a string, not a QUrl, because slotReadFinished() escapes it and pastes it into the
// HTML.
QString DialogWelcome::blogUrl()
{
    return FhSettings::valueOr(FhSettingKeys::welcome::blog, QStringLiteral("https://%1/blog/").arg(makerSite()));
}

// Turns "7.1 beta 2" into "7_1_beta_2" for the last path segment. The host setting must hold a
// host name alone, as the scheme is added here. All three values go through one arg() call, so a
// percent sign in one of them is not taken for another placeholder.
QUrl DialogWelcome::gettingStartedUrl(const QString &version)
{
    QString v = version;
    v.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString host = FhSettings::valueOr(FhSettingKeys::welcome::webhost, makerSite());
    return QUrl(QStringLiteral("http://%1/tutorial/%2/%3").arg(host, QStringLiteral("7"), v));
}

// m_window stays null when the parent is not a DlgPanoMainWindow; the project actions then just
// close the dialog.
DialogWelcome::DialogWelcome(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint), m_window(qobject_cast<DlgPanoMainWindow *>(parent))
{
    setWindowTitle(tr("Welcome to Halvora"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to its size hint, so the user cannot resize it and the layout alone decides
    // its size.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto *header = new QLabel;
    header->setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/WelcomeHeaderV7.png"), QSize(750, 182)));
    header->setFixedSize(750, 182);
    outer->addWidget(header);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(20, 2, 20, 20);
    outer->addLayout(inner);
    auto *columns = new QHBoxLayout;
    inner->addLayout(columns);

    auto *left = new QVBoxLayout;
    QPushButton *newButton = bigButton(tr("New Project"), QStringLiteral(":/images/filenew.png"));
    connect(newButton, &QPushButton::clicked, this, &DialogWelcome::newProject);
    addAlone(left, newButton);
    QPushButton *openButton = bigButton(tr("Open Project"), QStringLiteral(":/images/project_open.png"));
    connect(openButton, &QPushButton::clicked, this, &DialogWelcome::openProject);
    addAlone(left, openButton);
    auto *recentBox = new QGroupBox(tr("Recent Projects"));
    auto *recentLayout = new QVBoxLayout(recentBox);
    m_recent = new QListWidget;
    m_recent->setMaximumHeight(160);
    m_recent->setSpacing(5);
    recentLayout->addWidget(m_recent);
    left->addWidget(recentBox);
    columns->addLayout(left);

    // The first five that can be opened, named as the recent-files menus
    // name them (folders where names repeat).
    QStringList shown;
    const QStringList recent = FhSettings::value(FhSettingKeys::general::recentfiles);
    for (const QString &file : recent) {
        // The limit counts the files found, not the entries looked at: with the first two of eight
        // missing, entries three to seven are shown.
        if (shown.size() >= 5)
            break;
        if (QFileInfo::exists(file))
            shown << file;
    }
    // The names are worked out for the whole list at once, since repeats can only be told apart
    // together. The loop below relies on names and shown having matching positions.
    const QStringList names = FhRecentFiles::displayNames(shown);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto *item = new QListWidgetItem(names[i], m_recent);
        item->setToolTip(QDir::toNativeSeparators(QFileInfo(shown[i]).absoluteFilePath()));
        // The path is kept exactly as stored, unlike the tooltip, because openRecentProject()
        // reads it back from this role and passes it on.
        item->setData(Qt::StatusTipRole, shown[i]);
    }
    connect(m_recent, &QListWidget::itemClicked, this, &DialogWelcome::openRecentProject);

    auto *right = new QVBoxLayout;
    QPushButton *started = bigButton(tr("Getting Started"), QStringLiteral(":/images/GettingStarted.png"));
    connect(started, &QPushButton::clicked, this, &DialogWelcome::showGettingStarted);
    addAlone(right, started);
    QPushButton *docs = bigButton(tr("Documentation"), QStringLiteral(":/images/Documentation.png"));
    connect(docs, &QPushButton::clicked, this, &DialogWelcome::showDocumentation);
    addAlone(right, docs);
    auto *newsBox = new QGroupBox(tr("Fernhollow News"));
    auto *newsLayout = new QVBoxLayout(newsBox);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Owned by the dialog, not by the browser that displays it. slotReadFinished() fills it, so
    // the panel stays empty until the request ends.
    m_document = new QTextDocument(this);
    QFont font = m_document->defaultFont();
    font.setPointSize(12);
    m_document->setDefaultFont(font);
    m_browser = new QTextBrowser;
    m_browser->setOpenExternalLinks(true);
    m_browser->setDocument(m_document);
    scroll->setWidget(m_browser);
    newsLayout->addWidget(scroll);
    right->addWidget(newsBox);
    right->addStretch();
    columns->addLayout(right, 1);

    auto *bottom = new QHBoxLayout;
    m_showOnStartup = new QCheckBox(tr("Show on startup"));
    // Starts ticked whatever the setting holds; accept() writes the state it finds at closing.
    m_showOnStartup->setChecked(true);
    bottom->addWidget(m_showOnStartup);
    bottom->addStretch();
    auto *close = new QPushButton(tr("Close"));
    connect(close, &QPushButton::clicked, this, &DialogWelcome::accept);
    bottom->addWidget(close);
    inner->addLayout(bottom);

    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    // The head has to be in the list before the request starts, as the network slots only append.
    // The background and link colours come from the palette, so the page blends into the dialog in
    // either theme.
    newsFragments << QStringLiteral("<html><head><title>Fernhollow News</title>\n")
                  << QStringLiteral("<style>body {font-family: Arial, Helvetica, sans-serif; margin: 0; border: 0; "
                                    "background-color:")
                  << palette().color(QPalette::Window).name() << QStringLiteral("} a:link {color: ")
                  << palette().color(QPalette::Link).name()
                  << QStringLiteral("; text-decoration: none;} a:hover {text-decoration: underline;} small {color: ")
                  << (dark ? QStringLiteral("white") : QStringLiteral("black")) << QStringLiteral("}; </style>\n")
                  << QStringLiteral("</head>\n") << QStringLiteral("<body>\n");

    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(newsFeedUrl());
    QString agent = QStringLiteral("%1 %2").arg(QCoreApplication::applicationVersion(), QSysInfo::prettyProductName());
    // The application's full version text when it offers one.
    if (FhWindowApplication *app = FhWindowApplication::instance()) {
        if (const QString version = app->versionString(); !version.isEmpty())
            agent = version + QLatin1Char(' ') + QSysInfo::prettyProductName();
    }
    // Header values are bytes; characters outside Latin-1 are replaced in the conversion.
    request.setRawHeader("User-Agent", agent.toLatin1());
    m_reply = m_network->get(request);
    // Connecting after get() loses nothing, because the reply reports from the event loop, which
    // runs again only after the constructor has returned.
    connect(m_reply, &QNetworkReply::readyRead, this, &DialogWelcome::slotReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DialogWelcome::slotReadFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &DialogWelcome::slotError);
    connect(m_reply, &QNetworkReply::sslErrors, this, &DialogWelcome::slotSslErrors);
}

// abort() emits finished at once, which would run slotReadFinished() on a half-destroyed dialog,
// so the signals are cut first. After a completed request m_reply is null and there is nothing to
// stop.
DialogWelcome::~DialogWelcome()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void DialogWelcome::slotReadyRead()
{
    if (!m_reply)
        return;
    // The reader keeps its state between calls, so a chunk may end in the middle of an element and
    // the next one carries on from there.
    m_xml.addData(m_reply->readAll());
    parseNewsFeed();
}

// Collects title, link and date as they pass and writes an entry when its item element closes. The
// element name is a member so that it survives a chunk boundary between a start tag and its text.
void DialogWelcome::parseNewsFeed()
{
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            m_currentElement = m_xml.name().toString();
        } else if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
            if (m_currentElement == QLatin1String("title"))
                m_title = m_xml.text().toString();
            else if (m_currentElement == QLatin1String("link"))
                m_link = m_xml.text().toString();
            else if (m_currentElement == QLatin1String("pubDate"))
                m_date = m_xml.text().toString();
        } else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("item")) {
            // Later items are still parsed and counted, but add no fragments; newsItemCount can
            // therefore exceed three.
            if (newsItemCount < 3) {
                // The feed comes from outside: its texts are escaped, and only
                // web addresses become links.
                const QUrl url(m_link.trimmed());
                const bool web = url.isValid() && (url.scheme() == QLatin1String("http") ||
                                                   url.scheme() == QLatin1String("https"));
                if (web)
                    newsFragments << QStringLiteral("<a href=\"") << url.toString(QUrl::FullyEncoded).toHtmlEscaped()
                                  << QStringLiteral("\">");
                newsFragments << m_title.toHtmlEscaped();
                // The anchor is closed only if it was opened above; an entry without a usable web
                // address shows its title as plain text.
                newsFragments << (web ? QStringLiteral("</a><br><small>") : QStringLiteral("<br><small>"));
                // The first 16 characters of an RSS date with a weekday and a two-digit day run up
                // to the year, which drops the time and zone.
                newsFragments << m_date.left(16).toHtmlEscaped() << QStringLiteral("<br><br></small>");
            }
            ++newsItemCount;
            // Cleared so that an item lacking one of these elements does not inherit it from the
            // item before.
            m_link.clear();
            m_title.clear();
            m_date.clear();
        }
    }
    // Running out of data is normal between chunks and ends the loop until addData() supplies
    // more. Other errors stop the parsing for good, but entries already collected remain on the
    // page.
    if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qDebug() << "XML ERROR:" << m_xml.lineNumber() << ": " << m_xml.errorString();
}

// Qt emits finished after this signal, so the heading lands before the closing fragments and the
// page is still shown, with any entries received earlier above it.
void DialogWelcome::slotError(QNetworkReply::NetworkError error)
{
    newsFragments << QStringLiteral("<h4>Network error</h4>");
    qDebug() << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
}

// Logs only. Since ignoreSslErrors() is not called, Qt fails the request, and slotError() and
// slotReadFinished() follow.
void DialogWelcome::slotSslErrors(QList<QSslError> errors)
{
    for (const QSslError &e : errors)
        qDebug() << e.errorString();
}

// Runs after success and failure alike, so the link to the blog appears in both cases.
void DialogWelcome::slotReadFinished()
{
    newsFragments << QStringLiteral("<small><a href=\"") << blogUrl().toHtmlEscaped() << QStringLiteral("\">&lt;")
                  << tr("more") << QStringLiteral("&gt;</a></small>");
    newsFragments << QStringLiteral("</body></html>");
    m_document->setHtml(newsFragments.join(QString()));
    m_newsDone = true;
    if (m_reply) {
        // The reply is the sender of the signal being handled, so it must outlive this call.
        // Clearing the pointer tells the destructor and slotReadyRead() that the request is over.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

void DialogWelcome::newProject()
{
    FhMessageBox::showOnce(tr("To start a new project, choose panoramas you wish to add to the project."),
                           QStringLiteral("projectsaved"), tr("Do not show again"));
    // Takes the welcome window out of the way before the main window starts its own work. Hiding
    // runs neither accept() nor reject(), so the accept() below is still needed to store the
    // checkbox and start the update check.
    hide();
    if (m_window)
        m_window->addPanoramas();
    accept();
}

void DialogWelcome::openProject()
{
    hide();
    if (m_window)
        m_window->openFile();
    accept();
}

void DialogWelcome::openRecentProject(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::StatusTipRole).toString();
    // The dialog stays visible here, so it is disabled to keep a second click from starting
    // another open while this one is running.
    setEnabled(false);
    // The author's open: it asks about unsaved changes first.
    if (m_window)
        m_window->openRecentFile(path);
    accept();
}

void DialogWelcome::showGettingStarted()
{
    QDesktopServices::openUrl(gettingStartedUrl(QCoreApplication::applicationVersion()));
}

// Leaves the dialog open, as does the tutorial button, so a project can still be chosen
// afterwards.
void DialogWelcome::showDocumentation()
{
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(QString(), QString());
}

void DialogWelcome::startUpdateCheck()
{
    if (FhWindowApplication *app = FhWindowApplication::instance())
        app->automaticUpdateCheck();
}

// Also reached from the new, open and recent project actions, so the checkbox is stored on those
// paths too. The update check comes last, once the dialog has closed.
void DialogWelcome::accept()
{
    FhSettings::setValue(FhSettingKeys::general::welcomescreen, m_showOnStartup->isChecked());
    QDialog::accept();
    startUpdateCheck();
}

// Taken by Escape and the window's close control. A change to the checkbox is dropped, but the
// update check still starts.
void DialogWelcome::reject()
{
    QDialog::reject();
    startUpdateCheck();
}
