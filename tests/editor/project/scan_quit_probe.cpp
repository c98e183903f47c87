// A program that quits while a store's background scan still reads scene archives, as
// the editor does when the author quits right after opening a big project. It must end
// cleanly: under the address sanitizer a scan that outlives the program's statics reads
// freed tables.
//   scan_quit_probe PACKAGE

#include <platform/foundation/archiver.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <editor/project/QVEModelManager.h>
#include <editor/project/QVEProjectFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kScenes = 300;
constexpr int kLayers = 60;

class Scene : public QFNSceneModel {
public:
    using QFNModel::setDocumentID;
};

} // namespace

int main(int argc, char** argv) {
    // Statics made after this go before it runs: it stands for the long end of a big
    // program, which destroys its statics for a while as a scan would go on reading.
    std::atexit([] {
        while (QVEPendingScans() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: scan_quit_probe PACKAGE\n");
        return 2;
    }
    const QString package = QString::fromLocal8Bit(argv[1]);
    QFNRegisterModelClasses();
    auto scene = std::make_shared<Scene>();
    scene->setDocumentID(QStringLiteral("1"));
    QFNModelSet layers;
    for (int i = 0; i < kLayers; ++i) layers.append(std::make_shared<QFNSceneLayerModel>());
    scene->setSubmodels(layers);
    const QByteArray bytes =
        foundation::KeyedArchiver::archivedDataWithRootObject(std::static_pointer_cast<foundation::Object>(scene));
    for (int i = 1; i <= kScenes; ++i) {
        const QString folder = QStringLiteral("%1/Scenes/%2").arg(package).arg(i);
        QFile file(folder + QStringLiteral("/Contents.aro"));
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 3;
    }
    // Read once here, so the tables a scan reads are made before it starts.
    if (!QFNDocument::readModelFromData(bytes, QStringLiteral("probe"))) return 4;

    auto store = std::make_shared<QVEModelManager>(&QFNSceneModel::staticMetaObject);
    store->setManagingDirectory(QUrl::fromLocalFile(package + QStringLiteral("/Scenes")), package);
    store->requestModels([](const QList<QFNModelRef>&, bool) {});
    return 0; // the scan has hardly begun
}
