#pragma once

// The edited page's thumbnail, drawn from nodes kept for it: built once from the model, then
// after an edit only the edited layers' nodes are filled again, just before the next render.
// A render runs on the snapshot generator's thread, which holds the nodes alone meanwhile;
// edits and asks that come during it wait, and all of them make one more render after it.
// Main thread.

#include <library/model/QFNAssetSource.h>
#include <library/model/QFNModel.h>
#include <library/runtime/QFNNode.h>

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QVariantMap>

#include <functional>
#include <memory>

class QFNNodeFactory;
class QVESnapshotGenerator;

class QVESceneThumbnail : public std::enable_shared_from_this<QVESceneThumbnail> {
public:
    using Completion = std::function<void(const QImage& image)>;

    // generator: whose thread draws (the shared one unless given).
    static std::shared_ptr<QVESceneThumbnail> make(const QFNModelRef& model,
                                                   const std::shared_ptr<QFNAssetSource>& catalog,
                                                   QVESnapshotGenerator* generator = nullptr);
    ~QVESceneThumbnail();

    QFNModelRef model() const { return model_.lock(); }
    // An edit of a model under the root (influence: QVENodeInfluence bits). A model without a
    // node of its own, or an edit that asks for a new build, builds every node again.
    void modelEdited(const QFNModelRef& model, quint64 influence);
    // The models' tree changed: every node is built again before the next render.
    void invalidate();
    // The thumbnail with its longer side maxPixelCount, on the main queue (never before this
    // returns). Completions outlive this object: a render under way still answers them.
    void render(qint64 maxPixelCount, const Completion& completion);

    bool isRendering() const { return rendering_; }
    // Builds of every node and renders started so far (tests and benchmarks).
    int buildCount() const { return builds_; }
    int renderCount() const { return renders_; }

private:
    QVESceneThumbnail() = default;
    struct Frame;
    struct Entry {
        std::weak_ptr<QFNModel> model;
        QFNNodeRef node;
        QVariantMap parameters; // what the build filled the node with
    };
    void startIfReady();
    void build(const QFNModelRef& model);
    void built(const QFNModelRef& model, const QFNNodeRef& root);
    bool applyEdits();
    void launch(const QFNModelRef& model);
    void finished();

    std::weak_ptr<QFNModel> model_;
    std::weak_ptr<QFNAssetSource> catalog_;
    QVESnapshotGenerator* generator_ = nullptr;
    std::shared_ptr<Frame> frame_;            // null until built
    std::shared_ptr<QFNNodeFactory> factory_; // while a build is under way
    QHash<const QFNModel*, Entry> nodes_;
    QList<std::weak_ptr<QFNModel>> edited_;
    QMap<qint64, QList<Completion>> asked_;
    bool rebuild_ = true, building_ = false, rendering_ = false;
    int builds_ = 0, renders_ = 0;
};
