#pragma once

// The editor's form of the story library: installed once at start-up (the editor's
// main and the desktop suites call install before making or reading any model).

#include <library/model/QFNLibraryVariant.h>

class QFNDesktopLibrary : public QFNLibraryVariant {
public:
    // Idempotent.
    static void install();

    // Every submodel read gets the model as its parent.
    void didReadSubmodels(QFNModel& model) const override;
    // Every copied submodel gets the copy as its parent.
    void didDuplicateSubmodels(QFNModel& copy) const override;
    // A scene older than version 2 adopts the layers its "layers" list holds, in order.
    void didReadSceneModelPart(QFNSceneModel& scene, foundation::KeyedUnarchiver& coder) const override;
    // Keyframes keep every device's position, start with handles at (-20, -20) and
    // (20, 20), and tell their animation when changed by key.
    bool resolvesKeyframesWhenRead() const override { return false; }
    QPointF initialPreviousControlPointOffset() const override { return {-20, -20}; }
    QPointF initialNextControlPointOffset() const override { return {20, 20}; }
    bool keyframesReportChanges() const override { return true; }
    // Dialogue lines write "speakingNodeIDs": their speaking layer's identifier.
    bool writesLineSpeakers() const override { return true; }
};
