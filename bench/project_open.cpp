// bench-deps: Quillon::editor_project
// Opening a project package: a new asset manager bound to a package of scenes and
// linked objects answers its first listing at once from the (empty) cache, and its
// background scans read every archive; against the bare work of listing the same
// folders and reading the same archives to the same models (compared) with the keyed
// unarchiver, the two stores side by side as ours scans them; wall and CPU time.
// Target: the scans take at most 1.3 times the bare work at 50 scenes and 500 linked
// objects; the figures at 500 scenes and 5000 linked objects show how it grows.
// Saving after one edit writes one archive. A cached linked object costs one look at its
// archive's date. Minimums, ours and the floor alternately;
// the load average tells how busy the machine was.

#include "folders.h"
#include "gui_main.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/mainqueue.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <thread>

namespace {

using benchfolders::Least;

class Scene : public QFNSceneModel {
public:
    using QFNModel::setDocumentID;
};
class Layer : public QFNSceneLayerModel {
public:
    using QFNModel::setDocumentID;
};

void write(const QString& path, const QFNModelRef& model) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(
            foundation::KeyedArchiver::archivedDataWithRootObject(std::static_pointer_cast<foundation::Object>(model)));
}

// A package of `scenes` scenes of eight layers and ten linked objects per scene.
struct Package {
    QTemporaryDir dir;
    QString root;
    int models = 0;
    explicit Package(int scenes) {
        root = dir.filePath("Bench.pmp");
        long id = 1000000;
        for (int s = 0; s < scenes; ++s) {
            auto scene = std::make_shared<Scene>();
            scene->setDocumentID(QString::number(++id));
            scene->setName(QStringLiteral("Scene %1").arg(s));
            QFNModelSet layers;
            for (int l = 0; l < 8; ++l) {
                auto layer = std::make_shared<QFNSceneLayerModel>();
                layer->setName(QStringLiteral("Layer %1").arg(l));
                layers.append(layer);
            }
            scene->setSubmodels(layers);
            write(root + "/Scenes/" + scene->documentID() + "/Contents.aro", scene);
            for (int o = 0; o < 10; ++o) {
                auto object = std::make_shared<Layer>();
                object->setDocumentID(QString::number(++id));
                object->setName(QStringLiteral("Object %1").arg(o));
                write(root + "/Assets/Linked Objects/" + object->documentID() + "/Contents.aro", object);
            }
            models += 11;
        }
    }
};

// Sleeps in the event loop until the main queue's wake-up arrives, as the editor does.
void pumpUntil(const std::function<bool()>& done) {
    foundation::MainQueue::main().drain();
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Opened {
    std::shared_ptr<QVEDesktopAssetManager> manager;
    double firstAnswerMs = 0;
    QList<QFNModelRef> models; // the second answers of both stores
};

// Until the scans under way (the asset folders' listings that a binding starts too) have
// ended, outside any timing: their end wakes nothing on this thread, so it looks again.
void settle() {
    while (QVEPendingScans() > 0) {
        foundation::MainQueue::main().drain();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    foundation::MainQueue::main().drain();
    QCoreApplication::processEvents();
}

// Ours: a new manager (nothing cached), bound and listed to the end of both scans.
Opened open(const Package& p) {
    Opened o;
    o.manager = std::make_shared<QVEDesktopAssetManager>();
    o.manager->updateWithContentsOfURL(QUrl::fromLocalFile(p.root));
    int calls = 0, layerCalls = 0;
    QElapsedTimer first;
    first.start();
    o.manager->requestScenesWithUpdateCompletion([&](const QList<QFNSceneModelRef>& s, bool) {
        if (++calls == 1) o.firstAnswerMs = double(first.nsecsElapsed()) / 1e6;
        if (calls == 2) o.models.append(QList<QFNModelRef>(s.cbegin(), s.cend()));
    });
    o.manager->requestLinkedObjectsWithUpdateCompletion([&](const QList<QFNSceneLayerModelRef>& l, bool) {
        if (++layerCalls == 2) o.models.append(QList<QFNModelRef>(l.cbegin(), l.cend()));
    });
    pumpUntil([&] { return calls >= 2 && layerCalls >= 2; });
    return o;
}

// One store's folders listed and their archives read, one after another.
QList<QFNModelRef> bareScan(const QString& folder) {
    QList<QFNModelRef> models;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClassesFromFile(
            QFNModelArchiveClasses(), folder + "/" + name + "/Contents.aro");
        if (auto model = foundation::unboxObjectAs<QFNModel>(root); model && !QFNModelTreeHoldsItself(*model, true))
            models << model;
    }
    return models;
}

// The floor: the two stores scanned side by side, as ours scans them, the asset folders
// listed, and each model read, checked for a tree that holds itself and kept for the
// editor. It leaves out what only later loads and saves need (the cache by identifier
// with the archives' dates) and the refusal of links and of names that are no
// identifiers, which this package never calls for; its models reach the caller as one
// list rather than as answers on the main queue.
QList<QFNModelRef> bareOpen(const Package& p) {
    QList<QFNModelRef> linked;
    std::thread other([&] { linked = bareScan(p.root + "/Assets/Linked Objects"); });
    QList<QFNModelRef> models = bareScan(p.root + "/Scenes");
    for (const char* assets : {"Images", "Videos", "Music", "Sound Effect", "Dialogue"})
        benchmark::DoNotOptimize(QDir(p.root + "/Assets/" + assets).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    other.join();
    return models + linked;
}

// Each side in a function of its own, what it opened let go inside, so callgrind can
// count one side at a time (the scans' threads apart).
[[gnu::noinline]] double openOurs(const Package& p) { return open(p).firstAnswerMs; }
[[gnu::noinline]] qsizetype openFloor(const Package& p) { return bareOpen(p).size(); }

// Identifier and name of each model, in one order.
QStringList described(const QList<QFNModelRef>& models) {
    QStringList out;
    for (const auto& m : models) out << m->documentID() + ' ' + m->name();
    out.sort();
    return out;
}

Package& package(int scenes) {
    static std::map<int, std::unique_ptr<Package>> packages;
    auto& p = packages[scenes];
    if (!p) p = std::make_unique<Package>(scenes);
    return *p;
}

void BM_OpenProjectOverBare(benchmark::State& state) {
    QFNRegisterModelClasses();
    const Package& small = package(50);
    const Package& large =
        package(qEnvironmentVariableIntValue("BENCH_LARGE") ? qEnvironmentVariableIntValue("BENCH_LARGE") : 500);
    // Both read the same archives to the same models.
    const QStringList ours0 = described(open(small).models);
    if (ours0.size() != small.models || ours0 != described(bareOpen(small))) {
        state.SkipWithError("the package did not open whole");
        return;
    }
    // Saving after one edit writes one archive.
    Opened edited = open(small);
    auto scene = edited.manager->localScenes().first();
    scene->setName("Edited");
    edited.manager->didChangeModel(scene);
    const int written = edited.manager->writeToURL(QUrl::fromLocalFile(small.root)).written;

    Least ours, bare, ours500, bare500;
    double first = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        // Nothing of ours's runs on while the floor is timed.
        ours.keep([&] { first = std::min(first, openOurs(small)); });
        settle();
        bare.keep([&] { benchmark::DoNotOptimize(openFloor(small)); });
        ours500.keep([&] { openOurs(large); });
        settle();
        bare500.keep([&] { benchmark::DoNotOptimize(openFloor(large)); });
    }
    state.counters["open50_ms"] = ours.ms;
    state.counters["bare50_ms"] = bare.ms;
    state.counters["ratio50"] = ours.ms / bare.ms;
    state.counters["first_answer_ms"] = first;
    state.counters["open500_ms"] = ours500.ms;
    state.counters["bare500_ms"] = bare500.ms;
    state.counters["ratio500"] = ours500.ms / bare500.ms;
    state.counters["cpu_ratio50"] = ours.cpu / bare.cpu;
    state.counters["cpu_ratio500"] = ours500.cpu / bare500.cpu;
    state.counters["growth_50_to_500"] = ours500.ms / ours.ms;
    state.counters["bare_growth_50_to_500"] = bare500.ms / bare.ms;
    state.counters["archives_written_after_one_edit"] = written;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load_average"] = load[0];
    // The listings that binding started end before the packages go.
    settle();
}
// The canvas asks for every linked object as it builds its nodes: a cached model costs
// one look at its archive's date. The floor: that look alone.
void BM_CachedLinkedObjectOverItsDate(benchmark::State& state) {
    QFNRegisterModelClasses();
    const Package& small = package(50);
    Opened opened = open(small);
    QStringList ids, archives;
    for (const auto& m : opened.manager->linkedObjectsManager()->allModels()) {
        ids << m->documentID();
        archives << opened.manager->linkedObjectsManager()->modelURL(m).toLocalFile();
    }
    Least ours, bare;
    for (auto _ : state) {
        ours.keep([&] {
            for (const QString& id : ids) benchmark::DoNotOptimize(opened.manager->linkedObjectForID(id));
        });
        bare.keep([&] {
            for (const QString& a : archives)
                benchmark::DoNotOptimize(QFileInfo(a).fileTime(QFileDevice::FileModificationTime));
        });
    }
    state.counters["ours_ms"] = ours.ms;
    state.counters["bare_ms"] = bare.ms;
    state.counters["ratio"] = ours.ms / bare.ms;
    settle();
}
BENCHMARK(BM_CachedLinkedObjectOverItsDate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

BENCHMARK(BM_OpenProjectOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
