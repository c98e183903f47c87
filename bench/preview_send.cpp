// bench-deps: Quillon::editor_preview Quillon::peer
// Sending the sample project to a device over the loopback: the device connects over TLS
// (already paired), picks the project, takes the configuration and both lists, asks for
// every asset and receives them, audio converted first. The floor does the same
// observable work with the least code: the same sounds converted, then every file the
// device ends with (pictures, thumbnails, sounds, the models' archives) sent through one
// TLS socket. Target: at most 1.5 times the floor. Minimums over repetitions, ours and
// the floor alternately, each with a fresh audio cache; the received files are compared.

#include "folders.h"
#include "gui_main.h"

#include <platform/foundation/archiver.h>
#include <editor/export/QVEAudioConverter.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/preview/QVEPreviewAssetCollector.h>
#include <editor/preview/QVEPreviewPacket.h>
#include <editor/project/QVEProjectFiles.h>

#include <benchmark/benchmark.h>

#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <platform/peer/connection.h>
#include <platform/peer/identity.h>
#include <platform/peer/loopbackdiscovery.h>
#include <platform/peer/server.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/openproject.h>

namespace {

using namespace benchfolders;

// The floor gathers its files for this device. Its system and idiom match what sendWithManager
// announces on connecting, so both sides should ship the same assets.
const QVEDevice kDevice{QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1};

// One run of the conversation; the device's files land in `out`. The number of files.
int sendWithManager(const QVEProjectDocumentRef& project, const peer::Identity& device, const QString& scratch,
                    const QString& out, int run) {
    QVENetworkManager manager;
    manager.setOpenProjects([&] { return QList<QVEProjectDocumentRef>{project}; });
    // The run number goes into the folder's name, so run 2 caches in audio-2 and the manager finds
    // no sounds converted for it in an earlier run.
    manager.setAudioCacheDirectory(QUrl::fromLocalFile(QStringLiteral("%1/audio-%2/").arg(scratch).arg(run)));
    manager.setLinkerFactory([&] {
        QVEPreviewLinker::Options options;
        options.discovery = std::make_shared<peer::LoopbackDiscovery>();
        options.identityFolder = scratch + "/identity";
        options.listenAddress = QHostAddress::LocalHost;
        return std::make_unique<QVEPreviewLinker>(options);
    });
    // Pairing is answered yes at once, here for the editor and in the helloReceived handler for
    // the device, so no run waits for a person.
    manager.setPairingHandler(
        [](const QVEPeer&, const QString&, QObject*, std::function<void(bool)> answer) { answer(true); });
    manager.begin();
    QDir().mkpath(out);
    auto* link = peer::Connection::connectTo("127.0.0.1", manager.linker().port(), device,
                                             {device.fingerprint(), "Bench Device"},
                                             {{"os", "iOS"}, {"device", "iPad"}, {"screen", ""}});
    link->setAcceptsResources(true);
    // The handlers below change these by reference. They run while runEventsUntil turns the event
    // loop, and the link is deleted before these locals go.
    int lists = 0, files = 0, models = 0, awaitedModels = 0;
    QSet<QString> awaited;
    QObject::connect(link, &peer::Connection::helloReceived, [link] { link->answerPairing(true); });
    // Resources arrive under the asset's identifier, the same string the asset list put into
    // awaited, so removing the name ticks that asset off.
    QObject::connect(link, &peer::Connection::resourceReceived, [&](const QString& name, const QString& path) {
        QFile::rename(path, out + "/" + name);
        awaited.remove(name);
        ++files;
    });
    QObject::connect(link, &peer::Connection::dataReceived, [&](const QByteArray& data) {
        const auto packet = QVEPreviewPacket::fromArchivedData(data);
        if (!packet) return;
        if (packet->type() == QVEPacketType::projectList) {
            // The list holds the one open project, so sending it back unchanged is the device's
            // pick.
            link->sendData(QVEPreviewPacket::make(QVEPacketType::projectList, packet->content())->archivedData());
        } else if (packet->type() == QVEPacketType::assetList) {
            ++lists;
            // Assets without a modification date are not waited for. shipmentOf leaves out undated
            // thumbnails and interface pictures in the same way.
            for (const QVariant& m : packet->content().value<foundation::VariantSet>().members)
                if (auto a = foundation::unboxObjectAs<QVEAssetAbstract>(m); a && a->modificationDate()) {
                    // Models come as packets of their own rather than as named resources, so they
                    // are counted while the other assets are awaited by name.
                    if (a->type() == QVEAssetType::model)
                        ++awaitedModels;
                    else
                        awaited.insert(a->uniqueID());
                }
            // Returning the whole list asks for every asset in it.
            link->sendData(QVEPreviewPacket::make(QVEPacketType::assetList, packet->content())->archivedData());
        } else if (packet->type() == QVEPacketType::model) {
            const auto model = foundation::unboxObjectAs<QFNModel>(packet->content());
            // The name and the archiver are those sendBare uses for models, which lets the two
            // output folders be compared byte for byte.
            QFile f(out + "/" + model->documentID() + ".aro");
            f.open(QIODevice::WriteOnly);
            f.write(foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(model)));
            ++models;
        }
    });
    // The count of lists is what keeps this from ending too early: before the first list awaited
    // is empty and 0 models equal 0 awaited, and the assets of the first list may all be in before
    // the second list comes.
    testsupport::runEventsUntil([&] { return lists == 2 && awaited.isEmpty() && models == awaitedModels; });
    link->close();
    delete link;
    return files + models;
}

// The files the device ends with, straight from the package.
struct Shipment {
    QList<std::pair<QString, QString>> files; // name, path
    QList<std::pair<QString, QUrl>> sounds;   // name, source
    QList<QFNModelRef> models;
};

// Gathers names, paths and models without reading the files or converting a sound. That work is
// left to sendBare, where it is timed.
Shipment shipmentOf(QVEProjectDocument& project) {
    Shipment s;
    QVEPreviewAssetCollector collector(project, kDevice);
    auto& store = *project.assetManager();
    const QVEAssetList thumbnails = collector.thumbnailList();
    const QVEAssetList main = collector.mainAssetList();
    for (const auto* list : {&thumbnails, &main})
        for (const auto& a : list->entries()) {
            const QString id = a->uniqueID();
            switch (a->type()) {
            case QVEAssetType::thumbnail:
                // The identifier carries a "-thumb" suffix that the collector's lookup does not
                // take: "12-thumb" is looked up as "12" but still sent as "12-thumb". The removal
                // works on a copy because it changes the string in place.
                if (a->modificationDate())
                    s.files.append({id, collector.thumbnailURL(QString(id).remove("-thumb")).toLocalFile()});
                break;
            case QVEAssetType::png:
            case QVEAssetType::jpg:
                s.files.append({id, collector.imageURL(id).toLocalFile()});
                break;
            case QVEAssetType::ui:
                if (a->modificationDate())
                    s.files.append(
                        {id, store.getUIElementURLForAssetID(id, QVEDesktopAssetManagerDeviceTypeIPadNonRetina)
                                 .toLocalFile()});
                break;
            case QVEAssetType::caf:
                // Only the source is noted here, since the conversion is part of the work both
                // sides are timed on.
                s.sounds.append({id, store.audioURLForID(id)});
                break;
            case QVEAssetType::model:
                s.models << collector.modelForID(id);
                break;
            // Other types are not shipped by the floor. If the manager delivered one, the folder
            // comparison before the timing would stop the benchmark.
            default:
                break;
            }
        }
    return s;
}

// A frame is two big-endian 32-bit lengths, then the name, then the contents. A 5-byte name with
// 300 bytes of contents gives the header 00 00 00 05 00 00 01 2C and a frame of 313 bytes. The
// reader in sendBare relies on this layout, so the two must change together.
void frame(QSslSocket& socket, const QByteArray& name, const QByteArray& bytes) {
    QByteArray header(8, '\0');
    qToBigEndian(quint32(name.size()), header.data());
    qToBigEndian(quint32(bytes.size()), header.data() + 4);
    socket.write(header + name);
    socket.write(bytes);
}

// The floor: convert the sounds, then every file through one TLS socket.
void sendBare(const Shipment& s, const peer::Identity& editor, const peer::Identity& device, const QString& audio,
              const QString& out) {
    QDir().mkpath(out);
    QSslServer server;
    QSslConfiguration sc = QSslConfiguration::defaultConfiguration();
    sc.setLocalCertificate(editor.certificate);
    sc.setPrivateKey(editor.key);
    // QueryPeer asks the client for its certificate but lets the handshake go on when that
    // certificate does not verify.
    sc.setPeerVerifyMode(QSslSocket::QueryPeer);
    server.setSslConfiguration(sc);
    // No port is given, so the system picks a free one, which the client reads from serverPort.
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QSslServer::sslErrors,
                     [](QSslSocket* socket, const QList<QSslError>& e) { socket->ignoreSslErrors(e); });
    QSslSocket client;
    QSslConfiguration cc = QSslConfiguration::defaultConfiguration();
    cc.setLocalCertificate(device.certificate);
    cc.setPrivateKey(device.key);
    cc.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.setSslConfiguration(cc);
    client.connectToHostEncrypted("127.0.0.1", server.serverPort());
    // Both ends live on this thread, so the handshake advances only while events run. The pending
    // connection must exist before it is taken below.
    testsupport::runEventsUntil([&] { return server.hasPendingConnections() && client.isEncrypted(); });
    auto* sender = qobject_cast<QSslSocket*>(server.nextPendingConnection());

    // Atomic, so the count holds whichever thread the converter calls back on.
    std::atomic<int> converted = 0;
    // A copy, because the converted sounds are added to it and the shipment is used again by later
    // runs.
    QList<std::pair<QString, QString>> files = s.files;
    for (const auto& [name, source] : s.sounds)
        QVEAudioConverter::convertWavAtURL(source, name, QUrl::fromLocalFile(audio + "/"),
                                           [&](const QUrl&) { ++converted; });
    // The converted files are opened further down, so all conversions must have ended first. With
    // no sounds, 0 equals 0 and the wait ends at once.
    testsupport::runEventsUntil([&] { return converted == s.sounds.size(); });
    for (const auto& [name, source] : s.sounds) files.append({name, audio + "/" + name + ".caf"});

    // TLS delivers a stream without frame borders, so bytes gather here until a frame is whole.
    QByteArray received;
    int done = 0;
    const int expected = int(files.size() + s.models.size());
    QObject::connect(&client, &QSslSocket::readyRead, [&] {
        received += client.readAll();
        // One readyRead may bring several frames or part of one. If 200 bytes of a 313-byte frame
        // are in, the size check breaks out and the bytes stay for the next signal; once 313 are
        // in, the file is written and the frame removed.
        while (received.size() >= 8) {
            const quint32 n = qFromBigEndian<quint32>(received.constData());
            const quint32 b = qFromBigEndian<quint32>(received.constData() + 4);
            if (received.size() < qsizetype(8 + n + b)) break;
            QFile f(out + "/" + QString::fromUtf8(received.mid(8, n)));
            f.open(QIODevice::WriteOnly);
            f.write(received.constData() + 8 + n, b);
            received.remove(0, 8 + n + b);
            ++done;
        }
    });
    for (const auto& [name, path] : files) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        frame(*sender, name.toUtf8(), f.readAll());
    }
    for (const auto& model : s.models)
        frame(*sender, (model->documentID() + ".aro").toUtf8(),
              foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(model)));
    // The writes above are buffered by the socket and go out as events run, so this wait covers
    // the sending as well as the receiving.
    testsupport::runEventsUntil([&] { return done == expected; });
    delete sender;
}

// Sounds come out of the encoder with the same length; everything else byte for byte.
bool sizeOnlyNone(const QString&) { return false; }

void BM_SendProjectOverBareTls(benchmark::State& state) {
    QTemporaryDir scratch;
    const QString package = scratch.filePath("Sample.pmp");
    // A true result means the copy failed. Working on a copy keeps the sample project itself
    // untouched.
    if (QVECopyFolder(QStringLiteral(QUILLON_SAMPLE_PROJECT), package)) {
        state.SkipWithError("no sample project");
        return;
    }
    QVEDesktopAssetManager::setDefaultEditorImagesFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/images"));
    QVEPreviewPacket::registerClasses();
    const auto project = openProject(package);
    // Both identities are made once, so generating keys stays out of the timings. The editor's
    // serves the floor only; the manager is given an identity folder instead.
    const auto device = *peer::Identity::generate("Bench Device");
    const auto editor = *peer::Identity::generate("Bench Editor");
    // Gathered once before the timing, so the floor is not charged for finding out what to send.
    const Shipment shipment = shipmentOf(*project);
    int run = 0;
    // Each call takes the next number: the untimed pass below writes to ours-1 and bare-2, and the
    // first timed pass to ours-4 and bare-5, so every output folder starts out empty.
    auto fresh = [&](const char* what) { return scratch.filePath(QStringLiteral("%1-%2").arg(what).arg(++run)); };
    const QString firstOurs = fresh("ours"), firstBare = fresh("bare");
    const int count = sendWithManager(project, device, scratch.path(), firstOurs, run);
    sendBare(shipment, editor, device, fresh("audio"), firstBare);
    // Two empty folders would compare equal, hence the check on the count. The predicate answers
    // false for every name, so no file is let through on its size alone.
    if (count == 0 || !sameFiles(firstOurs, firstBare, sizeOnlyNone)) {
        state.SkipWithError("the floor does not deliver the same files");
        return;
    }
    Least ours, floor;
    for (auto _ : state) {
        const QString a = fresh("ours"), b = fresh("bare"), audio = fresh("audio");
        // The time covers the whole conversation, from setting up the manager through connecting
        // and pairing to taking it down. The floor's likewise includes its server and handshake.
        ours.keep([&] { sendWithManager(project, device, scratch.path(), a, run); });
        floor.keep([&] { sendBare(shipment, editor, device, audio, b); });
        // Received files are deleted between the timed parts, so this costs neither side and the
        // scratch folder does not grow by two deliveries a pass.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    state.counters["ours_ms"] = ours.ms;
    state.counters["floor_ms"] = floor.ms;
    // Least time over least time: 30 ms against a floor of 20 ms gives 1.5, just within the
    // target.
    state.counters["ratio"] = ours.ms / floor.ms;
    state.counters["files"] = count;
}
BENCHMARK(BM_SendProjectOverBareTls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
