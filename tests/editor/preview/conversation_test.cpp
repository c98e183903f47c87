// The editor's end of the preview conversation over the loopback: a device connects,
// pairs, picks a project and asks for its assets. The device here is a bare link that
// speaks the packet format.

#include <platform/foundation/archiver.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/preview/QVENetworkManager.h>
#include <editor/preview/QVEPreviewAssetCollector.h>
#include <editor/preview/QVEPreviewLinker.h>
#include <editor/preview/QVEPreviewPacket.h>
#include <editor/project/QVEUsageLog.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <platform/peer/avahidiscovery.h>
#include <platform/peer/connection.h>
#include <platform/peer/loopbackdiscovery.h>
#include <tests/support/mainqueuewait.h>
#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

namespace {

// Stands for the device by recording what arrives. Packets and file names are kept in order of
// arrival, and the tests run the event loop until these lists reach an expected size. The identity
// can be replaced before connecting, to come back as a device already known.
struct Device {
    peer::Identity identity = *peer::Identity::generate("Device");
    peer::Connection* link = nullptr;
    QList<QVEPreviewPacketRef> packets;
    QStringList files;
    bool closed = false;
    bool paired = false;

    // The link goes while the lists and flags are still alive, because its handlers write to them
    // through this object.
    ~Device() { delete link; }
    void connect(quint16 port, const peer::DiscoveryInfo& info = {{"os", "iOS"}, {"device", "iPad"}, {"screen", ""}}) {
        link = peer::Connection::connectTo("127.0.0.1", port, identity, {identity.fingerprint(), "Test Device"}, info);
        link->setAcceptsResources(true);
        // The device agrees to pair at once, so the outcome of a pairing rests on the editor's
        // answer alone.
        QObject::connect(link, &peer::Connection::helloReceived, [this] { link->answerPairing(true); });
        QObject::connect(link, &peer::Connection::paired, [this] { paired = true; });
        QObject::connect(link, &peer::Connection::closed, [this] { closed = true; });
        // Every message adds an entry, even one that decodes to null. The packet count thus equals
        // the number of messages received, and kinds() reports a null entry as undefined.
        QObject::connect(link, &peer::Connection::dataReceived,
                         [this](const QByteArray& d) { packets << QVEPreviewPacket::fromArchivedData(d); });
        // Files come over the link as resources, apart from the packets. Their names are kept and
        // the received copies are not looked at.
        QObject::connect(link, &peer::Connection::resourceReceived,
                         [this](const QString& name, const QString&) { files << name; });
    }
    void send(QVEPacketType type, const QVariant& content) {
        link->sendData(QVEPreviewPacket::make(type, content)->archivedData());
    }
    QList<QVEPacketType> kinds() const {
        QList<QVEPacketType> k;
        for (const auto& p : packets) k << (p ? p->type() : QVEPacketType::undefined);
        return k;
    }
};

// Runs the editor's network manager and its linker against a copy of the sample project. The
// callbacks given to the manager read open and acceptPairing when they are called, so a test can
// change either in the middle of a conversation.
class PreviewConversation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(scratch.filePath("project")));
        // The tests work on a copy, which leaves the sample itself as it is.
        copyFolder(QUILLON_SAMPLE_PROJECT, scratch.filePath("project/Sample.pmp"));
        QVEDesktopAssetManager::setDefaultEditorImagesFolder(QUILLON_EDITOR_IMAGES);
        // Scenes hold dialogue: the runtime's classes must be known before they are read.
        QVEPreviewPacket::registerClasses();
        project = openProject(scratch.filePath("project/Sample.pmp"));
        // The manager asks for the open projects through this callback and cannot notice by itself
        // that the list changed. A test that alters open has to call openProjectsChanged()
        // afterwards.
        manager.setOpenProjects([this] { return open; });
        open = {project};
        manager.setAudioCacheDirectory(QUrl::fromLocalFile(scratch.filePath("audio/")));
        // The factory has to be set before begin(), after which the linker is in use. Loopback
        // discovery and the local address keep the conversation on this machine, and the identity
        // goes into the scratch folder.
        manager.setLinkerFactory([this] {
            QVEPreviewLinker::Options options;
            options.discovery = std::make_shared<peer::LoopbackDiscovery>();
            options.identityFolder = scratch.filePath("identity");
            options.listenAddress = QHostAddress::LocalHost;
            return std::make_unique<QVEPreviewLinker>(options);
        });
        manager.setPairingHandler(
            [this](const QVEPeer& p, const QString& code, QObject*, std::function<void(bool)> answer) {
                // Each question is noted as the device's name, a space and the pairing code, then
                // answered within the same call.
                asked << p.id.displayName + " " + code;
                answer(acceptPairing);
            });
        manager.begin();
        // Starts each test without remembered devices, so that a first connection always leads to
        // a pairing question.
        manager.linker().forgetPairedDevices();
    }

    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        // Leaving out "." and ".." is what ends the recursion; with them the function would call
        // itself on the same folder again and again. The target folder is made first because
        // QFile::copy does not create folders.
        for (const QFileInfo& e : QDir(from).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
            if (e.isDir())
                copyFolder(e.filePath(), QDir(to).filePath(e.fileName()));
            else
                QFile::copy(e.filePath(), QDir(to).filePath(e.fileName()));
        }
    }

    // Connects, pairs and picks the project; the device then holds the configuration and both lists.
    void connectAndChoose(Device& device) {
        device.connect(manager.linker().port());
        // The wait also ends when the link closes, so a refused device fails at the next check
        // instead of using up the whole wait.
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 1 || device.closed; }));
        ASSERT_EQ(device.kinds(), QList<QVEPacketType>{QVEPacketType::projectList});
        const QVariantList urls = device.packets[0]->content().toList();
        ASSERT_EQ(urls.size(), 1);
        // The device chooses by sending back the list it was offered. It holds one project here,
        // so the choice is clear.
        device.send(QVEPacketType::projectList, urls);
        // The choice adds three packets to the project list: the configuration, the thumbnail list
        // and the main list. Tests that use this helper count on from 4.
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 4; }));
    }

    // Unpacks the asset list in packet i. After connectAndChoose, packet 2 holds the thumbnails
    // and packet 3 the main list.
    QList<QVEAssetAbstractRef> listAt(const Device& d, int i) const {
        QList<QVEAssetAbstractRef> list;
        for (const QVariant& m : d.packets[i]->content().value<foundation::VariantSet>().members)
            list << foundation::unboxObjectAs<QVEAssetAbstract>(m);
        return list;
    }

    // Declared before the manager and the project, the folder is destroyed after them and is there
    // as long as they may use it.
    QTemporaryDir scratch;
    QVEProjectDocumentRef project;
    QList<QVEProjectDocumentRef> open;
    QVENetworkManager manager;
    QStringList asked;
    bool acceptPairing = true;
};

TEST_F(PreviewConversation, ADeviceIsPairedOfferedProjectsByNameAndSentWhatItAsksFor) {
    Device device;
    connectAndChoose(device);
    ASSERT_EQ(asked.size(), 1);
    // Both ends must show the same code, since comparing the two is how a person knows which
    // device is asking.
    EXPECT_TRUE(asked[0].endsWith(device.link->pairingCode()));
    // Offered by name and token, never by path.
    const QUrl offered = device.packets[0]->content().toList().value(0).toUrl();
    EXPECT_EQ(offered.scheme(), "quil-project");
    EXPECT_EQ(offered.fragment(), "Sample");
    EXPECT_FALSE(offered.toString().contains(scratch.path()));

    EXPECT_EQ(device.kinds(), (QList<QVEPacketType>{QVEPacketType::projectList, QVEPacketType::storyConfiguration,
                                                    QVEPacketType::assetList, QVEPacketType::assetList}));
    EXPECT_EQ(manager.statusText(), "Test Device: Sample");
    EXPECT_TRUE(foundation::unboxObjectAs<QFNStoryParameters>(device.packets[1]->content()));
    const auto thumbnails = listAt(device, 2);
    const auto main = listAt(device, 3);
    ASSERT_EQ(thumbnails.size(), project->assetManager()->scenesManager()->allModels().size());
    for (const auto& t : thumbnails) {
        EXPECT_EQ(t->type(), QVEAssetType::thumbnail);
        EXPECT_TRUE(t->uniqueID().endsWith("-thumb"));
    }

    // Ask for every entry, one with a name that leaves its folder, one twice.
    foundation::VariantSet request;
    // Models come back as packets and are merely counted; the other entries come back as files and
    // are collected by name. An entry without a modification date has nothing to send, so it is
    // not expected.
    QSet<QString> expected;
    int models = 0;
    for (const auto& a : thumbnails + main) {
        request.members << foundation::boxObject(a);
        if (a->type() == QVEAssetType::model)
            ++models;
        else if (a->modificationDate())
            expected.insert(a->uniqueID());
    }
    // None of these three names goes into the expected set, so the comparison below would fail if
    // one of them were delivered.
    request.members << foundation::boxObject(QVEAssetAbstract::make("../Story", QVEAssetType::png));
    request.members << foundation::boxObject(QVEAssetAbstract::make("../../x-thumb", QVEAssetType::thumbnail));
    request.members << foundation::boxObject(QVEAssetAbstract::make("nothing", QVEAssetType::unspecified));
    device.send(QVEPacketType::assetList, QVariant::fromValue(request));
    // Waits for both kinds of answer: the first four packets plus one for each model, and the
    // files. Comparing sets leaves the order of arrival and repeated files out of account.
    ASSERT_TRUE(testsupport::runEventsUntil([&] {
        return device.packets.size() == 4 + models &&
               QSet<QString>(device.files.begin(), device.files.end()) == expected;
    }));
    for (int i = 4; i < device.packets.size(); ++i) EXPECT_EQ(device.packets[i]->type(), QVEPacketType::model);
    EXPECT_FALSE(device.files.contains("../Story"));
    // A request that cannot be met is passed over and the link stays open, unlike data that is no
    // packet at all, which closes it.
    EXPECT_FALSE(device.closed);
}

// Each send of the project is one usage event with the project's statistics, also when a device
// answers with no list and is sent everything again.
TEST_F(PreviewConversation, EverySendOfTheProjectWritesItsUsageEvent) {
    QVEUsageLog log(scratch.filePath("state/usage.jsonl"));
    // The sink must be in place before the device connects, because connectAndChoose already
    // causes the first send.
    manager.setUsageEventSink(log.sink());
    Device device;
    connectAndChoose(device);
    device.send(QVEPacketType::assetList, QStringLiteral("no list"));
    // A string where a list belongs brings the configuration and both lists again: 4 + 3 = 7
    // packets.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 7; }));

    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming drops the final line break, which would otherwise count as an empty third line.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // Both sides are compared as QVariantMap, which sorts its keys, so the order in which the
    // snapshot or the log holds them does not matter.
    const QVariantMap statistics = [&] {
        QVariantMap m;
        const auto d = project->generateSnapshot().toDictionary();
        for (auto it = d.cbegin(); it != d.cend(); ++it) m.insert(it.key(), it.value());
        return m;
    }();
    // Makes sure that the sample yields real numbers, so that the comparison below cannot pass on
    // empty statistics.
    ASSERT_GT(statistics.value("Number of Scenes").toInt(), 0);
    for (const QByteArray& line : lines) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        EXPECT_EQ(event["event"].toString(), "Project");
        QVariantMap properties = event["properties"].toObject().toVariantMap();
        // Taking the activity out leaves just the statistics, whose keys must then match exactly.
        // Their values are compared as integers because JSON has a single number type.
        EXPECT_EQ(properties.take("Activity").toString(), "Mobile Preview");
        ASSERT_EQ(properties.keys(), statistics.keys());
        for (const QString& key : statistics.keys())
            EXPECT_EQ(properties.value(key).toLongLong(), statistics.value(key).toLongLong()) << key.toStdString();
    }
}

TEST_F(PreviewConversation, ARefusedDeviceGetsNothingAndAPairedOneIsNotAskedAgain) {
    acceptPairing = false;
    Device refused;
    refused.connect(manager.linker().port());
    // The device itself agreed to pair, so it is the editor's refusal that closes the link.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return refused.closed; }));
    EXPECT_TRUE(refused.packets.isEmpty());
    EXPECT_FALSE(manager.linker().pairedDevices().contains(refused.identity.fingerprint()));

    acceptPairing = true;
    Device first;
    connectAndChoose(first);
    first.link->close();
    // The editor must have dropped the old link before the same identity connects again, or the
    // two connections would overlap.
    ASSERT_TRUE(testsupport::runEventsUntil([&] {
        return !manager.linker().connectionForPeer({first.identity.fingerprint(), {}});
    }));
    const int askedBefore = asked.size();
    Device again;
    // The same identity has the same fingerprint, and by that the editor knows a paired device. It
    // is set before connecting because the connection is made with it.
    again.identity = first.identity;
    again.connect(manager.linker().port());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return again.packets.size() == 1; }));
    EXPECT_EQ(asked.size(), askedBefore);
    // Reconnected without a choice: the list again, not the project.
    EXPECT_EQ(again.kinds(), QList<QVEPacketType>{QVEPacketType::projectList});
}

TEST_F(PreviewConversation, AForgottenDeviceLosesItsLinkAndIsAskedAgain) {
    Device first;
    connectAndChoose(first);
    // Forgetting works at once on a live link, not just at the next connection.
    manager.linker().forgetPairedDevices();
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return first.closed; }));
    const int askedBefore = asked.size();
    Device again;
    again.identity = first.identity;
    again.connect(manager.linker().port());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return again.packets.size() == 1; }));
    // The identity is unchanged, so the one further question comes from the lost pairing and not
    // from a new device.
    EXPECT_EQ(asked.size(), askedBefore + 1);
}

TEST_F(PreviewConversation, AForgedPacketClosesOnlyItsLink) {
    Device forger, other;
    connectAndChoose(other);
    forger.connect(manager.linker().port());
    // The forger pairs properly and is offered the projects, so it is the bad data that closes its
    // link and not a failed pairing.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return forger.packets.size() == 1; }));
    forger.link->sendData("this is no archive");
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return forger.closed; }));
    // The other device is still served.
    other.send(QVEPacketType::assetList, QVariant());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return other.packets.size() == 7; }));
    EXPECT_FALSE(other.closed);
}

TEST_F(PreviewConversation, ChoicesThatNameNoOpenProjectAndClosedProjectsGetTheListAgain) {
    Device device;
    connectAndChoose(device);
    // An empty choice, an unknown token with the right name, and the path of the project that is
    // in fact open: a path does not count as a choice. Each brings the list once more, taking the
    // packets from 4 to 7.
    for (const QVariantList& choice : {QVariantList{}, QVariantList{QUrl("quil-project:nope#Sample")},
                                       QVariantList{QUrl::fromLocalFile(project->projectURL().toLocalFile())}}) {
        const qsizetype before = device.packets.size();
        device.send(QVEPacketType::projectList, choice);
        ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == before + 1; }));
        EXPECT_EQ(device.packets.last()->type(), QVEPacketType::projectList);
    }
    // Chosen again, then closed: the device is told the list without it.
    device.send(QVEPacketType::projectList, device.packets.last()->content().toList());
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 10; }));
    open.clear();
    manager.openProjectsChanged();
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 11; }));
    EXPECT_EQ(device.packets.last()->type(), QVEPacketType::projectList);
    EXPECT_TRUE(device.packets.last()->content().toList().isEmpty());
    // Its requests are no longer answered from the closed project.
    foundation::VariantSet request;
    request.members << foundation::boxObject(listAt(device, 3).first());
    device.send(QVEPacketType::assetList, QVariant::fromValue(request));
    // The empty choice serves as a marker. Its reply is packet 12, right after the list sent on
    // closing, so the asset request before it has brought no packet.
    device.send(QVEPacketType::projectList, QVariantList{});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.packets.size() == 12; }));
    EXPECT_EQ(device.packets.last()->type(), QVEPacketType::projectList);
    EXPECT_TRUE(device.files.isEmpty());
}

TEST_F(PreviewConversation, TwoRequestsForOneSoundConvertItOnce) {
    Device device;
    connectAndChoose(device);
    QVEAssetAbstractRef sound;
    for (const auto& a : listAt(device, 3))
        if (a->type() == QVEAssetType::caf) sound = a;
    ASSERT_TRUE(sound);
    foundation::VariantSet request;
    request.members << foundation::boxObject(sound);
    // The two requests go out without a wait between them, so the second can arrive while the
    // first conversion is still running. Each gets its own file, but they share one conversion.
    device.send(QVEPacketType::assetList, QVariant::fromValue(request));
    device.send(QVEPacketType::assetList, QVariant::fromValue(request));
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.files.size() == 2; }));
    EXPECT_EQ(device.files, (QStringList{sound->uniqueID(), sound->uniqueID()}));
    EXPECT_EQ(manager.audioConversionCount(), 1);
    // A third after it finished is sent from the finished file.
    device.send(QVEPacketType::assetList, QVariant::fromValue(request));
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return device.files.size() == 3; }));
    EXPECT_EQ(manager.audioConversionCount(), 1);
}

// The asset lists a project offers each kind of device.
TEST_F(PreviewConversation, ImagesFollowTheDeviceKindAndItsFallback) {
    // Counts the pictures in the main list that the project would offer the given device.
    auto pngs = [&](const QVEDevice& d) {
        int n = 0;
        const QVEAssetList list = QVEPreviewAssetCollector(*project, d).mainAssetList();
        for (const auto& a : list.entries())
            if (a->type() == QVEAssetType::png) ++n;
        return n;
    };
    // The sample's pictures are all plain iPad ones.
    const int all = pngs({QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1});
    EXPECT_GT(all, 0);
    // An iPhone falls back to the plain iPad pictures and gets the full number. An iPad at x2 and
    // a TV have no such fallback here and get none.
    EXPECT_EQ(pngs({QVEOperatingSystem::iOS, QVEDeviceIdiom::iPhone, QVEScreenDensity::x3}), all);
    EXPECT_EQ(pngs({QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x2}), 0);
    EXPECT_EQ(pngs({QVEOperatingSystem::tvOS, QVEDeviceIdiom::tv, QVEScreenDensity::x1}), 0);
    // There is no device type for an iPad at x3, so the result is empty and not the nearest match.
    EXPECT_FALSE(QVEPreviewAssetCollector::deviceTypeForDevice(
        {QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x3}));
}

TEST_F(PreviewConversation, ScenesListWhatTheyNeedAndUnsavedOnesAreDatedNow) {
    const QVEDevice ipad{QVEOperatingSystem::iOS, QVEDeviceIdiom::iPad, QVEScreenDensity::x1};
    QVEPreviewAssetCollector collector(*project, ipad);
    // The asset list is kept in a variable, so that the entries stay valid even if they refer into
    // it.
    const QVEAssetList assets = collector.mainAssetList();
    const auto& list = assets.entries();
    ASSERT_GE(list.size(), 2);
    // Both buttons first; the editor has pictures for them, so every scene needs them.
    EXPECT_EQ(list[0]->uniqueID(), project->backButtonImageName());
    EXPECT_EQ(list[1]->uniqueID(), project->nextButtonImageName());
    QSet<QString> required, offeredPictures;
    QVEAssetAbstractRef scene;
    for (const auto& a : list) {
        if (a->type() == QVEAssetType::model) {
            scene = a;
            for (const QString& id : a->requiredIDs().value_or(QStringList())) required.insert(id);
            EXPECT_TRUE(a->requiredIDs()->contains(project->backButtonImageName()));
        }
        if (a->type() == QVEAssetType::png) offeredPictures.insert(a->uniqueID());
    }
    ASSERT_TRUE(scene);
    // True when every picture offered is needed by at least one scene.
    EXPECT_TRUE(required.contains(offeredPictures));
    EXPECT_TRUE(scene->modificationDate());

    const QDateTime before = QDateTime::currentDateTimeUtc();
    // The scene is reported as changed but not saved, so the date of its file would be too old.
    // The second allowed below covers a date cut to whole seconds.
    project->didChangeModel(project->assetManager()->sceneForID(scene->uniqueID()));
    const auto dated = collector.modificationDateForModelID(scene->uniqueID());
    ASSERT_TRUE(dated);
    EXPECT_GE(*dated, before.addSecs(-1));

    // Translated identifiers in the required lists; the entries keep their own.
    const QString picture = *offeredPictures.begin();
    // The map replaces identifiers in the required lists: the chosen picture must turn up there as
    // "translated" and no longer under its own name. Any offered picture will do, since each was
    // just shown to be required.
    QVEPreviewAssetCollector translating(*project, ipad, {{picture, "translated"}});
    bool translatedSeen = false;
    const QVEAssetList translated = translating.mainAssetList();
    for (const auto& a : translated.entries()) {
        if (a->type() != QVEAssetType::model) continue;
        // One scene with the new name is enough, as not every scene has to use this picture.
        if (a->requiredIDs()->contains("translated")) translatedSeen = true;
        EXPECT_FALSE(a->requiredIDs()->contains(picture));
    }
    EXPECT_TRUE(translatedSeen);
}

// The device program of tools/, run against this editor end over a direct address.
TEST_F(PreviewConversation, TheDeviceProgramReceivesAndChecksTheWholeProject) {
    const QString out = scratch.filePath("bundle");
    QProcess peerProgram;
    peerProgram.setProcessChannelMode(QProcess::MergedChannels);
    peerProgram.start(QUILLON_PREVIEW_PEER, {"--connect", QStringLiteral("127.0.0.1:%1").arg(manager.linker().port()),
                                             "--out", out, "--check", project->projectURL().toLocalFile(),
                                             "--editor-images", QUILLON_EDITOR_IMAGES, "--timeout", "100"});
    // The editor end answers from this process's event loop, so the wait has to keep that loop
    // running; a blocking wait for the program would leave it without replies.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return peerProgram.state() == QProcess::NotRunning; }));
    const QString output = QString::fromUtf8(peerProgram.readAll());
    EXPECT_EQ(peerProgram.exitCode(), 0) << output.toStdString();
    // The line break before OK means that the word must begin a line, not just occur somewhere in
    // the output.
    EXPECT_TRUE(output.contains("\nOK")) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "/ProjectConfig.config"));
    EXPECT_EQ(asked.size(), 1);
}

} // namespace

// Discovery through the system's DNS-SD daemon, which the test command starts when it may.
TEST(PreviewDevicePeer, FindsTheEditorThroughDnsSd) {
    // Run by scripts/with-avahi (its own test), which sees to the daemon.
    if (!qEnvironmentVariableIsSet("QUILLON_WITH_AVAHI")) GTEST_SKIP() << "run through scripts/with-avahi";
    QString why;
    // Without a daemon there is nothing to discover through, so the test is skipped and gives the
    // reason written into why.
    if (!peer::AvahiDiscovery::daemonAnswers(&why)) GTEST_SKIP() << "no DNS-SD daemon: " << why.toStdString();
    QTemporaryDir scratch;
    QVEPreviewPacket::registerClasses();
    auto project = openProject(QUILLON_SAMPLE_PROJECT);
    QVENetworkManager manager;
    manager.setOpenProjects([&] { return QList<QVEProjectDocumentRef>{project}; });
    manager.setAudioCacheDirectory(QUrl::fromLocalFile(scratch.filePath("audio/")));
    // No discovery is set, unlike in the fixture above, so the linker keeps its default one. No
    // listening address is given either.
    manager.setLinkerFactory([&] {
        QVEPreviewLinker::Options options;
        options.identityFolder = scratch.filePath("identity");
        return std::make_unique<QVEPreviewLinker>(options);
    });
    // Nobody is there to compare codes, so every device is accepted.
    manager.setPairingHandler(
        [](const QVEPeer&, const QString&, QObject*, std::function<void(bool)> answer) { answer(true); });
    manager.begin();
    QProcess peerProgram;
    peerProgram.setProcessChannelMode(QProcess::MergedChannels);
    // The program gets the editor's identifier but no address, so it has to find the address by
    // discovery. The identifier picks out this editor should others be announced as well.
    peerProgram.start(QUILLON_PREVIEW_PEER, {"--out", scratch.filePath("bundle"), "--editor",
                                             manager.linker().localPeerID().identifier, "--timeout", "100"});
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return peerProgram.state() == QProcess::NotRunning; }));
    const QString output = QString::fromUtf8(peerProgram.readAll());
    EXPECT_EQ(peerProgram.exitCode(), 0) << output.toStdString();
    // Shows that the link came about through discovery, which a successful exit alone would not
    // tell.
    EXPECT_TRUE(output.contains("found editor")) << output.toStdString();
    EXPECT_TRUE(output.contains("\nOK")) << output.toStdString();
}
