// Talking characters: expressions, metered mouths, lip-sync choreographies, blinking
// on the stepped clock, pose changes, and a line spoken through the controller.

#include "node_test_support.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/bundle.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/random.h>
#include <platform/media/audiooutput.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNCharacterNode.h>
#include <library/runtime/QFNDiscourseController.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <tests/support/mainqueuewait.h>
#include <tests/support/problemcapture.h>

#include <chrono>
#include <thread>

namespace {

using testsupport::runMainQueueUntil;

using nodetest::sheetImage;

// The sheet is one row of tiles columns. With a single row the tile index equals the column, which
// is what lets tileOf and shownTileOf read it from the x coordinate alone.
QFNNodeRef sheet(int tiles) {
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(sheetImage(tiles, 1)), uint64_t(tiles), 1,
                                   uint64_t(tiles));
    return node;
}
// Reads the tile set on the material itself, which need not be the one a running animation shows.
uint64_t tileOf(const QFNNodeRef& node) {
    const QPointF c = node->layerMaterial()->tileCoordinate();
    return uint64_t(c.x());
}
// Reads the presentation value, the one on show while a choreography runs. The tests use it in the
// middle of a blink or a spoken word, and tileOf once the animation is over or when none is
// running.
uint64_t shownTileOf(const QFNNodeRef& node) {
    return uint64_t(
        node->layerMaterial()->presentationUniform(QStringLiteral("tileCoordinate")).toVec2().toPointF().x());
}

// The line has no speaking node, so tests hand it to the character themselves. The entry decides
// how mouths move: phoneme times lead to a choreography, while an empty object leaves the mouth to
// follow the audio power.
QFNDiscourseLineRef lineWithTimings(const QJsonObject& entry, const QString& audio = QString()) {
    return QFNDiscourseLine::lineWithSpeakingNode(nullptr, audio, "line", {}, "", entry);
}

// The main bundle while a test runs holds the base resources (with an extra mapping
// for ten-tile mouths whose steps point past the sheet); the story's own folder,
// apart from it, holds the pose documents and their pictures.
class CharacterTest : public nodetest::ClockedTest {
protected:
    // The main bundle path, the random source and the pose node builder are global, so they are
    // set here and put back in TearDown. Work still on the main queue is dropped first, before it
    // can run in the middle of this test.
    void SetUp() override {
        ClockedTest::SetUp();
        foundation::MainQueue::main().cancelAll();
        const QString base = dir.filePath("BaseResources-iOS.bundle");
        QDir().mkpath(base);
        const QDir resources(QStringLiteral(QUILLON_SOURCE_DIR "/resources/BaseResources-iOS.bundle"));
        // Copies are used so that the extra mapping below can sit beside the real ones without
        // touching the source tree.
        for (const QString& file : resources.entryList({"*.json"}))
            QFile::copy(resources.filePath(file), base + "/" + file);
        // A mouth's tile count picks its mapping, so this one serves ten-tile sheets, whose tiles
        // are 0 to 9. Index 12 lies well past the end and index 10 just past it, which covers both
        // sides of an off-by-one in the bounds check.
        write("BaseResources-iOS.bundle/phoneme-10.json",
              R"({"AA": [{"index": 12, "time": 0.0}, {"index": 3, "time": 0.5}], "B": [{"index": 9, "time": 0.0}],
                 "CH": [{"index": 10, "time": 0.0}]})");
        foundation::Bundle::setMainBundlePath(dir.path());
        // A fixed seed makes the random blink delays the same on each run.
        foundation::useSeededRandom(17);
        QFNCharacterNode::setPoseNodeBuilder(nullptr);
    }
    void TearDown() override {
        // Builders set by the tests capture locals by reference, so the static builder must not be
        // left in place after the test.
        QFNCharacterNode::setPoseNodeBuilder(nullptr);
        foundation::Bundle::setMainBundlePath(QString());
        foundation::setRandomSource(nullptr);
        ClockedTest::TearDown();
    }
    // Writes into the main bundle's folder unless the story's folder is passed. A failed assertion
    // leaves only this helper, so the test itself goes on without the file. The bytes are flushed
    // when file goes out of scope.
    void write(const QString& name, const QByteArray& bytes, const QTemporaryDir* root = nullptr) {
        QFile file((root ? root : &dir)->filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A character showing one expression of one eye (3 tiles, resting on 2) and a mouth.
    QFNCharacterNodeRef character(int mouthTiles = 5) {
        // The new sheets replace those of an earlier call in eye and mouth, so a test can follow
        // only one such character through these fields.
        auto node = QFNCharacterNode::characterNode();
        eye = sheet(3);
        eye->setDefaultTileIndex(2);
        eye->setTileIndex(2);
        mouth = sheet(mouthTiles);
        node->addChildNode(eye);
        node->addChildNode(mouth);
        node->addExpression(
            std::make_shared<QFNCharacterExpression>("happy", QList<QFNNodeRef>{eye}, QList<QFNNodeRef>{mouth}));
        node->updateToExpressionName("happy");
        node->setAssetSource(assets);
        return node;
    }
    // Pairs each step's time with its tile. Times are rounded to millionths because a sum such as
    // 0.5 + 0.08 need not equal 0.58 exactly. The timings are dereferenced unchecked, so they must
    // be present and at least as long as the indices.
    static QList<QPair<double, qint64>> steps(const QFNSpriteChoreographyRef& choreography) {
        QList<QPair<double, qint64>> out;
        for (qsizetype i = 0; i < choreography->indices().size(); ++i)
            out.append({std::round(choreography->timings()->at(i) * 1e6) / 1e6, choreography->indices().at(i)});
        return out;
    }

    // Declared before assets, whose initializer calls story.path(); members are initialized in the
    // order of declaration.
    QTemporaryDir dir, story;
    std::shared_ptr<QFNMobileAssetManager> assets =
        std::make_shared<QFNMobileAssetManager>(foundation::Bundle::bundleWithPath(story.path()));
    QFNNodeRef eye, mouth;
};

TEST_F(CharacterTest, MeteredMouthsShowTheTileOfTheAudioPower) {
    auto node = character(5);
    const auto metered = lineWithTimings(QJsonObject{});
    // Set beforehand to show that preparing a line without timings removes it. Metering skips a
    // mouth that has a choreography, so one left behind would keep the mouth still.
    mouth->setChoreography(QFNSpriteChoreography::choreographyWithName("Sequential"));
    node->prepareDiscourseTriggeredSpritesForLine(metered);
    EXPECT_FALSE(mouth->choreography()) << "metering takes the choreography away";
    EXPECT_EQ(node->currentDiscourseLine(), metered);
    struct Case {
        double power;
        uint64_t tile;
    };
    // The tiles fit a range of -20 to 0 dB spread over tiles 0 to 4 and rounded. For -12.6 that is
    // 7.4 / 20 * 4 = 1.48, so tile 1, while -12.5 gives 1.5 and rounds up to 2. Powers outside the
    // range are clamped, so 3 dB shows tile 4 and -160 dB tile 0, and NaN falls back to 0.
    for (const Case c : {Case{-30, 0}, Case{-20, 0}, Case{-10, 2}, Case{-12.6, 1}, Case{-12.5, 2}, Case{0, 4},
                         Case{3, 4}, Case{std::nan(""), 0}, Case{-160, 0}}) {
        node->updateMeteredSpritesWithPower(c.power);
        EXPECT_EQ(tileOf(mouth), c.tile) << c.power << " dB";
    }
    // A mouth that still has a choreography is left alone.
    node->updateMeteredSpritesWithPower(-10);
    // The mouth stands on tile 2 from the -10 dB before. With a choreography set, the 0 dB that
    // would otherwise give tile 4 must not move it.
    mouth->setChoreography(QFNSpriteChoreography::choreographyWithName("Sequential"));
    node->updateMeteredSpritesWithPower(0);
    EXPECT_EQ(tileOf(mouth), 2u);
    // No power range: tile 0 whatever the power.
    mouth->setChoreography(nullptr);
    // The range now starts at 0 dB, where it also ends. Its width is zero, so a position within it
    // cannot be worked out by division.
    metered->setMinimumPower(0);
    node->prepareDiscourseTriggeredSpritesForLine(metered);
    node->updateMeteredSpritesWithPower(0);
    EXPECT_EQ(tileOf(mouth), 0u);
}

TEST_F(CharacterTest, LipSyncStepsFollowPhonemesAndWordEnds) {
    struct Case {
        const char* what;
        int tiles;
        QJsonObject timings;
        QList<QPair<double, qint64>> expected;
    };
    // Each expected list opens with tile 0 at time 0. A mapping gives step times as fractions of
    // the phoneme: AW from 0.5 to 0.7 shows tile 2 at 0.5 + 0.5 * 0.2 = 0.6. Its first step moves
    // from 0.5 to 0.58 because a word starts there; the second AW starts no word and keeps 1.0.
    // The word end at 1.2 closes the mouth with tile 0.
    const Case cases[] = {
        {"word ends close the mouth",
         5,
         QJsonObject{{"phonemes", "B"}, {"phonemestart", "0.1"}, {"phonemeend", "0.2"}, {"wordend", "0.4,0.9"}},
         {{0, 0}, {0.1, 0}, {0.4, 0}, {0.9, 0}}},
        // AW: tile 4 at 0 and tile 2 halfway; only its first step waits for the onset.
        {"a phoneme at a word start waits 0.08 s",
         5,
         QJsonObject{{"phonemes", "AW,AW"},
                     {"phonemestart", "0.5,1.0"},
                     {"phonemeend", "0.7,1.2"},
                     {"wordstart", "0.5"},
                     {"wordend", "1.2"}},
         {{0, 0}, {0.58, 4}, {0.6, 2}, {1.0, 4}, {1.1, 2}, {1.2, 0}}},
        {"unknown phonemes show tile 1; three letters read as two",
         5,
         QJsonObject{{"phonemes", "QQ,AW1"}, {"phonemestart", "0.2,0.4"}, {"phonemeend", "0.4,0.6"}},
         {{0, 0}, {0.2, 1}, {0.4, 4}, {0.5, 2}}},
        {"a step past the sheet shows tile 1",
         10,
         QJsonObject{{"phonemes", "AA,B"}, {"phonemestart", "0.0,0.4"}, {"phonemeend", "0.4,0.6"}},
         {{0, 0}, {0, 1}, {0.2, 3}, {0.4, 9}}},
        {"a step at the tile count is past the sheet too",
         10,
         QJsonObject{{"phonemes", "CH,B"}, {"phonemestart", "0.0,0.4"}, {"phonemeend", "0.4,0.6"}},
         {{0, 0}, {0, 1}, {0.4, 9}}},
        {"no mapping file: the first and word-end steps only",
         12,
         QJsonObject{{"phonemes", "AA,B"}, {"phonemestart", "0.0,0.4"}, {"phonemeend", "0.4,0.6"}, {"wordend", "0.6"}},
         {{0, 0}, {0.6, 0}}},
        {"phonemes without both times are left out",
         5,
         QJsonObject{{"phonemes", "B,AA,AA"}, {"phonemestart", "0.3,0.1"}, {"phonemeend", "0.4"}},
         {{0, 0}, {0.3, 0}}},
    };
    for (const Case& c : cases) {
        // The sheet's tile count selects the mapping, so a ten-tile case uses the file written in
        // SetUp. AA from 0 to 0.4 has index 12 at its start, which becomes tile 1, and index 3
        // halfway, at 0.2. Times are matched to phonemes by position, which is why only B remains
        // in the last case.
        const auto choreography =
            QFNCharacterNode::spriteChoreographyForDiscourseLine(lineWithTimings(c.timings), *sheet(c.tiles));
        // The helper steps dereferences the timings, so missing ones have to stop the test here.
        ASSERT_TRUE(choreography && choreography->timings()) << c.what;
        EXPECT_EQ(steps(choreography), c.expected) << c.what;
        EXPECT_EQ(choreography->name(), QFNSpriteChoreographyAutoreversing) << c.what;
    }
    // A line read from an archive has no timings: the mouth rests.
    EXPECT_EQ(
        steps(QFNCharacterNode::spriteChoreographyForDiscourseLine(std::make_shared<QFNDiscourseLine>(), *sheet(5))),
        (QList<QPair<double, qint64>>{{0, 0}}));
}

TEST_F(CharacterTest, PreparingATimedLineGivesEveryStoredMouthItsChoreography) {
    auto node = character(5);
    // Six tiles against the other mouth's five, so the two need choreographies made for different
    // sheets.
    auto otherMouth = sheet(6);
    node->addExpression(
        std::make_shared<QFNCharacterExpression>("sad", QList<QFNNodeRef>{}, QList<QFNNodeRef>{otherMouth}));
    node->prepareDiscourseTriggeredSpritesForLine(
        lineWithTimings(QJsonObject{{"phonemes", "AA"}, {"phonemestart", "0.1"}, {"phonemeend", "0.3"}}));
    ASSERT_TRUE(mouth->choreography());
    ASSERT_TRUE(otherMouth->choreography()) << "mouths of hidden expressions speak too";
    // The opening tile 0 is followed by the single step of AA, which is tile 4 in the five-tile
    // mapping.
    EXPECT_EQ(mouth->choreography()->indices(), (QList<qint64>{0, 4}));
    EXPECT_EQ(otherMouth->choreography()->indices().size(), 2);
}

TEST_F(CharacterTest, AnEyeBlinksForSixHundredthsAndIsRescheduledOnlyWhenShownAndFinished) {
    auto node = character();
    // The blink starts at 0.5 and lasts 0.06. The steps land at 0.25, 0.52, 0.55 and 0.58: once
    // before it, twice within it on tile 1, and once after it, with the eye back on tile 2.
    node->beginAnimationForEye(eye, 0.5);
    step(0.25);
    EXPECT_EQ(shownTileOf(eye), 2u);
    step(0.27);
    EXPECT_EQ(shownTileOf(eye), 1u);
    step(0.03);
    EXPECT_EQ(shownTileOf(eye), 1u);
    step(0.03);
    EXPECT_EQ(tileOf(eye), 2u);
    // Finished and shown: the next blink comes 6 to 8 s later.
    ASSERT_TRUE(eye->isAnimating());
    // Entry 1 is the start of the next blink and entry 2 its end, so the distance between them is
    // the blink's length.
    const QList<double> next = *eye->choreography()->timings();
    EXPECT_GE(next.at(1), 6.0);
    EXPECT_LE(next.at(1), 8.0);
    EXPECT_NEAR(next.at(2) - next.at(1), QFNCharacterNode::BlinkDuration, 1e-9);

    // A stopped blink is not rescheduled.
    eye->stopAnimation();
    // No time passes, but the clock gets a chance to react to the stop, so a blink rescheduled
    // from there would show up.
    step(0);
    EXPECT_FALSE(eye->isAnimating());
    // Nor is a finished one of a hidden eye, or of an eye not shown now.
    eye->setHidden(true);
    node->beginAnimationForEye(eye, 0);
    // 0.1 s is longer than a blink, so this one has run to its end and the hidden eye is what
    // keeps the next from being set.
    step(0.1);
    EXPECT_FALSE(eye->isAnimating());
    eye->setHidden(false);
    node->updateToExpressionName("happy");
    // This eye is visible but belongs to no expression of the character.
    auto stranger = sheet(3);
    node->beginAnimationForEye(stranger, 0);
    step(0.1);
    EXPECT_FALSE(stranger->isAnimating());

    // Speaking blinks at once.
    node->beginAmbientAnimation();
    // Ambient blinking may leave the eye waiting for seconds. Starting a line must cut that wait
    // short, so tile 1 is on show after only 0.01 s.
    node->animateDiscourseTriggeredSpritesForLine(lineWithTimings(QJsonObject{}), 0);
    step(0.01);
    EXPECT_EQ(shownTileOf(eye), 1u);
}

TEST_F(CharacterTest, ExpressionsShowOneSetOfEyesAndMouthsAtATime) {
    auto node = character();
    auto frownEye = sheet(3), frownMouth = sheet(5);
    node->addExpression(std::make_shared<QFNCharacterExpression>("frown", QList<QFNNodeRef>{frownEye, frownEye},
                                                                 QList<QFNNodeRef>{frownMouth}));
    EXPECT_TRUE(frownEye->isHidden() && frownMouth->isHidden());
    EXPECT_EQ(node->expressionNamed("frown")->eyeNodes().size(), 1) << "a set holds a node once";
    // An expression without a name and a null one are both ignored, which leaves the count at
    // happy and frown.
    node->addExpression(std::make_shared<QFNCharacterExpression>("", QList<QFNNodeRef>{}, QList<QFNNodeRef>{}));
    node->addExpression(nullptr);
    EXPECT_EQ(node->expressions().size(), 2);

    // An unknown name keeps the current expression on show instead of hiding its nodes.
    node->updateToExpressionName("missing");
    EXPECT_EQ(node->currentExpressionName(), "happy");
    EXPECT_EQ(node->eyeNodes(), QList<QFNNodeRef>{eye});
    EXPECT_FALSE(eye->isHidden());

    node->updateToExpressionName("frown");
    EXPECT_EQ(node->currentExpressionName(), "frown");
    EXPECT_EQ(node->mouthNodes(), QList<QFNNodeRef>{frownMouth});
    EXPECT_TRUE(eye->isHidden() && mouth->isHidden());
    EXPECT_FALSE(frownEye->isHidden() || frownMouth->isHidden());

    // The layer bridge's form keeps the layer nodes only.
    node->addExpression("wink", {eye, std::make_shared<foundation::Object>()}, {mouth});
    EXPECT_EQ(node->expressionNamed("wink")->eyeNodes(), QList<QFNNodeRef>{eye});
    EXPECT_EQ(node->expressionNamed("wink")->mouthNodes(), QList<QFNNodeRef>{mouth});

    // Removal takes the stored expression object, so it is looked up by name first.
    node->removeExpression(node->expressionNamed("happy"));
    EXPECT_FALSE(node->expressionNamed("happy"));
    node->removeAllExpressions();
    EXPECT_TRUE(node->expressions().isEmpty());
}

TEST_F(CharacterTest, TheCurrentPoseReappliesPlacementAndCallsTheConfiguration) {
    auto node = character();
    node->addExpression(std::make_shared<QFNCharacterExpression>("sad", QList<QFNNodeRef>{}, QList<QFNNodeRef>{}));
    node->setCurrentPoseName("standing");
    node->setDrawnScale(QSizeF(0.5, 0.5));
    node->setInteractable(true);
    node->setPointDepth(QFNParallaxDepthMake(0.25, -0.5, 3));
    int configured = 0;
    // The node already has this pose, so no document is read and the callback runs before the call
    // returns. Visible scale 0.8 over drawn scale 0.5 gives a node scale of 1.6, negative in x for
    // the mirroring. Only the third part of the depth changes, from 3 to 7; the anchor 0.25, -0.5
    // stays.
    node->updateToPose(QFNCharacterPose::pose("standing", "sad", 0.8, 0.5, true, QPointF(120, -40), 7),
                       [&](const QFNCharacterNodeRef& n) {
                           ++configured;
                           EXPECT_EQ(n, node);
                       });
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(node->currentExpressionName(), "sad");
    EXPECT_FLOAT_EQ(node->scale().x, -1.6f);
    EXPECT_FLOAT_EQ(node->scale().y, 1.6f);
    EXPECT_FLOAT_EQ(node->scale().z, 1.0f);
    EXPECT_EQ(node->pointDepth(), QFNParallaxDepthMake(0.25, -0.5, 7));
    EXPECT_TRUE(node->isInteractable());
    EXPECT_EQ(node->position(), (foundation::Vector3{120, -40, 0}));
    // Visible scale 0.8 and the mirroring are kept by a change to the pose the node has.
    EXPECT_FLOAT_EQ(node->visibleScale().y, 0.8f);
    node->updateToPoseName("standing");
    EXPECT_FLOAT_EQ(node->visibleScale().y, 0.8f);
    EXPECT_FLOAT_EQ(node->visibleScale().x, -0.8f);
    // A depth that moves against the tilt keeps its direction.
    node->setPointDepth(QFNParallaxDepthMake(0.25, -0.5, -3));
    node->updateToPoseName("standing");
    EXPECT_EQ(node->pointDepth(), QFNParallaxDepthMake(0.25, -0.5, -3));

    // Scales that cannot be divided out leave the scale finite.
    EXPECT_DOUBLE_EQ(QFNCharacterPose::pose("p", 2.0, 0.0, false, QPointF(), 0)->scale(), 2.0);
    EXPECT_DOUBLE_EQ(QFNCharacterPose::pose("p", 0.0, QPointF(), 0)->scale(), 0.0);
    node->updateToPose(QFNCharacterPose::pose("standing", std::nan(""), QPointF(1, 1), 1));
    EXPECT_TRUE(std::isfinite(node->scale().x) && std::isfinite(node->scale().y));
    node->setDrawnScale(QSizeF(0, 0.5));
    // Only the drawn width is zero. x has to stay finite, while y is still divided as usual: 1 /
    // 0.5 = 2.
    node->setVisibleScale({3, 1, 1});
    EXPECT_TRUE(std::isfinite(node->scale().x));
    EXPECT_FLOAT_EQ(node->scale().y, 2.0f);
    node->setDrawnScale(QSizeF(0.5, 0.5));

    // An inactive depth gets the anchor (0, 0).
    node->setPointDepth(QFNParallaxDepthInactive);
    node->updateToPose(QFNCharacterPose::pose("standing", 1.0, QPointF(0, 0), 2));
    EXPECT_EQ(node->pointDepth(), QFNParallaxDepthMake(0, 0, 2));
}

TEST_F(CharacterTest, APoseWithoutAReadableDocumentChangesNothing) {
    auto node = character();
    node->setCurrentPoseName("standing");
    write("damaged.vbm", "not an archive", &story);
    write("outside.vbm", "x");
    QDir().mkpath(story.filePath("sub"));
    write("sub/inner.vbm", "x", &story);
    // A document of the program's own bundle is not one of the story's poses.
    write("program.vbm", foundation::KeyedArchiver::archivedDataWithRootObject(
                             foundation::ObjectRef(std::make_shared<QFNSceneModel>())));
    int configured = 0, built = 0;
    // Counts its calls and builds nothing. A request without a readable document must not get as
    // far as the builder.
    QFNCharacterNode::setPoseNodeBuilder([&](const QFNModelRef&, const QVariantMap&,
                                             const std::shared_ptr<QFNAssetSource>&,
                                             std::function<void(QFNNodeRef)>) { ++built; });
    testsupport::ProblemCapture problems;
    for (const QString name : {"missing", "../outside", "sub/inner", "", "..", "program", "damaged", "missing"}) {
        node->updateToPose(QFNCharacterPose::pose(name, 2.0, QPointF(5, 5), 1),
                           [&](const QFNCharacterNodeRef&) { ++configured; });
        // Runs what a request put on the main queue before the next one is made, so a callback
        // that arrives this way is counted in configured.
        foundation::MainQueue::main().drain();
    }
    // The damaged document is read on another thread; its failure comes back here.
    runMainQueueUntil([&] { return problems.count("cannot read the pose document") > 0; });
    EXPECT_EQ(problems.count("character: "), 7) << problems.texts().join('\n').toStdString();
    EXPECT_EQ(problems.count("no pose document program.vbm"), 1);
    EXPECT_EQ(configured, 0);
    EXPECT_EQ(built, 0);
    // Name, position and both child layers must outlast all eight requests. A pose may take effect
    // only once its document has been read, not when it is asked for.
    EXPECT_EQ(node->currentPoseName(), "standing");
    EXPECT_EQ(node->position(), (foundation::Vector3{0, 0, 0}));
    EXPECT_EQ(node->childNodes().size(), 2u);
}

TEST_F(CharacterTest, ANewPoseReplacesTheLayersAndExpressions) {
    auto node = character();
    node->setCurrentPoseName("standing");
    write(
        "sitting.vbm",
        foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(std::make_shared<QFNSceneModel>())),
        &story);
    QVariantMap parameters;
    QFNNodeRef newEye, newMouth;
    // Takes the place of the node factory and hands over a finished character at once through
    // completion. The new sheets are kept in outer variables, so the checks can tell them from the
    // old eye and mouth.
    QFNCharacterNode::setPoseNodeBuilder([&](const QFNModelRef& model, const QVariantMap& given,
                                             const std::shared_ptr<QFNAssetSource>& source,
                                             std::function<void(QFNNodeRef)> completion) {
        EXPECT_TRUE(std::dynamic_pointer_cast<QFNSceneModel>(model));
        EXPECT_EQ(source, assets) << "the pose's parts come from the character's story";
        parameters = given;
        auto posed = QFNCharacterNode::characterNode();
        newEye = sheet(3);
        newMouth = sheet(4);
        posed->addChildNode(newEye);
        posed->addChildNode(newMouth);
        posed->addExpression(
            std::make_shared<QFNCharacterExpression>("grin", QList<QFNNodeRef>{newEye}, QList<QFNNodeRef>{newMouth}));
        posed->updateToExpressionName("grin");
        completion(posed);
    });
    int configured = 0;
    node->updateToPose(QFNCharacterPose::pose("sitting", "grin", 1.5, 0.75, false, QPointF(10, 20), 4),
                       [&](const QFNCharacterNodeRef&) { ++configured; });
    EXPECT_EQ(configured, 0) << "the document is read first";
    // The document is read away from this call, and the result arrives through the main queue, so
    // the test has to run that queue until the configuration is called.
    runMainQueueUntil([&] { return configured > 0; });
    ASSERT_EQ(configured, 1);
    EXPECT_EQ(parameters.value("Expression Name").toString(), "grin");
    EXPECT_EQ(parameters.value("Draw Scale").toSizeF(), QSizeF(0.75, 0.75));
    EXPECT_EQ(parameters.value("Quillon Scene Device Scale").toDouble(), 1.0);
    EXPECT_EQ(node->currentPoseName(), "sitting");
    EXPECT_EQ(node->drawnScale(), QSizeF(0.75, 0.75));
    // The character takes over the built node's children instead of holding that node as a layer.
    // There are two children again, not four, and their direct parent is node.
    EXPECT_EQ(node->childNodes().size(), 2u);
    EXPECT_EQ(newEye->parentNode().get(), node.get());
    EXPECT_FALSE(eye->parentNode());
    EXPECT_EQ(node->expressions().size(), 1);
    EXPECT_EQ(node->currentExpressionName(), "grin");
    EXPECT_EQ(node->mouthNodes(), QList<QFNNodeRef>{newMouth});
    EXPECT_TRUE(newEye->isAnimating()) << "the new eyes blink";
    // The visible scale 1.5 over the new draw scale 0.75 gives 2.
    EXPECT_FLOAT_EQ(node->scale().y, 2.0f);
    EXPECT_EQ(node->position(), (foundation::Vector3{10, 20, 0}));
}

// The pose document holds a character layer; the node factory builds it.
TEST_F(CharacterTest, APoseDocumentIsBuiltByTheNodeFactory) {
    auto layerNamed = [](const QString& name) {
        auto layer = std::make_shared<QFNSceneLayerModel>();
        layer->setName(name);
        return layer;
    };
    // The body layer becomes the character, and its submodels become the character's layers. The
    // expression below refers to these same layer objects, which ties its eyes and mouths to the
    // nodes built from them.
    auto body = layerNamed("body");
    auto eyeLayer = layerNamed("open eye"), mouthLayer = layerNamed("smiling mouth");
    // The eye's picture is one of the story's assets, not the application's.
    QDir().mkpath(story.filePath("Assets"));
    ASSERT_TRUE(sheetImage(3, 1).save(story.filePath("Assets/pose-eye.png")));
    eyeLayer->setLinkedType(QFNLinkedTypeImage);
    eyeLayer->setLinkedName("pose-eye");
    body->setSubmodels(QFNModelSet{eyeLayer, mouthLayer});
    body->setCharacterActive(true);
    auto smile = std::make_shared<QFNExpressionDescriptor>();
    smile->setName("smile");
    smile->setEyeModels({eyeLayer});
    smile->setMouthModels({mouthLayer});
    body->setCharacterExpressions(QFNExpressionDescriptorSet{smile});
    write("waving.vbm", foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(body)), &story);

    // SetUp cleared the pose node builder and this test sets none, so the request goes through the
    // node factory.
    auto node = character();
    node->setCurrentPoseName("standing");
    int configured = 0;
    node->updateToPose(QFNCharacterPose::pose("waving", 1.0, QPointF(0, 0), 0),
                       [&](const QFNCharacterNodeRef&) { ++configured; });
    runMainQueueUntil([&] { return configured > 0; });
    ASSERT_EQ(configured, 1);
    EXPECT_EQ(node->currentPoseName(), "waving");
    // The pose names no expression, so smile, the only one in the document, becomes the current
    // one.
    EXPECT_EQ(node->currentExpressionName(), "smile");
    ASSERT_EQ(node->eyeNodes().size(), 1);
    EXPECT_EQ(node->eyeNodes().front()->name(), "open eye");
    ASSERT_TRUE(node->eyeNodes().front()->texture()) << "the pose's picture was not found";
    // Three tiles side by side measure 30 by 10, which shows that the saved picture itself was
    // loaded and not just some texture.
    EXPECT_EQ(node->eyeNodes().front()->texture()->size(), QSizeF(30, 10));
    ASSERT_EQ(node->mouthNodes().size(), 1);
    EXPECT_EQ(node->mouthNodes().front()->name(), "smiling mouth");
    EXPECT_EQ(node->mouthNodes().front()->parentNode().get(), node.get());
    EXPECT_FALSE(eye->parentNode()) << "the old layers are gone";
}

TEST_F(CharacterTest, ASpokenLineMovesTheMouthUntilItEnds) {
    foundation::MainQueue::main().cancelAll();
    // The null output lets the line play without a sound device.
    media::AudioOutput::useNullOutput();
    auto node = character(5);
    QFile file(QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/sample-dialogue.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A missing key gives an empty object here, and the line would then be metered. The check that
    // the mouth animates as soon as playback starts would fail in that case.
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object().value("HELLO LITTLE FOX").toObject();
    const auto line = QFNDiscourseLine::lineWithSpeakingNode(
        node, QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/hello-little-fox.caf"), "Hello", {},
        "", entry);
    auto controller = QFNDiscourseController::controller();
    controller->playDiscourseLine(line, "tap");
    EXPECT_TRUE(mouth->isAnimating());
    // "HH" of "hello" (tile 2 in the five-tile mapping) shows after its onset.
    step(0.1);
    EXPECT_NE(shownTileOf(mouth), 0u);
    // Twenty more steps bring the clock to 2.1 s, past the end of the line. By then the controller
    // has let go of its player and the mouth rests on tile 0.
    for (int i = 0; i < 20; ++i) step(0.1);
    EXPECT_FALSE(controller->activeDiscoursePlayer());
    EXPECT_FALSE(mouth->isAnimating());
    EXPECT_EQ(tileOf(mouth), 0u);

    // Without phoneme times the mouth follows the loudness and closes at the end.
    const auto metered = QFNDiscourseLine::lineWithSpeakingNode(
        node, QStringLiteral(QUILLON_SOURCE_DIR "/tests/library/runtime/fixtures/hello-little-fox.caf"), "Hello", {},
        "", QJsonObject{});
    controller->playDiscourseLine(metered, "tap");
    EXPECT_FALSE(mouth->isAnimating());
    // Stops as soon as the mouth opens, and after one second of frames at the latest. Within a
    // frame sync comes before updateWithInterval, so the audio has caught up when the controller
    // updates the mouth.
    for (int frame = 0; frame < 60 && tileOf(mouth) == 0; ++frame) {
        step(1.0 / 60);
        media::AudioOutput::shared().sync();
        controller->updateWithInterval(1.0 / 60);
    }
    EXPECT_GE(tileOf(mouth), 1u) << "speech opens the mouth";
    // Stopped while open: the mouth closes with the line.
    controller->stopDiscourse();
    EXPECT_EQ(tileOf(mouth), 0u) << "the mouth stays open after the line";
    media::AudioOutput::useNullOutput();
}

} // namespace
