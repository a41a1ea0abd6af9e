// Times SkinModel2::updateElementWarnings and SkinModel2::updateContentBounds
// on a skin of N elements (default 2,000), each with one action that targets
// another element: most by exact id, some by pattern, some that miss. The
// tree mixes top-level elements, containers, cloners and hotspot templates,
// so the id scopes are exercised too. Prints the median and worst of the runs.

#include "fhproject.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

SkinElementSPtr addElement(const SkinElementSPtr &parent, int kind, const QString &id, int i)
{
    const SkinElementSPtr e = SkinElement::create(kind, parent->skinPointer());
    e->id = id;
    e->x = (i * 37) % 900 - 100;
    e->y = (i * 53) % 700 - 100;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
        sized->setWidth(20 + i % 50, true);
        sized->setHeight(10 + i % 30, true);
    }
    parent->appendChild(e);
    return e;
}

// A skin of `count` elements in groups of ten: one group parent (container,
// cloner or hotspot template, in turn) with nine children.
SkinModel2SPtr buildSkin(int count)
{
    SkinModel2SPtr skin(new SkinModel2(QSharedPointer<FhProject>()));
    skin->resetSkin(skin);
    const int groupKinds[] = {SkinKind::Container, SkinKind::Cloner, SkinKind::Hotspot};
    std::vector<SkinElementSPtr> all;
    SkinElementSPtr group;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            group = addElement(skin->root, groupKinds[(i / 10) % 3], QStringLiteral("group %1").arg(i / 10), i);
            all.push_back(group);
        } else {
            // Children of different groups share ids now and then.
            all.push_back(addElement(group, SkinKind::Text, QStringLiteral("item %1").arg(i % 700), i));
        }
    }
    for (int i = 0; i < count; ++i) {
        SkinElementActionSPtr action(new SkinElementAction(all[size_t(i)]));
        action->actionType = 35; // show element
        if (i % 10 == 3)
            action->actionTarget = QStringLiteral("#^group %1").arg(i % 97);
        else if (i % 10 == 7)
            action->actionTarget = QStringLiteral("missing %1").arg(i);
        else
            action->actionTarget = all[size_t((i * 7919) % count)]->id;
        all[size_t(i)]->actions.append(action);
    }
    return skin;
}

struct Timing {
    double median = 0;
    double worst = 0;
};

Timing timeRuns(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return Timing{ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(10, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    QTextStream out(stdout);
    const SkinModel2SPtr skin = buildSkin(count);

    const Timing warnings = timeRuns(21, [&] { skin->updateElementWarnings(); });
    const Timing bounds = timeRuns(101, [&] { skin->updateContentBounds(); });

    out << "elements " << count << ", elements with warnings " << skin->elementWarnings.size() << "\n";
    out << QStringLiteral("updateElementWarnings: median %1 ms, worst %2 ms (goal < 100 ms)\n")
               .arg(warnings.median, 0, 'f', 3)
               .arg(warnings.worst, 0, 'f', 3);
    out << QStringLiteral("updateContentBounds:   median %1 ms, worst %2 ms (goal < 2 ms)\n")
               .arg(bounds.median, 0, 'f', 3)
               .arg(bounds.worst, 0, 'f', 3);
    return 0;
}
