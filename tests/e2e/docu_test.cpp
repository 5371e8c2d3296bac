// The documentation run: every screen whose lines are written out, line by
// line in every program that shows it, each an 80-character line behind 12
// blanks; the screens described rather than written out, by their length
// and the lines they must hold; and ?ALL showing every topic's screen once,
// in the order of the topic table, with the closing lines once at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "tests/support/install.h"
#include "tests/support/text.h"
#include "tests/support/unified_diff.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

// A help line on the console: 12 blanks, then the 80-character line.
std::string h(const std::string& s) {
  // The parameter is const, so the filling is done on a copy. The tables can then hold plain text,
  // and the frame is added only at the moment of comparison.
  std::string l = s;
  // This both fills and cuts. "STOP" gets 76 blanks behind it, and a text longer than 80
  // characters would lose its tail without a message. Since the line is filled anyway, trailing
  // blanks in a table row make no difference: "G2   -   Plane select " and the same text without
  // its last blank give the same line. Leading blanks do count.
  l.resize(80, ' ');
  // The result is 92 characters long for every input, the empty string included: a blank screen
  // line is expected as 92 blanks, not as an empty line.
  return std::string(12, ' ') + l;
}

// Nine lines, written without the 12 blanks that screen lines have, so they are compared as they
// stand and not through h(). Their number matters as much as their text: screen() counts back this
// many lines from the end of the console to find where the topic's own lines stop, so a line added
// or dropped here moves that border for every topic. The blank lines at the head belong to this
// block and not to the screen before it.
const Lines kClosing = {"", "", "", "", "", "  ------ END OF DOCUMENTATION ----", " Enter to close window.", "",
                        " ENTER ANY CHARACTER TO CLOSE WINDOW"};

// The screen lines of a documentation run: what comes before the closing
// lines, which must follow it exactly.
Lines screen(const Result& res) {
  // All the console output of the run is taken, so a message printed ahead of the screen would
  // count as part of the screen and show up as a difference in the caller.
  Lines con = lines(res.console);
  // A check that does not stop, because this function returns a value and the ASSERT forms of
  // GoogleTest work only in functions returning void. The failure is recorded here and the next
  // line does the leaving.
  EXPECT_GE(con.size(), kClosing.size());
  // Without this return the subtraction below would point before the first line. The caller gets
  // an empty screen and goes on to its own checks, which then report the missing lines for the
  // program and topic at hand.
  if (con.size() < kClosing.size()) return {};
  const auto body = con.end() - static_cast<long>(kClosing.size());
  // The last lines must equal the closing block exactly, in text and order. A mismatch is
  // recorded, but the lines before this point are still returned, so the screen itself is compared
  // as well.
  EXPECT_EQ(Lines(body, con.end()), kClosing);
  // When the console holds nothing but the closing block this is an empty list. That is a valid
  // result: a topic that is known but has no screen gives it.
  return Lines(con.begin(), body);
}

// ---------------------------------------------------------------- screens line by line

// A line of a screen as the program shows it, without its 12 blanks and the
// blanks that fill it to 80 characters; kOwn: a line whose wording is the
// program's own (what it says is described, not written out).
using Want = std::optional<std::string>;
// An empty optional is not the same as an empty string: "" in a table demands a blank line, while
// this value accepts any wording. The line must still be there, at that place in the screen and in
// the 12 plus 80 character frame, so such rows keep the count and position of the lines after them
// checked.
const Want kOwn = std::nullopt;
// The form feed is one character of its line and not a line break: h() makes of it 12 blanks, the
// form feed and 79 blanks. The tables below copy this constant while they are being initialised,
// and within one source file that happens in the order of definition, so it has to stay above
// them, as does the marker for free wording.
const std::string kFormFeed = "\f";

// The programs of a row: H Halvetor, D Drunmere, T Tovrick, S Salquin.
std::string programName(char c) {
  // The letters are the compact form used in the tables, where "HDT" stands for three runs. A new
  // program needs a case here before its letter can be used in a row.
  switch (c) {
    case 'H': return "Halvetor";
    case 'D': return "Drunmere";
    case 'T': return "Tovrick";
    case 'S': return "Salquin";
  }
  // Reached only when no case matched, that is for a mistyped letter in a table. The failure is
  // recorded without stopping, and the empty name returned after it lets the caller carry on with
  // the remaining letters of the row.
  ADD_FAILURE() << "no program " << c;
  return "";
}

// One row ties a topic to the exact lines of its screen. A topic has several rows where the
// programs show different screens: LEVEL has one for each of the four programs, CYCLE one for H, D
// and T and another for S. Some topics are split between this table and the outlines further down,
// as ORIGIN is, with T and S written out here and H and D outlined there. When a screen changes
// for one program only, its letter has to move to a row of its own.
struct Screen {
  // Read letter by letter up to the terminating null, so the order of the letters is only the
  // order of the runs. An empty string would run nothing and check nothing.
  const char* programs;  // every program that shows this screen for the topic
  // The bare word without the question mark, which is put in front of it when the program is run.
  const char* topic;
  std::vector<Want> lines;
};

// The specification screen's closing lines and the standard it follows.
const std::vector<Want> kStandard = {
    kFormFeed,
    "Postprocessor vocabulary and syntax is based on and",
    "complies with the ANSI X3.37-199X Standard (June 30,1992)",
    "for APT programming language Working draft published as",
    "X3J7/55-323-06-92",
    kFormFeed,
};

// The first revision lines of every specification screen.
const std::vector<Want> kFirstRevisions = {
    "0001   03/21/2011 Added SYNDEF feature redesign PPMACH",
    "0002   09/09/2011 Added complete Register definitions A-Z",
    "0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH",
    "0004   01/31/2012 Bullit proof finding configuration file",
    "0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI",
};

// The revision lines the 5-axis machines' specification screens share.
const std::vector<Want> kFiveAxisRevisions = {
    "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...  ",
    "0007   12/25/2012 Check WINDUP for B-axis limit exceeded",
    "0008   03/03/2013 Added B-Axis Clamping",
    "28OCT13 Add M10 - M22 general use registers",
    "290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros",
    "0009   03/03/2013 Added format 8 to PUTNC",
    "30SEP13 Force output of F1 feed rate after G93",
};

// The head of the 5-axis machines' specification screen, to the dashes
// above the revision lines.
const std::vector<Want> kFiveAxisHead = {
    "              NC POSTPROCESSOR SPECIFICATION ",
    "",
    "                 Hortizontal Machining Center",
    "",
    "                        prepared by ",
    "",
    "                  Varnic Postprocessor Services",
    "            NC postprocessors for 5-axis machining centres",
    "                       www.varnic.example",
    "",
    "                     support@varnic.example",
    "                      telephone 555-0100",
    "",
    "                      October 23,2017 ",
    "",
    "UPDATE DATE       AUTHOR REASON",
    std::string(54, '-'),
};

// The cycle screens' lines from the configuration's registers to the
// drilling cycles the lathe has too, and their example.
const std::vector<Want> kCycleDrilling = {
    "",
    "Effect of configuration file on CYCLE output:",
    "",
    "   Word address and format of G9,Z2,R1 & Q1 register.",
    "   Values for CYCLE type set with G9 register",
    "",
    "CYCLE effect on configuration file: ",
    "",
    "   None",
    "",
    "Syntax: ",
    "------------ ",
    "",
    "CYCLE/ ON                           - Turns last cycle",
    "       OFF                          - Turns cycle mode",
    "",
    "CYCLE/ DRILL, CLEAR, c, DEPTH, d, UPM, f",
    "              RAPTO               UPR",
    "",
    "CYCLE/ CSINK, CLEAR, c, DIAMTR, d UPM, f [,TLANGL,a]",
    "              RAPTO               UPR",
    "",
    "CYCLE/ TAP, CLEAR, c, DEPTH, d, LEAD, f",
    "            RAPTO               TPI",
    "",
    "CYCLE/ CBORE, CLEAR, c, DEPTH, d, UPM, f [,DWELL,p]",
    "              RAPTO               UPR      REV, p",
    "",
    "CYCLE/ DEEP, STEP, q, CLEAR, c, DEPTH, d, UPM, f",
    "             DECR     RAPTO               UPR",
    "",
    "CYCLE/ BRKCHP, STEP, q, CLEAR, c, DEPTH, d, UPM, f",
    "               DECR     RAPTO               UPR",
    "",
};
// Kept apart from the drilling part because each CYCLE screen puts its own lines between the two:
// the boring and milling cycles in one, the shorter list of the lathe in the other. It starts
// without a blank line, so the part placed before it has to end with one. The example can be
// followed by hand: depth 1.0 below the point's Z 0.0 gives Z-1., the clearance .06 above it gives
// R.06, and IPM, 10 gives F10.
const std::vector<Want> kCycleExample = {
    "APT example:                          Example machine code",
    "-----------                           --------------------",
    "CYCLE / DRILL, DEPTH, 1.0, CLEAR,.06, IPM, 10, ",
    "",
    "GOTO / 5.0, 7.5, 0.0       ==>  G81 X5. Y7.5 Z-1. R.06 F10",
    kFormFeed,
};

// Builds one screen out of shared and own parts, so that a line common to several programs is
// corrected in one place. It runs while the screen table is being initialised, which is why the
// shared parts must be defined above that table.
std::vector<Want> join(std::initializer_list<std::vector<Want>> parts) {
  // The parts are copied, since the elements of an initializer list are const and the same shared
  // part goes into several screens.
  std::vector<Want> all;
  // Parts follow each other with nothing put between them, so a blank line between two parts has
  // to be given as a part itself. The LEVEL row for H does this with {""}: 17 head lines, 5 and 7
  // revision lines, that one blank line and 6 lines on the standard make 36. The row for D has
  // three more revision lines in place of the blank one and comes to 38.
  for (const std::vector<Want>& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Every screen whose lines are written out, for each program that shows it.
// clang-format off
const std::vector<Screen> kScreens = {
    {"H", "LEVEL", join({kFiveAxisHead, kFirstRevisions, kFiveAxisRevisions, {""}, kStandard})},
    {"D", "LEVEL", join({kFiveAxisHead, kFirstRevisions, kFiveAxisRevisions,
                         {"27JUL18 Add Circular Interp in G18,G19 Planes for ADRIVE",
                          "27JUL18 Add XPANDed cycles support for ADRIVE",
                          "27JUL18 Corrected CUTCOM & CUTCF variables to CDC & CDCF"},
                         kStandard})},
    {"T", "LEVEL", join({{
         "              NC POSTPROCESSOR SPECIFICATION",
         "",
         "                 Vertical Machining Center",
         "",
         "                       July 29,2006",
         "",
         "UPDATE  MODULE  REASON",
         std::string(54, '-'),
     }, kFirstRevisions, {
         "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...",
         "0007   01/02/2013 Changed (LL) to (L1) in PPCYCL",
         "0008   01/03/2013 Add CIRCLE Radius programming in PPCYCL",
         "28OCT13 Add M10 - M22 general use registers",
         "290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros",
         kOwn,  // dated 02SEP13, on PUTNC's number buffer
         "10DEC13 Fixed SET/ORIGIN,n to work for FADAL config",
         "14DEC14 Add SET/CYCLE,MODAL,(ON/OFF) for CYCLE modality",
         "22NOV14 Added SPINDL/LOCK syntax and SET/NOSPIN,WARNG,OFF",
     }, kStandard})},
    {"S", "LEVEL", join({{
         "              NC POSTPROCESSOR SPECIFICATION ",
         "",
         "                 Horizontal Turning Center",
         "",
         "                        prepared by ",
         "",
         kOwn, kOwn, kOwn,  // the maker: name, tagline, web address
         "",
         kOwn, kOwn,        // e-mail address, telephone
         "",
         "                       July 29,2006 ",
         "",
         "UPDATE DATE       AUTHOR REASON",
         std::string(54, '-'),
     }, kFirstRevisions, {
         "0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...  ",
         "0007   12/27/2012 Converted to Salquin from Tovrick",
     }, kStandard})},
    {"HDTS", "LTRADR", {
         "REGISTER Group Specifications ",
         std::string(35, '-') + " ",
         "N1   -   Sequence number ",
         "G1   -   Interpolation mode select",
         "G2   -   Plane select ",
         "G3   -   Positioning mode select ",
         "G4   -   Spindle mode select ",
         "G5   -   Feed rate mode select ",
         "G6   -   Units select ",
         "G7   -   Cutter radius compensation",
         "G8   -   Tool length compensation",
         "G9   -   Drill cycle activation",
         "G10  -   Fixture offset",
         "X1   -   Machine X-axis ",
         "Y1   -   Machine Y-axis ",
         "Z1   -   Machine Z-axis ",
         "Z2   -   Cycle activation parameter for depth ",
         "I1   -   Arc center offset parallel to X-axis ",
         "J1   -   Arc center offset parallel to Y-axis ",
         "K1   -   Arc center offset parallel to Z-axis ",
         "R1   -   Cycle reference plane (clearance) select ",
         "Q1   -   Cycle deep & break chip delta parameter",
         "P1   -   Dwell time in seconds or revolutions ",
         "F1   -   Feedrate select IPM ",
         "D1   -   Tool radius compensation register ",
         "H1   -   Tool length compensation register ",
         "S1   -   Spindle select RPM",
         "T1   -   Tool select ",
         "MM   -   Miscellaneous function select ",
         kFormFeed,
     }},
    {"HDTS", "AUXFUN", {
         "AUXFUN syntax",
         "=============",
         kOwn, kOwn, kOwn, kOwn, kOwn,  // the M0 register's auxiliary function
         "",
         "Effect of configuration file on AUXFUN output:",
         "",
         "    Word address and format of M0 register",
         "",
         "AUXFUN effect on configuration file:",
         "",
         "    None",
         "",
         "  APT Syntax               Example machine code",
         "  ------------             --------------------",
         "  AUXFUN / 5        ===>   M05",
         kFormFeed,
     }},
    {"HDTS", "COOLNT", {
         "COOLNT syntax.",
         "==============",
         "APT syntax used to specify for output the desired",
         "coolant feature to the machine code file.  If syntax",
         "is specified after LOAD and before GOTO syntax the",
         "output will be held for output by RESTAR macro.",
         "",
         "Effect of configuration file on COOLNT output:",
         "",
         "    Word address and format of M2 register",
         "    Values for minor words set with M2 register",
         "",
         "COOLNT effect on configuration file:",
         "",
         "    Sets value of COOLNT variable for use in Macro",
         "    section",
         "",
         "  APT Syntax               Example machine code",
         "  ------------             --------------------",
         "  COOLNT / ON       ===>   M08",
         "           FLOOD    ===>   M08",
         "           MIST     ===>   M07",
         "           THRU     ===>   M20",
         "           TAP      ===>   M21",
         "           AIR      ===>   M22",
         "           AUX      ===>   M23",
         "           OFF      ===>   M09",
         kFormFeed,
     }},
    {"HDTS", "CUTTER", {
         "CUTTER syntax",
         "=============",
         "APT syntax used to specify the desired cutting tool",
         "dimensions.",
         "",
         "Effect of configuration file on CUTTER output:",
         "",
         "   None",
         "",
         "CUTTER effect on configuration file:",
         "",
         "   None",
         "",
         "APT Syntax",
         "----------",
         "CUTTER / dia, radius, e, f, alpha, beta, height",
         "",
         "  where:  dia    = diameter of cutting tool at tool end",
         kOwn, kOwn, kOwn, kOwn, kOwn, kOwn,  // radius, e, f, alpha, beta, height
         "",
         "APT Example                           Example machine code",
         "-----------                           --------------------",
         "CUTTER/.5,.0625,.1875,.0625,.0,.0,5.0  ===> No output",
         kFormFeed,
     }},
    {"S", "TAPER", {
         "TAPER syntax",
         "=============",
         "APT syntax used to specify the desired Cutter TAPER",
         "Compensation function to the machine code file. Syntax",
         "be used before a linear motion (GOTO) is programmed",
         "",
         "Effect of configuration file on TAPER output:",
         "",
         "   Word address and format of U1 register.",
         "",
         "TAPER effect on configuration file.",
         "",
         "   none.",
         "",
         "Syntax:",
         "-------",
         "TAPER / NEXT [, n]",
         "",
         "",
         "APT Example                   Example machine code",
         "-----------                   -----------",
         "GOTO / 2, 0, 3        ===>    X4. Z3.",
         "TAPER / NEXT          ===>    No immediate output",
         "GOTO / 2, 0, 2        ===>    Z2. U0.",
         "",
         "Note: applies only to the next motion",
         kFormFeed,
     }},
    // The milling cycles' screen: the core's and the three-axis mill's.
    {"HDT", "CYCLE", join({{
         "CYCLE syntax",
         "============",
         kOwn, kOwn,  // the statement specifies the cycle type for the machine code file
     }, kCycleDrilling, {
         "CYCLE/ FBORE, CLEAR, c, DEPTH, d, UPM, f , OFFSET,q",
         "              RAPTO               UPR      NODRAG",
         "",
         "CYCLE/ BORE, CLEAR, c, DEPTH, d, UPM, f [,DWELL,p]",
         "       REAM  RAPTO               UPR      REV, p",
         "",
         "CYCLE/ BORE6, CLEAR, c, DEPTH, d, UPM, f , DRAG",
         "       BORE   RAPTO               UPR",
         "",
         "CYCLE/ BORE7,  CLEAR, c, DEPTH, d, OFFSET,q, UPM,f, MANOP",
         "       PULBOR  RAPTO               NODRAG     UPR",
         "",
         "CYCLE/ BORE8, CLEAR, c, DEPTH, d, UPM, f ,DWELL,p , MANOP",
         "       BORE   RAPTO               UPR     REV",
         "",
         "CYCLE/ BORE9, CLEAR, c, DEPTH, d, UPM, f ,DWELL,p",
         "       BORE   RAPTO               UPR     REV",
         "",
         "CYCLE/ MILL, DIAMTR, c, DEPTH, d, PITCH, k, UPM, f, $",
         "                                            UPR",
         "       CLEAR, c, [NPASS, n, STEP, s]",
         "",
         "CYCLE/ THREAD, DIAMTR, c, DEPTH, d, PITCH, k, UPM, f",
         "                                              UPR",
         "",
         kOwn, kOwn, kOwn, kOwn, kOwn, kOwn, kOwn, kOwn, kOwn,  // the letters c, d, f, p, q, k, s
         "",
         kOwn, kOwn, kOwn,  // G84 for a clockwise, G74 for a counter-clockwise spindle
         "",
         kOwn, kOwn,  // RTRCTO: G98 in place of G99
         "",
     }, kCycleExample})},
    {"S", "CYCLE", join({{
         "CYCLE syntax",
         "============",
         "APT syntax used to specify for output the desired CYCLE",
         "type to the machine code file.",
     }, kCycleDrilling, {
         "CYCLE/ BORE, CLEAR, c, DEPTH, d, UPM, f ",
         "             RAPTO               UPR ",
         "",
         "  where:  c = Clearance from part surface",
         "          d = Depth from part surface ",
         "          f = Feed rate in either IPM,IPR,MMPM,MMPR",
         "              (thread LEAD or Threads Per Inch for TAP)",
         "          p = Dwell at bottom of operation in either ",
         "              seconds or REVolutions  ",
         "          q = Delta step depth for DEEP or BRKCHP drill",
         "",
         "   Note:  TAP or Counter TAP cycle is selected based on",
         "          programmed spindle direction G84 for (CLW) or",
         "          G74 for (CCLW)",
         "",
     }, kCycleExample})},
    {"HDTS", "CUTCOM", {
         "CUTCOM syntax",
         "=============",
         "APT syntax used to specify the desired Cutter Radius",
         "Compensation function to the machine code file. Syntax",
         "be used before a linear motion (GOTO) is programmed",
         "",
         "Effect of configuration file on CUTCOM output:",
         "",
         "   Word address and format of G7 register.",
         "   Values for minor words set with G7 register.",
         "",
         "CUTCOM effect on configuration file.",
         "",
         "   none.",
         "",
         "Syntax:",
         "-------",
         "CUTCOM / RIGHT [,n ]",
         "         LEFT",
         "         OFF",
         "",
         "     Where n = register number",
         "     Register number = tool unless specified",
         "",
         "APT Example                   Example machine code",
         "-----------                   -----------",
         "LOAD/TOOL,2           ===>    M6 T3",
         "CUTCOM / RIGHT        ===>    No output",
         "GOTO / 1, 2, 3        ===>    G42 X1. Y2. Z3. D3",
         "CUTCOM / OFF          ===>    No output",
         "GOTO / 2, 3, 3        ===>    G40 X2. Y3.",
         "",
         "Note: applies only to the next motion",
         kFormFeed,
     }},
    {"HDTS", "DWELL", {
         "Machining DWELL definition.",
         "===========================",
         "",
         "Syntax:                         Varnic:",
         "------------                    -----------",
         "DWELL / REV, r       ===>       Nnnnn G04 Pp",
         "        s",
         "",
         " where:  s = Dwell in (SEConds or REVolutions)",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "DWELL / 2, SEC         ===>     N1234 G04 P2.0",
         "",
     }},
    {"HDTS", "END", {
         "END of program.",
         "===============",
         "",
         "Syntax:",
         "-----------",
         "END",
         "",
         "",
         "Example:                        Varnic:",
         "-----------                     -----------",
         "END                ===>         N11 M09",
         "                                N12 G0 G53 H0 ZO.",
         "                                N13 X0. Y0. ",
         "                                N14 M2 ",
     }},
    {"HDTS", "FEDRAT", {
         "Machining Feedrate definition.",
         "==============================",
         "",
         "Syntax:",
         "-----------",
         "FEDRAT / (UPM), f ",
         "          UPR",
         "          IPM",
         "          IPR",
         "         MMPM",
         "         MMPR",
         "",
         " where:  f = feed rate value in the specified units",
         "",
         "Example:                      Varnic",
         "-----------                   -----------",
         "FEDRAT / 8, IPM        ===>",
         "GOTO / 5.0, 6.0, 0.0   ===>   N1234 G01 X5. Y6. Z0. F8.",
         "",
     }},
    {"HDTS", "FINI", {
         "End postprocessing.",
         "===================",
         "",
         "Syntax:",
         "--------",
         "FINI",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "FINI               ===>         %",
         "",
     }},
    {"HDTS", "FROM", {
         "FROM initial position definition.",
         "=================================",
         "",
         "Syntax:",
         "---------",
         "FROM / x, y, z [,i ,j ,k] ",
         "",
         "Example:                       Varnic",
         "-----------                    -----------",
         "FROM / 0, 0, 0            ===> N1 G90 G20 G80 G40",
         "",
         "FROM / 0, 0, 24, 0, 0, 1  ===> N1 G90 G20 G80 G40 A0.",
         "",
     }},
    {"T", "GOTO", {
         "GOTO motion definition.",
         "-----------------------",
         "",
         "Syntax:",
         "--------",
         "GOTO / x, y, z [,i ,j ,k]",
         "",
         "where:  x, y, z  =  coordinate position",
         "        i, j, k  =  tool axis vector components",
         "",
         "if RAPID and",
         "  x = 0 and y = 0 and z = 99 then motion is ignored",
         "                  and z = 98 then retract to CLEARP",
         "",
         "Example:                       Varnic",
         "-----------                    -----------",
         "GOTO / 1, 2, 3        ===>     N1234 G01 X1. Y2. Z3.",
         "GOTO / 1, 2, 3, .707,.0,.707   N1234 G01 X1. Y2. Z3. A45.",
         "",
     }},
    {"HDTS", "INSERT", {
         "INSERT machine code function.",
         "=============================",
         "",
         "Syntax:",
         "--------",
         "INSERTcharacter text",
         "       or",
         "INSERT/character text",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "INSERTG80G49           ===>     G80G49",
         "",
         "INSERT/G80G49          ===>     N12G80G49",
         "",
     }},
    {"HD", "LOAD", {
         "LOADTL definition.",
         "==================",
         "Syntax:",
         "---------",
         "LOAD/type,t[,LENGTH,z][,ADJUST,h][,MANUAL][SETOOL,x,y,Z]",
         "LOADTL/",
         "",
         " where:  type = tool type (MILL or DRILL)",
         kOwn, kOwn, kOwn, kOwn, kOwn, kOwn,  // t, z, h, and x, y, z of SETOOL
         "",
         "Example:",
         "-----------                     -----------",
         "LOAD/ DRILL, 1        ===>      N10 T01 M06",
         "",
     }},
    {"TS", "LOAD", {
         "LOADTL definition.",
         "==================",
         "Syntax:",
         "---------",
         "LOAD/ type, t [, LENGTH, z][, ADJUST, h][, MANUAL ]",
         "LOADTL/",
         "",
         " where:  type = tool type (MILL or DRILL)",
         "         t    = tool number",
         "         z    = set length of tool",
         "         h    = length compensation register",
         "",
         "Example:",
         "-----------                     -----------",
         "LOAD/ DRILL, 1        ===>      N10 T01 M06",
         "",
     }},
    {"S", "MACHIN", {
         "MACHIN statement.",
         "=================",
         "",
         "Syntax:",
         "---------",
         "MACHIN/ Salquin [,UNITS,INCHES,OUT,MM]",
         "                        MM         INCHES",
         "                 ,ON",
         "                 ,OFF",
         "",
         "Example:",
         "----------",
         "MACHIN / Salquin, UNITS,INCHES, OUT,INCHES, OFF",
         "",
     }},
    {"HDT", "NOCYCL", {
         "NOCYCL No CYCLE next point",
         "============================",
         "",
         "Syntax:",
         "--------",
         "NOCYCL",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "NOCYCL",
         "GOTO/ 1.0, 2.0, 0.0      ==>    X1. Y2. L0 ",
         "",
     }},
    {"HDTS", "OPSKIP", {
         "OPSKIP function.",
         "================",
         "",
         "Syntax:",
         "--------",
         "OPSKIP",
         "",
         "Example:",
         "-----------                     -----------",
         "OPSKIP          ===>            No output",
         "GOTO/ 1,2,3     ===>            /N1234 G01 X1. Y2. Z3.",
         "",
     }},
    {"HDTS", "OPSTOP", {
         "Optional stop function.",
         "=======================",
         "",
         "Syntax:",
         "---------",
         "OPSTOP",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "OPSTOP          ===>            N1234 M01",
         "",
     }},
    // Without the work-offset groups.
    {"TS", "ORIGIN", {
         "ORIGIN coordinate system select or reset",
         "========================================",
         "",
         "Syntax:",
         "--------",
         "ORIGIN / FIXTUR, m",
         "ORIGIN / DATUM, x, y, z",
         "ORIGIN / x, y, z",
         "",
         "",
         " where:  m = work coordinate system select",
         "         0 = G53",
         "         1 = G54",
         "         2 = G55",
         "         3 = G56",
         "         4 = G57",
         "         5 = G58",
         "         6 = G59",
         "",
         "Example:",
         "-----------                     -----------",
         "ORIGIN / FIXTUR, 2      ===>    N1234 G55",
         "ORIGIN / DATUM, 1, 2, 3 ===>    N1234 G92 X1, Y2. Z3.",
         "ORIGIN / 10, 5, 2       ===>    No output",
         "GOTO/ 1, 2, 3           ===>    N1234 G00 X-9. Y-3. Z1.",
         "",
     }},
    {"HDTS", "PARTNO", {
         "PARTNO definition.",
         "==================",
         "",
         "Syntax:",
         "--------",
         "PARTNO character text &DATE",
         "",
         "Example:                          Varnic",
         "-----------                       -----------",
         "PARTNO 1234 OPERATION A    ====>  %",
         "                                  O1234 (OPERATION A)",
     }},
    {"T", "PIVOTZ", {
         "PIVOTZ length definition.",
         "===============================",
         "",
         "Syntax:",
         "--------",
         "PIVOTZ/  n",
         "",
         " where:  n = machine zero to ctr-line a-axis",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "PIVOTZ / 6.75          ===>     None",
         "",
     }},
    {"HDTS", "PPRINT", {
         "PPRINT message function.",
         "========================",
         "",
         "Syntax:",
         "--------",
         "PPRINT character text ",
         "PPRINT(character text)",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "PPRINT(THIS IS A MESSAGE)  ===> (THIS IS A MESSAGE)",
         "",
     }},
    {"HDTS", "PREFUN", {
         "PREFUN preparatory functions",
         "============================",
         "",
         "Syntax:",
         "---------",
         "PREFUN / g ",
         "",
         " where:  g = G-code",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "PREFUN / 98         ===>        N12 G98",
         "",
     }},
    {"HDTS", "RETRCT", {
         "RETRCT Retract command",
         "======================",
         "",
         "Syntax:",
         "--------",
         "RETRCT",
         "RETRCT/z-value",
         "RETRCT/AUTO,(ON,OFF)",
         "RETRCT/TLLEN,(ON,OFF)",
         "",
     }},
    {"HDT", "ROTATE", {
         "ROTATE A-axis.",
         "==============",
         "",
         "Syntax:",
         "--------",
         "ROTATE / BAXIS, ATANGL, a (,CLW )",
         "                INCR        CCLW",
         " where:  a      = angle of rotation",
         "         ATANGL = Absolute angle",
         "         INCR   = Incremental angle",
         "",
         "Example:                             Varnic",
         "-----------                          -----------",
         "RAPID",
         "ROTATE / AAXIS, ATANGL, 30     ===>  N12 G00 B30.",
         "ROTATE / AAXIS, INCR, -45, 10  ===>  N12 G01 B-15 F10.",
         "",
     }},
    {"HDTS", "SELECT", {
         "SELECT syntax.",
         "==============",
         "APT syntax used to specify for output the selection",
         "of the next tool to be loaded.",
         "",
         "Effect of configuration file on SELECT output:",
         "",
         "    Word address and format of M1 & T2 register",
         "    Values for minor words set with M1 register",
         "    Use of this syntax in cofiguration file",
         "",
         "SELECT effect on configuration file:",
         "    Sets value of NEXTL variable for use in Macro",
         "    section",
         "",
         "  APT Syntax",
         "  ----------",
         "  SELECT/ TOOL, t",
         "          TOOL, NEXT",
         "          TOOL, AUTO",
         "",
         "   where:    t = the selected tool",
         "          NEXT = next LOAD/TOOL",
         "          AUTO = Automatically select next tool",
         "",
         "  APT Example:                    Example machine code",
         "  ------------                    --------------------",
         "  SELECT/ TOOL, 5      ===>       N0010 T5",
         kFormFeed,
     }},
    {"HDTS", "SPINDL", {
         "SPINDLE control definition.",
         "=========================== ",
         "",
         "Syntax:",
         "--------",
         "SPINDL / (RPM) ,s (,CLW)",
         "          SFM       CCLW",
         "          MAXRPM, s     ",
         "",
         "SPINDL / s (,RPM)(,CLW)",
         "                   CCLW",
         "",
         " where:  s = Spindle speed in RPM or SFM",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "SPINDL / RPM, 600, CLW   ===>   N1234 S600 M03",
         "",
     }},
    {"HDTS", "STOP", {
         "Stop function.",
         "==============",
         "",
         "Syntax:",
         "--------",
         "STOP",
         "",
         "Example:                        Varnic",
         "-----------                     -----------",
         "STOP            ===>            N12 M00",
         "",
     }},
    {"HDTS", "ZHOME", {
         "ZHOME position function.",
         "=========================",
         "",
         "Syntax:                         Varnic",
         "-----------                     -----------",
         "ZHOME                  ===>     N1234 G28 G91 Z0.",
         "                                N1235 G49",
         "",
     }},
};
// clang-format on

// Shows `topic` in each of `programs` (letters as in programName), checks
// that the run ends well and writes no file, and hands its screen lines to
// `check` with the program and topic named for the messages.
template <class Check>
void showIn(const Install& in, const char* programs, const char* topic, Check check) {
  // Each letter is a complete run of its own program. The checks in the loop do not stop it, so
  // one program with a wrong screen does not hide the result of the next.
  for (const char* p = programs; *p != '\0'; ++p) {
    const std::string program = programName(*p);
    // Gives messages such as "Halvetor ?LEVEL". One test goes through a whole table, so without
    // this label a failure would not tell which row it came from.
    const std::string what = program + " ?" + topic;
    // The question and the topic are the only argument, and no part program or configuration is
    // put in place by the callers: the screens have to come without either. The first operand is
    // made a std::string because two plain character pointers cannot be added.
    const Result res = in.post(program, {std::string("?") + topic});
    EXPECT_EQ(res.exitCode, 0) << what;
    // The closing lines are checked and cut off on the way, so the callback sees only what belongs
    // to the topic. It is called before this function returns, which is why the callers' lambdas
    // may capture their table row by reference.
    check(what, screen(res));
    // Checked after every run and not once at the end, so the message names the first program and
    // topic that left something behind. The callers use one installation for a whole table, so a
    // file left by one run would also fail the runs after it.
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << what;
  }
}

// Every screen written out above, line by line, in every program that shows
// it: 12 blanks and the 80-character line.
TEST(Documentation, ScreensLineByLine) {
  // One installation serves all rows. That works because a documentation run must leave the work
  // directory empty, so no run finds anything from the one before.
  Install in;
  for (const Screen& s : kScreens) {
    // The lambda holds what is special to this test. Running the programs, the exit code, the
    // closing lines and the empty work directory are common to both table tests and stay in
    // showIn().
    showIn(in, s.programs, s.topic, [&](const std::string& what, const Lines& got) {
      // The length is checked separately but does not end the comparison: when a line is missing
      // or added, the loop below still shows where the two screens part.
      EXPECT_EQ(got.size(), s.lines.size()) << what;
      // Every line that differs, in one report per screen.
      std::string differ;
      // Runs to the longer of the two lists, so both missing and surplus lines are seen. With 36
      // lines wanted and 34 shown, indexes 34 and 35 are visited too and reported with "(none)" as
      // the line shown. The index tests inside the loop are there for this, as one of the lists
      // may already be at its end.
      for (std::size_t i = 0; i < std::max(got.size(), s.lines.size()); ++i) {
        const std::string have = i < got.size() ? got[i] : "(none)";
        // The index is tested first, so the row is not read past its end. The negation asks
        // whether the optional holds a value and not whether the text is empty: a row "" is an
        // ordinary expected blank line.
        const bool own = i < s.lines.size() && !s.lines[i];
        // The order of the two conditions matters: past the end of the row nothing is expected,
        // then a line of free wording is set equal to what was shown, and only a line that holds
        // text is dereferenced. For free wording the text comparison below therefore passes, and
        // what remains to be checked is the frame.
        const std::string want = i >= s.lines.size() ? "(none)" : own ? have : h(*s.lines[i]);
        // 12 blanks and 80 characters make 92. For written lines h() already demands this, so the
        // test counts for the lines of free wording: one of 91 characters would match itself and
        // is caught only here. It also catches such a line when it is missing altogether, where
        // both texts read "(none)" and compare equal.
        const bool framed = have.size() == 92 && have.compare(0, 12, std::string(12, ' ')) == 0;
        // The report numbers lines from 1, while the index starts at 0. The brackets around both
        // texts make differences in leading and trailing blanks visible, which otherwise could not
        // be told apart.
        if (have != want || !framed)
          differ += "\n  line " + std::to_string(i + 1) + "\n    want [" + want + "]\n    have [" + have + "]";
      }
      // Comparing with the empty string makes the failure message print the collected differences
      // themselves, where a plain true or false check would not.
      EXPECT_EQ(differ, "") << what;
    });
  }
}

// Screens whose lines are described rather than written out: their length
// and the lines they must hold as written, in every program that shows them.
struct Outline {
  // Same letters as in the table of written screens. A topic may stand in two rows with
  // overlapping letters: CLEARP has one row for all four programs and another with the example
  // lines of T and S only, so those two are run twice and must satisfy both rows.
  const char* programs;
  // Given without the question mark, as in the other table.
  const char* topic;
  // Counts the topic's own lines, with blank ones and form feeds but without the nine closing
  // lines: the 12 for GOHOME mean 21 lines on the console. PPLIST is the row that uses 0.
  std::size_t count;  // 0: not fixed
  std::vector<std::string> lines;
};

// clang-format off
const std::vector<Outline> kOutlines = {
    {"HDTS", "GOHOME", 12, {"GOHOME position function.", "GOHOME [/ XAXIS ][, YAXIS ][,ZAXIS ]",
                            "GOHOME/ ZAXIS          ===>     G91 G28 Z0."}},
    {"HDTS", "CLEARP", 35, {"CLEARP syntax", "=============",
                            "Effect of configuration file on CLEARP output:", "   None",
                            "CLEARP effect on configuration file:",
                            "   Sets value of CLEARP variable for use in Macro section",
                            "CLEARP / d", "         ON", "         OFF",
                            "APT Example                           Example machine code", kFormFeed}},
    // The small machines' example rows, aligned.
    {"TS", "CLEARP", 35, {"CLEARP / 5.5                     ===> No output",
                          "CYCLE/ DRILL,DEPTH,1.5,CLEAR,.06 ===> No output",
                          "GOTO/ 4.0, 6.0, 3.0              ===>  G00 X4. Y6. Z5.5",
                          "                               ===>  G81 X4. Y6. Z.5 R3.06"}},
    {"HDTS", "CIRCLE", 56, {"CIRCLE & CYLNDR syntax", kFormFeed}},
    {"H", "GOTO", 19, {"GOTO motion definition.", "GOTO / x, y, z [,i ,j ,k]"}},
    {"HDT", "MACHIN", 15, {"MACHIN statement.", "MACHIN / Merrowin, UNITS,INCHES, OUT,INCHES, OFF"}},
    {"HDTS", "MODE", 16, {"MODE specification.", "MODE / INCH     ===>            N11 G20",
                          "MODE / MM       ===>            N12 G21"}},
    {"HDTS", "UNITS", 12, {"MODE specification.", "UNITS/  INCHES", "        MM"}},
    {"HDTS", "PPLIST", 0, {"PPLIST - Control listing "}},
    {"HD", "ORIGIN", 28, {"ORIGIN coordinate system select or reset"}},
    {"HD", "PIVOTZ", 15, {"PIVOTZ length definition.", "PIVOTZ/ x, y, z"}},
    {"HDTS", "TRANS", 14, {"Varnic translation function.", "TRANS / x, y, z"}},
};
// clang-format on

TEST(Documentation, OutlinedScreensHoldTheirLines) {
  // Shared by all rows for the same reason as in the line by line test: nothing may be left in the
  // work directory between two runs.
  Install in;
  for (const Outline& o : kOutlines) {
    showIn(in, o.programs, o.topic, [&](const std::string& what, const Lines& got) {
      // Zero has to be left out of the comparison explicitly, or it would demand an empty screen.
      // The lines listed in the row are looked for in either case.
      if (o.count != 0) {
        EXPECT_EQ(got.size(), o.count) << what;
      }
      // Each text is framed before it is looked up, so its leading blanks belong to what is asked
      // for: "         OFF" has to stand under its statement with that indent. The lookups are
      // independent of each other, so neither the order of the lines nor how often one occurs is
      // checked. The text is quoted in the message because one row asks for several lines.
      for (const std::string& l : o.lines) EXPECT_TRUE(has(got, h(l))) << what << ": no line \"" << l << "\"";
    });
  }
}

// The topic table: word and the title its screen opens with (RAPID has no
// screen; UNITS shows the MODE screen's title).
struct Topic {
  // The order of the rows, read from left to right, is itself an expectation: the screens
  // collected in this order are compared with the output of ?ALL. A new topic has to be entered at
  // the place where ?ALL shows it and not at the end.
  const char* word;
  // Compared with the first screen line after the blanks on both sides are taken off, so it must
  // be written without any. A null pointer says that the topic is known but shows no lines, and it
  // selects the other branch of the test.
  const char* title;
};
// clang-format off
const Topic kTopics[] = {
  {"LEVEL",  "NC POSTPROCESSOR SPECIFICATION"}, {"LTRADR", "REGISTER Group Specifications"},
  {"AUXFUN", "AUXFUN syntax"},                  {"CIRCLE", "CIRCLE & CYLNDR syntax"},
  {"CLEARP", "CLEARP syntax"},                  {"COOLNT", "COOLNT syntax."},
  {"CUTTER", "CUTTER syntax"},                  {"CYCLE",  "CYCLE syntax"},
  {"CUTCOM", "CUTCOM syntax"},                  {"DWELL",  "Machining DWELL definition."},
  {"END",    "END of program."},                {"FEDRAT", "Machining Feedrate definition."},
  {"FINI",   "End postprocessing."},            {"FROM",   "FROM initial position definition."},
  {"GOHOME", "GOHOME position function."},      {"GOTO",   "GOTO motion definition."},
  {"INSERT", "INSERT machine code function."},  {"LOAD",   "LOADTL definition."},
  {"MACHIN", "MACHIN statement."},              {"MODE",   "MODE specification."},
  {"NOCYCL", "NOCYCL No CYCLE next point"},     {"OPSKIP", "OPSKIP function."},
  {"OPSTOP", "Optional stop function."},        {"ORIGIN", "ORIGIN coordinate system select or reset"},
  {"PARTNO", "PARTNO definition."},             {"PIVOTZ", "PIVOTZ length definition."},
  {"PPRINT", "PPRINT message function."},       {"PPLIST", "PPLIST - Control listing"},
  {"PREFUN", "PREFUN preparatory functions"},   {"RAPID",  nullptr},
  {"RETRCT", "RETRCT Retract command"},         {"ROTATE", "ROTATE A-axis."},
  {"SELECT", "SELECT syntax."},                 {"SPINDL", "SPINDLE control definition."},
  {"STOP",   "Stop function."},                 {"TRANS",  "Varnic translation function."},
  {"UNITS",  "MODE specification."},            {"ZHOME",  "ZHOME position function."},
};
// clang-format on

std::string trimmed(const std::string& s) {
  // Only blanks are skipped. A form feed counts as text and would be kept.
  const auto a = s.find_first_not_of(' ');
  // For an empty or all-blank line there is no first character, and the substr() below would throw
  // std::out_of_range when given npos as its start.
  if (a == std::string::npos) return "";
  // The length is last minus first plus one. For the CYCLE screen's first line the text starts at
  // 12 and ends at 23, which gives the 12 characters of "CYCLE syntax". Cutting off a fixed 12
  // blanks would not do, as the LEVEL title is indented further inside its screen.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// ?ALL is every topic's own screen, in the table's order, and the closing
// lines once. The three-axis mill has the same topics and titles.
TEST(Documentation, AllScreensInTableOrder) {
  // Both programs go through the same table, so a title or a place in the order that differed
  // between them would fail for one of them.
  for (const char* program : {"Halvetor", "Tovrick"}) {
    Install in;
    // Collects what the single topics show, as the expected output of ?ALL. The text of the
    // screens is thus not repeated here: this test ties ?ALL to the single screens, and the tests
    // above tie those to their wording.
    Lines each;
    for (const Topic& t : kTopics) {
      const Result res = in.post(program, {std::string("?") + t.word});
      EXPECT_EQ(res.exitCode, 0) << program << " " << t.word;
      // Takes off the closing lines that every single run ends with, and also checks them for the
      // topic that has no screen.
      const Lines s = screen(res);
      if (t.title == nullptr) {
        // A topic without a screen must still answer with the closing block alone. That is
        // different from a word that is no topic, which gets a message instead.
        EXPECT_EQ(s, Lines{}) << program << " " << t.word;
      } else {
        // This one has to stop the test, since the next line reads the first element and an empty
        // list has none. Leaving here also skips the remaining topics and the second program.
        ASSERT_FALSE(s.empty()) << program << " " << t.word;
        EXPECT_EQ(trimmed(s.front()), t.title) << program << " " << t.word;
        // A line shorter than 12 characters gives a shorter string and fails the comparison
        // without throwing. Only the left margin is looked at here, for every line of every topic,
        // including those that neither of the tables above covers for this program.
        for (const std::string& l : s) EXPECT_EQ(l.substr(0, 12), std::string(12, ' ')) << program << " " << t.word;
      }
      // Appended for every topic, including the one without a screen, which adds nothing. The
      // program must therefore leave no gap for it in ?ALL.
      each.insert(each.end(), s.begin(), s.end());
    }
    const Result all = in.post(program, {"?ALL"});
    EXPECT_EQ(all.exitCode, 0) << program;
    // Compares the whole run at once, so a topic that is missing, doubled or out of place fails.
    // It also proves that the closing lines come once: only the last nine lines are taken off, and
    // a second closing block between two topics would stay in the list and break the equality.
    EXPECT_EQ(screen(all), each) << program;
    // Looks at the work directory after all single runs and the ?ALL run together, since they
    // share one installation for each program.
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << program;
  }
}

// SET, LIMITS and LOADTL are no topics.
TEST(Documentation, ThreeAxisWordsWithoutScreen) {
  // LOADTL is refused although the title of the LOAD screen reads "LOADTL definition.": the word
  // in the table counts, not the title. The lower-case word shows that the case of the letters
  // matters, as CYCLE itself is a topic.
  for (const char* word : {"SET", "LIMITS", "LOADTL", "cycle"}) {
    Install in;
    const Result res = in.post("Tovrick", {std::string("?") + word});
    // Asking for an unknown word is not an error for the caller: the run ends with 0 just as for a
    // known topic, and only the text on the console tells them apart.
    EXPECT_EQ(res.exitCode, 0) << word;
    std::string w = word;
    // The message shows the word in a field of six characters. "SET" is filled to "SET   ", and
    // with the blank that starts the message text four blanks follow it; LIMITS and LOADTL fill
    // the field exactly.
    w.resize(6, ' ');
    // The console is compared as a whole and not through screen(), which would fail here: there
    // are only four lines, without the 12-blank margin, and of the closing block only its last
    // three lines appear. The parentheses around the list keep the preprocessor from taking the
    // commas between the braces as separators of macro arguments.
    EXPECT_LINES(lines(res.console), (Lines{" " + w + " ON-LINE DOCUMENTATION UNAVAILABLE", " Enter to close window.", "",
                                         " ENTER ANY CHARACTER TO CLOSE WINDOW"}))
        << word;
  }
}

}  // namespace
}  // namespace zem::test
