#pragma once

namespace sc {

// Where the bike's inputs come from: named axes and keys, or the on-screen controls.
enum class ControlMode { simple = 1, touch = 2 };

}  // namespace sc
