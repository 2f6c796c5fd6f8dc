// Reading skeleton files (assets/skeletons/FORMAT.md) with nlohmann-json.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Shapes.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

// Walks the document keeping the JSON pointer of where it is, so every error can say where.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Errors read as source, path and reason, with an empty path, the document root, shown as "/".
    // Being noreturn, it lets callers use a value right after the check that guards it.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw FormatError(source_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
    }

    // Escapes the key as JSON Pointer requires, so a name holding a slash still reads as one step:
    // a/b~c becomes a~1b~0c. Working character by character keeps the tilde of an inserted ~1 from
    // being escaped again.
    static std::string Child(const std::string& path, std::string_view key) {
        std::string out = path + "/";
        for (char ch : key) {
            if (ch == '~')
                out += "~0";
            else if (ch == '/')
                out += "~1";
            else
                out += ch;
        }
        return out;
    }
    static std::string Child(const std::string& path, size_t index) {
        return path + "/" + std::to_string(index);
    }

    // Rejects fields outside allowed, so a misspelt optional field is an error rather than a
    // silent fallback to its default. Returns j itself, so the check can wrap the expression that
    // picks the element; the reference lasts as long as the document.
    const Json& Object(const Json& j, const std::string& path,
                       std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) Fail(Child(path, it.key()), "unknown field");
        }
        return j;
    }
    const Json& Array(const Json& j, const std::string& path) const {
        if (!j.is_array()) Fail(path, "expected an array");
        return j;
    }
    const Json& Map(const Json& j, const std::string& path) const {
        if (!j.is_object()) Fail(path, "expected an object");
        return j;
    }

    // An absent key gives fallback, and with nullopt as fallback the field is required. A key that
    // is present must hold a number, so null is an error and not a way to ask for the default.
    float Number(const Json& obj, const char* key, const std::string& path,
                 std::optional<float> fallback) const {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (!fallback) Fail(Child(path, key), "missing number");
            return *fallback;
        }
        if (!it->is_number()) Fail(Child(path, key), "expected a number");
        float v = it->get<float>();
        // The parser holds fractions as doubles, so 1e39 is a valid number there but does not fit
        // a float: it becomes infinity and is refused here.
        if (!std::isfinite(v)) Fail(Child(path, key), "number out of range");
        return v;
    }
    int Integer(const Json& obj, const char* key, const std::string& path, int fallback, int least,
                int most) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        // This refuses 4.0 as well as 4.5, since the parser stores both as floating point.
        if (!it->is_number_integer()) Fail(Child(path, key), "expected a whole number");
        auto v = it->get<int64_t>();
        // Compared as 64 bits before narrowing, so 4294967299 is out of range instead of wrapping
        // to 3.
        if (v < least || v > most)
            Fail(Child(path, key),
                 "expected " + std::to_string(least) + " to " + std::to_string(most));
        return int(v);
    }
    // An optional text that is absent comes back empty, so callers cannot tell it from one written
    // as empty; the skeleton's name, a slot's attachment and a key's curve treat both alike.
    std::string String(const Json& obj, const char* key, const std::string& path,
                       bool required) const {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Child(path, key), "missing text");
            return {};
        }
        if (!it->is_string()) Fail(Child(path, key), "expected text");
        return it->get<std::string>();
    }
    std::string Name(const Json& obj, const std::string& path) const {
        std::string name = String(obj, "name", path, true);
        if (name.empty()) Fail(Child(path, "name"), "empty name");
        return name;
    }

    // "#rrggbb" or "#rrggbbaa".
    Color ColorOf(const Json& obj, const char* key, const std::string& path) const {
        auto it = obj.find(key);
        if (it == obj.end()) return Color::White();
        const std::string where = Child(path, key);
        if (!it->is_string()) Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        const std::string text = it->get<std::string>();
        // The length check comes first, so text[0] exists, and it leaves an even number of digits
        // for the loop to take in pairs.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
        float channel[4] = {1, 1, 1, 1};
        // Each pair of digits is one channel: i steps over the text after the '#', c over the
        // channels. In "#ff8000" the pair 80 gives 8 * 16 + 0 = 128, stored as 128 / 255, about
        // 0.502.
        for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int value = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = text[k];
                int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                     : -1;
                if (digit < 0) Fail(where, "bad hex digit in \"" + text + "\"");
                value = value * 16 + digit;
            }
            channel[c] = float(value) / 255.0f;
        }
        return {channel[0], channel[1], channel[2], channel[3]};
    }

private:
    std::string source_;
};

// The type is read first because it decides which fields are allowed: Object is called separately
// for each shape, so a radius on a polygon is an unknown field.
Attachment ReadAttachment(const Reader& r, const Json& j, const std::string& path) {
    if (!j.is_object()) r.Fail(path, "expected an object");
    const std::string type = r.String(j, "type", path, true);
    Attachment a;
    if (type == "polygon") {
        r.Object(j, path, {"type", "color", "vertices"});
        a.type = Attachment::Type::Polygon;
        const std::string vpath = Reader::Child(path, "vertices");
        auto it = j.find("vertices");
        if (it == j.end()) r.Fail(vpath, "missing vertex list");
        r.Array(*it, vpath);
        // The list is flat, x and y alternating, so three points are six numbers and an odd count
        // leaves a point without its y.
        if (it->size() < 6 || it->size() % 2 != 0)
            r.Fail(vpath, "expected x, y pairs of at least three points");
        for (size_t i = 0; i < it->size(); i += 2) {
            const Json& x = (*it)[i];
            const Json& y = (*it)[i + 1];
            if (!x.is_number()) r.Fail(Reader::Child(vpath, i), "expected a number");
            if (!y.is_number()) r.Fail(Reader::Child(vpath, i + 1), "expected a number");
            a.vertices.push_back({x.get<float>(), y.get<float>()});
        }
        if (!shapes::Triangulate(a.vertices, a.triangles))
            r.Fail(vpath, "the outline crosses itself or has no area");
    } else if (type == "circle") {
        r.Object(j, path, {"type", "color", "x", "y", "radius", "segments"});
        a.type = Attachment::Type::Circle;
        a.centre = {r.Number(j, "x", path, 0.0f), r.Number(j, "y", path, 0.0f)};
        a.radius = r.Number(j, "radius", path, std::nullopt);
        if (a.radius <= 0) r.Fail(Reader::Child(path, "radius"), "expected a positive radius");
        // Counted around the whole circle, so three is the least that encloses an area.
        a.segments = r.Integer(j, "segments", path, 16, 3, 256);
    } else if (type == "rect") {
        r.Object(j, path,
                 {"type", "color", "x", "y", "width", "height", "corner", "rotation", "segments"});
        a.type = Attachment::Type::RoundedRect;
        a.centre = {r.Number(j, "x", path, 0.0f), r.Number(j, "y", path, 0.0f)};
        a.size = {r.Number(j, "width", path, std::nullopt),
                  r.Number(j, "height", path, std::nullopt)};
        if (a.size.x <= 0) r.Fail(Reader::Child(path, "width"), "expected a positive width");
        if (a.size.y <= 0) r.Fail(Reader::Child(path, "height"), "expected a positive height");
        a.radius = r.Number(j, "corner", path, 0.0f);
        if (a.radius < 0) r.Fail(Reader::Child(path, "corner"), "expected a corner radius >= 0");
        a.rotation = r.Number(j, "rotation", path, 0.0f);
        // Here the count is per corner, so the default of 4 makes 16 around the four corners, as
        // many as a circle's default.
        a.segments = r.Integer(j, "segments", path, 4, 1, 64);
    } else {
        r.Fail(Reader::Child(path, "type"),
               "unknown shape \"" + type + "\" (polygon, circle or rect)");
    }
    a.color = r.ColorOf(j, "color", path);
    return a;
}

// Absent and empty both mean linear. There is no return at the end because Fail is noreturn.
Curve ReadCurve(const Reader& r, const Json& key, const std::string& path) {
    std::string curve = r.String(key, "curve", path, false);
    if (curve.empty() || curve == "linear") return Curve::Linear;
    if (curve == "stepped") return Curve::Stepped;
    r.Fail(Reader::Child(path, "curve"), "unknown curve \"" + curve + "\" (linear or stepped)");
}

// Reads a key list with `value` reading each key's value; times must not go back.
template <typename T, typename ReadValue>
std::vector<Key<T>> ReadKeys(const Reader& r, const Json& j, const std::string& path,
                             std::initializer_list<const char*> fields, ReadValue value,
                             float& lastTime) {
    r.Array(j, path);
    // Evaluate takes the first and last key, so a timeline that is written must have one; a
    // timeline that is not wanted is left out altogether.
    if (j.empty()) r.Fail(path, "expected at least one key");
    std::vector<Key<T>> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string kpath = Reader::Child(path, i);
        // The caller's list includes curve where it is allowed, though curve is not read here: the
        // caller does that once the keys are back. Attachment keys leave it out, so a curve there
        // is an unknown field.
        r.Object(j[i], kpath, fields);
        Key<T> k;
        k.time = r.Number(j[i], "time", kpath, std::nullopt);
        if (k.time < 0) r.Fail(Reader::Child(kpath, "time"), "negative time");
        // Equal times are allowed and make a jump: with a second and third key both at 1 s, the
        // value runs to the second and goes on from the third.
        if (!keys.empty() && k.time < keys.back().time)
            r.Fail(Reader::Child(kpath, "time"), "keys out of time order");
        k.value = value(j[i], kpath);
        keys.push_back(std::move(k));
        // Shared by all timelines of one animation, so it ends as the time of the latest key in
        // any of them.
        lastTime = std::max(lastTime, keys.back().time);
    }
    return keys;
}

// Turns bone and slot names into indices into data, which must therefore have its bones and slots
// already. The timelines all feed last, which becomes the duration when the file gives none.
Animation ReadAnimation(const Reader& r, const SkeletonData& data, const std::string& name,
                        const Json& j, const std::string& path) {
    r.Object(j, path, {"duration", "bones", "slots"});
    Animation anim;
    anim.name = name;
    float last = 0;
    if (auto it = j.find("bones"); it != j.end()) {
        const std::string bpath = Reader::Child(path, "bones");
        for (auto& [boneName, timelines] : r.Map(*it, bpath).items()) {
            const std::string tpath = Reader::Child(bpath, boneName);
            int bone = data.FindBone(boneName);
            if (bone < 0) r.Fail(tpath, "no bone of this name");
            r.Object(timelines, tpath, {"rotate", "translate", "scale"});
            using P = BoneTimeline::Property;
            // One loop reads the three kinds, so a bone's timelines are stored in the order
            // rotate, translate, scale, whatever their order in the file.
            const std::pair<const char*, P> kinds[] = {
                {"rotate", P::Rotate}, {"translate", P::Translate}, {"scale", P::Scale}};
            for (auto [field, property] : kinds) {
                auto k = timelines.find(field);
                if (k == timelines.end()) continue;
                BoneTimeline t;
                t.bone = bone;
                t.property = property;
                const std::string kpath = Reader::Child(tpath, field);
                // Rotation needs its angle in each key, whereas the x and y of the other kinds may
                // be left out.
                if (property == P::Rotate) {
                    t.keys = ReadKeys<Vec2>(
                        r, *k, kpath, {"time", "angle", "curve"},
                        [&](const Json& key, const std::string& p) {
                            Vec2 v{r.Number(key, "angle", p, std::nullopt), 0};
                            return v;
                        },
                        last);
                } else {
                    // The neutral value, as scale multiplies the setup and translation adds to it:
                    // a scale key with only x = 2 leaves y at 1 times the setup's.
                    const float fallback = property == P::Scale ? 1.0f : 0.0f;
                    t.keys = ReadKeys<Vec2>(
                        r, *k, kpath, {"time", "x", "y", "curve"},
                        [&](const Json& key, const std::string& p) {
                            return Vec2{r.Number(key, "x", p, fallback),
                                        r.Number(key, "y", p, fallback)};
                        },
                        last);
                }
                for (size_t i = 0; i < t.keys.size(); ++i)
                    t.keys[i].curve = ReadCurve(r, (*k)[i], Reader::Child(kpath, i));
                anim.bones.push_back(std::move(t));
            }
        }
    }
    if (auto it = j.find("slots"); it != j.end()) {
        const std::string spath = Reader::Child(path, "slots");
        for (auto& [slotName, timelines] : r.Map(*it, spath).items()) {
            const std::string tpath = Reader::Child(spath, slotName);
            int slot = data.FindSlot(slotName);
            if (slot < 0) r.Fail(tpath, "no slot of this name");
            r.Object(timelines, tpath, {"color", "attachment"});
            if (auto k = timelines.find("color"); k != timelines.end()) {
                ColorTimeline t;
                t.slot = slot;
                const std::string kpath = Reader::Child(tpath, "color");
                t.keys = ReadKeys<Color>(
                    r, *k, kpath, {"time", "color", "curve"},
                    [&](const Json& key, const std::string& p) {
                        // ColorOf reads a missing colour as white, which in a key would be a
                        // silent change of colour.
                        if (!key.contains("color"))
                            r.Fail(Reader::Child(p, "color"), "missing colour");
                        return r.ColorOf(key, "color", p);
                    },
                    last);
                for (size_t i = 0; i < t.keys.size(); ++i)
                    t.keys[i].curve = ReadCurve(r, (*k)[i], Reader::Child(kpath, i));
                anim.colors.push_back(std::move(t));
            }
            if (auto k = timelines.find("attachment"); k != timelines.end()) {
                AttachmentTimeline t;
                t.slot = slot;
                t.keys = ReadKeys<std::string>(
                    r, *k, Reader::Child(tpath, "attachment"), {"time", "name"},
                    [&](const Json& key, const std::string& p) -> std::string {
                        auto n = key.find("name");
                        if (n == key.end())
                            r.Fail(Reader::Child(p, "name"), "missing name or null");
                        // Null and an empty text both give the empty name, which hides the
                        // attachment, but the field itself must be there, so hiding is spelled out
                        // in the file.
                        if (n->is_null()) return {};
                        if (!n->is_string())
                            r.Fail(Reader::Child(p, "name"), "expected text or null");
                        return n->get<std::string>();
                    },
                    last);
                anim.attachments.push_back(std::move(t));
            }
        }
    }
    if (j.contains("duration")) {
        anim.duration = r.Number(j, "duration", path, std::nullopt);
        // Longer is accepted: with the last key at 0.8 and a duration of 1, the values are held
        // for the final 0.2.
        if (anim.duration < last)
            r.Fail(Reader::Child(path, "duration"), "shorter than the time of the last key");
    } else {
        anim.duration = last;
    }
    return anim;
}

// Builds the data in order of dependence, bones, slots, skins, then animations, since the later
// steps resolve names against what is already in data. The order of the fields in the file does
// not matter. A failure throws, so a half-built skeleton is not returned.
std::shared_ptr<const SkeletonData> Read(const Reader& r, const Json& root,
                                         const std::string& defaultName) {
    r.Object(root, "", {"version", "name", "bones", "slots", "skins", "animations"});
    auto data = std::make_shared<SkeletonData>();
    const Json* version = root.contains("version") ? &root["version"] : nullptr;
    if (version == nullptr) r.Fail("/version", "missing format version");
    if (!version->is_number_integer() || version->get<int64_t>() != kFormatVersion)
        r.Fail("/version",
               "unsupported format version (expected " + std::to_string(kFormatVersion) + ")");
    data->name = r.String(root, "name", "", false);
    if (data->name.empty()) data->name = defaultName;

    auto bones = root.find("bones");
    if (bones == root.end()) r.Fail("/bones", "missing bone list");
    r.Array(*bones, "/bones");
    if (bones->empty()) r.Fail("/bones", "a skeleton needs a bone");
    for (size_t i = 0; i < bones->size(); ++i) {
        const std::string path = Reader::Child("/bones", i);
        const Json& j = r.Object((*bones)[i], path,
                                 {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
        BoneData b;
        b.name = r.Name(j, path);
        // The file refers to bones by name and a lookup takes the first match, so a second bone of
        // the same name could not be reached.
        if (data->FindBone(b.name) >= 0)
            r.Fail(Reader::Child(path, "name"), "a second bone \"" + b.name + "\"");
        if (j.contains("parent")) {
            std::string parent = r.String(j, "parent", path, true);
            // This bone is not in data yet, so it cannot be its own parent, and a parent's index
            // is lower than its child's. One pass over the bones in order can therefore work out
            // world transforms with parents first.
            b.parent = data->FindBone(parent);
            if (b.parent < 0)
                r.Fail(Reader::Child(path, "parent"),
                       "no earlier bone \"" + parent + "\" (parents come before their children)");
        }
        b.x = r.Number(j, "x", path, 0.0f);
        b.y = r.Number(j, "y", path, 0.0f);
        b.rotation = r.Number(j, "rotation", path, 0.0f);
        b.scaleX = r.Number(j, "scaleX", path, 1.0f);
        b.scaleY = r.Number(j, "scaleY", path, 1.0f);
        data->bones.push_back(std::move(b));
    }

    if (auto slots = root.find("slots"); slots != root.end()) {
        r.Array(*slots, "/slots");
        for (size_t i = 0; i < slots->size(); ++i) {
            const std::string path = Reader::Child("/slots", i);
            const Json& j = r.Object((*slots)[i], path, {"name", "bone", "color", "attachment"});
            SlotData s;
            s.name = r.Name(j, path);
            if (data->FindSlot(s.name) >= 0)
                r.Fail(Reader::Child(path, "name"), "a second slot \"" + s.name + "\"");
            std::string bone = r.String(j, "bone", path, true);
            s.bone = data->FindBone(bone);
            if (s.bone < 0) r.Fail(Reader::Child(path, "bone"), "no bone \"" + bone + "\"");
            s.color = r.ColorOf(j, "color", path);
            // The name is not checked against the skins, which are read later; a name no skin
            // holds shows nothing.
            s.attachment = r.String(j, "attachment", path, false);
            data->slots.push_back(std::move(s));
        }
    }

    if (auto skins = root.find("skins"); skins != root.end()) {
        for (auto& [skinName, j] : r.Map(*skins, "/skins").items()) {
            const std::string path = Reader::Child("/skins", skinName);
            r.Object(j, path, {"scale", "attachments"});
            Skin skin;
            skin.name = skinName;
            skin.scale = r.Number(j, "scale", path, 1.0f);
            if (skin.scale <= 0) r.Fail(Reader::Child(path, "scale"), "expected a positive scale");
            // One map per slot, also for slots this skin says nothing about, so the slot index can
            // be used directly below.
            skin.attachments.resize(data->slots.size());
            if (auto atts = j.find("attachments"); atts != j.end()) {
                const std::string apath = Reader::Child(path, "attachments");
                for (auto& [slotName, named] : r.Map(*atts, apath).items()) {
                    const std::string spath = Reader::Child(apath, slotName);
                    int slot = data->FindSlot(slotName);
                    if (slot < 0) r.Fail(spath, "no slot of this name");
                    for (auto& [attName, shape] : r.Map(named, spath).items()) {
                        if (attName.empty()) r.Fail(spath, "an attachment needs a name");
                        skin.attachments[size_t(slot)].emplace(
                            attName, ReadAttachment(r, shape, Reader::Child(spath, attName)));
                    }
                }
            }
            // The parser keeps object keys sorted, not in file order, so the default skin is put
            // in front explicitly; the others follow by name.
            if (skin.name == "default")
                data->skins.insert(data->skins.begin(), std::move(skin));
            else
                data->skins.push_back(std::move(skin));
        }
    }

    if (auto anims = root.find("animations"); anims != root.end()) {
        for (auto& [name, j] : r.Map(*anims, "/animations").items())
            data->animations.push_back(
                ReadAnimation(r, *data, name, j, Reader::Child("/animations", name)));
    }
    return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json,
                                                        const std::string& source) {
    const Reader r(source);
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        // Turns the parser's exception into a FormatError, so callers handle one type for bad
        // documents. The path is empty because there is no document to point into.
        r.Fail("", std::string("not valid JSON (") + e.what() + ")");
    }
    // The file name without its extension serves as the name when the document gives none:
    // orcs.json gives orcs.
    std::string stem = std::filesystem::path(source).stem().string();
    return Read(r, root, stem);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes over untranslated, so the positions in the parser's errors match
    // the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FormatError(file.string() + ": cannot read the file");
    std::ostringstream text;
    // An empty file gives an empty text, which Parse then reports as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) throw FormatError(file.string() + ": cannot read the file");
    return Parse(text.str(), file.string());
}

}  // namespace engine
