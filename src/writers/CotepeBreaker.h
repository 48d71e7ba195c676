// The Ato COTEPE splitter: cuts one Ato COTEPE file (registers E01 to E21)
// into one file per Z reduction, that is per fiscal day. Each day file is an
// Ato COTEPE file of its own: the input's E01 line with the CRZ and date
// ranges narrowed to the day, the lines that describe the printer and its
// users (E02 to E11), then the day's own lines in the order of the input.
//
// Input: a whole file ("TDM" and any code but "MF ", "MFD" and "RZ "), split
// by its E12 lines, or a file without E12 lines, the detail-memory part
// alone ("MFD") or the Z-reduction source ("RZ "), split by its E16 lines of
// kind "RZ", each day dated by its first coupon (E14) or X report (E16
// "LX"); the fiscal-memory part alone ("MF ") is not split. Lines end in
// CR LF or LF; the signature line (EAD) is left out; no line may be longer
// than 1023 characters. A line of a placeholder's CRZ (000000) and a line
// whose COO lies in no day name no day and are left out. A CRZ that cannot
// name a day (above 4999, or not a number) fails the split: its day is
// never dropped in silence. That holds for E12, E13, E17 and E18, and for
// the E16 lines of kind "RZ" that give the days of an "MFD" or "RZ " file.
//
// Each day file holds every register that the E01 line's generation command
// requires (CotepePlaceholders: "TDM" and the other whole files E01 to E21,
// "MFD" E01, E02 and E14 to E21, "RZ " E01, E02, E14 to E18 and E21): a
// required register with no line for the day gets the placeholder line the
// whole file's writer writes, in register order, naming the E01 line's
// printer and, in E14 to E21, the user number of the input's first E02
// line ("00" when it names none).
//
// Output: day files in the input's folder for an absolute path and in "./"
// otherwise: "<base>_NNNN.txt" (base: the input's path without its
// extension, NNNN the last four digits of the CRZ) with option 0, or the
// per-day name of the fabrication number and movement date (a second Z
// reduction of the same name right after it gets "_01", a third "_02") with
// any other option, which splits whole files only (the days of an "MFD" or
// "RZ " file have no fabrication number to name them by, so such a file is
// refused). A day file's name, and every name made beside it while it is
// written and placed (link/TemporaryNames.h), must fit its folder's limit on
// a file name; else the split is refused before any file is made. Records
// end in CR LF.
// Day files are written under temporary names and put under their final
// names, over any file of those names, only when the whole split succeeded;
// a failed split leaves none of its files. At most 64 day files are open at
// once; the others are reopened for appending.
//
// The last per-day name made and the count of its repeats belong to the
// process and carry over from one split to the next (a failed split leaves
// them as they were), so that the first day of a split that repeats the last
// day of the split before gets "_01". Splits must not run at the same time.
#pragma once

class CotepeBreaker {
public:
    // Longest path taken, and longest line.
    static constexpr int PATH_LIMIT = 1023;
    static constexpr int LINE_LIMIT = 1023;
    // Day files open at once.
    static constexpr int OPEN_DAY_FILES = 64;

    // File-name option 0; touches no file.
    CotepeBreaker() = default;

    // Stores the option (0: names by CRZ; any other value: per-day names)
    // and returns it.
    int vSetFileNameOption(int option);
    // Splits the file at path: 0 when split, 1 on failure, with no day file
    // left. A failure is an input that cannot be read, a path too long, an
    // "MF " file (or an "MFD" or "RZ " one with per-day names), a second E01
    // line, a register that is not E01 to E21 or EAD, a line over 1023
    // characters, a CRZ that cannot name a day, an E12 of a CRZ already
    // split, E02 to E11 after the first E12 or E14 (after the E02 of an
    // "MFD" or "RZ " file), a per-day name without a date of eight digits or
    // without five letters and digits at the end of the fabrication number,
    // two days of the same name, a day name too long for its folder, a day
    // file that cannot be made or written, and a day file that would take
    // the input's own name.
    int BreakCotepe(const char* path);

private:
    int fileNameOption = 0;
};
