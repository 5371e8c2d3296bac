// Text records, the end-of-program record 1003 and the report of record
// codes the converter does not know. The text records read their second
// line raw: it is copied, not split.
#include <string>

#include "converter/cnv.h"

namespace zem::cnv {

namespace {

std::string_view rawText(const Run& R) { return {R.raw, static_cast<std::size_t>(R.rawLen)}; }

// The statements whose line the postprocessors keep as text, and join to
// the next line when column 72 holds "$".
constexpr std::string_view kPostTextWords[] = {"PARTNO", "PPRINT", "TPRINT", "IPRINT",
                                               "DPRINT", "DISPLY", "PLABEL", "INSERT"};
constexpr std::size_t kJoinColumn = 72;

}  // namespace

void APTTEXT(Run& R, std::string_view line) {
  bool text = false;
  for (std::string_view w : kPostTextWords) text = text || line.substr(0, 6) == w;
  if (!text || line.size() < kJoinColumn || line[kJoinColumn - 1] != '$') {
    R.apt->line(line);
    return;
  }
  std::string fixed(line);
  fixed[kJoinColumn - 1] = ' ';
  CNVERR_NOAPT(R, Err::kTextDollar, line.substr(0, 6));
  R.apt->line(fixed);
}

// 1005, 1006, 1007, 1052: the text is an APT line of its own (a blank line
// gives an empty APT line).
void RECTEXT(Run& R) {
  if (!READRAW(R)) return;
  APTTEXT(R, rawText(R));
}

void REC1008(Run& R) {
  if (!READRAW(R)) return;
  Line l;
  l.A("DISPLY/").A(rawText(R));
  APTTEXT(R, l);
}

// 1051, 1053: the text as an APT comment.
void RECNOTE(Run& R) {
  if (!READRAW(R)) return;
  Line l;
  l.A("$$").A(rawText(R));
  R.apt->line(l);
}

// 20001: the text of the next TPRINT/, commas turned into blanks.
void REC20001(Run& R) {
  if (!READRAW(R)) return;
  char text[kLineLen];
  for (int i = 0; i < kLineLen; ++i) text[i] = R.raw[i] == ',' ? ' ' : R.raw[i];
  R.st.tprint.set(std::string_view(text, kTextLen));
}

void RECRAW(Run& R) { READRAW(R); }

// 1003: optional return home, END and FINI; the run ends here and the rest
// of the NCI file is not read.
void REC1003(Run& R) {
  if (!READP(R)) return;
  if (R.cfg.prompt) {
    R.con->line("");
    std::string answer;
    ASK(R, " Return tool to Home position (Y/N):", answer);
    R.cfg.goHome = !answer.empty() && answer[0] == 'Y';
  }
  if (R.cfg.goHome && NEED(R, bits(1, 3))) {
    const double* P = R.rec.p;
    TLMOVE(R, {P[1], P[2], P[3]}, false);
  }
  R.apt->line("END");
  R.apt->line("FINI");
  R.stop = Stop::kDone;
}

// A record code without a handler: its line is shown in the status file
// and counted as an error; the run goes on.
void RECUNDF(Run& R) {
  if (!READRAW(R)) return;
  Line l;
  for (int i = 0; i < 72; ++i) l.A("-");
  R.sta->line(l);
  l.clear();
  l.A("GCODE: ").I(R.st.code, 6);
  R.sta->line(l);
  l.clear();
  l.A("DATA: ").A(std::string_view(R.raw, kLineLen));
  R.sta->line(l);
  R.sta->line("ERROR *** UNDEFINED NCI GCODE ");
  ++R.errors;
}

}  // namespace zem::cnv
