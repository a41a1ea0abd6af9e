/*
 * Builds the box's two text pages in one pass of the constructor: buildAboutText() turns the Info
 * handed in into HTML, and legalText() reads an embedded page. Both return plain strings, which
 * makeLabel() wraps in labels for the tabs. Nothing is refreshed afterwards, so new values need a
 * new dialog.
 */
#include "dlgpanoabout.h"

#include "fhimagereaderwriter.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr char qtBuildVersion[] = "6.2.6";
constexpr char makerSite[] = "https://halvora.example/";
constexpr char supportMail[] = "support@halvora.example";

// The label has no parent yet; the tab widget or scroll area it is put into takes ownership.
// setTextInteractionFlags() replaces the whole set, so the link flags must stay next to the
// selection flag or the links stop reacting.
QLabel *makeLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setContentsMargins(10, 10, 10, 10);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                   Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

DlgPanoAbout::DlgPanoAbout(QWidget *parent, const Info &info) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    layout->addWidget(buttons, 0);
    // A Close button has the reject role, so this is the signal it sends; accepted() does not come
    // from it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_about = makeLabel(buildAboutText(this, info));
    m_about->setAutoFillBackground(false);
    m_tabs->addTab(m_about, tr("About"));

    m_legal = makeLabel(legalText());
    m_legal->setTextFormat(Qt::RichText);
    m_legal->setWordWrap(true);
    m_legal->setBackgroundRole(QPalette::Base);
    m_legal->setAutoFillBackground(true);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_legal);
    // Lets the label take the width of the scroll area, so its word wrap follows the dialog's
    // size.
    scroll->setWidgetResizable(true);
    m_tabs->addTab(scroll, tr("Legal"));

    setWindowTitle(tr("About Halvora"));
}

QString DlgPanoAbout::legalText()
{
    // Resources linked in from a static library are registered only when something refers to them;
    // this call does that before the first lookup.
    Q_INIT_RESOURCE(about);
    // The program carries the full page; the window library's own short page
    // is only for builds without the application's resources. Under one name
    // the two would race, and the short one could win.
    QFile file(QStringLiteral(":/resources/legal.html"));
    if (!file.exists())
        file.setFileName(QStringLiteral(":/resources/legal-fallback.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    const int marker = int(text.indexOf(QLatin1String("<!-- MACAPPSTORE -->")));
    // indexOf() gives -1 without a marker, and the text then stays whole. A marker at 500 keeps
    // characters 0 to 499.
    if (marker > 0)
        text = text.left(marker);
    return text;
}

QString DlgPanoAbout::buildAboutText(QWidget *widget, const Info &info)
{
    const bool rtl = widget && widget->layoutDirection() == Qt::RightToLeft;
    // U+202D forces left-to-right order on the values that follow, so revision and commit are not
    // reordered in a right-to-left layout. Without a widget the layout counts as left-to-right.
    const QString dir = rtl ? QString(QChar(0x202D)) : QString();
    const bool control = info.details;
    const QString buildDate = QStringLiteral(__DATE__);
    const QString buildTime = QStringLiteral(__TIME__);

    QString text = QStringLiteral("<h1>Halvora</h1><br>");
    text += QStringLiteral("<b>") + tr("Panorama Tour Builder") + QStringLiteral("</b><br>");
    text += tr("Version:&nbsp;%1").arg(QCoreApplication::applicationVersion()) + QLatin1Char(' ') + tr("64bit") +
            QStringLiteral("<br>");
    text += tr("Revision:") + QStringLiteral("&nbsp;") + dir + info.revision + QLatin1Char('/') +
            QLatin1String(qtBuildVersion) + QStringLiteral("<br>");
    if (control) {
        text += tr("Some sample text, to test the translation process.") + QStringLiteral("<br>");
        text += tr("Commit:") + QStringLiteral("&nbsp;") + dir + info.commitId + QStringLiteral("<br>");
    }
    // The replacement runs after the date is filled in, so it also covers the double space of a
    // one-digit day, as in "Mar  5 2024", which HTML would collapse.
    text += QStringLiteral("Build date: %1, %2<br>").arg(buildDate, buildTime).replace(QLatin1Char(' '),
                                                                                       QStringLiteral("&nbsp;"));
    // __DATE__ has the form "Mmm dd yyyy", so mid(7, 4) of "Mar  5 2024" is "2024", the year this
    // source was compiled.
    text += QStringLiteral("&copy; 2009-%1 Fernhollow Software. All rights reserved.<br>").arg(buildDate.mid(7, 4));
    // Right-to-left swaps the cells, not the arguments: %1 is the caption in both forms.
    const QString row = rtl ? QStringLiteral("<tr><td>%2</td><td>%1</td></tr>")
                            : QStringLiteral("<tr><td>%1</td><td>%2</td></tr>");
    text += QStringLiteral("<table>");
    text += row.arg(tr("Web:"), QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(makerSite)));
    text += row.arg(tr("email:"), QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(QLatin1String(supportMail)));
    text += QStringLiteral("</table><br><br>");
    if (!info.graphicsAdapters.isEmpty())
        text += tr("Graphics:") + QStringLiteral("&nbsp;") + dir +
                info.graphicsAdapters.join(QStringLiteral("<br>&nbsp;&nbsp;&nbsp;")) + QStringLiteral("<br>");
    text += tr("OpenGL:") + QStringLiteral("&nbsp;") + dir;
    for (const QString &part : {info.glVendor, info.glRenderer, info.glContext})
        text += QStringLiteral("<br>&nbsp;&nbsp;&nbsp;") + part;
    text += QStringLiteral("<br>");
    const QString credit = QCoreApplication::translate(
        "CurrentLanguage",
        "Translation by <a href=\"https://halvora.example/\">Your Name</a>.",
        "Put your name and link here. This will appear in the 'About' dialog");
    // An untranslated credit comes back as the source text, still holding "Your Name", and is left
    // out, as it is for English or an empty language code.
    if (info.languageCode != QLatin1String("en") && !info.languageCode.isEmpty() &&
        !credit.contains(QLatin1String("Your Name")))
        text += QStringLiteral("<p style='white-space:pre'>") + credit + QStringLiteral("</p>");
    if (control)
        text += QStringLiteral("<p>") + imageLibraryVersions().join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    // The percent signs in the widths are not followed by a digit, so arg() fills %1 alone.
    return QStringLiteral("<table width=\"100%\" height=\"100%\"><tr><td align=\"center\">"
                          "<img src=\":/images/icon_flat_512.png\" width=\"256\" height=\"256\" hspace=\"20\">"
                          "</td><td>%1</td></tr></table>")
        .arg(text);
}

void DlgPanoAbout::aboutQt()
{
    QMessageBox::aboutQt(this, QString());
}
