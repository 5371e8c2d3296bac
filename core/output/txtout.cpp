// Text lines of the NC program (comments, headers, literal macro lines) with
// the optional skip and sequence number a block would get, and the SEQNO
// statement that switches and sets the sequence numbers.

#include <cstring>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/kernel/run.h"
#include "core/output/output.h"

namespace zem {

namespace {

constexpr std::string_view kSixBlanks = "      ";

void put(Run& r, char c) {
  if (r.is.NCP >= 1 && r.is.NCP <= kBlockCap) r.blk.NCBUF[r.is.NCP] = c;
  if (r.is.NCP <= kBlockCap) ++r.is.NCP;
}

}  // namespace

void TXTOUT(Run& r, int level, std::string_view text) {
  if (!r.f.nc.isOpen()) {
    r.lst(kNotWritten);
    return;
  }
  // The prefix is built in the block buffer like the front of a block.
  r.is.NCP = 1;
  if (r.fl.LOPSKP) put(r, '/');
  if (const Reg* n1 = r.reg.slot(RN_N1); r.fl.LSEQNO && n1 && n1->REGLTR.at(1) != ' ') {
    std::string_view a = n1->REGLTR.sv();
    for (std::size_t i = 0; i < a.size() && a[i] != ' '; ++i) put(r, a[i]);
    PUTNC(r, r.reg.idx(RN_N1));
    if (r.fl.LBLANK) put(r, ' ');
  }
  int np = r.is.NCP - 1;
  if (np > kBlockCap) np = kBlockCap;

  if (std::size_t z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
  if (text.size() > 80) text = text.substr(0, 80);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

  Line l;
  l.A(std::string_view(r.blk.NCBUF + 1, static_cast<std::size_t>(np))).A(text);
  r.f.nc.line(l);
  if (level >= 2) r.lst(l);
  if (level >= 3) r.sta(l);

  nextSeqno(r);
  std::memset(r.blk.NCBUF + 1, ' ', static_cast<std::size_t>(np));
  r.is.NCP = 0;
}

void PPSEQN(Run& r) {
  Params& st = r.st;
  auto invalid = [&]() { error(r, Msg::InvalidSyntax, st.ISN, kSixBlanks); };
  if (st.NPARAM < 2) {
    invalid();
    return;
  }
  // Numbers go into the register N1: without it a SEQNO that asks for them
  // is reported, not obeyed.
  const bool numbersOn = st.LNUM[2] || (!st.WORD[2].starts("OFF") && st.WORD[2].starts("ON"));
  if (numbersOn && !statementRegister(r, RN_N1)) return;
  if (st.LNUM[2]) {
    r.rs.SEQNO = st.PARAM[2];
    r.reg.preset(RN_N1, st.PARAM[2]);
    r.fl.LSEQNO = true;
  } else if (st.WORD[2].starts("OFF")) {
    r.fl.LSEQNO = false;
  } else if (st.WORD[2].starts("ON")) {
    r.fl.LSEQNO = true;
  } else {
    invalid();
    return;
  }
  if (st.NPARAM == 2) return;
  // An increment follows only a number: SEQNO/n,INCR,m.
  if (!st.LNUM[2] || st.NPARAM == 3 || !st.WORD[3].starts("INCR") || !st.LNUM[4]) {
    invalid();
    return;
  }
  r.rs.SEQINC = st.PARAM[4];
}

}  // namespace zem
