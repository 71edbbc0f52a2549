#pragma once
// Reads one object graph of the .NET binary formatter into a Document.
//
// Safe on any bytes: every count and length is checked against what is left of the input
// before anything is allocated, nesting is bounded, and every reference must resolve.
// All faults come out as FormatError with the byte offset.

#include <cstdint>
#include <span>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/FormatError.h"

namespace sc::nrbf {

class NrbfReader {
public:
    // Deepest nesting of inline records we follow.
    static constexpr int kMaxDepth = 64;

    static Document Read(std::span<const std::uint8_t> bytes);
};

}  // namespace sc::nrbf
