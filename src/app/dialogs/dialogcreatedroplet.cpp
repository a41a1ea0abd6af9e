/*
 * Builds a small form and, on Create, turns it into two files: a project template in the user's
 * settings folder and a desktop entry that starts the program with that template. The name is
 * checked first, then the template is written, and the launcher comes last, so none is made when
 * writing the template failed. Both paths take only the name from the form, so the same name leads
 * to the same two files again. A rejected name or a failed write shows a message and leaves the
 * dialog open.
 */
#include "dialogcreatedroplet.h"

#include "fhasker.h"
#include "fhcommandline.h"
#include "fhsavefile.h"
#include "fhsettingsfolder.h"
#include "fhsystem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// A word of a desktop entry's Exec line: quoted, with its specials escaped.
QString execQuoted(const QString &word)
{
    // Backslashes go first; done later, this step would double the ones added before quotes,
    // backticks and dollars. For example, a$b becomes "a\$b".
    QString out = word;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('`'), QLatin1String("\\`"))
        .replace(QLatin1Char('$'), QLatin1String("\\$"));
    // A lone percent sign would start a field code such as %F, so a literal one is doubled: 50%
    // becomes 50%%.
    out.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

DialogCreateDroplet::DialogCreateDroplet(HlvPanoramaProjectSPtr project, QWidget *parent)
    : QDialog(parent), m_project(std::move(project))
{
    setWindowTitle(tr("Convert Panorama"));
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Name:")), 0, 0);
    m_name = new QLineEdit;
    grid->addWidget(m_name, 0, 1);
    m_saveValues = new QCheckBox(tr("Save values in project files"));
    m_foreground = new QCheckBox(tr("Force Halvora to foreground"));
    m_createTour = new QCheckBox(tr("Create a single virtual tour"));
    m_autoLink = new QCheckBox(tr("Automatically link the tour nodes"));
    grid->addWidget(m_saveValues, 1, 1);
    grid->addWidget(m_foreground, 2, 1);
    grid->addWidget(m_createTour, 3, 1);
    grid->addWidget(m_autoLink, 4, 1);
    // The tour box starts unchecked and toggled fires only on a change, so the first state has to
    // be set by hand.
    m_autoLink->setEnabled(false);
    connect(m_createTour, &QCheckBox::toggled, m_autoLink, &QCheckBox::setEnabled);
    layout->addLayout(grid);
    layout->addStretch();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_buttons->addButton(tr("Create"), QDialogButtonBox::AcceptRole);
    // Create does not close the dialog by itself: createDroplet decides when to call accept().
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DialogCreateDroplet::createDroplet);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &DialogCreateDroplet::reject);
    layout->addWidget(m_buttons);
}

bool DialogCreateDroplet::isAcceptableName(const QString &name)
{
    // An empty name passes this loop; createDroplet handles that case before it asks.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\''))
            return false;
    return true;
}

QString DialogCreateDroplet::templatePath(const QString &name)
{
    QString folder = userSettingsFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Droplet_%1.hlvr").arg(name);
}

QString DialogCreateDroplet::launcherPath(const QString &name)
{
    // On this platform the desktop shortcut is a desktop entry.
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/') + name +
           QStringLiteral(".desktop");
}

// Options are put in front one at a time, so the last one tested comes first: with tour and values
// checked the result is --createtour --createprojectfile -t "..." -x. createDroplet builds its own
// list in the same order, so a new option belongs in both places.
QString DialogCreateDroplet::arguments(const QString &templateFile) const
{
    QString args = QStringLiteral("-t \"%1\" -x").arg(QDir::toNativeSeparators(templateFile));
    if (m_saveValues->isChecked())
        args.prepend(QStringLiteral("--createprojectfile "));
    if (m_foreground->isChecked())
        args.prepend(QStringLiteral("--foreground "));
    if (m_createTour->isChecked())
        args.prepend(QStringLiteral("--createtour "));
    if (m_autoLink->isChecked())
        args.prepend(QStringLiteral("--autolink "));
    return args;
}

void DialogCreateDroplet::createDroplet()
{
    const QString name = m_name->text();
    // With no name there is nothing to make, and the dialog closes without writing a file.
    if (name.isEmpty()) {
        accept();
        return;
    }
    if (!isAcceptableName(name)) {
        FhAsker::critical(tr("Droplet"), tr("The name of a droplet cannot contain \"/\", \"\\\" or quotes."));
        return;
    }
    const QString templateFile = templatePath(name);
    QDir().mkpath(QFileInfo(templateFile).absolutePath());
    // A droplet without its template or its launcher does nothing when used:
    // the dialog says so and stays open instead of closing as if made.
    // Written from a copy whose names find the author's files from where the
    // template is kept; the author's project stays as it is.
    if (m_project && m_project->writeCopy(templateFile) != 0) {
        FhAsker::critical(tr("Droplet"), tr("The droplet's template could not be written to \"%1\".")
                                             .arg(QDir::toNativeSeparators(templateFile)));
        return;
    }

    const QString target = QDir::toNativeSeparators(FhCommandLine::userProgramPath());
    // Only the two paths are quoted, as they may hold spaces or specials; the options are fixed
    // plain words.
    QStringList exec{execQuoted(target)};
    if (m_autoLink->isChecked())
        exec << QStringLiteral("--autolink");
    if (m_createTour->isChecked())
        exec << QStringLiteral("--createtour");
    if (m_foreground->isChecked())
        exec << QStringLiteral("--foreground");
    if (m_saveValues->isChecked())
        exec << QStringLiteral("--createprojectfile");
    // %F stays outside quotes, because the desktop replaces it with the dropped files, one
    // argument each, and field codes are not to be used inside a quoted argument.
    exec << QStringLiteral("-t") << execQuoted(QDir::toNativeSeparators(templateFile)) << QStringLiteral("-x")
         << QStringLiteral("%F");

    const QString launcher = launcherPath(name);
    QDir().mkpath(QFileInfo(launcher).absolutePath());
    FhSaveFile file(launcher);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QByteArray text;
        text += "[Desktop Entry]\nType=Application\n";
        text += "Name=" + name.toUtf8() + "\n";
        text += "Comment=" + name.toUtf8() + "\n";
        text += "Exec=" + exec.join(QLatin1Char(' ')).toUtf8() + "\n";
        text += "Path=" + QDir::toNativeSeparators(QDir::tempPath()).toUtf8() + "\n";
        text += "Icon=" + target.toUtf8() + "\n";
        text += "Terminal=false\n";
        // A short write skips commit(), and a failure of either leaves written false for the
        // shared message below.
        written = file.write(text) == text.size() && file.commit();
        // Desktops launch only entries marked executable.
        if (written)
            QFile::setPermissions(launcher, QFile::permissions(launcher) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    if (!written) {
        FhAsker::critical(tr("Droplet"), tr("The droplet could not be written to \"%1\": %2")
                                             .arg(QDir::toNativeSeparators(launcher), file.errorString()));
        return;
    }
    accept();
}
