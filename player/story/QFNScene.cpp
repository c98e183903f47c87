/*
 * Runs a narrated story page, from its appearance to its completion. Queued triggers make
 * viewWillAppear block the interface and didShowPage play their lines as one list; without a queue
 * the prompt wait starts instead. While dialogue plays, the began and ended hooks and the
 * per-frame update move the word highlight, the camera and the prompt timer. Delayed work sits on
 * the main queue under a page and selector pair, so a later event can cancel it. Triggers,
 * requirements and cached documents live in load-managed holders that the page reaches through
 * weak pointers, so they go with the page's load.
 */
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/notifications.h>
#include <platform/animation/animation.h>
#include <library/model/QFNSceneChangeAction.h>
#include <library/runtime/QFNNodeFactory.h>
#include <player/base/QFNPlayerConstants.h>
#include <player/content/QFNContentGroup.h>
#include <player/page/QFNInputManager.h>
#include <player/services/QFNSwitchboard.h>
#include <player/story/QFNPromptController.h>
#include <player/story/QFNScene.h>
#include <player/theme/QFNSettings.h>

#include <cmath>
#include <mutex>

// Copies of a QString share its data pointer, which is what isTrigger compares, so these constants
// can be passed along by value. A string rebuilt from the same text does not match.
const QString QFNAutoplayTrigger = QStringLiteral("QFNAutoplayTrigger");
const QString QFNPromptTrigger = QStringLiteral("QFNPromptTrigger");

namespace {

// A pending request is found again by the page and one of these strings, so scheduling and
// cancelling must use the same constant.
const QString kStartPromptsSelector = QStringLiteral("startPrompts");
const QString kResetInterfaceSelector = QStringLiteral("_resetInterface");
const QString kSublayerTransformKey = QStringLiteral("sublayerTransform");
constexpr double kPromptWait = 2.0;
constexpr double kResetInterfaceDelay = 2.0;

struct Defaults {
    bool interruptible = false;
    double zoom = 1.0;
};

// The first call fixes both values for the process. The switchboard has to hold its settings
// before the first page is constructed, because the constructor already reads them; later changes
// have no effect here.
const Defaults& defaults() {
    static const Defaults values = [] {
        Defaults d;
        d.interruptible = QFNSwitchboard::propertyForKey(autoplayInterruptable, false).toBool();
        d.zoom = QFNSwitchboard::propertyForKey(cameraMoves, false).toBool() ? 1.5 : 1.0;
        return d;
    }();
    return values;
}

// Both types use row vectors, so the translation lands in elements 12 and 13. Elements not set
// here keep the defaults of Transform3D, which the camera animation also uses as its identity.
foundation::Transform3D toTransform3D(const QTransform& t) {
    foundation::Transform3D m;
    m.m[0] = t.m11();
    m.m[1] = t.m12();
    m.m[4] = t.m21();
    m.m[5] = t.m22();
    m.m[12] = t.dx();
    m.m[13] = t.dy();
    return m;
}

// Reads back just the six plane elements that toTransform3D writes. Depth and perspective would be
// lost, so the camera's animated values must stay flat.
QTransform fromTransform3D(const foundation::Transform3D& m) {
    return QTransform(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

} // namespace

// What the page makes on first use and its load-managed set owns until unload.
class QFNScene::Holder : public foundation::Object {
public:
    // The page makes a separate holder for each of its three slots, and each holder uses one of
    // these fields; the other two stay empty.
    QStringList triggers;
    QSet<QString> requirements;
    QHash<QString, foundation::ObjectRef> documents;
    // Empties the contents as well as relying on the release, so documents are let go even if
    // someone still holds the holder.
    void unload() override {
        triggers.clear();
        requirements.clear();
        documents.clear();
    }
};

// The simulated camera: a transform of the page's picture about its middle (view
// points, y down), animatable under "sublayerTransform", shown by moving the page's
// camera node so that hit tests and projections follow it.
class QFNScene::CameraRig : public animation::Animatable {
public:
    explicit CameraRig(QFNScene& page) : page_(page) {}
    // The resting transform. Animation frames go through show() and leave it alone, so during a
    // move sublayerTransform() already reports the target.
    QTransform model;
    QVariant modelValueForKeyPath(const QString& keyPath) const override {
        if (keyPath == kSublayerTransformKey) return QVariant::fromValue(toTransform3D(model));
        return {};
    }
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override {
        if (keyPath == kSublayerTransformKey) show(fromTransform3D(value.value<foundation::Transform3D>()));
    }
    // With the animated value gone the picture falls back to the model, which was set to the
    // target when the move began, so it does not jump at the end.
    void presentationValueCleared(const QString& keyPath) override {
        if (keyPath == kSublayerTransformKey) show(model);
    }
    void show(const QTransform& picture) {
        const scene::NodeRef& camera = page_.cameraNode();
        if (!camera) return;
        // The rest position is taken once, at the first call that finds a camera. Every later
        // transform is built from it, so repeated frames do not add up their shifts.
        if (!base_) base_ = camera->position();
        // A view point v' shows the content that was at v = M^-1(v'). In scene
        // coordinates (y up) the camera's linear part is F A^-1 F and its position
        // moves by -F A^-1 b, where M(p) = A p + b and F flips y.
        bool invertible = false;
        // A picture transform without an inverse, such as a scale of 0, leaves the camera where it
        // was.
        const QTransform inverse = picture.inverted(&invertible);
        if (!invertible) return;
        // QTransform stores the row-vector form, so m21 and m12 trade places to give the
        // column-form entries used in the formula above.
        const double a11 = inverse.m11(), a12 = inverse.m21(), a21 = inverse.m12(), a22 = inverse.m22();
        const double bx = picture.dx(), by = picture.dy();
        // For a picture scaled by 1.5 and moved by (30, 15), the inverse scale is 2/3, so the
        // camera moves by (-20, 10): left, and up because the scene's y axis points up.
        const double sx = -(a11 * bx + a12 * by), sy = a21 * bx + a22 * by; // -F A^-1 b
        foundation::Transform3D t;
        // Row-vector form of the linear part F A^-1 F.
        t.m[0] = a11;
        // Flipping y on both sides negates just the two off-diagonal terms, so a turn in view
        // coordinates keeps its visible direction in the scene.
        t.m[1] = -a21;
        t.m[4] = -a12;
        t.m[5] = a22;
        t.m[12] = base_->x + sx;
        t.m[13] = base_->y + sy;
        // setTransform replaces the whole transform, so the camera's depth has to be put back with
        // it.
        t.m[14] = base_->z;
        camera->setTransform(t);
    }

private:
    // The page owns the rig through a unique pointer, so this reference stays valid for the rig's
    // whole life.
    QFNScene& page_;
    std::optional<foundation::Vector3> base_;
};

QFNScene::QFNScene() : camera_(std::make_unique<CameraRig>(*this)) {
    FOUNDATION_ASSERT_MAIN_THREAD();
    autoplayIsInterruptible_ = defaults().interruptible;
    autoplayZoom_ = defaults().zoom;
}

// Defined here because deleting the rig through its unique pointer needs the full CameraRig type,
// which the header only declares.
QFNScene::~QFNScene() = default;

bool QFNScene::defaultAutoplayIsInterruptible() { return defaults().interruptible; }

double QFNScene::defaultAutoplayZoom() { return defaults().zoom; }

// Returns the slot's holder, making it on first use. The slot is weak: once the load-managed set
// lets go, it expires and the next call starts with an empty holder.
std::shared_ptr<QFNScene::Holder> QFNScene::holder(std::weak_ptr<Holder>& slot) {
    std::shared_ptr<Holder> held = slot.lock();
    if (!held) {
        held = addLoadManagedObject(std::make_shared<Holder>());
        slot = held;
    }
    return held;
}

// ---- Page overrides ----

void QFNScene::initWithParameters(const QVariantMap& parameters) {
    QFNViewController::initWithParameters(parameters);
    // The base keeps all four interface bits (QFNInterfaceVisibilityDefault) unless the parameters give a number.
    setReadable(true);
    // Set again after construction, so values given through the setters before this call are
    // replaced by the defaults.
    autoplayIsInterruptible_ = defaults().interruptible;
    autoplayZoom_ = defaults().zoom;
    setHomeButtonBehavior(0);
}

void QFNScene::preloadWillComplete(bool success) {
    QFNViewController::preloadWillComplete(success);
    // Written directly and not through setComplete, so a fresh load resets the state without
    // posting the completion notification.
    complete_ = false;
}

void QFNScene::viewWillAppear(bool animated) {
    QFNViewController::viewWillAppear(animated);
    const QStringList queue = autoplayQueue();
    if (!queue.isEmpty()) {
        // Paired with the post in _finishAutoplay, which makes the interface interactable again.
        postInteractable(false);
        QFNDiscourseLineRef first;
        if (const auto script = discourseScript())
            if (const QFNDiscourseBinRef bin = script->binForName(currentDiscourseBinName()))
                first = bin->nextLineForLine(nullptr, nullptr, queue.first(), 0);
        // Frames the opening line with no duration, before the page is shown. The line is null
        // when there is no script, bin or matching line, so overrides of _zoomForLine must accept
        // null.
        _zoomForLine(first, 0.0);
    }
    const QFNContentGroupRef group = contentGroup();
    QFNSettings::visitScene(trackedName(), group ? group->name() : QString());
}

void QFNScene::didShowPage() {
    QFNViewController::didShowPage();
    // One or the other: during autoplay the prompt wait starts only after the last line has ended,
    // through discourseEndedFromTrigger.
    if (!autoplayQueue().isEmpty())
        _playAutoplayDiscourse();
    else
        resetPrompts();
}

void QFNScene::unload() {
    // Must come before the base call: the page holds the controller weakly, and the base's unload
    // may release it.
    if (const auto controller = promptController()) controller->unload();
    QFNViewController::unload();
}

void QFNScene::updateWithInterval(double interval) {
    QFNViewController::updateWithInterval(interval);
    const QFNDiscourseControllerRef controller = discourseController();
    // Called each frame while dialogue plays; this is what moves the highlight on, by at most one
    // word per call.
    if (controller && controller->activeDiscoursePlayer() && controller->activeDiscoursePlayer()->isPlaying())
        _updateReadingInterfaceWithDiscourseLine(controller->latestLine());
}

void QFNScene::loadRenderedLayersFromDocument(const QFNDocumentRef& document, const QVariantMap& parameters,
                                              const NodeConfiguration& configuration, Completion completion) {
    // Works on a copy, so the caller's map is unchanged; a zoom the caller passed under the same
    // key is overwritten.
    QVariantMap zoomed = parameters;
    zoomed.insert(QFNNodeFactorySceneAutoplayZoomScale, autoplayZoom_);
    QFNViewController::loadRenderedLayersFromDocument(document, zoomed, configuration, std::move(completion));
}

// ---- Input ----

void QFNScene::touchesBegan(const ui::Touches& touches) {
    QFNViewController::touchesBegan(touches);
    resetPrompts();
}

void QFNScene::cursorInputBegan(const std::shared_ptr<ui::ScreenInput>& cursor) {
    QFNViewController::cursorInputBegan(cursor);
    resetPrompts();
}

void QFNScene::inputBegan(const QFNInputRecognizerRef& recognizer) {
    QFNViewController::inputBegan(recognizer);
    const auto chaperone = readingChaperone();
    // The chaperone check also keeps a recognizer without a node from matching a page without a
    // chaperone.
    if (recognizer && chaperone && recognizer->node() == chaperone) transitionToNextViewController();
}

// ---- Dialogue hooks ----

void QFNScene::discourseBeganFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                         const QFNDiscourseLineRef& previousLine, bool successfully) {
    QFNViewController::discourseBeganFromTrigger(trigger, line, previousLine, successfully);
    // Both counters belong to one line and must be zero before the update below, or the new line
    // would start at the previous line's word and offset.
    textTimingIndex_ = 0;
    textCharacterIndex_ = 0;
    auto& queue = foundation::MainQueue::main();
    // The previous line may have ended less than two seconds ago; its pending reset would
    // otherwise blank the new line's text.
    queue.cancelPreviousPerformRequests(this, kResetInterfaceSelector);
    _updateReadingInterfaceWithDiscourseLine(line);
    queue.cancelPreviousPerformRequests(this, kStartPromptsSelector);
    if (isAutoplaying_) {
        const QFNDiscourseControllerRef controller = discourseController();
        const QFNFadingAudioPlayerRef player = controller ? controller->activeDiscoursePlayer() : nullptr;
        // The zoom may last as long as the line's audio; without an active player the duration is
        // 0.
        _zoomForLine(line, player ? player->duration() : 0.0);
    }
}

void QFNScene::discourseEndedFromTrigger(const QString& trigger, const QFNDiscourseLineRef& line,
                                         const QFNDiscourseLineRef& nextLine, bool successfully) {
    QFNViewController::discourseEndedFromTrigger(trigger, line, nextLine, successfully);
    _updateReadingInterfaceWithDiscourseLine(line);
    // The delayed block holds the page weakly, so the wait does not keep a closed page alive.
    const std::weak_ptr<QFNScene> weak = refAs<QFNScene>();
    foundation::MainQueue::main().performAfterDelay(this, kResetInterfaceSelector, kResetInterfaceDelay, [weak] {
        if (auto page = weak.lock()) page->_resetInterface();
    });
    // A line that was stopped or failed counts as the last one even when another would have
    // followed.
    const bool last = !nextLine || !successfully;
    // Prompt dialogue leaves here early, because resetPrompts below would take down the hint it
    // belongs to. The play count rises once per complete run: a prompt of three lines counts one
    // play after the third, and none if it is cut short.
    if (isTrigger(trigger, QFNPromptTrigger)) {
        const auto controller = promptController();
        const QFNPromptRef prompt = controller ? controller->currentPrompt() : nullptr;
        if (!nextLine && successfully && prompt && prompt->discourseComponent() &&
            prompt->discourseComponent()->containsLine(line))
            prompt->setPlayCount(prompt->playCount() + 1);
        return;
    }
    if (last) resetPrompts();
    if (isTrigger(trigger, QFNAutoplayTrigger) && isAutoplaying_ && last) {
        // Cleared before finishing, so the subclass hook already sees dialogue unlocked and
        // isAutoplaying() false.
        isAutoplaying_ = false;
        // A stopped line ends autoplay too, and the end counts as successful.
        _finishAutoplay(trigger, line, true);
    }
}

// ---- Autoplay ----

void QFNScene::addAutoplaySequenceForTriggerID(const QString& triggerID) {
    // Order and duplicates are kept: a trigger added twice contributes its lines twice. The queue
    // is read when the page appears and shows, so adding later starts nothing by itself.
    holder(autoplayQueue_)->triggers << triggerID;
}

QStringList QFNScene::autoplayQueue() const {
    const auto held = autoplayQueue_.lock();
    return held ? held->triggers : QStringList();
}

void QFNScene::_playAutoplayDiscourse() {
    isAutoplaying_ = true;
    QList<QFNDiscourseLineRef> lines;
    if (const auto script = discourseScript()) {
        for (const QString& trigger : autoplayQueue()) {
            // Kept per trigger, so the loop check stops a circle within one sequence but still
            // lets two triggers share a line.
            QList<QFNDiscourseLineRef> ofTrigger;
            QFNDiscourseLineRef line = script->nextDiscourseLineForLine(nullptr, trigger, currentDiscourseBinName());
            // A sequence leading back to a line already taken would never end.
            while (line && !ofTrigger.contains(line)) {
                ofTrigger << line;
                line = script->nextDiscourseLineForLine(line, trigger, currentDiscourseBinName());
            }
            lines << ofTrigger;
        }
    }
    if (lines.isEmpty()) {
        // Nothing will ever report an end: autoplay ends here, and the page is quiet.
        isAutoplaying_ = false;
        // The line is null here, so overrides of autoplayEndedDiscourse must cope with no line.
        _finishAutoplay(QFNAutoplayTrigger, nullptr, true);
        resetPrompts();
        return;
    }
    if (const auto controller = discourseController()) controller->playDiscourseLines(lines, QFNAutoplayTrigger);
}

// Brings the camera to rest over half a second and frees the interface before calling the hook, so
// a subclass can still change either afterwards.
void QFNScene::_finishAutoplay(const QString& trigger, const QFNDiscourseLineRef& line, bool successfully) {
    _simulateCameraMoveToOffset(QPointF(0, 0), 1.0, 0.0, 0.5);
    postInteractable(true);
    autoplayEndedDiscourse(trigger, line, successfully);
}

void QFNScene::postInteractable(bool interactable) {
    foundation::NotificationCenter::defaultCenter().post(
        QFNSceneInterfaceInteractibilityNotification, this,
        QVariantMap{{QFNSceneInterfaceInteractibilityNotificationInteractibleKey, interactable}});
}

// ---- Camera ----

QTransform QFNScene::sublayerTransform() const { return camera_->model; }

void QFNScene::_simulateCameraMoveToOffset(const QPointF& offset, double scale, double angle, double duration) {
    const QRectF bounds = presentingBounds();
    // Half the surplus of the scaled picture, in unscaled points. At scale 1.5 and width 1000 it
    // is about 166.7, so an offset of 200 is cut to 166.7, which the scale turns into 250, half of
    // the extra 500. At scale 1 the margin is 0 and the offset is dropped. The scale must not be
    // 0.
    const double mx = (1.0 - 1.0 / scale) * bounds.width() / 2.0;
    const double my = (1.0 - 1.0 / scale) * bounds.height() / 2.0;
    const double x = std::min(mx, std::max(offset.x(), -mx));
    const double y = std::min(my, std::max(offset.y(), -my));
    // QTransform applies the last call first: the picture is turned, then moved, then scaled,
    // which is why the offset is measured before scaling.
    const QTransform target = QTransform().scale(scale, scale).translate(x, y).rotateRadians(angle);

    // Additive towards identity: the picture runs from the current transform to the
    // target. Our additive transforms compose as model * value, so the start value
    // is target^-1 * current.
    const QTransform current = camera_->model;
    auto move = animation::BasicAnimation::animationWithKeyPath(kSublayerTransformKey);
    move->setAdditive(true);
    move->setDuration(duration);
    move->setTimingFunction(animation::TimingFunction::named(animation::TimingFunctionName::EaseOut));
    // Going from scale 1 to 1.5 the value starts at 2/3: 1.5 times 2/3 shows 1 at the start, and
    // the identity at the end shows 1.5.
    move->setFromValue(QVariant::fromValue(toTransform3D(target.inverted() * current)));
    move->setToValue(QVariant::fromValue(foundation::Transform3D{}));
    // The model changes only after the start value has been taken from it. Showing the target at
    // once also covers a duration of 0, where no animation is added.
    camera_->model = target;
    camera_->show(target);
    if (duration > 0) camera_->addAnimation(move, QString());
}

// ---- Prompts ----

void QFNScene::attachPromptController(const std::shared_ptr<QFNPromptController>& controller) {
    // A controller attached earlier is unloaded first, so the page has one at a time. The page's
    // view must exist by now, as the controller's view is added to it.
    if (auto old = promptController_.lock()) unloadObject(old);
    promptController_ = addLoadManagedObject(controller);
    if (controller) view()->addSubview(controller->view());
}

void QFNScene::resetPrompts() {
    auto& queue = foundation::MainQueue::main();
    // Cancelling first leaves one pending request: touches at 0 s and 1.5 s bring the prompt at
    // 3.5 s, not at 2 s.
    queue.cancelPreviousPerformRequests(this, kStartPromptsSelector);
    const std::weak_ptr<QFNScene> weak = refAs<QFNScene>();
    queue.performAfterDelay(this, kStartPromptsSelector, kPromptWait, [weak] {
        if (auto page = weak.lock()) page->startPrompts();
    });
    const QFNDiscourseControllerRef controller = discourseController();
    // Stops dialogue only if a prompt started it; narration and interaction dialogue play on. An
    // end reported for the prompt trigger returns early in the ended hook and does not come back
    // here.
    if (controller && isTrigger(controller->latestTrigger(), QFNPromptTrigger)) controller->stopDiscourse();
    if (const auto prompts = promptController()) prompts->stopPrompting();
}

void QFNScene::startPrompts() {
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kStartPromptsSelector);
    const QFNDiscourseControllerRef controller = discourseController();
    // Does not schedule another try: when the playing dialogue ends, the ended hook restarts the
    // wait.
    if (controller && controller->activeDiscoursePlayer() && controller->activeDiscoursePlayer()->isPlaying()) return;
    const auto prompts = promptController();
    if (!prompts) return;
    prompts->startPrompting();
    const QFNPromptRef prompt = prompts->currentPrompt();
    // The limit covers the spoken part alone; prompting has already started above. With a maximum
    // of 2, dialogue plays at counts 0 and 1.
    if (prompt && prompt->playCount() < prompt->maxPlayCount()) _playPromptForLine(nullptr);
}

void QFNScene::_playPromptForLine(const QFNDiscourseLineRef& line) {
    (void)line;
    const auto prompts = promptController();
    const QFNPromptRef prompt = prompts ? prompts->currentPrompt() : nullptr;
    // A prompt that is not ready yet stays silent this time, and its play count does not change.
    if (!prompt || !prompt->isReady()) return;
    if (const QFNDiscourseControllerRef controller = discourseController())
        controller->playDiscourseLines(prompts->discourseLinesForCurrentPrompt(), QFNPromptTrigger);
}

void QFNScene::removePromptForInteraction(const QString& promptKey) {
    const auto prompts = promptController();
    if (!prompts) return;
    const QFNPromptRef current = prompts->currentPrompt();
    // Done before the removal, while the key still finds the prompt. Removing a prompt other than
    // the current one does not disturb the wait or the dialogue.
    if (current && current == prompts->promptForKey(promptKey)) resetPrompts();
    prompts->removePromptForKey(promptKey);
}

// ---- Completion ----

QSet<QString> QFNScene::completionRequirements() const {
    const auto held = requirements_.lock();
    return held ? held->requirements : QSet<QString>();
}

void QFNScene::addCompletionRequirement(const QString& requirement) {
    // A set, so a requirement added twice is met by a single removal.
    holder(requirements_)->requirements << requirement;
}

void QFNScene::checkCompletionAfterRemovingRequirement(const QString& requirement) {
    const auto held = requirements_.lock();
    if (held && !requirement.isNull()) held->requirements.remove(requirement);
    // A page that never had requirements completes on the first call. Further calls with nothing
    // left go through setComplete again and post again.
    if (!held || held->requirements.isEmpty()) setComplete(true);
}

void QFNScene::setComplete(bool complete) {
    // The entrance plays only on the change from incomplete to complete.
    if (!complete_ && complete)
        if (const auto chaperone = readingChaperone()) chaperone->animateEntrance();
    complete_ = complete;
    // Posted on every call, also for false or an unchanged value, so observers should read
    // isCompleted(), which is already up to date here.
    foundation::NotificationCenter::defaultCenter().post(QFNSceneCompletedNotification, this);
}

void QFNScene::markBookCompleted() {
    const QFNContentGroupRef group = contentGroup();
    QFNSettings::completeBook(group ? group->name() : QString());
}

// ---- Reading text ----

void QFNScene::_updateReadingInterfaceWithDiscourseLine(const QFNDiscourseLineRef& line) {
    if (!line || line->textComponents().isEmpty()) return;
    const QString text = line->text();
    const QStringList words = line->textComponents();
    const QList<double> timings = line->textTimings();
    foundation::Range range{0, 0};
    // Word timing needs exactly one time per word. Otherwise the range stays empty at the start
    // and the text is posted without a highlight.
    if (!timings.isEmpty() && timings.size() == words.size()) {
        const QFNDiscourseControllerRef controller = discourseController();
        const QFNFadingAudioPlayerRef player = controller ? controller->activeDiscoursePlayer() : nullptr;
        if (player && player->isPlaying()) {
            const quint64 i = textTimingIndex_;
            // One word per call: the highlight catches up a word a frame.
            if (i >= quint64(timings.size()) || !(timings.at(qsizetype(i)) < player->currentTime())) return;
            const qint64 length = words.at(qsizetype(i)).size();
            range = {qint64(textCharacterIndex_), length};
            ++textTimingIndex_;
            // The extra 1 stands for a single separator between words in the text.
            textCharacterIndex_ += quint64(length) + 1;
        } else {
            // Nothing is playing, so an empty range at the end of the text marks the whole line as
            // read.
            range = {text.size(), 0};
        }
    }
    // Keeps the range inside the text if words and text disagree: in 10 characters, location 9 and
    // length 4 become 9 and 1. The location goes first because the length depends on it.
    range.location = std::min<qint64>(range.location, text.size());
    range.length = std::min<qint64>(range.length, text.size() - range.location);
    postRead(line, text, range);
}

void QFNScene::postRead(const QFNDiscourseLineRef& line, const QString& text, foundation::Range range) {
    const QFNSceneRef page = refAs<QFNScene>();
    // Posted from a later turn of the main queue, so observers do not run inside the update or the
    // dialogue hooks. The block holds the page strongly, which keeps the sender alive until then.
    foundation::dispatchAsyncMain([page, line, text, range] {
        foundation::NotificationCenter::defaultCenter().post(
            QFNSceneReadNotification, page.get(),
            QVariantMap{{QFNSceneReadNotificationTextKey, text},
                        {QFNSceneReadNotificationHighlightedRangeKey, QVariant::fromValue(range)}});
    });
}

void QFNScene::_resetInterface() {
    // Drops a pending request too, so a direct call is not followed by a second reset that could
    // blank newer text.
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kResetInterfaceSelector);
    foundation::NotificationCenter::defaultCenter().post(
        QFNSceneReadNotification, this,
        QVariantMap{{QFNSceneReadNotificationTextKey, QString()},
                    {QFNSceneReadNotificationHighlightedRangeKey, QVariant::fromValue(foundation::Range{0, 0})}});
}

void QFNScene::readingInterfaceSkipButtonPressed() {
    // Only asks for the stop; clearing the text and ending autoplay are left to
    // discourseEndedFromTrigger.
    if (const auto controller = discourseController()) controller->stopDiscourse();
}

// ---- Navigation ----

void QFNScene::transitionToNextViewController() {
    // Keeps a late touch on a page that has left the window from turning the page that replaced
    // it.
    if (!view() || !view()->isInWindow()) return;
    if (const auto navigator = QFNSceneChangeAction::navigator()) navigator->transitionToNext();
}

void QFNScene::transitionToHomeViewController() {
    if (!view() || !view()->isInWindow()) return;
    if (const auto navigator = QFNSceneChangeAction::navigator()) navigator->transitionToDefault();
}

void QFNScene::_setCachedCharacterDocument(const foundation::ObjectRef& document, const QString& key) {
    // A document stored under a key already in use replaces the earlier one.
    holder(cachedDocuments_)->documents.insert(key, document);
}

foundation::ObjectRef QFNScene::cachedCharacterDocument(const QString& key) const {
    // A lookup does not create the holder; an unknown key and a missing cache both give null.
    const auto held = cachedDocuments_.lock();
    return held ? held->documents.value(key) : nullptr;
}
