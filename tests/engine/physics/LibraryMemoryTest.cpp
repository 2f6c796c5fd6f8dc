// The physics library's large blocks are kept for its next request: a melee big enough to
// overflow its solver stack must not send 64-256 KB to the system allocator every step.
// (The web build compiles the library with the program and keeps its own allocator.)
#if !defined(__EMSCRIPTEN__)
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "LibraryCrowd.h"
#include "engine/physics/LibraryMemory.h"

using engine::PhysicsLibraryMemory;

TEST(LibraryMemoryTest, AMeleeOverflowingTheSolverStackReusesItsBlocks) {
    b2World world(b2Vec2(0, 0));
    // One island: 900 bodies packed so that each touches its neighbours, all pushed inwards.
    testing_support::AddLibraryCrowd(world, 900, 30, 1, 0.6f, [](int i) {
        return b2Vec2(float(15 - i % 30), float(15 - i / 30));
    });
    world.Step(1.0f / 60, 8, 3);
    const auto before = PhysicsLibraryMemory();
    for (int step = 0; step < 30; ++step) world.Step(1.0f / 60, 8, 3);
    const auto after = PhysicsLibraryMemory();
    const uint64_t requests = after.largeRequests - before.largeRequests;
    EXPECT_GE(requests, 30u) << "the library's large requests did not come here";
    // A few fresh blocks as the island grows; every other step reuses.
    EXPECT_GE(after.largeReused - before.largeReused, requests - 4);
}

TEST(LibraryMemoryTest, BlocksAreAlignedWritableAndReusedOnlyWithinTheirSizeClass) {
    for (const int32_t size :
         {1, 100, int32_t(engine::kLargeBlock) - 1, int32_t(engine::kLargeBlock), 200000}) {
        void* p = engine::LibraryAllocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
        std::memset(p, 0xab, size_t(size));
        engine::LibraryFree(p);
    }
    // A kept block (capacity 256 KB) serves a later 150,000-byte request of its size class...
    void* big = engine::LibraryAllocate(200000);
    engine::LibraryFree(big);
    const auto kept = PhysicsLibraryMemory();
    void* again = engine::LibraryAllocate(150000);
    EXPECT_EQ(PhysicsLibraryMemory().largeReused, kept.largeReused + 1);
    engine::LibraryFree(again);
    // ... but never a request of a smaller class, which may live as long as the world does.
    void* chunk = engine::LibraryAllocate(20000);
    EXPECT_NE(chunk, big);
    engine::LibraryFree(chunk);
    engine::LibraryFree(nullptr);
}

TEST(LibraryMemoryTest, WhatIsKeptStaysWithinItsLimit) {
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(engine::LibraryAllocate(200000));
    for (void* b : blocks) engine::LibraryFree(b);
    EXPECT_LE(PhysicsLibraryMemory().keptBytes, engine::kMaxKeptBytes);
    EXPECT_GE(PhysicsLibraryMemory().keptBytes, engine::kMaxKeptBytes / 2);
}
#endif
