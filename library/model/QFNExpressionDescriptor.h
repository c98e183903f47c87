#pragma once

// One named expression of a talking character: the eye and mouth layers shown
// with it. An archive stores only their names; relinking finds the layers.

#include <platform/foundation/object.h>
#include <library/model/QFNProtocols.h>

#include <QList>
#include <QStringList>

#include <memory>

class QFNModel;

extern const QString QFNExpressionDescriptorNameKey;        // "name"
extern const QString QFNExpressionDescriptorEyeTitlesKey;   // "eyeTitles"
extern const QString QFNExpressionDescriptorMouthTitlesKey; // "mouthTitles"

class QFNExpressionDescriptor : public foundation::Object, public QFNNamed {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    using ModelList = QList<std::shared_ptr<QFNModel>>;

    // Empty name, empty model lists, no name lists.
    Q_INVOKABLE QFNExpressionDescriptor();

    QString name() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }

    ModelList eyeModels() const;
    void setEyeModels(const ModelList& models);
    ModelList mouthModels() const;
    void setMouthModels(const ModelList& models);
    void addEyeModel(const std::shared_ptr<QFNModel>& model);
    void addMouthModel(const std::shared_ptr<QFNModel>& model);

    // The names read from an archive, used for relinking.
    QStringList eyeNames() const { return eyeNames_; }
    QStringList mouthNames() const { return mouthNames_; }
    void setEyeNames(const QStringList& names) { eyeNames_ = names; }
    void setMouthNames(const QStringList& names) { mouthNames_ = names; }

    // The layer whose expression this is. It is held weakly so that a character
    // listing itself among its own eyes or mouths is no ownership cycle.
    void setOwner(const std::shared_ptr<QFNModel>& owner);
    std::shared_ptr<QFNModel> owner() const { return owner_.lock(); }

    // Visits the model's subtree children first, each model once, and adds each model
    // whose name is listed and that is not listed already, in that order.
    void relinkWithModel(const std::shared_ptr<QFNModel>& model);

    // A new descriptor with the same name, name lists and models.
    std::shared_ptr<QFNExpressionDescriptor> duplicate() const;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    struct Entry {
        std::shared_ptr<QFNModel> strong; // every model but the owner
        std::weak_ptr<QFNModel> weak;
    };
    Entry entryFor(const std::shared_ptr<QFNModel>& model) const;
    static ModelList resolve(const QList<Entry>& entries);
    static bool lists(const QList<Entry>& entries, const std::shared_ptr<QFNModel>& model);
    void rebind(QList<Entry>& entries) const;

    QStringList eyeNames_;
    QStringList mouthNames_;
    QList<Entry> eyeModels_;
    QList<Entry> mouthModels_;
    QString name_;
    std::weak_ptr<QFNModel> owner_;
};

using QFNExpressionDescriptorRef = std::shared_ptr<QFNExpressionDescriptor>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNExpressionDescriptor)
