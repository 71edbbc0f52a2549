// `sirencity content check FILE...`: loads scene and prefab files strictly and
// prints every fault as "file: json path: reason".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

int RunContentCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace sc
