// bench-deps: Quillon::model
// Story models through keyed archives: a page of 200 layers with every stored field
// set, each holding a position and an alpha animation of four keyframes and a wait
// action, decoded into model objects and encoded again. Floor of the decode: the same
// bytes parsed into their flat object table and the same model built from it in code,
// each field read from its dictionary and given to its setter (the two models encode to
// the same archive apart from the identifiers each object draws). Target: decoding at most 1.5 times the floor.
// Minimums of each side, measured alternately in one run.

#include "flat_plist.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/propertylist.h>
#include <platform/foundation/userdefaults.h>
#include <library/model/QFNAnimation.h>
#include <library/model/QFNAnimationKeyframe.h>
#include <library/model/QFNMediaTimingFunction.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/model/QFNWaitAction.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

// Builds one large story model, archives it, and times decoding and encoding it, with a
// hand-written decoder as the yardstick. The archive is made once and shared by the benchmarks.
// The library's unarchiver turns it into a model on one side; on the other the bytes are parsed
// into a flat table, and a reader walks from the root dictionary down, matching stored keys to
// setters and recursing through layers, actions and keyframes. Before the two are timed against
// each other, both models are encoded again and compared with their identifiers blanked, so a
// ratio is reported only for equal work.
constexpr int kLayers = 200;

std::shared_ptr<QFNAnimation> animation(quint64 type, int layer) {
    auto a = QFNAction::action<QFNAnimation>();
    a->setAnimationType(type);
    // Layer 3 passes the points (3, 0), (4, -1), (5, -2) and (6, -3) at the times 0, 0.25, 0.5 and
    // 0.75.
    for (int k = 0; k < 4; ++k) a->addKeyframeWithValue(QVariant(QPointF(layer + k, -k)), 0.25 * k);
    if (type == QFNAnimationTypeAlpha)
        for (int k = 0; k < 4; ++k) a->addKeyframeWithValue(QVariant(0.25 * k), 0.25 * k);
    a->setRepeatCount(2);
    return a;
}

// Location, depth, name, keyframe points and wait time depend on the index, so the layers differ
// from each other: layer 10 sits at (20, -15) and waits 0.1. The other fields are the same for
// each layer. What is set here decides which kinds of value and class the reader below has to
// understand.
QByteArray storyArchive() {
    auto scene = std::make_shared<QFNSceneModel>();
    QFNModelSet layers;
    for (int i = 0; i < kLayers; ++i) {
        auto layer = std::make_shared<QFNSceneLayerModel>();
        layer->setName(QStringLiteral("layer %1").arg(i));
        layer->setAlpha(0.5);
        layer->setScaledLocation({i * 2.0, -i * 1.5});
        layer->setTiles(6);
        layer->setRows(2);
        layer->setColumns(3);
        layer->setPointDepth(QFNParallaxDepthMake(0.5, -0.5, i));
        layer->setPointDepthActive(true);
        layer->setDuration(3);
        layer->setTimingFunction(QFNMediaTimingFunction::functionWithControlPoints(0.1f, 0.2f, 0.8f, 0.9f));
        layer->setAmplitude({1, 2, 0});
        layer->setBoundingRectExitingBehaviorName(QStringLiteral("wrap"));
        layer->setActions(QFNActionSet{animation(QFNAnimationTypePosition, i), animation(QFNAnimationTypeAlpha, i),
                                       QFNWaitAction::actionWithDelay(i * 0.01)});
        layers.append(layer);
    }
    scene->setSubmodels(layers);
    return foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene));
}

// The first caller builds the archive and later callers get the same bytes, so the benchmarks may
// run in any order or alone. The in-memory defaults and the class registration come before the
// first model is made, and the reference stays valid until the program ends.
const QByteArray& archive() {
    static const QByteArray a = [] {
        foundation::UserDefaults::setStandard(foundation::UserDefaults::inMemory());
        QFNRegisterModelClasses();
        return storyArchive();
    }();
    return a;
}

// Decodes with the library, admitting the model archive classes. Callers test the result for null
// before they time anything.
QFNModelRef decoded(const QByteArray& data) {
    return foundation::unboxObjectAs<QFNModel>(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data));
}

// ---- The floor ----

using flatplist::bigEndian;
using flatplist::FlatObject;
using flatplist::FlatTable;

// The model built from the flat table: each object once, its stored fields read from its
// dictionary in their stored order and given to their setters. It knows only the classes
// and fields this archive holds, migrates nothing and checks no value; ours reads every
// class and field a story stores, upgrades older documents and refuses damage.
class ModelFromTable {
public:
    // Keeps a reference to the table, so the table must outlive the reader. The lookup gives a
    // negative index when the key is absent, which root() checks before anything else uses it.
    explicit ModelFromTable(const FlatTable& table) : t_(table), objects_(table.find(table.top, "$objects")) {}

    // Follows the top dictionary to $top, then to its "root" entry, a UID that leads to the
    // scene's dictionary. A missing link gives null. The class of the root is not looked at: it is
    // read as a scene.
    QFNModelRef root() {
        const int64_t top = t_.find(t_.top, "$top");
        // This test has to come before entry(), which casts objects_ to an unsigned index; a
        // negative value would turn into a huge one.
        if (objects_ < 0 || top < 0) return nullptr;
        const int64_t uid = t_.find(uint32_t(top), "root");
        if (uid < 0) return nullptr;
        auto scene = std::make_shared<QFNSceneModel>();
        fields(entry(uint32_t(uid)), sceneSetters(), *scene);
        return scene;
    }

private:
    // A plain function pointer, so the setter lambdas cannot capture. The reader is handed in as
    // the first argument instead, which lets one static table serve every reader.
    template <class T> using Setter = void (*)(ModelFromTable&, T&, uint32_t);
    // The keys are views of string literals, which live as long as the program. Looking up a key
    // straight from the archive's bytes therefore needs no string of its own.
    template <class T> using Setters = std::unordered_map<std::string_view, Setter<T>>;

    const FlatTable& t_;
    // Index of the $objects array in the table, negative when the archive has none.
    int64_t objects_;

    const FlatObject& at(uint32_t i) const { return t_.objects[i]; }
    // The $objects entry a UID object names; a value stored in place is itself.
    uint32_t entry(uint32_t ref) const {
        const FlatObject& u = at(ref);
        // In a binary property list the high half of the marker byte gives the type, and 8 means
        // UID. Everything else is returned unchanged, so callers may pass a reference without
        // knowing whether its value is stored in place.
        if (u.marker >> 4 != 0x8) return ref;
        // A UID counts positions in the $objects array, not in the table. UID 5 is therefore the
        // reference at the array's firstRef + 5, and that reference is the table index.
        return t_.refs[at(uint32_t(objects_)).firstRef + uint32_t(bigEndian(u.payload, int(u.payloadSize)))];
    }
    // A view of the payload, one byte per character, with no copy: it is valid only as long as
    // those bytes are. It serves for keys, class names and point strings, while text shown in the
    // model goes through text().
    std::string_view ascii(const FlatObject& o) const {
        return {reinterpret_cast<const char*>(o.payload), o.payloadSize};
    }
    // Reads a boolean, integer or real as a double, whichever the archive chose for the field. Any
    // other type, such as a string, gives 0.
    double number(uint32_t ref) const {
        const FlatObject& o = at(entry(ref));
        const uint64_t bits = bigEndian(o.payload, int(o.payloadSize));
        switch (o.marker >> 4) {
        case 0x0:
            // Marker 0x09 is true and gives 1; the other simple values, false among them, give 0.
            return o.marker == 0x09;
        case 0x1:
            // Eight-byte integers are signed and shorter ones are not, so eight bytes of 0xFF give
            // -1 while a single 0xFF gives 255.
            return double(qint64(bits));
        case 0x2:
            // A four-byte real must be rebuilt as a float first, because its bits mean something
            // else when read as a double. The copies through memcpy reinterpret the bits without
            // breaking the aliasing rules.
            if (o.payloadSize == 4) {
                float f;
                const auto b = uint32_t(bits);
                std::memcpy(&f, &b, 4);
                return f;
            } else {
                double d;
                std::memcpy(&d, &bits, 8);
                return d;
            }
        default:
            return 0;
        }
    }
    // Any number other than 0 counts as true, so a flag may be stored as a boolean or as an
    // integer.
    bool flag(uint32_t ref) const { return number(ref) != 0; }
    QString text(uint32_t ref) const { return flatplist::textOf(at(entry(ref))); }
    // A point's string, also inside a boxed value (a depth's anchor).
    QPointF point(uint32_t ref) const {
        // There may be two hops. A plain point is a UID to a string; a boxed one is a UID to a
        // dictionary whose NS.pointval is in turn a UID to the string. The marker test for 0xD, a
        // dictionary, keeps the key lookup away from strings.
        uint32_t stored = entry(ref);
        if (at(stored).marker >> 4 == 0xD)
            if (const int64_t boxed = t_.find(stored, "NS.pointval"); boxed >= 0) stored = entry(uint32_t(boxed));
        return flatplist::pointFromText(ascii(at(stored)));
    }
    // The members of an array ("NS.objects") or an ordered set ("NS.object.N").
    std::vector<uint32_t> members(uint32_t ref) const {
        // The references returned are still unresolved, so callers pass them through entry() or
        // through a reader that does so.
        const uint32_t dict = entry(ref);
        const FlatObject& d = at(dict);
        std::vector<uint32_t> out;
        // An array keeps its members in stored order in one nested array, so its run of references
        // can be copied as it stands.
        if (const int64_t array = t_.find(dict, "NS.objects"); array >= 0) {
            const FlatObject& a = at(uint32_t(array));
            out.assign(t_.refs.begin() + a.firstRef, t_.refs.begin() + a.firstRef + a.count);
            return out;
        }
        // One slot for each key is enough, since the numbered keys are some of the dictionary's
        // keys. A set of three members and a $class has four keys, so four slots are made and one
        // stays at the UINT32_MAX filler.
        out.resize(d.count, UINT32_MAX);
        for (uint32_t k = 0; k < d.count; ++k) {
            // A dictionary's references hold all its keys first and then all its values, so the
            // value of key k lies count places after the key.
            const std::string_view key = ascii(at(t_.refs[d.firstRef + k]));
            if (!key.starts_with("NS.object.")) continue;
            uint32_t n = 0;
            // The prefix is 10 characters long, so the number starts at offset 10. "NS.object.12"
            // goes to slot 12 wherever its key stands in the dictionary, which restores the order
            // of the set.
            std::from_chars(key.data() + 10, key.data() + key.size(), n);
            // A number past the last slot is dropped rather than written outside the vector.
            if (n < out.size()) out[n] = t_.refs[d.firstRef + d.count + k];
        }
        // Removes the unused slots, such as the one counted for $class, and keeps the rest in
        // order.
        std::erase(out, UINT32_MAX);
        return out;
    }
    // Goes from the object's $class to the class dictionary and reads its $classname. The result
    // is empty when either is missing, and the callers then match no class and add nothing.
    std::string_view className(uint32_t dict) const {
        const int64_t cls = t_.find(dict, "$class");
        if (cls < 0) return {};
        const int64_t name = t_.find(entry(uint32_t(cls)), "$classname");
        return name < 0 ? std::string_view() : ascii(at(uint32_t(name)));
    }
    // Expects exactly three members; with any other number the vector keeps its default value.
    foundation::Vector3 vector(uint32_t ref) const {
        const std::vector<uint32_t> m = members(ref);
        foundation::Vector3 v;
        if (m.size() == 3) v = {float(number(m[0])), float(number(m[1])), float(number(m[2]))};
        return v;
    }
    // A depth is stored as two members, a boxed point for the anchor and a number. Layer 7 holds
    // the point (0.5, -0.5) and the number 7, which become the three arguments again.
    QFNParallaxDepth depth(uint32_t ref) const {
        const std::vector<uint32_t> m = members(ref);
        if (m.size() != 2) return {};
        const QPointF anchor = point(m[0]);
        return QFNParallaxDepthMake(anchor.x(), anchor.y(), number(m[1]));
    }

    // Every field of the dictionary that the table knows, in stored order.
    template <class T> void fields(uint32_t dict, const Setters<T>& setters, T& object) {
        // The walk goes over the dictionary and not over the setters, so the setters run in stored
        // order and absent fields keep the object's defaults. Keys without a setter, such as
        // $class, are passed over. The setter gets the raw reference and resolves it with the
        // reader method that fits the field.
        const FlatObject& d = at(dict);
        for (uint32_t k = 0; k < d.count; ++k)
            if (const auto it = setters.find(ascii(at(t_.refs[d.firstRef + k]))); it != setters.end())
                it->second(*this, object, t_.refs[d.firstRef + d.count + k]);
    }

    // Makes a layer of every member without asking for its class. The layer table has a
    // "submodels" setter that leads back here, so nested layers are read by recursion.
    QFNModelSet layers(uint32_t ref) {
        QFNModelSet out;
        for (uint32_t member : members(ref)) {
            auto layer = std::make_shared<QFNSceneLayerModel>();
            fields(entry(member), layerSetters(), *layer);
            out.append(layer);
        }
        return out;
    }
    // The stored class name picks the type to build and the setter table to use. A member of
    // another class is left out, so a new kind of action in the test archive needs a branch here.
    QFNActionSet actions(uint32_t ref) {
        QFNActionSet out;
        for (uint32_t member : members(ref)) {
            const uint32_t dict = entry(member);
            const std::string_view cls = className(dict);
            if (cls == "QFNAnimation") {
                auto animation = QFNAction::action<QFNAnimation>();
                fields(dict, animationSetters(), *animation);
                out.append(animation);
            } else if (cls == "QFNWaitAction") {
                auto wait = QFNAction::action<QFNWaitAction>();
                fields(dict, waitSetters(), *wait);
                out.append(wait);
            }
        }
        return out;
    }
    // Works like actions(), with the two keyframe classes; the stored order of the keyframes is
    // kept.
    QList<QFNAnimation::KeyframeRef> keyframes(uint32_t ref) {
        QList<QFNAnimation::KeyframeRef> out;
        for (uint32_t member : members(ref)) {
            const uint32_t dict = entry(member);
            const std::string_view cls = className(dict);
            if (cls == "QFNAnimationPositionKeyframe") {
                auto k = std::make_shared<QFNAnimationPositionKeyframe>();
                fields(dict, positionKeyframeSetters(), *k);
                out.append(k);
            } else if (cls == "QFNAnimationAlphaKeyframe") {
                auto k = std::make_shared<QFNAnimationAlphaKeyframe>();
                fields(dict, alphaKeyframeSetters(), *k);
                out.append(k);
            }
        }
        return out;
    }
    // The function object is created from all four numbers at once, so they are fetched by key
    // here instead of through a setter table. A missing one counts as 0. A float widened to double
    // and narrowed again keeps its exact value.
    std::shared_ptr<QFNMediaTimingFunction> timing(uint32_t ref) {
        const uint32_t dict = entry(ref);
        double c[4] = {0, 0, 0, 0};
        const char* keys[4] = {"c1x", "c1y", "c2x", "c2y"};
        for (int i = 0; i < 4; ++i)
            if (const int64_t v = t_.find(dict, keys[i]); v >= 0) c[i] = number(uint32_t(v));
        return QFNMediaTimingFunction::functionWithControlPoints(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    }

    // Fields every model stores.
    template <class M> static void modelSetters(Setters<M>& s) {
        // The scene and layer tables both start from these entries. It is a template because a
        // setter's type names the concrete model it writes to.
        s["name"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setName(r.text(v)); };
        // Rounded to single precision on the way: a stored 1.1 would be set as about 1.10000002.
        s["documentVersion"] = [](ModelFromTable& r, M& m, uint32_t v) {
            m.setDocumentVersion(double(float(r.number(v))));
        };
        s["submodels"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setSubmodels(r.layers(v)); };
        s["actions"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setActions(r.actions(v)); };
        s["linkedType"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setLinkedType(uint64_t(r.number(v))); };
    }
    static const Setters<QFNSceneModel>& sceneSetters() {
        using M = QFNSceneModel;
        // Built on the first call and shared afterwards, so filling the map costs time once and
        // not for each decode.
        static const Setters<M> table = [] {
            Setters<M> s;
            modelSetters(s);
            s["customOffset"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setCustomOffset(r.point(v)); };
            s["customOffsetPhone"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setCustomOffsetPhone(r.point(v)); };
            s["customOffsetTV"] = [](ModelFromTable& r, M& m, uint32_t v) { m.setCustomOffsetTV(r.point(v)); };
            s["customOffsetPhoneXActive"] = [](ModelFromTable& r, M& m, uint32_t v) {
                m.setCustomOffsetPhoneXActive(r.flag(v));
            };
            s["customOffsetPhoneYActive"] = [](ModelFromTable& r, M& m, uint32_t v) {
                m.setCustomOffsetPhoneYActive(r.flag(v));
            };
            s["customOffsetTVXActive"] = [](ModelFromTable& r, M& m, uint32_t v) {
                m.setCustomOffsetTVXActive(r.flag(v));
            };
            s["customOffsetTVYActive"] = [](ModelFromTable& r, M& m, uint32_t v) {
                m.setCustomOffsetTVYActive(r.flag(v));
            };
            return s;
        }();
        return table;
    }
    static const Setters<QFNSceneLayerModel>& layerSetters() {
        using L = QFNSceneLayerModel;
        static const Setters<L> table = [] {
            Setters<L> s;
            modelSetters(s);
// Each macro adds one entry and differs from the others only in the reader method that converts
// the value. The lambdas stay free of captures, as the Setter type needs, and the names are
// undefined again once the table is filled.
#define FLAG(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.flag(v)); }
#define NUMBER(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.number(v)); }
// Numbers arrive as doubles, so counts are converted back to an unsigned integer for their
// setters.
#define COUNT(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(quint64(r.number(v))); }
#define POINT(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.point(v)); }
#define VECTOR(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.vector(v)); }
#define DEPTH(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.depth(v)); }
#define TEXT(key, setter) s[key] = [](ModelFromTable& r, L& l, uint32_t v) { l.setter(r.text(v)); }
            // A newly stored layer field needs a line here. Without one, fields() skips it, and
            // once its value differs from a fresh layer's default the comparison in
            // BM_DecodeOverFloor fails.
            FLAG("interactable", setInteractable);
            FLAG("alphaHitTesting", setAlphaHitTesting);
            FLAG("hiddenActive", setHiddenActive);
            NUMBER("alpha", setAlpha);
            POINT("scaledLocation", setScaledLocation);
            POINT("scaledLocationPhone", setScaledLocationPhone);
            POINT("scaledLocationTV", setScaledLocationTV);
            POINT("referencePoint", setReferencePoint);
            POINT("anchorPoint", setAnchorPoint);
            FLAG("scaledLocationPhoneXActive", setScaledLocationPhoneXActive);
            FLAG("scaledLocationPhoneYActive", setScaledLocationPhoneYActive);
            FLAG("scaledLocationTVXActive", setScaledLocationTVXActive);
            FLAG("scaledLocationTVYActive", setScaledLocationTVYActive);
            COUNT("tiles", setTiles);
            COUNT("rows", setRows);
            COUNT("columns", setColumns);
            NUMBER("frameInterval", setFrameInterval);
            NUMBER("defaultRotation", setDefaultRotation);
            NUMBER("scaleWidth", setScaleWidth);
            NUMBER("scaleHeight", setScaleHeight);
            DEPTH("pointDepth", setPointDepth);
            FLAG("pointDepthActive", setPointDepthActive);
            DEPTH("lineDepth", setLineDepth);
            FLAG("lineDepthActive", setLineDepthActive);
            DEPTH("planeDepth", setPlaneDepth);
            FLAG("planeDepthActive", setPlaneDepthActive);
            FLAG("characterActive", setCharacterActive);
            NUMBER("duration", setDuration);
            NUMBER("timeOffsetMultiple", setTimeOffsetMultiple);
            // Written out because none of the macros reads a timing function.
            s["timingFunction"] = [](ModelFromTable& r, L& l, uint32_t v) { l.setTimingFunction(r.timing(v)); };
            NUMBER("opacityAnimation", setOpacityAnimation);
            NUMBER("translateXAnimation", setTranslateXAnimation);
            NUMBER("translateYAnimation", setTranslateYAnimation);
            NUMBER("scaleWidthAnimation", setScaleWidthAnimation);
            NUMBER("scaleHeightAnimation", setScaleHeightAnimation);
            NUMBER("rotateAngleAnimation", setRotateAngleAnimation);
            TEXT("boundingRectExitingBehaviorName", setBoundingRectExitingBehaviorName);
            VECTOR("amplitude", setAmplitude);
            VECTOR("frequency", setFrequency);
            VECTOR("cycleOffset", setCycleOffset);
            NUMBER("angleMinimum", setAngleMinimum);
            NUMBER("angleMaximum", setAngleMaximum);
            NUMBER("momentOfInertia", setMomentOfInertia);
            NUMBER("dampingCoefficient", setDampingCoefficient);
            VECTOR("rotationForceOverride", setRotationForceOverride);
            FLAG("rotationForceOverrideActive", setRotationForceOverrideActive);
            VECTOR("rotationForceSupplement", setRotationForceSupplement);
            TEXT("angleLimitExceedingBehaviorName", setAngleLimitExceedingBehaviorName);
            NUMBER("timeOffset", setTimeOffset);
            TEXT("expressionName", setExpressionName);
#undef FLAG
#undef NUMBER
#undef COUNT
#undef POINT
#undef VECTOR
#undef DEPTH
#undef TEXT
            return s;
        }();
        return table;
    }
    static const Setters<QFNAnimation>& animationSetters() {
        using A = QFNAnimation;
        // The keys are the stored names, which need not match the setters: "timeOffset" goes to
        // setOffset.
        static const Setters<A> s{
            {"animationType", [](ModelFromTable& r, A& a, uint32_t v) { a.setAnimationType(quint64(r.number(v))); }},
            {"keyframes", [](ModelFromTable& r, A& a, uint32_t v) { a.setKeyframes(r.keyframes(v)); }},
            {"repeatCount", [](ModelFromTable& r, A& a, uint32_t v) { a.setRepeatCount(r.number(v)); }},
            {"repeatForever", [](ModelFromTable& r, A& a, uint32_t v) { a.setRepeatForever(r.flag(v)); }},
            {"timeOffset", [](ModelFromTable& r, A& a, uint32_t v) { a.setOffset(r.number(v)); }},
            {"additive", [](ModelFromTable& r, A& a, uint32_t v) { a.setAdditive(r.flag(v)); }},
            {"autoreverses", [](ModelFromTable& r, A& a, uint32_t v) { a.setAutoreverses(r.flag(v)); }},
            {"resets", [](ModelFromTable& r, A& a, uint32_t v) { a.setResets(r.flag(v)); }},
        };
        return s;
    }
    static const Setters<QFNWaitAction>& waitSetters() {
        using W = QFNWaitAction;
        static const Setters<W> s{
            {"waitTime", [](ModelFromTable& r, W& w, uint32_t v) { w.setWaitTime(r.number(v)); }},
        };
        return s;
    }
    // The entries shared by both keyframe classes; each table adds its own values after them.
    template <class K> static void keyframeSetters(Setters<K>& s) {
        s["keyTime"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setKeyTime(r.number(v)); };
        s["startTimingControlPoint"] = [](ModelFromTable& r, K& k, uint32_t v) {
            k.setStartTimingControlPoint(r.point(v));
        };
        s["endTimingControlPoint"] = [](ModelFromTable& r, K& k, uint32_t v) {
            k.setEndTimingControlPoint(r.point(v));
        };
    }
    static const Setters<QFNAnimationAlphaKeyframe>& alphaKeyframeSetters() {
        using K = QFNAnimationAlphaKeyframe;
        static const Setters<K> table = [] {
            Setters<K> s;
            keyframeSetters(s);
            s["alpha"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setAlpha(r.number(v)); };
            return s;
        }();
        return table;
    }
    static const Setters<QFNAnimationPositionKeyframe>& positionKeyframeSetters() {
        using K = QFNAnimationPositionKeyframe;
        static const Setters<K> table = [] {
            Setters<K> s;
            keyframeSetters(s);
            // The stored names and the setters part ways here: "position" goes to
            // setStandardizedPosition, and the two control points below go to setters for offsets.
            s["position"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setStandardizedPosition(r.point(v)); };
            s["positionPhone"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setPositionPhone(r.point(v)); };
            s["positionTV"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setPositionTV(r.point(v)); };
            s["previousControlPoint"] = [](ModelFromTable& r, K& k, uint32_t v) {
                k.setPreviousControlPointOffset(r.point(v));
            };
            s["nextControlPoint"] = [](ModelFromTable& r, K& k, uint32_t v) {
                k.setNextControlPointOffset(r.point(v));
            };
            s["positionPhoneXActive"] = [](ModelFromTable& r, K& k, uint32_t v) {
                k.setPositionPhoneXActive(r.flag(v));
            };
            s["positionPhoneYActive"] = [](ModelFromTable& r, K& k, uint32_t v) {
                k.setPositionPhoneYActive(r.flag(v));
            };
            s["positionTVXActive"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setPositionTVXActive(r.flag(v)); };
            s["positionTVYActive"] = [](ModelFromTable& r, K& k, uint32_t v) { k.setPositionTVYActive(r.flag(v)); };
            return s;
        }();
        return table;
    }
};

QFNModelRef floorDecoded(const QByteArray& data) {
    // The table lives on this stack frame and the reader only borrows it, so the whole model has
    // to be built before the return. Bytes that do not parse give null.
    FlatTable table;
    if (!table.parse(data)) return nullptr;
    return ModelFromTable(table).root();
}

// A model's archive read as a property list, every stored identifier blanked: the floor's
// objects draw identifiers of their own.
QVariant encodedWithoutIDs(const QFNModelRef& model) {
    QVariantMap plist = foundation::PropertyList::read(
                            foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(model)))
                            .toMap();
    // A separate copy to edit, while the loop below walks the list still held in the map.
    QVariantList objects = plist.value(QStringLiteral("$objects")).toList();
    for (const QVariant& object : plist.value(QStringLiteral("$objects")).toList()) {
        // The identifier is a UID, that is, a position in this same list. If a layer's documentID
        // is UID 17, entry 17 is replaced by an empty string. It is blanked and not removed,
        // because removal would shift the positions that the other UIDs name. Entries without a
        // documentID yield an invalid value and are skipped.
        const QVariant id = object.toMap().value(QStringLiteral("documentID"));
        if (id.canConvert<foundation::PlistUid>())
            if (const qsizetype at = qsizetype(id.value<foundation::PlistUid>().value); at < objects.size())
                objects[at] = QString();
    }
    // Puts the edited list back; until then the map still holds the identifiers.
    plist.insert(QStringLiteral("$objects"), objects);
    return plist;
}

// Times one call in fractions of a millisecond: 2,500,000 ns gives 2.5. Whatever the callable
// destroys before it returns is counted as well.
template <class F> double millisecondsOf(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each side in a function of its own, its model destroyed there, so that callgrind
// (--toggle-collect) counts one side alone, destruction included.
[[gnu::noinline]] void decodeOurs(const QByteArray& data) {
    const QFNModelRef model = decoded(data);
    benchmark::DoNotOptimize(model);
}

[[gnu::noinline]] void decodeFloor(const QByteArray& data) {
    const QFNModelRef model = floorDecoded(data);
    benchmark::DoNotOptimize(model);
}

void BM_DecodeStoryModel(benchmark::State& state) {
    const QByteArray& data = archive();
    // One trial decode ahead of the loop, so that a failing decode is reported as an error and not
    // timed as a very fast one.
    if (!decoded(data)) {
        state.SkipWithError("the archive did not decode");
        return;
    }
    // The model is a temporary, so each pass also pays for destroying it.
    for (auto _ : state) benchmark::DoNotOptimize(decoded(data));
    state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_DecodeStoryModel)->Unit(benchmark::kMillisecond);

void BM_EncodeStoryModel(benchmark::State& state) {
    // Decoded once outside the loop; the passes then encode the same unchanged model.
    const QFNModelRef model = decoded(archive());
    for (auto _ : state)
        benchmark::DoNotOptimize(foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(model)));
}
BENCHMARK(BM_EncodeStoryModel)->Unit(benchmark::kMillisecond);

// Ours and the floor alternately; the two models must encode to the same archive.
void BM_DecodeOverFloor(benchmark::State& state) {
    const QByteArray& data = archive();
    // This first run also fills the setter tables the floor needs, so their construction does not
    // fall into its timed passes.
    const QFNModelRef mine = decoded(data), bare = floorDecoded(data);
    // Checked before any timing: a floor that skips or misreads a field would be doing less work,
    // and the ratio would mean nothing.
    if (!mine || !bare || encodedWithoutIDs(mine) != encodedWithoutIDs(bare)) {
        state.SkipWithError("the floor built another model");
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Starting at infinity lets the first sample replace it without a special case.
    double oursMin = inf, floorMin = inf;
    for (auto _ : state) {
        // Both sides run in each pass, so a slow spell of the machine tends to touch both, and
        // keeping the minimum drops the disturbed samples. The time the framework itself reports
        // covers the two sides together; the counters below hold the separate figures.
        oursMin = std::min(oursMin, millisecondsOf([&] { decodeOurs(data); }));
        floorMin = std::min(floorMin, millisecondsOf([&] { decodeFloor(data); }));
    }
    state.counters["decode_ms"] = oursMin;
    state.counters["floor_ms"] = floorMin;
    state.counters["ratio"] = oursMin / floorMin;
}
// The fixed count gives each minimum 30 samples to choose from.
BENCHMARK(BM_DecodeOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
