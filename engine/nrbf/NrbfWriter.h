#pragma once
// Writes a Document as the .NET binary formatter would: header, each library just before the
// first record that needs it, full class metadata on a class's first object and the short
// ClassWithId record after that, strings inline on first sight, nulls in arrays as runs,
// and the end record. Objects go out in the document's order with the document's ids.

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/nrbf/Document.h"

namespace sc::nrbf {

class NrbfWriter {
public:
    // Throws std::invalid_argument for a document that has no valid encoding
    // (a value that does not fit its member type, an undeclared library, a dangling string).
    static std::vector<std::uint8_t> Write(const Document& doc);
};

}  // namespace sc::nrbf
