/*
 * Holds an animation transaction open, with actions disabled, from construction until the
 * destructor commits it.
 */
#include <platform/animation/transaction.h>
#include <library/model/QFNSceneTransaction.h>

QFNSceneTransaction::QFNSceneTransaction() {
    animation::Transaction::begin();
    animation::Transaction::setDisableActions(true);
}

QFNSceneTransaction::~QFNSceneTransaction() { animation::Transaction::commit(); }
