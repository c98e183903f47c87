#pragma once

// Geometry of a node: a plane of a width and height centred on the node's origin in
// its x-y plane, facing +z, with its materials (the plane draws its first one).

#include <platform/foundation/framerequests.h>
#include <platform/scene/material.h>

#include <memory>
#include <vector>

namespace scene {

class Geometry;
using GeometryRef = std::shared_ptr<Geometry>;

class Geometry {
public:
    virtual ~Geometry();

    const std::vector<MaterialRef>& materials() const { return materials_; }
    void setMaterials(std::vector<MaterialRef> materials);
    // The first material, or null.
    MaterialRef firstMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    // Index past the end appends.
    void insertMaterial(MaterialRef material, size_t index);
    void replaceMaterial(size_t index, MaterialRef material);
    void removeMaterial(size_t index);

protected:
    Geometry() = default;

private:
    std::vector<MaterialRef> materials_;
};

class Plane : public Geometry {
public:
    Plane(double width = 1.0, double height = 1.0) : width_(width), height_(height) {}
    static std::shared_ptr<Plane> plane(double width, double height) { return std::make_shared<Plane>(width, height); }

    double width() const { return width_; }
    void setWidth(double w) { foundation::storeShown(width_, w); }
    double height() const { return height_; }
    void setHeight(double h) { foundation::storeShown(height_, h); }

private:
    double width_;
    double height_;
};

} // namespace scene
