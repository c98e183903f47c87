#pragma once

// An action that finishes after a number of seconds on the main queue's clock.

#include <library/model/QFNAction.h>

extern const QString QFNWaitActionWaitTimeKey; // "waitTime"

class QFNWaitAction : public QFNAction {
    Q_OBJECT
    Q_PROPERTY(double waitTime READ waitTime WRITE setWaitTime)
public:
    Q_INVOKABLE QFNWaitAction() = default;
    ~QFNWaitAction() override;
    static std::shared_ptr<QFNWaitAction> actionWithDelay(double seconds);

    double waitTime() const { return waitTime_; }
    void setWaitTime(double seconds) { waitTime_ = seconds; }
    bool isRunning() const { return running_; }

    // Schedules the end after waitTime, always on a later turn, never inside start.
    void start() override;
    // While running: cancels the pending end and reports NO.
    void stop() override;
    // The wait keeps counting.
    void pause() override {}
    // The end of the wait: reports YES.
    void complete();

    void copyPropertiesIntoAction(QFNAction& action) const override;
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    bool running_ = false;
    double waitTime_ = 0.0;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNWaitAction)
