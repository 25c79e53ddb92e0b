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

// A 32-bit process can address none of these blocks; a 64-bit one gets each that a 32-bit capacity
// can count.
constexpr bool kWideSize = sizeof(size_t) > sizeof(uint32_t);

struct LargeBlockCase {
    const char* what;
    bool grow;  // grow(n), else alloc(n)
    uint32_t n;
    uint32_t narrowCapacity;  // the capacity afterwards with a 32-bit size_t; 0: bad_alloc, buffer kept
    uint32_t wideCapacity;    // the same with a 64-bit size_t
};

class BufferDynamicLargeBlock : public testing::TestWithParam<LargeBlockCase> {};

TEST_P(BufferDynamicLargeBlock, IsMadeOrRefusedAsTheAddressSpaceAllows) {
    const LargeBlockCase c = GetParam();
    SCOPED_TRACE(c.what);
    CBufferDynamic buffer;
    buffer.format(L"%s", L"intact");
    const auto call = [&] { return c.grow ? buffer.grow(c.n) : buffer.alloc(c.n); };
    const uint32_t capacity = kWideSize ? c.wideCapacity : c.narrowCapacity;
    if (capacity == 0) {
        EXPECT_THROW(call(), std::bad_alloc);
        EXPECT_EQ(buffer.getCapacity(), 260u);
        EXPECT_EQ(std::wstring(buffer.m_text), L"intact");
        return;
    }
    EXPECT_EQ(call(), buffer.m_text);
    EXPECT_EQ(buffer.getCapacity(), capacity);
    EXPECT_EQ(buffer.getByteCapacity(), size_t{capacity} * 2);
    EXPECT_EQ(std::wstring(buffer.m_text), c.grow ? L"intact" : L"");
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         BufferDynamicLargeBlock,
                         testing::Values(LargeBlockCase{"beyond a 32-bit capacity", true, UINT32_MAX - 1, 0, 0},
                                         // Within the size limit but more memory than a 32-bit process can get
                                         // (260 doubled 22 times).
                                         LargeBlockCase{"grow for 1.5 GB", true, 0x30000000u, 0, 0x41000000u},
                                         LargeBlockCase{"alloc of 2 GB", false, 0x40000000u, 0, 0x40000000u},
                                         // 2^31 characters and more: 2^32 bytes and more.
                                         LargeBlockCase{"alloc of 4 GB", false, 0x80000000u, 0, 0x80000000u},
                                         LargeBlockCase{"grow past 4 GB", true, 0x41000000u, 0, 0x82000000u}));

TEST(BufferDynamic, DoublingStopsBeforeOverflow) {
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 259), 260u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, 1000), 1040u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(1, 1), 2u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0, 0), 1u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(260, UINT32_MAX), 0u);
    // 2^31 characters are 4 GB: beyond a 32-bit size_t, within a 64-bit one.
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0x40000000u, 0x40000000u), kWideSize ? 0x80000000u : 0u);
    EXPECT_EQ(CBufferDynamic::doubledCapacity(0x80000000u, 0x80000000u), 0u);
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
