#include "fhconsoleprogress.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int barWidth = 20;

int terminalWidth(int fd)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace

// What every level of one sink shares: where it draws, and what it drew last,
// so an unchanged line is not sent again (workers set values in tight loops).
struct FhConsoleProgress::Shared
{
    Writer writer;
    int width = 80;
    QMutex mutex;
    QString drawn;
    FhConsoleProgress *root = nullptr;
};

FhProgressSPtr FhConsoleProgress::forStandardError()
{
    const int fd = fileno(stderr);
    if (!isatty(fd))
        return {};
    return FhProgressSPtr(new FhConsoleProgress(
        [](const QByteArray &bytes) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            std::fflush(stderr);
        },
        terminalWidth(fd)));
}

FhConsoleProgress::FhConsoleProgress(Writer writer, int width)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->writer = std::move(writer);
    // One column is left free: a line as wide as the terminal wraps on some,
    // and "\r" then no longer returns to its start.
    m_shared->width = qMax(20, width - 1);
    m_shared->root = this;
    // Nothing counted until a writer says how many.
    FhProgress::setMaximum(0);
}

FhConsoleProgress::FhConsoleProgress(std::shared_ptr<Shared> shared, FhConsoleProgress *parent)
    : m_shared(std::move(shared))
    , m_parent(parent)
{
    FhProgress::setMaximum(0);
}

FhConsoleProgress::~FhConsoleProgress()
{
    if (m_sub)
        m_sub->m_parent = nullptr;
    if (m_shared->root == this) {
        m_shared->root = nullptr;
        QMutexLocker lock(&m_shared->mutex);
        if (!m_shared->drawn.isEmpty() && m_shared->writer)
            m_shared->writer(QByteArrayLiteral("\r\x1b[K"));
        m_shared->drawn.clear();
    }
}

void FhConsoleProgress::setMaximum(int maximum)
{
    // The top level counting something new starts a new phase of the export.
    if (!m_parent && maximum != FhProgress::maximum())
        clearBelow();
    FhProgress::setMaximum(maximum);
    redraw();
}

void FhConsoleProgress::setLabel(const QString &label)
{
    // What the levels below said belongs to the step this one has left.
    if (label != FhProgress::label())
        clearBelow();
    FhProgress::setLabel(label);
    redraw();
}

void FhConsoleProgress::clearBelow()
{
    for (FhConsoleProgress *level = m_sub.data(); level; level = level->m_sub.data()) {
        level->FhProgress::setLabel(QString());
        level->FhProgress::setMaximum(0);
        level->FhProgress::setValue(0);
    }
}

void FhConsoleProgress::setValue(int value)
{
    FhProgress::setValue(value);
    redraw();
}

void FhConsoleProgress::increment()
{
    FhProgress::setValue(value() + 1);
    redraw();
}

void FhConsoleProgress::start()
{
    FhProgress::start();
    if (m_parent)
        return;
    // A new export: what the steps showed of the last one is gone.
    clearBelow();
    redraw();
}

void FhConsoleProgress::stop()
{
    FhProgress::stop();
    if (m_parent)
        return;
    clearBelow();
    QMutexLocker lock(&m_shared->mutex);
    if (!m_shared->drawn.isEmpty())
        m_shared->writer(QByteArrayLiteral("\r\x1b[K"));
    m_shared->drawn.clear();
}

FhProgressSPtr FhConsoleProgress::subProgress()
{
    if (!m_sub)
        m_sub.reset(new FhConsoleProgress(m_shared, this));
    return m_sub;
}

void FhConsoleProgress::subFinished()
{
    clearBelow();
    redraw();
}

QString FhConsoleProgress::line() const
{
    const FhConsoleProgress *root = m_shared->root;
    if (!root)
        return {};
    // The top level names the node (or map, or file) and counts them; the
    // levels below name the step; the bar is the deepest level that counts.
    QString text = root->label();
    const int count = root->maximum();
    if (count > 0) {
        const int n = qBound(0, root->value(), count);
        const QString place = QStringLiteral("%1 of %2").arg(n).arg(count);
        text = text.isEmpty() ? place : text + QStringLiteral(" (") + place + QLatin1Char(')');
    }
    double fraction = count > 0 ? root->fraction() : -1;
    for (const FhConsoleProgress *level = root->m_sub.data(); level; level = level->m_sub.data()) {
        const QString step = level->label();
        if (!step.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral(" | ")) + step;
        if (level->maximum() > 0 && (level->value() > 0 || !step.isEmpty()))
            fraction = level->fraction();
    }
    if (text.isEmpty() && fraction < 0)
        return {};
    QString bar;
    if (fraction >= 0) {
        fraction = qBound(0.0, fraction, 1.0);
        const int filled = int(fraction * barWidth);
        bar = QStringLiteral(" [") + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('-'))
              + QStringLiteral("] ") + QString::number(int(fraction * 100)).rightJustified(3) + QLatin1Char('%');
    }
    // The bar stays in view; a long name gives way.
    const int room = m_shared->width - int(bar.size());
    if (text.size() > room)
        text = room > 1 ? text.left(room - 1) + QChar(0x2026) : QString();
    return text + bar;
}

void FhConsoleProgress::redraw()
{
    if (!m_shared->root)
        return;
    const QString now = line();
    QMutexLocker lock(&m_shared->mutex);
    if (now == m_shared->drawn)
        return;
    m_shared->drawn = now;
    m_shared->writer(QByteArrayLiteral("\r") + now.toLocal8Bit() + QByteArrayLiteral("\x1b[K"));
}
