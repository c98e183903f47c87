/*
 * An abstract interface that describes each gesture by its place in the grid and leaves the change
 * itself to the implementer.
 */
#pragma once

// What the editor does with the dialogue grid's gestures.

#include <platform/foundation/object.h>
#include <editor/dialogue/QVEDiscourseLineLocation.h>

class QVEDialoguePreviewDelegate {
public:
    virtual ~QVEDialoguePreviewDelegate() = default;
    virtual void dialoguePreviewMoveLineFromLocation(const QVEDiscourseLineLocation& from,
                                                     const QVEDiscourseLineLocation& to, bool createNewSequence) = 0;
    virtual void dialoguePreviewDidPressDeleteLine(const foundation::ObjectRef& line,
                                                   const QVEDiscourseLineLocation& location) = 0;
    virtual void dialoguePreviewDidPressAddTopicInConversationIndex(qint64 conversationIndex) = 0;
    // The topic index comes first. Both arguments are qint64, so a call with them swapped still
    // compiles.
    virtual void dialoguePreviewDidPressDeleteTopicAtIndex(qint64 topicIndex, qint64 conversationIndex) = 0;
};
