/*
 * Keeps the application object running and dressed: events pass through a guard that turns an
 * escaped exception into a message, and stored settings become a palette, a units value and an
 * icon choice. While it lives, the object is registered as the services instance. setupTheme()
 * sets the style, then the palette that themePalette() picks from the settings. The palette
 * builders change a copy of the palette they are given, so roles they do not name keep their
 * starting colours.
 */
#include "fhapplication.h"

#include "fhbuildinfo.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhrunfailure.h"
#include "fhsettings.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWheelEvent>
#include <QDebug>
#include <QTimer>

namespace {

// Dark highlights and links use this, as do links under the system theme. lightPalette() spells
// out the same colour as #548cd9 (84, 140, 217), so a change here does not reach it.
const QColor linkColor(84, 140, 217);

} // namespace

bool FhApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Said once the stack is unwound, outside the handler that threw.
        const QString text = FhRunFailure::stopped(std::current_exception());
        qWarning().noquote() << text;
        // The zero timer fires from the event loop, after this call has returned. The text is
        // captured by value because the local is gone by then, and with this as context the box is
        // dropped if the application object is destroyed first.
        QTimer::singleShot(0, this, [text] { FhAsker::critical(QCoreApplication::applicationName(), text); });
        return false;
    }
}

FhApplication::FhApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    FhApplicationServices::setInstance(this);
}

FhApplication::~FhApplication()
{
    // A different instance registered in the meantime stays in place.
    if (FhApplicationServices::instance() == this)
        FhApplicationServices::setInstance(nullptr);
}

int FhApplication::units() const
{
    // The static overload may fill the m_units cache, so it needs a non-const pointer.
    return FhApplication::units(const_cast<FhApplication *>(this));
}

void FhApplication::openHelp(const QString &topic, const QString &anchor)
{
    // Joins both parts into one page, so "export" with "web" becomes "export#web", and calls the
    // virtual one-argument overload, which does nothing unless a subclass overrides it.
    openHelp(anchor.isEmpty() ? topic : topic + QLatin1Char('#') + anchor);
}

QString FhApplication::commitId() const
{
    return QString::fromLatin1(FhBuildInfo::commitId);
}

QString FhApplication::buildRevision() const
{
    return QString::fromLatin1(FhBuildInfo::buildRevision);
}

QString FhApplication::versionString() const
{
    return applicationName() + QLatin1Char(' ') + applicationVersion() + QLatin1Char('/') + buildRevision();
}

bool FhApplication::useSmallIcons() const
{
    return FhSettings::value(FhSettingKeys::toolbar::smallicons);
}

QFileDialog::Options FhApplication::fileDialogOptions()
{
    // The leading :: is needed: without it the name would find this member again and recurse
    // without end.
    return ::fileDialogOptions();
}

int FhApplication::units(FhApplication *application)
{
    if (!application)
        return 0;
    // -1 marks a value not read yet. After the first read the cached value is returned, so a later
    // change of the setting does not show in this object.
    if (application->m_units != -1)
        return application->m_units;
    application->m_units = FhSettings::value(FhSettingKeys::general::units);
    return application->m_units;
}

QPalette FhApplication::darkPalette(const QPalette &start)
{
    QPalette p = start;
    const QColor dark(53, 53, 53), base(100, 100, 100), white(255, 255, 255), grey(90, 90, 90);
    p.setColor(QPalette::Window, dark);
    p.setColor(QPalette::Button, dark);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Highlight, linkColor);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Link, linkColor);
    // setColor() without a group writes all three groups, so the disabled colours must come after
    // the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, grey);
    p.setColor(QPalette::Disabled, QPalette::Highlight, grey);
    p.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(60, 60, 60));
    return p;
}

QPalette FhApplication::lightPalette(const QPalette &start)
{
    QPalette p = start;
    const struct { QPalette::ColorRole role; const char *color; } roles[] = {
        {QPalette::Window, "#f0f0f0"}, {QPalette::WindowText, "#000000"}, {QPalette::Base, "#ffffff"},
        {QPalette::AlternateBase, "#e9e7e3"}, {QPalette::ToolTipBase, "#ffffdc"},
        {QPalette::ToolTipText, "#000000"}, {QPalette::PlaceholderText, "#000000"},
        {QPalette::Text, "#000000"}, {QPalette::Button, "#f0f0f0"}, {QPalette::ButtonText, "#000000"},
        {QPalette::BrightText, "#ffffff"}, {QPalette::Light, "#ffffff"}, {QPalette::Midlight, "#e3e3e3"},
        {QPalette::Dark, "#a0a0a0"}, {QPalette::Mid, "#a0a0a0"}, {QPalette::Shadow, "#696969"},
        {QPalette::Highlight, "#0078d7"}, {QPalette::HighlightedText, "#ffffff"},
        {QPalette::Link, "#548cd9"}, {QPalette::LinkVisited, "#ff00ff"},
    };
    // Fills every group alike first; the overrides below then replace single entries. Inactive
    // Highlight, for example, is first #0078d7 and ends as #f0f0f0.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive})
        for (const auto &r : roles)
            p.setColor(group, r.role, QColor(QLatin1String(r.color)));
    const struct { QPalette::ColorGroup group; QPalette::ColorRole role; const char *color; } overrides[] = {
        {QPalette::Disabled, QPalette::WindowText, "#787878"}, {QPalette::Disabled, QPalette::Base, "#f0f0f0"},
        {QPalette::Disabled, QPalette::AlternateBase, "#f7f7f7"}, {QPalette::Disabled, QPalette::Text, "#787878"},
        {QPalette::Disabled, QPalette::ButtonText, "#787878"}, {QPalette::Disabled, QPalette::Midlight, "#f7f7f7"},
        {QPalette::Disabled, QPalette::Shadow, "#000000"}, {QPalette::Inactive, QPalette::Highlight, "#f0f0f0"},
        {QPalette::Inactive, QPalette::HighlightedText, "#000000"},
    };
    for (const auto &o : overrides)
        p.setColor(o.group, o.role, QColor(QLatin1String(o.color)));
    return p;
}

QPalette FhApplication::themePalette(const QPalette &start)
{
    // The dark setting wins when both settings are on; with neither on, the light palette applies.
    if (FhSettings::value(FhSettingKeys::general::darktheme))
        return darkPalette(start);
    if (FhSettings::value(FhSettingKeys::general::systemtheme)) {
        QPalette p = start;
        p.setColor(QPalette::Link, linkColor);
        return p;
    }
    return lightPalette(start);
}

void FhApplication::setupTheme()
{
    // The proxy takes ownership of the Fusion style and the application takes ownership of the
    // proxy, so nothing is deleted here.
    setStyle(new QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))));
    setPalette(themePalette(palette()));
}

