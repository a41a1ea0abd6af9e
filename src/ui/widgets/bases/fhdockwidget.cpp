/*
 * Builds the dock's own title bar and reacts to docking, floating and maximizing. The maximize
 * button only requests a window state; changeEvent() then updates m_maximized and the icon once
 * the state has really changed. Detaching toggles the floating state, and topLevelChanged in turn
 * shows the maximize button and shifts the new window. A flash is a timer that rewrites the
 * palette from the time elapsed. Whenever a dock lands in an area, the tab bars of the main window
 * get their icons again.
 */
#include "fhdockwidget.h"

#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

QPushButton *titleButton(QWidget *parent, const QIcon &icon)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setContentsMargins(0, 0, 0, 0);
    button->setStyleSheet(QStringLiteral("QPushButton{margin: 0px;}"));
    button->setIcon(icon);
    return button;
}

QIcon themedIcon(const char *plain, const char *bright)
{
    return QIcon(QString::fromLatin1(darkTheme() ? bright : plain));
}

} // namespace

FhDockWidget::FhDockWidget(const QString &title, const QString &iconPath, QWidget *parent)
    : QDockWidget(title, parent), m_title(title)
{
    initWidgetResources();
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    connect(this, &QDockWidget::dockLocationChanged, this, &FhDockWidget::sparklePixieDust);
    connect(this, &QDockWidget::topLevelChanged, this, &FhDockWidget::floatingChanged);
    // Slots run in the order they are connected, so the maximize button is shown or hidden before
    // the window is shifted.
    connect(this, &QDockWidget::topLevelChanged, this, &FhDockWidget::slotAfterDetached);

    m_maximizeIcon = QIcon(QStringLiteral(":/images/dockmax.png"));
    m_maximizeBrightIcon = QIcon(QStringLiteral(":/images/dockmax_bright.png"));
    m_restoreIcon = QIcon(QStringLiteral(":/images/dockmin.png"));
    m_restoreBrightIcon = QIcon(QStringLiteral(":/images/dockmin_bright.png"));

    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 5, 0, 5);
    m_iconLabel = new QLabel(bar);
    layout->addSpacing(5);
    layout->addWidget(m_iconLabel);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(title, bar));
    titleButtonsLayout = new QHBoxLayout;
    // The stretch comes first, so buttons a subclass appends gather at the right, next to the
    // built-in ones.
    titleButtonsLayout->addStretch();
    layout->addLayout(titleButtonsLayout);
    m_fullscreenButton = titleButton(bar, maximizeIcon());
    m_detachButton = titleButton(bar, themedIcon(":/images/dockdock.png", ":/images/dockdock_bright.png"));
    m_closeButton = titleButton(bar, themedIcon(":/images/dockclose.png", ":/images/dockclose_bright.png"));
    layout->addWidget(m_fullscreenButton);
    layout->addSpacing(7);
    layout->addWidget(m_detachButton);
    layout->addSpacing(-3);
    layout->addWidget(m_closeButton);
    connect(m_fullscreenButton, &QPushButton::clicked, this, &FhDockWidget::slotFullscreen);
    connect(m_detachButton, &QPushButton::clicked, this, &FhDockWidget::slotDetach);
    connect(m_closeButton, &QPushButton::clicked, this, &QDockWidget::close);
    // topLevelChanged reports changes only, so the starting state has to be set by hand.
    m_fullscreenButton->setVisible(isFloating());
    setTitleBarWidget(bar);

    const FhApplicationServices *services = FhApplicationServices::instance();
    // Without a services object the icon is 32 pixels, the same as with small icons off.
    const int side = services && services->useSmallIcons() ? 24 : 32;
    const QPixmap icon = iconPixmapFromFile(this, iconPath, QSize(side, side), Qt::IgnoreAspectRatio);
    // sparklePixieDust() later reads this window icon for the dock's tab.
    setWindowIcon(QIcon(icon));
    m_iconLabel->setPixmap(icon);

    m_flashTimer = new QTimer(this);
    m_flashTimer->setInterval(10);
    connect(m_flashTimer, &QTimer::timeout, this, &FhDockWidget::slotFlashTimer);
    // Both colours are read before any flash: slotFlashTimer() overwrites the Window colour, so
    // reading it during a flash would take a half-faded colour for the final one.
    m_flashEnd = palette().color(QPalette::Window);
    m_flashStart = palette().color(QPalette::Highlight);
}

FhDockWidget::~FhDockWidget() = default;

// The theme is asked at each call, so the button gets the variant that fits when its icon changes.
QIcon FhDockWidget::maximizeIcon() const
{
    return darkTheme() ? m_maximizeBrightIcon : m_maximizeIcon;
}

QIcon FhDockWidget::restoreIcon() const
{
    return darkTheme() ? m_restoreBrightIcon : m_restoreIcon;
}

void FhDockWidget::raiseAndFlash()
{
    raise();
    // A call during a running flash resets the start time, so the fade begins again at the full
    // highlight colour.
    m_flashStartMs = QDateTime::currentMSecsSinceEpoch();
    m_flashTimer->start();
}

void FhDockWidget::floatingChanged(bool floating)
{
    m_fullscreenButton->setVisible(floating);
}

// The shift of 15 pixels right and down applies only on becoming a window; docking again leaves
// the position to the main window's layout.
void FhDockWidget::slotAfterDetached(bool detached)
{
    if (detached)
        move(x() + 15, y() + 15);
}

void FhDockWidget::slotFullscreen()
{
    if (m_maximized)
        showNormal();
    else
        showMaximized();
}

// Comparing the stored flag with the new state lets other window state changes, such as minimizing
// a normal window, pass without touching the icon. This also catches a maximize that did not come
// from the button.
void FhDockWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const bool now = windowState().testFlag(Qt::WindowMaximized);
        if (!m_maximized && now) {
            m_fullscreenButton->setIcon(restoreIcon());
            m_maximized = true;
        } else if (m_maximized && !now) {
            m_fullscreenButton->setIcon(maximizeIcon());
            m_maximized = false;
        }
    }
    QDockWidget::changeEvent(event);
}

void FhDockWidget::slotDetach()
{
    if (m_maximized) {
        // Icon and flag are reset here rather than left to changeEvent(), which then finds the
        // flag already false and does nothing on a change to the normal state.
        setGeometry(m_normalGeometry);
        m_fullscreenButton->setIcon(maximizeIcon());
        m_maximized = false;
    }
    setFloating(!isFloating());
    if (isFloating()) {
        // The geometry is read 200 ms later, after slotAfterDetached() has moved the window. With
        // this as the context object, the timer does not fire on a dock deleted meanwhile. Until
        // the first reading, m_normalGeometry holds its 400 by 600 default.
        QTimer::singleShot(200, this, [this] { m_normalGeometry = geometry(); });
    }
}

void FhDockWidget::slotFlashTimer()
{
    // The fade follows the clock, not the number of ticks, so late ticks do not lengthen it: 250
    // ms after the start t is 0.5, and a channel going from 40 to 240 stands at 140.
    float t = float(QDateTime::currentMSecsSinceEpoch() - m_flashStartMs) / 500.0f;
    if (t > 1.0f) {
        // Clamping before the mix makes the last tick set exactly the end colour; without it the
        // mix would overshoot.
        t = 1.0f;
        m_flashTimer->stop();
    }
    const auto mix = [t](int start, int end) { return int(start + (end - start) * t); };
    const QColor colour(mix(m_flashStart.red(), m_flashEnd.red()), mix(m_flashStart.green(), m_flashEnd.green()),
                        mix(m_flashStart.blue(), m_flashEnd.blue()), 255);
    QPalette p = palette();
    p.setColor(QPalette::All, QPalette::Window, colour);
    setPalette(p);
}

void FhDockWidget::sparklePixieDust(Qt::DockWidgetArea area)
{
    if (area == Qt::NoDockWidgetArea)
        return;
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    if (!window)
        return;
    // Tabbed docks keep their dock's address in each tab's data; only
    // addresses of this window's own docks are trusted.
    const QList<QDockWidget *> docks = window->findChildren<QDockWidget *>();
    for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Tabs of other tab bars usually carry no number, which reads as 0 and is skipped. The
            // address is only compared, never dereferenced, until a dock of this window matches
            // it.
            const quintptr address = quintptr(tabs->tabData(i).toULongLong());
            if (!address)
                continue;
            for (QDockWidget *dock : docks) {
                if (quintptr(dock) == address) {
                    tabs->setTabIcon(i, dock->windowIcon());
                    break;
                }
            }
        }
    }
}
