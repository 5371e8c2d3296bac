// The run header: the two banner lines framed in the listing and repeated on
// the console once the NC file is open, and with SET/FNAME,ON the signature
// comment at the head of the NC program. As a documentation topic (LEVEL)
// the postprocessor's specification screen: the machine kind, who prepared
// it, its revision history and the standard its vocabulary follows.

#include <array>

#include "core/kernel/bannertexts.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/output/output.h"

namespace zem {

namespace {

constexpr std::string_view kFrame = "--------------------------------------------------------------------------";
static_assert(kFrame.size() == 74);

// The signature between the comment delimiters: the product family, the
// maker's web address and telephone number.
constexpr std::string_view kSignature = "ZEMLOT POSTPROCESSOR WWW.VARNIC.EXAMPLE 5550100";
static_assert(kSignature.size() == 47);

// The specification screen: the title page, the revision history, and the
// standard the vocabulary follows. Line 31 (33 on the head-head machine) and
// the last line are form feeds: a printer of the screen starts a new page
// there. The head-head machine's history has three more revisions, in place
// of the blank line that ends the others'.
// clang-format off
constexpr std::string_view kTitlePage[] = {
  "              NC POSTPROCESSOR SPECIFICATION ",
  " ",
  "                 Hortizontal Machining Center",
  " ",
  "                        prepared by ",
  " ",
  "                  Varnic Postprocessor Services",
  "            NC postprocessors for 5-axis machining centres",
  "                       www.varnic.example",
  " ",
  "                     support@varnic.example",
  "                      telephone 555-0100",
  " ",
  "                      October 23,2017 ",
  " ",
  "UPDATE DATE       AUTHOR REASON",
  "------------------------------------------------------",
  "0001   03/21/2011 Added SYNDEF feature redesign PPMACH",
  "0002   09/09/2011 Added complete Register definitions A-Z",
  "0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH",
  "0004   01/31/2012 Bullit proof finding configuration file",
  "0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI",
  "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...  ",
  "0007   12/25/2012 Check WINDUP for B-axis limit exceeded",
  "0008   03/03/2013 Added B-Axis Clamping",
  "28OCT13 Add M10 - M22 general use registers",
  "290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros",
  "0009   03/03/2013 Added format 8 to PUTNC",
  "30SEP13 Force output of F1 feed rate after G93",
};
constexpr std::string_view kEndOfHistory[] = {""};
constexpr std::string_view kHeadRevisions[] = {
  "27JUL18 Add Circular Interp in G18,G19 Planes for ADRIVE",
  "27JUL18 Add XPANDed cycles support for ADRIVE",
  "27JUL18 Corrected CUTCOM & CUTCF variables to CDC & CDCF",
};
constexpr std::string_view kStandard[] = {
  "\f",
  "Postprocessor vocabulary and syntax is based on and",
  "complies with the ANSI X3.37-199X Standard (June 30,1992)",
  "for APT programming language Working draft published as",
  "X3J7/55-323-06-92",
  "\f",
};
// clang-format on
static_assert(kTitlePage[16].size() == 54);

// One screen from its parts.
template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<std::string_view, A + B + C> screen(const std::string_view (&a)[A], const std::string_view (&b)[B],
                                                          const std::string_view (&c)[C]) {
  std::array<std::string_view, A + B + C> out{};
  std::size_t n = 0;
  for (std::string_view s : a) out[n++] = s;
  for (std::string_view s : b) out[n++] = s;
  for (std::string_view s : c) out[n++] = s;
  return out;
}
constexpr auto kSpecification = screen(kTitlePage, kEndOfHistory, kStandard);
constexpr auto kSpecificationHead = screen(kTitlePage, kHeadRevisions, kStandard);
static_assert(kSpecification.size() == 36 && kSpecificationHead.size() == 38);

// The three-axis machine's specification screen.
// clang-format off
constexpr std::string_view kSpecificationThreeAxis[] = {
  "              NC POSTPROCESSOR SPECIFICATION",
  "",
  "                 Vertical Machining Center",
  "",
  "                       July 29,2006",
  "",
  "UPDATE  MODULE  REASON",
  "------------------------------------------------------",
  "0001   03/21/2011 Added SYNDEF feature redesign PPMACH",
  "0002   09/09/2011 Added complete Register definitions A-Z",
  "0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH",
  "0004   01/31/2012 Bullit proof finding configuration file",
  "0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI",
  "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...",
  "0007   01/02/2013 Changed (LL) to (L1) in PPCYCL",
  "0008   01/03/2013 Add CIRCLE Radius programming in PPCYCL",
  "28OCT13 Add M10 - M22 general use registers",
  "290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros",
  "02SEP13 Widened PUTNC number buffer for the leading zero",
  "10DEC13 Fixed SET/ORIGIN,n to work for FADAL config",
  "14DEC14 Add SET/CYCLE,MODAL,(ON/OFF) for CYCLE modality",
  "22NOV14 Added SPINDL/LOCK syntax and SET/NOSPIN,WARNG,OFF",
  "\f",
  "Postprocessor vocabulary and syntax is based on and",
  "complies with the ANSI X3.37-199X Standard (June 30,1992)",
  "for APT programming language Working draft published as",
  "X3J7/55-323-06-92",
  "\f",
};
// clang-format on
static_assert(std::size(kSpecificationThreeAxis) == 28);
static_assert(kSpecificationThreeAxis[7].size() == 54);

// The turning centre's screen.
// clang-format off
constexpr std::string_view kSpecificationLathe[] = {
  "              NC POSTPROCESSOR SPECIFICATION ",
  "",
  "                 Horizontal Turning Center",
  "",
  "                        prepared by ",
  "",
  "                        Varnic Software",
  "                        NC postprocessors for the shop floor",
  "                        www.varnic-nc.example",
  "",
  "                        support@varnic-nc.example",
  "                        (555) 010-4477",
  "",
  "                       July 29,2006 ",
  "",
  "UPDATE DATE       AUTHOR REASON",
  "------------------------------------------------------",
  "0001   03/21/2011 Added SYNDEF feature redesign PPMACH",
  "0002   09/09/2011 Added complete Register definitions A-Z",
  "0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH",
  "0004   01/31/2012 Bullit proof finding configuration file",
  "0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI",
  "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...  ",
  "0007   12/27/2012 Converted to Salquin from Tovrick",
  "\f",
  "Postprocessor vocabulary and syntax is based on and",
  "complies with the ANSI X3.37-199X Standard (June 30,1992)",
  "for APT programming language Working draft published as",
  "X3J7/55-323-06-92",
  "\f",
};
// clang-format on
static_assert(std::size(kSpecificationLathe) == 30);
static_assert(kSpecificationLathe[16].size() == 54);

// The title line of the run header: the entry's first banner line, or a name
// in its field followed by the machine's title.
Text<80> titleLine(const Run& r) {
  const BannerTexts& t = r.prog->texts;
  if (t.headerSource == TitleSource::Banner) return r.ch.BANNR1;
  // The name in its field; a longer name is shown whole.
  const Text<12>& name = t.headerSource == TitleSource::CfgName ? r.ch.CFGNAM : r.ch.EXENAM;
  Line l;
  const std::string_view n = name.trim();
  l.A(n).X(t.nameWidth - static_cast<int>(n.size())).A(t.headerTitle);
  return Text<80>(l.str());
}

// The signature comment: the opening delimiter up to its first blank, the
// signature, the six characters of the closing one, in an 80-character line.
void signature(Run& r) {
  std::string_view open = r.ch.COMOPN.sv();
  if (std::size_t b = open.find(' '); b != std::string_view::npos) open = open.substr(0, b);
  Line l;
  const std::string_view own = r.prog->texts.signature;
  l.A(open).A(own.empty() ? kSignature : own).A(r.ch.COMCLS.sv());
  const Text<80> line(l.str());
  // The line, or the first block after it, is number 1.
  r.reg.preset(RN_N1, 1.0);
  if (r.fl.LSQCOM)
    TXTOUT(r, 1, line.sv());
  else
    r.f.nc.line(line.sv());
}

}  // namespace

void PPHEDR(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{H, kSpecification}, {D, kSpecificationHead}, {T, kSpecificationThreeAxis}, {S, kSpecificationLathe}});
    return;
  }
  r.lst(kFrame);
  if (std::string_view notice = r.prog->texts.headerNotice; !notice.empty()) {
    r.lst(notice);
    r.con_(notice);
  }
  const Text<80> title = titleLine(r);
  r.lst(title.sv());
  r.con_(title.sv());
  r.lst(r.ch.BANNR2.sv());
  r.con_(r.ch.BANNR2.sv());
  r.lst(kFrame);
  if (r.fl.LFNAME) signature(r);
}

}  // namespace zem
