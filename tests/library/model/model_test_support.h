#pragma once

// Small model trees for tests: a model of any class with a name and its submodels.

#include <library/model/QFNModel.h>

#include <QList>
#include <QString>

#include <memory>

namespace modeltest {

// A new T named name, holding children in order.
template <class T = QFNModel>
std::shared_ptr<T> makeModel(const QString& name, const QList<QFNModelRef>& children = {}) {
    auto model = std::make_shared<T>();
    model->setName(name);
    QFNModelSet set;
    for (const auto& c : children) set.append(c);
    model->setSubmodels(set);
    return model;
}

} // namespace modeltest
