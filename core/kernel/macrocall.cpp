// Statements the part program brings with it: CALL/ reads a macro file of
// APT statements in place of the part program until its TERMAC, with the
// call's parameters put into its statements; user syntax turns a statement
// that matches a configured pattern into the configured output line.

#include <cstring>
#include <string>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/looprules.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/kernel/stages.h"
#include "core/output/config.h"

namespace zem {

namespace {

constexpr int kNameChars = 8;    // characters of a macro file name taken from CALL/
constexpr int kPathChars = 256;  // characters of a macro file path
constexpr int kCardText = 120;   // positions of CARD a statement fills

// A name that would reach outside the macro folder is no macro name.
bool safeName(std::string_view n) {
  return n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
         n.find(':') == std::string_view::npos && n.find("..") == std::string_view::npos;
}

// ---------------------------------------------------------------- parameters

// The parameter of that name (its first 6 characters), or nullptr.
const MacroParam* findParam(const MacroCall& mc, const Text<16>& word) {
  const Text<6> name(word.sub(1, 6));
  for (int i = 1; i <= mc.NMP; ++i)
    if (mc.p[i].name == name.sv()) return &mc.p[i];
  return nullptr;
}

// Appends the name/value pairs from word 3 on to the parameter table; with
// `list`, each goes to the listing. The defaults of a macro file only fill
// in what the call left out: a name the table holds keeps its value.
void addPairs(Run& r, bool list, bool defaults = false) {
  Params& st = r.st;
  MacroCall& mc = r.loop.mcall;
  const int pairs = (st.NPARAM - 2) / 2;
  bool dropped = false;
  for (int i = 0; i < pairs; ++i) {
    const int wn = 3 + 2 * i, wv = wn + 1;
    if (defaults && findParam(mc, st.WORD[wn])) continue;
    if (mc.NMP >= kMacroParams) {
      dropped = true;
      break;
    }
    MacroParam& p = mc.p[++mc.NMP];
    p.name.set(st.WORD[wn].sub(1, 6));
    p.text = st.WORD[wv];
    p.numeric = st.LNUM[wv];
    p.value = p.numeric ? st.PARAM[wv] : 0.0;
    if (!list) continue;
    Line l;
    l.A(p.name.sv()).A(" = ");
    if (p.numeric)
      l.F(p.value, 10, 4);
    else
      l.A(p.text.trim());  // a word value is listed as it stands
    r.lst(l);
  }
  // The table holds 16 parameters; the rest of the statement is dropped.
  if (dropped) error(r, Msg::WrongParameterCount, st.ISN);
}

// The parameter's value as text: no trailing blanks and no final point
// (the number 2. is written 2).
std::string_view valueText(const MacroParam& p) {
  std::string_view t = p.text.trim();
  if (!t.empty() && t.back() == '.') t.remove_suffix(1);
  return t;
}

// A PLABEL text: the first occurrence of each name in CARD becomes its value;
// after a replacement the text's apostrophes become double quotes.
void substituteText(Run& r) {
  MacroCall& mc = r.loop.mcall;
  char* card = r.st.CARD.c;
  const bool trace = r.prog->loop.plabelTrace;
  auto traceLine = [&](std::string_view label, std::size_t n) {
    Line l;
    l.A(label).I(static_cast<long long>(n), 4);
    r.lst(l);
  };
  for (int i = 1; i <= mc.NMP; ++i) {
    const std::string_view name = mc.p[i].name.trim();
    if (name.empty()) continue;
    const std::string_view text(card, kCardText);
    const std::size_t at = text.find(name);
    if (trace) {
      // Where the parameter's name stands and how long its value is.
      traceLine("<<< Q = ", name.size());
      traceLine("<<< J = ", at == std::string_view::npos ? 0 : at + 1);
      if (at != std::string_view::npos) {
        traceLine("<<< K = ", mc.p[i].text.trim().size());
        traceLine("<<< Q2 = ", at + 1 + name.size());
      }
    }
    if (at == std::string_view::npos) continue;
    const std::string_view value = valueText(mc.p[i]);
    char rest[kCardText];
    const std::size_t restFrom = at + name.size();
    const std::size_t restLen = kCardText - restFrom;
    std::memcpy(rest, card + restFrom, restLen);
    std::size_t p = at;
    for (char c : value)
      if (p < kCardText) card[p++] = c;
    for (std::size_t k = 0; k < restLen && p < kCardText; ++k) card[p++] = rest[k];
    while (p < kCardText) card[p++] = ' ';
    if (r.prog->loop.plabelQuoteFix)
      for (int k = 0; k < 80; ++k)
        if (card[k] == '\'') card[k] = '"';
  }
  if (trace) {
    Line l;
    l.A("<<<").A(std::string_view(card, kCardText));
    r.lst(l);
  }
}

// Every word that is a parameter name becomes the parameter's value.
void substituteWords(Run& r) {
  Params& st = r.st;
  MacroCall& mc = r.loop.mcall;
  for (int k = 1; k <= st.NPARAM && k <= kMaxWords; ++k) {
    if (st.LNUM[k]) continue;
    for (int i = 1; i <= mc.NMP; ++i) {
      const MacroParam& p = mc.p[i];
      if (p.name.blank() || !(st.WORD[k] == p.name.sv())) continue;
      st.WORD[k] = p.text;
      st.LNUM[k] = p.numeric;
      if (p.numeric) st.PARAM[k] = p.value;
      break;
    }
  }
}

// ---------------------------------------------------------------- CALL/ and TERMAC

void endCall(Run& r) {
  MacroCall& mc = r.loop.mcall;
  r.st.ISN = mc.savedIsn;
  r.f.cfg.close();
  r.f.src = &r.f.apt;
  mc.active = false;
}

[[noreturn]] void macroNotFound(Run& r, std::string_view path) {
  report(r, Msg::MacroFileNotFound, Text<kPathChars>(path).sv());
  report(r, Msg::RunAborted);
  PAWS(r);
  throw RunStop{kExitFatal};
}

void callMacro(Run& r) {
  Params& st = r.st;
  MacroCall& mc = r.loop.mcall;
  if (mc.active) {
    // Calls do not nest: the running macro file is read on.
    error(r, Msg::InvalidSyntax, st.ISN);
    report(r, Msg::NestedCall);
    return;
  }
  std::string path;
  if (!macroFile(r, path) || !fileExists(path) || !r.f.cfg.open(path)) macroNotFound(r, path);

  mc.savedIsn = st.ISN;
  st.ISN = 0;
  r.f.src = &r.f.cfg;
  mc.active = true;
  mc.NMP = 0;
  addPairs(r, r.prog->loop.macroListParams);
}

}  // namespace

bool macroFile(Run& r, std::string& path) {
  const Params& st = r.st;
  // The folder of the macro files ends with its separator.
  std::string folder;
  std::string_view dir = r.ch.MACDIR.trim();
  if (dir.empty()) {
    folder = std::string(r.ch.INSDIR.trim()) + "Zemlot/cfg/";
  } else {
    if (dir.back() != '/' && dir.back() != '\\' && dir.size() < static_cast<std::size_t>(r.ch.MACDIR.size())) {
      r.ch.MACDIR.at(static_cast<int>(dir.size()) + 1) = '/';
      dir = r.ch.MACDIR.trim();
    }
    folder = std::string(dir);
  }

  std::string_view name = st.NPARAM >= 2 ? st.WORD[2].sub(1, kNameChars) : std::string_view{};
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  path = folder + std::string(name) + ".MAC";
  // A path longer than its field is no macro file: cut, it would name another.
  const bool fits = path.size() <= static_cast<std::size_t>(kPathChars);
  return fits && !name.empty() && safeName(name);
}

namespace {

// ---------------------------------------------------------------- user syntax

// The capture number of a pattern word "&n" (1 to 12), or 0.
int captureNumber(const Text<16>& w) {
  std::string_view d = w.trim().substr(1);
  if (d.empty() || d.size() > 2) return 0;
  int n = 0;
  for (char c : d) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

bool userSyntax(Run& r) {
  Params& st = r.st;
  const int entries = r.is.NSYN < kMaxSyntax ? r.is.NSYN : kMaxSyntax;
  for (int i = 1; i <= entries; ++i) {
    const Text<80>& pattern = r.mac.SYNFRM[i];
    int nw = 0;
    // The major word first: most statements stop here, before the whole
    // pattern is taken apart; most already at the major word's first
    // character (the pattern's first one that is no blank or parenthesis
    // within the 72 columns RCSV reads; a pattern that starts with a
    // separator or "$$" has the empty word, read as ".").
    {
      // (A look at each character up to it: most patterns start with
      // their word, and every statement asks every pattern.)
      const std::string_view ps = pattern.sub(1, 72);
      std::size_t at = 0;
      while (at < ps.size() && (ps[at] == ' ' || ps[at] == '(' || ps[at] == ')')) ++at;
      const bool empty = at == ps.size() || ps[at] == '/' || ps[at] == ',' ||
                         (ps[at] == '$' && at + 1 < ps.size() && ps[at + 1] == '$');
      if ((empty ? '.' : ps[at]) != st.WORD[1].at(1)) continue;
      // The letters that follow it stand in the word as they stand in the
      // pattern (up to the first other character): a statement whose word
      // differs in one of them is no match either.
      bool other = false;
      for (std::size_t j = 1; !empty && j < 16 && at + j < ps.size() && ps[at + j] >= 'A' && ps[at + j] <= 'Z'; ++j) {
        if (ps[at + j] != st.WORD[1].c[j]) {
          other = true;
          break;
        }
      }
      if (other) continue;
      bool lnum1[2];
      Text<16> word1[2];
      double param1[2];
      RCSV(pattern.sv(), nw, lnum1, word1, param1, 1);
      if (!(st.WORD[1] == word1[1].sv())) continue;
    }
    bool lnum[kMaxWords + 1];
    Text<16> word[kMaxWords + 1];
    double param[kMaxWords + 1];
    RCSV(pattern.sv(), nw, lnum, word, param, kMaxWords);
    // A statement with more words than its pattern has words no pattern
    // position takes: no match.
    if (st.NPARAM > nw) continue;

    double captured[13];
    bool taken[13] = {};
    bool match = true;
    for (int k = 2; k <= st.NPARAM && match; ++k) {
      if (word[k].at(1) == '&') {
        const int n = captureNumber(word[k]);
        if (n == 0) {
          configError(r, Msg::InvalidSyndefParameter, word[k].sv());
        }
        if (!st.LNUM[k]) match = false;
        captured[n] = st.PARAM[k];
        taken[n] = true;
      } else if (!(st.WORD[k] == word[k].sv())) {
        match = false;
      }
    }
    if (!match) continue;
    for (int n = 1; n <= 12; ++n)
      if (taken[n]) r.geo.MACVAL[n] = captured[n];
    PAROUT(r, r.mac.SYNTO[i]);
    NCOUT(r);
    return true;
  }
  return false;
}

}  // namespace

bool macroStage(Run& r) {
  Params& st = r.st;
  MacroCall& mc = r.loop.mcall;
  const Text<16>& w = st.WORD[1];

  // A default line: NAME = MACRO/ name, value, ... It names the parameters
  // themselves, so nothing in it is replaced by the call's values.
  const bool defaults = st.NPARAM >= 2 && st.WORD[2].starts("MACRO") && !w.starts("CALL") &&
                        !(w.starts("TERMAC") && mc.active);

  // Inside a macro file the parameters are put in first.
  if (mc.active && st.NPARAM >= 2 && !defaults) {
    if (st.WORD[1].starts("PLABEL") && st.CARD.at(2) == '"')
      substituteText(r);
    else
      substituteWords(r);
  }

  if (w.starts("CALL")) {
    callMacro(r);
    return true;
  }
  if (w.starts("TERMAC") && mc.active) {
    endCall(r);
    return true;
  }
  if (defaults) {
    addPairs(r, false, true);
    return true;
  }
  // A coordinate-system statement is ignored, also when a parameter made it one.
  if (w.starts("CSYS")) return true;
  return userSyntax(r);
}

bool endOfSource(Run& r) {
  if (!r.loop.mcall.active) return false;
  // A macro file without TERMAC: its end ends the call, and the part program
  // is read on rather than dropped.
  warn(r, Msg::ReadPastEnd, r.st.ISN);
  r.lstSta(" %%% MACRO FILE ENDED WITHOUT TERMAC");
  endCall(r);
  return true;
}

}  // namespace zem
