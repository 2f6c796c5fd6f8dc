#include "engine/platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

// The live heap rises with what is held and falls when it is freed, unlike the resident size,
// which keeps what the allocator took: the soak tells growth from a leak by it.
TEST(ProcessMemoryTest, HeapInUseFollowsWhatIsHeld) {
    const auto before = HeapBytesInUse();
    if (!before) GTEST_SKIP() << "the allocator does not tell its heap here";
    constexpr size_t size = 32u << 20;
    auto block = std::make_unique<char[]>(size);
    std::memset(block.get(), 1, size);
    const auto held = HeapBytesInUse();
    ASSERT_TRUE(held);
    EXPECT_GE(*held, *before + size);
    block.reset();
    const auto after = HeapBytesInUse();
    ASSERT_TRUE(after);
    EXPECT_LT(*after, *held - size / 2);
}

}  // namespace
}  // namespace engine
