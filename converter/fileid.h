// What the converter needs from the file system beyond the platform layer.
#pragma once

#include <string>

namespace zem::cnv {

// True when the two names are the same file: equal names, or both exist
// and are one file (a link, another spelling of the same folder, or a name
// that a case-blind file system matches).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace zem::cnv
