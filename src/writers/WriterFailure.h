// The failure codes of the legal-file writers: why a job's register or
// Sintegra line could not be written as its layout demands. A data-file job
// that fails for one of them reports it in the validation word of the status
// record; the job leaves none of its files.
#pragma once

enum WriterFailure : int {
    WRITER_NO_FAILURE = 0,
    // A number below zero for a field whose layout has no sign.
    WRITER_NEGATIVE_NUMBER = 2826,
    // A number with more digits than its field holds.
    WRITER_NUMBER_TOO_WIDE = 2827,
};
