// Archive form, migration of older layouts and duplication of a layer.

#include <platform/foundation/archiver.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNSceneLayerModel.h>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bounds of a sprite sheet read from a file.
constexpr quint64 kMaximumSpriteTiles = 4096;
// In seconds and inclusive, as initWithCoder tests it: 3600 stays, 3601 gives way to the default
// below. Zero is accepted as well.
constexpr double kMaximumFrameInterval = 3600;
constexpr double kDefaultFrameInterval = 0.1; // a new layer's
// Places and scales far beyond any canvas overflow once multiplied into a transform
// (1e308 squared is infinite) and blank the page like NaN would.
constexpr double kMaximumPlacement = 1e7;

using Layer = QFNSceneLayerModel;
using QFNCoding::Kind;

// Getter half of the table's expressions row. It hands the set over as an ObjectSet, the first of
// the forms setExpressionsFromArchive looks for, so the two have to change together.
QVariant expressionsArchiveForm(const Layer& layer) {
    return QVariant::fromValue(foundation::ObjectSet(layer.characterExpressions()));
}

// Read from an ordered set, a set's plain form or an array; anything else empties them.
void setExpressionsFromArchive(Layer& layer, const QVariant& stored) {
    // Stays empty when none of the three types matches; the setter call at the end then clears the
    // layer's expressions instead of leaving the earlier ones in place.
    foundation::ObjectSet members;
    if (stored.metaType() == QMetaType::fromType<foundation::ObjectSet>())
        members = stored.value<foundation::ObjectSet>();
    else if (stored.metaType() == QMetaType::fromType<foundation::VariantSet>())
        members = foundation::objectSetFromVariantList(stored.value<foundation::VariantSet>().members);
    else if (stored.metaType().id() == QMetaType::QVariantList)
        members = foundation::objectSetFromVariantList(stored.toList());
    // A damaged archive may give one descriptor to several layers: it would then hold
    // each one's models while they hold it, a cycle nothing frees. A later layer takes
    // the names alone, and relinking finds its own models.
    QFNExpressionDescriptorSet expressions;
    for (const auto& descriptor : foundation::typedSet<QFNExpressionDescriptor>(members)) {
        // Ownership is compared by identity. A descriptor without an owner, or one this very layer
        // already owns, is taken as the same object, so setting a layer's own descriptors again
        // makes no copies.
        const auto owner = descriptor->owner();
        if (!owner || owner.get() == &layer) {
            expressions.append(descriptor);
            continue;
        }
        // Only the three name fields are carried over, so nothing of the other layer's models
        // comes along. The relinking loop in initWithCoder later connects the new descriptor to
        // this layer.
        auto own = std::make_shared<QFNExpressionDescriptor>();
        own->setName(descriptor->name());
        own->setEyeNames(descriptor->eyeNames());
        own->setMouthNames(descriptor->mouthNames());
        expressions.append(own);
    }
    layer.setCharacterExpressions(expressions);
}

// Every stored field, in the order the archive writes and reads them. An absent key
// keeps what the layer holds; only a timing curve replaces the layer's curve.
const QFNCoding::FieldTable<Layer>& layerFields() {
    // Row order is part of the reading logic: initWithCoder decodes the table in six adjoining
    // stretches, named by their first and last keys, and migrates or repairs values between them.
    // A row moved across a stretch's edge is read before or after the wrong step, and one added
    // after the last row is written but not read until the final decodeFields call names it.
    // Encoding, duplication and the checks for bad values walk this table too. It is allocated
    // once and not deleted, so it stays usable during program exit.
    static const auto& fields = *new QFNCoding::FieldTable<Layer>{
        {QFNSceneLayerInteractableKey, Kind::Bool, &Layer::interactable, &Layer::setInteractable, QFNCoding::current},
        {QFNSceneLayerAlphaHitTestingKey, Kind::Bool, &Layer::alphaHitTesting, &Layer::setAlphaHitTesting,
         QFNCoding::current},
        {QFNSceneLayerHiddenKey, Kind::Bool, &Layer::hiddenActive, &Layer::setHiddenActive, QFNCoding::current},
        {QFNSceneLayerAlphaKey, Kind::Double, &Layer::alpha, &Layer::setAlpha, QFNCoding::current},
        {QFNSceneLayerScaledLocationKey, Kind::Point, &Layer::scaledLocation, &Layer::setScaledLocation,
         QFNCoding::current},
        {QFNSceneLayerScaledLocationPhoneKey, Kind::Point, &Layer::scaledLocationPhone, &Layer::setScaledLocationPhone,
         QFNCoding::current},
        {QFNSceneLayerScaledLocationTVKey, Kind::Point, &Layer::scaledLocationTV, &Layer::setScaledLocationTV,
         QFNCoding::current},
        {QFNSceneLayerReferencePointKey, Kind::Point, &Layer::referencePoint, &Layer::setReferencePoint,
         QFNCoding::current},
        {QFNSceneLayerAnchorPointKey, Kind::Point, &Layer::anchorPoint, &Layer::setAnchorPoint, QFNCoding::current},
        {QFNSceneLayerScaledLocationPhoneXActiveKey, Kind::Bool, &Layer::scaledLocationPhoneXActive,
         &Layer::setScaledLocationPhoneXActive, QFNCoding::current},
        {QFNSceneLayerScaledLocationPhoneYActiveKey, Kind::Bool, &Layer::scaledLocationPhoneYActive,
         &Layer::setScaledLocationPhoneYActive, QFNCoding::current},
        {QFNSceneLayerScaledLocationTVXActiveKey, Kind::Bool, &Layer::scaledLocationTVXActive,
         &Layer::setScaledLocationTVXActive, QFNCoding::current},
        {QFNSceneLayerScaledLocationTVYActiveKey, Kind::Bool, &Layer::scaledLocationTVYActive,
         &Layer::setScaledLocationTVYActive, QFNCoding::current},
        {QFNSceneLayerTilesKey, Kind::Count, &Layer::tiles, &Layer::setTiles, QFNCoding::current},
        {QFNSceneLayerRowsKey, Kind::Count, &Layer::rows, &Layer::setRows, QFNCoding::current},
        {QFNSceneLayerColumnsKey, Kind::Count, &Layer::columns, &Layer::setColumns, QFNCoding::current},
        {QFNSceneLayerFrameIntervalKey, Kind::Double, &Layer::frameInterval, &Layer::setFrameInterval,
         QFNCoding::current},
        {QFNSceneLayerDefaultRotationKey, Kind::Double, &Layer::defaultRotation, &Layer::setDefaultRotation,
         QFNCoding::current},
        {QFNSceneLayerScaleWidthKey, Kind::Double, &Layer::scaleWidth, &Layer::setScaleWidth, QFNCoding::current},
        {QFNSceneLayerScaleHeightKey, Kind::Double, &Layer::scaleHeight, &Layer::setScaleHeight, QFNCoding::current},
        {QFNSceneLayerPointDepthKey, Kind::Depth, &Layer::pointDepth, &Layer::setPointDepth, QFNCoding::current},
        {QFNSceneLayerPointDepthActiveKey, Kind::Bool, &Layer::pointDepthActive, &Layer::setPointDepthActive,
         QFNCoding::current},
        {QFNSceneLayerLineDepthKey, Kind::Depth, &Layer::lineDepth, &Layer::setLineDepth, QFNCoding::current},
        {QFNSceneLayerLineDepthActiveKey, Kind::Bool, &Layer::lineDepthActive, &Layer::setLineDepthActive,
         QFNCoding::current},
        {QFNSceneLayerPlaneDepthKey, Kind::Depth, &Layer::planeDepth, &Layer::setPlaneDepth, QFNCoding::current},
        {QFNSceneLayerPlaneDepthActiveKey, Kind::Bool, &Layer::planeDepthActive, &Layer::setPlaneDepthActive,
         QFNCoding::current},
        {QFNSceneLayerCharacterActiveKey, Kind::Bool, &Layer::characterActive, &Layer::setCharacterActive,
         QFNCoding::current},
        {QFNSceneLayerCharacterExpressionsKey, Kind::Object, expressionsArchiveForm, setExpressionsFromArchive,
         QFNCoding::unchanged},
        {QFNSceneLayerDurationKey, Kind::Double, &Layer::duration, &Layer::setDuration, QFNCoding::current},
        {QFNSceneLayerTimeOffsetMultipleKey, Kind::Double, &Layer::timeOffsetMultiple, &Layer::setTimeOffsetMultiple,
         QFNCoding::current},
        {QFNSceneLayerTimingFunctionKey, Kind::Object, &Layer::timingFunction, &Layer::setTimingFunction,
         QFNCoding::current},
        {QFNSceneLayerOpacityAnimationKey, Kind::Double, &Layer::opacityAnimation, &Layer::setOpacityAnimation,
         QFNCoding::current},
        {QFNSceneLayerTranslateXAnimationKey, Kind::Double, &Layer::translateXAnimation, &Layer::setTranslateXAnimation,
         QFNCoding::current},
        {QFNSceneLayerTranslateYAnimationKey, Kind::Double, &Layer::translateYAnimation, &Layer::setTranslateYAnimation,
         QFNCoding::current},
        {QFNSceneLayerScaleWidthAnimationKey, Kind::Double, &Layer::scaleWidthAnimation, &Layer::setScaleWidthAnimation,
         QFNCoding::current},
        {QFNSceneLayerScaleHeightAnimationKey, Kind::Double, &Layer::scaleHeightAnimation,
         &Layer::setScaleHeightAnimation, QFNCoding::current},
        {QFNSceneLayerRotateAngleAnimationKey, Kind::Double, &Layer::rotateAngleAnimation,
         &Layer::setRotateAngleAnimation, QFNCoding::current},
        {QFNSceneLayerBoundingRectExitingBehaviorNameKey, Kind::String, &Layer::boundingRectExitingBehaviorName,
         &Layer::setBoundingRectExitingBehaviorName, QFNCoding::current},
        {QFNSceneLayerAmplitudeKey, Kind::Vector3, &Layer::amplitude, &Layer::setAmplitude, QFNCoding::current},
        {QFNSceneLayerFrequencyKey, Kind::Vector3, &Layer::frequency, &Layer::setFrequency, QFNCoding::current},
        {QFNSceneLayerCycleOffsetKey, Kind::Vector3, &Layer::cycleOffset, &Layer::setCycleOffset, QFNCoding::current},
        {QFNSceneLayerAngleMinimumKey, Kind::Double, &Layer::angleMinimum, &Layer::setAngleMinimum, QFNCoding::current},
        {QFNSceneLayerAngleMaximumKey, Kind::Double, &Layer::angleMaximum, &Layer::setAngleMaximum, QFNCoding::current},
        {QFNSceneLayerMomentOfInertiaKey, Kind::Double, &Layer::momentOfInertia, &Layer::setMomentOfInertia,
         QFNCoding::current},
        {QFNSceneLayerDampingCoefficientKey, Kind::Double, &Layer::dampingCoefficient, &Layer::setDampingCoefficient,
         QFNCoding::current},
        {QFNSceneLayerRotationForceOverrideKey, Kind::Vector3, &Layer::rotationForceOverride,
         &Layer::setRotationForceOverride, QFNCoding::current},
        {QFNSceneLayerRotationForceOverrideActiveKey, Kind::Bool, &Layer::rotationForceOverrideActive,
         &Layer::setRotationForceOverrideActive, QFNCoding::current},
        {QFNSceneLayerRotationForceSupplementKey, Kind::Vector3, &Layer::rotationForceSupplement,
         &Layer::setRotationForceSupplement, QFNCoding::current},
        {QFNSceneLayerAngleLimitExceedingBehaviorNameKey, Kind::String, &Layer::angleLimitExceedingBehaviorName,
         &Layer::setAngleLimitExceedingBehaviorName, QFNCoding::current},
        {QFNSceneLayerTimeOffsetKey, Kind::Double, &Layer::timeOffset, &Layer::setTimeOffset, QFNCoding::current},
        {QFNSceneLayerExpressionNameKey, Kind::String, &Layer::expressionName, &Layer::setExpressionName,
         QFNCoding::current},
    };
    return fields;
}

// Position of a key's row in layerFields(), or -1 when no row has it. The map is built on the
// first call and kept from then on.
qsizetype indexOfField(const QString& key) {
    static const auto& rows = *new QHash<QString, qsizetype>([] {
        QHash<QString, qsizetype> byKey;
        const auto& fields = layerFields();
        // QHash::insert replaces an existing entry, so if two rows shared a key the later one
        // would be found, and a stretch starting there would miss the earlier.
        for (size_t i = 0; i < fields.size(); ++i) byKey.insert(fields[i].key(), qsizetype(i));
        return byKey;
    }());
    return rows.value(key, -1);
}

// Moves the origin to the centre and flips y: (0, 0) becomes (-0.5, 0.5), (1, 1) becomes (0.5,
// -0.5) and (0.5, 0.5) becomes (0, 0). It doesn't undo itself, so a point must pass through once
// only; a second pass would turn that (0, 0) into (-0.5, 0.5).
QPointF unitPointFromCornerOrigin(const QPointF& p) { return QPointF(p.x() - 0.5, (1.0 - p.y()) - 0.5); }

// The fields from firstKey to lastKey, in table order.
void decodeFields(Layer& layer, const QString& firstKey, const QString& lastKey, foundation::KeyedUnarchiver& coder) {
    const auto& fields = layerFields();
    // Both ends are included. An unknown key at either end gives -1, and then, as with keys in
    // reverse order, nothing is decoded and nothing is reported.
    for (qsizetype i = indexOfField(firstKey), last = indexOfField(lastKey); i >= 0 && i <= last; ++i)
        fields[size_t(i)].decode(layer, coder);
}

} // namespace

// The base class writes its part first, matching the order initWithCoder reads in. Locations, unit
// points and depths go out as the layer holds them, with no conversion back to an older layout.
void QFNSceneLayerModel::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNModel::encodeWithCoder(coder);
    QFNCoding::encode(layerFields(), *this, coder);
}

// Reads the table stretch by stretch, converting old layouts as soon as the values concerned are
// in, then repairs damage and reports it as warnings. If the base class fails, none of the layer's
// own fields are touched.
bool QFNSceneLayerModel::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNModel::initWithCoder(coder)) return false;
    const double version = documentVersion();

    // Ends at the anchor point because the conversions below need the locations, the reference
    // point and the anchor point already decoded.
    decodeFields(*this, QFNSceneLayerInteractableKey, QFNSceneLayerAnchorPointKey, coder);

    // An exact match: other versions older than the current one skip this block but still have
    // their unit points converted after it.
    if (version == 1.0) {
        // Version 1.0 measured locations from the canvas's bottom-left corner. The phone
        // and TV conversion differs from the tablet one; stored files rely on both.
        const double w = QFNDocumentRenderSizePad.width(), h = QFNDocumentRenderSizePad.height();
        // On a canvas of 1000 by 800, the point (500, 400) becomes (0, 0), the centre, and the
        // corner (0, 0) becomes (-500, 400). In effect x loses half the width and y becomes h / 2
        // - y, growing downwards.
        const QPointF pad = scaledLocation();
        setScaledLocation(QPointF(pad.x() - w / 2.0, h - (h / 2.0 + pad.y())));
        // Here h / 2 is subtracted inside the bracket, so y becomes 1.5 * h - y, a whole canvas
        // height more than for the tablet: with h at 800, a y of 400 gives 800 instead of 0.
        const QPointF phone = scaledLocationPhone();
        setScaledLocationPhone(QPointF(phone.x() - w / 2.0, h - (phone.y() - h / 2.0)));
        const QPointF tv = scaledLocationTV();
        setScaledLocationTV(QPointF(tv.x() - w / 2.0, h - (tv.y() - h / 2.0)));
        // When this key is present its point takes the place of the anchor just decoded. It must
        // be read before the unit point conversion below, which then applies to it as well.
        if (QFNCoding::containsValueForKey(coder, QFNSceneLayerPivotAnchorKey))
            setAnchorPoint(QFNCoding::decodeCGPointForKey(coder, QFNSceneLayerPivotAnchorKey, anchorPoint()));
    }
    // The constant is rounded to float before comparing, to match a version that has itself been
    // through a float. Such a 2.3 comes back as about 2.29999995, which is less than the double
    // 2.3, so a current file would count as old and have its points converted again.
    if (version < double(float(QFNModelCurrentDocumentVersion))) {
        // Unit points used to run from the bottom-left corner (0, 0) to (1, 1).
        setAnchorPoint(unitPointFromCornerOrigin(anchorPoint()));
        setReferencePoint(unitPointFromCornerOrigin(referencePoint()));
    }

    decodeFields(*this, QFNSceneLayerScaledLocationPhoneXActiveKey, QFNSceneLayerScaledLocationTVYActiveKey, coder);

    decodeFields(*this, QFNSceneLayerTilesKey, QFNSceneLayerColumnsKey, coder);
    // A sheet of more tiles than a picture could hold, or a frame interval of no real
    // length, is damage: it would build tile animations (or warnings) without end.
    QStringList damage;
    // The three counts are limited separately, and the message is composed first so that it quotes
    // the numbers from the file, not the limited ones.
    if (tiles() > kMaximumSpriteTiles || rows() > kMaximumSpriteTiles || columns() > kMaximumSpriteTiles) {
        damage << QStringLiteral("%1 tiles in %2 rows and %3 columns").arg(tiles()).arg(rows()).arg(columns());
        setTiles(std::min(tiles(), kMaximumSpriteTiles));
        setRows(std::min(rows(), kMaximumSpriteTiles));
        setColumns(std::min(columns(), kMaximumSpriteTiles));
    }
    // Widens the grid until it has a cell for every tile: 10 tiles in 3 rows and 2 columns have
    // only 6 cells, so columns becomes ceil(10 / 3) = 4, giving 12. Dividing as doubles matters,
    // since integer division would give 3 columns and lose a tile.
    if (double(tiles()) > double(rows()) * double(columns()))
        setColumns(quint64(std::ceil(double(tiles()) / double(rows()))));

    decodeFields(*this, QFNSceneLayerFrameIntervalKey, QFNSceneLayerPlaneDepthActiveKey, coder);
    // Written as a negated range because comparisons with NaN are false: NaN fails the inner test
    // and is replaced, where "< 0 || > maximum" would let it through. Repaired here, it no longer
    // shows up in the check for non-finite values further down.
    if (!(frameInterval() >= 0 && frameInterval() <= kMaximumFrameInterval)) {
        damage << QStringLiteral("a frame interval of %1 s").arg(frameInterval());
        setFrameInterval(kDefaultFrameInterval);
    }
    // One warning covers both the tile counts and the interval, which is why it waits until both
    // have been checked.
    if (!damage.isEmpty())
        foundation::Problems::report(foundation::ProblemSeverity::Warning,
                                     QStringLiteral("sprite sheet of layer %1").arg(name()),
                                     QStringLiteral("the layer \"%1\" has %2; its sprite sheet is read within bounds")
                                         .arg(name(), damage.join(QStringLiteral(" and "))));

    // Depth anchors have a threshold of their own, the fixed 2.0, not the current version used for
    // the unit points above. Only the anchor is converted; the magnitude is kept.
    if (version < 2.0) {
        const auto convert = [](const QFNParallaxDepth& d) {
            return QFNParallaxDepth{unitPointFromCornerOrigin(d.anchor), d.magnitude};
        };
        setPointDepth(convert(pointDepth()));
        setLineDepth(convert(lineDepth()));
        setPlaneDepth(convert(planeDepth()));
    }

    decodeFields(*this, QFNSceneLayerCharacterActiveKey, QFNSceneLayerCharacterExpressionsKey, coder);
    // Relinking needs the descriptors in place, so it follows their decoding. It also reaches the
    // name-only ones made for descriptors that another layer owned.
    const auto self = std::dynamic_pointer_cast<QFNModel>(ref());
    for (const auto& descriptor : characterExpressions()) descriptor->relinkWithModel(self);

    decodeFields(*this, QFNSceneLayerDurationKey, QFNSceneLayerExpressionNameKey, coder);

    // NaN or an infinity in a layer's geometry blanks the whole page: such values are
    // refused, the layer keeping a new layer's. Infinite angle limits mean no limit.
    QStringList refused =
        QFNCoding::nonFiniteFields(layerFields(), *this, {QFNSceneLayerAngleMinimumKey, QFNSceneLayerAngleMaximumKey});
    // Kept apart from the refused fields because the two groups get different warnings, though
    // both are replaced in the same way.
    QStringList huge;
    // The sign is ignored and the limit itself is allowed: -2e7 is beyond, 1e7 is not. NaN
    // compares false here, but nonFiniteFields has already looked for it.
    const auto beyond = [](double v) { return std::abs(v) > kMaximumPlacement; };
    // Tested after the migration, so the limit applies to the converted locations, not to the
    // numbers in the file.
    const std::pair<QString, bool> placements[] = {
        {QFNSceneLayerScaledLocationKey, beyond(scaledLocation().x()) || beyond(scaledLocation().y())},
        {QFNSceneLayerScaledLocationPhoneKey, beyond(scaledLocationPhone().x()) || beyond(scaledLocationPhone().y())},
        {QFNSceneLayerScaledLocationTVKey, beyond(scaledLocationTV().x()) || beyond(scaledLocationTV().y())},
        {QFNSceneLayerScaleWidthKey, beyond(scaleWidth())},
        {QFNSceneLayerScaleHeightKey, beyond(scaleHeight())},
    };
    // An infinite location is both non-finite and beyond the limit; without the second test it
    // would be reported twice.
    for (const auto& [key, isHuge] : placements)
        if (isHuge && !refused.contains(key)) huge << key;
    if (!huge.isEmpty())
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("placement of layer %1").arg(name()),
            QStringLiteral("the layer \"%1\" has places or scales beyond %2 (%3); they are read as a new layer's")
                .arg(name())
                .arg(kMaximumPlacement)
                .arg(huge.join(QStringLiteral(", "))));
    const QStringList replaced = refused + huge;
    if (!replaced.isEmpty()) {
        // Built only when something has to be replaced; its values serve as the defaults.
        const auto fresh = std::make_shared<Layer>();
        // A field is replaced whole: a location of (NaN, 40) loses its good 40 too. The source is
        // the first argument of copy and the target the second.
        for (const auto& field : layerFields())
            if (replaced.contains(field.key())) field.copy(*fresh, *this);
        // A new layer's depth is the inactive mark; one switched on takes what switching
        // on gives, as its flag (read after it) does when the file is read again.
        setPointDepthActive(pointDepthActive());
        setLineDepthActive(lineDepthActive());
        setPlaneDepthActive(planeDepthActive());
    }
    if (!refused.isEmpty()) {
        foundation::Problems::report(
            foundation::ProblemSeverity::Warning, QStringLiteral("values of layer %1").arg(name()),
            QStringLiteral("the layer \"%1\" has values that are not finite numbers (%2); they are read as a new "
                           "layer's")
                .arg(name(), refused.join(QStringLiteral(", "))));
    }
    // Damaged values end in warnings and replacements, not in failure; only the base class can
    // make the read fail.
    return true;
}

// The base class makes the copy and the field table fills in the layer's own values, so a field
// added to the table is duplicated without a change here.
QFNModelRef QFNSceneLayerModel::duplicateWithRecord(QFNDuplicationRecord* record) const {
    QFNModelRef base = QFNModel::duplicateWithRecord(record);
    auto copy = std::dynamic_pointer_cast<QFNSceneLayerModel>(base);
    // When the base returns null or an object of another type, it is passed on as it is, without
    // the layer's fields.
    if (!copy) return base;
    // Copying the expressions row like the others would hand this layer's own descriptors to the
    // copy, and a descriptor has one owner. They are duplicated one by one below instead.
    for (const auto& field : layerFields())
        if (field.key() != QFNSceneLayerCharacterExpressionsKey) field.copy(*this, *copy);
    QFNExpressionDescriptorSet descriptors;
    for (const auto& descriptor : characterExpressions()) descriptors.append(descriptor->duplicate());
    copy->setCharacterExpressions(descriptors);
    return copy;
}
