// Damaged streams: every truncation and many random mutations of the formatter's own files.
// The reader must either read them or throw FormatError, and must never hold more memory
// than the stream's size can justify.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/nrbf/NrbfReader.h"
#include "tests/nrbf/NrbfTestFiles.h"

// Counts live heap bytes of this test binary, so that a huge allocation shows up even when
// it would succeed.
namespace {
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t n) {
    void* p = std::malloc(n + kHeader);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const std::size_t live = g_live.fetch_add(n) + n;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {}
    return static_cast<char*>(p) + kHeader;
}
void Release(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - kHeader;
    g_live.fetch_sub(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace sc::nrbf {
namespace {

// Bytes of heap the reader took above what was live before it started.
template <class F>
std::size_t PeakDuring(F&& f) {
    const std::size_t before = g_live.load();
    g_peak.store(before);
    f();
    return g_peak.load() - before;
}

// Generous, but linear in the input: a 1-KB save may cost some hundred KB, never megabytes.
std::size_t Allowed(std::size_t inputSize) { return 256 * inputSize + 256 * 1024; }

// Returns true when it read, false on FormatError; anything else fails the test.
bool TryRead(const std::vector<std::uint8_t>& bytes) {
    bool ok = false;
    const std::size_t peak = PeakDuring([&] {
        try {
            NrbfReader::Read(bytes);
            ok = true;
        } catch (const FormatError&) {
        }
    });
    EXPECT_LE(peak, Allowed(bytes.size())) << "for a stream of " << bytes.size() << " bytes";
    return ok;
}

TEST(NrbfRobustness, EveryTruncationIsAnError) {
    for (const auto& profile : test::ReferenceProfiles()) {
        SCOPED_TRACE(profile);
        const auto full = test::ReferenceFile(profile);
        ASSERT_TRUE(TryRead(full));
        for (std::size_t n = 0; n < full.size(); ++n) {
            std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(TryRead(cut)) << "prefix of " << n << " bytes was read";
        }
    }
}

TEST(NrbfRobustness, MutatedFilesReadOrFailCleanly) {
    std::mt19937 rng(20261223);
    int read = 0, failed = 0;
    for (const auto& profile : test::ReferenceProfiles()) {
        const auto full = test::ReferenceFile(profile);
        for (int round = 0; round < 3000; ++round) {
            auto bytes = full;
            const int edits = 1 + static_cast<int>(rng() % 4);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = rng() % bytes.size();
                switch (rng() % 5) {
                case 0: bytes[at] = static_cast<std::uint8_t>(rng()); break;
                case 1: bytes[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
                case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
                case 3: if (bytes.size() > 1) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
                case 4: {  // lengths and counts are the dangerous bytes: make one huge
                    const std::uint8_t big[] = {0xff, 0xff, 0xff, 0x7f};
                    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = big[i];
                    break;
                }
                }
            }
            (TryRead(bytes) ? read : failed)++;
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(read, 0);  // some flips land in values and still read
}

TEST(NrbfRobustness, RandomBytesAfterAHeader) {
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> bytes = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0};
        const std::size_t n = rng() % 64;
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(rng() % 24));
        TryRead(bytes);
    }
}

}  // namespace
}  // namespace sc::nrbf
