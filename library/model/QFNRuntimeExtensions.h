#pragma once

// Small operations the story library adds to platform types: the load-managed
// set and its wrapper, node ordering and release, layer geometry, and file,
// path and collection helpers.
//
// Node operations work on any node type N with the scene graph's tree interface:
//   std::shared_ptr<N> parentNode() const; const Container& childNodes() const;
//   void addChildNode(std::shared_ptr<N>); void insertChildNode(std::shared_ptr<N>, size_t);
//   void removeFromParentNode(); void unload();
// Layer geometry works on any layer type L with QPointF position(), setPosition(QPointF),
// QRectF bounds(), QPointF anchorPoint() and setAnchorPoint(QPointF).

#include <platform/foundation/bundle.h>
#include <platform/foundation/object.h>
#include <platform/foundation/orderedset.h>
#include <platform/graphics/image.h>

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

// Holds a collection (or any value) in a load-managed set; unloading it unloads
// the retained object when that is an object.
class QFNLoadManagedObjectWrapper : public foundation::Object {
    Q_OBJECT
public:
    explicit QFNLoadManagedObjectWrapper(const QVariant& retainedObject = {});
    QVariant retainedObject() const { return retainedObject_; }
    void unload() override;

private:
    QVariant retainedObject_;
};

// Adds an object to the owner's load-managed set: objects as they are, collections and
// any other value wrapped (so the set keeps them until it is unloaded). Returns what
// was given.
QVariant qfnAddAndReturnLoadManagedObject(foundation::ObjectSet& set, const QVariant& object);
template <class T>
std::shared_ptr<T> qfnAddAndReturnLoadManagedObject(foundation::ObjectSet& set, const std::shared_ptr<T>& object) {
    if (object) set.append(object);
    return object;
}
// Sends unload to every member and empties the set.
void qfnUnloadAll(foundation::ObjectSet& set);

// Node ordering --------------------------------------------------------------

namespace detail {
template <class N, class C> qsizetype indexIn(const C& children, const N* node) {
    qsizetype i = 0;
    for (const auto& child : children) {
        if (child.get() == node) return i;
        ++i;
    }
    return -1;
}
} // namespace detail

// Both are taken by value: they may be elements of the child list being changed.
// Puts node just after sibling among parent's children; at the end when sibling is
// not a child or is the last one.
template <class N> void qfnInsertNodeAboveNode(N& parent, std::shared_ptr<N> node, std::shared_ptr<N> sibling) {
    if (!node) return;
    node->removeFromParentNode();
    const auto& children = parent.childNodes();
    const qsizetype index = sibling ? detail::indexIn(children, sibling.get()) : -1;
    if (index >= 0 && index + 1 < qsizetype(std::size(children)))
        parent.insertChildNode(node, size_t(index + 1));
    else
        parent.addChildNode(node);
}

// Puts node just before sibling among parent's children; at the end when sibling is not a child.
template <class N> void qfnInsertNodeBelowNode(N& parent, std::shared_ptr<N> node, std::shared_ptr<N> sibling) {
    if (!node) return;
    node->removeFromParentNode();
    const qsizetype index = sibling ? detail::indexIn(parent.childNodes(), sibling.get()) : -1;
    if (index >= 0)
        parent.insertChildNode(node, size_t(index));
    else
        parent.addChildNode(node);
}

// Unloads each child in order, then leaves the parent.
template <class N> void qfnUnloadNode(N& node) {
    const auto children = node.childNodes(); // unloading changes the list
    for (const auto& child : children)
        if (child) child->unload();
    node.removeFromParentNode();
}

// Layer geometry ---------------------------------------------------------------

template <class L> QPointF qfnDefaultOrigin(const L& layer) {
    const QRectF b = layer.bounds();
    const QPointF p = layer.position(), a = layer.anchorPoint();
    return QPointF(p.x() - b.width() * a.x(), p.y() - b.height() * a.y());
}

template <class L> void qfnSetDefaultOrigin(L& layer, const QPointF& origin) {
    const QRectF b = layer.bounds();
    const QPointF a = layer.anchorPoint();
    layer.setPosition(QPointF(origin.x() + b.width() * a.x(), origin.y() + b.height() * a.y()));
}

// Moves the anchor without moving the layer on screen.
template <class L> void qfnSetInplaceAnchorPoint(L& layer, const QPointF& anchor) {
    const QRectF b = layer.bounds();
    const QPointF p = layer.position(), a = layer.anchorPoint();
    layer.setPosition(QPointF(p.x() + b.width() * (anchor.x() - a.x()), p.y() + b.height() * (anchor.y() - a.y())));
    layer.setAnchorPoint(anchor);
}

// Collections, paths and files ---------------------------------------------------

// A uniformly drawn element; nothing for an empty list.
QVariant qfnRandomObject(const QVariantList& list);

// target relative to the base directory, as "file://" + the relative path; the
// target unchanged when the base is empty or they share no first component.
// /a/c/d against /a/b gives file://../c/d.
QString qfnRelativePathForBasePath(const QString& target, const QString& base);

bool qfnDirectoryExistsAtPath(const QString& path);
// The first non-directory entry named fileName in directory (not looking into
// subdirectories unless recursive, skipping hidden files), or a null string.
QString qfnPathForFilename(const QString& fileName, const QString& directory, bool recursive);
// Invalid when the item does not exist.
QDateTime qfnModificationDateForPath(const QString& path);

// The bundle path for name.type, asking for the "@2x" variant of png and jpg
// images on a screen of scale 2; null when the bundle has no such resource.
QString qfnScaleSpecificPathForResource(const foundation::Bundle& bundle, const QString& name, const QString& type,
                                        double screenScale);
// The same for the running device's screen.
QString qfnScaleSpecificPathForResource(const foundation::Bundle& bundle, const QString& name, const QString& type);

// Pictures of the library's resource bundles inside the main bundle:
// "BaseResources-iOS.bundle" and "QFNResources-iOS.bundle". A name without an
// extension means a PNG; the variant for the screen's scale ("@2x") is preferred,
// then the others. A null image when the bundle or the picture is missing.
graphics::Image quillonBaseResourceImageNamed(const QString& name);
graphics::Image qfnResourceImageNamed(const QString& name);
