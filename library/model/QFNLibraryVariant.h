#pragma once

// Where the editor's build of the library behaves differently from the player's,
// the library asks the installed variant. The default is the player's form; the
// editor installs its own once at start-up, before any model is made or read.

#include <QPointF>
#include <QVariantMap>

namespace foundation {
class KeyedUnarchiver;
}
class QFNModel;
class QFNSceneModel;

class QFNLibraryVariant {
public:
    virtual ~QFNLibraryVariant() = default;

    // A model has read its submodels (each of which has read its own).
    virtual void didReadSubmodels(QFNModel& model) const;
    // Duplication has given the copy its submodels.
    virtual void didDuplicateSubmodels(QFNModel& copy) const;
    // A scene has read its model part and is about to read its own keys.
    virtual void didReadSceneModelPart(QFNSceneModel& scene, foundation::KeyedUnarchiver& coder) const;

    // Position keyframes: the player folds the running device's position into the
    // tablet position when it reads one; the editor keeps all three.
    virtual bool resolvesKeyframesWhenRead() const { return true; }
    // Where a new keyframe's Bezier handles start, as offsets from its position.
    virtual QPointF initialPreviousControlPointOffset() const { return {}; }
    virtual QPointF initialNextControlPointOffset() const { return {}; }
    // Whether a keyframe changed by key tells its animation (which re-sorts and
    // rebuilds its path).
    virtual bool keyframesReportChanges() const { return false; }

    // Whether a dialogue line writes its speaking layer's identifier.
    virtual bool writesLineSpeakers() const { return false; }

    // The installed variant; lives for the rest of the process.
    static const QFNLibraryVariant& current();
    // Null: the player's form again.
    static void install(const QFNLibraryVariant* variant);
};
