/*
 * Keeps an animation's keyframes in key-time order, in the class its type calls for, and derives
 * the motion path from them. A change to the list is followed by a sort where the order may have
 * changed, a word to the keyframes that joined or left, and a rebuild of the path. The type
 * decides which class keyframes are converted to, so copying and decoding both set it before
 * adding any. One field table serves encoding, decoding and the check for non-finite numbers.
 * Targets sit in a strong or a weak list, and filling one clears the other.
 */
#include <platform/foundation/archiver.h>
#include <platform/foundation/numbers.h>
#include <platform/foundation/problems.h>
#include <platform/foundation/random.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNCoding.h>

#include <algorithm>

using foundation::Point;

const QString QFNAnimationAnimationTypeKey = QStringLiteral("animationType");
const QString QFNAnimationKeyframesKey = QStringLiteral("keyframes");
const QString QFNAnimationAffectedLayersKey = QStringLiteral("affectedLayers");
const QString QFNAnimationRepeatCountKey = QStringLiteral("repeatCount");
const QString QFNAnimationRepeatForeverKey = QStringLiteral("repeatForever");
const QString QFNAnimationTimeOffsetKey = QStringLiteral("timeOffset");
const QString QFNAnimationAdditiveKey = QStringLiteral("additive");
const QString QFNAnimationAutoreversesKey = QStringLiteral("autoreverses");
const QString QFNAnimationResetsKey = QStringLiteral("resets");

namespace {

// With the 62 characters of the alphabet, 20 places give about 7e35 possible keys, so two
// animations do not share one by chance in practice.
constexpr int kAnimationKeyLength = 20;

} // namespace

// The type passed here equals the member's initial value, so setAnimationType skips its conversion
// branch and only refreshes the path. That matters because the branch calls self(), and no shared
// pointer owns the object while its constructor runs.
QFNAnimation::QFNAnimation() {
    setAnimationType(QFNAnimationTypePosition);
    animationKey_ = randomStringOfLength(kAnimationKeyLength);
}

std::shared_ptr<QFNAnimation> QFNAnimation::self() { return refAs<QFNAnimation>(); }

// Types

const QMetaObject* QFNAnimation::keyframeClassForAnimationType(quint64 type) {
    // This switch, newKeyframeForAnimationType and animationValueTypeForAnimationType must cover
    // the same types. Callers test the answer of one and then use another's without a check of
    // their own.
    switch (type) {
    case QFNAnimationTypePosition:
        return &QFNAnimationPositionKeyframe::staticMetaObject;
    case QFNAnimationTypeTransform:
        return &QFNAnimationTransformKeyframe::staticMetaObject;
    case QFNAnimationTypeAlpha:
        return &QFNAnimationAlphaKeyframe::staticMetaObject;
    case QFNAnimationTypeRotation:
        return &QFNAnimationRotationKeyframe::staticMetaObject;
    case QFNAnimationTypeScale:
        return &QFNAnimationScaleKeyframe::staticMetaObject;
    default:
        return nullptr;
    }
}

QFNAnimation::KeyframeRef QFNAnimation::newKeyframeForAnimationType(quint64 type) {
    switch (type) {
    case QFNAnimationTypePosition:
        return std::make_shared<QFNAnimationPositionKeyframe>();
    case QFNAnimationTypeTransform:
        return std::make_shared<QFNAnimationTransformKeyframe>();
    case QFNAnimationTypeAlpha:
        return std::make_shared<QFNAnimationAlphaKeyframe>();
    case QFNAnimationTypeRotation:
        return std::make_shared<QFNAnimationRotationKeyframe>();
    case QFNAnimationTypeScale:
        return std::make_shared<QFNAnimationScaleKeyframe>();
    default:
        return nullptr;
    }
}

// Alpha and rotation share the plain number kind, so the value alone does not tell which keyframe
// class is meant; the type has to.
int QFNAnimation::animationValueTypeForAnimationType(quint64 type) {
    switch (type) {
    case QFNAnimationTypePosition:
        return QMetaType::QPointF;
    case QFNAnimationTypeTransform:
        return qMetaTypeId<foundation::Transform3D>();
    case QFNAnimationTypeAlpha:
    case QFNAnimationTypeRotation:
        return QMetaType::Double;
    case QFNAnimationTypeScale:
        return qMetaTypeId<foundation::Vector3>();
    default:
        return QMetaType::UnknownType;
    }
}

// The strings use the platform's type encoding, with one d for each double: two for a point,
// sixteen for a 4 by 4 matrix. Alpha, rotation and scale get a null string although they do take
// values.
QString QFNAnimation::valueTypeForAnimationType(quint64 type) {
    switch (type) {
    case QFNAnimationTypePosition:
        return QStringLiteral("{CGPoint=dd}");
    case QFNAnimationTypeTransform:
        return QStringLiteral("{CATransform3D=dddddddddddddddd}");
    default:
        return {};
    }
}

QString QFNAnimation::randomStringOfLength(int length) {
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString s;
    s.reserve(length);
    // The bound passed is the alphabet's size, 62, so the indexes wanted run from 0 to 61. A
    // length of 0 gives an empty string.
    for (int i = 0; i < length; ++i)
        s.append(alphabet.at(qsizetype(foundation::randomUniform(quint32(alphabet.size())))));
    return s;
}

// Setting the type it already has leaves the keyframes alone and only rebuilds the path. Otherwise
// each keyframe is replaced by one of the new class at the same place in the list; no sort is
// needed because conversion keeps the key times. Going from position to alpha also drops the path,
// since updatePath draws one for position animations only.
void QFNAnimation::setAnimationType(quint64 type) {
    if (type != animationType_) {
        animationType_ = type;
        // The loop walks a copy because keyframes_ is emptied and refilled while it runs; the copy
        // also keeps the old keyframes alive until they have been told.
        const KeyframeSet old = keyframes_;
        keyframes_.clear();
        const auto me = self();
        for (const KeyframeRef& k : old) {
            KeyframeRef converted = newKeyframeForAnimationType(type);
            if (!converted)
                converted = k; // no class for the type: keep what there is
            else
                converted->initWithKeyframe(*k);
            keyframes_.append(converted);
            // Told, unlike a bare swap: a replaced keyframe would otherwise keep claiming an
            // animation that no longer holds it (its name would read "... Keyframe 0", and an
            // editor still holding it would take it for a member).
            if (converted != k) k->didRemoveFromAnimation(me);
            converted->didAddToAnimation(me);
        }
    }
    updatePath();
}

// Keyframe list

void QFNAnimation::sortKeyframes() {
    // The stable sort keeps keyframes with equal key times in their present order. With A and B
    // both at 0.5 and C at 0.2, the result is C, A, B.
    std::vector<KeyframeRef> sorted = keyframes_.members();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KeyframeRef& a, const KeyframeRef& b) { return a->keyTime() < b->keyTime(); });
    keyframes_ = KeyframeSet(sorted.begin(), sorted.end());
}

// The value is checked before anything is made, so a refused value leaves list and path untouched.
void QFNAnimation::addKeyframeWithValue(const QVariant& value, double keyTime, const QFNTimingCurve& curve) {
    const int accepted = animationValueTypeForAnimationType(animationType_);
    // For an unknown type newKeyframeForAnimationType answers null, which the lines below would
    // dereference.
    if (accepted == QMetaType::UnknownType) return;
    // Number types take any numeric variant, so the integer 1 is accepted as an alpha. The others
    // need the exact type: a QPoint is refused where a QPointF is expected.
    if (accepted == QMetaType::Double ? !foundation::isNumber(value) : value.typeId() != accepted) return;
    KeyframeRef keyframe = newKeyframeForAnimationType(animationType_);
    keyframe->setKeyTime(keyTime);
    keyframe->setTimingCurve(curve);
    switch (animationType_) {
    case QFNAnimationTypePosition: {
        auto* k = static_cast<QFNAnimationPositionKeyframe*>(keyframe.get());
        const Point p = value.toPointF();
        k->setPosition(p);
        // Both handles start on the point itself. Two neighbours added this way are joined by a
        // straight line, since each control point of the curve then coincides with an end of it.
        k->setNextControlPoint(p);
        k->setPreviousControlPoint(p);
        break;
    }
    case QFNAnimationTypeTransform:
        static_cast<QFNAnimationTransformKeyframe*>(keyframe.get())
            ->setTransform(value.value<foundation::Transform3D>());
        break;
    case QFNAnimationTypeAlpha:
        // The number passes through single precision, so 0.1 is stored as about 0.1000000015.
        // Rotation angles are narrowed in the same way.
        static_cast<QFNAnimationAlphaKeyframe*>(keyframe.get())->setAlpha(double(value.toFloat()));
        break;
    case QFNAnimationTypeRotation:
        static_cast<QFNAnimationRotationKeyframe*>(keyframe.get())->setAngle(double(value.toFloat()));
        break;
    case QFNAnimationTypeScale:
        static_cast<QFNAnimationScaleKeyframe*>(keyframe.get())->setScale(value.value<foundation::Vector3>());
        break;
    }
    addKeyframe(keyframe);
}

void QFNAnimation::addKeyframeWithPosition(const Point& position, const Point& controlPointBefore,
                                           const Point& controlPointAfter, double keyTime,
                                           const QFNTimingCurve& curve) {
    auto keyframe = std::make_shared<QFNAnimationPositionKeyframe>();
    keyframe->setPosition(position);
    keyframe->setPreviousControlPoint(controlPointBefore);
    keyframe->setNextControlPoint(controlPointAfter);
    keyframe->setKeyTime(keyTime);
    keyframe->setTimingCurve(curve);
    // The keyframe is made as a position keyframe whatever the animation's type is; addKeyframe
    // converts it when the type takes another class.
    addKeyframe(keyframe);
}

QFNAnimation::KeyframeRef QFNAnimation::createKeyframe() {
    KeyframeRef keyframe = newKeyframeForAnimationType(animationType_);
    if (!keyframe) return nullptr;
    // The list is sorted, so its last member has the latest key time: after one at 0.5 the new
    // keyframe lands at 0.6 and stays last.
    if (!keyframes_.isEmpty()) keyframe->setKeyTime(keyframes_.last()->keyTime() + 0.1);
    return addKeyframe(keyframe);
}

QFNAnimation::KeyframeRef QFNAnimation::keyframeOfThisType(const KeyframeRef& keyframe) const {
    const QMetaObject* cls = keyframeClassForAnimationType(animationType_);
    // An unknown type has no class to convert to, so the keyframe is taken as it is. Subclasses of
    // the wanted class also pass unconverted.
    if (!cls || keyframe->isKindOfClass(cls)) return keyframe;
    KeyframeRef converted = newKeyframeForAnimationType(animationType_);
    converted->initWithKeyframe(*keyframe);
    return converted;
}

// The answer may be a different object from the one passed in. A caller that goes on editing must
// use the answer, because after a conversion the original is not a member and keyframeUpdated
// ignores it.
QFNAnimation::KeyframeRef QFNAnimation::addKeyframe(const KeyframeRef& keyframe) {
    if (!keyframe) return nullptr;
    const KeyframeRef added = keyframeOfThisType(keyframe);
    keyframes_.append(added);
    sortKeyframes();
    // Told after the sort, so a keyframe that looks up its index at this point finds its final
    // place.
    added->didAddToAnimation(self());
    updatePath();
    return added;
}

void QFNAnimation::addKeyframes(const QList<KeyframeRef>& keyframes) {
    // Sorted and drawn once for the whole list (a stable sort keeps ties in the order added,
    // as adding them one by one does): a decoded animation adds all its keyframes here.
    std::vector<KeyframeRef> added;
    added.reserve(size_t(keyframes.size()));
    for (const KeyframeRef& k : keyframes)
        if (k) {
            added.push_back(keyframeOfThisType(k));
            keyframes_.append(added.back());
        }
    // An empty list, or one of nulls only, adds nothing, so order and path still hold.
    if (added.empty()) return;
    sortKeyframes();
    const auto me = self();
    for (const KeyframeRef& k : added) k->didAddToAnimation(me);
    updatePath();
}

// The old keyframes are released before the new ones are added, so a keyframe in both lists hears
// of its removal first and ends up belonging to the animation again.
void QFNAnimation::setKeyframes(const QList<KeyframeRef>& keyframes) {
    const KeyframeSet old = keyframes_;
    keyframes_.clear();
    if (!old.isEmpty()) {
        const auto me = self();
        for (const KeyframeRef& k : old) k->didRemoveFromAnimation(me);
    }
    // addKeyframes returns before drawing when it is given an empty list, so the path of the old
    // keyframes has to be cleared here.
    if (keyframes.isEmpty()) updatePath();
    addKeyframes(keyframes);
}

// The index only decides the place among equal key times, because the stable sort follows. With
// times 0, 1, 1, a keyframe at 1 inserted at index 1 comes before the other two at 1, while one at
// 0.5 inserted at index 0 moves to index 1. Unlike addKeyframe, this stores the keyframe without
// converting it.
void QFNAnimation::insertKeyframe(const KeyframeRef& keyframe, qsizetype index) {
    if (!keyframe) return;
    keyframes_.insert(index, keyframe);
    sortKeyframes();
    keyframe->didAddToAnimation(self());
    updatePath();
}

qsizetype QFNAnimation::indexOfKeyframe(const QFNAnimationKeyframe* keyframe) const {
    const auto& members = keyframes_.members();
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].get() == keyframe) return qsizetype(i);
    return -1;
}

void QFNAnimation::removeKeyframe(const KeyframeRef& keyframe) {
    // A keyframe that is not a member gets no removal message, so one held by another animation is
    // not disturbed.
    if (!keyframe || !keyframes_.remove(keyframe)) return;
    keyframe->didRemoveFromAnimation(self());
    // Rebuilt here as after every other change, so the drawn path never shows a removed keyframe.
    updatePath();
}

void QFNAnimation::keyframeUpdated(const KeyframeRef& keyframe, const QString& key) {
    if (!keyframe || !keyframes_.contains(keyframe)) return;
    // Only a new key time can change the order. The sort comes before the path, which joins the
    // keyframes in list order.
    if (key == QFNAnimationKeyframeKeyTimeKey) sortKeyframes();
    updatePath();
}

// Path

std::optional<graphics::Path> QFNAnimation::newPathFromPoints(const QList<KeyframeRef>& keyframes) {
    std::vector<const QFNAnimationPositionKeyframe*> points;
    for (const KeyframeRef& k : keyframes)
        if (const auto* p = qobject_cast<const QFNAnimationPositionKeyframe*>(k.get())) points.push_back(p);
    if (points.empty()) return std::nullopt;
    // The first point only moves the pen, and each later one adds a curve from its predecessor:
    // three keyframes give one move and two curves, and a single keyframe gives a path without a
    // curve. A segment is shaped by the outgoing handle of the earlier keyframe and the incoming
    // handle of the later one. Keyframes of other classes are passed over.
    graphics::Path path;
    path.moveTo(points.front()->position());
    for (size_t i = 1; i < points.size(); ++i)
        path.curveTo(points[i]->position(), points[i - 1]->nextControlPoint(), points[i]->previousControlPoint());
    return path;
}

// The path is empty both for other types and for a position animation without keyframes, so
// readers must test it before use.
void QFNAnimation::updatePath() {
    if (animationType_ == QFNAnimationTypePosition)
        path_ = newPathFromPoints(keyframes_.toList());
    else
        path_.reset();
}

// Duplication

void QFNAnimation::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    auto* copy = qobject_cast<QFNAnimation*>(&action);
    if (!copy) return;
    // The type goes first, so that the copied keyframes already match it and addKeyframe stores
    // them without another conversion.
    copy->setAnimationType(animationType_);
    copy->targets_ = targets_;
    copy->weakTargets_ = weakTargets_;
    // Keyframes are copied because each is told which animation holds it. Targets and layer
    // descriptions are shared with the source instead. The count of animating targets is not
    // carried over, so a run of the source does not count as one of the copy.
    for (const KeyframeRef& k : keyframes_) copy->addKeyframe(k->copy());
    copy->affectedLayers_ = affectedLayers_;
    copy->repeatCount_ = repeatCount_;
    copy->repeatForever_ = repeatForever_;
    copy->offset_ = offset_;
    copy->beginTime_ = beginTime_;
    copy->speed_ = speed_;
    copy->replaceExisting_ = replaceExisting_;
    // Copies share the key only when a new run should replace a running one.
    if (replaceExisting_) copy->animationKey_ = animationKey_;
    copy->resets_ = resets_;
    copy->additive_ = additive_;
    copy->autoreverses_ = autoreverses_;
}

// Points the affected layers at their duplicates, keeping their order. A layer that is null, has
// no document ID or has no identifiable entry in the record stays as it was, so references to
// things that were not duplicated still hold.
void QFNAnimation::migrateReferencedIDs(const QFNDuplicationRecord& record) {
    QList<QFNElementMetaDataRef> migrated;
    migrated.reserve(affectedLayers_.size());
    for (const QFNElementMetaDataRef& layer : affectedLayers_) {
        const auto entry = layer && !layer->documentID().isEmpty() ? record.value(layer->documentID()) : nullptr;
        const auto* identifiable = dynamic_cast<const QFNDocumentIdentifiable*>(entry.get());
        if (!identifiable) {
            migrated.append(layer);
            continue;
        }
        // A new description is made rather than the old one changed, because
        // copyPropertiesIntoAction shares these objects between the source and its copy; a change
        // in place would redirect the source as well.
        auto replacement = QFNElementMetaData::metaDataWithID(identifiable->documentID(), layer->name());
        replacement->setParentNames(layer->parentNames());
        migrated.append(replacement);
    }
    affectedLayers_ = migrated;
}

// Archives

namespace {

using QFNCoding::Kind;

QVariant keyframesArchiveForm(const QFNAnimation& animation) {
    return QVariant::fromValue(foundation::ObjectSet(animation.sortedKeyframes()));
}

// Keyframes of another class are converted to the type's class on the way in.
void setKeyframesFromArchive(QFNAnimation& animation, const QVariant& stored) {
    animation.setKeyframes(qfnDecodedObjectsOf<QFNAnimationKeyframe>(stored));
}

QVariant affectedLayersArchiveForm(const QFNAnimation& animation) {
    QVariantList layers;
    // Each layer is boxed as a reference to the base object type, the same form for every element
    // of the list.
    for (const auto& layer : animation.affectedLayers())
        layers.append(QVariant::fromValue(foundation::ObjectRef(layer)));
    return layers;
}

void setAffectedLayersFromArchive(QFNAnimation& animation, const QVariant& stored) {
    animation.setAffectedLayers(qfnDecodedObjectsOf<QFNElementMetaData>(stored));
}

// The table is built on first use and never destroyed, so it stays usable while other statics are
// torn down at exit. Speed, begin time, replaceExisting and the targets have no entry and are not
// archived here.
const QFNCoding::FieldTable<QFNAnimation>& animationFields() {
    using A = QFNAnimation;
    // The type comes first: it picks the class the keyframes are read into. Decoding
    // does not run init, so an archive without "additive" is not additive.
    static const auto& fields = *new QFNCoding::FieldTable<A>{
        {QFNAnimationAnimationTypeKey, Kind::Integer, &A::animationType, &A::setAnimationType, 0},
        {QFNAnimationKeyframesKey, Kind::Object, keyframesArchiveForm, setKeyframesFromArchive, QVariant()},
        {QFNAnimationAffectedLayersKey, Kind::Object, affectedLayersArchiveForm, setAffectedLayersFromArchive,
         QVariant()},
        {QFNAnimationRepeatCountKey, Kind::Double, &A::repeatCount, &A::setRepeatCount, 1.0},
        {QFNAnimationRepeatForeverKey, Kind::Bool, &A::repeatForever, &A::setRepeatForever, false},
        {QFNAnimationTimeOffsetKey, Kind::Double, &A::offset, &A::setOffset, 0.0},
        {QFNAnimationAdditiveKey, Kind::Bool, &A::additive, &A::setAdditive, false},
        {QFNAnimationAutoreversesKey, Kind::Bool, &A::autoreverses, &A::setAutoreverses, false},
        {QFNAnimationResetsKey, Kind::Bool, &A::doesReset, &A::setResets, false},
    };
    return fields;
}

} // namespace

void QFNAnimation::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(animationFields(), *this, coder);
}

bool QFNAnimation::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // When the base class refuses the archive, nothing of the animation's own is read.
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(animationFields(), *this, coder);
    // The key drawn when this object was made is already a fresh one.
    speed_ = 1.0;
    // NaN (or, but for the repeat count, an infinity) would make the animation and its
    // layers vanish; a keyframe before the start gives it a negative length.
    QStringList damage = QFNCoding::nonFiniteFields(animationFields(), *this, {QFNAnimationRepeatCountKey});
    if (!damage.isEmpty()) {
        // Damaged fields take the values of a newly made animation: a time offset that is NaN
        // becomes 0, and a repeat count that is NaN becomes 1. An infinite repeat count is let
        // through by the check above.
        const auto fresh = std::make_shared<QFNAnimation>();
        for (const auto& field : animationFields())
            if (damage.contains(field.key())) field.copy(*fresh, *this);
    }
    // The kept keyframes are listed only once one is dropped.
    QList<KeyframeRef> kept;
    bool dropped = false;
    // This refers to the live list rather than a copy, so the list must not change until the loop
    // is done. That is why bad keyframes are gathered first and setKeyframes is called afterwards.
    const std::vector<KeyframeRef>& read = keyframes_.members();
    for (size_t i = 0; i < read.size(); ++i) {
        const KeyframeRef& keyframe = read[i];
        QStringList bad = keyframe->nonFiniteValues();
        if (bad.isEmpty() && keyframe->keyTime() < 0) bad << QStringLiteral("a negative keyTime");
        // Each kind of damage is named once, however many keyframes have it: three negative key
        // times give one entry in the warning.
        for (const QString& what : bad)
            if (!damage.contains(what)) damage << what;
        if (bad.isEmpty()) {
            if (dropped) kept << keyframe;
        } else if (!dropped) {
            // The first bad keyframe starts the list with all the good ones before it. With five
            // keyframes and the third one bad, the first two are taken here and the fourth and
            // fifth are added as the loop reaches them.
            kept = QList<KeyframeRef>(read.begin(), read.begin() + qsizetype(i));
            dropped = true;
        }
    }
    if (dropped) setKeyframes(kept);
    // One warning covers the whole animation. Damage does not fail the read: the animation is
    // still returned with what could be kept.
    if (!damage.isEmpty())
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("values of animation %1").arg(name()),
            QStringLiteral("the animation \"%1\" has values that are not finite numbers or times before its start "
                           "(%2); %3")
                .arg(name(), damage.join(QStringLiteral(", ")),
                     dropped ? QStringLiteral("those keyframes are left out")
                             : QStringLiteral("they are read as a "
                                              "new animation's")));
    return true;
}

// Weak targets that have died are left out of the answer but stay in the stored list. If all of
// them are gone the answer is empty, so an empty answer does not mean that no targets were ever
// set.
QList<foundation::ObjectRef> QFNAnimation::targets() const {
    if (weakTargets_.isEmpty()) return targets_;
    QList<foundation::ObjectRef> alive;
    for (const auto& weak : weakTargets_)
        if (auto target = weak.lock()) alive.append(target);
    return alive;
}

void QFNAnimation::setTargets(const QList<foundation::ObjectRef>& targets) {
    targets_ = targets;
    // targets() prefers the weak list whenever it has entries, so leftovers there would hide the
    // targets just set.
    weakTargets_.clear();
}

void QFNAnimation::setWeakTargets(const QList<foundation::ObjectRef>& targets) {
    // The strong list must be emptied too, or the animation would go on keeping earlier targets
    // alive.
    targets_.clear();
    weakTargets_.clear();
    for (const auto& target : targets) weakTargets_.append(target);
}
