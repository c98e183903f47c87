// What each stored key reads as when an archive lacks it. Stored files rely on
// these defaults, and they are not always what a new object starts with (a new
// animation is additive, a decoded one without the key is not).

#include "action_test_support.h"

#include <platform/foundation/userdefaults.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNModel.h>
#include <library/model/QFNSceneLayerModel.h>

#include <gtest/gtest.h>

#include <QDebug>
#include <QSizeF>

#include <numbers>

namespace {

// One row of the table: a class, a stored key left out of its archive, and the value the decoded
// object must then report.
struct AbsentKey {
    const char* className;
    const char* key;
    QVariant expected;
    // Needed where the stored name and the property differ, as with timeOffset and offset, or
    // where one key feeds several properties, as timingFunction does with four coordinates.
    const char* property = nullptr; // read under the key unless it is named here
};

QVariant point(double x, double y) { return QVariant::fromValue(QPointF(x, y)); }
// For values that QVariant does not take directly, such as vectors and sizes, and to fix the type
// of an enum value as quint64.
template <class T> QVariant boxed(const T& value) { return QVariant::fromValue(value); }

// The table is built on the first call and lives until the program ends, so the reference handed
// out stays valid.
const std::vector<AbsentKey>& absentKeys() {
    using foundation::Vector3;
    using foundation::Vector4;
    // All three depth keys share this one expected value.
    const QVariant inactive = boxed(QFNParallaxDepthInactive);
    static const std::vector<AbsentKey> rows{
        // Models: no version is the first layout, which readers migrate.
        {"QFNModel", "documentVersion", 1.0},
        {"QFNModel", "name", QString()},
        {"QFNSceneLayerModel", "alpha", 1.0},
        {"QFNSceneLayerModel", "interactable", false},
        {"QFNSceneLayerModel", "hiddenActive", false},
        {"QFNSceneLayerModel", "scaleWidth", 1.0},
        {"QFNSceneLayerModel", "scaleHeight", 1.0},
        {"QFNSceneLayerModel", "tiles", 1},
        {"QFNSceneLayerModel", "rows", 1},
        {"QFNSceneLayerModel", "columns", 1},
        {"QFNSceneLayerModel", "frameInterval", 0.1},
        {"QFNSceneLayerModel", "scaledLocationPhone", point(0, 0)},
        {"QFNSceneLayerModel", "scaledLocationTVYActive", false},
        {"QFNSceneLayerModel", "pointDepth", inactive},
        {"QFNSceneLayerModel", "lineDepth", inactive},
        {"QFNSceneLayerModel", "planeDepth", inactive},
        {"QFNSceneLayerModel", "pointDepthActive", false},
        {"QFNSceneLayerModel", "lineDepthActive", false},
        {"QFNSceneLayerModel", "planeDepthActive", false},
        {"QFNSceneLayerModel", "frequency", boxed(Vector3{1, 1, 1})},
        {"QFNSceneLayerModel", "amplitude", boxed(Vector3{0, 0, 0})},
        {"QFNSceneLayerModel", "angleMinimum", -std::numbers::pi},
        {"QFNSceneLayerModel", "angleMaximum", std::numbers::pi},
        {"QFNSceneLayerModel", "dampingCoefficient", 0.5},
        {"QFNSceneLayerModel", "opacityAnimation", 1.0},
        {"QFNSceneLayerModel", "scaleWidthAnimation", 1.0},
        // The ease-in-ease-out curve, its control points read through single precision.
        {"QFNSceneLayerModel", "timingFunction", 0.41999998688697815, "timingFunctionStartControlPointX"},
        {"QFNSceneLayerModel", "timingFunction", 0.0, "timingFunctionStartControlPointY"},
        {"QFNSceneLayerModel", "timingFunction", 0.5799999833106995, "timingFunctionEndControlPointX"},
        {"QFNSceneLayerModel", "timingFunction", 1.0, "timingFunctionEndControlPointY"},
        // Animations: decoding runs no initialiser.
        {"QFNAnimation", "animationType", boxed(quint64(QFNAnimationTypePosition))},
        {"QFNAnimation", "repeatCount", 1.0},
        {"QFNAnimation", "repeatForever", false},
        {"QFNAnimation", "timeOffset", 0.0, "offset"},
        {"QFNAnimation", "additive", false},
        {"QFNAnimation", "autoreverses", false},
        {"QFNAnimation", "resets", false},
        {"QFNAnimationAlphaKeyframe", "alpha", 0.0},
        {"QFNAnimationAlphaKeyframe", "keyTime", 0.0},
        {"QFNAnimationAlphaKeyframe", "startTimingControlPoint", point(0.25, 0.1)},
        {"QFNAnimationAlphaKeyframe", "endTimingControlPoint", point(0.25, 1.0)},
        {"QFNAnimationPositionKeyframe", "position", point(0, 0)},
        {"QFNAnimationPositionKeyframe", "previousControlPoint", point(0, 0)},
        {"QFNAnimationPositionKeyframe", "positionPhoneXActive", false},
        {"QFNAnimationRotationKeyframe", "rotation", boxed(Vector4{0, 0, 1, 0})},
        {"QFNAnimationScaleKeyframe", "scale", boxed(Vector3{0, 0, 0})},
        {"QFNAnimationTransformKeyframe", "rotation", 0.0},
        {"QFNAnimationTransformKeyframe", "scale", boxed(QSizeF(0, 0))},
        // Actions.
        {"QFNWaitAction", "waitTime", 0.0},
        {"QFNWaitAction", "name", QString()},
        {"QFNVideoNodeAction", "effectType", boxed(quint64(0))}, // plays; a new one toggles
        {"QFNVideoNodeAction", "targetID", QString()},
        {"QFNSceneChangeAction", "Destination", boxed(quint64(0)), "destination"},
        {"QFNBinChangeAction", "Bin", QString(), "binName"},
        {"QFNPoseChangeAction", "Pose", QString(), "poseName"},
        {"QFNSoundEffectAction", "soundEffectID", QString()},
    };
    return rows;
}

// Goes by the end of the class name: QFNSceneLayerModel counts as a model, QFNAnimation does not.
// A model class named otherwise would be archived without a version.
bool isModelClass(const QString& className) { return className.endsWith(QStringLiteral("Model")); }

QString shown(const QVariant& value) {
    QString text;
    // The temporary stream is destroyed at the end of this statement, so the text is complete
    // before it is returned.
    QDebug(&text) << value;
    return text;
}

} // namespace

// Each row gets its own archive and its own object, so no row depends on another. The expected
// value is compared with what the object reports, not with what a newly made object would hold.
TEST(ArchiveDefaults, AnAbsentKeyReadsAsItsDefault) {
    foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
    QFNRegisterModelClasses();
    // The table names action classes as well as models, so both sets are registered before the
    // first archive is decoded.
    QFNRegisterActionClasses();
    for (const AbsentKey& row : absentKeys()) {
        const QString className = QString::fromLatin1(row.className), key = QString::fromLatin1(row.key);
        // Models get the current version, so that no migration moves what is read.
        std::vector<std::pair<QString, QVariant>> entries;
        // The row for documentVersion itself is left out, since adding the version would supply
        // the very key whose absence it tests.
        if (isModelClass(className) && key != QStringLiteral("documentVersion"))
            entries.emplace_back(QStringLiteral("documentVersion"), QFNModelCurrentDocumentVersion);
        // Entries hold the version or nothing at all, so the key under test is absent, and so is
        // every other key of the class.
        const auto object = actiontest::decode<foundation::Object>(actiontest::archiveAs(className, entries));
        // Stops the whole test, because the next line needs an object to read from.
        ASSERT_TRUE(object) << row.className;
        // Reads by property name, which lets one loop handle every class without casting to it.
        const QVariant read = object->valueForKey(QString::fromLatin1(row.property ? row.property : row.key));
        // A mismatch is reported and the loop goes on, so one run shows all the rows that differ.
        // Fractions are compared without a tolerance of the test's own: 0.42 kept as a float
        // widens to 0.41999998688697815, which is why the table spells that out.
        EXPECT_TRUE(read == row.expected) << row.className << " " << row.key << ": read " << qPrintable(shown(read))
                                          << ", expected " << qPrintable(shown(row.expected));
    }
}
