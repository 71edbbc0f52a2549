#pragma once
// Thrown by the reader for any stream it cannot take: the message says what and where.

#include <stdexcept>
#include <string>

namespace sc::nrbf {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sc::nrbf
