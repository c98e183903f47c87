/*
 * Holds what a surface shows and how it is blended, as model values with a separate layer of
 * animated ones. setShaderModifier keeps parsed_, modifierSetId_ and readsTime_ in step with the
 * snippet text. Animations arrive through applyPresentationValue, which writes only animated_ and
 * animatedTransparency_; the presentation getters prefer those, and clearing an entry brings the
 * model value back. The mutex guards the error text alone; the other members have no lock.
 */
#include <platform/foundation/framerequests.h>
#include <platform/scene/material.h>
#include <platform/scene/shadermodifier.h>

namespace scene {

Material::Material() = default;
Material::~Material() = default;

// Equal contents return early, so setting the same colour again on every step asks for no new
// frame.
void Material::setDiffuseContents(Contents contents) {
    if (contents == diffuse_) return;
    diffuse_ = std::move(contents);
    foundation::requestFrame();
}

// A null reference becomes the empty contents instead of a texture alternative holding null,
// because isTransparent() dereferences the texture without a test.
void Material::setDiffuseTexture(TextureRef texture) {
    if (texture)
        setDiffuseContents(std::move(texture));
    else
        clearDiffuse();
}

void Material::setDiffuseFrameSource(FrameSourceRef source) {
    if (source)
        setDiffuseContents(std::move(source));
    else
        clearDiffuse();
}

void Material::setDoubleSided(bool on) { foundation::storeShown(doubleSided_, on); }
void Material::setReadsFromDepthBuffer(bool on) { foundation::storeShown(readsDepth_, on); }
void Material::setWritesToDepthBuffer(bool on) { foundation::storeShown(writesDepth_, on); }
void Material::setTransparency(float t) { foundation::storeShown(transparency_, t); }

void Material::removeUniform(const QString& name) {
    if (uniforms_.remove(name)) foundation::requestFrame();
}

bool Material::changesWithTime() const { return readsTime_ || hasLiveContents(); }

std::optional<Material::GeometryReach> Material::geometryReach(const QSizeF& size, const QMatrix4x4& model) const {
    (void)model;
    // The base class cannot tell where a geometry snippet moves the vertices. Without one, a 200 x
    // 100 plane answers the corners (±100, ±50, 0) with zero spread; model is there for overriding
    // classes.
    if (parsedModifier(ShaderEntryPoint::Geometry)) return std::nullopt;
    const float w = float(size.width() / 2), h = float(size.height() / 2);
    return GeometryReach{{QVector3D(-w, -h, 0), QVector3D(w, -h, 0), QVector3D(-w, h, 0), QVector3D(w, h, 0)}, {}};
}

bool Material::hasLiveContents() const {
    const auto* source = std::get_if<FrameSourceRef>(&diffuse_);
    // The contents may hold a null source when set through setDiffuseContents directly, hence the
    // middle test.
    return source && *source && (*source)->isLive();
}

TextureRef Material::diffuseTexture() const {
    if (auto t = std::get_if<TextureRef>(&diffuse_)) return *t;
    return nullptr;
}

FrameSourceRef Material::diffuseFrameSource() const {
    if (auto f = std::get_if<FrameSourceRef>(&diffuse_)) return *f;
    return nullptr;
}

QColor Material::diffuseColor() const {
    if (auto c = std::get_if<QColor>(&diffuse_)) return *c;
    return {};
}

bool Material::isTransparent() const {
    bool pragmaTransparent = false;
    for (const auto& [entry, parsed] : parsed_) {
        (void)entry;
        if (parsed.opaque) return false;
        pragmaTransparent = pragmaTransparent || parsed.transparent;
    }
    if (pragmaTransparent || transparency_ < 1.0f) return true;
    if (auto c = std::get_if<QColor>(&diffuse_)) return c->alphaF() < 1.0;
    if (auto t = std::get_if<TextureRef>(&diffuse_)) return (*t)->hasAlpha();
    return std::holds_alternative<FrameSourceRef>(diffuse_);
}

void Material::setShaderModifiers(ShaderModifiers modifiers) {
    modifiers_.clear();
    parsed_.clear();
    for (auto& [entry, snippet] : modifiers) setShaderModifier(entry, snippet);
}

// A snippet of nothing but white space counts as empty and removes the entry. Both maps change
// together, since geometryReach() and isTransparent() look at the parsed one alone.
void Material::setShaderModifier(ShaderEntryPoint entry, const QString& snippet) {
    if (snippet.trimmed().isEmpty()) {
        modifiers_.erase(entry);
        parsed_.erase(entry);
    } else {
        modifiers_[entry] = snippet;
        parsed_[entry] = parseShaderModifier(snippet);
    }
    // The map iterates in entry point order, so the key does not depend on the order of the calls.
    // Control characters fence the entry number and the text: geometry "a" with fragment "b" gives
    // 0, 1F, a, 1E, 2, 1F, b, 1E.
    QString key;
    for (const auto& [e, s] : modifiers_)
        key += QString::number(int(e)) + QLatin1Char('\x1f') + s + QLatin1Char('\x1e');
    modifierSetId_ = internModifierSet(key);
    // A plain text search: a mention inside a GLSL comment counts too, which at worst reports a
    // still material as changing.
    readsTime_ = false;
    for (const auto& [e, text] : modifiers_)
        readsTime_ = readsTime_ || text.contains(QLatin1String("u_time")) || text.contains(QLatin1String("scn_frame"));
    // The recorded error belonged to the previous snippets.
    setShaderError(QString());
    foundation::requestFrame();
}

QString Material::shaderModifier(ShaderEntryPoint entry) const {
    auto it = modifiers_.find(entry);
    return it == modifiers_.end() ? QString() : it->second;
}

// Points into parsed_: it stays valid until that entry is removed, and setting the entry again
// changes the object behind it.
const ParsedModifier* Material::parsedModifier(ShaderEntryPoint entry) const {
    auto it = parsed_.find(entry);
    return it == parsed_.end() ? nullptr : &it->second;
}

void Material::setUniform(const QString& name, const UniformValue& value) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) {
        if (*it == value) return; // the page writes some uniforms every step
        *it = value;
    } else {
        uniforms_.insert(name, value);
    }
    foundation::requestFrame();
}

UniformValue Material::uniform(const QString& name) const { return uniforms_.value(name); }

UniformValue Material::presentationUniform(const QString& name) const {
    if (!animated_.isEmpty()) {
        auto it = animated_.constFind(name);
        if (it != animated_.constEnd()) return *it;
    }
    return uniforms_.value(name);
}

namespace {
const QString kTransparency = QStringLiteral("transparency");

QVariant toVariant(const UniformValue& u) {
    switch (u.type()) {
    case UniformType::None:
        return {};
    case UniformType::Float:
        return double(u.toFloat());
    case UniformType::Vec2:
        return QPointF(u.toVec2().x(), u.toVec2().y());
    case UniformType::Vec3:
        return QVariant::fromValue(toVector3(u.toVec3()));
    case UniformType::Vec4:
        return QVariant::fromValue(toVector4(u.toVec4()));
    case UniformType::Mat4:
        return QVariant::fromValue(toTransform3D(u.toMat4()));
    }
    return {};
}

// The animated value in the shape of the model value it replaces.
UniformValue shaped(const animation::Value& v, UniformType type) {
    // Reads components by position, as many as the target type needs, without comparing v's own
    // type except for matrices.
    auto f = [&](int i) { return float(v.c[size_t(i)]); };
    switch (type) {
    case UniformType::None:
        return {};
    case UniformType::Float:
        return f(0);
    case UniformType::Vec2:
        return QVector2D(f(0), f(1));
    case UniformType::Vec3:
        return QVector3D(f(0), f(1), f(2));
    case UniformType::Vec4:
        return QVector4D(f(0), f(1), f(2), f(3));
    case UniformType::Mat4:
        return v.type == animation::ValueType::Transform ? UniformValue(v.toTransform()) : UniformValue();
    }
    return {};
}
} // namespace

QVariant Material::modelValueForKeyPath(const QString& keyPath) const {
    // The transparency key is tested first, so a custom uniform of the same name cannot be reached
    // by key path.
    if (keyPath == kTransparency) return double(transparency_);
    return toVariant(uniforms_.value(keyPath));
}

void Material::applyPresentationValue(const QString& keyPath, const QVariant& value) {
    animation::Value v = animation::Value::fromVariant(value);
    if (!v.isValid()) return;
    if (keyPath == kTransparency) {
        animatedTransparency_ = float(v.toScalar());
        return;
    }
    auto it = uniforms_.constFind(keyPath);
    // The model value supplies the type to convert to, so a uniform that was never set cannot be
    // animated and the value is dropped.
    if (it == uniforms_.constEnd()) return;
    UniformValue u = shaped(v, it->type());
    if (u.isValid()) animated_.insert(keyPath, u);
}

void Material::presentationValueCleared(const QString& keyPath) {
    if (keyPath == kTransparency)
        animatedTransparency_.reset();
    else
        animated_.remove(keyPath);
}

QString Material::shaderError() const {
    // The caller gets a copy made under the lock, never a reference to text that another thread
    // may replace.
    std::lock_guard lock(errorMutex_);
    return shaderError_;
}

void Material::setShaderError(const QString& error) {
    std::lock_guard lock(errorMutex_);
    shaderError_ = error;
}

} // namespace scene
