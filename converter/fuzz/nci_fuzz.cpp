// libFuzzer target: the NCI line reader, and the record loop behind it.
// The first byte of an input chooses the run's switches (bit 0 debug echo,
// bit 1 prompt mode with scripted answers, bit 2 return home); the rest is
// the NCI file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "converter/cnv.h"

namespace {

using namespace zem::cnv;

void check(bool ok) {
  if (!ok) std::abort();
}

// Every logical line, read to the end: the word count stays within the
// record (a line that is all comment after a bracket has no word at all),
// and a usable number is a numeric word, finite and below 1E9 in magnitude
// (the records convert such values to 32-bit integers).
void readAll(const char* data, std::size_t size) {
  MemSource src(data, size);
  NullSink apt, sta;
  zem::ScriptConsole con;
  Run R;
  R.nci = &src;
  R.apt = &apt;
  R.sta = &sta;
  R.con = &con;
  for (;;) {
    ReadEnd end;
    const int nw = APTRX(R, end);
    if (end != ReadEnd::kLine) break;
    check(nw >= 0 && nw <= kMaxWords && nw == R.rec.nw);
    for (int k = 1; k <= nw; ++k)
      if (R.rec.ok[k]) check(R.rec.num[k] && std::fabs(R.rec.p[k]) < 1.0E9);
  }
}

// The whole record loop with its handlers. No number goes out as
// asterisks: an APT line holds one only where the input had one (a text it
// copies), never for a number too wide for its field.
void convert(std::uint8_t flags, const char* data, std::size_t size) {
  MemSource src(data, size);
  StringSink apt;
  NullSink sta;
  zem::ScriptConsole con({"OFF", "", "", "", "", "", "", "", "", "x", "2.5", "Y", "", "3", "", "1"});
  Run R;
  R.nci = &src;
  R.apt = &apt;
  R.sta = &sta;
  R.con = &con;
  R.cfg.debug = flags & 1;
  R.cfg.prompt = flags & 2;
  R.cfg.goHome = flags & 4;
  const int rc = RUNLOOP(R);
  check(rc >= kExitOk && rc <= kExitFatal);
  check(rc != kExitOk || R.errors == 0);
  if (std::memchr(data, '*', size) == nullptr) check(apt.text().find('*') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  readAll(text, size - 1);
  convert(data[0], text, size - 1);
  return 0;
}
