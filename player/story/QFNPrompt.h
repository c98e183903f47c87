#pragma once

// Prompts: hints the player gives a reader who does nothing on a page. A prompt
// names a gesture (touch, press, swipe, drag), optionally the layer node it points
// at, and the dialogue that says what to do (QFNPromptController shows them).

#include <platform/foundation/object.h>
#include <platform/foundation/values.h>
#include <library/runtime/QFNDiscourseTree.h>
#include <library/runtime/QFNNode.h>

#include <memory>

enum QFNPromptType : quint64 {
    QFNPromptTypeNone = 0,
    QFNPromptTypeTouch = 1,
    QFNPromptTypePress = 2,
    QFNPromptTypeSwipe = 3,
    QFNPromptTypeDrag = 4,
};

class QFNPrompt;
using QFNPromptRef = std::shared_ptr<QFNPrompt>;

class QFNPrompt : public foundation::Object {
    Q_OBJECT
public:
    QFNPrompt() = default;
    QFNPrompt(quint64 type, const QFNNodeRef& promptedNode, QFNDiscourseComponentRef discourse = nullptr);
    static QFNPromptRef promptWithType(quint64 type, const QFNNodeRef& promptedNode,
                                       QFNDiscourseComponentRef discourse = nullptr);

    quint64 promptType() const { return promptType_; }
    QFNNodeRef promptedNode() const { return promptedNode_.lock(); }
    void setPromptedNode(const QFNNodeRef& node) { promptedNode_ = node; }
    // Scene points; used without a prompted node, and for where a swipe or drag goes.
    foundation::Vector3 startLocation() const { return startLocation_; }
    void setStartLocation(const foundation::Vector3& location) { startLocation_ = location; }
    foundation::Vector3 endLocation() const { return endLocation_; }
    void setEndLocation(const foundation::Vector3& location) { endLocation_ = location; }
    const QFNDiscourseComponentRef& discourseComponent() const { return discourse_; }
    void setDiscourseComponent(QFNDiscourseComponentRef discourse) { discourse_ = std::move(discourse); }
    quint64 maxPlayCount() const { return maxPlayCount_; }
    void setMaxPlayCount(quint64 count) { maxPlayCount_ = count; }
    quint64 playCount() const { return playCount_; }
    void setPlayCount(quint64 count) { playCount_ = count; }
    bool isReady() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }

private:
    quint64 promptType_ = QFNPromptTypeNone;
    std::weak_ptr<QFNNode> promptedNode_;
    foundation::Vector3 startLocation_{};
    foundation::Vector3 endLocation_{};
    QFNDiscourseComponentRef discourse_;
    quint64 maxPlayCount_ = 2;
    quint64 playCount_ = 0;
    bool ready_ = true;
};
