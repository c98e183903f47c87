#pragma once

// Moves the player to another page: next (0), previous (1) or home (2). The page
// that runs it is taken down by the move, so it never reports a finish of its
// own; stopping it reports NO.

#include <library/model/QFNAction.h>

#include <memory>

// The player's navigation, installed by the player's root controller (the model
// does not link the player).
class QFNSceneNavigating {
public:
    virtual ~QFNSceneNavigating() = default;
    virtual void transitionToNext() = 0;
    virtual void transitionToPrevious() = 0;
    virtual void transitionToDefault() = 0;
};

class QFNSceneChangeAction : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(quint64 destination READ destination WRITE setDestination)
public:
    enum Destination : quint64 { Next = 0, Previous = 1, Home = 2 };

    Q_INVOKABLE QFNSceneChangeAction() = default;

    quint64 destination() const { return destination_; }
    void setDestination(quint64 destination) { destination_ = destination; }

    // Held weakly; none makes scene changes do nothing.
    static void setNavigator(std::weak_ptr<QFNSceneNavigating> navigator);
    static std::shared_ptr<QFNSceneNavigating> navigator();

    void start() override;
    // Reports NO once after a start.
    void stop() override;

    void copyPropertiesIntoAction(QFNAction& action) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    quint64 destination_ = Next;
    bool running_ = false;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSceneChangeAction)
