/*
 * Compares two names as text, then by device and inode number.
 */
#include "converter/fileid.h"

#include <sys/stat.h>

namespace zem::cnv {

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  // A failed stat, as for an output not yet created, counts as different.
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace zem::cnv
