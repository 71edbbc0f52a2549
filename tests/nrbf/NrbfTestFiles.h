/*
 * Names the reference streams and loads one as raw bytes, building its path from the
 * SC_TEST_DATA_DIR macro, which the build must define as a string literal.
 */
#pragma once
// Reference streams made by the real .NET/Mono binary formatter (tools/nrbf-peer).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sc::nrbf::test {

inline const std::vector<std::string>& ReferenceProfiles() {
    static const std::vector<std::string> names{"typical", "nulls", "shared", "empty", "named", "renamed"};
    return names;
}

// A path that cannot be opened gives an empty vector and no error, because the iterator of a
// failed stream equals the end iterator at once.
inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> ReferenceFile(const std::string& profile) {
    return ReadFileBytes(std::string(SC_TEST_DATA_DIR) + "/nrbf/" + profile + ".bin");
}

}  // namespace sc::nrbf::test
