#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The shared, read-only description of a skeleton kind: bones, slots, skins and animations.
// Loaded once per file (SkeletonCache) and shared by every Skeleton made from it.

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;  // shown in the setup pose; empty for none
};

// A filled shape in its bone's space, so skeletons need no art files.
struct Attachment {
    enum class Type { Polygon, Circle, RoundedRect };

    Type type = Type::Polygon;
    Color color = Color::White();
    // Polygon: the outline (either winding) and its triangulation, three indices a triangle.
    std::vector<Vec2> vertices;
    std::vector<uint16_t> triangles;
    // Circle and rounded rectangle.
    Vec2 centre;
    float radius = 0;    // circle radius, or the rectangle's corner radius
    Vec2 size;           // rectangle width and height
    float rotation = 0;  // rectangle, degrees
    int segments = 16;   // circle: around the whole; rectangle: per corner

    // How far, in screen pixels, the outline of a coarser mesh may stray from the true curve.
    static constexpr float kCurveTolerance = 0.5f;

    // The shape as triangles in its bone's space (three points a triangle), as written.
    std::span<const Vec2> Mesh() const { return Mesh(std::numeric_limits<float>::infinity()); }
    // The same with curves only as fine as drawing one unit of the bone's space `pixels` screen
    // pixels long needs: circles and rounded corners of a few pixels get a few points, within
    // kCurveTolerance of the curve; never finer than as written. The levels are made on first
    // use.
    std::span<const Vec2> Mesh(float pixels) const {
        const Level& l = LevelFor(pixels * pixels);
        return {points_.data() + l.first, l.count};
    }
    // The same mesh with each corner once: its points, and three indices into them a
    // triangle. A fan or a strip sends a third of the corners this way.
    struct Indexed {
        std::span<const Vec2> points;
        std::span<const uint16_t> indices;
    };
    Indexed IndexedMesh(float pixels) const { return IndexedMeshSquared(pixels * pixels); }
    // The same from the square of `pixels`, which a drawing loop has without a square root.
    Indexed IndexedMeshSquared(float pixelsSquared) const {
        const Level& l = LevelFor(pixelsSquared);
        return {{corners_.data() + l.cornersFirst, l.cornersCount},
                {indices_.data() + l.first, l.count}};
    }

private:
    struct Level {
        float upToSquared;                    // pixels per unit, squared
        uint32_t first, count;                // triangles' points, and as many indices
        uint32_t cornersFirst, cornersCount;  // the distinct points
    };
    const Level& LevelFor(float pixelsSquared) const {
        if (levels_.empty()) MakeLevels();
        const Level* l = levels_.data();
        while (pixelsSquared > l->upToSquared) ++l;  // the last level goes up to infinity
        return *l;
    }
    void MakeLevels() const;

    mutable std::vector<Level> levels_;      // coarsest first; the last is the shape as written
    mutable std::vector<Vec2> points_;       // every level's triangles
    mutable std::vector<Vec2> corners_;      // every level's distinct points
    mutable std::vector<uint16_t> indices_;  // into its level's corners, one per triangle point
};

struct Skin {
    std::string name;
    float scale = 1;  // a uniform size of the whole skeleton while this skin is worn
    // By slot index (one map per slot), then attachment name.
    std::vector<std::map<std::string, Attachment, std::less<>>> attachments;

    const Attachment* Find(int slot, std::string_view name) const;
};

enum class Curve { Linear, Stepped };

template <typename T>
struct Key {
    float time = 0;
    T value{};
    Curve curve = Curve::Linear;  // how the value goes from this key to the next
};

// Rotation adds degrees to the setup rotation, translation adds to the setup position, scale
// multiplies the setup scale: one animation serves every skin and proportion.
struct BoneTimeline {
    enum class Property { Rotate, Translate, Scale };
    int bone = 0;
    Property property = Property::Rotate;
    std::vector<Key<Vec2>> keys;  // rotation in x
};

struct ColorTimeline {
    int slot = 0;
    std::vector<Key<Color>> keys;
};

// Keys name the attachment the slot shows from then on; an empty name hides it.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<Key<std::string>> keys;
};

class Skeleton;

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;

    // Poses the skeleton at `time` seconds into the animation. With alpha below 1 the keyed
    // values are blended from the skeleton's current ones (attachments switch from 0.5 on).
    void Apply(Skeleton& skeleton, float time, float alpha = 1) const;
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in draw order, back to front
    std::vector<Skin> skins;      // the "default" skin first when there is one
    std::vector<Animation> animations;

    int FindBone(std::string_view name) const;  // -1 when absent
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view name) const;

    // Reads the JSON format of assets/skeletons/FORMAT.md. A bad document gives a FormatError
    // naming `source` and the JSON path of the problem.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json,
                                                     const std::string& source);
    // FormatError when the file cannot be read.
    static std::shared_ptr<const SkeletonData> Load(const std::filesystem::path& file);
};

}  // namespace engine
