// The library's versions, each named for what it versions, in one place.
//
// The ABI is another number: the major of the CMake project VERSION, which
// is the SONAME's (libzavrofiscal.so.1), together with the version node
// ZAVROFISCAL_1 of src/zavrofiscal.map that every exported symbol carries.
// An incompatible change of the exported functions raises both; the
// versions below are the system's own and do not follow it.
#pragma once

// A version of three parts.
struct STVERSION {
    int iMajor;
    int iMinor;
    int iPatch;
};

// The version of the exported interface that GetApiVersion writes as
// "%02d.%02d.%02d": "01.01.01".
constexpr STVERSION API_VERSION = {1, 1, 1};

// The system's own version text: what ZAVRO_Obter_Versao_DLL gives and the
// call log's opening line shows.
constexpr char LIBRARY_VERSION_TEXT[] = "3.1.0";

// The format of the host-side day journal ("temp_ctp.dat"), written into its
// header as "%.2d.%.2d.%.2d": "03.01.00". A journal of another format is set
// aside.
constexpr STVERSION JOURNAL_FORMAT_VERSION = {3, 1, 0};
