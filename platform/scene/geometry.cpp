/*
 * Edits a geometry's material list, keeping null entries out and requesting a frame after each
 * change it makes.
 */
#include <platform/scene/geometry.h>

namespace scene {

Geometry::~Geometry() = default;

void Geometry::setMaterials(std::vector<MaterialRef> materials) {
    // Nulls are dropped, so later materials move down: {a, null, b} leaves b at index 1.
    materials_.clear();
    for (auto& m : materials)
        if (m) materials_.push_back(std::move(m));
    foundation::requestFrame();
}

void Geometry::insertMaterial(MaterialRef material, size_t index) {
    if (!material) return;
    if (index > materials_.size()) index = materials_.size();
    materials_.insert(materials_.begin() + long(index), std::move(material));
    foundation::requestFrame();
}

// A null material or an index past the end changes nothing and requests no frame.
void Geometry::replaceMaterial(size_t index, MaterialRef material) {
    if (!material || index >= materials_.size()) return;
    materials_[index] = std::move(material);
    foundation::requestFrame();
}

void Geometry::removeMaterial(size_t index) {
    if (index >= materials_.size()) return;
    materials_.erase(materials_.begin() + long(index));
    foundation::requestFrame();
}

} // namespace scene
