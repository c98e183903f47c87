/*
 * Builds and caches the GL programs and textures that the scene draws with, one Resources object
 * per context or share group. forCurrentContext finds or makes that object through a process-wide
 * registry of weak pointers. Material programs are assembled from the templates below with the
 * material's snippets spliced in, and cached by snippet set and diffuse kind; textures are cached
 * by the address of their source, with a weak pointer that tells when the address has passed to
 * another object. The calls that compile, upload or delete need the matching context current, and
 * the caches are guarded by mutex_.
 */
#include <epoxy/egl.h>

#include <platform/scene/glresources_p.h>

#include <QDebug>
#include <QOpenGLContext>
#include <QRegularExpression>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>

namespace scene::gl {

namespace {

// Starts both material stages. #version has to come before anything else in a GLSL source, so the
// text begins right after the opening bracket. scn_frame and scn_node are plain globals that hold
// nothing until scn_setUpBuiltins runs, which is why both mains call it first.
const char* kPrelude = R"(#version 330 core
#define float2 vec2
#define float3 vec3
#define float4 vec4
#define float2x2 mat2
#define float3x3 mat3
#define float4x4 mat4
#define half float
#define half2 vec2
#define half3 vec3
#define half4 vec4
uniform mat4 u_modelTransform;
uniform mat4 u_inverseModelTransform;
uniform mat4 u_viewTransform;
uniform mat4 u_inverseViewTransform;
uniform mat4 u_projectionTransform;
uniform mat4 u_inverseProjectionTransform;
uniform mat4 u_modelViewTransform;
uniform mat4 u_modelViewProjectionTransform;
uniform mat4 u_normalTransform;
uniform vec2 u_geometrySize;
uniform float u_time;
struct scn_FrameData { float time; float sinTime; float cosTime; };
struct scn_NodeData {
    mat4 modelTransform;
    mat4 inverseModelTransform;
    mat4 modelViewTransform;
    mat4 modelViewProjectionTransform;
    mat4 normalTransform;
};
scn_FrameData scn_frame;
scn_NodeData scn_node;
void scn_setUpBuiltins() {
    scn_frame = scn_FrameData(u_time, sin(u_time), cos(u_time));
    scn_node = scn_NodeData(u_modelTransform, u_inverseModelTransform, u_modelViewTransform,
                            u_modelViewProjectionTransform, u_normalTransform);
}
)";

// Location 0 matches the attribute binding that linkProgram makes.
const char* kVertexHead = R"(
layout(location = 0) in vec2 a_corner;
out vec2 v_texcoord;
struct scn_Geometry { vec4 position; vec3 normal; vec2 texcoords[2]; };
)";

// Corners run from -0.5 to 0.5, so the plane is centred on its origin. Texture v runs downwards:
// corner (-0.5, 0.5), the top left, gets (0, 0). The brace left open at the end gives the geometry
// snippet a scope of its own, and kVertexMainEnd closes it.
const char* kVertexMainStart = R"(
void main() {
    scn_setUpBuiltins();
    scn_Geometry _geometry;
    _geometry.position = vec4(a_corner * u_geometrySize, 0.0, 1.0);
    _geometry.normal = vec3(0.0, 0.0, 1.0);
    vec2 scn_texcoord = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    _geometry.texcoords[0] = scn_texcoord;
    _geometry.texcoords[1] = scn_texcoord;
    {
)";

// Reads _geometry after the snippet, so changes to position and texcoords[0] take effect. The
// normal and texcoords[1] are not passed on to the fragment stage.
const char* kVertexMainEnd = R"(
    }
    v_texcoord = _geometry.texcoords[0];
    gl_Position = u_modelViewProjectionTransform * _geometry.position;
}
)";

// SCN_DIFFUSE must be defined ahead of this text; buildMaterialProgram writes it from the
// DiffuseKind, whose numeric values therefore have to match these branches: 2 samples the texture,
// 1 takes the colour, anything else is transparent.
const char* kFragmentHead = R"(
in vec2 v_texcoord;
out vec4 scn_fragColor;
uniform sampler2D u_diffuseTexture;
uniform vec4 u_diffuseMap;   // texture coordinate -> GL coordinate: uv * map.xy + map.zw
uniform vec4 u_diffuseColor; // premultiplied
uniform float u_opacity;     // node opacity x material transparency
struct scn_Surface { vec4 diffuse; vec2 diffuseTexcoord; };
struct scn_Output { vec4 color; };
vec4 scn_sampleDiffuse(vec2 uv) {
#if SCN_DIFFUSE == 2
    return texture(u_diffuseTexture, uv * u_diffuseMap.xy + u_diffuseMap.zw);
#elif SCN_DIFFUSE == 1
    return u_diffuseColor;
#else
    return vec4(0.0);
#endif
}
)";

// The surface snippet runs in the open scope and may change _surface.diffuse before opacity is
// applied. Changing diffuseTexcoord there does not sample again, as the texture has been read by
// then.
const char* kFragmentMainStart = R"(
void main() {
    scn_setUpBuiltins();
    scn_Surface _surface;
    _surface.diffuseTexcoord = v_texcoord;
    _surface.diffuse = scn_sampleDiffuse(v_texcoord);
    {
)";

// Closes the surface scope and opens one for the fragment snippet, so both may use the same local
// names. Opacity scales all four channels because the colour is premultiplied. The fragment
// snippet sees the result and has the last word on it.
const char* kFragmentMainMiddle = R"(
    }
    scn_Output _output;
    _output.color = _surface.diffuse * u_opacity;
    {
)";

const char* kFragmentMainEnd = R"(
    }
    scn_fragColor = _output.color;
}
)";

// Shifts the corner to 0..1 and stretches it over the rectangle. With u_rect (10, 20, 100, 50),
// corner (-0.5, -0.5) lands on (10, 20) with v_uv (0, 1), and corner (0.5, 0.5) on (110, 70) with
// v_uv (1, 0).
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_transform; // sprite space -> clip space
uniform vec4 u_rect;      // x, y, width, height in sprite space
out vec2 v_uv;
void main() {
    vec2 unit = a_corner + 0.5;
    v_uv = vec2(unit.x, 1.0 - unit.y);
    gl_Position = u_transform * vec4(u_rect.xy + unit * u_rect.zw, 0.0, 1.0);
}
)";

// spriteProgram inserts the definition of SPRITE_TEXTURED after the version line. The plain
// variant uses neither u_texture nor u_map, so their locations come back as -1.
const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
out vec4 fragColor;
uniform vec4 u_color; // premultiplied; multiplies the texture
uniform vec4 u_map;
uniform sampler2D u_texture;
void main() {
#if SPRITE_TEXTURED
    fragColor = texture(u_texture, v_uv * u_map.xy + u_map.zw) * u_color;
#else
    fragColor = u_color;
#endif
}
)";

// The info log of a shader or program (getLength / getLog: the matching GL calls).
template <class GetLength, class GetLog> QString infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint logLength = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &logLength);
    // GL's length includes the closing zero and is 0 when there is no log; the minimum of one byte
    // keeps the text terminated in both cases.
    QByteArray log(std::max(logLength, 1), '\0');
    getLog(object, logLength, nullptr, log.data());
    return QString::fromUtf8(log.constData()).trimmed();
}

// Answers a shader the caller must delete, or 0 with the log in error; a failed shader is deleted
// here.
GLuint compileStage(GLenum stage, const QByteArray& source, QString* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.constData();
    GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Two snippets of one stage may declare the same uniform, which GLSL would reject as a
// redefinition, so the first declaration of a name is kept and later ones are dropped. Without a
// material or snippets the result is a bare newline.
QString joinedUniforms(const Material* material, std::initializer_list<ShaderEntryPoint> entries) {
    QStringList names, decls;
    for (ShaderEntryPoint e : entries) {
        const ParsedModifier* p = material ? material->parsedModifier(e) : nullptr;
        if (!p) continue;
        for (int i = 0; i < p->uniformNames.size(); ++i) {
            if (names.contains(p->uniformNames[i])) continue;
            names << p->uniformNames[i];
            decls << p->uniformDecls[i];
        }
    }
    return decls.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each snippet part starts at line <part> * 10000 + 1, so a message's line number says
// which snippet it is about and where (compilers ignore #line's source numbers).
constexpr int kLinesPerPart = 10000;

// The text after "#line N" counts from N, so part 4 starts at 40001 and its third line is 40003.
// An entry point without a snippet adds nothing, not even the #line.
QString part(const Material* material, ShaderEntryPoint entry, bool body, int partNumber) {
    const ParsedModifier* p = material ? material->parsedModifier(entry) : nullptr;
    if (!p) return QString();
    return QStringLiteral("#line %1\n").arg(partNumber * kLinesPerPart + 1) + (body ? p->body : p->declarations) +
           QLatin1Char('\n');
}

// The numbers are those buildMaterialProgram hands to part: odd for declarations, even for bodies.
// A change there has to be made here too.
const char* entryName(int partNumber) {
    switch (partNumber) {
    case 1:
    case 2:
        return "geometry";
    case 3:
    case 4:
        return "surface";
    default:
        return "fragment";
    }
}

// Holds weak pointers, so an entry does not keep a context's resources alive; whoever got the
// shared pointer does.
struct Registry {
    std::mutex mutex;
    std::map<const void*, std::weak_ptr<Resources>> byHandle;
};

Registry& registry() {
    static Registry* r = new Registry; // used until the very end of the process
    return *r;
}

} // namespace

// Public headers name GL objects by plain integers.
static_assert(std::is_same_v<GLuint, std::uint32_t>);

// The caller owns the program it gets. On each failure path the objects made so far are deleted,
// and error says which step failed.
std::uint32_t linkProgram(const QString& vertex, const QString& fragment, QString* error) {
    QString stageError;
    GLuint vs = compileStage(GL_VERTEX_SHADER, vertex.toUtf8(), &stageError);
    if (!vs) {
        if (error) *error = QStringLiteral("vertex stage: ") + stageError;
        return 0;
    }
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment.toUtf8(), &stageError);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = QStringLiteral("fragment stage: ") + stageError;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // An attribute binding takes effect at link time, so it has to come before glLinkProgram.
    glBindAttribLocation(program, 0, "a_corner");
    glLinkProgram(program);
    // The shaders are attached, so GL just marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = QStringLiteral("link: ") + infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

namespace {
// Under the address sanitizer the GL driver stays loaded to the end: its allocations
// stay reachable from its own data and its frames keep its name, where an unloaded
// driver's would be leaks of an unknown module that no suppression can match.
void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static std::once_flag once;
    std::call_once(once, [] {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                // RTLD_NOLOAD opens nothing new: it finds the driver already in memory and adds
                // RTLD_NODELETE to it. Returning 0 lets the walk go on to the next library.
                if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                    (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    });
#endif
}
} // namespace

std::shared_ptr<Resources> Resources::create() {
    // A context is current, so its driver is loaded.
    keepDriverLoaded();
    return std::shared_ptr<Resources>(new Resources);
}

// Replaces what was stored for this handle, so a context at a reused address gets its own
// resources.
void Resources::registerContext(const void* handle, const std::shared_ptr<Resources>& resources) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.byHandle[handle] = resources;
}

void Resources::unregisterContext(const void* handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.byHandle.erase(handle);
}

// Unlike forCurrentContext this names the context itself and not its share group. Null means that
// neither EGL nor Qt has a current context.
const void* currentContextHandle() {
    EGLContext egl = eglGetCurrentContext();
    if (egl != EGL_NO_CONTEXT) return egl;
    return QOpenGLContext::currentContext();
}

// Returns null when no context is current. The registry does not own the result, so a caller that
// drops it makes the next call start with empty caches.
std::shared_ptr<Resources> Resources::forCurrentContext() {
    // Our own EGL contexts register themselves; Qt contexts share by their share group;
    // any other current EGL context gets resources of its own.
    const void* handle = nullptr;
    EGLContext egl = eglGetCurrentContext();
    if (egl != EGL_NO_CONTEXT) handle = egl;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // This lookup comes before Qt is asked, so a context registered under its EGL handle wins. A
    // miss is normal for a Qt context that runs on EGL.
    if (handle) {
        auto it = r.byHandle.find(handle);
        if (it != r.byHandle.end())
            if (auto res = it->second.lock()) return res;
    }
    QOpenGLContextGroup* group = nullptr;
    // The share group replaces the EGL handle as the key: texture and program names are valid
    // throughout a group, so its contexts can use one cache.
    if (QOpenGLContext* qt = QOpenGLContext::currentContext()) handle = group = qt->shareGroup();
    if (!handle) return nullptr;
    auto it = r.byHandle.find(handle);
    if (it != r.byHandle.end())
        if (auto res = it->second.lock()) return res;
    // Made while the registry is locked, so two threads with contexts of one group cannot both
    // create resources for it. create must therefore not call back into the registry.
    auto res = create();
    r.byHandle[handle] = res;
    // A later group may live at the same address: it must not find these names.
    if (group) QObject::connect(group, &QObject::destroyed, [handle] { unregisterContext(handle); });
    return res;
}

Resources::~Resources() = default; // GL objects go with their context, or through releaseAll

// Expects mutex_ to be held, as materialProgram does. A failure is stored under the key as well,
// so a broken snippet is compiled once and later lookups find its error. A null material builds
// the base program without snippets.
const Resources::ProgramEntry& Resources::buildMaterialProgram(uint64_t key, const Material* m, DiffuseKind kind) {
    ProgramEntry entry;
    using E = ShaderEntryPoint;
    const QString prelude = QString::fromLatin1(kPrelude);
    // Declarations stand before main and the body inside it. The template text after the
    // declarations is numbered from 100001, which divides to part 10, beyond the six snippet
    // parts, so its messages are not blamed on a snippet.
    QString vertex = prelude + QString::fromLatin1(kVertexHead) + joinedUniforms(m, {E::Geometry}) +
                     part(m, E::Geometry, false, 1) + QStringLiteral("#line 100001\n") +
                     QString::fromLatin1(kVertexMainStart) + part(m, E::Geometry, true, 2) +
                     QString::fromLatin1(kVertexMainEnd);
    // The define has to follow the prelude, which holds #version, and precede kFragmentHead, which
    // tests it. Surface and fragment snippets share this stage, so their uniforms are joined in
    // one call that removes duplicates.
    QString fragment = prelude + QStringLiteral("#define SCN_DIFFUSE %1\n").arg(int(kind)) +
                       QString::fromLatin1(kFragmentHead) + joinedUniforms(m, {E::Surface, E::Fragment}) +
                       part(m, E::Surface, false, 3) + part(m, E::Fragment, false, 5) +
                       QStringLiteral("#line 100001\n") + QString::fromLatin1(kFragmentMainStart) +
                       part(m, E::Surface, true, 4) + QString::fromLatin1(kFragmentMainMiddle) +
                       part(m, E::Fragment, true, 6) + QString::fromLatin1(kFragmentMainEnd);
    QString error;
    GLuint id = linkProgram(vertex, fragment, &error);
    if (!id) {
        // Name the snippet the message points at ("<source>:<line>(<column>)").
        static const QRegularExpression source(QStringLiteral(R"(\b\d+:(\d+)\()"));
        QRegularExpressionMatch match = source.match(error);
        const int line = match.hasMatch() ? match.captured(1).toInt() : 0;
        QString where = line > kLinesPerPart && line / kLinesPerPart <= 6
                            ? QStringLiteral("%1 modifier, line %2: ")
                                  .arg(QLatin1String(entryName(line / kLinesPerPart)))
                                  .arg(line % kLinesPerPart)
                            : QString();
        entry.error = where + error;
        return programs_[key] = entry;
    }
    MaterialProgram& p = entry.program;
    p.id = id;
    // Uniforms that the compiler dropped as unused give -1, which DrawList's uniform calls skip,
    // so no field needs a check of its own.
    auto loc = [&](const char* name) { return glGetUniformLocation(id, name); };
    p.modelTransform = loc("u_modelTransform");
    p.inverseModelTransform = loc("u_inverseModelTransform");
    p.viewTransform = loc("u_viewTransform");
    p.inverseViewTransform = loc("u_inverseViewTransform");
    p.projectionTransform = loc("u_projectionTransform");
    p.inverseProjectionTransform = loc("u_inverseProjectionTransform");
    p.modelViewTransform = loc("u_modelViewTransform");
    p.modelViewProjectionTransform = loc("u_modelViewProjectionTransform");
    p.normalTransform = loc("u_normalTransform");
    p.time = loc("u_time");
    p.geometrySize = loc("u_geometrySize");
    p.diffuseColor = loc("u_diffuseColor");
    p.diffuseMap = loc("u_diffuseMap");
    p.diffuseTexture = loc("u_diffuseTexture");
    p.opacity = loc("u_opacity");
    // Custom uniforms: every active uniform the snippets declared.
    QStringList declared;
    // Names from all three snippets go into one list, because a linked program has a single set of
    // uniforms for both stages.
    for (E e : {E::Geometry, E::Surface, E::Fragment})
        if (const ParsedModifier* pm = m ? m->parsedModifier(e) : nullptr) declared += pm->uniformNames;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, GLuint(i), sizeof name, &length, &size, &type, name);
        QString n = QString::fromLatin1(name, length);
        // Leaves out the built-in uniforms, which have their locations in the fields above. A
        // snippet's uniform that has no effect is not active and gets no entry.
        if (!declared.contains(n)) continue;
        p.custom.insert(n, {glGetUniformLocation(id, name), type});
    }
    return programs_[key] = entry;
}

// The key packs the diffuse kind below the snippet set, so materials with the same snippets share
// a program: set 3 with kind 2 gives 14. This needs kinds smaller than 4.
const MaterialProgram& Resources::materialProgram(const Material& material, DiffuseKind kind) {
    std::lock_guard lock(mutex_);
    const uint64_t key = material.modifierSetId() * 4 + uint64_t(kind);
    auto it = programs_.find(key);
    const ProgramEntry* entry = it != programs_.end() ? &it->second : &buildMaterialProgram(key, &material, kind);
    if (entry->error.isEmpty()) return entry->program;
    // Tell once per material that meets the failure; draw with the base program.
    if (material.shaderError() != entry->error) {
        const_cast<Material&>(material).setShaderError(entry->error);
        reportShaderError(entry->error);
    }
    // The base program sits where snippet set 0 would, with the same diffuse kind, so a material
    // whose snippet fails is still drawn with its own texture or colour.
    const uint64_t baseKey = uint64_t(kind);
    auto base = programs_.find(baseKey);
    return base != programs_.end() ? base->second.program : buildMaterialProgram(baseKey, nullptr, kind).program;
}

// Slot 0 is the plain variant and slot 1 the textured one, each built when first asked for. After
// a failure the id is 0.
const SpriteProgram& Resources::spriteProgram(bool textured) {
    std::lock_guard lock(mutex_);
    SpriteProgram& p = sprite_[textured ? 1 : 0];
    if (p.id) return p;
    QString error;
    QString fragment =
        QString::fromLatin1(kSpriteFragment)
            .replace(QStringLiteral("#version 330 core\n"),
                     QStringLiteral("#version 330 core\n#define SPRITE_TEXTURED %1\n").arg(textured ? 1 : 0));
    p.id = linkProgram(QString::fromLatin1(kSpriteVertex), fragment, &error);
    if (!p.id) {
        reportShaderError(QStringLiteral("sprite program: ") + error);
        return p;
    }
    p.transform = glGetUniformLocation(p.id, "u_transform");
    p.rect = glGetUniformLocation(p.id, "u_rect");
    p.color = glGetUniformLocation(p.id, "u_color");
    p.map = glGetUniformLocation(p.id, "u_map");
    p.texture = glGetUniformLocation(p.id, "u_texture");
    return p;
}

namespace {

// Takes four-byte RGBA pixels. Name 0 makes a new texture; another name keeps its identity and
// gets new contents and size. The texture is left bound, with linear filtering.
GLuint uploadImage(const QImage& source, GLuint name) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    QImage image = source;
    if (maxSize > 0 && (image.width() > maxSize || image.height() > maxSize)) {
        // Drawn smaller rather than not at all; the unit rectangles stay valid.
        qWarning("scene: a %dx%d image exceeds the GL texture limit of %d and is scaled down", image.width(),
                 image.height(), int(maxSize));
        // The aspect is kept: with a limit of 4096, an 8192 x 2048 image becomes 4096 x 1024.
        image = image.scaled(maxSize, maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!name) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts row length in pixels, so the byte stride is divided by four; this lets rows with
    // padding at the end upload correctly. It is set back to 0 below because the setting would
    // otherwise apply to later uploads in this context.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.constBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

} // namespace

// Answers 0 for a texture without pixels. The key is the address of the shared pixel data, so
// Texture objects with the same data use one GL texture.
GLuint Resources::texture(const Texture& texture) {
    const auto& data = texture.data();
    if (!data || data->image().isNull()) return 0;
    std::lock_guard lock(mutex_);
    TextureEntry& e = textures_[data.get()];
    if (e.name && e.data.expired()) {
        // Another family now lives at this address: its pixels are new.
        glDeleteTextures(1, &e.name);
        e.name = 0;
    }
    if (!e.name) {
        e.name = uploadImage(data->image(), 0);
        e.data = data;
        // Matches what uploadImage has just set, so the comparison below switches the filter when
        // nearest is wanted.
        e.filter = GL_LINEAR;
    }
    GLint filter = texture.filteringMode() == TextureFiltering::Nearest ? GL_NEAREST : GL_LINEAR;
    // Filtering belongs to the GL texture and not to the Texture object, so the last request
    // decides; remembering it saves a bind when nothing changes.
    if (filter != e.filter) {
        glBindTexture(GL_TEXTURE_2D, e.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        e.filter = filter;
    }
    return e.name;
}

// Uploads when the source's serial differs from the one stored, reusing the same texture name.
// shownSerial receives the serial of the picture the texture holds, which can be older than the
// source's latest.
GLuint Resources::frameTexture(const FrameSourceRef& source, uint64_t* shownSerial) {
    if (!source) return 0;
    std::lock_guard lock(mutex_);
    FrameEntry& e = frames_[source.get()];
    // The address now belongs to another source, whose serial may happen to equal the old one;
    // resetting the entry forces an upload.
    if (e.name && e.source.expired()) {
        glDeleteTextures(1, &e.name);
        e = FrameEntry{};
    }
    e.source = source;
    // The serial is read before the picture because frames may arrive from another thread. A frame
    // that comes in between is stored under the older serial, so the next call sees a difference
    // and uploads again; the other order could miss it.
    uint64_t serial = source->frameSerial();
    if (serial != e.serial || !e.name) {
        QImage frame = source->currentFrame();
        // Keeps the last picture, or 0 if there was none. The stored serial stays as it was, so
        // the next call asks again.
        if (frame.isNull()) {
            if (shownSerial) *shownSerial = e.serial;
            return e.name;
        }
        // uploadImage reads four bytes per pixel in RGBA order, and the shaders expect
        // premultiplied colour.
        frame = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        e.name = uploadImage(frame, e.name);
        e.serial = serial;
        e.size = frame.size();
    }
    if (shownSerial) *shownSerial = e.serial;
    return e.name;
}

// Frees textures whose source is gone. Without it such a texture would stay until its address came
// up again or releaseAll ran. The lookups test the weak pointers themselves, so correctness does
// not depend on how often this runs. Programs are kept.
void Resources::collectGarbage() {
    std::lock_guard lock(mutex_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.data.expired()) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second.source.expired()) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

// Needs the context, or one sharing with it, current, as the names mean nothing elsewhere. The
// caches are emptied along with the GL objects, so a later call builds afresh and does not hand
// out deleted names.
void Resources::releaseAll() {
    std::lock_guard lock(mutex_);
    for (auto& [key, e] : textures_)
        if (e.name) glDeleteTextures(1, &e.name);
    textures_.clear();
    for (auto& [key, e] : frames_)
        if (e.name) glDeleteTextures(1, &e.name);
    frames_.clear();
    for (auto& [key, e] : programs_)
        if (e.program.id) glDeleteProgram(e.program.id);
    programs_.clear();
    for (auto& s : sprite_) {
        if (s.id) glDeleteProgram(s.id);
        // The two sprite slots are fixed, so they are reset in place; an id of 0 makes
        // spriteProgram build again.
        s = SpriteProgram{};
    }
}

} // namespace scene::gl
