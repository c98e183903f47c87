/*
 * Holds the eye and mouth layers of an expression and finds them again by name after loading.
 * Encoding writes the names of the current models; decoding fills the name lists and empties the
 * model lists, so relinkWithModel has to run before any layers are available. Added models go
 * through entryFor, which holds the owner weakly and other models strongly, and setOwner sorts
 * existing entries anew when the owner changes.
 */
#include <platform/foundation/archiver.h>
#include <library/model/QFNCoding.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNModel.h>

#include <QSet>

#include <algorithm>

const QString QFNExpressionDescriptorNameKey = QStringLiteral("name");
const QString QFNExpressionDescriptorEyeTitlesKey = QStringLiteral("eyeTitles");
const QString QFNExpressionDescriptorMouthTitlesKey = QStringLiteral("mouthTitles");

namespace {

QStringList namesOf(const QFNExpressionDescriptor::ModelList& models) {
    QStringList names;
    for (const auto& model : models) names.append(model ? model->name() : QString());
    return names;
}

// An array of strings, or nothing.
QStringList decodeNames(foundation::KeyedUnarchiver& coder, const QString& key) {
    const QVariant stored = QFNCoding::decodeObjectForKey(coder, key);
    QStringList names;
    // Another type gives an empty list, and elements that are not strings are skipped: "a", 3, "b"
    // reads as "a", "b".
    if (stored.metaType().id() != QMetaType::QVariantList) return names;
    for (const QVariant& v : stored.toList())
        if (v.metaType().id() == QMetaType::QString) names.append(v.toString());
    return names;
}

} // namespace

QFNExpressionDescriptor::QFNExpressionDescriptor() : name_(QLatin1String("")) {}

QFNExpressionDescriptor::Entry QFNExpressionDescriptor::entryFor(const std::shared_ptr<QFNModel>& model) const {
    const auto owner = owner_.lock();
    // Both results fill the weak pointer; the strong one stays null for the owner alone, which is
    // how resolve and lists tell the two kinds apart.
    if (owner && owner == model) return {nullptr, model};
    return {model, model};
}

QFNExpressionDescriptor::ModelList QFNExpressionDescriptor::resolve(const QList<Entry>& entries) {
    ModelList models;
    // Keeps the order but leaves out an entry whose weakly held model is gone, so the result can
    // be shorter than the entry list.
    for (const Entry& e : entries) {
        if (e.strong)
            models.append(e.strong);
        else if (auto m = e.weak.lock())
            models.append(m);
    }
    return models;
}

void QFNExpressionDescriptor::rebind(QList<Entry>& entries) const {
    for (Entry& e : entries) {
        // The local pointer keeps the model alive while its entry is replaced. A former owner that
        // still exists becomes strongly held here; an expired entry is left alone.
        auto model = e.strong ? e.strong : e.weak.lock();
        if (model) e = entryFor(model);
    }
}

QFNExpressionDescriptor::ModelList QFNExpressionDescriptor::eyeModels() const { return resolve(eyeModels_); }

void QFNExpressionDescriptor::setEyeModels(const ModelList& models) {
    eyeModels_.clear();
    for (const auto& m : models) addEyeModel(m);
}

QFNExpressionDescriptor::ModelList QFNExpressionDescriptor::mouthModels() const { return resolve(mouthModels_); }

void QFNExpressionDescriptor::setMouthModels(const ModelList& models) {
    mouthModels_.clear();
    for (const auto& m : models) addMouthModel(m);
}

void QFNExpressionDescriptor::addEyeModel(const std::shared_ptr<QFNModel>& model) {
    if (model) eyeModels_.append(entryFor(model));
}

void QFNExpressionDescriptor::addMouthModel(const std::shared_ptr<QFNModel>& model) {
    if (model) mouthModels_.append(entryFor(model));
}

void QFNExpressionDescriptor::setOwner(const std::shared_ptr<QFNModel>& owner) {
    // Must be set before rebinding, because entryFor compares each model with the current owner.
    owner_ = owner;
    rebind(eyeModels_);
    rebind(mouthModels_);
}

bool QFNExpressionDescriptor::lists(const QList<Entry>& entries, const std::shared_ptr<QFNModel>& model) {
    // Compares objects, not names, so two layers with the same name can both be listed.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.strong ? e.strong == model : e.weak.lock() == model; });
}

void QFNExpressionDescriptor::relinkWithModel(const std::shared_ptr<QFNModel>& model) {
    // Each model is visited once, so layers shared at every level stay linear, and a
    // model is listed once however often relinking meets it: a descriptor that several
    // layers of a damaged archive share is relinked by each.
    QSet<const QFNModel*> visited;
    // The lambda receives itself as a parameter because it cannot refer to its own variable while
    // that variable's type is still being deduced.
    const auto visit = [&](const auto& self, const std::shared_ptr<QFNModel>& m) -> void {
        if (!m || visited.contains(m.get())) return;
        // Marked before descending, so a model that contains itself through its submodels does not
        // recurse forever.
        visited.insert(m.get());
        // If a root and its two children A and B are all listed by name, they are added as A, B,
        // root.
        for (const QFNModelRef& submodel : m->submodels()) self(self, submodel);
        const QString name = m->name();
        // Tested after the descent, so a layer without a name still has its submodels searched.
        if (name.isNull()) return;
        if (eyeNames_.contains(name) && !lists(eyeModels_, m)) addEyeModel(m);
        if (mouthNames_.contains(name) && !lists(mouthModels_, m)) addMouthModel(m);
    };
    visit(visit, model);
}

// The owner is not carried over, so the copy holds all its models strongly until setOwner is
// called on it.
QFNExpressionDescriptorRef QFNExpressionDescriptor::duplicate() const {
    auto copy = std::make_shared<QFNExpressionDescriptor>();
    copy->setName(name_);
    copy->eyeNames_ = eyeNames_;
    copy->mouthNames_ = mouthNames_;
    copy->setEyeModels(eyeModels());
    copy->setMouthModels(mouthModels());
    return copy;
}

void QFNExpressionDescriptor::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, name_, QFNExpressionDescriptorNameKey);
    // The names come from the linked models, not from eyeNames_, so a loaded descriptor has to be
    // relinked before it is saved or both lists are written empty.
    QFNCoding::encodeObject(coder, QVariant(namesOf(eyeModels())), QFNExpressionDescriptorEyeTitlesKey);
    QFNCoding::encodeObject(coder, QVariant(namesOf(mouthModels())), QFNExpressionDescriptorMouthTitlesKey);
}

bool QFNExpressionDescriptor::initWithCoder(foundation::KeyedUnarchiver& coder) {
    name_ = QFNCoding::decodeStringForKey(coder, QFNExpressionDescriptorNameKey);
    eyeNames_ = decodeNames(coder, QFNExpressionDescriptorEyeTitlesKey);
    mouthNames_ = decodeNames(coder, QFNExpressionDescriptorMouthTitlesKey);
    eyeModels_.clear();
    mouthModels_.clear();
    return true;
}
