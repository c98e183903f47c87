// A preview device for tests and demonstrations: finds the editor (DNS-SD, or a direct
// address), pairs, picks a project, takes its configuration and lists, asks for every
// asset, writes what arrives as a story bundle the player plays, and checks each file
// against the project package when given one.
//
//   quillon-preview-peer [--connect HOST:PORT] [--project NAME] [--device iPad|iPhone|tv]
//                        [--screen @2x] [--refuse] [--stay] [--out DIR] [--resources DIR]
//                        [--check PACKAGE [--editor-images DIR]] [--editor ID] [--identity DIR]
//                        [--timeout SECONDS]

#include <platform/foundation/archiver.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPreviewAssetCollector.h>
#include <editor/preview/QVEPreviewLinker.h>
#include <editor/preview/QVEPreviewPacket.h>
#include <editor/project/QVEProjectDocument.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QImage>
#include <QTimer>

#include <platform/peer/avahidiscovery.h>
#include <platform/peer/connection.h>
#include <platform/peer/identity.h>

#include <cstdio>

namespace {

// Flushes after each line, because stdout is block buffered when it goes to a pipe, and a script
// reading it would otherwise see nothing until the program ends.
void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Holds the state of one run and drives it from the link's signals. main() fills in the settings,
// info and identity before connectTo(). From then on onPacket() and onFile() take what the editor
// sends, and arrived() decides when the run is over.
class Device : public QObject {
public:
    QString projectName, outDir, resourcesDir, checkPackage;
    peer::DiscoveryInfo info;
    bool refuse = false;
    bool stay = false;
    peer::Identity identity;
    // Null until connectTo() runs. The browse callback in main() tests it, so that only the first
    // suitable editor is connected to.
    peer::Connection* link = nullptr;
    // IDs the editor listed with a change date and that haven't come in yet. The run can't finish
    // while one is left.
    QSet<QString> awaited;
    // Kind of each listed asset by ID, gathered from the asset lists. A received file carries only
    // its name, so check() needs this to know where in the package to look.
    QHash<QString, QVEAssetType> types;
    // A failure doesn't stop the run. It is counted, and finish() turns a count above zero into
    // exit code 1.
    int models = 0, files = 0, failures = 0, lists = 0;
    bool configured = false;
    // Set only with --check. While it is null, received pictures are stored but not compared.
    std::shared_ptr<QVEProjectDocument> package;

    // Needs identity and info to be complete, since both are handed to the connection here. The
    // handlers are attached in the same call, before control returns to the event loop.
    void connectTo(const QString& host, quint16 port) {
        say(QStringLiteral("connecting to %1:%2").arg(host).arg(port));
        const peer::PeerID me{identity.fingerprint(), QStringLiteral("Preview Device")};
        link = peer::Connection::connectTo(host, port, identity, me, info, this);
        link->setAcceptsResources(true);
        connect(link, &peer::Connection::helloReceived, this, [this] {
            say(QStringLiteral("editor \"%1\" says hello; pairing code %2")
                    .arg(link->remote().displayName, link->pairingCode()));
            // With --refuse the answer is no, and the run then waits for the link to close.
            link->answerPairing(!refuse);
        });
        connect(link, &peer::Connection::paired, this, [] { say(QStringLiteral("paired")); });
        connect(link, &peer::Connection::closed, this, [this](const QString& reason) {
            say(QStringLiteral("link closed: ") + reason);
            // After a refusal a closed link is the expected end, so the exit code is 0. In other
            // runs a close that finish() didn't start means the transfer broke off, reported as 3.
            QCoreApplication::exit(refuse ? 0 : 3);
        });
        connect(link, &peer::Connection::dataReceived, this, [this](const QByteArray& d) { onPacket(d); });
        connect(link, &peer::Connection::resourceReceived, this,
                [this](const QString& name, const QString& path) { onFile(name, path); });
    }

    // Usable only once connectTo() has set link. Here it is called just from onPacket(), which
    // can't run earlier.
    void send(QVEPacketType type, const QVariant& content) {
        link->sendData(QVEPreviewPacket::make(type, content)->archivedData());
    }

    // Handles one packet according to its type. The project list and the asset lists are answered
    // with a packet of the same type, while configuration and models are only stored.
    void onPacket(const QByteArray& data) {
        const auto packet = QVEPreviewPacket::fromArchivedData(data);
        if (!packet) {
            say(QStringLiteral("FAIL unparsable packet"));
            ++failures;
            return;
        }
        switch (packet->type()) {
        // The project's name is the fragment of its URL. The first match wins, so with "Forest"
        // and "Rain" listed, --project Rain picks the second and no --project picks "Forest". When
        // nothing matches no answer is sent, and the run goes on until the link closes or the
        // timeout strikes.
        case QVEPacketType::projectList: {
            const QVariantList urls = packet->content().toList();
            QStringList names;
            QVariant chosen;
            for (const QVariant& u : urls) {
                names << u.toUrl().fragment();
                if (!chosen.isValid() && (projectName.isEmpty() || u.toUrl().fragment() == projectName)) chosen = u;
                // The list should identify projects without revealing where they lie on the
                // editor's disk, so a file URL counts as a failure. The loop still goes on to read
                // the other names.
                if (u.toUrl().isLocalFile()) {
                    say(QStringLiteral("FAIL the project list names a path"));
                    ++failures;
                }
            }
            say(QStringLiteral("projects: ") + names.join(QStringLiteral(", ")));
            if (chosen.isValid()) {
                say(QStringLiteral("choosing ") + chosen.toUrl().fragment());
                // The chosen entry goes back exactly as it came, as a list of one.
                send(QVEPacketType::projectList, QVariantList{chosen});
            }
            return;
        }
        case QVEPacketType::storyConfiguration: {
            auto params = foundation::unboxObjectAs<QFNStoryParameters>(packet->content());
            if (!params) {
                ++failures;
                return;
            }
            // Creates the Assets folder that the model and file handlers write into without
            // creating it themselves, so the configuration has to come before them.
            QDir().mkpath(outDir + QStringLiteral("/Assets"));
            foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(params),
                                                         outDir + QStringLiteral("/ProjectConfig.config"));
            configured = true;
            say(QStringLiteral("story configuration: %1 scenes").arg(params->orderedSceneParameters().size()));
            return;
        }
        case QVEPacketType::assetList: {
            const auto set = packet->content().value<foundation::VariantSet>();
            ++lists;
            // This device holds nothing yet: it asks for every entry, and waits for
            // those that say when they changed (the others may not exist).
            for (const QVariant& m : set.members)
                if (auto a = foundation::unboxObjectAs<QVEAssetAbstract>(m)) {
                    // Recorded for undated entries too, since such an asset may still arrive and
                    // be checked. An ID that appears in a later list replaces its earlier type.
                    types.insert(a->uniqueID(), a->type());
                    // With five entries of which three have a date, five are asked for but only
                    // three are waited for.
                    if (a->modificationDate()) awaited.insert(a->uniqueID());
                }
            say(QStringLiteral("asset list %1: %2 entries").arg(lists).arg(set.members.size()));
            // The set is returned unchanged, which asks for the whole list. IDs are put into
            // awaited before this, so no reply can come ahead of its entry.
            send(QVEPacketType::assetList, QVariant::fromValue(set));
            return;
        }
        case QVEPacketType::model: {
            auto model = foundation::unboxObjectAs<QFNModel>(packet->content());
            if (!model) {
                ++failures;
                return;
            }
            ++models;
            // Models are archived under their document ID, the same ID the asset list uses, so
            // arrived() can strike them off.
            foundation::KeyedArchiver::archiveRootObject(
                foundation::boxObject(model), outDir + QStringLiteral("/Assets/%1.aro").arg(model->documentID()));
            arrived(model->documentID());
            return;
        }
        // Ignored without counting as a failure.
        case QVEPacketType::undefined:
            return;
        }
    }

    // Received files are named by asset ID, so the kind is read from the leading bytes: "caff"
    // gives caf, the PNG signature gives png, and FF D8, which opens a JPEG, gives jpg. What
    // matches none of these, even an empty file, is taken for mp4.
    QString extensionFor(const QString& name, const QString& path) const {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray head = f.read(8);
        if (head.startsWith("caff")) return QStringLiteral("caf");
        if (head.startsWith("\x89PNG")) return QStringLiteral("png");
        if (head.startsWith("\xff\xd8")) return QStringLiteral("jpg");
        Q_UNUSED(name);
        return QStringLiteral("mp4");
    }

    // Moves a received file into the bundle, checks it there, then reports it as arrived. A failed
    // move is counted but doesn't skip the last two steps, so the run can still reach its end and
    // report.
    void onFile(const QString& name, const QString& path) {
        ++files;
        const QString ext = extensionFor(name, path);
        const QString target = outDir + QStringLiteral("/Assets/%1.%2").arg(name, ext);
        // Neither rename nor copy overwrites an existing file, so one left by an earlier delivery
        // of the same asset has to go first.
        QFile::remove(target);
        if (!QFile::rename(path, target) && !QFile::copy(path, target)) ++failures;
        check(name, ext, target);
        arrived(name);
    }

    // Sound is checked for its header alone and needs no package. Pictures are compared with the
    // package when there is one, and videos are not compared.
    void check(const QString& name, const QString& ext, const QString& file) {
        if (ext == u"caf") {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            if (!f.read(4).startsWith("caff")) {
                say(QStringLiteral("FAIL %1 is not a CAF file").arg(name));
                ++failures;
            }
            return;
        }
        if (!package || (ext != u"png" && ext != u"jpg")) return;
        // Built from the same info the editor receives, so the lookup is made for the same kind of
        // device and screen.
        const QVEDevice device = QVEDevice::initWithDiscoveryInfo(info);
        QVEPreviewAssetCollector collector(*package, device);
        QUrl source;
        switch (types.value(name)) {
        case QVEAssetType::thumbnail:
            // A thumbnail's ID is its owner's ID plus a suffix, and the collector wants the bare
            // owner's ID.
            source = collector.thumbnailURL(QString(name).remove(QVEPreviewAssetCollector::thumbnailIDSuffix));
            break;
        case QVEAssetType::ui:
            // If the device has no matching type, source stays empty. Opening it below then fails
            // and the picture counts as different.
            if (auto type = QVEPreviewAssetCollector::deviceTypeForDevice(device))
                source = package->assetManager()->getUIElementURLForAssetID(name, *type);
            break;
        default:
            source = collector.imageURL(name);
            break;
        }
        QFile a(file), b(source.toLocalFile());
        // The comparison is byte for byte, so a picture that was merely encoded again fails even
        // if it looks the same. A file that can't be opened on either side fails as well.
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
            say(QStringLiteral("FAIL picture %1 differs from the package").arg(name));
            ++failures;
        }
    }

    // Called after each stored model and each received file, and the only place that tests for the
    // end. Two asset lists and the configuration must be in as well: if the first list's assets
    // have all come, awaited is empty but lists is still 1, and the run goes on.
    void arrived(const QString& id) {
        awaited.remove(id);
        if (lists >= 2 && configured && awaited.isEmpty()) finish();
    }

    // With --stay this can run again, whenever a later arrival leaves nothing awaited. The bundle
    // links then exist already, so making them again fails without effect.
    void finish() {
        if (!resourcesDir.isEmpty())
            for (const QString& bundle :
                 {QStringLiteral("QFNResources-iOS.bundle"), QStringLiteral("BaseResources-iOS.bundle")})
                QFile::link(QDir(resourcesDir).filePath(bundle), QDir(outDir).filePath(bundle));
        say(QStringLiteral("received %1 models and %2 files into %3").arg(models).arg(files).arg(outDir));
        say(failures ? QStringLiteral("FAILED (%1)").arg(failures) : QStringLiteral("OK"));
        // Showing the project, as a device does, until told to stop.
        if (stay && !failures) return;
        // Detached before closing, or the closed handler could ask for exit code 3 in place of the
        // result below.
        link->disconnect(this);
        link->close();
        QCoreApplication::exit(failures ? 1 : 0);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption connectOption(QStringLiteral("connect"), QStringLiteral("Editor address."),
                                           QStringLiteral("host:port"));
    const QCommandLineOption projectOption(QStringLiteral("project"), QStringLiteral("Project to pick."),
                                           QStringLiteral("name"));
    const QCommandLineOption deviceOption(QStringLiteral("device"), QStringLiteral("iPad, iPhone or tv."),
                                          QStringLiteral("kind"), QStringLiteral("iPad"));
    const QCommandLineOption screenOption(QStringLiteral("screen"), QStringLiteral("@2x or @3x."),
                                          QStringLiteral("density"), QString());
    const QCommandLineOption stayOption(QStringLiteral("stay"), QStringLiteral("Keep the link open once all arrived."));
    const QCommandLineOption refuseOption(QStringLiteral("refuse"), QStringLiteral("Refuse to pair."));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Bundle folder to write."),
                                       QStringLiteral("dir"), QStringLiteral("preview-bundle"));
    const QCommandLineOption resourcesOption(QStringLiteral("resources"),
                                             QStringLiteral("Folder with the player's resource bundles."),
                                             QStringLiteral("dir"));
    const QCommandLineOption checkOption(
        QStringLiteral("check"), QStringLiteral("Project package to check files against."), QStringLiteral("package"));
    const QCommandLineOption editorImagesOption(QStringLiteral("editor-images"),
                                                QStringLiteral("The editor's own interface pictures, for --check."),
                                                QStringLiteral("dir"));
    const QCommandLineOption editorOption(QStringLiteral("editor"),
                                          QStringLiteral("Only the editor of this identity (found by DNS-SD)."),
                                          QStringLiteral("id"));
    const QCommandLineOption identityOption(
        QStringLiteral("identity"), QStringLiteral("Folder of this device's TLS identity."), QStringLiteral("dir"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QStringLiteral("Give up after so many seconds."),
                                           QStringLiteral("s"), QStringLiteral("60"));
    parser.addOptions({connectOption, projectOption, deviceOption, screenOption, refuseOption, stayOption, outOption,
                       resourcesOption, checkOption, editorImagesOption, editorOption, identityOption, timeoutOption});
    // Ends the program here for --help or an unknown option, before anything on disk is touched.
    parser.process(app);

    // Done before a link exists, so the classes are known when the first packet is unarchived.
    QVEPreviewPacket::registerClasses();
    Device device;
    device.projectName = parser.value(projectOption);
    device.outDir = QDir(parser.value(outOption)).absolutePath();
    device.resourcesDir = parser.value(resourcesOption);
    device.refuse = parser.isSet(refuseOption);
    device.stay = parser.isSet(stayOption);
    const QString kind = parser.value(deviceOption);
    // Sent to the editor on connecting and also advertised, so it has to be complete before
    // either. Only "tv" gives tvOS; iPad, iPhone and other values give iOS.
    device.info = {{QStringLiteral("os"), kind == u"tv" ? QStringLiteral("tvOS") : QStringLiteral("iOS")},
                   {QStringLiteral("device"), kind},
                   {QStringLiteral("screen"), parser.value(screenOption)},
                   {QStringLiteral("version"), QString::number(QVEPreviewLinker::linkerVersion)}};
    const auto identity = parser.isSet(identityOption) ? peer::Identity::loadOrCreate(parser.value(identityOption),
                                                                                      QStringLiteral("Preview Device"))
                                                       : peer::Identity::generate(QStringLiteral("Preview Device"));
    // Checked before the output folder is cleared, so a run without an identity leaves the
    // previous bundle in place.
    if (!identity) {
        say(QStringLiteral("FAIL no TLS identity"));
        return 2;
    }
    device.identity = *identity;
    device.info.insert(QStringLiteral("id"), identity->fingerprint());
    // Deletes whatever the --out folder holds, so that files from an earlier run can't pass for
    // received ones. Never point it at a folder with other contents.
    QDir(device.outDir).removeRecursively();
    QDir().mkpath(device.outDir);
    // The package is read before connecting, so it is ready when check() gets the first picture.
    if (parser.isSet(checkOption)) {
        QVEDesktopAssetManager::setDefaultEditorImagesFolder(parser.value(editorImagesOption));
        device.package = QVEProjectDocument::make();
        device.package->readFromURL(QUrl::fromLocalFile(parser.value(checkOption)));
    }
    // Covers the whole run, including time spent browsing, and --stay doesn't cancel it. A longer
    // demonstration needs a larger --timeout.
    QTimer::singleShot(parser.value(timeoutOption).toInt() * 1000, &app, [] {
        say(QStringLiteral("FAIL timed out"));
        QCoreApplication::exit(4);
    });

    // Declared after device and so destroyed before it, which matters because the browse callback
    // keeps a plain pointer to device.
    std::unique_ptr<peer::AvahiDiscovery> discovery;
    if (parser.isSet(connectOption)) {
        const QString address = parser.value(connectOption);
        // Splits at the last colon, because an IPv6 host contains colons itself: "::1:7000" gives
        // host "::1" and port 7000.
        const qsizetype colon = address.lastIndexOf(u':');
        device.connectTo(address.left(colon), address.mid(colon + 1).toUShort());
    } else {
        discovery = std::make_unique<peer::AvahiDiscovery>();
        QString error;
        say(QStringLiteral("browsing for %1").arg(peer::dnssdServiceType(QVEPreviewLinker::serviceType)));
        // Part of the fingerprint goes into the name so that several preview devices on one
        // network can be told apart. If advertising fails this is only printed, and browsing still
        // goes ahead.
        discovery->advertise(peer::Service{QStringLiteral("Preview Device ") + identity->fingerprint().left(8),
                                           peer::dnssdServiceType(QVEPreviewLinker::serviceType), QString(), 9,
                                           device.info},
                             [](const QString& e) { say(QStringLiteral("advertising failed: ") + e); });
        auto* d = &device;
        const QString wanted = parser.value(editorOption);
        discovery->browse(
            peer::dnssdServiceType(QVEPreviewLinker::serviceType),
            [d, wanted](const peer::Service& s) {
                // Preview devices advertise the same service type, this one included, so entries
                // are told apart by system and only macOS ones count as editors. Once a link
                // exists, further finds are ignored.
                if (d->link || s.info.value(QStringLiteral("os")) != u"macOS") return;
                if (!wanted.isEmpty() && s.info.value(QStringLiteral("id")) != wanted) return;
                say(QStringLiteral("found editor \"%1\" at %2:%3").arg(s.name, s.host).arg(s.port));
                d->connectTo(s.host, s.port);
            },
            [](const QString&) {}, [](const QString& e) { say(QStringLiteral("browsing failed: ") + e); });
    }
    // Returns 0 for success or an expected refusal, 1 for counted failures, 3 for a lost link and
    // 4 for a timeout. Code 2, for a missing identity, is returned earlier.
    return app.exec();
}
