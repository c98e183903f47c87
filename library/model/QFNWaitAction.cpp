#include <platform/foundation/mainqueue.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNWaitAction.h>

const QString QFNWaitActionWaitTimeKey = QStringLiteral("waitTime");

namespace {

const QString kCompleteSelector = QStringLiteral("complete");

const QFNCoding::FieldTable<QFNWaitAction>& waitFields() {
    using W = QFNWaitAction;
    static const auto& fields = *new QFNCoding::FieldTable<W>{
        {QFNWaitActionWaitTimeKey, QFNCoding::Kind::Double, &W::waitTime, &W::setWaitTime, 0.0},
    };
    return fields;
}

} // namespace

QFNWaitAction::~QFNWaitAction() {
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kCompleteSelector);
}

std::shared_ptr<QFNWaitAction> QFNWaitAction::actionWithDelay(double seconds) {
    auto action = QFNAction::action<QFNWaitAction>();
    action->setWaitTime(seconds);
    return action;
}

void QFNWaitAction::start() {
    running_ = true;
    // The pending end keeps the action alive, as a delayed perform retains its target.
    auto self = refAs<QFNWaitAction>();
    foundation::MainQueue::main().performAfterDelay(this, kCompleteSelector, waitTime_, [this, self] { complete(); });
}

void QFNWaitAction::complete() {
    const auto keepAlive = ref();
    running_ = false;
    reportFinish(true);
}

void QFNWaitAction::stop() {
    if (!running_) return;
    const auto keepAlive = ref(); // the cancelled perform may hold the last reference
    foundation::MainQueue::main().cancelPreviousPerformRequests(this, kCompleteSelector);
    running_ = false;
    reportFinish(false);
}

void QFNWaitAction::copyPropertiesIntoAction(QFNAction& action) const {
    QFNAction::copyPropertiesIntoAction(action);
    if (auto* copy = qobject_cast<QFNWaitAction*>(&action)) copy->waitTime_ = waitTime_;
}

void QFNWaitAction::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNAction::encodeWithCoder(coder);
    QFNCoding::encode(waitFields(), *this, coder);
}

bool QFNWaitAction::initWithCoder(foundation::KeyedUnarchiver& coder) {
    if (!QFNAction::initWithCoder(coder)) return false;
    QFNCoding::decode(waitFields(), *this, coder);
    return true;
}
