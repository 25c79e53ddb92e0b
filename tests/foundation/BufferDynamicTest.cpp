#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "foundation/BufferDynamic.h"

namespace {

std::wstring repeat(wchar_t c, size_t n) {
    return std::wstring(n, c);
}

TEST(BufferDynamic, NewBufferIsEmptyWith260Characters) {
    CBufferDynamic buffer;
    EXPECT_EQ(buffer.getCapacity(), 260u);
    EXPECT_EQ(buffer.getMaxLength(), 259u);
    EXPECT_EQ(buffer.getByteCapacity(), 520u);
    ASSERT_NE(buffer.m_text, nullptr);
    EXPECT_EQ(buffer.m_text, buffer.getBuffer());
    EXPECT_EQ(buffer.m_text[0], L'\0');
    CBufferDynamic other(42);
    EXPECT_EQ(other.getCapacity(), 260u);
}

struct FormatGrowthCase {
    size_t length;
    uint32_t capacity;
};

class BufferDynamicFormatGrowth : public testing::TestWithParam<FormatGrowthCase> {};

TEST_P(BufferDynamicFormatGrowth, DoublesUntilTheTextFits) {
    const FormatGrowthCase c = GetParam();
    const std::wstring text = repeat(L'x', c.length);
    CBufferDynamic buffer;
    buffer.format(L"%s", text.c_str());
    EXPECT_EQ(buffer.getCapacity(), c.capacity);
    EXPECT_EQ(std::wstring(buffer.m_text), text);
    EXPECT_EQ(buffer.m_text[c.length], L'\0');
}

INSTANTIATE_TEST_SUITE_P(Lengths,
                         BufferDynamicFormatGrowth,
                         testing::Values(FormatGrowthCase{0, 260},
                                         FormatGrowthCase{259, 260},
                                         FormatGrowthCase{260, 520},
                                         FormatGrowthCase{600, 1040},
                                         FormatGrowthCase{1040, 2080}));

TEST(BufferDynamic, FormatsWideStringsAndIntegersAsOnWindows) {
    CBufferDynamic buffer;
    buffer.format(L"Type:%d,%s", -7, L"提示 text");
    EXPECT_EQ(std::wstring(buffer.m_text), L"Type:-7,提示 text");
}

TEST(BufferDynamic, FormatReplacesTheTextAndNeverShrinks) {
    CBufferDynamic buffer;
    buffer.format(L"%s", repeat(L'a', 1000).c_str());
    ASSERT_EQ(buffer.getCapacity(), 1040u);
    buffer.format(L"%s", L"abc");
    EXPECT_EQ(std::wstring(buffer.m_text), L"abc");
    EXPECT_EQ(buffer.getCapacity(), 1040u);
}

TEST(BufferDynamic, NullFormatLeavesTheCountingError) {
    CBufferDynamic buffer;
    buffer.format(L"%s", L"before");
    buffer.format(nullptr);
    EXPECT_EQ(std::wstring(buffer.m_text), L"Err:_vsctprintf");
    EXPECT_EQ(buffer.getCapacity(), 260u);
}

TEST(BufferDynamic, ErrorTextIsCutToASmallBlock) {
    CBufferDynamic buffer;
    buffer.alloc(4);
    buffer.format(nullptr);
    EXPECT_EQ(std::wstring(buffer.m_text), L"Err");
}

TEST(BufferDynamic, GrowKeepsTheTextAndDoubles) {
    CBufferDynamic buffer;
    buffer.format(L"%s", L"keep me");
    wchar_t* before = buffer.grow(259);
    EXPECT_EQ(before, buffer.m_text);
    EXPECT_EQ(buffer.getCapacity(), 260u);
    buffer.grow(260, 99);
    EXPECT_EQ(buffer.getCapacity(), 520u);
    EXPECT_EQ(std::wstring(buffer.m_text), L"keep me");
    buffer.grow(5000);
    EXPECT_EQ(buffer.getCapacity(), 8320u);
    EXPECT_EQ(std::wstring(buffer.m_text), L"keep me");
}

constexpr bool kWideSize = sizeof(size_t) > sizeof(uint32_t);

// Blocks a 32-bit process cannot address. Whether a 64-bit process gets one depends on the machine's
// memory, not on the buffer: there only the one its arithmetic refuses is asked for, and the
// capacity and byte count it would give the others are checked without a block.
struct LargeBlockCase {
    const char* what;
    bool grow;  // grow(n), else alloc(n)
    uint32_t n;
    bool refusedWide;  // refused by a 64-bit process too
};

TEST(BufferDynamic, LargeBlockIsRefusedAndTheBufferKept) {
    const LargeBlockCase cases[] = {
        {"beyond a 32-bit capacity", true, UINT32_MAX - 1, true},
        // Within the size limit but more memory than a 32-bit process can get (260 doubled 22 times).
        {"grow for 1.5 GB", true, 0x30000000u, false},
        {"alloc of 2 GB", false, 0x40000000u, false},
        // 2^31 characters and more: 2^32 bytes and more.
        {"alloc of 4 GB", false, 0x80000000u, false},
        {"grow past 4 GB", true, 0x41000000u, false},
    };
    for (const LargeBlockCase& c : cases) {
        if (kWideSize && !c.refusedWide) {
            continue;
        }
        SCOPED_TRACE(c.what);
        CBufferDynamic buffer;
        buffer.format(L"%s", L"intact");
        EXPECT_THROW(c.grow ? buffer.grow(c.n) : buffer.alloc(c.n), std::bad_alloc);
        EXPECT_EQ(buffer.getCapacity(), 260u);
        EXPECT_EQ(std::wstring(buffer.m_text), L"intact");
    }
}

TEST(BufferDynamic, DoublingStopsBeforeOverflow) {
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 259), 260u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 1000), 1040u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(1, 1), 2u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0, 0), 1u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, UINT32_MAX), 0u);
    // 2^31 characters are 4 GB: beyond a 32-bit size_t, within a 64-bit one.
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0x40000000u, 0x40000000u), kWideSize ? 0x80000000u : 0u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0x80000000u, 0x80000000u), 0u);
    // The large grows: 1.5 GB asked for gives 2^30 + 2^24 characters on both widths; past 4 GB only a
    // 64-bit size_t counts.
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 0x30000000u), 0x41000000u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 0x41000000u), kWideSize ? 0x82000000u : 0u);
}

TEST(BufferDynamic, ByteCapacityCountsPast32BitsWhereASizeTCan) {
    struct Case {
        uint32_t capacity;
        uint64_t bytes;
        bool wideOnly;  // a capacity only a 64-bit process can have
    } cases[] = {
        {0x7FFFFFFFu, 0xFFFFFFFEu, false},  // the largest a 32-bit size_t counts in bytes
        {0x80000000u, 0x100000000u, true},
        {0x82000000u, 0x104000000u, true},
        {UINT32_MAX, 0x1FFFFFFFEu, true},
    };
    CBufferDynamic buffer;
    for (const Case& c : cases) {
        if (c.wideOnly && !kWideSize) {
            continue;
        }
        // The byte count is read from m_capacity alone, which is public (the transfer classes fill
        // it): it is set without a block that large behind it, and put back.
        buffer.m_capacity = c.capacity;
        const uint64_t bytes = buffer.getByteCapacity();
        buffer.m_capacity = CBufferDynamic::kInitialCapacity;
        EXPECT_EQ(bytes, c.bytes) << "capacity " << c.capacity;
    }
}

TEST(BufferDynamic, AllocAndResetGiveAnEmptyBlockOfTheGivenSize) {
    CBufferDynamic buffer;
    buffer.format(L"%s", L"old");
    wchar_t* text = buffer.alloc(10);
    EXPECT_EQ(text, buffer.m_text);
    EXPECT_EQ(buffer.getCapacity(), 10u);
    EXPECT_EQ(buffer.m_text[0], L'\0');
    buffer.format(L"%s", L"0123456789");
    EXPECT_EQ(buffer.getCapacity(), 20u);
    text = buffer.reset(3);
    EXPECT_EQ(text, buffer.m_text);
    EXPECT_EQ(buffer.getCapacity(), 3u);
    EXPECT_EQ(buffer.m_text[0], L'\0');
}

TEST(BufferDynamic, ReserveSetsTheCapacityAndReturnsTheOldOne) {
    CBufferDynamic buffer;
    buffer.format(L"%s", L"still here");
    EXPECT_EQ(buffer.reserve(100), 260u);
    EXPECT_EQ(buffer.getCapacity(), 100u);
    EXPECT_EQ(std::wstring(buffer.m_text), L"still here");
    EXPECT_EQ(buffer.reserve(500), 100u);
    EXPECT_EQ(buffer.getCapacity(), 500u);
    EXPECT_EQ(buffer.m_text[0], L'\0');
}

TEST(BufferDynamic, FormatIntoAnOverstatedSmallCapacityStillFits) {
    CBufferDynamic buffer;
    buffer.reserve(1);
    buffer.format(L"%s", L"ab");
    EXPECT_EQ(buffer.getCapacity(), 4u);
    EXPECT_EQ(std::wstring(buffer.m_text), L"ab");
}

}  // namespace
