/*
 * Composes a three-page story as scene models, draws and synthesizes what they refer to, and
 * writes it all as a bundle folder and, on request, as an editor project. The page builders name
 * pictures by id; writeStory() draws these first, then narrates, archives and previews page after
 * page. writeProject() comes after that, because it reads the bundle's files and rewrites links
 * inside the same scene objects. Each output grows in a ".partial" folder beside its target and is
 * renamed into place when complete. Failures travel as BundleError up to writeSampleStory(), which
 * turns them into a result.
 */
#include "story.h"

#include "art.h"
#include "audio.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCondition.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNEventRule.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace {

// The page in pixels. Layer locations count from its centre with y upward, so they run from -512
// to 512 and from -384 to 384.
const QSize kCanvas(1024, 768);
// Rows of soil under the grass pictures: the grass layers move with the tilt, and
// their lower edge stays below the page's.
constexpr int kSoil = 80;
// The reading text's size, the same in the bundle and the project.
// Tablets show the text at 1.6 times this size: each sentence fits one line inside the
// panel's margins, and two lines fit the reading band.
constexpr int kReadingFontSize = 18;

using Layer = std::shared_ptr<QFNSceneLayerModel>;

// A failure anywhere ends the whole bundle with its reason.
struct BundleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Everything written, so previews and the manifest can refer back to it.
class Bundle {
public:
    // mkpath() also makes the missing parents, the root among them, and succeeds when a folder is
    // already there.
    explicit Bundle(const QString& root) : root_(root) {
        if (!QDir().mkpath(root_ + "/Assets") || !QDir().mkpath(root_ + "/Base.lproj"))
            throw BundleError("cannot make the bundle folders");
    }

    QString path(const QString& relative) const { return root_ + "/" + relative; }

    // A layer picture: Assets/<id>.png, its only copy, where an exported app's story finds it.
    void picture(const QString& id, const QImage& image, QSize tile = {}) {
        save(image, "Assets/" + id + ".png");
        pictures_.insert(id, image);
        // Without a tile size the whole image is its only tile. Sheets pass theirs so that
        // preview() can cut out the first one.
        tiles_.insert(id, tile.isEmpty() ? image.size() : tile);
    }
    // An interface picture at the top.
    void themePicture(const QString& name, const QImage& image) { save(image, name + ".png"); }

    void sound(const audio::Clip& clip, const QString& relative) {
        QString error;
        if (!audio::writeSound(clip, path(relative), &error)) throw BundleError(error.toStdString());
        // Kept under the exact relative path, "Assets/" and suffix included, because
        // writeProject() builds the same string to find the samples again.
        sounds_.insert(relative, clip);
    }
    void text(const QByteArray& bytes, const QString& relative) {
        // QSaveFile writes to a temporary file and renames it in commit(), so a failed write
        // leaves no half-written file under the real name.
        QSaveFile file(path(relative));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw BundleError(("cannot write " + relative).toStdString());
    }
    // The same file under a second name (a hard link where the file system has them).
    void link(const QString& from, const QString& to) {
        // Needed first: a hard link can't replace an existing file, and QFile::copy() refuses to
        // overwrite one.
        QFile::remove(path(to));
        if (::link(QFile::encodeName(path(from)).constData(), QFile::encodeName(path(to)).constData()) != 0 &&
            !QFile::copy(path(from), path(to)))
            throw BundleError(("cannot place " + to).toStdString());
    }

    // An unknown id gives a null image, which preview() leaves out; an unknown sound gives an
    // empty clip, which writeProject() treats as an error.
    QImage image(const QString& id) const { return pictures_.value(id); }
    audio::Clip clip(const QString& relative) const { return sounds_.value(relative); }
    QString root() const { return root_; }
    QSize tile(const QString& id) const { return tiles_.value(id); }

private:
    void save(const QImage& image, const QString& relative) {
        if (!image.save(path(relative), "PNG")) throw BundleError(("cannot write " + relative).toStdString());
    }

    // The staging folder while the bundle is being written, not its final place.
    QString root_;
    // Keyed by picture id, without folder or suffix, as the layers name them.
    QHash<QString, QImage> pictures_;
    QHash<QString, QSize> tiles_;
    // Keyed by path relative to the root, with the suffix.
    QHash<QString, audio::Clip> sounds_;
};

// Layers ----------------------------------------------------------------------

Layer layer(const QString& name, const QString& image, QPointF location, double depth = 0) {
    auto l = std::make_shared<QFNSceneLayerModel>();
    l->setName(name);
    // 2 marks the linked name as a picture id. relink() in writeProject() changes the names of
    // just these models.
    l->setLinkedType(2);
    l->setLinkedName(image);
    l->setScaledLocation(location);
    // The sky and Pip's eyes and mouth pass no depth and so get none of their own.
    if (depth > 0) {
        l->setPointDepthActive(true);
        l->setPointDepth(QFNParallaxDepth{QPointF(0, 0), depth});
    }
    return l;
}

// Mind the order, rows before columns: the mouth sheet is 6, 2, 3.
void sheet(const Layer& l, quint64 tiles, quint64 rows, quint64 columns) {
    l->setTiles(tiles);
    l->setRows(rows);
    l->setColumns(columns);
}

// A slow back-and-forth drift, the layer's ambient animation.
void drift(const Layer& l, double seconds, double dx, double dy, double offset = 0) {
    // A layer has one duration, which sway() sets too; calling both on one layer leaves the
    // seconds of the later call.
    l->setDuration(seconds);
    l->setTranslateXAnimation(dx);
    l->setTranslateYAnimation(dy);
    // Shifts where in its cycle the layer starts, so that layers sharing a motion don't move in
    // step.
    l->setTimeOffsetMultiple(offset);
}

// The angle is in radians, so the 0.02 of the meadow's tree is a little over one degree.
void sway(const Layer& l, double seconds, double angle) {
    l->setDuration(seconds);
    l->setRotateAngleAnimation(angle);
}

// Pip: the body with her eye and mouth sheets, one expression.
Layer pip(QPointF location, double depth) {
    auto body = layer("Pip", "pip-body", location, depth);
    body->setCharacterActive(true);
    // Locations of submodels count from the centre of the body, not of the page: the eyes sit 62
    // above it.
    auto eyes = layer("Pip Eyes", "pip-eyes", QPointF(0, 62));
    sheet(eyes, 2, 1, 2);
    auto mouth = layer("Pip Mouth", "pip-mouth", QPointF(0, 4));
    sheet(mouth, 6, 2, 3);
    // Front to back, like the layers of a scene, so the mouth is drawn over the eyes.
    body->setSubmodels(QFNModelSet{mouth, eyes});
    auto happy = std::make_shared<QFNExpressionDescriptor>();
    happy->setName("Happy");
    // The expression refers to the same eye and mouth objects that are submodels of the body, not
    // to copies.
    happy->addEyeModel(eyes);
    happy->addMouthModel(mouth);
    happy->setOwner(body);
    body->setCharacterExpressions(QFNExpressionDescriptorSet{happy});
    // Has to match the name given to the descriptor above.
    body->setExpressionName("Happy");
    body->setInteractable(true);
    body->setAlphaHitTesting(true);
    return body;
}

// Actions and rules ------------------------------------------------------------

std::shared_ptr<QFNAnimation> animation(const QString& name, quint64 type, const Layer& target) {
    auto a = std::make_shared<QFNAnimation>();
    a->setName(name);
    a->setAnimationType(type);
    // The target is stored by document id and name. Give the layer its final name before making
    // animations for it.
    a->setAffectedLayers({QFNElementMetaData::metaDataWithID(target->documentID(), target->name())});
    // Additive keyframes are changes to the layer's own state. That's why hop() rests at (0, 0)
    // and bounce() at zero scale, wherever the layer stands.
    a->setAdditive(true);
    a->setResets(true);
    return a;
}

std::shared_ptr<QFNAnimation> spin(const Layer& target) {
    auto a = animation("Spin", QFNAnimationTypeRotation, target);
    a->addKeyframeWithValue(0.0, 0);
    // A whole turn ends where it began, so the reset afterwards doesn't show.
    a->addKeyframeWithValue(2 * std::numbers::pi, 1.4, QFNTimingCurveEaseInEaseOut);
    return a;
}

std::shared_ptr<QFNAnimation> hop(const Layer& target, double height) {
    auto a = animation("Hop", QFNAnimationTypePosition, target);
    // y points up, so a positive height lifts the layer.
    const QPointF rest(0, 0), top(0, height);
    a->addKeyframeWithPosition(rest, rest, rest, 0);
    // Slowing on the way up and gaining speed on the way down, 0.25 seconds each, looks like a
    // jump under gravity.
    a->addKeyframeWithPosition(top, top, top, 0.25, QFNTimingCurveEaseOut);
    a->addKeyframeWithPosition(rest, rest, rest, 0.5, QFNTimingCurveEaseIn);
    return a;
}

std::shared_ptr<QFNAnimation> bounce(const Layer& target, float amount) {
    auto a = animation("Bounce", QFNAnimationTypeScale, target);
    a->addKeyframeWithValue(QVariant::fromValue(foundation::Vector3{0, 0, 0}), 0);
    // Squash and stretch: an amount of 0.18 makes the layer 0.18 wider and flatter, then 0.09
    // narrower and taller, then brings it back to rest.
    a->addKeyframeWithValue(QVariant::fromValue(foundation::Vector3{amount, -amount, 0}), 0.12);
    a->addKeyframeWithValue(QVariant::fromValue(foundation::Vector3{-amount / 2, amount / 2, 0}), 0.3);
    a->addKeyframeWithValue(QVariant::fromValue(foundation::Vector3{0, 0, 0}), 0.5);
    return a;
}

// Fades the layer's opacity to alpha and keeps it there.
std::shared_ptr<QFNAnimation> fadeTo(const QString& name, const Layer& target, double from, double alpha,
                                     double seconds) {
    auto a = animation(name, QFNAnimationTypeAlpha, target);
    // Overrides what animation() set. With a reset, the dropped apple would come back and the one
    // in the basket vanish.
    a->setResets(false);
    // Pass the opacity the layer has at that moment as the start value, or it jumps when the fade
    // begins.
    a->addKeyframeWithValue(from, 0);
    a->addKeyframeWithValue(alpha, seconds, QFNTimingCurveEaseInEaseOut);
    return a;
}

std::shared_ptr<QFNAnimation> wiggle(const Layer& target, double angle) {
    auto a = animation("Wiggle", QFNAnimationTypeRotation, target);
    a->addKeyframeWithValue(0.0, 0);
    a->addKeyframeWithValue(angle, 0.12);
    // The swing back covers twice the angle in twice the time, 0.24 seconds after 0.12, so the
    // speed stays even.
    a->addKeyframeWithValue(-angle, 0.36);
    a->addKeyframeWithValue(0.0, 0.5);
    return a;
}

// Changes the trigger as well as making the rule. The actions must also be in the scene's own
// action list, so the page builders hand the same objects to both.
QFNEventRuleRef tapRule(const Layer& trigger, const QList<QFNActionRef>& actions) {
    auto rule = std::make_shared<QFNEventRule>(&QFNTapEvent::staticMetaObject);
    rule->setName("Tap " + trigger->name());
    // Ties the rule to this layer's id; without the condition the rule wouldn't tell one tapped
    // layer from another.
    rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, trigger->documentID()));
    // Parallel, so all actions of one tap start together.
    rule->setAction(QFNActionGroup::actionWithActions(actions, QFNActionGroupRunOrderParallel));
    trigger->setInteractable(true);
    return rule;
}

// Dropping the dragged layer on the target runs the actions.
QFNEventRuleRef dropRule(const Layer& dragged, const Layer& target, const QList<QFNActionRef>& actions) {
    auto rule = std::make_shared<QFNEventRule>(&QFNDragEndedEvent::staticMetaObject);
    rule->setName("Drop " + dragged->name() + " on " + target->name());
    rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTriggerIDKey, dragged->documentID()));
    // Together with the condition before it: the right layer has to be dragged and it has to land
    // on the right target.
    rule->addCondition(std::make_shared<QFNConditionObject>(QFNEventTargetIDKey, target->documentID()));
    rule->setAction(QFNActionGroup::actionWithActions(actions, QFNActionGroupRunOrderParallel));
    // Both layers must be interactable, the dragged one to be picked up and the target to be found
    // under it.
    dragged->setInteractable(true);
    dragged->setAlphaHitTesting(true);
    target->setInteractable(true);
    return rule;
}

// Narration -------------------------------------------------------------------

const QHash<QString, QString>& pronunciations() {
    static const QHash<QString, QString> table{
        {"pip", "P IH P"},
        {"the", "DH AH"},
        {"little", "L IH T AH L"},
        {"fox", "F AA K S"},
        {"woke", "W OW K"},
        {"up", "AH P"},
        {"in", "IH N"},
        {"sunny", "S AH N IY"},
        {"meadow", "M EH D OW"},
        {"good", "G UH D"},
        {"morning", "M AO R N IH NG"},
        {"sun", "S AH N"},
        {"said", "S EH D"},
        {"with", "W IH DH"},
        {"a", "AH"},
        {"happy", "HH AE P IY"},
        {"smile", "S M AY L"},
        {"found", "F AW N D"},
        {"an", "AE N"},
        {"apple", "AE P AH L"},
        {"tree", "T R IY"},
        {"full", "F UH L"},
        {"of", "AH V"},
        {"shiny", "SH AY N IY"},
        {"red", "R EH D"},
        {"apples", "AE P AH L Z"},
        {"can", "K AE N"},
        {"you", "Y UW"},
        {"help", "HH EH L P"},
        {"put", "P UH T"},
        {"basket", "B AE S K AH T"},
        {"went", "W EH N T"},
        {"down", "D AW N"},
        {"and", "AE N D"},
        {"stars", "S T AA R Z"},
        {"came", "K EY M"},
        {"out", "AW T"},
        {"to", "T UW"},
        {"play", "P L EY"},
        {"night", "N AY T"},
        {"sweet", "S W IY T"},
        {"dreams", "D R IY M Z"},
        {"moon", "M UW N"},
        {"hello", "HH AH L OW"},
        {"butterfly", "B AH T ER F L AY"},
        {"into", "IH N T UW"},
    };
    return table;
}

// Gives one entry per blank-separated token, so the word times line up with the words shown on the
// page.
QList<audio::Word> wordsOf(const QString& text) {
    QList<audio::Word> words;
    for (const QString& token : text.split(' ', Qt::SkipEmptyParts)) {
        QString bare = token.toLower();
        // "sun!" becomes "sun". A token without any letter becomes empty, has no entry and ends in
        // the error below.
        bare.remove(QRegularExpression("[^a-z]"));
        const QString phonemes = pronunciations().value(bare);
        // Stops the whole run, so a text with an unlisted word can't slip through with missing
        // phonemes.
        if (phonemes.isEmpty()) throw BundleError(("no pronunciation for " + bare).toStdString());
        words.append({bare, phonemes});
    }
    return words;
}

QString joined(const QList<double>& values) {
    QStringList parts;
    // Ten significant digits hide the binary remainder of the rounded times: 0.07 prints as 0.07.
    for (double v : values) parts << QString::number(v, 'g', 10);
    return parts.join(',');
}

// A page is filled in stages. Its builder sets the texts, scene and narrator; narratePage() adds
// the spoken lines; writeStory() sets the thumbnail name; writeProject() reads them all.
struct Page {
    QString stringFile; // "Meadow"
    QString title;
    QStringList lines; // texts, spoken as "Line 1", "Line 2", ...
    QString music;
    bool back = false, next = false;
    std::shared_ptr<QFNSceneModel> scene;
    // The same object as the fox in the scene, so its document id is valid for lines and triggers
    // there.
    Layer narrator;
    QString thumb;
    QList<QFNDiscourseLineRef> spoken; // the narrator's lines, linked to their voice files
};

// Leaves the scene and the narrator null; the page builder must set both before narratePage() uses
// them.
Page makePage(const QString& stringFile, const QString& title, const QStringList& lines, const QString& music,
              bool back, bool next) {
    Page page;
    page.stringFile = stringFile;
    page.title = title;
    page.lines = lines;
    page.music = music;
    page.back = back;
    page.next = next;
    return page;
}

// A line's key, "<string file>-<line name>" in lower case with "-" for blanks.
QString lineKey(const QString& stringFile, const QString& lineName) {
    return (stringFile + "-" + lineName).toLower().replace(' ', '-');
}

// Voices, timing file and strings table of a page, and its dialogue bin: tapping
// the narrator reads the page again.
bool narratePage(Bundle& bundle, Page& page) {
    bool spoken = false;
    QJsonObject timingFile;
    QByteArray strings = "/* " + page.title.toUtf8() + " */\n";
    auto sequence = std::make_shared<QFNDiscourseSequence>();
    for (int i = 0; i < page.lines.size(); ++i) {
        // Counted from 1. writeStory() forms the same names again for the manifest, so the two
        // have to agree.
        const QString name = QStringLiteral("Line %1").arg(i + 1);
        const QString key = lineKey(page.stringFile, name);
        audio::LineTimings t;
        // Sets spoken anew for each line. The value depends only on whether the synthesizer is
        // installed, so the last line's answer holds for the page.
        const audio::Clip voice = audio::narrate(wordsOf(page.lines[i]), &t, &spoken);
        bundle.sound(voice, "Assets/" + key + ".caf");
        // The voice is reachable both under Assets and at the top of the bundle.
        bundle.link("Assets/" + key + ".caf", key + ".caf");
        timingFile.insert(name.toUpper().replace('-', ' '), QJsonObject{{"phonemes", t.phonemes.join(',')},
                                                                        {"phonemestart", joined(t.phonemeStart)},
                                                                        {"phonemeend", joined(t.phonemeEnd)},
                                                                        {"wordstart", joined(t.wordStart)},
                                                                        {"wordend", joined(t.wordEnd)}});
        // The text goes in as it is, so a line must not contain double quotes or backslashes,
        // which would break the strings table.
        strings += "\"" + key.toUtf8() + "\" = \"" + page.lines[i].toUtf8() + "\";\n";

        // The start times of the words go along with the line; the speaker is given as null here
        // and named by id below.
        auto line =
            QFNDiscourseLine::lineWithSpeakingNode(nullptr, bundle.path(key + ".caf"), page.lines[i], t.wordStart, key);
        line->setName(name);
        // 3 marks a voice link, as 2 marks a picture. The name is the key for now; writeProject()
        // swaps it for the asset's id.
        line->setLinkedType(3);
        line->setLinkedName(key);
        // The reference the editor stores for the line's speaker.
        line->setSpeakingMetaData(
            QFNElementMetaData::metaDataWithID(page.narrator->documentID(), page.narrator->name()));
        sequence->appendLine(line);
        // Shares the line with the scene's sequence, so a later change to its link shows up in the
        // scene too.
        page.spoken << line;
    }
    // "Meadow" gives "meadow.json".
    const QString timingName = page.stringFile.toLower().replace(' ', '-') + ".json";
    bundle.text(QJsonDocument(timingFile).toJson(QJsonDocument::Indented), timingName);
    bundle.text(strings, "Base.lproj/" + page.stringFile + ".strings");

    auto bin = std::make_shared<QFNDiscourseBin>();
    bin->setName(page.title);
    // Filed under the narrator's id, which is what connects a tap on the fox with this sequence.
    bin->setComponent(sequence, page.narrator->documentID(), 0);
    // Changes the scene, so it has to be archived after this call, not before.
    page.scene->addDiscourseBin(bin);
    return spoken;
}

// Pages -----------------------------------------------------------------------

std::shared_ptr<QFNSceneModel> sceneOf(const QString& name, const QList<Layer>& frontToBack,
                                       const QList<QFNActionRef>& actions, const QList<QFNEventRuleRef>& rules) {
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName(name);
    // The first layer is the frontmost. preview() depends on this order and draws from the end of
    // the list.
    QFNModelSet layers;
    for (const Layer& l : frontToBack) layers.append(l);
    scene->setSubmodels(layers);
    // Takes the actions that the rules refer to, each listed once even when several rules share
    // it.
    QFNActionSet actionSet;
    for (const auto& a : actions) actionSet.append(a);
    scene->setActions(actionSet);
    QFNEventRuleSet ruleSet;
    for (const auto& r : rules) ruleSet.append(r);
    scene->setEventRules(ruleSet);
    return scene;
}

// The ids here are the names the page builders give to layer(). preview() silently leaves out a
// layer whose id has no picture, so a misspelt id shows only as a gap.
void drawPictures(Bundle& b) {
    using art::TimeOfDay;
    b.picture("sky-morning", art::sky(kCanvas, TimeOfDay::Morning));
    b.picture("sky-noon", art::sky(kCanvas, TimeOfDay::Noon));
    b.picture("sky-evening", art::sky(kCanvas, TimeOfDay::Evening));
    b.picture("sun", art::sun(220));
    b.picture("moon", art::moon(200));
    b.picture("star", art::star(56));
    b.picture("cloud", art::cloud(QSize(240, 120)));
    // Wider than the page: 1240 against 1024 leaves 108 pixels on either side for the layer to
    // shift without baring its edge.
    b.picture("hills-far", art::hills(QSize(1240, 300), QColor(130, 190, 150), QColor(100, 160, 120), 4, 3));
    b.picture("hills-near", art::hills(QSize(1300, 280), QColor(120, 190, 80), QColor(80, 150, 60), 3, 7));
    // Same size, number of peaks and seed as the daytime hills, so just the colours differ.
    b.picture("hills-far-evening", art::hills(QSize(1240, 300), QColor(110, 90, 140), QColor(80, 70, 120), 4, 3));
    b.picture("hills-near-evening", art::hills(QSize(1300, 280), QColor(60, 100, 90), QColor(40, 70, 70), 3, 7));
    b.picture("tree", art::tree(QSize(260, 360), QColor(70, 150, 60), false));
    b.picture("tree-apples", art::tree(QSize(340, 440), QColor(80, 160, 60), true));
    b.picture("tree-evening", art::tree(QSize(260, 360), QColor(40, 90, 70), false));
    // The grass itself is 200 high and kSoil rows follow below, 280 in all; the page builders
    // lower the layer to match.
    b.picture("grass", art::grass(QSize(1300, 200), TimeOfDay::Morning, 1, kSoil));
    b.picture("grass-orchard", art::grass(QSize(1300, 200), TimeOfDay::Noon, 2, kSoil));
    b.picture("grass-evening", art::grass(QSize(1300, 200), TimeOfDay::Evening, 3, kSoil));
    b.picture("lake", art::lake(QSize(520, 120)));
    b.picture("basket", art::basket(QSize(170, 140)));
    b.picture("apple", art::apple(64));
    b.picture("firefly", art::firefly(28));
    b.picture("pip-body", art::foxBody(QSize(260, 300)));
    // Each sheet is drawn from the size of a single tile, and the same size is stored with it for
    // preview().
    const QSize eyeTile(120, 48), mouthTile(72, 40), wingTile(90, 72);
    b.picture("pip-eyes", art::foxEyes(eyeTile), eyeTile);
    b.picture("pip-mouth", art::foxMouth(mouthTile), mouthTile);
    b.picture("butterfly", art::butterfly(wingTile, QColor(250, 150, 200)), wingTile);
}

Page meadow() {
    Page page =
        makePage("Meadow", "In the Meadow",
                 {"Pip the little fox woke up in the sunny meadow.", "Good morning, sun! said Pip with a happy smile."},
                 "music-morning", false, true);
    // 330 right of the centre and 250 above it: pixel (842, 134) on the page.
    auto sun = layer("Sun", "sun", QPointF(330, 250), 8);
    sway(sun, 6, 0.08);
    auto cloudA = layer("Cloud", "cloud", QPointF(-300, 270), 6);
    drift(cloudA, 9, 60, 0);
    // The same picture as the first cloud, made smaller and sent the other way with a shifted
    // start, so the two don't look alike.
    auto cloudB = layer("Cloud Small", "cloud", QPointF(60, 210), 10);
    cloudB->setScaleWidth(0.7);
    cloudB->setScaleHeight(0.7);
    drift(cloudB, 11, -50, 0, 0.5);
    auto far = layer("Far Hills", "hills-far", QPointF(0, -170), 12);
    auto near = layer("Near Hills", "hills-near", QPointF(0, -250), 24);
    auto treeLeft = layer("Tree", "tree", QPointF(-360, -120), 34);
    sway(treeLeft, 4, 0.02);
    auto treeRight = layer("Tree Right", "tree", QPointF(410, -150), 38);
    treeRight->setScaleWidth(0.85);
    treeRight->setScaleHeight(0.85);
    auto butterfly = layer("Butterfly", "butterfly", QPointF(-140, 60), 40);
    // The counts must match the drawn sheet: four wings in two rows of two.
    sheet(butterfly, 4, 2, 2);
    drift(butterfly, 5, 80, 40);
    butterfly->setAmplitude(foundation::Vector3{0, 12, 0});
    auto fox = pip(QPointF(90, -150), 44);
    // Lowering by half the soil keeps the top of the grass in place. The centre is at -360 and the
    // picture 280 high, so it runs from -220 down to -500, 116 below the page's edge at -384.
    auto grass = layer("Grass", "grass", QPointF(0, -320 - kSoil / 2.0), 56);
    page.narrator = fox;
    // Made once and used twice below, in the action list and in the rule, so that both mean the
    // same action.
    const auto sunSpin = spin(sun);
    const auto foxHop = hop(fox, 60);
    const auto flutter = hop(butterfly, 90);
    // What covers what follows from this list, not from the depths: the first cloud has depth 6
    // and still lies in front of the sun with 8.
    page.scene = sceneOf(page.title,
                         {grass, fox, butterfly, treeRight, treeLeft, near, far, cloudB, cloudA, sun,
                          layer("Sky", "sky-morning", QPointF(0, 0))},
                         {sunSpin, foxHop, flutter},
                         {tapRule(sun, {sunSpin}), tapRule(fox, {foxHop}), tapRule(butterfly, {flutter})});
    return page;
}

Page orchard() {
    Page page =
        makePage("Orchard", "The Apple Tree",
                 {"Pip found an apple tree full of shiny red apples.", "Can you help Pip put an apple in the basket?"},
                 "music-morning", true, true);
    auto cloud = layer("Cloud", "cloud", QPointF(-80, 280), 6);
    drift(cloud, 10, 70, 0);
    auto far = layer("Far Hills", "hills-far", QPointF(0, -150), 12);
    auto tree = layer("Apple Tree", "tree-apples", QPointF(-250, -60), 30);
    sway(tree, 5, 0.015);
    auto smallTree = layer("Tree", "tree", QPointF(380, -110), 26);
    smallTree->setScaleWidth(0.8);
    smallTree->setScaleHeight(0.8);
    auto basket = layer("Basket", "basket", QPointF(300, -185), 48);
    auto apple = layer("Apple", "apple", QPointF(-130, -205), 50);
    // The apple in the basket, shown once one is dropped there; the dropped one goes.
    auto appleInBasket = layer("Apple in Basket", "apple", QPointF(300, -118), 48);
    // Invisible until the drop rule's fade brings it to 1.
    appleInBasket->setAlpha(0);
    auto fox = pip(QPointF(60, -150), 44);
    fox->setScaleWidth(-1); // facing the tree
    auto grass = layer("Grass", "grass-orchard", QPointF(0, -320 - kSoil / 2.0), 56);
    page.narrator = fox;
    // Shared by two rules, the drop and the tap on the basket, yet listed once among the actions.
    const auto basketBounce = bounce(basket, 0.18f);
    const auto treeShake = wiggle(tree, 0.05);
    const auto foxHop = hop(fox, 50);
    // The two fades work as a pair: the dragged apple is gone after 0.1 seconds while this one
    // appears over 0.25, so the apple seems to settle into place.
    const auto putIn = fadeTo("Into the Basket", appleInBasket, 0, 1, 0.25);
    const auto takeAway = fadeTo("Out of the Hand", apple, 1, 0, 0.1);
    // The apple comes first so it passes over everything while dragged. Its double lies behind the
    // basket: it reaches from -150 to -86 and the basket's picture ends at -115, so the fruit can
    // peep out at the top.
    page.scene = sceneOf(page.title,
                         {apple, basket, appleInBasket, grass, fox, smallTree, tree, far, cloud,
                          layer("Sky", "sky-noon", QPointF(0, 0))},
                         {basketBounce, treeShake, foxHop, putIn, takeAway},
                         {dropRule(apple, basket, {basketBounce, foxHop, putIn, takeAway}), tapRule(tree, {treeShake}),
                          tapRule(basket, {basketBounce})});
    return page;
}

Page evening() {
    Page page = makePage(
        "Evening", "Good Night",
        {"The sun went down and the stars came out to play.", "Good night, little fox. Sweet dreams, said the moon."},
        "music-evening", true, false);
    auto moon = layer("Moon", "moon", QPointF(-330, 250), 8);
    QList<Layer> stars;
    const QPointF spots[] = {{-120, 300}, {60, 250}, {230, 320}, {400, 230}, {-450, 120}, {150, 150}};
    // Size, period and offset all vary with the index so the stars don't twinkle together: sizes
    // repeat 0.6, 0.7, 0.8, and periods grow from 1.5 to 3 seconds.
    for (int i = 0; i < 6; ++i) {
        auto s = layer(QStringLiteral("Star %1").arg(i + 1), "star", spots[i], 4 + i);
        s->setScaleWidth(0.6 + 0.1 * (i % 3));
        s->setScaleHeight(0.6 + 0.1 * (i % 3));
        s->setDuration(1.5 + 0.3 * i);
        s->setOpacityAnimation(0.4);
        s->setTimeOffsetMultiple(0.2 * i);
        stars.append(s);
    }
    auto far = layer("Far Hills", "hills-far-evening", QPointF(0, -160), 12);
    auto lake = layer("Lake", "lake", QPointF(-190, -250), 26);
    auto near = layer("Near Hills", "hills-near-evening", QPointF(0, -270), 24);
    auto tree = layer("Tree", "tree-evening", QPointF(390, -120), 34);
    QList<Layer> flies;
    const QPointF flySpots[] = {{-300, -80}, {-60, -20}, {250, -60}, {120, 40}};
    for (int i = 0; i < 4; ++i) {
        auto f = layer(QStringLiteral("Firefly %1").arg(i + 1), "firefly", flySpots[i], 40);
        // The sideways drift is 30, 15, 0 and -15: the third firefly only moves up and down, and
        // the last goes the other way.
        drift(f, 3 + i, 30 - 15 * i, 20, 0.25 * i);
        f->setOpacityAnimation(0.2);
        flies.append(f);
    }
    auto fox = pip(QPointF(60, -160), 44);
    auto grass = layer("Grass", "grass-evening", QPointF(0, -320 - kSoil / 2.0), 56);
    page.narrator = fox;
    const auto moonWiggle = wiggle(moon, 0.12);
    // Of the six stars only the second spins; its rule below uses the same index.
    const auto starSpin = spin(stars[1]);
    const auto foxHop = hop(fox, 40);
    // Put together in pieces from front to back, so the order of these additions is the order of
    // the layers. The lake has to come before the near hills to lie on top of them.
    QList<Layer> frontToBack{grass, fox};
    frontToBack += flies;
    frontToBack += {tree, lake, near, far};
    frontToBack += stars;
    frontToBack += {moon, layer("Sky", "sky-evening", QPointF(0, 0))};
    page.scene = sceneOf(page.title, frontToBack, {moonWiggle, starSpin, foxHop},
                         {tapRule(moon, {moonWiggle}), tapRule(stars[1], {starSpin}), tapRule(fox, {foxHop})});
    return page;
}

// A flat picture of a page as the player places its layers (tile 0 of every
// sheet), for thumbnails.
QImage preview(const Bundle& bundle, const QFNSceneModel& scene) {
    // Draws from the pictures held in the bundle, so drawPictures() must have run. An image the
    // size of the page cuts off whatever sticks out.
    QImage page(kCanvas, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Draws a model and then its submodels, handing down position and scale. It is a std::function
    // because a lambda can't call itself by name otherwise.
    std::function<void(const QFNModelRef&, QPointF, QPointF)> draw = [&](const QFNModelRef& model, QPointF origin,
                                                                         QPointF scale) {
        auto l = std::dynamic_pointer_cast<QFNSceneLayerModel>(model);
        if (!l) return;
        // The parent's scale also applies to the offset. A negative width mirrors it sideways,
        // while the height is used without its sign. The orchard's fox at (60, -150) puts the
        // eyes, 62 higher, at (60, -88), which is pixel (572, 472).
        const QPointF at =
            origin + QPointF(l->scaledLocation().x() * scale.x(), l->scaledLocation().y() * std::abs(scale.y()));
        const QPointF s(scale.x() * l->scaleWidth(), scale.y() * l->scaleHeight());
        const QImage image = bundle.image(l->linkedName());
        const QSize tile = bundle.tile(l->linkedName());
        // A layer without a picture is skipped, but its submodels are still drawn.
        if (!image.isNull()) {
            // Centred on zero, because a location names the middle of a layer and scaling should
            // leave that point where it is.
            const QRectF target(-tile.width() / 2.0, -tile.height() / 2.0, tile.width(), tile.height());
            p.save();
            // Moves the origin to the middle of the page and turns y round, since the painter
            // counts downward.
            p.translate(kCanvas.width() / 2.0 + at.x(), kCanvas.height() / 2.0 - at.y());
            p.scale(s.x(), std::abs(s.y()));
            // The source rectangle starts at the top left corner and is one tile in size, which is
            // tile 0 of a sheet.
            p.drawImage(target, image, QRectF(QPointF(0, 0), tile));
            p.restore();
        }
        // The last submodel is drawn first, at the back.
        const auto children = l->submodels();
        // Submodels come after their parent and so lie on top of it.
        for (qsizetype i = children.size() - 1; i >= 0; --i) draw(children.at(i), at, s);
    };
    const auto layers = scene.submodels();
    for (qsizetype i = layers.size() - 1; i >= 0; --i) draw(layers.at(i), QPointF(0, 0), QPointF(1, 1));
    return page;
}

// The names are used again in themeManifest() and in the story settings of writeStory(); rename
// them together.
void drawTheme(Bundle& b) {
    b.themePicture("loading", art::loadingImage(QSize(320, 260)));
    b.themePicture("button-next", art::arrowButton(96, true));
    b.themePicture("button-previous", art::arrowButton(96, false));
    b.themePicture("reading-background", art::readingBackground(QSize(780, 150)));
    b.themePicture("picker-tab", art::pickerTab(QSize(96, 96), false));
    b.themePicture("picker-tab-selected", art::pickerTab(QSize(96, 96), true));
    b.themePicture("picker-arrow", art::pickerArrow(40));
    b.themePicture("picker-home", art::homeButton(80, false));
    b.themePicture("picker-home-highlighted", art::homeButton(80, true));
    b.themePicture("picker-cap-left", art::scrollCap(QSize(24, 120)));
    b.themePicture("picker-shadow-left", art::scrollShadow(QSize(30, 120)));
    // The size of the page thumbnails too, so that the frames fit over them.
    const QSize tile(136, 104);
    b.themePicture("picker-frame-normal", art::tileFrame(tile, QColor(255, 255, 255), 4));
    b.themePicture("picker-frame-highlighted", art::tileFrame(tile, QColor(255, 200, 90), 6));
    b.themePicture("picker-frame-selected", art::tileFrame(tile, QColor(240, 130, 40), 6));
    b.themePicture("picker-under", art::tileFrame(tile, QColor(0, 0, 0, 60), 10));
    // 12 tiles in 4 columns make 3 rows, and 10 in 5 make 2; the manifest repeats these counts and
    // has to follow any change.
    b.themePicture("chaperone-entrance", art::chaperoneSheet(QSize(120, 120), 12, 4));
    b.themePicture("chaperone-prompt", art::chaperoneSheet(QSize(120, 120), 10, 5));
}

QJsonObject themeManifest() {
    // Maps the player's setting names to the pictures of drawTheme(), without the suffix. One
    // backing picture serves all three states of a scene tile.
    return {{"scene select tab image", "picker-tab"},
            {"scene select tab selected image", "picker-tab-selected"},
            {"scene select tab arrow", "picker-arrow"},
            {"scene select home image", "picker-home"},
            {"scene select home highlighted arrow", "picker-home-highlighted"},
            {"scene select scroll cap left", "picker-cap-left"},
            {"scene select scroll shadow left", "picker-shadow-left"},
            {"scene select scene overlay normal", "picker-frame-normal"},
            {"scene select scene overlay highlighted", "picker-frame-highlighted"},
            {"scene select scene overlay selected", "picker-frame-selected"},
            {"scene select scene underneath normal", "picker-under"},
            {"scene select scene underneath highlighted", "picker-under"},
            {"scene select scene underneath selected", "picker-under"},
            {"reading chaperone entrance image name",
             QJsonObject{{"image", "chaperone-entrance"}, {"tiles", 12}, {"rows", 3}, {"columns", 4}}},
            {"reading chaperone prompt image name",
             QJsonObject{{"image", "chaperone-prompt"}, {"tiles", 10}, {"rows", 2}, {"columns", 5}}}};
}

void writeStory(Bundle& b, QList<Page>& pages, StoryResult& result) {
    // The pictures have to exist before the page loop, since preview() reads them back from the
    // bundle.
    drawPictures(b);
    drawTheme(b);

    // 32 notes of 0.3 seconds make a loop of 9.6 seconds; -100 is a rest. The file name without
    // its suffix is what the pages give as their music.
    b.sound(audio::melody({0, 4, 7,  4, 9, 7, 4, 2, 0, 4, 7, 12, 9, 7, 4, -100,
                           5, 9, 12, 9, 7, 4, 2, 4, 0, 2, 4, 7,  4, 2, 0, -100},
                          0.3, 1.0),
            "Assets/music-morning.caf");
    // 16 notes of half a second, 8 seconds in all, with weaker overtones for a softer evening
    // sound.
    b.sound(audio::melody({-5, -1, 2, -1, 4, 2, -1, -3, -5, -1, 2, 7, 4, 2, -1, -100}, 0.5, 0.4),
            "Assets/music-evening.caf");
    b.sound(audio::pop(), "Assets/sound-pop.caf");
    b.sound(audio::chime(), "Assets/sound-chime.caf");
    // These two go to the top folder rather than Assets, so writeProject(), which lists Assets,
    // doesn't pick them up.
    b.sound(audio::swish(), "sound-effect-rope-cut-1.caf");
    b.sound(audio::pop(), "sound-effect-rope-cut-2.caf");

    auto story = std::make_shared<QFNStoryParameters>();
    QJsonArray manifestPages;
    for (int i = 0; i < pages.size(); ++i) {
        // A reference, because the thumbnail name and the spoken lines must remain in the list for
        // writeProject().
        Page& page = pages[i];
        // The call stands on the left on purpose: once the flag is true, the other order would
        // skip narratePage() for the remaining pages.
        result.spokenBySynthesizer = narratePage(b, page) || result.spokenBySynthesizer;
        // Names the archive file, the scene's settings and the manifest entry, which is how the
        // three find each other.
        const QString id = page.scene->documentID();
        foundation::Error error;
        // After narratePage(), so the archive holds the dialogue, and before writeProject(), so it
        // still has picture ids and voice keys as links.
        if (!foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(page.scene),
                                                          b.path("Assets/" + id + ".aro"), &error))
            throw BundleError(error.message().toStdString());
        auto scene = QFNSceneParameters::parametersWithIdentifier(id);
        scene->setName(page.title);
        scene->setMusicID(page.music);
        scene->setHasBackButton(page.back);
        scene->setHasNextButton(page.next);
        scene->setHasTextInterface(true);
        story->addSceneParameter(scene);

        page.thumb = QStringLiteral("thumb-page-%1").arg(i + 1);
        const QImage look = preview(b, *page.scene);
        // A coloured and a grey version; the grey one is the same name with "-bw" added.
        b.themePicture(page.thumb, art::thumbnail(look, QSize(136, 104), false));
        b.themePicture(page.thumb + "-bw", art::thumbnail(look, QSize(136, 104), true));
        if (i == 0) b.themePicture("AppIcon", art::icon(180, look));
        // The full-size picture is read again from disk by writeProject() as the scene's
        // thumbnail.
        b.themePicture(QStringLiteral("preview-page-%1").arg(i + 1), look);

        QJsonArray lineNames;
        // Must give the same names as narratePage(), or the manifest would point at lines that
        // don't exist.
        for (int k = 0; k < page.lines.size(); ++k) lineNames.append(QStringLiteral("Line %1").arg(k + 1));
        manifestPages.append(QJsonObject{{"scene", id},
                                         {"title", page.title},
                                         {"thumb", page.thumb},
                                         {"stringFile", page.stringFile},
                                         {"lines", lineNames},
                                         {"narrator", page.narrator->documentID()},
                                         {"autoplayTrigger", page.narrator->documentID()},
                                         // Escape opens the scene picker; its house goes home.
                                         {"homeButtonBehavior", 3}});
    }
    // The text area is 760 by 130 and its background picture 780 by 150, which leaves a margin of
    // 10 on each side. writeProject() sets the same size, font and colours again, so change both
    // places.
    story->setTextInterfaceWidth(760);
    story->setTextInterfaceHeight(130);
    story->setTextInterfaceFontName("RobotoSlab-Bold");
    story->setTextInterfaceFontSize(kReadingFontSize);
    story->setTextInterfaceFontColor(graphics::Color{0.27, 0.18, 0.12, 1});
    story->setTextInterfaceHighlightFontColor(graphics::Color{0.93, 0.42, 0.08, 1});
    story->setTextInterfaceBackgroundImageName("reading-background");
    story->setBackButtonImageName("button-previous");
    story->setNextButtonImageName("button-next");
    story->setLoadingImageName("loading");
    story->setLoadingBackgroundColor(graphics::Color{0.99, 0.93, 0.78, 1});
    story->setLoadingTextColor(graphics::Color{0.6, 0.33, 0.12, 1});
    foundation::Error error;
    if (!story->writeToFile(b.path("ProjectConfig.config"), &error)) throw BundleError(error.message().toStdString());

    const QVariantMap info{{"CFBundleIdentifier", "com.quillon.sample-story"},
                           {"CFBundleName", "Pip's Sunny Day"},
                           {"CFBundleShortVersionString", "1.0"},
                           {"CFBundleVersion", "1"}};
    if (!foundation::PropertyList::writeFile(info, b.path("Info.plist"), foundation::PropertyList::Format::Xml))
        throw BundleError("cannot write Info.plist");
    // Built after the loop, when the pages are collected and it is settled whether a synthesizer
    // spoke them.
    const QJsonObject manifest{{"title", "Pip's Sunny Day"},
                               {"pages", manifestPages},
                               {"theme", themeManifest()},
                               {"sounds", QJsonObject{{"pop", "sound-pop"}, {"chime", "sound-chime"}}},
                               {"speech", result.spokenBySynthesizer ? "espeak-ng" : "tones"}};
    b.text(QJsonDocument(manifest).toJson(QJsonDocument::Indented), "SampleStory.json");
}

// The project package of the same story: the pictures, music, sound effects and voices
// as assets, the scenes in story order with their links to the picture and voice assets, the
// page buttons, music and reading-text settings of the bundle.
void writeProject(const Bundle& bundle, QList<Page>& pages, const QString& target) {
    // Archived as the editor archives a project (with each line's speaker), to the end
    // of the background writes.
    struct EditorForm {
        // Installed for the length of writeProject() and taken back by the destructor, also when
        // an error is thrown. Being the first local, it is destroyed after the document.
        EditorForm() { QFNDesktopLibrary::install(); }
        ~EditorForm() { QFNLibraryVariant::install(nullptr); }
    } editorForm;
    // Still the bundle's staging folder, as the bundle is moved into place only after this
    // function returns.
    const QString bundleRoot = bundle.root();
    const QString staging = target + ".partial";
    QDir(staging).removeRecursively();
    auto document = QVEProjectDocument::make();
    // Never returns: it removes the half-made project and throws, so the code after a call to it
    // can rely on success.
    auto fail = [&](const foundation::Error& error) {
        QDir(staging).removeRecursively();
        throw BundleError(("project: " + error.message()).toStdString());
    };
    // A first write of the still empty document, before any asset is added; the write near the end
    // stores the finished state. An error that tests true means failure.
    if (auto error = document->writeSafelyToURL(QUrl::fromLocalFile(staging))) fail(error);
    const QVEDesktopAssetManagerRef& assets = document->assetManager();
    const QDir files(bundleRoot + "/Assets");
    // From the names used in the bundle to the ids the project assigns, for the relinking below.
    QHash<QString, QString> pictureIDs, musicIDs, voiceIDs;
    // Sorted by name, so assets are added in the same order on every run, apart from file names
    // that change.
    for (const QFileInfo& file : files.entryInfoList({"*.png"}, QDir::Files, QDir::Name)) {
        const QString id = assets->addImageAtURL(QUrl::fromLocalFile(file.filePath()), file.completeBaseName());
        if (id.isEmpty()) fail(assets->imagesManager()->lastError());
        pictureIDs.insert(file.completeBaseName(), id);
    }
    // The project's sounds are WAV files; the export converts them.
    QTemporaryDir wavs;
    if (!wavs.isValid()) throw BundleError("cannot make a folder for the project's sounds");
    for (const QFileInfo& file : files.entryInfoList({"*.caf"}, QDir::Files, QDir::Name)) {
        const QString name = file.completeBaseName();
        const QString wav = wavs.filePath(name + ".wav");
        // The samples come from memory; the listing of the CAF files only supplies the names, so
        // nothing has to be decoded.
        const audio::Clip clip = bundle.clip("Assets/" + file.fileName());
        QString error;
        if (clip.samples.empty()) throw BundleError(("no sound behind " + file.fileName()).toStdString());
        if (!audio::writeSound(clip, wav, &error)) throw BundleError(error.toStdString());
        const QUrl url = QUrl::fromLocalFile(wav);
        // The prefix of the name decides the kind, and whatever is neither music nor sound counts
        // as a voice. A page's string file therefore mustn't start with "Music-" or "Sound-".
        if (name.startsWith("music-"))
            musicIDs.insert(name, assets->addMusicFromURL(url));
        else if (name.startsWith("sound-"))
            assets->addSoundEffectFromURL(url);
        else
            voiceIDs.insert(name, assets->addDialogueFromURL(url));
    }
    // Changes the scenes in place and goes down into submodels, so Pip's eyes and mouth are
    // relinked with the body. Names without an entry stay as they are.
    std::function<void(const QFNModelRef&)> relink = [&](const QFNModelRef& model) {
        if (model->linkedType() == 2 && pictureIDs.contains(model->linkedName()))
            model->setLinkedName(pictureIDs.value(model->linkedName()));
        for (const QFNModelRef& child : model->submodels()) relink(child);
    };
    QList<QFNSceneModelRef> scenes;
    for (int i = 0; i < pages.size(); ++i) {
        Page& page = pages[i];
        const QString id = page.scene->documentID();
        for (const QFNModelRef& layer : page.scene->submodels()) relink(layer);
        // Lines aren't part of the layer tree that relink() walks, so they are handled on their
        // own.
        for (const QFNDiscourseLineRef& line : page.spoken)
            if (voiceIDs.contains(line->linkedName())) line->setLinkedName(voiceIDs.value(line->linkedName()));
        // Added after the relinking, so the scene goes in with the project's ids.
        assets->addScene(page.scene);
        scenes << page.scene;
        assets->updateThumbnail(QImage(bundleRoot + QStringLiteral("/preview-page-%1.png").arg(i + 1)), id);
        // The settings are stored per scene id, which is why they follow addScene().
        document->setBackButtonWithEnabled(page.back, id);
        document->setNextButtonWithEnabled(page.next, id);
        document->enableTextInterface(true, id);
        if (musicIDs.contains(page.music)) document->setMusicID(musicIDs.value(page.music), id);
    }
    // Sets the reading order explicitly, in the order of the page list.
    document->setOrderedStoryScenes(scenes);
    document->setAppName("Pip's Sunny Day");
    document->setBundleID(QStringLiteral("com.quillon.sample-story"));
    document->setTextInterfaceFontName("RobotoSlab-Bold");
    document->setTextInterfaceFontSize(kReadingFontSize);
    document->setTextInterfaceWidth(760);
    document->setTextInterfaceHeight(130);
    document->setTextInterfaceFontColor(QColor::fromRgbF(0.27f, 0.18f, 0.12f));
    document->setTextInterfaceHighlightFontColor(QColor::fromRgbF(0.93f, 0.42f, 0.08f));
    if (auto error = document->writeSafelyToURL(QUrl::fromLocalFile(staging))) fail(error);
    // Background listings end before their folders move.
    while (QVEPendingScans() > 0) {
        // main() runs no event loop, so work queued for the main thread is carried out here by
        // hand while waiting.
        foundation::MainQueue::main().drain();
        QThread::msleep(1);
    }
    const QString old = target + ".old";
    // A leftover from an interrupted run would make the rename below fail.
    QDir(old).removeRecursively();
    // The previous project is only set aside and is deleted once the new one stands in its place.
    if (QFileInfo::exists(target) && !QDir().rename(target, old))
        throw BundleError("cannot move the old project aside");
    if (!QDir().rename(staging, target)) throw BundleError("cannot move the project into place");
    QDir(old).removeRecursively();
}

} // namespace

// Called before the application object exists, so it must stay free of anything that needs one.
// The order of the words is arbitrary.
QStringList sampleStoryWords() { return pronunciations().keys(); }

StoryResult writeSampleStory(const QString& folder, const QString& projectPath) {
    StoryResult result;
    // Comes before any model is built or archived.
    QFNRegisterRuntimeClasses();
    // Made absolute so the staging and old folders lie beside the target, where a rename is enough
    // to move them.
    const QString target = QFileInfo(folder).absoluteFilePath();
    const QString staging = target + ".partial";
    QDir(staging).removeRecursively();
    try {
        Bundle bundle(staging);
        // The builders only create models and touch no files; their pictures are drawn in
        // writeStory().
        QList<Page> pages{meadow(), orchard(), evening()};
        writeStory(bundle, pages, result);
        // Before the bundle is renamed, because the project takes its pictures from the staging
        // folder.
        if (!projectPath.isEmpty()) writeProject(bundle, pages, QFileInfo(projectPath).absoluteFilePath());
    } catch (const BundleError& e) {
        // An earlier bundle at the target is untouched at this point, since all writing went to
        // the staging folder.
        QDir(staging).removeRecursively();
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    // Into place at once, so a reader never sees half a bundle.
    const QString old = target + ".old";
    QDir(old).removeRecursively();
    // On the first run there is nothing to set aside, hence the test.
    if (QFileInfo::exists(target) && !QDir().rename(target, old)) {
        result.error = "cannot move the old bundle aside";
        return result;
    }
    if (!QDir().rename(staging, target)) {
        result.error = "cannot move the bundle into place";
        return result;
    }
    QDir(old).removeRecursively();
    // Set only after the new bundle is in place; each earlier return carries an error text
    // instead.
    result.ok = true;
    return result;
}
