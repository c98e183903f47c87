/*
 * Reads and writes items' properties by string key in the form the editor's controls use, such as
 * degrees for radians or one list for a width and a height. valueForKey and setValueForKey first
 * find the item's class, then its special keys; a key the class doesn't treat apart goes on to the
 * object's own accessor. Layer keys pass through a table to an enum that readLayerKey and
 * writeLayerKey switch on. isEditorKey and isObjectKey tell which way a key goes without reading a
 * value, so their key lists must stay in step with the two accessors.
 */
#include <platform/foundation/orderedset.h>
#include <platform/foundation/values.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <editor/dialogue/QVEDiscourseModelEditing.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/hub/QVEKeyTable.h>
#include <editor/interaction/QVEEventRuleEditing.h>

#include <QCollator>
#include <QSet>

#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>

// Keys of the map that a layer's "expressions" value is. A read fills in both lists, while a write
// takes just the expressions and ignores the possible models.
const QString QVEExpressionTableViewPossibleModelsKey = QStringLiteral("QVEExpressionTableViewPossibleModelsKey");
const QString QVEExpressionTableViewExpressionsKey = QStringLiteral("QVEExpressionTableViewExpressionsKey");
const QString QVENoExpressionSetName = QStringLiteral("No Expression Set");

namespace {

// Layers hold angles in radians and the keys named for degrees convert on the way: a read
// multiplies, a write divides, so 90 is stored as about 1.5708.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// A new key needs its row in kLayerKeys, whose size is spelled out there, and a case in both
// readLayerKey and writeLayerKey. Names needn't match: PhoneInactive is reached by
// "scaledLocationPhoneInactive".
enum class Key {
    Scale,
    ScaleAnimation,
    SpriteTiles,
    RotationLimitDegrees,
    DefaultRotationAsDegrees,
    RotateAngleAnimationDegrees,
    TimingControlPoints,
    Vibration,
    PhoneInactive,
    TVInactive,
    FlipHorizontal,
    FlipVertical,
    AddExpression,
    ActiveExpression,
    Expressions,
};

// Every edit of a layer asks this twice.
constexpr QVEKeyTable<Key, 15> kLayerKeys({
    {QLatin1StringView("scale"), Key::Scale},
    {QLatin1StringView("scaleAnimation"), Key::ScaleAnimation},
    {QLatin1StringView("spriteTiles"), Key::SpriteTiles},
    {QLatin1StringView("rotationLimitDegrees"), Key::RotationLimitDegrees},
    {QLatin1StringView("defaultRotationAsDegrees"), Key::DefaultRotationAsDegrees},
    {QLatin1StringView("rotateAngleAnimationDegrees"), Key::RotateAngleAnimationDegrees},
    {QLatin1StringView("timingControlPoints"), Key::TimingControlPoints},
    {QLatin1StringView("vibration"), Key::Vibration},
    {QLatin1StringView("scaledLocationPhoneInactive"), Key::PhoneInactive},
    {QLatin1StringView("scaledLocationTVInactive"), Key::TVInactive},
    {QLatin1StringView("flipHorizontal"), Key::FlipHorizontal},
    {QLatin1StringView("flipVertical"), Key::FlipVertical},
    {QLatin1StringView("addExpression"), Key::AddExpression},
    {QLatin1StringView("activeExpression"), Key::ActiveExpression},
    {QLatin1StringView("expressions"), Key::Expressions},
});

std::optional<Key> layerKey(const QString& key) { return kLayerKeys.find(key); }

// Nearly every edited item is a layer of this very class: that needs no walk up its class chain.
template <typename Item> auto* asLayer(Item* item) {
    using Layer = std::conditional_t<std::is_const_v<Item>, const QFNSceneLayerModel, QFNSceneLayerModel>;
    // The exact match makes the static_cast valid; a subclass with its own meta-object fails it
    // and is found by the qobject_cast below. The item is dereferenced here, so callers rule out
    // null first.
    if (item->metaObject() == &QFNSceneLayerModel::staticMetaObject) return static_cast<Layer*>(item);
    return qobject_cast<Layer*>(item);
}

const QString kAnimationTypeName = QStringLiteral("animationTypeName");
const QString kKeyframeUpdated = QStringLiteral("keyframeUpdated");
const QString kKeyframeDeleted = QStringLiteral("keyframeDeleted");
const QString kAffectedLayers = QStringLiteral("affectedLayers");
const QString kKeyframes = QStringLiteral("keyframes");
const QString kHorizontalAlignmentName = QStringLiteral("horizontalAlignmentName");
const QString kVerticalAlignmentName = QStringLiteral("verticalAlignmentName");

QVariant boxedLayers(const QList<QFNElementMetaDataRef>& layers) {
    QVariantList out;
    for (const QFNElementMetaDataRef& layer : layers)
        if (layer) out << foundation::boxObject(layer);
    return out;
}

// A group affects what its animations affect, each layer once, in first-seen order.
QList<QFNElementMetaDataRef> groupLayers(const QFNActionGroup& group) {
    // Only actions that are animations count, and layers are told apart by documentID, not by
    // pointer: animations on A, B and on B, C give A, B, C.
    QList<QFNElementMetaDataRef> out;
    QSet<QString> seen;
    for (const QFNActionRef& action : group.actions())
        if (auto* animation = qobject_cast<const QFNAnimation*>(action.get()))
            for (const QFNElementMetaDataRef& layer : animation->affectedLayers())
                if (layer && !seen.contains(layer->documentID())) {
                    seen.insert(layer->documentID());
                    out << layer;
                }
    return out;
}

// Names and the numbers an animation stores for them. There is no row for 1, so that type has no
// name, and 0 is also what an unknown name turns into.
const QList<std::pair<QString, quint64>>& typeTable() {
    static const QList<std::pair<QString, quint64>> table{{QStringLiteral("Position"), 0},
                                                          {QStringLiteral("Alpha"), 2},
                                                          {QStringLiteral("Rotation"), 3},
                                                          {QStringLiteral("Scale"), 4}};
    return table;
}

// The first and last element of a list as single-precision numbers, as the controls send them.
bool pair(const QVariant& value, double& first, double& last) {
    // A list of one serves as both ends, so [2] gives 2 and 2, and entries between the first and
    // last are ignored. An empty list, or a value that doesn't convert to one, returns false and
    // leaves the outputs alone, which is how the writers know to change nothing.
    const QVariantList list = value.toList();
    if (list.isEmpty()) return false;
    first = float(list.first().toDouble());
    last = float(list.last().toDouble());
    return true;
}

QVariant numberPair(double a, double b) { return QVariantList{a, b}; }

// x and y of a point-like value (a point, a 3-vector, or a list of numbers).
bool xy(const QVariant& value, double& x, double& y) {
    // The type must match exactly, since canConvert alone would also admit values that merely
    // convert. z is dropped.
    if (value.canConvert<foundation::Vector3>() && value.typeId() == qMetaTypeId<foundation::Vector3>()) {
        const auto v = value.value<foundation::Vector3>();
        x = v.x, y = v.y;
        return true;
    }
    if (value.typeId() == QMetaType::QPointF || value.typeId() == QMetaType::QPoint) {
        const QPointF p = value.toPointF();
        x = p.x(), y = p.y();
        return true;
    }
    if (value.typeId() == QMetaType::QVariantList && value.toList().size() >= 2) {
        x = value.toList()[0].toDouble(), y = value.toList()[1].toDouble();
        return true;
    }
    return false;
}

// Every layer below, each direct submodel followed by its own list.
QVariantList descendants(const QFNModel& model) {
    // Direct children come before anything deeper: with A and B below the model and A1 below A,
    // the list is A, B, A1.
    QVariantList all;
    for (const QFNModelRef& child : model.submodels()) all << foundation::boxObject(child);
    for (const QFNModelRef& child : model.submodels()) all << descendants(*child);
    return all;
}

QVariantList expressionList(const QFNSceneLayerModel& layer) {
    QVariantList list;
    for (const auto& expression : layer.characterExpressions()) list << foundation::boxObject(expression);
    return list;
}

QVariant readLayerKey(const QFNSceneLayerModel& layer, Key key) {
    switch (key) {
    case Key::Scale:
        return numberPair(layer.scaleWidth(), layer.scaleHeight());
    case Key::ScaleAnimation:
        return numberPair(layer.scaleWidthAnimation(), layer.scaleHeightAnimation());
    case Key::SpriteTiles:
        return QVariantList{QVariant::fromValue(layer.tiles()), QVariant::fromValue(layer.rows())};
    case Key::RotationLimitDegrees:
        return numberPair(layer.angleMinimum() * kDegreesPerRadian, layer.angleMaximum() * kDegreesPerRadian);
    case Key::DefaultRotationAsDegrees:
        return layer.defaultRotation() * kDegreesPerRadian;
    case Key::RotateAngleAnimationDegrees:
        return layer.rotateAngleAnimation() * kDegreesPerRadian;
    case Key::TimingControlPoints:
        return QVariantList{QPointF(layer.timingFunctionStartControlPointX(), layer.timingFunctionStartControlPointY()),
                            QPointF(layer.timingFunctionEndControlPointX(), layer.timingFunctionEndControlPointY())};
    case Key::Vibration:
        return QVariantList{QVariant::fromValue(layer.amplitude()), QVariant::fromValue(layer.frequency()),
                            QVariant::fromValue(layer.cycleOffset())};
    case Key::PhoneInactive:
        // One inactive axis is enough to read as inactive, whereas a write sets both axes alike: X
        // on and Y off reads true, and writing false turns both on.
        return !layer.scaledLocationPhoneXActive() || !layer.scaledLocationPhoneYActive();
    case Key::TVInactive:
        return !layer.scaledLocationTVXActive() || !layer.scaledLocationTVYActive();
    case Key::FlipHorizontal:
    case Key::FlipVertical:
        return true;
    case Key::AddExpression:
        return false;
    case Key::ActiveExpression:
        return QVariantList{layer.expressionName().isNull() ? QVENoExpressionSetName : layer.expressionName(),
                            expressionList(layer)};
    case Key::Expressions:
        return QVariantMap{{QVEExpressionTableViewPossibleModelsKey, descendants(layer)},
                           {QVEExpressionTableViewExpressionsKey, expressionList(layer)}};
    }
    return {};
}

// A value without a usable list leaves scale, tiles, rotation limits and timing as they were,
// while single numbers and flags are written unchecked: an invalid variant sets a rotation to 0
// and makes both axes active.
void writeLayerKey(QFNSceneLayerModel& layer, Key key, const QVariant& value) {
    double a = 0, b = 0;
    switch (key) {
    case Key::Scale:
        if (pair(value, a, b)) layer.setScaleWidth(a), layer.setScaleHeight(b);
        return;
    case Key::ScaleAnimation:
        if (pair(value, a, b)) layer.setScaleWidthAnimation(a), layer.setScaleHeightAnimation(b);
        return;
    case Key::SpriteTiles: {
        const QVariantList list = value.toList();
        if (list.isEmpty()) return;
        const quint64 tiles = list.first().toULongLong(), rows = list.last().toULongLong();
        layer.setTiles(tiles);
        layer.setRows(rows);
        // Columns are derived, rounded up so that the last tiles have a place: 10 tiles in 4 rows
        // give (10 + 3) / 4 = 3 columns. With 0 rows the division is skipped and the tile count
        // becomes the column count.
        layer.setColumns(rows == 0 ? tiles : (tiles + rows - 1) / rows);
        return;
    }
    case Key::RotationLimitDegrees:
        if (pair(value, a, b))
            layer.setAngleMinimum(a / kDegreesPerRadian), layer.setAngleMaximum(b / kDegreesPerRadian);
        return;
    case Key::DefaultRotationAsDegrees:
        layer.setDefaultRotation(value.toDouble() / kDegreesPerRadian);
        return;
    case Key::RotateAngleAnimationDegrees:
        layer.setRotateAngleAnimation(value.toDouble() / kDegreesPerRadian);
        return;
    case Key::TimingControlPoints: {
        const QVariantList list = value.toList();
        // Unlike the other pairs this needs exactly two entries. Each is then checked alone, so
        // one that isn't a QPointF leaves its control point as it was while the other is still
        // written.
        if (list.size() != 2) return;
        if (list[0].typeId() == QMetaType::QPointF) {
            layer.setTimingFunctionStartControlPointX(list[0].toPointF().x());
            layer.setTimingFunctionStartControlPointY(list[0].toPointF().y());
        }
        if (list[1].typeId() == QMetaType::QPointF) {
            layer.setTimingFunctionEndControlPointX(list[1].toPointF().x());
            layer.setTimingFunctionEndControlPointY(list[1].toPointF().y());
        }
        return;
    }
    case Key::Vibration: {
        const QVariantList list = value.toList();
        // Slots are amplitude, frequency and cycle offset, x and y apart: [(1, 2), (3, 4), (5, 6)]
        // sets amplitude 1, 2, frequency 3, 4 and offset 5, 6. An entry that xy can't read counts
        // as 0, 0.
        double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
        for (int i = 0; i < 3 && i < list.size(); ++i)
            if (xy(list[i], x[i], y[i])) x[i] = float(x[i]), y[i] = float(y[i]);
        // No value or an empty list resets all six numbers to 0, as the arrays start at 0. A list
        // of one or two is incomplete and changes nothing.
        if (!value.isValid() || list.size() >= 3 || list.isEmpty()) {
            layer.setAmplitudeX(x[0]), layer.setAmplitudeY(y[0]);
            layer.setFrequencyX(x[1]), layer.setFrequencyY(y[1]);
            layer.setCycleOffsetX(x[2]), layer.setCycleOffsetY(y[2]);
        }
        return;
    }
    case Key::PhoneInactive:
        layer.setScaledLocationPhoneXActive(!value.toBool()), layer.setScaledLocationPhoneYActive(!value.toBool());
        return;
    case Key::TVInactive:
        layer.setScaledLocationTVXActive(!value.toBool()), layer.setScaledLocationTVYActive(!value.toBool());
        return;
    case Key::FlipHorizontal:
        // Negating makes the write its own inverse: 0.5 becomes -0.5 and a second write, whatever
        // its value, brings 0.5 back.
        layer.setScaleWidth(-layer.scaleWidth());
        return;
    case Key::FlipVertical:
        layer.setScaleHeight(-layer.scaleHeight());
        return;
    case Key::AddExpression: {
        // Each write appends one fresh descriptor whatever the value; taking one away means
        // writing the whole list under "expressions". The set is changed as a local and handed
        // back through the setter.
        QFNExpressionDescriptorSet expressions = layer.characterExpressions();
        expressions.append(std::make_shared<QFNExpressionDescriptor>());
        layer.setCharacterExpressions(expressions);
        return;
    }
    case Key::ActiveExpression:
        layer.setExpressionName(value.toString());
        return;
    case Key::Expressions: {
        // Built from nothing, so the list given replaces the layer's: entries that don't unbox to
        // a descriptor are left out, and a map without the expressions key clears them all.
        QFNExpressionDescriptorSet expressions;
        for (const QVariant& entry : value.toMap().value(QVEExpressionTableViewExpressionsKey).toList())
            if (auto expression = foundation::unboxObjectAs<QFNExpressionDescriptor>(entry))
                expressions.append(expression);
        layer.setCharacterExpressions(expressions);
        return;
    }
    }
}

} // namespace

namespace {

// A dialogue line's trigger and speaker by identifier, and its subtitle.
const QString kLineTriggerID = QStringLiteral("triggerID");
const QString kLineSpeakingID = QStringLiteral("speakingID");
const QString kLineText = QStringLiteral("text");

// Must be asked before readLineKey and writeLineKey, which don't check: the first takes an unknown
// key for the speaker, the second for the trigger.
bool isLineKey(const QString& key) { return key == kLineTriggerID || key == kLineSpeakingID || key == kLineText; }

QVariant readLineKey(const QFNDiscourseLine& line, const QString& key) {
    if (key == kLineText) return line.text().isNull() ? QStringLiteral("") : line.text();
    const auto id =
        key == kLineTriggerID ? QVEDiscourseModelEditing::triggerID(line) : QVEDiscourseModelEditing::speakingID(line);
    // A missing identifier reads as an invalid variant, which writeLineKey takes back as none: for
    // the speaker that clears it, for the trigger it changes nothing.
    return id ? QVariant(*id) : QVariant();
}

void writeLineKey(QFNDiscourseLine& line, const QString& key, const QVariant& value) {
    const bool none = !value.isValid() || value.isNull();
    if (key == kLineText) return line.setText(value.toString());
    if (key == kLineSpeakingID)
        return QVEDiscourseModelEditing::setSpeakingID(line, none ? std::nullopt : std::optional(value.toString()));
    // A trigger is never cleared: a line without one could not be played or found.
    if (!none && !value.toString().isEmpty())
        QVEDiscourseModelEditing::setTriggerID(line.refAs<QFNDiscourseLine>(), value.toString());
}

} // namespace

// The first class that matches decides, and a null item matches none and gives false. A scene's
// alignment names aren't covered here; isObjectKey deals with them itself.
bool QVEEditorKeyValue::isEditorKey(const foundation::Object* item, const QString& key) {
    if (qobject_cast<const QFNSceneLayerModel*>(item)) return layerKey(key).has_value();
    if (qobject_cast<const QFNDiscourseLine*>(item)) return isLineKey(key);
    if (qobject_cast<const QFNAnimation*>(item))
        return key == kAnimationTypeName || key == kKeyframeUpdated || key == kKeyframeDeleted ||
               key == kAffectedLayers || key == kKeyframes;
    if (qobject_cast<const QFNActionGroup*>(item)) return key == kAffectedLayers;
    if (dynamic_cast<const QFNEventRule*>(item)) return QVEEventRuleEditing::isRuleKey(key);
    return false;
}

// Not simply the opposite of isEditorKey: a null item gives false from both, and a scene is
// answered before isEditorKey is asked.
bool QVEEditorKeyValue::isObjectKey(const foundation::Object* item, const QString& key) {
    if (!item) return false;
    // A scene reads its alignment names in the form they stand for and writes them as given.
    if (qobject_cast<const QFNSceneModel*>(item))
        return key != kHorizontalAlignmentName && key != kVerticalAlignmentName;
    return !isEditorKey(item, key);
}

// qobject_cast: every edit passes here, and a dynamic_cast through a model's interfaces costs more.
QVariant QVEEditorKeyValue::valueForKey(const foundation::Object* item, const QString& key) {
    if (!item) return {};
    // The chain picks one class, and a key that class doesn't know drops out of it to the object's
    // own valueForKey at the end. A new branch must keep that fall-through.
    if (auto* layer = asLayer(item)) {
        if (const auto known = layerKey(key)) return readLayerKey(*layer, *known);
    } else if (auto* animation = qobject_cast<const QFNAnimation*>(item)) {
        if (key == kAnimationTypeName) {
            const QString name = animationTypeName(animation->animationType());
            return name.isNull() ? QVariant() : QVariant(name);
        }
        if (key == kKeyframeUpdated || key == kKeyframeDeleted) return {};
        if (key == kAffectedLayers) return boxedLayers(animation->affectedLayers());
        if (key == kKeyframes) {
            QVariantList keyframes;
            for (const auto& keyframe : animation->keyframes()) keyframes << foundation::boxObject(keyframe);
            return keyframes;
        }
    } else if (auto* group = qobject_cast<const QFNActionGroup*>(item)) {
        if (key == kAffectedLayers) return boxedLayers(groupLayers(*group));
    } else if (auto* rule = dynamic_cast<const QFNEventRule*>(item)) {
        if (QVEEventRuleEditing::isRuleKey(key)) return QVEEventRuleEditing::valueForKey(*rule, key);
    } else if (auto* line = qobject_cast<const QFNDiscourseLine*>(item)) {
        if (isLineKey(key)) return readLineKey(*line, key);
    } else if (auto* scene = qobject_cast<const QFNSceneModel*>(item)) {
        // An absent or unknown alignment reads as the one it stands for (centred).
        if (key == kHorizontalAlignmentName)
            return QFNSceneModel::horizontalAlignmentNames().value(
                int(QFNSceneModel::horizontalAlignmentForName(scene->horizontalAlignmentName())) - 1);
        // The alignment's number counts from 1 and the list of names from 0, so alignment 2 picks
        // entry 1.
        if (key == kVerticalAlignmentName)
            return QFNSceneModel::verticalAlignmentNames().value(
                int(QFNSceneModel::verticalAlignmentForName(scene->verticalAlignmentName())) - 1);
    }
    return item->valueForKey(key);
}

void QVEEditorKeyValue::setValueForKey(foundation::Object* item, const QVariant& value, const QString& key) {
    if (!item) return;
    if (auto* layer = asLayer(item)) {
        if (const auto known = layerKey(key)) return writeLayerKey(*layer, *known, value);
    } else if (auto* animation = qobject_cast<QFNAnimation*>(item)) {
        if (key == kAnimationTypeName) return animation->setAnimationType(animationTypeForName(value.toString()));
        if (key == kKeyframeUpdated) return;
        if (key == kKeyframeDeleted) {
            // The value is the boxed keyframe to remove; anything else is ignored, and the key
            // still ends here.
            if (auto keyframe = foundation::unboxObjectAs<QFNAnimationKeyframe>(value))
                animation->removeKeyframe(keyframe);
            return;
        }
        if (key == kAffectedLayers) {
            QList<QFNElementMetaDataRef> layers;
            // Replaces the whole list. Entries that aren't layer metadata are dropped, so a value
            // with none of them leaves the animation affecting no layers.
            for (const QVariant& entry : value.toList())
                if (auto entryLayer = foundation::unboxObjectAs<QFNElementMetaData>(entry)) layers << entryLayer;
            return animation->setAffectedLayers(layers);
        }
        if (key == kKeyframes) return; // keyframes are added and removed one by one
    } else if (qobject_cast<QFNActionGroup*>(item)) {
        if (key == kAffectedLayers) return; // computed from the animations
    } else if (auto* rule = dynamic_cast<QFNEventRule*>(item)) {
        if (QVEEventRuleEditing::isRuleKey(key)) return QVEEventRuleEditing::setValueForKey(*rule, value, key);
    } else if (auto* line = qobject_cast<QFNDiscourseLine*>(item)) {
        if (isLineKey(key)) return writeLineKey(*line, key, value);
    }
    item->setValueForKey(value, key);
}

QStringList QVEEditorKeyValue::animationTypeNames() {
    // Sorted once, on the first call, by the locale's rules and without regard to case: Alpha,
    // Position, Rotation, Scale. A place in this list is therefore not a type number: Alpha comes
    // first but is type 2.
    static const QStringList names = [] {
        QStringList all;
        for (const auto& [name, type] : typeTable()) all << name;
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(all.begin(), all.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        return all;
    }();
    return names;
}

// The match is exact, case included, so "alpha" gives 0, which means Position and can't be told
// from a real match.
quint64 QVEEditorKeyValue::animationTypeForName(const QString& name) {
    for (const auto& [known, type] : typeTable())
        if (known == name) return type;
    return 0;
}

// Null for a number that isn't in the table, which valueForKey turns into an invalid variant.
QString QVEEditorKeyValue::animationTypeName(quint64 type) {
    for (const auto& [name, known] : typeTable())
        if (known == type) return name;
    return QString();
}
