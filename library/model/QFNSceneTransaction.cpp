#include "model/QFNSceneTransaction.h"

#include <animation/transaction.h>

QFNSceneTransaction::QFNSceneTransaction() {
    animation::Transaction::begin();
    animation::Transaction::setDisableActions(true);
}

QFNSceneTransaction::~QFNSceneTransaction() {
    animation::Transaction::commit();
}
