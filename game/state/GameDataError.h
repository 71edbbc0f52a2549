#pragma once
// A save file or a save-tool record that is not a GameData: the message names the field.

#include <stdexcept>

namespace sc {

class GameDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sc
