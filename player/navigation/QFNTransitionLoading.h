#pragma once

// What the root controller needs of a loading screen: whether the music may
// cross-fade behind it, and its hold.

#include <functional>

class QFNTransitionLoading {
public:
    virtual ~QFNTransitionLoading() = default;
    virtual bool doesAllowTransitionMusic() const { return true; }
    // Calls the completion on the main queue once the screen has held for its time
    // while in a window; drops it when the screen left the window first.
    virtual void beginTransitionWithCompletion(std::function<void()> completion) = 0;
};
