/*
 * Builds a prompt from its gesture type, node and dialogue; the node is held weakly, so a prompt
 * does not keep it alive.
 */
#include <player/story/QFNPrompt.h>

QFNPrompt::QFNPrompt(quint64 type, const QFNNodeRef& promptedNode, QFNDiscourseComponentRef discourse)
    : promptType_(type), promptedNode_(promptedNode), discourse_(std::move(discourse)) {}

QFNPromptRef QFNPrompt::promptWithType(quint64 type, const QFNNodeRef& promptedNode,
                                       QFNDiscourseComponentRef discourse) {
    return std::make_shared<QFNPrompt>(type, promptedNode, std::move(discourse));
}
