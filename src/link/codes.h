// The printer's return codes and their messages, for the program that wants
// to explain a failure to its operator.
#pragma once

#include <cstddef>

#include "zavrofiscal.h"

struct STERRORMESSAGE {
    const char* pszCode;     // the 16-bit return code as four upper-case hex digits
    const char* pszMessage;  // ASCII Portuguese, at most 60 characters
};

// The message table, ended by a pair whose code text is empty.
extern const STERRORMESSAGE szErros[];
constexpr size_t ERROR_MESSAGE_COUNT = 199;
// Room for the longest message and its terminator.
constexpr size_t ERROR_MESSAGE_SIZE = ZAVRO_MESSAGE_WIDTH + 1;
// The text given for a code the table does not hold.
extern const char pszNaoConsta[];

// Copies the message of a return code (its first four characters, lower-case
// letters raised) into output, which must hold ERROR_MESSAGE_SIZE bytes: 0
// when the code is in the table; 1 and the fallback text when it is not or
// when the code is null.
int dwObtemMensagemErro(const char* code, char* output);
