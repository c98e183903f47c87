#pragma once

// The transport of a video layer and the report of its end, shared by the video
// action (which plays the layer) and the layer's movie material (which plays it).

#include <memory>

class QFNVideoPlayable;

class QFNVideoDelegate {
public:
    virtual ~QFNVideoDelegate() = default;
    // successfully: the video reached its end (false: it failed to play to the end).
    virtual void videoPlayerDidFinishPlaying(QFNVideoPlayable* player, bool successfully) = 0;
};

class QFNVideoPlayable {
public:
    virtual ~QFNVideoPlayable() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Held weakly.
    virtual std::shared_ptr<QFNVideoDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<QFNVideoDelegate> delegate) = 0;
    virtual bool isRepeating() const = 0;
    virtual void setRepeating(bool repeating) = 0;
    virtual bool isPlaying() const = 0;
};

using QFNVideoPlayableRef = std::shared_ptr<QFNVideoPlayable>;
