// The sample story bundle the build writes reads back through the library: the
// story parameters, every scene document, every asset a scene, a line or the
// theme names, and the dialogue timing files.

#include <platform/foundation/bundle.h>
#include <platform/foundation/clock.h>
#include <platform/media/audiooutput.h>
#include <platform/media/audioplayer.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNMobileAssetManager.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNDiscourseTimings.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <player/app/QFNPlayerClasses.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentConfiguration.h>
#include <player/content/QFNContentGroup.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

const QString kBundle = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);

// Holds what the tests share: the story parameters read through the library and the plain JSON
// manifest to compare with. A failed read does not stop SetUp; it leaves story_ null, with the
// reason in error_, or manifest_ empty.
class SampleStoryTest : public ::testing::Test {
protected:
    // The classes are registered once for the suite, before a test reads a document.
    static void SetUpTestSuite() {
        QFNRegisterRuntimeClasses();
        QFNRegisterPlayerClasses();
    }
    void SetUp() override {
        previousBundle_ = foundation::Bundle::mainBundle()->bundlePath();
        foundation::Bundle::setMainBundlePath(kBundle);
        story_ = QFNStoryParameters::parametersWithContentsOfFile(kBundle + "/ProjectConfig.config", &error_);
        QFile file(kBundle + "/SampleStory.json");
        // With an empty manifest a loop over its pages would check nothing.
        // EveryLineHasItsTextVoiceAndWordTimes catches that by asserting the number of pages
        // first.
        if (file.open(QIODevice::ReadOnly)) manifest_ = QJsonDocument::fromJson(file.readAll()).object();
    }
    void TearDown() override { foundation::Bundle::setMainBundlePath(previousBundle_); }

    // Paths count from the top of the bundle, so pictures of a scene need the "Assets/" prefix. A
    // folder of that name does not count.
    static bool exists(const QString& relative) { return QFileInfo(kBundle + "/" + relative).isFile(); }
    // Reads the whole picture. One that cannot be read has size 0 by 0, so callers also check the
    // file with exists().
    static QSize imageSize(const QString& relative) { return QImage(kBundle + "/" + relative).size(); }

    // Null has two causes: the file could not be read, which is recorded here as a failure, or the
    // model is not a scene, which is not. Callers therefore check the result.
    QFNSceneModelRef scene(const QString& identifier) const {
        foundation::Error error;
        auto model = QFNDocument::readModelFromFile(kBundle + "/Assets/" + identifier + ".aro", &error);
        EXPECT_TRUE(model) << identifier.toStdString() << ": " << error.message().toStdString();
        return std::dynamic_pointer_cast<QFNSceneModel>(model);
    }

    QString previousBundle_;
    foundation::Error error_;
    QFNStoryParametersRef story_;
    QJsonObject manifest_;
};

// Every layer of a tree, parents before children.
void eachLayer(const QFNModelRef& model, const std::function<void(const QFNSceneLayerModel&)>& visit) {
    // The model passed in is not visited itself. The walk goes down through every child, layer or
    // not, so a layer below some other kind of model is still found.
    for (const auto& child : model->submodels()) {
        if (auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(child)) visit(*layer);
        eachLayer(child, visit);
    }
}

} // namespace

TEST_F(SampleStoryTest, TheStoryParametersMakeOneGroupOfThreeStoryPages) {
    ASSERT_TRUE(story_) << error_.message().toStdString();
    const auto scenes = story_->sceneParameters();
    ASSERT_EQ(scenes.size(), 3);
    auto source = std::make_shared<QFNMobileAssetManager>();
    QFNContentConfigurationSet pages;
    // Pages are appended in story order, so one index means the same scene in the group, in
    // visibility and in scenes.
    for (const auto& s : scenes) pages.append(contentConfigurationFromAssetCatalog(*s, source));
    auto group = std::make_shared<QFNContentGroup>();
    group->setContentConfigurations(pages);

    const qulonglong visibility[] = {12, 14, 10};
    for (int i = 0; i < 3; ++i) {
        const auto page = group->contentConfigurationAtIndex(uint64_t(i));
        const QVariantMap p = page->configuredParameters();
        EXPECT_EQ(page->configuredClassName(), "QFNScene");
        EXPECT_EQ(p.value(QFNInterfaceVisibility).toULongLong(), visibility[i]) << i;
        // The document is stored as a URL and the music as a plain path, hence the different
        // conversions. A missing parameter turns into an empty path and fails as well.
        EXPECT_TRUE(QFileInfo(p.value(QFNConfigurationSceneDocumentURL).toUrl().toLocalFile()).isFile()) << i;
        EXPECT_TRUE(QFileInfo(p.value(QFNConfigurationLoopingAudioPath).toString()).isFile()) << i;
        EXPECT_FALSE(scenes[i]->name().isEmpty());
    }

    // The theme the story parameters name.
    for (const QString& image : {story_->textInterfaceBackgroundImageName(), story_->backButtonImageName(),
                                 story_->nextButtonImageName(), story_->loadingImageName()})
        EXPECT_TRUE(exists(image + ".png")) << image.toStdString();
    EXPECT_TRUE(story_->textInterfaceFontColor());
    EXPECT_TRUE(story_->textInterfaceHighlightFontColor());
    EXPECT_TRUE(story_->loadingBackgroundColor());
    EXPECT_GT(story_->textInterfaceWidth(), 0);
    // Read from the bundle on disk, so this also shows that SetUp really switched the main bundle.
    EXPECT_EQ(foundation::Bundle::mainBundle()->bundleIdentifier(), "com.quillon.sample-story");
}

TEST_F(SampleStoryTest, EverySceneOpensAndEveryAssetItNamesExists) {
    ASSERT_TRUE(story_);
    for (const auto& parameters : story_->sceneParameters()) {
        const QString id = parameters->identifier();
        auto model = scene(id);
        ASSERT_TRUE(model) << id.toStdString();
        // The file was found by the identifier in the story parameters; the document inside must
        // carry the same one.
        EXPECT_EQ(model->documentID(), id);

        // Filled by the walk over the layers and used by the checks of rules, animations and
        // narration further down, so the walk has to come first.
        QSet<QString> layerIDs;
        int characters = 0, parallax = 0;
        eachLayer(model, [&](const QFNSceneLayerModel& layer) {
            layerIDs.insert(layer.documentID());
            const QString image = layer.linkedName();
            // Inside the lambda an ASSERT leaves only the lambda: the rest of this layer is
            // skipped and the walk goes on with the next.
            ASSERT_EQ(layer.linkedType(), 2u) << layer.name().toStdString();
            // Once, where the asset source looks: a copy at the top would be found first.
            EXPECT_TRUE(exists("Assets/" + image + ".png")) << image.toStdString();
            EXPECT_FALSE(exists(image + ".png")) << image.toStdString();
            const QSize size = imageSize("Assets/" + image + ".png");
            // A sheet is cut into equal tiles. With 3 columns a width of 300 gives tiles of 100,
            // while 301 leaves a remainder of 1 and fails.
            EXPECT_EQ(size.width() % int(layer.columns()), 0) << image.toStdString();
            EXPECT_EQ(size.height() % int(layer.rows()), 0) << image.toStdString();
            // The last cells of a sheet may stay unused: 3 columns by 2 rows may hold 5 tiles but
            // not 7.
            EXPECT_LE(layer.tiles(), layer.rows() * layer.columns());
            if (layer.pointDepthActive()) ++parallax;
            if (layer.characterActive()) {
                ++characters;
                ASSERT_EQ(layer.characterExpressions().size(), 1);
                const auto expression = std::dynamic_pointer_cast<QFNExpressionDescriptor>(
                    foundation::ObjectRef(layer.characterExpressions().at(0)));
                ASSERT_TRUE(expression);
                // Relinked by name on reading: the eye and mouth sheets are found again.
                ASSERT_EQ(expression->eyeModels().size(), 1);
                ASSERT_EQ(expression->mouthModels().size(), 1);
                auto mouth = std::dynamic_pointer_cast<QFNSceneLayerModel>(expression->mouthModels().first());
                ASSERT_TRUE(mouth);
                // PipsMouthShapesStayBelowHerNose walks these six tiles as 3 columns by 2 rows, so
                // a change of the sheet touches both tests.
                EXPECT_EQ(mouth->tiles(), 6u);
            }
        });
        EXPECT_EQ(characters, 1) << id.toStdString();
        EXPECT_GE(parallax, 5) << id.toStdString();

        // Rules name layers of the scene; animations play on layers of the scene.
        ASSERT_FALSE(model->eventRules().isEmpty());
        for (const auto& rule : model->eventRules()) {
            // A rule without a condition for one of the keys passes here, since there is nothing
            // to compare; a condition that is present must name a layer of this scene.
            for (const QString& key : {QFNEventTriggerIDKey, QFNEventTargetIDKey})
                for (const auto& condition : rule->conditionsForKey(key))
                    EXPECT_TRUE(layerIDs.contains(condition->attributeValue().toString()))
                        << rule->name().toStdString();
            EXPECT_TRUE(rule->action()) << rule->name().toStdString();
        }
        // The scene's own list must hold animations and nothing else; another kind of action ends
        // the test here.
        for (const auto& action : model->actions()) {
            auto animation = std::dynamic_pointer_cast<QFNAnimation>(action);
            ASSERT_TRUE(animation);
            EXPECT_GE(animation->keyframes().size(), 2);
            for (const auto& target : animation->affectedLayers()) EXPECT_TRUE(layerIDs.contains(target->documentID()));
        }

        // The narration: every line's voice is in Assets, its speaker is the page's character.
        ASSERT_EQ(model->discourseBins().size(), 1);
        auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(model->discourseBins().first());
        ASSERT_TRUE(bin);
        // The narration is nested: bin, trigger, stanza, sequence, lines. Each level is asserted
        // before the next takes its first element, because first() needs a list that is not empty.
        ASSERT_EQ(bin->allTriggerIDs().size(), 1);
        EXPECT_TRUE(layerIDs.contains(bin->allTriggerIDs().first()));
        auto stanza = bin->nextStanzaForTriggerID(bin->allTriggerIDs().first(), 0);
        ASSERT_TRUE(stanza);
        ASSERT_EQ(stanza->sequences().size(), 1);
        const auto lines = stanza->sequences().first()->lines();
        EXPECT_EQ(lines.size(), 2);
        auto source = std::make_shared<QFNMobileAssetManager>();
        for (const auto& line : lines) {
            EXPECT_FALSE(line->text().isEmpty());
            // The asset source resolves the line's linked name. An empty URL is not a local file,
            // so a voice it cannot find fails here.
            EXPECT_TRUE(source->audioURLForID(line->linkedName()).isLocalFile()) << line->linkedName().toStdString();
        }

        EXPECT_TRUE(source->audioURLForID(parameters->musicID()).isLocalFile()) << parameters->musicID().toStdString();
    }
}

TEST_F(SampleStoryTest, EveryLineHasItsTextVoiceAndWordTimes) {
    const QJsonArray pages = manifest_.value("pages").toArray();
    ASSERT_EQ(pages.size(), 3);
    auto bundle = foundation::Bundle::mainBundle();
    for (const QJsonValue& value : pages) {
        const QJsonObject page = value.toObject();
        const QString stringFile = page.value("stringFile").toString();
        foundation::Error error;
        // A string file has one timing file, whose name is derived from its own. It is read once
        // per page and serves all the lines of that page.
        const auto timings = QFNDiscourseTimings::timingFileWithContentsOfFile(
            kBundle + "/" + QFNDiscourseTimings::timingFileNameForStringsFileName(stringFile), &error);
        ASSERT_TRUE(timings) << error.message().toStdString();
        for (const QJsonValue& lineName : page.value("lines").toArray()) {
            const QString name = lineName.toString();
            const QString key = (stringFile + "-" + name).toLower().replace(' ', '-');
            const QString text = bundle->localizedString(key, QString(""), stringFile);
            EXPECT_FALSE(text.isEmpty()) << key.toStdString();
            // A lookup that hands back the key itself would pass the check for empty text, so that
            // case is tested apart. The text is lowered because the key is lower case.
            EXPECT_NE(text.toLower(), key);
            EXPECT_FALSE(bundle->pathForResource(key, "caf").isEmpty()) << key.toStdString();

            // The timing file is searched by the line's name as the manifest writes it, not by the
            // lowered key.
            const auto entry = QFNDiscourseTimings::entryForLineName(*timings, name);
            ASSERT_TRUE(entry) << name.toStdString();
            QFNDiscourseTimings line(*entry);
            // All five lists are dereferenced below, so a missing one has to end the test here.
            ASSERT_TRUE(line.wordStart() && line.wordEnd() && line.phonemes() && line.phonemeStart() &&
                        line.phonemeEnd());
            // One time per word of the text, rising; phonemes inside the line.
            EXPECT_EQ(line.wordStart()->size(), text.split(' ', Qt::SkipEmptyParts).size()) << key.toStdString();
            EXPECT_EQ(line.wordEnd()->size(), line.wordStart()->size());
            EXPECT_EQ(line.phonemes()->size(), line.phonemeStart()->size());
            EXPECT_EQ(line.phonemeEnd()->size(), line.phonemeStart()->size());
            EXPECT_FALSE(line.isEmpty());
            // Starts at the second word and compares with the end of the one before. Words may not
            // even touch: an end at 0.8 followed by a start at 0.8 fails.
            for (qsizetype i = 1; i < line.wordStart()->size(); ++i)
                EXPECT_GT(line.wordStart()->at(i), line.wordEnd()->at(i - 1));
            // The last phoneme may end together with the last word; the small margin keeps
            // rounding from failing that case.
            EXPECT_LE(line.phonemeEnd()->last(), line.wordEnd()->last() + 1e-9);
        }
    }
}

TEST_F(SampleStoryTest, ThePickerAndThemePicturesAreThere) {
    // The page pictures lie at the top of the bundle, not in Assets, and each needs a "-bw" twin
    // of the same size.
    for (const QJsonValue& value : manifest_.value("pages").toArray()) {
        const QString thumb = value.toObject().value("thumb").toString();
        EXPECT_TRUE(exists(thumb + ".png")) << thumb.toStdString();
        EXPECT_TRUE(exists(thumb + "-bw.png")) << thumb.toStdString();
        EXPECT_EQ(imageSize(thumb + ".png"), imageSize(thumb + "-bw.png"));
    }
    const QJsonObject theme = manifest_.value("theme").toObject();
    EXPECT_FALSE(theme.isEmpty());
    for (auto it = theme.begin(); it != theme.end(); ++it) {
        // A theme entry is either the image name itself or an object with the name under "image";
        // both forms lead to the same file check.
        const QString image =
            it.value().isObject() ? it.value().toObject().value("image").toString() : it.value().toString();
        EXPECT_TRUE(exists(image + ".png")) << it.key().toStdString();
    }
    for (const char* sound : {"sound-effect-rope-cut-1.caf", "sound-effect-rope-cut-2.caf"}) EXPECT_TRUE(exists(sound));
}

// Measures both parts from the pictures and compares them in one system: pixels from the body's
// centre, y up. The nose comes from the body picture, the mouth from its layer's location plus the
// pixels of each tile.
TEST_F(SampleStoryTest, PipsMouthShapesStayBelowHerNose) {
    const QImage body(kBundle + "/Assets/pip-body.png"), mouth(kBundle + "/Assets/pip-mouth.png");
    ASSERT_FALSE(body.isNull());
    ASSERT_FALSE(mouth.isNull());
    // The nose is the dark spot in the middle of the face.
    int noseBottom = -1;
    // Searches the upper half of the picture and the middle fifth of its width: a body 500 wide is
    // searched from column 200 to 299. Rows run downwards and each hit overwrites the last, so the
    // lowest dark row remains.
    for (int y = 0; y < body.height() / 2; ++y)
        for (int x = body.width() * 2 / 5; x < body.width() * 3 / 5; ++x) {
            const QColor c = body.pixelColor(x, y);
            // The alpha test is needed because fully transparent black would otherwise count as
            // dark.
            if (c.alpha() > 200 && c.red() < 60 && c.green() < 45 && c.blue() < 45) noseBottom = y;
        }
    ASSERT_GT(noseBottom, 0);
    // Turns a row counted from the top into a height: in a picture 800 high, row 300 lies 100
    // above the centre.
    const double noseBottomY = body.height() / 2.0 - noseBottom; // above the body's centre
    QPointF at;
    bool found = false;
    for (const auto& p : story_->sceneParameters())
        if (const auto model = scene(p->identifier()))
            eachLayer(model, [&](const QFNSceneLayerModel& l) {
                // The walk does not stop at a hit, so if several scenes hold this layer the
                // location from the last one is used.
                if (l.name() == "Pip Mouth") at = l.scaledLocation(), found = true;
            });
    ASSERT_TRUE(found);
    const int columns = 3, rows = 2, w = mouth.width() / columns, h = mouth.height() / rows;
    // Tiles run row by row: tile 4 is column 1 in row 1, both counted from 0.
    for (int t = 0; t < columns * rows; ++t) {
        int top = -1;
        // Stops at the first row with a visible pixel, which is the top of the mouth. Alpha up to
        // 16 is passed over, so a faint edge does not count.
        for (int y = 0; y < h && top < 0; ++y)
            for (int x = 0; x < w; ++x)
                if (mouth.pixelColor((t % columns) * w + x, (t / columns) * h + y).alpha() > 16) {
                    top = y;
                    break;
                }
        ASSERT_GE(top, 0) << "tile " << t;
        // The location is the tile's centre, so half the height goes up to its top edge and the
        // empty rows come off again: a centre at -60, a height of 80 and 10 empty rows give -30.
        const double mouthTopY = at.y() + h / 2.0 - top;
        EXPECT_LT(mouthTopY, noseBottomY) << "mouth tile " << t << " reaches the nose";
    }
}

TEST_F(SampleStoryTest, TheNarratorSpeaksOverTheMusic) {
    // Each sound's RMS level as the mix plays it (music at full volume, its loudest).
    auto clock = foundation::useManualClock(0);
    // With no sound device and a clock moved by hand, a whole sound is played through without
    // waiting for its length.
    media::AudioOutput::useNullOutput();
    auto level = [&](const QString& file) {
        double sum = 0;
        qint64 count = 0;
        // The samples are stereo pairs, so 512 frames add 1024 values to the sum and the count.
        media::AudioOutput::shared().setTap([&](const float* s, int frames) {
            for (int i = 0; i < frames * 2; ++i) sum += double(s[i]) * s[i];
            count += frames * 2;
        });
        auto player = media::AudioPlayer::playerWithContentsOfFile(kBundle + "/Assets/" + file);
        EXPECT_TRUE(player) << file.toStdString();
        if (!player) return 0.0;
        player->play();
        clock->advance(player->duration() + 0.1);
        // Comes after the clock has passed the end of the sound and before sum is read, so the
        // output has caught up with the clock by then.
        media::AudioOutput::shared().sync();
        media::AudioOutput::shared().setTap(nullptr);
        // A sound that delivered no samples counts as level 0 instead of dividing by zero.
        return count ? std::sqrt(sum / double(count)) : 0.0;
    };
    // The three voices are averaged into one level, while each piece of music is compared with it
    // separately, so the louder piece decides.
    const double voice = (level("meadow-line-1.caf") + level("orchard-line-1.caf") + level("evening-line-1.caf")) / 3;
    for (const char* music : {"music-morning.caf", "music-evening.caf"}) {
        const double m = level(music);
        // 6 dB is close to a factor of two: a voice at 0.10 over music at 0.05 gives 6.02 and just
        // passes.
        EXPECT_GT(20 * std::log10(voice / m), 6.0) << music << ": the voice leads by 6 dB";
    }
    media::AudioOutput::useNullOutput();
}
