#pragma once

// Materials: what a plane shows (diffuse contents), how it blends and tests depth,
// custom uniforms set by name, and GLSL shader modifiers injected into the base
// program at three entry points. See shadermodifier.h for the snippet dialect.
//
// Lighting is constant: the output colour is the surface's diffuse colour.
// Colours are blended premultiplied (source over).

#include <platform/animation/animatable.h>
#include <platform/scene/framesource.h>
#include <platform/scene/shadermodifier.h>
#include <platform/scene/texture.h>
#include <platform/scene/uniform.h>

#include <QColor>
#include <QHash>
#include <QMatrix4x4>
#include <QSizeF>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace scene {

enum class ShaderEntryPoint { Geometry, Surface, Fragment };

class Material;
using MaterialRef = std::shared_ptr<Material>;

// An animation target: key path "<uniform name>" animates that custom uniform (its
// model value must have been set), "transparency" the transparency.
class Material : public animation::Animatable, public std::enable_shared_from_this<Material> {
public:
    using Contents = std::variant<std::monostate, QColor, TextureRef, FrameSourceRef>;
    using ShaderModifiers = std::map<ShaderEntryPoint, QString>;

    Material();
    virtual ~Material();

    static MaterialRef material() { return std::make_shared<Material>(); }

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Diffuse contents: white for a new material; none draws nothing.
    const Contents& diffuseContents() const { return diffuse_; }
    void setDiffuseContents(Contents contents);
    void setDiffuseColor(const QColor& color) { setDiffuseContents(color); }
    void setDiffuseTexture(TextureRef texture);
    void setDiffuseFrameSource(FrameSourceRef source);
    void clearDiffuse() { setDiffuseContents(std::monostate{}); }
    // The contents when they are of that kind, else null / invalid.
    TextureRef diffuseTexture() const;
    FrameSourceRef diffuseFrameSource() const;
    QColor diffuseColor() const;

    bool isDoubleSided() const { return doubleSided_; }
    void setDoubleSided(bool on);
    bool readsFromDepthBuffer() const { return readsDepth_; }
    void setReadsFromDepthBuffer(bool on);
    bool writesToDepthBuffer() const { return writesDepth_; }
    void setWritesToDepthBuffer(bool on);
    // Multiplies the output (1 opaque). Below 1 the material is drawn blended.
    float transparency() const { return transparency_; }
    void setTransparency(float t);

    // Drawn in the blended pass: transparency below 1, a modifier with
    // "#pragma transparent", contents with alpha (image with an alpha channel,
    // colour with alpha below 1, any frame source), unless a modifier says
    // "#pragma opaque".
    bool isTransparent() const;
    // Whether what it shows changes with time alone: a modifier reads the scene time, or
    // the contents are a live frame source. Subclasses that know a time term to be
    // zero say so.
    virtual bool changesWithTime() const;
    // Where the vertices of a w x h plane end up, in the node's space: each within spread
    // (x, y) of one of corners. Without a geometry modifier the plane's own corners;
    // with one, unknown (nullopt) unless a subclass knows what its modifier does.
    struct GeometryReach {
        std::array<QVector3D, 4> corners;
        QVector2D spread;
    };
    virtual std::optional<GeometryReach> geometryReach(const QSizeF& size, const QMatrix4x4& model) const;

protected:
    bool hasLiveContents() const;

public:
    // Shader modifiers: GLSL snippets, one per entry point (empty removes it).
    const ShaderModifiers& shaderModifiers() const { return modifiers_; }
    void setShaderModifiers(ShaderModifiers modifiers);
    void setShaderModifier(ShaderEntryPoint entry, const QString& snippet);
    QString shaderModifier(ShaderEntryPoint entry) const;

    // Custom uniforms by name; a value set here reaches the modifiers from the next
    // draw on. A name no modifier declares is kept and ignored.
    void setUniform(const QString& name, const UniformValue& value);
    UniformValue uniform(const QString& name) const;
    bool hasUniform(const QString& name) const { return uniforms_.contains(name); }
    void removeUniform(const QString& name);
    const QHash<QString, UniformValue>& uniforms() const { return uniforms_; }
    // The value shown now: the model value with running animations applied.
    UniformValue presentationUniform(const QString& name) const;
    float presentationTransparency() const { return animatedTransparency_.value_or(transparency_); }
    // For the renderer: values that animations override now (empty when none).
    const QHash<QString, UniformValue>& animatedUniforms() const { return animated_; }

    // The latest compile or link error of this material's modifiers ("" when none).
    // Such a material is drawn with the base program (no modifiers). Thread-safe.
    QString shaderError() const;
    void setShaderError(const QString& error);

    // For the renderer: the parsed snippets and a key naming the modifier set.
    const ParsedModifier* parsedModifier(ShaderEntryPoint entry) const;
    uint64_t modifierSetId() const { return modifierSetId_; }

    // ---- Animation target ----
    QVariant modelValueForKeyPath(const QString& keyPath) const override;
    void applyPresentationValue(const QString& keyPath, const QVariant& value) override;
    void presentationValueCleared(const QString& keyPath) override;

private:
    QString name_;
    Contents diffuse_ = QColor(Qt::white);
    bool doubleSided_ = false;
    bool readsDepth_ = true;
    bool writesDepth_ = true;
    float transparency_ = 1.0f;
    ShaderModifiers modifiers_;
    std::map<ShaderEntryPoint, ParsedModifier> parsed_;
    uint64_t modifierSetId_ = 0;
    bool readsTime_ = false;
    QHash<QString, UniformValue> uniforms_;
    QHash<QString, UniformValue> animated_;
    std::optional<float> animatedTransparency_;
    mutable std::mutex errorMutex_;
    QString shaderError_;
};

} // namespace scene
