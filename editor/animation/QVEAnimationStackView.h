#pragma once

// The inspector for selected animations or action groups: an untitled lead section,
// then the animation block.

#include <editor/animation/QVEAnimationControlSection.h>
#include <editor/inspector/QVEControlStackView.h>

#include <QPointer>
#include <QVariantMap>

class QVEAnimationStackView : public QVEControlStackView {
    Q_OBJECT
public:
    static QString selectedKeyframeIndexKey() { return QStringLiteral("Selected Keyframe Index"); }

    explicit QVEAnimationStackView(bool forGroup = false, QWidget* parent = nullptr);

    QVEAnimationControlSection* animationControls() const { return controls_; }
    // An integer under "Selected Keyframe Index" opens that keyframe's block.
    void modifySelectionWithInfo(const QVariantMap& info);

private:
    QPointer<QVEAnimationControlSection> controls_;
};
