// The project window's frame overlays: the aspect-ratio frames offered over
// the editor view (the fixed ones and each output's window size), and their
// colours.

#include "fhwindowframeoverlays.h"

#include "dlgpanomainwindow.h"

#include "fhdockcalls.h"
#include "propertiespanel.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhgeometry.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideopanoramaqt6.h"
#include "fhviewingparameters.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

// Builds the menu anew at each call, so it follows the outputs as they stand now. The entries are
// gathered as pairs of action and ratio first, in the order 16 : 9, 4 : 3, output sizes, None, and
// are wired and put into the menu in one loop at the end. Without a menu nothing happens.
void FhWindowFrameOverlays::initViewerOverlaysMap()
{
    if (!m_commands.frameOverlaysMenu)
        return;
    for (QAction *old : overlayMap.keys())
        old->deleteLater();
    // The map's keys are plain pointers to the old entries, so it is emptied together with them.
    overlayMap.clear();
    m_commands.frameOverlaysMenu->clear();
    QList<QPair<QAction *, float>> entries;
    auto add = [&](const QString &text, float ratio) {
        auto *entry = new QAction(text, m_commands.frameOverlaysMenu);
        entries.append({entry, ratio});
    };
    add(QStringLiteral("16 : 9"), 16.0f / 9.0f);
    add(QStringLiteral("4 : 3"), 4.0f / 3.0f);
    QList<QSize> offered;
    const HlvPanoramaProjectSPtr p = m_window.project();
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    if (master && master->config() && master->config()->output()) {
        for (HlvConfigPanoramaOutputItem *item : master->config()->output()->items()) {
            QSize size;
            if (auto *animation = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
                size = QSize(animation->width(), animation->height());
            else if (auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
                size = QSize(html->windowWidth(), html->windowHeight());
            // An output that is neither an animation nor HTML leaves the size unset, which counts
            // as empty. Skipping empty sizes also keeps a zero height out of the division below,
            // and two outputs of one size give one entry.
            if (size.isEmpty() || offered.contains(size))
                continue;
            offered << size;
            // An output of 1000 by 500 is offered as "1000px : 500px" with the ratio 2.0.
            add(DlgPanoMainWindow::tr("%1px : %2px").arg(size.width()).arg(size.height()),
                float(size.width()) / float(size.height()));
        }
    }
    // The ratio 0 stands for no frame. It also matches the 0.0 taken below when there is no frame
    // widget, so None is the marked entry then.
    add(DlgPanoMainWindow::tr("None"), 0.0f);
    // The overlay shown now is marked.
    const double current = m_views.viewerFrame ? m_views.viewerFrame->aspectRatio() : 0.0;
    // The group is a child of the menu and no entry of it, so clearing the menu leaves it there;
    // without this line a group would pile up at each rebuild.
    delete m_commands.frameOverlaysMenu->findChild<QActionGroup *>();
    auto *group = new QActionGroup(m_commands.frameOverlaysMenu);
    for (const auto &[entry, ratio] : entries) {
        entry->setCheckable(true);
        // qFuzzyCompare compares relative to the size of its values and does not work against 0,
        // so both sides are moved up by 1: None compares 1.0 with 1.0, a ratio of 2.0 compares 3.0
        // with 3.0.
        entry->setChecked(qFuzzyCompare(1.0 + double(ratio), 1.0 + current));
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::viewerOverlaySelected);
        overlayMap.insert(entry, ratio);
        m_commands.frameOverlaysMenu->addAction(entry);
    }
}

void FhWindowFrameOverlays::viewerOverlaySelected(QObject *sender)
{
    auto *sent = qobject_cast<QAction *>(sender);
    // An action outside the map is turned away here, since value() would answer 0 for it and that
    // would read as None.
    if (!sent || !overlayMap.contains(sent) || !m_views.viewerFrame)
        return;
    m_views.viewerFrame->setAspectRatio(overlayMap.value(sent));
}

// The window owns the entries. They are made even if no menu of that name is found. Nothing here
// removes earlier entries, so a second call would add the four again.
void FhWindowFrameOverlays::initViewerOverlayColors()
{
    auto *menu = m_window.findChild<QMenu *>(QStringLiteral("overlayColors"));
    const struct
    {
        const char *text;
        const char *colour;
    } colours[] = {
        {QT_TR_NOOP("Black"), "black"},
        {QT_TR_NOOP("Dark Gray"), "#3f3f3f"},
        {QT_TR_NOOP("Medium Gray"), "#7f7f7f"},
        {QT_TR_NOOP("Light Gray"), "#bfbfbf"},
    };
    for (const auto &c : colours) {
        auto *entry = new QAction(DlgPanoMainWindow::tr(c.text), &m_window);
        // The colour travels as the entry's data, apart from the translated text, so the slot
        // reads the same value in whatever language the window is shown.
        entry->setData(QLatin1String(c.colour));
        QObject::connect(entry, &QAction::triggered, &m_window, &DlgPanoMainWindow::viewerOverlayColorSelected);
        overlayColorActions.append(entry);
        if (menu)
            menu->addAction(entry);
    }
}

void FhWindowFrameOverlays::viewerOverlayColorSelected(QObject *sender)
{
    auto *sent = qobject_cast<QAction *>(sender);
    if (!sent)
        return;
    const QString colour = sent->data().toString();
    // Stored before the frame is looked at, so the choice is kept even while there is no frame to
    // paint.
    FhSettings::setValue(FhSettingKeys::animation::overlaycolor, colour);
    if (m_views.viewerFrame)
        setWidgetBackground(m_views.viewerFrame, QColor(colour));
}
