/*
 * Checks scene documents on their way from files to models: asset lookup by identifier, archive
 * reading under current and older class names, opening through the main queue, and refusal of
 * documents that are too large or hold themselves. Most tests build a model in memory, archive it
 * to bytes or to a file in a temporary directory, read it back and compare. The fixture registers
 * the model classes before each test, since archives name their classes, and cancels main queue
 * work before and after, so no callback crosses from one test into the next. The device profile is
 * process-wide state that the fixture sets back to the tablet.
 */
#include "archive_support.h"

#include <platform/foundation/bundle.h>
#include <platform/foundation/device.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/foundation/registry.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNActivityLogger.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <tests/support/mainbundle.h>
#include <tests/support/mainqueuewait.h>

#include <chrono>
#include <limits>
#include <thread>

using foundation::KeyedArchiver;

namespace {

using testsupport::runMainQueueUntil;

// For a page offset with one infinite coordinate, which has to be told apart from the unspecified
// offset.
const double kInf = std::numeric_limits<double>::infinity();

// The main bundle while it lives, with files under Assets.
class AssetBundle : public testsupport::TemporaryMainBundle {
public:
    // A failed write is recorded as a test failure, but the ASSERT returns from this method alone
    // and the calling test goes on.
    void add(const QString& name, const QByteArray& bytes = "x") const {
        ASSERT_TRUE(write(QStringLiteral("Assets/") + name, bytes));
    }
    // The bundle's own directory, one level above Assets, where a test can place a file that lies
    // outside the assets.
    QString root() const { return path(); }
};

// An empty URL gives an empty name, so a lookup that found nothing can be compared with "" in the
// same table as the hits.
QString fileOf(const QUrl& url) { return QFileInfo(url.toLocalFile()).fileName(); }

class SceneDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFNRegisterModelClasses();
        // Work left in the queue by an earlier test could call into locals that no longer exist.
        foundation::MainQueue::main().cancelAll();
    }
    void TearDown() override {
        // The completion handlers in these tests capture locals by reference, so none may run
        // after its test has returned.
        foundation::MainQueue::main().cancelAll();
        foundation::Device::overrideForTesting(foundation::DeviceProfile::tablet());
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Asset source

TEST_F(SceneDocumentTest, AssetsAreFoundByIdentifierAndExtensionInTheirOrderOfPreference) {
    AssetBundle bundle;
    for (const char* name : {"both.png", "both.jpg", "jpgonly.jpg", "v1.mov", "v1.mpeg", "v2.mp4", "v2.mov", "v3.mpeg",
                             "song.caf", "song.mp3"})
        bundle.add(QString::fromLatin1(name));
    // Created after the files are written, so they are in place whenever the manager looks.
    QFNMobileAssetManager assets;
    // The pairs give the order: png before jpg, mp4 before mov before mpeg, caf before mp3. For
    // example v1 has mov and mpeg and answers mov, while v2 has mp4 and mov and answers mp4. An
    // identifier with files of another kind alone, such as "both" asked for as a video, finds
    // nothing.
    struct Case {
        QUrl found;
        const char* expected;
    } cases[] = {
        {assets.imageURLForID(QStringLiteral("both"), 1, 2.0), "both.png"},
        {assets.imageURLForID(QStringLiteral("jpgonly"), 0, 1.0), "jpgonly.jpg"},
        {assets.imageURLForID(QStringLiteral("missing"), 0, 1.0), ""},
        {assets.videoURLForID(QStringLiteral("v1")), "v1.mov"},
        {assets.videoURLForID(QStringLiteral("v2")), "v2.mp4"},
        {assets.videoURLForID(QStringLiteral("v3")), "v3.mpeg"},
        {assets.videoURLForID(QStringLiteral("both")), ""},
        {assets.audioURLForID(QStringLiteral("song")), "song.caf"},
        {assets.modelURLForID(QStringLiteral("song")), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fileOf(c.found), QString::fromLatin1(c.expected));
    // The table compares file names alone; this checks that the full path lies inside the bundle.
    EXPECT_TRUE(assets.imageURLForID(QStringLiteral("both"), 0, 1.0).toLocalFile().startsWith(bundle.root()));
}

TEST_F(SceneDocumentTest, IdentifiersThatAreNotPlainNamesFindNothing) {
    AssetBundle bundle;
    // Files that a path-like identifier would reach if it were used as a path.
    bundle.add(QStringLiteral("inner.png"));
    QDir(bundle.root()).mkpath(QStringLiteral("Assets/a"));
    bundle.add(QStringLiteral("a/b.png"));
    // Lies beside Assets, just where "../x" with .png added would lead.
    QFile outside(QDir(bundle.root()).filePath(QStringLiteral("x.png")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The file an empty identifier would reach if the extension were simply appended to it.
    bundle.add(QStringLiteral(".png"));

    QFNMobileAssetManager assets;
    // Covers a step upwards, both kinds of slash, the null and the empty string, and control
    // characters inside an otherwise plain name.
    for (const QString& id :
         {QStringLiteral("../x"), QStringLiteral("a/b"), QString(), QStringLiteral(""), QStringLiteral(".."),
          QStringLiteral("a\\b"), QStringLiteral("inner\n"), QStringLiteral("in\x01ner")}) {
        EXPECT_TRUE(assets.imageURLForID(id, 0, 1.0).isEmpty()) << id.toStdString();
        EXPECT_TRUE(assets.videoURLForID(id).isEmpty());
        EXPECT_TRUE(assets.modelURLForID(id).isEmpty());
        // The loaders that return objects must refuse the same identifiers as the URL lookups,
        // here with null.
        EXPECT_EQ(assets.modelForID(id), nullptr);
        EXPECT_EQ(assets.textureWithImageNamed(id, 0, 1.0), nullptr);
    }
    // The counter-check: a plain name does find its file, so the misses above come from the
    // identifiers and not from an empty bundle.
    EXPECT_FALSE(assets.imageURLForID(QStringLiteral("inner"), 0, 1.0).isEmpty());
}

TEST_F(SceneDocumentTest, ModelForIDAnswersOnlyModels) {
    AssetBundle bundle;
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Forest"));
    bundle.add(QStringLiteral("scene.aro"), KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene)));
    // A well-formed archive whose root is a string, so decoding can succeed and the answer must
    // still be null.
    bundle.add(QStringLiteral("text.aro"), KeyedArchiver::archivedDataWithRootObject(QVariant(QStringLiteral("hi"))));
    // Begins like a binary property list but has no valid content after that.
    bundle.add(QStringLiteral("broken.aro"), QByteArray("bplist00 not really"));
    // A class outside the model's allow-list is refused.
    bundle.add(QStringLiteral("foreign.aro"),
               KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(std::make_shared<ProbeObject>())));

    QFNMobileAssetManager assets;
    auto found = std::dynamic_pointer_cast<QFNSceneModel>(assets.modelForID(QStringLiteral("scene")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), QStringLiteral("Forest"));
    // The document ID travels in the archive, so the model read back counts as the same document
    // and gets no new ID.
    EXPECT_EQ(found->documentID(), scene->documentID());
    for (const char* id : {"text", "broken", "foreign", "missing"})
        EXPECT_EQ(assets.modelForID(QString::fromLatin1(id)), nullptr) << id;
}

// ---------------------------------------------------------------------------
// Scene model

TEST_F(SceneDocumentTest, AlignmentNamesMapToTheirNumbersAndEverythingElseIsCentred) {
    // The number of a name is its place in the list plus one: Left is 1 and Custom is 4.
    EXPECT_EQ(QFNSceneModel::horizontalAlignmentNames(), (QStringList{"Left", "Center", "Right", "Custom"}));
    EXPECT_EQ(QFNSceneModel::verticalAlignmentNames(), (QStringList{"Top", "Middle", "Bottom", "Custom"}));
    struct Case {
        QString name;
        quint64 horizontal, vertical;
    } cases[] = {
        {"Left", 1, 2},   {"Center", 2, 2}, {"Right", 3, 2},   {"Custom", 4, 4}, {"Top", 2, 1},
        {"Middle", 2, 2}, {"Bottom", 2, 3}, {QString(), 2, 2}, {"", 2, 2},       {"left", 2, 2},
    };
    // Each name goes through both lookups. "Top" means nothing horizontally and gives 2 there but
    // 1 vertically, and "left" gives 2 because case matters.
    for (const Case& c : cases) {
        EXPECT_EQ(QFNSceneModel::horizontalAlignmentForName(c.name), c.horizontal) << c.name.toStdString();
        EXPECT_EQ(QFNSceneModel::verticalAlignmentForName(c.name), c.vertical) << c.name.toStdString();
    }
}

namespace {

// Starts as a page with nothing set: alignment 0 on both axes and the unspecified offset, the
// values that a scene may fill in.
struct FakePage : QFNScenePage {
    quint64 h = 0, v = 0;
    foundation::Point o = QFNDeviceOffsetUnspecified;
    quint64 horizontalAlignment() const override { return h; }
    void setHorizontalAlignment(quint64 a) override { h = a; }
    quint64 verticalAlignment() const override { return v; }
    void setVerticalAlignment(quint64 a) override { v = a; }
    foundation::Point offset() const override { return o; }
    void setOffset(const foundation::Point& p) override { o = p; }
};

} // namespace

TEST_F(SceneDocumentTest, ScenePropertiesFillOnlyWhatThePageHasNotSet) {
    QFNSceneModel scene;
    // The horizontal name stays unset, so the centre value 2 is expected wherever the page has no
    // horizontal alignment of its own.
    scene.setVerticalAlignmentName(QStringLiteral("Bottom"));
    scene.setCustomOffset({10, 20});
    scene.setCustomOffsetPhone({-1, -2});
    scene.setCustomOffsetTV({100, 200});
    // The flags work per axis. Phone x and TV y are active, so the phone's y of -2 and the TV's x
    // of 100 must not appear in any result.
    scene.setCustomOffsetPhoneXActive(true);
    scene.setCustomOffsetTVYActive(true);

    // On the phone x is -1 from the phone offset and y is 20 from the general one. On the TV x is
    // 10 from the general offset and y is 200 from its own.
    struct Case {
        foundation::DeviceProfile device;
        quint64 pageH, pageV;
        foundation::Point pageOffset;
        quint64 h, v;
        foundation::Point offset;
    } cases[] = {
        // No horizontal name: centred; the phone takes x only from its own offset.
        {foundation::DeviceProfile::phone(), 0, 0, QFNDeviceOffsetUnspecified, 2, 3, {-1, 20}},
        {foundation::DeviceProfile::tv(), 0, 0, QFNDeviceOffsetUnspecified, 2, 3, {10, 200}},
        // A tablet ignores the per-device offsets whatever their flags.
        {foundation::DeviceProfile::tablet(), 0, 0, QFNDeviceOffsetUnspecified, 2, 3, {10, 20}},
        // What the page has is kept; one infinite coordinate is a set offset.
        {foundation::DeviceProfile::phone(), 1, 4, {5, 6}, 1, 4, {5, 6}},
        {foundation::DeviceProfile::phone(), 0, 1, {kInf, 0}, 2, 1, {kInf, 0}},
    };
    for (const Case& c : cases) {
        // Must come before the update, whose result depends on the device that is current at that
        // moment.
        foundation::Device::overrideForTesting(c.device);
        FakePage page;
        page.h = c.pageH;
        page.v = c.pageV;
        page.o = c.pageOffset;
        scene.updateSceneProperties(&page);
        EXPECT_EQ(page.h, c.h);
        EXPECT_EQ(page.v, c.v);
        // Exact: QPointF's own comparison is fuzzy and fails on infinities.
        EXPECT_EQ(page.o.x(), c.offset.x());
        EXPECT_EQ(page.o.y(), c.offset.y());
    }
    scene.updateSceneProperties(nullptr); // no page: nothing to do
}

TEST_F(SceneDocumentTest, OffsetComponentsReplaceOneCoordinateAndKeepTheOther) {
    QFNSceneModel scene;
    scene.setCustomOffset({1, 2});
    scene.setCustomOffsetY(7);
    // The phone offset was never set and starts at (0, 0), so changing x alone gives (3, 0).
    scene.setCustomOffsetPhoneX(3);
    // Setting by key must reach the same component setter: y becomes 9 and x stays 0.
    scene.setValueForKey(QVariant(9.0), QStringLiteral("customOffsetTVY"));
    EXPECT_EQ(scene.customOffset(), QPointF(1, 7));
    EXPECT_EQ(scene.customOffsetPhone(), QPointF(3, 0));
    EXPECT_EQ(scene.customOffsetTV(), QPointF(0, 9));
    EXPECT_EQ(scene.valueForKey(QStringLiteral("customOffsetX")).toDouble(), 1.0);
}

TEST_F(SceneDocumentTest, EverySceneKeyRoundTripsAndAbsentKeysReadAsDefaults) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Meadow"));
    scene->setHorizontalAlignmentName(QStringLiteral("Right"));
    scene->setVerticalAlignmentName(QStringLiteral("Top"));
    scene->setCustomOffset({1.5, -2.25});
    scene->setCustomOffsetPhone({3, 4});
    scene->setCustomOffsetTV({-5, 6.125});
    // The flags are true, false, false, true, so swapping the axes or the devices while reading or
    // writing would show.
    scene->setCustomOffsetPhoneXActive(true);
    scene->setCustomOffsetPhoneYActive(false);
    scene->setCustomOffsetTVXActive(false);
    scene->setCustomOffsetTVYActive(true);
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(QStringLiteral("Tree"));
    scene->setSubmodels(QFNModelSet{layer});

    auto back = roundTrip(scene);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), QStringLiteral("Meadow"));
    // Same ID after the round trip: reading restores the document's identity.
    EXPECT_EQ(back->documentID(), scene->documentID());
    EXPECT_EQ(back->horizontalAlignmentName(), QStringLiteral("Right"));
    EXPECT_EQ(back->verticalAlignmentName(), QStringLiteral("Top"));
    EXPECT_EQ(back->customOffset(), QPointF(1.5, -2.25));
    EXPECT_EQ(back->customOffsetPhone(), QPointF(3, 4));
    EXPECT_EQ(back->customOffsetTV(), QPointF(-5, 6.125));
    EXPECT_TRUE(back->customOffsetPhoneXActive());
    EXPECT_FALSE(back->customOffsetPhoneYActive());
    EXPECT_FALSE(back->customOffsetTVXActive());
    EXPECT_TRUE(back->customOffsetTVYActive());
    ASSERT_EQ(back->submodels().size(), 1);
    EXPECT_EQ(back->submodels().first()->name(), QStringLiteral("Tree"));
    EXPECT_TRUE(back->discourseBins().isEmpty());

    // An archive with the name as its one key, written under the model's class name, shows what
    // the reader fills in for the rest.
    auto bare = readArchive<QFNSceneModel>(archiveAs(QStringLiteral("QFNSceneModel"), [](KeyedArchiver& a) {
        a.encodeObject(QVariant(QStringLiteral("Bare")), QStringLiteral("name"));
    }));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->name(), QStringLiteral("Bare"));
    // Null and not merely empty: an absent name must read as never set.
    EXPECT_TRUE(bare->horizontalAlignmentName().isNull());
    EXPECT_TRUE(bare->verticalAlignmentName().isNull());
    EXPECT_EQ(bare->customOffsetTV(), QPointF(0, 0));
    EXPECT_FALSE(bare->customOffsetPhoneXActive());
    EXPECT_TRUE(bare->discourseBins().isEmpty());
    // An archive without a version reads as version 1.0.
    EXPECT_DOUBLE_EQ(bare->documentVersion(), 1.0);
}

TEST_F(SceneDocumentTest, DocumentsOfOlderVersionsReadUnderTheirLegacyClassNames) {
    const QStringList sceneNames{"QuillonMobileScene", "QFNMobileSceneModel", "QuillonDesktopScene",
                                 "QFNDesktopSceneModel"};
    const QStringList layerNames{"QuillonMobileSceneLayer", "QFNMobileSceneLayerModel", "QuillonDesktopSceneLayer",
                                 "QFNDesktopSceneLayerModel"};
    // The two lists run in parallel, so pass i pairs a scene name with the layer name of the same
    // family.
    for (int i = 0; i < sceneNames.size(); ++i) {
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setHorizontalAlignmentName(QStringLiteral("Left"));
        scene->setCustomOffsetPhone({7, 8});
        auto outer = std::make_shared<QFNSceneLayerModel>();
        outer->setName(QStringLiteral("Outer"));
        outer->setAlpha(0.25);
        auto inner = std::make_shared<QFNSceneLayerModel>();
        inner->setName(QStringLiteral("Inner"));
        inner->setScaledLocation({12, 34});
        // Layers are nested two deep and carry a group, an animation and a keyframe, so older
        // names must be resolved at each depth and not just for the root.
        outer->setSubmodels(QFNModelSet{inner});
        auto animation = std::make_shared<QFNAnimation>();
        animation->setAnimationType(QFNAnimationTypeAlpha);
        animation->addKeyframeWithValue(QVariant(0.5), 1.0);
        auto group = QFNActionGroup::actionWithActions({animation}, 1);
        inner->setActions(QFNActionSet{group});
        scene->setSubmodels(QFNModelSet{outer});

        KeyedArchiver archiver;
        // Makes the archiver write the old name in place of the current one, so the bytes look
        // like those of an older document while the objects in memory stay current.
        archiver.setClassName(sceneNames[i], &QFNSceneModel::staticMetaObject);
        archiver.setClassName(layerNames[i], &QFNSceneLayerModel::staticMetaObject);
        archiver.setClassName(QStringLiteral("QuillonAnimationGroup"), &QFNActionGroup::staticMetaObject);
        archiver.setClassName(QStringLiteral("QuillonAnimation"), &QFNAnimation::staticMetaObject);
        archiver.setClassName(QStringLiteral("QuillonAnimationAlphaKeyframe"),
                              &QFNAnimationAlphaKeyframe::staticMetaObject);
        archiver.encodeRootObject(foundation::boxObject(scene));
        const QByteArray data = archiver.encodedData();
        // Makes sure that the old name really is in the bytes; otherwise the test would pass by
        // reading a current archive.
        ASSERT_TRUE(data.contains(sceneNames[i].toLatin1()));

        foundation::Error error;
        auto back = readArchive<QFNSceneModel>(data, &error);
        ASSERT_TRUE(back) << error.toString().toStdString();
        EXPECT_EQ(back->horizontalAlignmentName(), QStringLiteral("Left"));
        EXPECT_EQ(back->customOffsetPhone(), QPointF(7, 8));
        // The lookup by name searches the whole tree: Inner lies below Outer and is still found
        // from the scene.
        auto readOuter = std::dynamic_pointer_cast<QFNSceneLayerModel>(back->modelNamed(QStringLiteral("Outer")));
        auto readInner = std::dynamic_pointer_cast<QFNSceneLayerModel>(back->modelNamed(QStringLiteral("Inner")));
        ASSERT_TRUE(readOuter && readInner) << layerNames[i].toStdString();
        EXPECT_DOUBLE_EQ(readOuter->alpha(), 0.25);
        EXPECT_EQ(readInner->scaledLocation(), QPointF(12, 34));
        ASSERT_EQ(readInner->actions().size(), 1);
        auto readGroup = std::dynamic_pointer_cast<QFNActionGroup>(readInner->actions().first());
        ASSERT_TRUE(readGroup);
        ASSERT_EQ(readGroup->memberActions().size(), 1);
        auto readAnimation = std::dynamic_pointer_cast<QFNAnimation>(readGroup->memberActions().first());
        ASSERT_TRUE(readAnimation);
        ASSERT_EQ(readAnimation->keyframes().size(), 1);
        // The keyframe class follows from the alpha animation type, and its older name must lead
        // back to that class.
        EXPECT_TRUE(std::dynamic_pointer_cast<QFNAnimationAlphaKeyframe>(readAnimation->keyframes().first()));
    }
    // Every name of the table is known, the group's older name included.
    for (const auto& [archived, current] : QFNSceneDocument::legacyClassNames())
        EXPECT_EQ(foundation::resolveClassName(archived), current) << archived.toStdString();
    EXPECT_EQ(foundation::resolveClassName(QStringLiteral("QFNAnimationGroup")), QStringLiteral("QFNActionGroup"));
}

// ---------------------------------------------------------------------------
// Documents

TEST_F(SceneDocumentTest, OpeningReadsOffTheMainThreadAndDeliversTheModelOnTheMainQueue) {
    QTemporaryDir dir;
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(QStringLiteral("Cave"));
    const QString path = dir.filePath(QStringLiteral("cave.aro"));
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(foundation::boxObject(scene), path));

    auto document = QFNSceneDocument::documentWithFileURL(QUrl::fromLocalFile(path));
    EXPECT_EQ(document->fileTypeExtension(), QStringLiteral("aro"));
    // The handler writes to these locals by reference, so the test has to wait for it before it
    // returns.
    int calls = 0;
    bool success = false;
    bool onMain = false;
    document->openWithCompletionHandler([&](bool ok) {
        ++calls;
        success = ok;
        onMain = foundation::MainQueue::isMainThread();
    });
    EXPECT_EQ(calls, 0); // never inside the call
    // The model stays null until the main queue delivers it, so nothing may rely on it right after
    // the open call.
    EXPECT_EQ(document->model(), nullptr);
    // The result arrives through the main queue, so the queue has to be run here; a plain wait on
    // this thread would block the delivery.
    runMainQueueUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(document->sceneModel());
    EXPECT_EQ(document->sceneModel()->name(), QStringLiteral("Cave"));
    // A successful opening leaves no error behind.
    EXPECT_FALSE(document->lastError());
}

TEST_F(SceneDocumentTest, OpeningFailsForMissingOrUnreadableFilesAndKeepsNoModel) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.aro"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
    file.close();
    const QString text = dir.filePath(QStringLiteral("text.aro"));
    // Readable as an archive, but its root is a string and not a model, so opening must fail on
    // the type.
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(QVariant(QStringLiteral("a string")), text));

    // Five ways to fail: no file, bytes that are no archive, an archive of something else, an
    // empty URL, and a URL that is not a local file.
    for (const QUrl& url :
         {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.aro"))), QUrl::fromLocalFile(garbage),
          QUrl::fromLocalFile(text), QUrl(), QUrl(QStringLiteral("https://example.invalid/scene.aro"))}) {
        auto document = QFNDocument::documentWithFileURL(url);
        int calls = 0;
        // Starts as true, so a false at the end can only have been written by the handler.
        bool success = true;
        document->openWithCompletionHandler([&](bool ok) {
            ++calls;
            success = ok;
        });
        runMainQueueUntil([&] { return calls > 0; });
        // One call per opening, for failures as well as for success.
        EXPECT_EQ(calls, 1) << url.toString().toStdString();
        EXPECT_FALSE(success);
        EXPECT_EQ(document->model(), nullptr);
        EXPECT_TRUE(document->lastError());
    }
    // Without a handler the failure still leaves the document as it was.
    auto quiet = QFNDocument::documentWithFileURL(QUrl::fromLocalFile(garbage));
    quiet->openWithCompletionHandler(nullptr);
    // With no handler to wait for, the error is the sign that the attempt has ended.
    runMainQueueUntil([&] { return bool(quiet->lastError()); });
    EXPECT_EQ(quiet->model(), nullptr);
}

TEST_F(SceneDocumentTest, ADocumentThatHasAModelAnswersWithoutReading) {
    // The path does not exist, so an attempt to read it would fail; the success reported below
    // shows that none was made.
    auto document = QFNDocument::documentWithFileURL(QUrl::fromLocalFile(QStringLiteral("/nonexistent/x.aro")));
    auto layer = std::make_shared<QFNSceneLayerModel>();
    document->setModel(layer);
    int calls = 0;
    document->openWithCompletionHandler([&](bool ok) {
        ++calls;
        EXPECT_TRUE(ok);
    });
    // Even with the model at hand the handler is not called inside the open call, so callers can
    // count on one order of events in both cases.
    EXPECT_EQ(calls, 0);
    // One drain is enough: the answer already waits in the queue, with no reading on another
    // thread before it.
    foundation::MainQueue::main().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(document->model(), layer);
}

// ---------------------------------------------------------------------------
// Activity logger

namespace {
// Keeps the type and name of an event and drops the other arguments, which is all the test
// compares.
struct RecordingLogger : QFNActivityLogger {
    QList<std::pair<quint64, QString>> events;
    void logEvent(quint64 type, const QString& name, const QString&, const QString&, const QVariantMap&) override {
        events.append({type, name});
    }
};
} // namespace

TEST_F(SceneDocumentTest, ActivityLoggerNamesEventTypesAndAnswersMemoryWarnings) {
    // The position in the list is the event type. Type 7, past the named ones, and the largest
    // 64-bit value both fall back to "System".
    const QStringList names{"Input", "Media", "Navigation", "System", "Purchase", "Promotion", "Account", "System"};
    for (int type = 0; type < names.size(); ++type)
        EXPECT_EQ(QFNActivityLogger::_eventIDforEventType(quint64(type)), names[type]);
    EXPECT_EQ(QFNActivityLogger::_eventIDforEventType(~0ull), QStringLiteral("System"));
    EXPECT_EQ(quillonLoggingContentViewControllerKey, QStringLiteral("Content View Controller"));
    EXPECT_EQ(quillonLoggingPreviouslyActiveSceneKey, QStringLiteral("Previously Active Scene"));
    EXPECT_TRUE(QFNActivityLogger::deviceID().isEmpty());

    RecordingLogger logger;
    logger._didReceiveMemoryWarning();
    ASSERT_EQ(logger.events.size(), 1);
    // The warning is logged as type 3, which the table above names "System".
    EXPECT_EQ(logger.events.first(), std::make_pair(quint64(3), QStringLiteral("Memory Warning")));

    auto shared = QFNActivityLogger::mainInstance();
    // Two calls give the same object, so state set through one reference is seen through the
    // other.
    EXPECT_EQ(shared, QFNActivityLogger::mainInstance());
    shared->setLastActiveContentGroup(QStringLiteral("Book"));
    // The group set just before must survive the warning.
    foundation::NotificationCenter::defaultCenter().post(foundation::ApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(QFNActivityLogger::mainInstance()->lastActiveContentGroup(), QStringLiteral("Book"));
}

TEST_F(SceneDocumentTest, DocumentsWhoseLayersHoldThemselvesAreRefused) {
    AssetBundle bundle;
    auto scene = std::make_shared<QFNSceneModel>();
    auto outer = std::make_shared<QFNSceneLayerModel>();
    auto inner = std::make_shared<QFNSceneLayerModel>();
    auto fine = std::make_shared<QFNSceneLayerModel>();
    scene->setSubmodels(QFNModelSet{fine, outer});
    outer->setSubmodels(QFNModelSet{inner});
    // Closes the loop: outer holds inner and inner holds outer, while fine is a harmless
    // neighbour.
    inner->setSubmodels(QFNModelSet{outer});
    // Archived while the loop still stands, since the check that follows cuts it.
    bundle.add(QStringLiteral("loop.aro"), KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene)));
    // With true the check also empties the submodels of a model found to hold itself. The loop is
    // made of shared references and would otherwise never be freed.
    EXPECT_TRUE(QFNModelTreeHoldsItself(*scene, true));
    EXPECT_TRUE(outer->submodels().isEmpty()); // let go, so the copies in memory are freed
    // Without the second argument the check runs again on the tree just cut and finds no loop.
    EXPECT_FALSE(QFNModelTreeHoldsItself(*scene));

    foundation::Error error;
    EXPECT_EQ(QFNDocument::readModelFromFile(bundle.assetPath(QStringLiteral("loop.aro")), &error), nullptr);
    EXPECT_EQ(error.domain(), QFNDocumentErrorDomain);
    EXPECT_EQ(error.code(), QFNDocumentErrorHoldsItself);
    // The asset lookup goes by the same rule and answers null, without saying why.
    EXPECT_EQ(QFNMobileAssetManager().modelForID(QStringLiteral("loop")), nullptr);

    // A condition holding its own layer is a cycle too, through no submodels: refused as
    // the archive is read, before anything holds itself.
    auto layer = std::make_shared<QFNSceneLayerModel>();
    auto rule = std::make_shared<QFNEventRule>();
    // The layer is now reachable from itself through rule, condition and object, a path that a
    // walk over submodels would not see.
    rule->addCondition(
        std::make_shared<QFNConditionObject>(QStringLiteral("k"), QVariant::fromValue(foundation::ObjectRef(layer))));
    layer->setEventRules(QFNEventRuleSet{rule});
    auto held = std::make_shared<QFNSceneModel>();
    held->setSubmodels(QFNModelSet{layer});
    const QByteArray heldData = KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(held));
    // Breaks the loop of shared references by hand, after the bytes have been taken, so the layer
    // can be freed.
    layer->setEventRules(QFNEventRuleSet{});
    EXPECT_EQ(QFNDocument::readModelFromData(heldData, QStringLiteral("held.aro"), &error), nullptr);
    EXPECT_EQ(error.code(), QFNDocumentErrorHoldsItself);
    // The message names the file, so a reader can tell which document was refused.
    EXPECT_TRUE(error.message().contains("held.aro")) << error.message().toStdString();

    // The same layer twice, side by side, is no cycle.
    auto shared = std::make_shared<QFNSceneLayerModel>();
    auto twice = std::make_shared<QFNSceneModel>();
    twice->setSubmodels(QFNModelSet{shared});
    auto holder = std::make_shared<QFNSceneLayerModel>();
    holder->setSubmodels(QFNModelSet{shared});
    // Replaces the set from before: shared now stands directly in the scene and again inside
    // holder. It is reached by two paths but never below itself, so it is no loop.
    twice->setSubmodels(QFNModelSet{shared, holder});
    EXPECT_FALSE(QFNModelTreeHoldsItself(*twice));
}

// A scene of a million layers kept the editor busy for minutes: past its bound a document
// is refused, its decode stopped at the first model too many, and layers that many
// groups share count at each place.
TEST_F(SceneDocumentTest, ADocumentHoldsAtMostItsBoundOfLayers) {
    constexpr qsizetype bound = QFNDocument::MaxLayers;
    // Makes n separate empty layers, so each adds exactly one to the count.
    auto layers = [](qsizetype n) {
        QFNModelSet set;
        for (qsizetype i = 0; i < n; ++i) set.append(std::make_shared<QFNSceneLayerModel>());
        return set;
    };
    // The group is a layer itself and counts along with its members.
    auto group = [](const QFNModelSet& members) {
        auto g = std::make_shared<QFNSceneLayerModel>();
        g->setSubmodels(members);
        return QFNModelRef(g);
    };
    // Used by both groups of the last case, so the same objects appear in two places.
    const QFNModelSet half = layers(bound / 2);
    // A group of bound layers makes bound + 1 with the group itself. Two groups sharing half count
    // 2 * (bound / 2) + 2, which is past the bound, although far fewer distinct objects exist.
    const struct {
        const char* what;
        QFNModelSet submodels;
        bool reads;
    } cases[] = {
        {"the bound", layers(bound), true},
        {"one past it", layers(bound + 1), false},
        {"one past it in a group", QFNModelSet{group(layers(bound))}, false},
        {"shared by two groups", QFNModelSet{group(half), group(half)}, false},
    };
    for (const auto& c : cases) {
        auto scene = std::make_shared<QFNSceneModel>();
        scene->setSubmodels(c.submodels);
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene));
        foundation::Error error;
        const QFNModelRef read = QFNDocument::readModelFromData(data, QStringLiteral("big.aro"), &error);
        // The bound itself still reads; one layer more gives null.
        EXPECT_EQ(read != nullptr, c.reads) << c.what;
        if (c.reads) {
            // The scene is not counted: a document at the bound has exactly that many models below
            // its root.
            EXPECT_EQ(read->allSubmodels().size(), bound) << c.what;
            // The checks after this are for refused documents, where an error is expected.
            continue;
        }
        // A code of its own tells a document that is too large from a damaged one or one that
        // holds itself.
        EXPECT_EQ(error.code(), QFNDocumentErrorTooLarge) << c.what;
        EXPECT_TRUE(error.message().contains("big.aro")) << error.message().toStdString();
        // The message states the limit as well as the file, so the reader learns how far a
        // document may go.
        EXPECT_TRUE(error.message().contains(QString::number(bound))) << error.message().toStdString();
    }
    // Bytes are bounded before anything is decoded.
    for (const qint64 size : {QFNDocument::MaxArchiveBytes, QFNDocument::MaxArchiveBytes + 1}) {
        foundation::Error error;
        // Both sizes give null, because bytes that are all zero are no archive; the error code is
        // what differs.
        EXPECT_EQ(QFNDocument::readModelFromData(QByteArray(size, '\0'), QStringLiteral("huge.aro"), &error), nullptr);
        // Compares two truths: the code must be the size error one byte past the limit, and must
        // be something else exactly at it, where decoding is tried and fails for its own reason.
        EXPECT_EQ(error.code() == QFNDocumentErrorTooLarge, size > QFNDocument::MaxArchiveBytes);
    }
}
