// Tool and operation records: the program start (1001) with the APT
// preamble and the first tool load, the tool changes (1002, and 1000 as a
// manual load), the cutter diameter and tool-plane origin (1013), the
// tool-plane view (1014) and work-coordinate (1027) matrices, the MATERIAL
// (1020) and NCI file-name (1050) texts, and the records read only.
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "converter/cnv.h"

namespace zem::cnv {

namespace {

std::string_view word(const Run& R, int i) { return {R.rec.w[i], kWordLen}; }

// Step A: the spindle from the signed speed (0: off).
void spindle(Run& R, double s) {
  AptLine l(R);
  if (s > 0.0) {
    l.A("SPINDL/ RPM,").F(s, 8, 0).A(" ,CLW");
  } else if (s < 0.0) {
    l.A("SPINDL/ RPM,").F(std::fabs(s), 8, 0).A(" ,CCLW");
  } else {
    l.A("SPINDL/ OFF");
  }
  R.apt->line(l);
}

// Step C: coolant by its NCI code; other codes write nothing.
void coolant(Run& R, double c) {
  constexpr std::array<const char*, 3> kCoolant = {"COOLNT/ FLOOD", "COOLNT/ MIST", "COOLNT/ THRU"};
  for (std::size_t k = 0; k < kCoolant.size(); ++k)
    if (c == static_cast<double>(k + 1)) R.apt->line(kCoolant[k]);
}

// A number typed in free format: the first item of the answer.
bool freeNumber(std::string_view answer, double& v) {
  std::size_t b = answer.find_first_not_of(" \t");
  if (b == std::string_view::npos) return false;
  std::size_t e = answer.find_first_of(" \t,", b);
  std::string item(answer.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
  if (item.find_first_of("0123456789") == std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtod(item.c_str(), &end);
  return end == item.c_str() + item.size() && errno == 0 && std::isfinite(v) &&
         item.find_first_of("xXnNiIpP") == std::string::npos;
}

// Step D: the tool length. In prompt mode it is asked for each load; blank
// answers are passed over until a number comes. False (the run stopped)
// when the console input ends first.
bool toolLength(Run& R) {
  if (!R.cfg.prompt) return true;
  Line prompt;
  prompt.A(" Enter tool ").A(word(R, 4)).A(" SET LENGTH: ");
  R.con->write(prompt);
  std::string answer;
  for (;;) {
    if (!R.con->readLine(answer)) {
      R.con->line("");
      CNVERR(R, Err::kToolLenEnd);
      R.stop = Stop::kFatal;
      return false;
    }
    if (answer.find_first_not_of(" \t") == std::string::npos) continue;
    double v;
    if (freeNumber(answer, v)) {
      R.cfg.toolLen = v;
      return true;
    }
    R.con->line(freeForm("TOOL LENGTH MUST BE A NUMBER"));
    R.con->write(prompt);
  }
}

// Step E: the load statement; the tool loaded is P4 cut to a whole number.
void load(Run& R, bool manual) {
  const double* P = R.rec.p;
  AptLine l(R);
  l.A("LOAD/ TOOL,").F(P[4], 5, 0);
  if (manual)
    l.A(",ADJUST,").F(P[6], 5, 0).A(",MANUAL");
  else
    l.A(",LENGTH,").F(R.cfg.toolLen, 8, 4).A(",ADJUST,").F(P[6], 5, 0);
  R.apt->line(l);
  // A usable P4 is below 1E9 in magnitude (the reader refuses more), so it fits 32 bits.
  R.st.tool = static_cast<std::int32_t>(std::trunc(P[4]));
}

void cutter(Run& R) {
  AptLine l(R);
  l.A("CUTTER/").F(R.st.cutDia, 9, 4).A(", 0.0");
  R.apt->line(l);
  l.clear();
  l.A("TPRINT/").A(R.st.tprint.view());
  APTTEXT(R, l);
}

// The values every tool load uses: tool, adjust register, spindle and the
// tool-change position.
constexpr std::uint32_t kLoadValues = bit(4) | bit(6) | bit(8) | bits(11, 13);

// Console answer cut to its field or blank-padded.
template <int N>
void askText(Run& R, std::string_view prompt, Text<N>& t) {
  std::string answer;
  ASK(R, prompt, answer);
  t.set(answer);
}

// "SEQNO/" or "FROM/" text: blank writes the record's own numbers, a text
// that begins with N (NONE) writes nothing, any other text is written.
enum class Say { kNumbers, kNothing, kText };
Say says(const Text<kTextLen>& t) {
  if (t.blank()) return Say::kNumbers;
  if (t.c[0] == 'N' || t.c[0] == 'n') return Say::kNothing;
  return Say::kText;
}

// The SEQNO/ or FROM/ statement of the program start: offered on the
// console in prompt mode, then written with the record's numbers, left out,
// or written with the text of the configuration or the answer.
void startStatement(Run& R, const AptLine& nums, std::string_view keyword, std::string_view prompt,
                    Text<kTextLen>& answer) {
  if (R.cfg.prompt) {
    R.con->line(Line().A(" ").A(nums.str()));
    askText(R, prompt, answer);
  }
  switch (says(answer)) {
    case Say::kNumbers:
      R.apt->line(nums);
      break;
    case Say::kNothing:
      break;
    case Say::kText:
      R.apt->line(Line().A(keyword).A(answer.view()));
      break;
  }
  R.con->line("");
}

}  // namespace

// Step B: rapid to the tool-change position p, given in tool-plane
// coordinates; the tool axis is the plane axis, written with the point
// when the postprocessor holds another and always by record 1000.
void TLMOVE(Run& R, const Vec3& p, bool withAxis) {
  R.apt->line("RAPID");
  R.st.axis = PLNAXS(R.st);
  R.st.outPt = TRANSF(p, R.st.comb);
  if (withAxis)
    GOTO6(R, R.st.outPt, R.st.axis);
  else
    GOTOTA(R, R.st.outPt, R.st.axis);
  R.st.lastPos = p;
}

// ---------------------------------------------------------------- 1001

void REC1001(Run& R) {
  if (!READP(R)) return;
  CNVCFG& c = R.cfg;
  std::uint32_t need = kLoadValues;
  if (c.prompt || c.seqno.blank()) need |= bits(2, 3);
  if (c.prompt || c.home.blank()) need |= bits(14, 16);
  if (!NEED(R, need)) return;
  const double* P = R.rec.p;
  AptLine l(R);

  if (c.prompt) {
    R.con->line("");
    l.A(" MasterCAM Program ID = ").A(word(R, 1));
    R.con->line(l);
    askText(R, " Enter or Enter Numeric Program ID: ", c.progId);
    R.con->line("");
    l.clear();
    l.A(" MasterCAM PARTNO TEXT = ").A(R.st.nciName.view());
    R.con->line(l);
    askText(R, " Enter or Enter PARTNO Text: ", c.partno);
    R.con->line("");
    askText(R, " Enter CONFIGURATION File Name: ", c.machine);
    askText(R, " Enter Program Units (INCHES/MM): ", c.unitsIn);
    askText(R, " Enter Output Units (INCHES/MM): ", c.unitsOut);
  }

  // A blank program ID is the NCI program number as the reader wrote it;
  // a blank PARTNO text is the NCI file name.
  Text<6> id = c.progId;
  if (id.blank()) id.set(word(R, 1).substr(0, 6));
  const Text<kTextLen>& partno = c.partno.blank() ? R.st.nciName : c.partno;
  l.clear();
  l.A("PARTNO ").A(id.view()).A(partno.view());
  APTTEXT(R, l);
  l.clear();
  l.A("MACHIN/ ").A(c.machine.view()).A(",UNITS,").A(c.unitsIn.view()).A(",OUT,").A(c.unitsOut.view());
  R.apt->line(l);
  R.apt->line("MULTAX/ ON");

  if (c.prompt) {
    R.con->line("");
    askText(R, " Enter or Insert an APT Syntax", c.aptLine);
  }
  if (c.aptLine.c[0] != ' ') R.apt->line(c.aptLine.view());
  l.clear();
  l.A("$$ MATERIAL: ").A(R.st.material.view());
  R.apt->line(l);

  AptLine nums(R);
  nums.A("SEQNO/ ").F(P[2], 9, 0).A(",INCR,").F(P[3], 9, 0);
  if (c.prompt) R.con->line("");
  startStatement(R, nums, "SEQNO/ ", " Enter , Enter NONE or Enter SEQNO/ ", c.seqno);
  nums.clear();
  nums.A("FROM/").F(P[14], 11, 5).A(",").F(P[15], 11, 5).A(",").F(P[16], 11, 5);
  startStatement(R, nums, "FROM/ ", " Enter , Enter NONE or Enter FROM/ ", c.home);

  cutter(R);
  if (!toolLength(R)) return;
  load(R, false);
  spindle(R, P[8]);
  TLMOVE(R, {P[11], P[12], P[13]}, false);
}

// ---------------------------------------------------------------- 1002, 1000

void REC1002(Run& R) {
  if (!READP(R) || !NEED(R, bit(4))) return;
  const double* P = R.rec.p;
  if (P[4] == static_cast<double>(R.st.tool)) return;
  if (!NEED(R, kLoadValues | bit(10))) return;
  cutter(R);
  if (!toolLength(R)) return;
  load(R, false);
  spindle(R, P[8]);
  TLMOVE(R, {P[11], P[12], P[13]}, false);
  coolant(R, P[10]);
}

void REC1000(Run& R) {
  if (!READP(R) || !NEED(R, bit(4))) return;
  const double* P = R.rec.p;
  if (P[4] == static_cast<double>(R.st.tool)) return;
  if (!NEED(R, kLoadValues | bit(10))) return;
  load(R, true);
  spindle(R, P[8]);
  TLMOVE(R, {P[11], P[12], P[13]}, true);
  coolant(R, P[10]);
}

// ---------------------------------------------------------------- 1013, 1014, 1027

void REC1013(Run& R) {
  if (!READP(R) || !NEED(R, bit(2) | bits(6, 8))) return;
  const double* P = R.rec.p;
  R.st.cutDia = P[2];
  R.apt->line("$$ TOOL PLANE ORIGIN /");
  AptLine l(R);
  l.A("$$").F(P[6], 12, 5).A(",").F(P[7], 12, 5).A(",").F(P[8], 12, 5);
  R.apt->line(l);
}

void REC1014(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 9))) return;
  const double* P = R.rec.p;
  R.apt->line("$$ TOOL PLANE VIEW / MATRIX");
  // The rotation is given by columns; the comment shows it row by row.
  for (int row = 1; row <= 3; ++row) {
    AptLine l(R);
    l.A("$$").X(6).F(P[row], 12, 5).F(P[row + 3], 12, 5).F(P[row + 6], 12, 5);
    R.apt->line(l);
  }
  R.st.view = {P[1], P[2], P[3], P[4], P[5], P[6], P[7], P[8], P[9], 0.0, 0.0, 0.0};
  // The new view takes effect with the next work-coordinate record.
}

void REC1027(Run& R) {
  if (!READP(R) || !NEED(R, bits(1, 12))) return;
  const double* P = R.rec.p;
  R.apt->line("$$ WORK COORDINATE SYSTEM / MATRIX");
  for (int row = 1; row <= 3; ++row) {
    AptLine l(R);
    l.A("$$").X(6).F(P[row], 12, 5).F(P[row + 3], 12, 5).F(P[row + 6], 12, 5).F(P[row + 9], 12, 5);
    R.apt->line(l);
  }
  R.st.work = {P[1], P[2], P[3], P[4], P[5], P[6], P[7], P[8], P[9], P[10], P[11], P[12]};
  // A tool-plane point goes through the view first, then the work system.
  R.st.comb = MMATRX(R.st.work, R.st.view);
  // An element that is exactly zero carries no sign into the output.
  for (double& v : R.st.comb) v += 0.0;
}

// ---------------------------------------------------------------- 1020, 1050

void REC1020(Run& R) {
  if (!READRAW(R)) return;
  // The material name follows the 13th comma; its own commas are blanks.
  int commas = 0, from = R.rawLen;
  for (int i = 0; i < R.rawLen; ++i) {
    if (R.raw[i] == ',' && ++commas == 13) {
      from = i + 1;
      break;
    }
  }
  char text[kLineLen];
  int n = 0;
  for (int i = from; i < R.rawLen; ++i) text[n++] = R.raw[i] == ',' ? ' ' : R.raw[i];
  R.st.material.set(std::string_view(text, static_cast<std::size_t>(n)));
}

void REC1050(Run& R) {
  if (!READRAW(R)) return;
  // The file name without its folders.
  int from = 0;
  for (int i = 0; i < R.rawLen; ++i)
    if (R.raw[i] == '\\' || R.raw[i] == '/') from = i + 1;
  R.st.nciName.set(std::string_view(R.raw + from, static_cast<std::size_t>(R.rawLen - from)));
}

void RECREAD(Run& R) { READP(R); }

}  // namespace zem::cnv
